// Reading objects back: exact round trips, and damaged files refused with a
// message that says what is wrong and where.
#include "object/coffread.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/coff_fixture.h"

namespace fs = std::filesystem;
using namespace coff_fixture;

namespace {

// Reads the whole file in binary mode, so written images can be compared byte for byte with the
// buffer kept in `good`.
std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Stores v little-endian, low byte first: put32(b, 8, 0x11223344) leaves 44 33 22 11 in bytes 8 to
// 11. b.at throws if any of the four bytes lies past the end, so a damage case aimed outside the
// file stops the test instead of writing beyond the buffer.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (8 * i));
}
// Two-byte little-endian counterpart of put32, with the same bounds check through at().
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b.at(at) = uint8_t(v);
    b.at(at + 1) = uint8_t(v >> 8);
}

// Each test gets a fresh temporary directory holding rich.o, the image from make_rich_image after
// layout. `good` is that file's bytes, and `layout` is the in-memory image whose offsets the
// helpers below use to aim damage at particular records.
class CoffRead : public ::testing::Test {
protected:
    fs::path dir;
    std::vector<uint8_t> good;  // the rich image as written
    // Owned by the fixture and released in TearDown.
    coff_t* layout = nullptr;   // the same image after its layout pass

    // mkdtemp rewrites the XXXXXX in place, so the template has to be a writable array, not a
    // literal. coff_preWrite runs before coff_write because it assigns the file offsets that the
    // write uses and that scn, symAt and strAt read back.
    void SetUp() override {
        char tmpl[] = "/tmp/coffread-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        layout = make_rich_image((dir / "rich.o").c_str());
        coff_preWrite(layout);
        ASSERT_TRUE(coff_write(layout));
        good = read_bytes(dir / "rich.o");
    }
    void TearDown() override {
        coff_free(layout);
        fs::remove_all(dir);
    }
    // Section numbers start at 1, as in the error messages, so scn(1) is cSection[0].
    const scnhdr& scn(unsigned number) const { return layout->cSection[number - 1].cScnHdr; }
    // Each symbol table slot is SYMESZ bytes from f_symptr, and auxiliary entries take slots of
    // their own, so the index counts them too.
    size_t symAt(unsigned index) const { return layout->cFileHdr.f_symptr + SYMESZ * index; }
    // The string table starts directly after the last of the RICH_NSYMS slots.
    size_t strAt() const { return symAt(RICH_NSYMS); }
    // Section headers follow the file and optional headers. The messages below give 36 for the
    // first header and 40 bytes per header, so scnAt(3) is 36 + 80 = 116, and cutting at scnAt(3)
    // + 5 leaves the 121 bytes named in that case.
    size_t scnAt(unsigned number) const { return FILHSZ + OPTHSZ + SCNHSZ * (number - 1); }
};

// Compares n elements bytewise. With n equal to 0 nothing is checked, so an empty record list may
// be null on either side. A failed ASSERT returns only from this helper, not from the calling
// test.
template <typename T>
void expect_same_array(const T* a, const T* b, size_t n, const std::string& what) {
    if (n == 0) return;
    ASSERT_NE(a, nullptr) << what;
    ASSERT_NE(b, nullptr) << what;
    EXPECT_EQ(std::memcmp(a, b, n * sizeof(T)), 0) << what;
}

// Reading rich.o back must give every header, record array, symbol and string exactly as laid out.
// Writing that result again must then give the original file.
TEST_F(CoffRead, RoundTripKeepsEveryRecordAndRewritesTheSameBytes) {
    std::string error;
    coff_t* back = coff_read((dir / "rich.o").c_str(), &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_STREQ(back->cFileName, (dir / "rich.o").c_str());
    EXPECT_EQ(std::memcmp(&back->cFileHdr, &layout->cFileHdr, FILHSZ), 0);
    EXPECT_EQ(std::memcmp(&back->cOptHdr, &layout->cOptHdr, OPTHSZ), 0);
    for (unsigned i = 0; i < RICH_NSCNS; ++i) {
        const section_t& s = back->cSection[i];
        const section_t& w = layout->cSection[i];
        std::string where = "section " + std::to_string(i + 1);
        EXPECT_EQ(std::memcmp(&s.cScnHdr, &w.cScnHdr, SCNHSZ), 0) << where;
        expect_same_array(s.cReloc, w.cReloc, w.cScnHdr.s_nreloc, where + " relocations");
        expect_same_array(s.cLine, w.cLine, w.cScnHdr.s_nlnno, where + " lines");
        // Uninitialised data has no bytes in the file, so the reader leaves its raw data pointer
        // null rather than allocating s_size bytes.
        if (getScnType(&w.cScnHdr) != SCN_UDATA)
            expect_same_array(s.cRawData, w.cRawData, w.cScnHdr.s_size, where + " raw data");
        else
            EXPECT_EQ(s.cRawData, nullptr) << where;
    }
    expect_same_array(back->cSymbol, layout->cSymbol, RICH_NSYMS, "symbols");
    // The compared length includes the string table's four-byte length word at the start of
    // cString.
    expect_same_array(back->cString, layout->cString, coff_stringTableLength(layout), "strings");

    // Names and auxiliary entries read back as they were made.
    EXPECT_EQ(coff_getSectionName(back, &back->cSection[0].cScnHdr), ".code_prog.o");
    EXPECT_EQ(coff_getSectionName(back, &back->cSection[1].cScnHdr), "idata");
    EXPECT_EQ(coff_getSymbolName(back, &back->cSymbol[6]), "argument_long");
    // Symbol 9 was made with an empty name.
    EXPECT_EQ(coff_getSymbolName(back, &back->cSymbol[9]), "");
    EXPECT_STREQ(coff_getString(back, back->cSymbol[1].x_file.x_offset), "prog.c");
    // The function's auxiliary entry points at the first line-number entry of section 1.
    EXPECT_EQ(uint32_t(back->cSymbol[3].x_fcn.x_lnnoptr), uint32_t(scn(1).s_lnnoptr));
    EXPECT_EQ(uint32_t(back->cSymbol[8].x_arr.x_dimen[1]), 3u);
    EXPECT_EQ(uint32_t(back->cSection[3].cScnHdr.s_paddr), 0x1000u);
    EXPECT_TRUE(isScnShared(&back->cSection[2].cScnHdr));

    // Written again as it was read, without a new layout, it is the same file.
    ASSERT_TRUE(coff_setFileName(back, (dir / "again.o").c_str()));
    ASSERT_TRUE(coff_write(back));
    EXPECT_EQ(read_bytes(dir / "again.o"), good);
    coff_free(back);
}

// Builds the smallest object, one empty code section with no symbols and no strings, and checks
// that the reader accepts it both without and with a string table.
TEST_F(CoffRead, EmptyObjectWithoutSymbolsOrStringsReadsBack) {
    coff_t* c = coff_create();
    ASSERT_TRUE(coff_setFileName(c, (dir / "empty.o").c_str()));
    c->cFileHdr.f_nscns = 1;
    c->cSection = alloc_array<section_t>(1);
    coff_setSectionNameInPlace(&c->cSection[0].cScnHdr, "c");
    setScnFlags(&c->cSection[0].cScnHdr, SCN_CODE, false, false, false, false);
    coff_preWrite(c);
    ASSERT_TRUE(coff_write(c));
    // 76 bytes is the 20-byte file header, the 16-byte optional header and one 40-byte section
    // header. No string table is written while cString is null.
    EXPECT_EQ(fs::file_size(dir / "empty.o"), 76u);

    std::string error;
    coff_t* back = coff_read((dir / "empty.o").c_str(), &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(uint32_t(back->cFileHdr.f_nsyms), 0u);
    // A file that ends right after the headers reads back with no string table at all.
    EXPECT_EQ(back->cString, nullptr);
    coff_free(back);

    // With the empty string table that the object layer always writes.
    c->cString = alloc_array<char>(4);
    c->cString[0] = 4;
    ASSERT_TRUE(coff_write(c));
    back = coff_read((dir / "empty.o").c_str(), &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(coff_stringTableLength(back), 4u);
    coff_free(back);
    coff_free(c);
}

// Every case copies the good image, damages it and reads it from memory. The read must either
// succeed, when the case's error text is empty, or fail with a message that contains that text.
TEST_F(CoffRead, DamagedFilesAreRefusedWithWhatAndWhere) {
    const size_t size = good.size();
    // Total string table length, length word included, and so the value of the word in the file.
    // An offset equal to it is the first offset past the table.
    const uint32_t lengthWord = coff_stringTableLength(layout);
    using B = std::vector<uint8_t>;
    // Returns a damage function that cuts the image to n bytes.
    auto truncate = [](size_t n) { return [n](B& b) { b.resize(n); }; };
    // Worked offsets from the cases: section 1's raw data starts at 236, right after five 40-byte
    // headers from 36, so a cut at 239 leaves 3 of its 8 bytes. Without a string table, section
    // 1's name offset 4 is the first reference to fail. Offset 2 lies inside the length word. A
    // huge uninitialised size is accepted because that section takes no room in the file. A block
    // end index of 28, equal to the entry count, is accepted as pointing just past the table.
    const struct {
        const char* name;
        std::function<void(B&)> damage;
        // Compared as a substring, so a case may give only the start of the message.
        std::string error;  // empty: the file is still good
    } cases[] = {
        {"empty file", truncate(0), "file header truncated: the file has 0 bytes, the header needs 20"},
        {"cut in file header", truncate(19), "file header truncated: the file has 19 bytes"},
        {"cut in optional header", truncate(30),
         "optional header truncated: it ends at offset 36, the file has 30 bytes"},
        {"cut in section headers", truncate(scnAt(3) + 5),
         "section headers truncated: 5 headers at offset 36 end at offset 236, the file has 121 bytes"},
        {"cut in raw data", truncate(scn(1).s_scnptr + 3),
         "section 1: 8 bytes of raw data at offset 236 (8 bytes) run past the end of the file "
         "(239 bytes)"},
        {"cut in relocations", truncate(scn(1).s_relptr + 20),
         "section 1: 2 relocation entries at offset " + std::to_string(scn(1).s_relptr) +
             " (24 bytes) run past the end"},
        {"cut in line numbers", truncate(scn(1).s_lnnoptr + 16), "section 1: 2 line-number entries at offset"},
        {"cut in symbol table", truncate(symAt(27) + 17),
         "symbol table: 28 entries at offset " + std::to_string(symAt(0))},
        {"cut before string table", truncate(strAt()),
         "section 1: name offset 4 is outside the string table (length 0)"},
        {"cut in length word", truncate(strAt() + 2),
         "string table truncated: 2 bytes at offset " + std::to_string(strAt()) + ", its length word needs 4"},
        {"cut in strings", truncate(size - 1),
         "string table length " + std::to_string(lengthWord) + " at offset " + std::to_string(strAt()) +
             " runs past the end of the file"},
        {"bad magic", [](B& b) { put16(b, 0, 0x3412); }, "bad magic number 0x3412 at offset 0 (expected 0x1234)"},
        {"odd optional header", [](B& b) { put16(b, 16, 12); },
         "optional header size 12 at offset 16 is neither 0 nor 16"},
        {"huge section count", [](B& b) { put16(b, 2, 0xFFFF); }, "section headers truncated: 65535 headers"},
        {"huge symbol count", [](B& b) { put32(b, 12, 0xFFFFFFFF); }, "symbol table: 4294967295 entries at offset"},
        {"no symbol pointer", [](B& b) { put32(b, 8, 0); }, "symbol table: 28 entries but no file offset for them"},
        {"symbol pointer past end", [](B& b) { put32(b, 8, 0xFFFFFFF0); },
         "symbol table: 28 entries at offset 4294967280 (504 bytes) run past the end"},
        {"raw data pointer past end", [&](B& b) { put32(b, scnAt(1) + 20, uint32_t(size - 2)); },
         "section 1: 8 bytes of raw data at offset " + std::to_string(size - 2)},
        {"huge ROM data", [&](B& b) { put32(b, scnAt(4) + 16, 0xFFFFFFFF); },
         "section 4: 4294967295 bytes of raw data"},
        {"huge uninitialised data", [&](B& b) { put32(b, scnAt(3) + 16, 0xFFFFFFFF); }, ""},
        {"no raw data pointer", [&](B& b) { put32(b, scnAt(2) + 20, 0); },
         "section 2: 3 bytes of raw data but no file offset for them"},
        {"huge relocation count", [&](B& b) { put16(b, scnAt(2) + 32, 0xFFFF); },
         "section 2: 65535 relocation entries"},
        {"no line pointer", [&](B& b) { put32(b, scnAt(1) + 28, 0); },
         "section 1: 2 line-number entries but no file offset"},
        {"short length word", [&](B& b) { put32(b, strAt(), 3); },
         "string table length 3 at offset " + std::to_string(strAt()) + " is less than 4"},
        {"long length word", [&](B& b) { put32(b, strAt(), lengthWord + 1); }, "runs past the end of the file"},
        {"trailing bytes", [](B& b) { b.push_back(0); },
         "unexpected data after the string table: 1 bytes at offset " + std::to_string(size)},
        {"unterminated last string", [](B& b) { b.back() = 'x'; },
         "string table: its last string, ending at offset " + std::to_string(size) + ", has no NUL"},
        {"symbol name past table", [&](B& b) { put32(b, symAt(6) + 4, lengthWord); },
         "symbol 6: name offset " + std::to_string(lengthWord) + " is outside the string table (length " +
             std::to_string(lengthWord) + ")"},
        {"symbol name in length word", [&](B& b) { put32(b, symAt(6) + 4, 2); }, "symbol 6: name offset 2 is outside"},
        {"section name far away", [&](B& b) { put32(b, scnAt(3) + 4, 0xFFFFFFFF); },
         "section 3: name offset 4294967295 is outside the string table"},
        {"file name offset", [&](B& b) { put32(b, symAt(1), 0); },
         "symbol 0, auxiliary entry 1: file name offset 0 is outside the string table"},
        {"auxiliary entry past table", [&](B& b) { b.at(symAt(27) + 17) = 1; },
         "symbol 27: 1 auxiliary entries run past the end of the symbol table (28 entries)"},
        {"section number too big", [&](B& b) { put16(b, symAt(2) + 12, 6); },
         "symbol 2: section number 6 is neither special nor one of the 5 sections"},
        {"section number too small", [&](B& b) { put16(b, symAt(6) + 12, uint16_t(-3)); },
         "symbol 6: section number -3"},
        {"relocation symbol", [&](B& b) { put32(b, scn(1).s_relptr + 4, 28); },
         "section 1, relocation 0: symbol index 28 is outside the symbol table (28 entries)"},
        {"relocation address", [&](B& b) { put32(b, scn(2).s_relptr, 3); },
         "section 2, relocation 0: address 3 is outside the section (3 bytes)"},
        {"line function", [&](B& b) { put32(b, scn(1).s_lnnoptr + 16 + 12, 100); },
         "section 1, line-number entry 1: function index 100 is outside"},
        {"line file", [&](B& b) { put32(b, scn(1).s_lnnoptr, 28); }, "section 1, line-number entry 0: file index 28"},
        {"relocation against an auxiliary entry", [&](B& b) { put32(b, scn(1).s_relptr + 4, 8); },
         "section 1, relocation 0: symbol index 8 is an auxiliary entry, not a symbol"},
        {"line of an auxiliary entry", [&](B& b) { put32(b, scn(1).s_lnnoptr + 12, 3); },
         "section 1, line-number entry 0: function index 3 is an auxiliary entry"},
        {"block end inside an entry", [&](B& b) { put32(b, symAt(5) + 12, 11); },
         "symbol 4, auxiliary entry 5: end index 11 is an auxiliary entry"},
        {"function line pointer", [&](B& b) { put32(b, symAt(3) + 8, scn(1).s_lnnoptr + 1); },
         "symbol 2, auxiliary entry 3: line-number pointer " + std::to_string(scn(1).s_lnnoptr + 1) +
             " is not the offset of a line-number entry"},
        {"structure end tag", [&](B& b) { put32(b, symAt(16), 28); },
         "symbol 15, auxiliary entry 16: tag index 28 is outside"},
        {"tag end index", [&](B& b) { put32(b, symAt(13) + 12, 29); }, "symbol 12, auxiliary entry 13: end index 29"},
        {"block end at table end", [&](B& b) { put32(b, symAt(22) + 12, 28); }, ""},
    };
    for (const auto& k : cases) {
        B bytes = good;
        k.damage(bytes);
        std::string error;
        // Reads from memory, so each damaged copy is checked without going through a file.
        coff_t* c = coff_readBuffer(bytes.data(), bytes.size(), "x.o", &error);
        if (k.error.empty()) {
            EXPECT_NE(c, nullptr) << k.name << ": " << error;
        } else {
            EXPECT_EQ(c, nullptr) << k.name;
            EXPECT_NE(error.find(k.error), std::string::npos)
                << k.name << "\n  got:  " << error << "\n  want: " << k.error;
        }
        // Called on failed reads as well, where c is null.
        coff_free(c);
    }
}

// Every shorter prefix of a good file is refused, and no single damaged byte
// makes the reader crash or read outside the file (run under the sanitizers).
TEST_F(CoffRead, EveryTruncationFailsAndNoCorruptByteCrashes) {
    // Every prefix from 0 bytes up to one byte short must be refused, and each refusal must carry
    // a message.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        std::string error;
        coff_t* c = coff_readBuffer(cut.data(), cut.size(), "x.o", &error);
        EXPECT_EQ(c, nullptr) << "prefix of " << n << " bytes";
        EXPECT_FALSE(error.empty()) << n;
        coff_free(c);
    }
    for (size_t i = 0; i < good.size(); ++i) {
        // Each byte is set in turn to 0, to 0xFF and to itself with the top bit flipped, giving
        // three reads per byte. Either outcome is allowed, but a failed read must say why.
        for (uint8_t v : {uint8_t(0x00), uint8_t(0xFF), uint8_t(good[i] ^ 0x80)}) {
            std::vector<uint8_t> bad = good;
            bad[i] = v;
            std::string error;
            coff_t* c = coff_readBuffer(bad.data(), bad.size(), "x.o", &error);
            EXPECT_TRUE(c != nullptr || !error.empty()) << i;
            coff_free(c);
        }
    }
}

// The messages end in the system's error text for open and read. The same error string is reused,
// so each check sees only the latest call's message.
TEST_F(CoffRead, FilesThatCannotBeReadSayWhy) {
    std::string error;
    EXPECT_EQ(coff_read((dir / "nothing.o").c_str(), &error), nullptr);
    EXPECT_EQ(error, "cannot open: No such file or directory");
    EXPECT_EQ(coff_read(dir.c_str(), &error), nullptr);
    EXPECT_EQ(error, "cannot read: Is a directory");
    // Too large to take in: refused before a byte of it is looked at.
    EXPECT_EQ(coff_readBuffer(good.data(), size_t{COFF_READ_MAX_SIZE} + 1, "big.o", &error), nullptr);
    EXPECT_EQ(error, "the file has more than 67108864 bytes");
}

// Inputs no object can be end the read at once: an endless device is read
// only to one byte past the limit, and a pipe that nothing writes to reads
// as empty instead of blocking the reader (tavdump and tavlink once waited
// for a writer forever).
TEST_F(CoffRead, EndlessDevicesAndIdlePipesDoNotHang) {
    std::string error;
    // /dev/zero never ends, so only the size limit can stop this read.
    EXPECT_EQ(coff_read("/dev/zero", &error), nullptr);
    EXPECT_EQ(error, "the file has more than 67108864 bytes");

    const fs::path fifo = dir / "fifo.o";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Should the read wait for a writer after all, one comes after five
    // seconds and closes at once, so that the test fails instead of hanging.
    std::atomic<bool> done{false};
    // Waits at most 500 × 10 ms, or until `done` is set, then opens the write end without
    // blocking. That open fails at once when no reader has the FIFO open; when a reader is stuck
    // waiting, it succeeds and the close gives that reader end of file.
    std::thread rescuer([&] {
        for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(coff_read(fifo.c_str(), &error), nullptr);
    const auto took = std::chrono::steady_clock::now() - start;
    // Set before the join so the helper thread stops within one 10 ms step instead of sleeping the
    // full five seconds.
    done = true;
    rescuer.join();
    // Four seconds is below the five-second rescue, so a read that only ended because the helper
    // thread opened the FIFO still fails here.
    EXPECT_LT(took, std::chrono::seconds(4)) << "the read waited for a writer";
    // An idle pipe reads as zero bytes, so it fails like an empty file.
    EXPECT_EQ(error, "file header truncated: the file has 0 bytes, the header needs 20");
}

}  // namespace
