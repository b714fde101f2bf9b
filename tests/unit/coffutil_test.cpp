// The object image writer: layout, names, auxiliary kinds and failures, checked
// on the bytes of written files.
#include "object/coffutil.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads a written file whole, in binary mode, for the byte checks below.
std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Little-endian decode with bounds-checked at(). The top byte is widened to uint32_t before the
// shift by 24, because an int shifted there could move a set bit into the sign.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | uint32_t(b.at(at + 3)) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }
// Takes n raw bytes, embedded NULs included, so padded eight-byte names compare exactly.
std::string str_at(const std::vector<uint8_t>& b, size_t at, size_t n) {
    return std::string(b.begin() + at, b.begin() + at + n);
}

// Zeroed arrays from the C allocator. Counts and flags start at zero, and std::free can release
// the arrays, as one test below does with cLine.
template <typename T>
T* alloc_array(size_t n) {
    return static_cast<T*>(std::calloc(n, sizeof(T)));
}

// Gives each writer test its own temporary directory, removed afterwards together with whatever
// the test wrote.
class CoffWriter : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/coffutil-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
};

// One code section of 3 words with 2 relocations and 1 line number, and 5
// symbol entries: ".file" with its aux, "main" with its aux, and "x".
coff_t* layout_example(const std::string& file) {
    // Layout this image gets: headers 20 + 16 + 40 = 76, then 6 raw bytes, so relocations start at
    // 82. Two 12-byte relocations put lines at 106, one 16-byte line entry puts symbols at 122,
    // and five 18-byte entries put the string table at 212.
    coff_t* c = coff_create();
    EXPECT_TRUE(coff_setFileName(c, file.c_str()));
    // Written into the optional header at file offset 24.
    c->cOptHdr.proc_type = 0xA121;
    c->cFileHdr.f_nscns = 1;
    c->cSection = alloc_array<section_t>(1);
    section_t* s = &c->cSection[0];
    EXPECT_TRUE(coff_setSectionName(c, &s->cScnHdr, ".code_p"));  // 7 characters: string table
    setScnFlags(&s->cScnHdr, SCN_CODE, false, false, false, false);
    s->cScnHdr.s_size = 6;
    s->cRawData = alloc_array<uint8_t>(6);
    const uint8_t words[6] = {0x05, 0xB0, 0x00, 0x01, 0x02, 0x00};  // MOVLW 5; MOVWF x; RETURN
    std::memcpy(s->cRawData, words, 6);
    s->cScnHdr.s_nreloc = 2;
    s->cReloc = alloc_array<reloc>(2);
    // Written as 32, 32, 16 and 16 bits, so -3 appears in the file as 0xFFFD.
    s->cReloc[0] = reloc{2, 4, -3, 10};
    s->cReloc[1] = reloc{4, 2, 0x1234, 1};
    s->cScnHdr.s_nlnno = 1;
    s->cLine = alloc_array<coff_lineno>(1);
    s->cLine[0] = coff_lineno{0, 7, 0, 1, 2};

    c->cFileHdr.f_nsyms = 5;
    c->cSymbol = alloc_array<syment>(5);
    syment* y = c->cSymbol;
    EXPECT_TRUE(coff_setSymbolName(c, &y[0], ".file"));
    y[0].n_scnum = N_DEBUG;
    y[0].n_sclass = C_FILE;
    // Entry 1 is the auxiliary entry of .file.
    y[0].n_numaux = 1;
    // ".code_p" and its NUL already fill offsets 4 to 11, so "prog.c" gets offset 12.
    y[1].x_file.x_offset = coff_addString(c, "prog.c");
    EXPECT_TRUE(coff_setSymbolName(c, &y[2], "main"));
    y[2].n_scnum = 1;
    // Encodes as 0x24, the value checked in main's type field in the file.
    y[2].n_type = T_INT | DT_FCN << N_BTSHFT;
    y[2].n_sclass = C_EXT;
    // Entry 3, main's auxiliary entry, is left zero for coff_preWrite to fill with the line
    // pointer, 106 here.
    y[2].n_numaux = 1;
    EXPECT_TRUE(coff_setSymbolName(c, &y[4], "x"));
    y[4].n_value = 0x20;
    y[4].n_scnum = N_UNDEF;
    y[4].n_type = T_CHAR;
    y[4].n_sclass = C_EXT;
    return c;
}

TEST_F(CoffWriter, LayoutExamplePlacesEveryAreaAndWritesLittleEndianRecords) {
    std::string file = (dir / "p.o").string();
    coff_t* c = layout_example(file);
    // before and after bracket the timestamp that coff_preWrite stores in the file header.
    time_t before = time(nullptr);
    coff_preWrite(c);
    time_t after = time(nullptr);
    const scnhdr* h = &c->cSection[0].cScnHdr;
    EXPECT_EQ(uint32_t(h->s_scnptr), 76u);
    EXPECT_EQ(uint32_t(h->s_relptr), 82u);
    EXPECT_EQ(uint32_t(h->s_lnnoptr), 106u);
    EXPECT_EQ(uint32_t(c->cFileHdr.f_symptr), 122u);
    EXPECT_EQ(uint32_t(c->cSymbol[3].x_fcn.x_lnnoptr), 106u);
    ASSERT_TRUE(coff_write(c));
    coff_free(c);

    std::vector<uint8_t> b = read_bytes(file);
    // 212 bytes up to the string table, plus the 4-byte length word, ".code_p\0" (8) and
    // "prog.c\0" (7), gives 231.
    ASSERT_EQ(b.size(), 212u + 4 + 8 + 7);
    // File header.
    EXPECT_EQ(le16(b, 0), 0x1234);
    EXPECT_EQ(le16(b, 2), 1);
    EXPECT_GE(le32(b, 4), uint32_t(before));
    EXPECT_LE(le32(b, 4), uint32_t(after));
    EXPECT_EQ(le32(b, 8), 122u);
    EXPECT_EQ(le32(b, 12), 5u);
    // Size of the optional header, then a zero flags word.
    EXPECT_EQ(le16(b, 16), 16);
    EXPECT_EQ(le16(b, 18), 0);
    // Optional header.
    EXPECT_EQ(le16(b, 20), 0);
    EXPECT_EQ(le16(b, 22), 0);
    EXPECT_EQ(le32(b, 24), 0xA121u);
    EXPECT_EQ(le32(b, 28), 0u);
    EXPECT_EQ(le32(b, 32), 0u);
    // Section header: name through the string table at offset 4.
    EXPECT_EQ(le32(b, 36), 0u);
    // A first word of zero marks a string table reference, and the second word is its offset.
    EXPECT_EQ(le32(b, 40), 4u);
    EXPECT_EQ(le32(b, 44), 0u);  // s_paddr
    EXPECT_EQ(le32(b, 48), 0u);  // s_vaddr
    EXPECT_EQ(le32(b, 52), 6u);
    EXPECT_EQ(le32(b, 56), 76u);
    EXPECT_EQ(le32(b, 60), 82u);
    EXPECT_EQ(le32(b, 64), 106u);
    EXPECT_EQ(le16(b, 68), 2);
    EXPECT_EQ(le16(b, 70), 1);
    EXPECT_EQ(le32(b, 72), 0x20u);
    // Raw data: program words low byte first.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 76, b.begin() + 82),
              (std::vector<uint8_t>{0x05, 0xB0, 0x00, 0x01, 0x02, 0x00}));
    // Relocations.
    EXPECT_EQ(le32(b, 82), 2u);
    EXPECT_EQ(le32(b, 86), 4u);
    EXPECT_EQ(le16(b, 90), 0xFFFD);
    EXPECT_EQ(le16(b, 92), 10);
    EXPECT_EQ(le32(b, 94), 4u);
    EXPECT_EQ(le32(b, 98), 2u);
    EXPECT_EQ(le16(b, 102), 0x1234);
    EXPECT_EQ(le16(b, 104), 1);
    // Line number.
    EXPECT_EQ(le32(b, 106), 0u);
    EXPECT_EQ(le16(b, 110), 7);
    EXPECT_EQ(le32(b, 112), 0u);
    EXPECT_EQ(le16(b, 116), 1);
    EXPECT_EQ(le32(b, 118), 2u);
    // Symbols.
    EXPECT_EQ(str_at(b, 122, 8), std::string(".file\0\0\0", 8));
    // N_DEBUG written in 16 bits. The class byte 103 and the auxiliary count 1 follow at +16 and
    // +17.
    EXPECT_EQ(le16(b, 122 + 12), 0xFFFE);
    EXPECT_EQ(b[122 + 16], 103);
    EXPECT_EQ(b[122 + 17], 1);
    // 140 is 122 + 18, the auxiliary slot right after .file.
    EXPECT_EQ(le32(b, 140), 12u);  // aux_file x_offset: "prog.c" follows ".code_p"
    EXPECT_EQ(str_at(b, 158, 8), std::string("main\0\0\0\0", 8));
    EXPECT_EQ(le16(b, 158 + 12), 1);
    EXPECT_EQ(le16(b, 158 + 14), 0x24);
    EXPECT_EQ(le32(b, 176 + 8), 106u);  // aux_fcn x_lnnoptr
    EXPECT_EQ(str_at(b, 194, 8), std::string("x\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(le32(b, 194 + 8), 0x20u);
    // String table.
    EXPECT_EQ(le32(b, 212), 19u);
    EXPECT_EQ(str_at(b, 216, 15), std::string(".code_p\0prog.c\0", 15));
}

// Four sections of different kinds, with relocations in sections 1 and 3 only, show where each
// kind's data and records go and that offsets follow section order.
TEST_F(CoffWriter, UninitialisedDataReservesSizeButTakesNoRoomAndSectionsKeepTheirOrder) {
    coff_t* c = coff_create();
    ASSERT_TRUE(coff_setFileName(c, (dir / "u.o").c_str()));
    c->cFileHdr.f_nscns = 4;
    c->cSection = alloc_array<section_t>(4);
    const section_type_t kinds[4] = {SCN_CODE, SCN_UDATA, SCN_IDATA, SCN_ROMDATA};
    const uint32_t sizes[4] = {4, 10, 3, 0};
    for (int i = 0; i < 4; ++i) {
        scnhdr* h = &c->cSection[i].cScnHdr;
        setScnFlags(h, kinds[i], false, false, false, false);
        coff_setSectionNameInPlace(h, "s");
        h->s_size = sizes[i];
        if (kinds[i] != SCN_UDATA && sizes[i] != 0) {
            c->cSection[i].cRawData = alloc_array<uint8_t>(sizes[i]);
            std::memset(c->cSection[i].cRawData, 0xA0 + i, sizes[i]);
        }
    }
    // Relocations and lines in sections 3 and 1 must come out in section order.
    c->cSection[2].cScnHdr.s_nreloc = 1;
    c->cSection[2].cReloc = alloc_array<reloc>(1);
    c->cSection[2].cReloc[0] = reloc{1, 0, 0, 4};
    c->cSection[0].cScnHdr.s_nreloc = 1;
    c->cSection[0].cReloc = alloc_array<reloc>(1);
    c->cSection[0].cReloc[0] = reloc{2, 0, 0, 2};
    c->cString = alloc_array<char>(4);
    c->cString[0] = 4;
    coff_preWrite(c);

    // Raw data starts after the 36 bytes of headers and four 40-byte section headers, at 196.
    const uint32_t raw = 36 + 4 * 40;
    EXPECT_EQ(uint32_t(c->cSection[0].cScnHdr.s_scnptr), raw);
    // Uninitialised data keeps its size of 10 but gets no file offset and no bytes, so section 3's
    // data follows section 1's directly.
    EXPECT_EQ(uint32_t(c->cSection[1].cScnHdr.s_scnptr), 0u);
    EXPECT_EQ(uint32_t(c->cSection[1].cScnHdr.s_size), 10u);
    EXPECT_EQ(uint32_t(c->cSection[2].cScnHdr.s_scnptr), raw + 4);
    EXPECT_EQ(uint32_t(c->cSection[3].cScnHdr.s_scnptr), 0u);  // empty
    // Relocations start after the 4 + 3 raw bytes. Section 1's 12-byte entry comes first, then
    // section 3's.
    EXPECT_EQ(uint32_t(c->cSection[0].cScnHdr.s_relptr), raw + 7);
    EXPECT_EQ(uint32_t(c->cSection[1].cScnHdr.s_relptr), 0u);
    EXPECT_EQ(uint32_t(c->cSection[2].cScnHdr.s_relptr), raw + 7 + 12);
    // With no symbols the pointer stays 0, yet the four-byte empty string table is still written
    // at the end.
    EXPECT_EQ(uint32_t(c->cFileHdr.f_symptr), 0u);  // no symbols
    ASSERT_TRUE(coff_write(c));
    coff_free(c);

    std::vector<uint8_t> b = read_bytes(dir / "u.o");
    // 196 + 7 raw bytes + two 12-byte relocations + the 4-byte string table gives 231.
    ASSERT_EQ(b.size(), raw + 7 + 24 + 4);
    EXPECT_EQ(b[raw], 0xA0);
    EXPECT_EQ(b[raw + 3], 0xA0);
    EXPECT_EQ(b[raw + 4], 0xA2);
    EXPECT_EQ(le16(b, raw + 7 + 10), 2);       // section 1's relocation first
    EXPECT_EQ(le16(b, raw + 7 + 12 + 10), 4);  // then section 3's
    EXPECT_EQ(le32(b, 8), 0u);                 // f_symptr
    EXPECT_EQ(le32(b, b.size() - 4), 4u);      // ends in the empty string table
}

// Symbol names of up to 7 characters and section names of up to 6 stay in the eight-byte field,
// zero-padded. Longer names go to the string table, stored as four zero bytes and the offset 4.
// The table then grows by the name plus its NUL.
TEST(CoffNames, SymbolAndSectionNamesFollowTheirLengthLimits) {
    struct Case {
        const char* name;
        bool section;
        bool inTable;
    } cases[] = {
        {"abcdefg", false, false}, {"abcdefgh", false, true}, {"a", false, false},
        {"abcdef", true, false},   {"abcdefg", true, true},   {".code_x.o", true, true},
    };
    for (const Case& k : cases) {
        coff_t* c = coff_create();
        uint8_t bytes[8];
        if (k.section) {
            scnhdr h{};
            ASSERT_TRUE(coff_setSectionName(c, &h, k.name));
            std::memcpy(bytes, h._s_name, 8);
            EXPECT_EQ(coff_getSectionName(c, &h), k.name);
        } else {
            syment e{};
            ASSERT_TRUE(coff_setSymbolName(c, &e, k.name));
            std::memcpy(bytes, e._n_name, 8);
            EXPECT_EQ(coff_getSymbolName(c, &e), k.name);
        }
        if (k.inTable) {
            EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{0, 0, 0, 0, 4, 0, 0, 0})) << k.name;
            EXPECT_EQ(coff_stringTableLength(c), 4 + std::strlen(k.name) + 1) << k.name;
        } else {
            std::vector<uint8_t> want(8, 0);
            std::memcpy(want.data(), k.name, std::strlen(k.name));
            EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), want) << k.name;
            EXPECT_EQ(coff_stringTableLength(c), 0u) << k.name;
        }
        coff_free(c);
    }
}

// An empty name is stored with byte 1 set to 1, so its first word is nonzero and it is not read as
// a string table reference. Strings are appended even when equal: "longname" takes 9 bytes twice,
// at 4 and 13, and "" one byte at 22, for a length of 23. Offsets inside the length word or at the
// end yield null, and a bad symbol offset reads as placeholder text.
TEST(CoffNames, EmptyNameIsNotAStringReferenceAndStringsAreNeverShared) {
    coff_t* c = coff_create();
    syment e{};
    ASSERT_TRUE(coff_setSymbolName(c, &e, ""));
    EXPECT_EQ(e._n_name[0], 0);
    EXPECT_EQ(e._n_name[1], 1);
    EXPECT_NE(uint32_t(e._n_n._n_zeroes), 0u);
    EXPECT_EQ(coff_getSymbolName(c, &e), "");

    EXPECT_EQ(coff_addString(c, "longname"), 4u);
    EXPECT_EQ(coff_addString(c, "longname"), 13u);
    EXPECT_EQ(coff_addString(c, ""), 22u);
    EXPECT_EQ(coff_stringTableLength(c), 23u);
    EXPECT_STREQ(coff_getString(c, 13), "longname");
    EXPECT_EQ(coff_getString(c, 3), nullptr);
    EXPECT_EQ(coff_getString(c, 23), nullptr);
    syment bad{};
    coff_setSymbolNameOffset(&bad, 99);
    EXPECT_EQ(coff_getSymbolName(c, &bad), "<bad string offset 99>");
    coff_free(c);
}

TEST(CoffFlags, SectionFlagsAreSetFromAClearWordAndReadBackInOrder) {
    scnhdr h{};
    h.s_flags = 0xFFFFFFFF;
    // The flags word is built from the arguments alone, so the earlier 0xFFFFFFFF leaves nothing
    // behind.
    setScnFlags(&h, SCN_ROMDATA, true, false, true, false);
    EXPECT_EQ(uint32_t(h.s_flags), 0x00005100u);
    EXPECT_EQ(getScnType(&h), SCN_ROMDATA);
    EXPECT_TRUE(isScnAbs(&h));
    EXPECT_FALSE(isScnShared(&h));
    EXPECT_TRUE(isScnOverlay(&h));
    setScnFlags(&h, SCN_UDATA, false, true, false, true);
    EXPECT_EQ(uint32_t(h.s_flags), 0x0000A080u);
    EXPECT_TRUE(isScnShared(&h));
    EXPECT_FALSE(isScnAbs(&h));
    setScnFlags(&h, SCN_UNKNOWN, false, false, false, false);
    EXPECT_EQ(uint32_t(h.s_flags), 0u);
    EXPECT_EQ(getScnType(&h), SCN_UNKNOWN);

    // Several kind bits: code wins, then initialised, uninitialised, ROM data.
    const struct {
        uint32_t flags;
        section_type_t type;
    } order[] = {{0x1E0, SCN_CODE}, {0x1C0, SCN_IDATA}, {0x180, SCN_UDATA}, {0x100, SCN_ROMDATA}};
    // 0x1E0 has all four kind bits, and removing them one at a time shows the order: 0x20 code,
    // 0x40 initialised, 0x80 uninitialised, 0x100 ROM data.
    for (auto o : order) {
        h.s_flags = o.flags;
        EXPECT_EQ(getScnType(&h), o.type) << std::hex << o.flags;
    }
}

TEST(CoffAux, KindIsDecidedInItsFixedOrder) {
    // Builds a symbol entry with a short in-place name. It has one auxiliary entry unless numaux
    // says otherwise.
    auto make = [](const char* name, uint16_t type, uint8_t sclass, uint8_t numaux = 1) {
        syment e{};
        coff_setSymbolNameInPlace(&e, name);
        e.n_type = type;
        e.n_sclass = sclass;
        e.n_numaux = numaux;
        return e;
    };
    // Derived types take two bits each above the base type, from bit 4: fcn is the first slot,
    // DT_ARY << 6 the second, and ary6 the sixth (4 + 2 × 5 = 14).
    const uint16_t fcn = DT_FCN << 4, ary1 = DT_ARY << 4, ary6 = DT_ARY << 14;
    const struct {
        syment e;
        aux_kind_t kind;
    } cases[] = {
        {make(".file", T_STRUCT | ary1, C_FILE, 0), NO_AUX},
        {make(".file", T_STRUCT | ary1, C_FILE), FILE_AUX},
        {make(".eos", T_STRUCT | ary1, C_EOS), EOS_AUX},
        {make("f", T_INT | fcn | DT_ARY << 6, C_EXT), ARR_AUX},
        {make("deep", T_CHAR | DT_PTR << 4 | ary6, C_STAT), ARR_AUX},
        {make(".bf", T_INT | fcn, C_FCN), FCN_AUX},
        {make("main", T_INT | fcn, C_EXT), FCN_AUX},
        {make(".bf", 0, C_FCN), BOBF_AUX},
        {make(".bb", T_STRUCT, C_STRTAG), BOBF_AUX},
        {make(".ef", 0, C_FCN), EOBF_AUX},
        {make(".eb", 0, C_BLOCK), EOBF_AUX},
        {make("s", T_STRUCT, C_STRTAG), TAG_AUX},
        {make("u", T_UNION, C_UNTAG), TAG_AUX},
        {make("e", T_ENUM, C_ENTAG), TAG_AUX},
        {make("v", T_UNION, C_SECTION), VAR_AUX},
        {make("v", T_ENUM | DT_PTR << 4, C_AUTO), VAR_AUX},
        {make(".text", 0, C_SECTION), SCN_AUX},
        {make("i", T_INT, C_EXT), NO_AUX},
        {make(".bfx", 0, C_FCN), NO_AUX},
    };
    // The cases show the order: no auxiliary entry means NO_AUX even for .file; file and
    // end-of-structure go by class; an array anywhere in the type beats function; then block and
    // function begin or end names, tags, variables and section symbols.
    for (const auto& k : cases)
        EXPECT_EQ(coff_hasAux(&k.e), k.kind)
            << k.e._n_name << " type 0x" << std::hex << k.e.n_type << std::dec << " class " << int(k.e.n_sclass);

    // A name in the string table is never one of the short debugging names.
    syment far = make(".bf", 0, C_FCN);
    coff_setSymbolNameOffset(&far, 4);
    EXPECT_EQ(coff_hasAux(&far), NO_AUX);
}

// Function symbols find their first line in their own section, by their own index.
TEST(CoffFixup, FunctionsPointAtTheirFirstLineOrKeepTheirValue) {
    coff_t* c = coff_create();
    c->cFileHdr.f_nscns = 2;
    c->cSection = alloc_array<section_t>(2);
    c->cSection[0].cScnHdr.s_lnnoptr = 1000;
    c->cSection[1].cScnHdr.s_lnnoptr = 2000;
    c->cSection[1].cScnHdr.s_nlnno = 4;
    c->cSection[1].cLine = alloc_array<coff_lineno>(4);
    // Owners are symbol table indices. Index 10 is "g", whose auxiliary slot would lie past the 11
    // entries.
    const uint32_t owners[4] = {2, 2, 6, 10};  // line 3 belongs to the last entry
    for (int k = 0; k < 4; ++k) c->cSection[1].cLine[k].l_fcnndx = owners[k];

    c->cFileHdr.f_nsyms = 11;
    c->cSymbol = alloc_array<syment>(11);
    auto fn = [&](unsigned i, int16_t scn, uint32_t keep) {
        coff_setSymbolNameInPlace(&c->cSymbol[i], "f");
        c->cSymbol[i].n_type = T_INT | DT_FCN << 4;
        c->cSymbol[i].n_scnum = scn;
        c->cSymbol[i].n_numaux = 1;
        c->cSymbol[i + 1].x_fcn.x_lnnoptr = keep;
    };
    fn(0, 2, 0x55);  // no lines of its own
    fn(2, 2, 0);     // lines 0 and 1 of section 2
    fn(4, 0, 0x66);  // undefined section
    fn(6, 2, 0);     // lines 2 and 3
    fn(8, 3, 0x77);  // no such section
    // The last entry claims an auxiliary entry that is not there.
    coff_setSymbolNameInPlace(&c->cSymbol[10], "g");
    c->cSymbol[10].n_type = T_INT | DT_FCN << 4;
    c->cSymbol[10].n_scnum = 2;
    c->cSymbol[10].n_numaux = 1;
    // The layout pass recomputes the line pointers, so fix up directly.
    coff_fixupAuxFcns(c);
    EXPECT_EQ(uint32_t(c->cSymbol[1].x_fcn.x_lnnoptr), 0x55u);
    EXPECT_EQ(uint32_t(c->cSymbol[3].x_fcn.x_lnnoptr), 2000u);
    EXPECT_EQ(uint32_t(c->cSymbol[5].x_fcn.x_lnnoptr), 0x66u);
    EXPECT_EQ(uint32_t(c->cSymbol[7].x_fcn.x_lnnoptr), 2032u);
    EXPECT_EQ(uint32_t(c->cSymbol[9].x_fcn.x_lnnoptr), 0x77u);
    coff_free(c);
}

TEST_F(CoffWriter, UnopenableFileFailsWithoutAMessage) {
    // The "missing" directory is never created, so opening the output fails.
    coff_t* c = layout_example((dir / "missing" / "p.o").string());
    coff_preWrite(c);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(coff_write(c));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    coff_free(c);
}

// Each block that cannot be written completely names itself.  A file-size
// limit, set in a child process, makes the write fail at a chosen offset.
TEST_F(CoffWriter, ShortWriteOfEachBlockIsReportedWithItsMessage) {
    // Each limit falls inside one block of the example layout: 0 in the file header, 25 in the
    // optional header (20 to 36), 36 at the section header, 80 in raw data (76 to 82), 82 at the
    // relocations, 110 in the lines (106 to 122), 200 in the symbols (122 to 212) and 214 in the
    // length word.
    const struct {
        rlim_t limit;
        const char* what;
    } cases[] = {
        {0, "file header"},         {25, "optional file header"}, {36, "section header"}, {80, "raw data"},
        {82, "relocation entries"}, {110, "line numbers"},        {200, "symbol table"},  {214, "string table"},
    };
    for (const auto& k : cases) {
        std::string file = (dir / "w.o").string();
        coff_t* c = layout_example(file);
        coff_preWrite(c);
        // Standard output goes through a pipe: the size limit would cut a file.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Flushed before fork so output still buffered in the parent is not written a second time
        // by the child.
        fflush(stdout);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            if (dup2(fds[1], 1) < 0) _exit(3);
            // With SIGXFSZ ignored, a write past the limit fails instead of killing the child, so
            // coff_write can report it.
            signal(SIGXFSZ, SIG_IGN);
            rlimit rl;
            getrlimit(RLIMIT_FSIZE, &rl);
            rl.rlim_cur = k.limit;
            if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(4);
            bool ok = coff_write(c);
            fflush(stdout);
            // _exit skips exit handlers in the copied test process. Status 1 means coff_write
            // returned false; 3 and 4 mark failed setup.
            _exit(ok ? 0 : 1);
        }
        close(fds[1]);
        std::string got;
        char buf[256];
        // Reads until end of file, which needs the parent's copy of the write end closed first and
        // the child gone.
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        coff_free(c);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << k.what;
        EXPECT_EQ(got, "File '" + file + "' could not write COFF " + k.what + ". \n");
        // The file stays as far as it got, exactly the limit in bytes.
        EXPECT_EQ(fs::file_size(file), k.limit) << "the file is left as far as it got";
    }
}

TEST_F(CoffWriter, MissingArrayBehindANonZeroCountFailsInsteadOfCrashing) {
    std::string file = (dir / "m.o").string();
    coff_t* c = layout_example(file);
    // Leaves s_nlnno at 1 with no array behind it.
    std::free(c->cSection[0].cLine);
    c->cSection[0].cLine = nullptr;
    coff_preWrite(c);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(coff_write(c));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File '" + file + "' could not write COFF line numbers. \n");
    coff_free(c);
}

}  // namespace
