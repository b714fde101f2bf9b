// The text form of objects: the whole dump of an image with every kind of
// record, and the cases that only a damaged or foreign file shows.
#include "object/coffdump.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "object/coffread.h"
#include "tests/unit/coff_fixture.h"

using namespace coff_fixture;

namespace {

// open_memstream gathers the dump in memory, and buf and size are only valid after fclose.
// showTime false prints the timestamp as "hidden", so the text can be compared exactly.
std::string dump(const coff_t* c, bool showTime = false) {
    char* buf = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buf, &size);
    coff_dump_options_t options{showTime};
    coff_dump(f, c, &options);
    std::fclose(f);
    std::string out(buf, size);
    std::free(buf);
    return out;
}

// The whole expected dump of the rich image once written and read back; names too long for the
// header appear with their string-table offset, and file offsets come from the layout made at
// write time.
const char* const kRichDump = R"(file header
  f_magic    0x1234
  f_nscns    5
  f_timdat   hidden
  f_symptr   331
  f_nsyms    28
  f_opthdr   16
  f_flags    0x0000
optional header
  magic      0x0000
  vstamp     0
  proc_type  0xa121 ZK121
  rom_width_bits 0
  ram_width_bits 0
section 1 ".code_prog.o" (string table offset 4)
  s_paddr    0x00000000
  s_vaddr    0x00000000
  s_size     8
  s_scnptr   236
  s_relptr   251
  s_lnnoptr  299
  s_nreloc   2
  s_nlnno    2
  s_flags    0x00000020 code
  relocations
    r_vaddr 0x0002 r_symndx 7 "arr" r_offset 0 r_type 10
    r_vaddr 0x0004 r_symndx 25 "ext_func" r_offset 0 r_type 1 (call)
  line numbers
    l_lnno 4 l_paddr 0x0000 l_srcndx 0 l_fcnndx 2 "main" l_flags 1
    l_lnno 5 l_paddr 0x0002 l_srcndx 0 l_fcnndx 2 "main" l_flags 1
  disassembly
    0x0000 b005 MOVLW     0x5
    0x0001 0100 MOVWF     0x0  ; r_type 10 "arr"+0
    0x0002 e000 CALL      0x0  ; r_type 1 "ext_func"+0
    0x0003 0002 RETURN
section 2 "idata"
  s_paddr    0x00000000
  s_vaddr    0x00000000
  s_size     3
  s_scnptr   244
  s_relptr   275
  s_lnnoptr  0
  s_nreloc   1
  s_nlnno    0
  s_flags    0x00000040 idata
  relocations
    r_vaddr 0x0002 r_symndx 17 "pt" r_offset 1 r_type 4 (low)
  raw data
    0000: 01 02 00
section 3 ".udata_prog.o" (string table offset 17)
  s_paddr    0x00000000
  s_vaddr    0x00000000
  s_size     10
  s_scnptr   0
  s_relptr   0
  s_lnnoptr  0
  s_nreloc   0
  s_nlnno    0
  s_flags    0x00002080 udata shared
section 4 "rom"
  s_paddr    0x00001000
  s_vaddr    0x00000000
  s_size     4
  s_scnptr   247
  s_relptr   287
  s_lnnoptr  0
  s_nreloc   1
  s_nlnno    0
  s_flags    0x00005100 romdata absolute overlay
  relocations
    r_vaddr 0x0000 r_symndx 2 "main" r_offset -1 r_type 3 (high)
  raw data
    0000: 68 69 00 00
section 5 "odd"
  s_paddr    0x00000000
  s_vaddr    0x00000000
  s_size     0
  s_scnptr   0
  s_relptr   0
  s_lnnoptr  0
  s_nreloc   0
  s_nlnno    0
  s_flags    0x00008000 access
symbol table
  [0] ".file" n_value 0x0 n_scnum -2 (debug) n_type 0x0000 (null) n_sclass 103 (file) n_numaux 1
  [1] aux file x_offset 31 "prog.c" x_incline 0
  [2] "main" n_value 0x0 n_scnum 1 n_type 0x0024 (int fcn) n_sclass 2 (ext) n_numaux 1
  [3] aux fcn x_tagndx 0 x_size 0 x_lnnoptr 299 x_endndx 0
  [4] ".bf" n_value 0x0 n_scnum 1 n_type 0x0000 (null) n_sclass 101 (fcn) n_numaux 1
  [5] aux bobf x_lnno 3 x_endndx 12
  [6] "argument_long" n_value 0x0 n_scnum -1 (abs) n_type 0x0004 (int) n_sclass 9 (arg) n_numaux 0
  [7] "arr" n_value 0x0 n_scnum 2 n_type 0x0032 (char ary) n_sclass 3 (stat) n_numaux 1
  [8] aux arr x_tagndx 0 x_lnno 0 x_size 6 x_dimen 2 3 0 0
  [9] "" n_value 0x1 n_scnum 1 n_type 0x0000 (null) n_sclass 6 (label) n_numaux 0
  [10] ".ef" n_value 0x4 n_scnum 1 n_type 0x0000 (null) n_sclass 101 (fcn) n_numaux 1
  [11] aux eobf x_lnno 9
  [12] "point" n_value 0x0 n_scnum -2 (debug) n_type 0x0008 (struct) n_sclass 10 (strtag) n_numaux 1
  [13] aux tag x_size 4 x_endndx 17
  [14] "x" n_value 0x0 n_scnum -1 (abs) n_type 0x0004 (int) n_sclass 8 (mos) n_numaux 0
  [15] ".eos" n_value 0x4 n_scnum -2 (debug) n_type 0x0000 (null) n_sclass 102 (eos) n_numaux 1
  [16] aux eos x_tagndx 12 x_size 4
  [17] "pt" n_value 0x0 n_scnum 2 n_type 0x0008 (struct) n_sclass 2 (ext) n_numaux 1
  [18] aux var x_tagndx 0 x_size 4
  [19] ".text" n_value 0x0 n_scnum 1 n_type 0x0000 (null) n_sclass 109 (section) n_numaux 1
  [20] aux scn x_scnlen 8 x_nreloc 2 x_nlinno 2
  [21] ".bb" n_value 0x2 n_scnum 1 n_type 0x0000 (null) n_sclass 100 (block) n_numaux 1
  [22] aux bobf x_lnno 5 x_endndx 25
  [23] ".eb" n_value 0x3 n_scnum 1 n_type 0x0000 (null) n_sclass 100 (block) n_numaux 1
  [24] aux eobf x_lnno 6
  [25] "ext_func" n_value 0x0 n_scnum 0 (undef) n_type 0x0024 (int fcn) n_sclass 2 (ext) n_numaux 0
  [26] ".eof" n_value 0x0 n_scnum -2 (debug) n_type 0x0000 (null) n_sclass 107 (eof) n_numaux 0
  [27] ".list" n_value 0xa n_scnum -2 (debug) n_type 0x0000 (null) n_sclass 108 (list) n_numaux 0
string table
  length 61
  4 ".code_prog.o"
  17 ".udata_prog.o"
  31 "prog.c"
  38 "argument_long"
  52 "ext_func"
)";

TEST(CoffDump, EveryRecordOfAWrittenAndReadObjectIsShown) {
    char tmpl[] = "/tmp/coffdump-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string file = std::string(tmpl) + "/rich.o";
    coff_t* c = make_rich_image(file.c_str());
    // coff_preWrite is called before the write, and the built image is later expected to dump the
    // same as the one read back, offsets included.
    coff_preWrite(c);
    ASSERT_TRUE(coff_write(c));
    std::string error;
    coff_t* back = coff_read(file.c_str(), &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(dump(back), kRichDump);
    // The image as built and as read back look the same.
    EXPECT_EQ(dump(c), dump(back));
    std::string timed = dump(back, true);
    // With showTime the real timestamp is printed in decimal instead of "hidden".
    EXPECT_NE(timed.find("  f_timdat   " + std::to_string(back->cFileHdr.f_timdat) + "\n"), std::string::npos);
    coff_free(back);
    coff_free(c);
    std::remove(file.c_str());
    // The file is removed first, so the directory is empty when it goes.
    std::remove(tmpl);
}

// The records the linker places and checks by: a section's GPR bank (a
// section symbol's auxiliary entry) and a function's stack frame.
TEST(CoffDump, SectionBanksAndStackFramesAreShown) {
    // A minimal image: one section and five entries, two of them auxiliary.
    coff_t* c = coff_create();
    c->cFileHdr.f_nscns = 1;
    c->cSection = alloc_array<section_t>(1);
    set_section(c, 1, "vars", SCN_UDATA, false, false, false, false, 3, {});
    c->cFileHdr.f_nsyms = 5;
    c->cSymbol = alloc_array<syment>(5);
    syment* a = sym(c, 0, "vars", 0, 1, 0, C_SECTION, 1);
    a->x_scn.x_scnlen = 3;
    // A bank kind the dump knows is named, as "gpr bank 2".
    a->x_scn.x_bankkind = SCN_BANK_GPR;
    a->x_scn.x_bank = 2;
    a = sym(c, 2, "odd", 0, 1, 0, C_SECTION, 1);
    a->x_scn.x_bankkind = 7;  // no kind the linker knows: shown as numbers
    a->x_scn.x_bank = 1;
    // A stack-frame symbol with no auxiliary entry; its value 12 shows as 0xc.
    sym(c, 4, "f", 12, N_DEBUG, 0, C_FRAME);
    std::string text = dump(c);
    const char* want[] = {
        "  [1] aux scn x_scnlen 3 x_nreloc 0 x_nlinno 0 gpr bank 2\n",
        "  [3] aux scn x_scnlen 0 x_nreloc 0 x_nlinno 0 x_bankkind 7 x_bank 1\n",
        "  [4] \"f\" n_value 0xc n_scnum -2 (debug) n_type 0x0000 (null) n_sclass 110 (frame) n_numaux 0\n",
    };
    for (const char* w : want) EXPECT_NE(text.find(w), std::string::npos) << w << text;
    // Both section auxiliaries are decoded, and neither falls back to the raw form.
    EXPECT_EQ(text.find("aux raw"), std::string::npos) << text;
    coff_free(c);
}

TEST(CoffDump, ForeignContentIsShownWithoutBeingMisread) {
    coff_t* c = coff_create();
    c->cFileHdr.f_nscns = 1;
    // 0x0100 is a flag bit without a name, shown as other=0x100 after the named ones.
    c->cFileHdr.f_flags = F_RELFLG | F_LNNO | 0x0100;
    c->cSection = alloc_array<section_t>(1);
    // An invalid word, a valid one, and an odd byte left over.
    set_section(c, 1, "c", SCN_CODE, false, false, false, false, 5, {0x06, 0x00, 0x02, 0x00, 0x7F});
    // An unnamed section flag bit, likewise shown as other=0x10000.
    c->cSection[0].cScnHdr.s_flags |= 0x00010000;
    // Symbol 1 is an auxiliary slot and 5 lies beyond the three-entry table; both are shown by
    // those facts instead of a name.
    set_relocs(c, 1, {{2, 1, 0, 99}, {2, 5, 0, 7}});
    c->cFileHdr.f_nsyms = 3;
    c->cSymbol = alloc_array<syment>(3);
    // Two auxiliary entries: the second has no kind and is shown raw.
    syment* a = sym(c, 0, "q\x01\"", 0, 1, T_INT | DT_FCN << 4, C_EXT, 2);
    a->x_fcn.x_lnnoptr = 7;
    // A nonzero byte in the unused part brings a raw line before the decoded fcn line.
    a->x_fcn.x_unused[1] = 0xCD;
    c->cSymbol[2].x_raw[0] = 0xAB;
    std::string text = dump(c);
    const char* want[] = {
        "  f_flags    0x0105 relocs-stripped lines-stripped other=0x100\n",
        "  s_flags    0x00010020 code other=0x10000\n",
        "    0x0000 0006 (not an instruction)\n",
        "    0x0001 0002 RETURN  ; r_type 99 <auxiliary entry>+0  ; r_type 7 <no such symbol>+0\n",
        "    odd byte 0x7f\n",
        "  [0] \"q\\x01\\\"\" n_value 0x0",
        "  [1] aux raw 00 00 00 00 00 00 00 00 07 00 00 00 00 00 00 00 00 cd\n"
        "  [1] aux fcn x_tagndx 0 x_size 0 x_lnnoptr 7 x_endndx 0\n",
        "  [2] aux raw ab 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n",
        "string table\n  none\n",
    };
    // Each expected piece is searched for alone, so their order in the dump is not checked.
    for (const char* w : want) EXPECT_NE(text.find(w), std::string::npos) << w << "\nin:\n" << text;
    coff_free(c);
}

TEST(CoffDump, RelocationsGoWithTheWordsTheyPatchInFileOrder) {
    coff_t* c = coff_create();
    c->cFileHdr.f_nscns = 1;
    c->cSection = alloc_array<section_t>(1);
    // Four RETURN words.
    set_section(c, 1, "c", SCN_CODE, false, false, false, false, 8, {2, 0, 2, 0, 2, 0, 2, 0});
    // Out of address order, two on one word, one past the end of the section.
    set_relocs(c, 1, {{6, 0, 0, 11}, {0, 0, 0, 12}, {6, 0, 1, 13}, {100, 0, 0, 14}, {2, 0, 0, 15}});
    std::string text = dump(c);
    const char* want =
        "  disassembly\n"
        "    0x0000 0002 RETURN  ; r_type 12 <no such symbol>+0\n"
        "    0x0001 0002 RETURN  ; r_type 15 <no such symbol>+0\n"
        "    0x0002 0002 RETURN\n"
        "    0x0003 0002 RETURN  ; r_type 11 <no such symbol>+0  ; r_type 13 <no such symbol>+1\n";
    EXPECT_NE(text.find(want), std::string::npos) << text;
    coff_free(c);
}

// The program's command line and its failures, as tavdump shows them.
class CoffDumpMain : public ::testing::Test {
protected:
    std::string dir, file;
    // Each test gets the rich image written to a fresh temporary directory.
    void SetUp() override {
        char tmpl[] = "/tmp/coffdump-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir + "/rich.o";
        coff_t* c = make_rich_image(file.c_str());
        coff_preWrite(c);
        ASSERT_TRUE(coff_write(c));
        coff_free(c);
    }
    void TearDown() override {
        std::remove(file.c_str());
        std::remove(dir.c_str());
    }
    // Runs with the dump going to `out`; returns the status, complaints in *err.
    int run(std::initializer_list<const char*> args, FILE* out, std::string* err) {
        // "tavdump" is argv[0], the name the complaints begin with.
        std::vector<char*> argv{const_cast<char*>("tavdump")};
        for (const char* a : args) argv.push_back(const_cast<char*>(a));
        char* buf = nullptr;
        size_t size = 0;
        // Complaints go to a memory stream so the exact text can be compared.
        FILE* e = open_memstream(&buf, &size);
        int status = coff_dump_main(static_cast<int>(argv.size()), argv.data(), out, e);
        std::fclose(e);
        err->assign(buf, size);
        std::free(buf);
        return status;
    }
};

TEST_F(CoffDumpMain, AFullOutputDeviceIsAFailureThatSaysWhy) {
    // Writes to /dev/full fail with ENOSPC; the program must return 1 and give the system's
    // reason.
    FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
    std::string err;
    EXPECT_EQ(run({file.c_str()}, full, &err), 1);
    std::fclose(full);
    EXPECT_EQ(err, "tavdump: cannot write the dump: No space left on device\n");

    FILE* null = std::fopen("/dev/null", "w");
    ASSERT_NE(null, nullptr);
    // -t, which shows the timestamp, is accepted along with the file: status 0 and no complaint.
    EXPECT_EQ(run({"-t", file.c_str()}, null, &err), 0);
    EXPECT_EQ(err, "");
    // A second operand is a usage error: status 2.
    EXPECT_EQ(run({file.c_str(), "extra"}, null, &err), 2);
    EXPECT_EQ(err, "usage: tavdump [-t] OBJECT-FILE\n");
    std::fclose(null);
}

// The program under a file-size limit: the write fails and says so (the
// limit's signal once killed it without a word).
TEST_F(CoffDumpMain, AFileSizeLimitIsAFailureThatSaysWhy) {
#ifdef TAVDUMP_EXE
    // The shell limits the size of files this command may write, so the dump into dump.txt cannot
    // be written whole.
    const std::string cmd =
        "ulimit -f 1 && '" TAVDUMP_EXE "' '" + file + "' >'" + dir + "/dump.txt' 2>'" + dir + "/err.txt'";
    // std::system returns a wait status, read below with WIFEXITED and WEXITSTATUS.
    const int st = std::system(cmd.c_str());
    std::ifstream in(dir + "/err.txt");
    const std::string err((std::istreambuf_iterator<char>(in)), {});
    std::remove((dir + "/dump.txt").c_str());
    std::remove((dir + "/err.txt").c_str());
    // A process killed by a signal fails here, before its status is checked.
    ASSERT_TRUE(WIFEXITED(st)) << "ended by a signal: " << st;
    EXPECT_EQ(WEXITSTATUS(st), 1);
    // The reason printed is that of EFBIG, from the standard error text.
    EXPECT_EQ(err, "tavdump: cannot write the dump: File too large\n");
#else
    GTEST_SKIP() << "tavdump is not built";
#endif
}

}  // namespace
