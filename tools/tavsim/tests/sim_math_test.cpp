// The math-library stand-ins against host arithmetic, with the register
// layout that mathlib.md documents checked byte by byte.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "simmath.h"
#include "simtest.h"

using namespace simtest;

namespace {

const char* const kRoutineNames[] = {
    "FXM0808U", "FXM0808S", "FXD0808U", "FXD0808S", "FXM1616U", "FXM1616S", "FXD1616U", "FXD1616S",
    "FXM3232U", "FXM3232S", "FXD3232U", "FXD3232S", "FPA32",    "FPS32",    "FPD32",    "FPM32",
    "TANEB32",  "TAGEB32",  "TAGTB32",  "TALEB32",  "TALTB32",  "TAEQB32",  "FLO0832U", "FLO0832S",
    "FLO1632U", "FLO1632S", "FLO3232U", "FLO3232S", "INT3208",  "INT3216",  "INT3232",
};
const unsigned kStandinBase = 0x100;

// The registers in the linker's order, from 0x20 up.
const char* const kRegisterOrder[] = {
    "AARGB7", "AARGB6", "AARGB5", "AARGB4", "AARGB3", "AARGB2", "AARGB1", "AARGB0", "AEXP",
    "BARGB3", "BARGB2", "BARGB1", "BARGB0", "BEXP",   "REMB3",  "REMB2",  "REMB1",  "REMB0",
};

// A machine whose map defines the library registers and a stand-in for
// every routine; call() stages nothing itself, it runs
// MOVLW high / MOVFP WREG, PCLATH / LCALL routine / STOP.
class Math : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text = "# library registers\n";
        for (size_t i = 0; i < std::size(kRegisterOrder); i++)
            text += "symbol " + std::string(kRegisterOrder[i]) + " data 0x" + hex(0x20 + (unsigned)i) + " 1\n";
        for (size_t i = 0; i < std::size(kRoutineNames); i++)
            text += "standin " + std::string(kRoutineNames[i]) + " 0x" + hex(kStandinBase + (unsigned)i) + "\n";
        std::string error;
        ASSERT_TRUE(simReadMap(text, "math.map", &map, &error)) << error;
        m = simNewMachine(simDefaultModel());
        for (size_t i = 0; i < std::size(kRoutineNames); i++)
            simSetWord(m.get(), kStandinBase + (unsigned)i, I(RETURN));
        ASSERT_TRUE(simApplyMap(m.get(), map, "math.map", &error)) << error;
    }

    // Lowercase hex without a prefix; the map text adds the "0x".
    static std::string hex(unsigned v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%x", v);
        return buf;
    }

    // A reference into data memory at the symbol's address; at() throws for a name the map lacks.
    unsigned char& reg(const char* name) { return m->data[simDataIndex(map.symbols[map.byName.at(name)].address)]; }

    // An n-byte value most significant byte first from prefix0.
    void setInt(const char* prefix, unsigned bytes, uint64_t v) {
        // Counts i down from bytes-1, so the highest-numbered register gets the low byte.
        // setInt("AARGB", 2, 0x1234) sets AARGB1 = 0x34 and AARGB0 = 0x12.
        for (unsigned i = bytes; i-- > 0;) {
            reg((std::string(prefix) + std::to_string(i)).c_str()) = (unsigned char)v;
            v >>= 8;
        }
    }

    // Reads bytes registers from prefix followed by first, most significant first; first = 4 reads
    // AARGB4..AARGB7.
    uint64_t getInt(const char* prefix, unsigned bytes, unsigned first = 0) {
        uint64_t v = 0;
        for (unsigned i = first; i < first + bytes; i++)
            v = v << 8 | reg((std::string(prefix) + std::to_string(i)).c_str());
        return v;
    }

    // A float in the target's format: byte 0 at xARGB2, the exponent at xEXP.
    void setFloat(char which, float f) {
        unsigned ieee;
        std::memcpy(&ieee, &f, 4);
        unsigned t = simFloatFromIEEE(ieee);
        std::string a = std::string(1, which) + "ARGB";
        reg((a + "2").c_str()) = (unsigned char)t;
        reg((a + "1").c_str()) = (unsigned char)(t >> 8);
        reg((a + "0").c_str()) = (unsigned char)(t >> 16);
        reg((std::string(1, which) + "EXP").c_str()) = (unsigned char)(t >> 24);
    }

    unsigned getFloatBits() {
        // AEXP is cast before the shift: an unsigned char promotes to int, and an exponent of 0x80
        // or more shifted by 24 would not fit a signed int.
        return reg("AARGB2") | reg("AARGB1") << 8 | reg("AARGB0") << 16 | (unsigned)reg("AEXP") << 24;
    }

    float getFloat() {
        unsigned ieee = simFloatToIEEE(getFloatBits());
        float f;
        std::memcpy(&f, &ieee, 4);
        return f;
    }

    // ASSERT failures here return only from call(), so the calling test goes on. For FXD1616U,
    // index 6, the address is 0x106: MOVLW 0x01 goes to PCLATH through WREG, and LCALL 0x06
    // supplies the low byte.
    void call(const char* routine) {
        int id = simMathFind(routine);
        ASSERT_GE(id, 0) << routine;
        unsigned address = kStandinBase + (unsigned)std::distance(
                                              std::begin(kRoutineNames),
                                              std::find_if(std::begin(kRoutineNames), std::end(kRoutineNames),
                                                           [&](const char* n) { return !std::strcmp(n, routine); }));
        // Registers were staged before: restart without clearing memory.
        m->pc = 0;
        // Depth is reset so repeated calls in one test start from an empty return stack.
        m->depth = 0;
        m->instructions = m->cycles = 0;
        // Words 0 to 3 are rewritten on each call; data is not cleared, so registers staged before
        // call() survive.
        simSetWord(m.get(), 0, I(MOVLW, address >> 8));
        simSetWord(m.get(), 1, I(MOVFP, SIM_WREG, SIM_PCLATH));
        simSetWord(m.get(), 2, I(LCALL, address & 0xFF));
        simSetWord(m.get(), 3, I(STOP));
        simRun(m.get());
        ASSERT_EQ(m->end, SIM_STOPPED) << routine << ": " << m->message;
    }

    // Read in SetUp and used by reg() to find register addresses.
    sim_map_t map;
    // Reused across every call() in a test, so its data carries over between calls.
    std::unique_ptr<sim_machine_t> m;
};

TEST_F(Math, IntegerRegisterLayout) {
    // 0x1234 / 0x0010: quotient 0x0123 in AARGB0:AARGB1, remainder 4 in REMB0:REMB1.
    reg("AARGB0") = 0x12;
    reg("AARGB1") = 0x34;
    reg("BARGB0") = 0x00;
    reg("BARGB1") = 0x10;
    call("FXD1616U");
    EXPECT_EQ(reg("AARGB0"), 0x01);
    EXPECT_EQ(reg("AARGB1"), 0x23);
    EXPECT_EQ(reg("REMB0"), 0x00);
    EXPECT_EQ(reg("REMB1"), 0x04);

    // 0x1234 x 0x0100: the whole product 0x00123400 in AARGB0..3, so the
    // low 16 bits are AARGB2:AARGB3.
    reg("AARGB0") = 0x12;
    reg("AARGB1") = 0x34;
    reg("BARGB0") = 0x01;
    reg("BARGB1") = 0x00;
    call("FXM1616U");
    EXPECT_EQ(reg("AARGB0"), 0x00);
    EXPECT_EQ(reg("AARGB1"), 0x12);
    EXPECT_EQ(reg("AARGB2"), 0x34);
    EXPECT_EQ(reg("AARGB3"), 0x00);

    // -2 x 3 = -6 as 64 bits: the low 32 bits in AARGB4..7.
    setInt("AARGB", 4, 0xFFFFFFFE);
    setInt("BARGB", 4, 3);
    call("FXM3232S");
    EXPECT_EQ(getInt("AARGB", 4, 4), 0xFFFFFFFAu);
    // The high half of the 64-bit product holds -6's sign extension.
    EXPECT_EQ(getInt("AARGB", 4, 0), 0xFFFFFFFFu);

    // 8 x 8: the 16-bit product in AARGB0 (high) and AARGB1 (low).
    reg("AARGB0") = 0xFF;
    reg("BARGB0") = 0xFF;
    call("FXM0808U");
    // 0xFF × 0xFF = 0xFE01.
    EXPECT_EQ(reg("AARGB0"), 0xFE);
    EXPECT_EQ(reg("AARGB1"), 0x01);
}

TEST_F(Math, SignedDivisionTruncatesTowardZero) {
    struct Row {
        const char* routine;
        unsigned bytes;
        // a and b are the operands' raw bit patterns at the routine's width; q and r are the
        // expected quotient in AARGB and remainder in REMB.
        uint64_t a, b, q, r;
    } rows[] = {
        {"FXD0808S", 1, 0xF9, 0x02, 0xFD, 0xFF},  // -7 / 2 = -3 rem -1
        {"FXD0808S", 1, 0x07, 0xFE, 0xFD, 0x01},  // 7 / -2 = -3 rem 1
        {"FXD0808S", 1, 0x80, 0xFF, 0x80, 0x00},  // -128 / -1 wraps
        {"FXD0808U", 1, 0xF9, 0x02, 0x7C, 0x01},  // 249 / 2
        {"FXD1616S", 2, 0x8000, 0xFFFF, 0x8000, 0x0000},
        {"FXD1616S", 2, 0xFF9C, 0x0007, 0xFFF2, 0xFFFE},  // -100 / 7 = -14 rem -2
        {"FXD3232S", 4, 0x80000000, 0xFFFFFFFF, 0x80000000, 0},
        {"FXD3232S", 4, 0xFFFFFC18, 0x00000003, 0xFFFFFEB3, 0xFFFFFFFF},  // -1000 / 3
        {"FXD3232U", 4, 0xFFFFFFFF, 0x00010000, 0x0000FFFF, 0x0000FFFF},
    };
    for (const Row& r : rows) {
        setInt("AARGB", r.bytes, r.a);
        setInt("BARGB", r.bytes, r.b);
        call(r.routine);
        EXPECT_EQ(getInt("AARGB", r.bytes), r.q) << r.routine << " " << std::hex << r.a << "/" << r.b;
        EXPECT_EQ(getInt("REMB", r.bytes), r.r) << r.routine << " " << std::hex << r.a << "%" << r.b;
    }
}

TEST_F(Math, DivisionByZeroGivesAllOnesAndIsCounted) {
    for (const char* routine : {"FXD0808U", "FXD1616S", "FXD3232U"}) {
        // The width comes from the name's fourth character: '0' for FXD0808U gives 1 byte, '1' for
        // FXD1616S gives 2, and anything else gives 4.
        unsigned bytes = routine[3] == '0' ? 1 : routine[3] == '1' ? 2 : 4;
        setInt("AARGB", bytes, 0x05);
        setInt("BARGB", bytes, 0);
        call(routine);
        EXPECT_EQ(getInt("AARGB", bytes), (1ULL << (8 * bytes)) - 1) << routine;
        EXPECT_EQ(getInt("REMB", bytes), 5u) << routine;
        EXPECT_EQ(m->divisionsByZero, 1u) << routine;
        EXPECT_EQ(m->firstDivisionByZero, kStandinBase + (unsigned)simMathFind(routine)) << routine;
        // Reset so each routine in the loop is expected to add exactly one division by zero.
        m->divisionsByZero = 0;
    }
}

// Every integer routine over edge values and random operands, against the
// host's 64-bit arithmetic (C's / and % truncate toward zero).
TEST_F(Math, IntegerRoutinesAgainstHost) {
    // A fixed seed keeps the random operands the same from run to run; each width and signedness
    // gets 22 operands, 484 pairs.
    std::mt19937_64 rng(14);
    for (unsigned bits : {8u, 16u, 32u}) {
        unsigned bytes = bits / 8;
        uint64_t mask = (1ULL << bits) - 1, sign = 1ULL << (bits - 1);
        std::vector<uint64_t> values = {0, 1, 2, 3, 7, sign - 1, sign, sign + 1, mask - 1, mask};
        for (int i = 0; i < 12; i++) values.push_back(rng() & mask);
        // Sign-extends a bits-wide pattern. For 8 bits, 0xFF ^ 0x80 = 0x7F = 127, and 127 - 128 =
        // -1, while 0x7F becomes 0xFF - 128 = 127.
        auto s = [&](uint64_t v) { return (int64_t)(v ^ sign) - (int64_t)sign; };
        char mul[16], div[16];
        for (bool isSigned : {false, true}) {
            std::snprintf(mul, sizeof mul, "FXM%02u%02u%c", bits, bits, isSigned ? 'S' : 'U');
            std::snprintf(div, sizeof div, "FXD%02u%02u%c", bits, bits, isSigned ? 'S' : 'U');
            for (uint64_t a : values) {
                for (uint64_t b : values) {
                    setInt("AARGB", bytes, a);
                    setInt("BARGB", bytes, b);
                    call(mul);
                    // In 64 bits the signed product of two 32-bit values cannot overflow, since
                    // its magnitude is at most 2^62.
                    uint64_t product = isSigned ? (uint64_t)(s(a) * s(b)) : a * b;
                    // 1ULL << 64 is undefined, so the 32-bit case uses all 64 bits directly.
                    uint64_t productMask = bits == 32 ? ~0ULL : (1ULL << (2 * bits)) - 1;
                    EXPECT_EQ(getInt("AARGB", 2 * bytes), product & productMask) << mul << " " << a << "*" << b;
                    // Division by zero is skipped here because
                    // DivisionByZeroGivesAllOnesAndIsCounted covers it.
                    if (b == 0) continue;
                    // Restaged because the multiplication overwrote AARGB with its product.
                    setInt("AARGB", bytes, a);
                    setInt("BARGB", bytes, b);
                    call(div);
                    // The host's 64-bit division makes min / -1 (for 8 bits, -128 / -1 = 128)
                    // representable; masking then wraps it to 0x80.
                    uint64_t q = isSigned ? (uint64_t)(s(a) / s(b)) : a / b;
                    uint64_t r = isSigned ? (uint64_t)(s(a) % s(b)) : a % b;
                    EXPECT_EQ(getInt("AARGB", bytes), q & mask) << div << " " << a << "/" << b;
                    EXPECT_EQ(getInt("REMB", bytes), r & mask) << div << " " << a << "%" << b;
                }
            }
        }
    }
}

// The exponent moves to the top byte and the sign to bit 23: IEEE -2.0 = 0xC0000000 becomes
// exponent 0x80 followed by sign-set mantissa 0x800000. The 1000 random round trips show no bit is
// lost for those patterns.
TEST(FloatFormat, TargetLayout) {
    EXPECT_EQ(simFloatFromIEEE(0x3F800000u), 0x7F000000u);  // 1.0: bytes 00 00 00 7F
    EXPECT_EQ(simFloatFromIEEE(0xC0000000u), 0x80800000u);  // -2.0: bytes 00 00 80 80
    EXPECT_EQ(simFloatFromIEEE(0u), 0u);
    std::mt19937 rng(4);
    for (int i = 0; i < 1000; i++) {
        unsigned x = (unsigned)rng();
        EXPECT_EQ(simFloatToIEEE(simFloatFromIEEE(x)), x);
    }
}

TEST_F(Math, FloatRegisterLayout) {
    setFloat('A', 1.5f);
    setFloat('B', 2.25f);
    call("FPA32");
    // 3.75 = 0x40700000: exponent 0x80 in AEXP, then sign and mantissa.
    EXPECT_EQ(reg("AEXP"), 0x80);
    EXPECT_EQ(reg("AARGB0"), 0x70);
    EXPECT_EQ(reg("AARGB1"), 0x00);
    EXPECT_EQ(reg("AARGB2"), 0x00);
}

TEST_F(Math, FloatArithmeticAgainstHost) {
    const float inf = std::numeric_limits<float>::infinity();
    // The operands include signed zeros, a subnormal (1e-40f), infinity, pairs whose product
    // overflows, and 16777217.0f, which as a float is already 16777216.
    const float values[] = {0.0f, -0.0f, 1.0f, -2.0f, 0.1f, 3.0f, 1e30f, -1e-30f, 16777217.0f, 1e-40f, inf};
    struct Op {
        const char* name;
        float (*f)(float, float);
    } ops[] = {
        {"FPA32", [](float a, float b) { return a + b; }},
        {"FPS32", [](float a, float b) { return a - b; }},
        {"FPM32", [](float a, float b) { return a * b; }},
        {"FPD32", [](float a, float b) { return a / b; }},
    };
    for (const Op& op : ops) {
        for (float a : values) {
            for (float b : values) {
                setFloat('A', a);
                setFloat('B', b);
                call(op.name);
                float expected = op.f(a, b), got = getFloat();
                // NaN results are checked only as NaN. Every other result must match bit for bit,
                // so -0.0 against 0.0 and a rounding difference both fail.
                if (std::isnan(expected))
                    EXPECT_TRUE(std::isnan(got)) << op.name << " " << a << ", " << b;
                else
                    EXPECT_EQ(std::memcmp(&got, &expected, 4), 0)
                        << op.name << " " << a << ", " << b << ": " << got << " != " << expected;
            }
        }
    }
}

TEST_F(Math, ComparisonsAnswerInBitZeroOfWreg) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float a, b;
        bool eq, ne, lt, le, gt, ge;
    } rows[] = {
        {1.0f, 2.0f, false, true, true, true, false, false},   {2.0f, 1.0f, false, true, false, false, true, true},
        {2.0f, 2.0f, true, false, false, true, false, true},   {-0.0f, 0.0f, true, false, false, true, false, true},
        {-1.0f, -2.0f, false, true, false, false, true, true}, {nan, 1.0f, false, true, false, false, false, false},
    };
    for (const Row& r : rows) {
        const std::pair<const char*, bool> answers[] = {{"TAEQB32", r.eq}, {"TANEB32", r.ne}, {"TALTB32", r.lt},
                                                        {"TALEB32", r.le}, {"TAGTB32", r.gt}, {"TAGEB32", r.ge}};
        for (const auto& [routine, answer] : answers) {
            setFloat('A', r.a);
            setFloat('B', r.b);
            // WREG is first set to 0x55, so a routine that leaves WREG untouched fails; the answer
            // must be exactly 0 or 1.
            m->data[SIM_WREG] = 0x55;
            call(routine);
            EXPECT_EQ(m->data[SIM_WREG], answer ? 1 : 0) << routine << " " << r.a << ", " << r.b;
        }
    }
}

TEST_F(Math, IntegerToFloat) {
    struct Row {
        const char* routine;
        unsigned bytes;
        uint64_t value;
        float expected;
    } rows[] = {
        {"FLO0832U", 1, 0xFF, 255.0f},
        {"FLO0832S", 1, 0xFF, -1.0f},
        {"FLO0832S", 1, 0x80, -128.0f},
        {"FLO1632U", 2, 0x8000, 32768.0f},
        {"FLO1632S", 2, 0x8000, -32768.0f},
        {"FLO1632S", 2, 0x1234, 4660.0f},
        {"FLO3232U", 4, 0xFFFFFFFF, 4294967296.0f},
        {"FLO3232S", 4, 0x80000000, -2147483648.0f},
        {"FLO3232S", 4, 16777217, 16777216.0f},  // rounds to even
        {"FLO3232S", 4, 0, 0.0f},
    };
    // The integer is staged at the routine's width; 0xFFFFFFFF cannot be held exactly and becomes
    // 4294967296.0f, the nearest float.
    for (const Row& r : rows) {
        setInt("AARGB", r.bytes, r.value);
        call(r.routine);
        EXPECT_EQ(getFloat(), r.expected) << r.routine << " " << r.value;
    }
}

TEST_F(Math, FloatToInteger) {
    struct Row {
        const char* routine;
        unsigned bytes;
        float value;
        uint64_t expected;
    } rows[] = {
        {"INT3208", 1, 3.9f, 3},
        {"INT3208", 1, -3.9f, 0xFD},
        {"INT3208", 1, 200.0f, 0xC8},  // an unsigned char's value comes out too
        {"INT3216", 2, -1.5f, 0xFFFF},
        {"INT3216", 2, 40000.0f, 0x9C40},
        {"INT3232", 4, -1.0f, 0xFFFFFFFF},
        {"INT3232", 4, 3e9f, 3000000000u},
        {"INT3232", 4, std::numeric_limits<float>::quiet_NaN(), 0},
        {"INT3232", 4, 0.999f, 0},
    };
    // Conversion truncates toward zero: -3.9 becomes -3 (0xFD) and -1.5 becomes -1 (0xFFFF). 3e9
    // and 40000 come out even though they exceed the signed ranges of their widths.
    for (const Row& r : rows) {
        setFloat('A', r.value);
        call(r.routine);
        EXPECT_EQ(getInt("AARGB", r.bytes), r.expected) << r.routine << " " << r.value;
    }
}

TEST_F(Math, CostIsCountedAndOtherRegistersKept) {
    // Marker values, checked after the call to show the routine leaves these registers alone.
    m->data[SIM_BSR] = 0x30;
    m->data[SIM_FSR0] = 0x44;
    m->data[SIM_FSR1] = 0x55;
    m->data[SIM_PRODL] = 0x66;
    setInt("AARGB", 2, 1000);
    setInt("BARGB", 2, 7);
    call("FXD1616U");
    // MOVLW, MOVFP, LCALL (2), the routine, RETURN (2), STOP.
    EXPECT_EQ(m->cycles, 7 + simMathCycles(simMathFind("FXD1616U")));
    EXPECT_GT(simMathCycles(simMathFind("FXD1616U")), 0u);
    EXPECT_EQ(m->instructions, 5u);
    EXPECT_EQ(m->data[SIM_BSR], 0x30);
    EXPECT_EQ(m->data[SIM_FSR0], 0x44);
    EXPECT_EQ(m->data[SIM_FSR1], 0x55);
    EXPECT_EQ(m->data[SIM_PRODL], 0x66);
    EXPECT_EQ(m->data[SIM_WREG], (kStandinBase + (unsigned)simMathFind("FXD1616U")) >> 8)
        << "WREG is left as the call sequence set it";
    // 1000 / 7 = 142, with remainder 6 left in REMB.
    EXPECT_EQ(getInt("AARGB", 2), 142u);
}

}  // namespace
