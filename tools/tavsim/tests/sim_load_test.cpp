// Loading images and maps: what is accepted, and every kind of damage
// refused with the machine left untouched.
#include <cstring>

#include "simmath.h"
#include "simtest.h"

using namespace simtest;

namespace {

const Program kWords = {I(MOVLW, 0x12), I(MOVWF, 0x30), I(STOP), 0xBEEF};

// The loader fills prog and sets programmed for each word it reads; running the image then proves
// the words decode: MOVLW 0x12 then MOVWF 0x30 leaves 0x12 at data[0x30], and STOP ends the run
// before the raw 0xBEEF word.
TEST(Hex, LoadsWordsLowByteFirst) {
    auto m = simNewMachine(simDefaultModel());
    std::string error;
    ASSERT_TRUE(simLoadHex(m.get(), hexImage(kWords), "p.hex", &error)) << error;
    for (size_t i = 0; i < kWords.size(); i++) {
        EXPECT_EQ(m->prog[i], kWords[i]) << i;
        EXPECT_TRUE(m->programmed[i]) << i;
    }
    // The word just past the image stays unprogrammed, so the loader marks only the words the file
    // gives.
    EXPECT_FALSE(m->programmed[kWords.size()]);
    simRun(m.get());
    EXPECT_EQ(m->end, SIM_STOPPED);
    EXPECT_EQ(m->data[0x30], 0x12);
}

// Byte addresses are twice word addresses and the low byte comes first: bytes 0xAA, 0x0B at
// 0x12000 make word 0x9000 = 0x0BAA. The type 2 record gives base 0x1000 × 16 = 0x10000, the same
// as the type 4 record's 0x0001 << 16. Word 0x9001 is split across two records, and CRLF, trailing
// blanks and blank lines are accepted.
TEST(Hex, SplitWordsSegmentsAndLineEnds) {
    auto m = simNewMachine(simFindModel("ZK212"));
    std::string text = hexRecord(4, 0, {0x00, 0x01}) + "\r\n" +             // base 0x10000
                       hexRecord(0, 0x2000, {0xAA, 0x0B, 0xCC}) + "\r\n" +  // 0x12000-0x12002
                       hexRecord(2, 0, {0x10, 0x00}) + "\r\n" +             // base 0x10000 again
                       hexRecord(0, 0x2003, {0xDD}) + "\r\n" +              // completes word 0x9001
                       hexRecord(0, 0x0000, {0x01, 0x00}) + " \t\n\n" +     // word 0x8000
                       hexRecord(1, 0, {}) + "\n  \n";
    std::string error;
    ASSERT_TRUE(simLoadHex(m.get(), text, "p.hex", &error)) << error;
    EXPECT_EQ(m->prog[0x9000], 0x0BAA);
    EXPECT_EQ(m->prog[0x9001], 0xDDCC);
    EXPECT_EQ(m->prog[0x8000], 0x0001);
    // The last data record's offset 0 is taken from base 0x10000, so word 0 is never written.
    EXPECT_FALSE(m->programmed[0]);
}

// Each damage is refused with its message, and the machine keeps the image
// it had.
struct DamageRow {
    // Label printed with a failing row.
    const char* what;
    // The whole damaged file text.
    std::string text;
    // Model name passed to simFindModel; it sets how much program memory the image may fill.
    const char* model;
    // Substring that must appear in the error; it need not be the whole message.
    const char* message;
};

class DamagedHex : public ::testing::TestWithParam<DamageRow> {};

// A valid two-word image is loaded at word 0x10 first, so a refused load can be shown to leave it
// in place and to program none of words 0 to 0xF, where the damaged images would land.
TEST_P(DamagedHex, RefusedWithoutHalfLoading) {
    const DamageRow& r = GetParam();
    auto m = simNewMachine(simFindModel(r.model));
    std::string error;
    ASSERT_TRUE(simLoadHex(m.get(), hexImage({0x1111, 0x2222}, 0x10), "old.hex", &error)) << error;
    EXPECT_FALSE(simLoadHex(m.get(), r.text, "p.hex", &error)) << r.what;
    EXPECT_NE(error.find(r.message), std::string::npos) << r.what << ": " << error;
    // rfind with position 0 matches only at the start, so this requires the error to begin with
    // the file name.
    EXPECT_EQ(error.rfind("p.hex", 0), 0u) << error;
    for (unsigned a = 0; a < 0x10; a++)
        EXPECT_FALSE(m->programmed[a]) << r.what << ": word " << a << " loaded from a refused image";
    EXPECT_EQ(m->prog[0x10], 0x1111);
    EXPECT_EQ(m->prog[0x11], 0x2222);
}

// The valid image that the damaged rows are cut from; kWords gives two lines, a data record and
// then the end record.
std::string good(const Program& words = kWords) { return hexImage(words); }

// The good image with its line n (from 0) replaced.
std::string replaceLine(unsigned n, const std::string& line) {
    // Line n must exist and end in '\n': end is taken from the next newline, and that newline is
    // kept after the replacement.
    std::string text = good();
    size_t start = 0;
    for (unsigned i = 0; i < n; i++) start = text.find('\n', start) + 1;
    size_t end = text.find('\n', start);
    return text.substr(0, start) + line + text.substr(end);
}

// The first record without its newline, for building damaged copies of it.
std::string firstLine() {
    std::string text = good();
    return text.substr(0, text.find('\n'));
}

// In these rows the last two digits of a record are its checksum, characters 1 and 2 are its byte
// count, and ":0G" damages that count. "truncated" drops everything from the end record's colon,
// "beyond 16 bits" sets base 0x20000, which is word 0x10000, and "bad extended record" gives a
// type 4 record one data byte instead of two.
const DamageRow kDamage[] = {
    {"bad checksum", replaceLine(0, firstLine().substr(0, firstLine().size() - 2) + "00"), "ZK121",
     "p.hex:1: bad checksum 0x00, expected"},
    {"no colon", replaceLine(0, firstLine().substr(1)), "ZK121", "p.hex:1: malformed record"},
    {"odd digits", replaceLine(0, firstLine() + "0"), "ZK121", "p.hex:1: malformed record"},
    {"not hex", replaceLine(0, ":0G" + firstLine().substr(3)), "ZK121", "p.hex:1: malformed record"},
    {"length mismatch", replaceLine(0, hexRecord(0, 0, {1, 2, 3, 4}).replace(1, 2, "05")), "ZK121",
     "record length 5 does not match"},
    {"unknown type", replaceLine(0, hexRecord(3, 0, {0, 0, 0, 0})), "ZK121", "unknown record type 0x03"},
    {"truncated", good().substr(0, good().rfind(':')), "ZK121", "no end record"},
    {"cut mid-line", good().substr(0, 20), "ZK121", "p.hex:1: malformed record"},
    {"data after end", good() + hexRecord(0, 0x40, {1, 2}) + "\n", "ZK121", "data after the end record"},
    {"half a word", hexRecord(0, 0, {0x01}) + "\n" + hexRecord(1, 0, {}) + "\n", "ZK121",
     "word 0x0000 is given only in part (its low byte)"},
    {"byte twice", hexRecord(0, 0, {1, 0}) + "\n" + hexRecord(0, 0, {1, 0}) + "\n" + hexRecord(1, 0, {}) + "\n",
     "ZK121", "p.hex:2: byte address 0x0 given twice"},
    {"beyond the model", hexImage({1, 2}, 0x800), "ZK101", "word 0x800, beyond ZK101's program memory"},
    {"beyond 16 bits", hexRecord(4, 0, {0, 2}) + "\n" + hexRecord(0, 0, {1, 0}) + "\n" + hexRecord(1, 0, {}) + "\n",
     "ZK212", "beyond ZK212's program memory"},
    {"bad end record", replaceLine(1, hexRecord(1, 0, {0})), "ZK121", "malformed end record"},
    {"bad extended record", hexRecord(4, 0, {1}) + "\n" + hexRecord(1, 0, {}) + "\n", "ZK121",
     "malformed extended address record"},
    {"empty file", "", "ZK121", "no end record"},
};

INSTANTIATE_TEST_SUITE_P(Damage, DamagedHex, ::testing::ValuesIn(kDamage));

// Maps.
const char kMap[] =
    "# a map\n"
    "section .code code 0x28 0x10\n"
    "section .udata udata 0x20 0x4\n"
    "symbol main program 0x0028 0x10\n"
    "symbol counter data 0x0120 2\n"
    "symbol AARGB1 data 0x0040 1\n"
    "symbol AARGB0 data 0x0041 1\n"
    "symbol BARGB0 data 0x001A 1\n"
    "symbol REMB0 data 0x0042 1\n"
    "future keyword we do not know\n"
    "\n"
    "standin FXD0808U 0x0100\n";

// Six symbols are read; section lines, the comment, the unknown keyword line and the blank line
// add none. Word 0x100 holds RETURN, and LCALL 0x00 with PCLATH 1 targets 0x100. After the map is
// applied the call divides AARGB0 by BARGB0: 100 / 7 leaves quotient 14 in AARGB0 (0x41) and
// remainder 2 in REMB0 (0x42).
TEST(Map, ReadsSymbolsAndAppliesStandins) {
    sim_map_t map;
    std::string error;
    ASSERT_TRUE(simReadMap(kMap, "p.map", &map, &error)) << error;
    ASSERT_EQ(map.symbols.size(), 6u);
    const sim_symbol_t& counter = map.symbols[map.byName.at("counter")];
    EXPECT_FALSE(counter.program);
    EXPECT_EQ(counter.address, 0x120u);
    EXPECT_EQ(counter.size, 2u);
    EXPECT_TRUE(map.symbols[map.byName.at("main")].program);
    ASSERT_EQ(map.standins.size(), 1u);

    auto m = simNewMachine(simDefaultModel());
    simSetWord(m.get(), 0, I(LCALL, 0x00));
    simSetWord(m.get(), 1, I(STOP));
    simSetWord(m.get(), 0x100, I(RETURN));
    ASSERT_TRUE(simApplyMap(m.get(), map, "p.map", &error)) << error;
    m->data[0x41] = 100;  // AARGB0
    m->data[0x1A] = 7;    // BARGB0, unbanked
    m->data[SIM_PCLATH] = 1;
    simRun(m.get());
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    EXPECT_EQ(m->data[0x41], 14);
    EXPECT_EQ(m->data[0x42], 2);
}

struct MapDamageRow {
    const char* what;
    std::string text;
    // Rows that read successfully must fail in simApplyMap instead.
    bool readFails;  // refused when read, else when applied
    const char* message;
};

class DamagedMap : public ::testing::TestWithParam<MapDamageRow> {};

TEST_P(DamagedMap, Refused) {
    const MapDamageRow& r = GetParam();
    sim_map_t map;
    std::string error;
    auto m = simNewMachine(simDefaultModel());
    simSetWord(m.get(), 0x100, I(RETURN));
    bool read = simReadMap(r.text, "p.map", &map, &error);
    EXPECT_EQ(read, !r.readFails) << r.what << ": " << error;
    if (read) {
        EXPECT_FALSE(simApplyMap(m.get(), map, "p.map", &error)) << r.what;
    }
    EXPECT_NE(error.find(r.message), std::string::npos) << r.what << ": " << error;
    // Nothing of a refused map reaches the machine.
    EXPECT_EQ(m->decoded[0x100].op, RETURN) << r.what;
    for (int reg = 0; reg < SIM_MATH_REGS; reg++) EXPECT_EQ(m->mathReg[reg], -1) << r.what;
}

// The three registers FXD0808U needs, at 0x40 to 0x42; rows append to this to reach the apply
// step.
const std::string kRegs = "symbol AARGB0 data 0x40 1\nsymbol BARGB0 data 0x41 1\nsymbol REMB0 data 0x42 1\n";

const MapDamageRow kMapDamage[] = {
    {"short symbol line", "symbol x data 0x20\n", true, "p.map:1: malformed symbol line"},
    {"bad memory", "symbol x code 0x20 1\n", true, "malformed symbol line"},
    {"bad number", "symbol x data 0x2G 1\n", true, "malformed symbol line"},
    {"negative number", "symbol x data -1 1\n", true, "malformed symbol line"},
    {"register twice", kRegs + "symbol AARGB0 data 0x43 1\nstandin FXD0808U 0x100\n", false,
     "library register AARGB0 listed twice"},
    {"bad section", "section s heap 0 1\n", true, "unknown section kind 'heap'"},
    {"short standin", "standin FXM1616U\n", true, "malformed standin line"},
    {"standin twice", "standin FXD0808U 0x100\nstandin FXD0808U 0x101\n", true, "listed twice"},
    {"unknown routine", kRegs + "standin FXD0909U 0x100\n", false, "FXD0909U: no such math-library routine"},
    {"missing register", "symbol AARGB0 data 0x40 1\nstandin FXD0808U 0x100\n", false, "needs the register BARGB0"},
    {"register not RAM",
     "symbol AARGB0 data 0x0A 1\n" + kRegs.substr(kRegs.find('\n') + 1) + "standin FXD0808U 0x100\n", false,
     "AARGB0 at 0xa is not a general-purpose RAM byte"},
    {"standin outside", kRegs + "standin FXD0808U 0x4000\n", false, "outside ZK121's program memory"},
    {"data outside", kRegs + "symbol big data 0x520 1\nstandin FXD0808U 0x100\n", false,
     "symbol big at 0x520 (size 0x1) lies outside ZK121's data memory"},
    {"code outside", kRegs + "symbol f program 0x3FF0 0x20\n", false, "outside ZK121's program memory"},
};

INSTANTIATE_TEST_SUITE_P(Damage, DamagedMap, ::testing::ValuesIn(kMapDamage));

// The map's numbers are hexadecimal with 0x, else decimal, as tools/README.md
// says: a leading zero does not make a number octal.
TEST(Map, NumbersAreDecimalOrHexadecimalNeverOctal) {
    sim_map_t map;
    std::string error;
    ASSERT_TRUE(
        simReadMap("symbol a data 010 010\nsymbol b data 0X1f 0x10\nsymbol c program 0 09\n"
                   "standin FXM0808U 0100\n",
                   "p.map", &map, &error))
        << error;
    EXPECT_EQ(map.symbols[map.byName.at("a")].address, 10u);
    EXPECT_EQ(map.symbols[map.byName.at("a")].size, 10u);
    EXPECT_EQ(map.symbols[map.byName.at("b")].address, 0x1Fu);
    EXPECT_EQ(map.symbols[map.byName.at("b")].size, 0x10u);
    EXPECT_EQ(map.symbols[map.byName.at("c")].size, 9u);  // not a bad octal digit
    ASSERT_EQ(map.standins.size(), 1u);
    EXPECT_EQ(map.standins[0].second, 100u);
    // Refused in turn: a prefix without digits, signed values, an exponent, a binary prefix, and
    // 4294967296, which is 2^32 and does not fit 32 bits.
    for (const char* bad : {"0x", "0x-1", "0x+1", "+1", "1e3", "0b1", "4294967296"}) {
        EXPECT_FALSE(simReadMap(std::string("symbol x data ") + bad + " 1\n", "p.map", &map, &error)) << bad;
    }
}

// A text beyond what an image or a map of the largest model can be is
// refused before it is parsed: what fits within the limit still loads.
TEST(Limits, ImageAndMapTextsAreBounded) {
    auto m = simNewMachine(simDefaultModel());
    std::string error;
    std::string image = hexImage(kWords);
    // Leading blank lines bring the text to exactly SIM_MAX_IMAGE_BYTES, so the limit itself is
    // accepted; one byte more is refused.
    std::string padded = std::string(SIM_MAX_IMAGE_BYTES - image.size(), '\n') + image;
    EXPECT_TRUE(simLoadHex(m.get(), padded, "p.hex", &error)) << error;
    padded.insert(0, "\n");
    EXPECT_FALSE(simLoadHex(m.get(), padded, "p.hex", &error));
    EXPECT_EQ(error, "p.hex: more than 4194304 bytes, larger than any image of the largest model");

    sim_map_t map;
    std::string text = "symbol x data 0x20 1\n";
    // The symbol line plus newline padding, exactly SIM_MAX_MAP_BYTES long.
    text.resize(SIM_MAX_MAP_BYTES, '\n');
    EXPECT_TRUE(simReadMap(text, "p.map", &map, &error)) << error;
    EXPECT_EQ(map.symbols.size(), 1u);
    text += "\n";
    EXPECT_FALSE(simReadMap(text, "p.map", &map, &error));
    EXPECT_EQ(error, "p.map: more than 16777216 bytes, larger than any map of the largest model");

    // A record longer than any record can be is refused as malformed
    // before its digits are looked at.
    EXPECT_FALSE(simLoadHex(m.get(), ":" + std::string(600, '0') + "\n:00000001FF\n", "p.hex", &error));
    EXPECT_EQ(error, "p.hex:1: malformed record: 600 hexadecimal digits");
}

// Two functions' static locals of one name both reach the map: the map is
// sound, the name is ambiguous.
TEST(Map, SharedLocalNamesAreAmbiguous) {
    sim_map_t map;
    std::string error;
    auto m = simNewMachine(simDefaultModel());
    // The map holds kRegs' three symbols plus r, r and q, six in all, so both r entries are kept.
    // Applying still succeeds, and only r is recorded as ambiguous.
    ASSERT_TRUE(
        simReadMap(kRegs + "symbol r data 0x20 1\nsymbol r data 0x21 1\nsymbol q data 0x22 1\n", "p.map", &map, &error))
        << error;
    EXPECT_TRUE(simApplyMap(m.get(), map, "p.map", &error)) << error;
    EXPECT_EQ(map.ambiguous.count("r"), 1u);
    EXPECT_EQ(map.ambiguous.count("q"), 0u);
    EXPECT_EQ(map.symbols.size(), 6u);
}

}  // namespace
