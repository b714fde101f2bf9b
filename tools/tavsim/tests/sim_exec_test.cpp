// Executing instructions: results and flags, skips, banking, indirect
// addressing, computed jumps, calls and the return stack, table reads and
// writes, the host interface, faults and cycle counts.
#include <algorithm>
#include <cstring>

#include "simtest.h"

using namespace simtest;

namespace {

// Short names for the four ALU flags of ALUSTA, used in the rows below.
const unsigned C = SIM_C, DC = SIM_DC, Z = SIM_Z, OV = SIM_OV;
const unsigned kAll = C | DC | Z | OV;
const unsigned kF = 0x21;  // the operand register, bank 0

// Only the four flag bits of ALUSTA; the upper four bits hold the FSR modes and are checked
// separately.
unsigned flags(const sim_machine_t* m) { return m->data[SIM_ALUSTA] & kAll; }

// One instruction on a register operand (or a literal) with given flags
// before it; the result lands in the register (d = 1) or in WREG.
struct AluRow {
    inst_type_t op;
    unsigned d;  // 1: result in the register; 0: in WREG; literal ops ignore it
    unsigned f;  // register value, or the literal
    unsigned w;
    // Flags set before the instruction; they must fit the low four bits, since the test ORs them
    // into 0xF0.
    unsigned flagsIn;
    // Expected value in the destination: the register when d is 1, otherwise WREG.
    unsigned result;
    unsigned flagsOut;
};

// Literal instructions take the row's f as the literal and never touch register kF.
bool isLiteral(inst_type_t op) {
    return op == ADDLW || op == SUBLW || op == ANDLW || op == IORLW || op == XORLW || op == MOVLW;
}

class AluTest : public ::testing::TestWithParam<AluRow> {};

// Sets ALUSTA, loads kF and WREG, runs the one instruction, then checks the destination, the
// operand that must not change, and the flags.
TEST_P(AluTest, ResultAndFlags) {
    const AluRow& r = GetParam();
    // Writing 0xF0 first sets all four FSR mode bits, so the final check shows the instruction
    // changed only the flag bits.
    Program p = {I(MOVLW, 0xF0 | r.flagsIn), I(MOVWF, SIM_ALUSTA)};
    if (isLiteral(r.op)) {
        p.insert(p.end(), {I(MOVLW, r.w), I(r.op, r.f), I(STOP)});
    } else {
        p.insert(p.end(), {I(MOVLW, r.f), I(MOVWF, kF), I(MOVLW, r.w), I(r.op, kF, r.d), I(STOP)});
    }
    auto m = run(p);
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    const char* name = getInstName(r.op);
    if (isLiteral(r.op) || r.d == 0) {
        EXPECT_EQ(m->data[SIM_WREG], r.result) << name;
        if (!isLiteral(r.op)) {
            EXPECT_EQ(m->data[kF], r.f) << name << ": the register must keep its value";
        }
    } else {
        EXPECT_EQ(m->data[kF], r.result) << name;
        EXPECT_EQ(m->data[SIM_WREG], r.w) << name << ": WREG must keep its value";
    }
    EXPECT_EQ(flags(m.get()), r.flagsOut) << name << " " << std::hex << r.f << "," << r.w;
    EXPECT_EQ(m->data[SIM_ALUSTA] & 0xF0, 0xF0u) << name << ": FSR modes untouched";
}

// Worked cases: 0x7F + 0x01 = 0x80 carries out of the low nibble (DC) and turns two positives
// negative (OV); 0xFF + 0x01 wraps to 0 with C, DC and Z. SUBWF computes f - WREG, so 0x03 - 0x05
// = 0xFE borrows and clears every flag set before, and 0x80 - 0x01 = 0x7F sets OV, because a
// negative minus a positive gave a positive.
const AluRow kAluRows[] = {
    // Additions at the carry, digit-carry, zero and overflow edges.
    {ADDWF, 1, 0x01, 0x01, 0, 0x02, 0},
    {ADDWF, 1, 0x0F, 0x01, 0, 0x10, DC},
    {ADDWF, 1, 0x7F, 0x01, 0, 0x80, DC | OV},
    {ADDWF, 1, 0xFF, 0x01, 0, 0x00, C | DC | Z},
    {ADDWF, 0, 0x80, 0x80, 0, 0x00, C | Z | OV},
    {ADDWF, 0, 0xF0, 0x20, kAll, 0x10, C},
    {ADDWFC, 1, 0x00, 0xFF, C, 0x00, C | DC | Z},
    {ADDWFC, 1, 0x7E, 0x01, C, 0x80, DC | OV},
    {ADDWFC, 0, 0x10, 0x20, 0, 0x30, 0},
    {ADDLW, 0, 0x01, 0xFF, 0, 0x00, C | DC | Z},
    {ADDLW, 0, 0x40, 0x40, 0, 0x80, OV},
    // Subtractions: C and DC mean no borrow.
    {SUBWF, 1, 0x05, 0x03, 0, 0x02, C | DC},
    {SUBWF, 1, 0x03, 0x05, kAll, 0xFE, 0},
    {SUBWF, 0, 0x05, 0x05, 0, 0x00, C | DC | Z},
    {SUBWF, 1, 0x80, 0x01, 0, 0x7F, C | OV},
    {SUBWF, 1, 0x10, 0x01, 0, 0x0F, C},
    {SUBWF, 1, 0x7F, 0xFF, 0, 0x80, DC | OV},
    {SUBWFB, 1, 0x05, 0x03, 0, 0x01, C | DC},
    {SUBWFB, 1, 0x00, 0x00, C, 0x00, C | DC | Z},
    {SUBWFB, 1, 0x00, 0x00, 0, 0xFF, 0},
    {SUBLW, 0, 0x10, 0x01, 0, 0x0F, C},
    {SUBLW, 0, 0x01, 0x02, 0, 0xFF, 0},
    {SUBLW, 0, 0x80, 0x01, 0, 0x7F, C | OV},
    // Increment and decrement carry like f + 1 and f - 1.
    {INCF, 1, 0xFF, 0x00, 0, 0x00, C | DC | Z},
    {INCF, 1, 0x7F, 0x00, 0, 0x80, DC | OV},
    {INCF, 0, 0x0F, 0x00, 0, 0x10, DC},
    {INCF, 1, 0x00, 0x00, kAll, 0x01, 0},
    {DECF, 1, 0x00, 0x00, kAll, 0xFF, 0},
    {DECF, 1, 0x01, 0x00, 0, 0x00, C | DC | Z},
    {DECF, 0, 0x80, 0x00, 0, 0x7F, C | OV},
    {DECF, 1, 0x10, 0x00, 0, 0x0F, C},
    // Logic sets Z only, leaving the other flags.
    {ANDWF, 1, 0xF0, 0x0F, C | DC | OV, 0x00, C | DC | OV | Z},
    {ANDWF, 0, 0xF3, 0x3F, Z, 0x33, 0},
    {IORWF, 1, 0x00, 0x00, 0, 0x00, Z},
    {IORWF, 0, 0x50, 0x05, Z | C, 0x55, C},
    {XORWF, 1, 0xAA, 0xAA, 0, 0x00, Z},
    {XORWF, 1, 0xAA, 0x55, Z | OV, 0xFF, OV},
    {COMF, 1, 0xFF, 0x00, 0, 0x00, Z},
    {COMF, 0, 0x5A, 0x00, Z | DC, 0xA5, DC},
    {ANDLW, 0, 0x0F, 0xF0, 0, 0x00, Z},
    {IORLW, 0, 0x80, 0x01, Z, 0x81, 0},
    {XORLW, 0, 0xFF, 0xFF, C, 0x00, C | Z},
    // Rotates: through C, or without touching any flag.
    {RLCF, 1, 0x80, 0x00, Z, 0x00, C | Z},
    {RLCF, 1, 0x01, 0x00, C, 0x03, 0},
    {RRCF, 0, 0x01, 0x00, 0, 0x00, C},
    {RRCF, 1, 0x00, 0x00, C | OV, 0x80, OV},
    {RLNCF, 1, 0x81, 0x00, kAll, 0x03, kAll},
    {RRNCF, 0, 0x81, 0x00, 0, 0xC0, 0},
    {SWAPF, 1, 0x12, 0x00, Z, 0x21, Z},
    {SWAPF, 0, 0xF0, 0x00, 0, 0x0F, 0},
    // Moves: MOVLW touches no flag.
    {MOVLW, 0, 0x00, 0x33, kAll, 0x00, kAll},
};

INSTANTIATE_TEST_SUITE_P(Instructions, AluTest, ::testing::ValuesIn(kAluRows));

// The s-operand instructions write the register, and WREG too when s = 0.
struct SRow {
    inst_type_t op;
    unsigned s, f, w, flagsIn;
    unsigned result;  // into the register
    unsigned flagsOut;
};

class SOperandTest : public ::testing::TestWithParam<SRow> {};

// With s = 1, WREG keeps the row's w; with s = 0, it receives the same result as the register.
TEST_P(SOperandTest, RegisterAndWreg) {
    const SRow& r = GetParam();
    auto m = run({I(MOVLW, 0xF0 | r.flagsIn), I(MOVWF, SIM_ALUSTA), I(MOVLW, r.f), I(MOVWF, kF), I(MOVLW, r.w),
                  I(r.op, kF, r.s), I(STOP)});
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    const char* name = getInstName(r.op);
    EXPECT_EQ(m->data[kF], r.result) << name;
    EXPECT_EQ(m->data[SIM_WREG], r.s ? r.w : r.result) << name << " s=" << r.s;
    EXPECT_EQ(flags(m.get()), r.flagsOut) << name;
}

// NEGW puts the two's complement of WREG into the register: 0x01 gives 0xFF, 0x00 gives 0x00 with
// C, DC and Z, and 0x80 stays 0x80 with OV. DAW adjusts WREG: 0x9A needs 6 added to each nibble,
// giving 0x00 with C, while 0x11 with DC set gets 6 added to the low nibble only, giving 0x17.
const SRow kSRows[] = {
    {CLRF, 1, 0x55, 0x66, kAll, 0x00, kAll},
    {CLRF, 0, 0x55, 0x66, 0, 0x00, 0},
    {SETF, 1, 0x55, 0x66, 0, 0xFF, 0},
    {SETF, 0, 0x55, 0x66, Z, 0xFF, Z},
    {NEGW, 1, 0x55, 0x01, 0, 0xFF, 0},
    {NEGW, 0, 0x55, 0x00, 0, 0x00, C | DC | Z},
    {NEGW, 0, 0x55, 0x80, 0, 0x80, DC | OV},
    // Decimal adjust of WREG after a BCD addition.
    {DAW, 1, 0x00, 0x9A, 0, 0x00, C},            // 99 + 01
    {DAW, 0, 0x00, 0x11, DC, 0x17, DC},          // 09 + 08
    {DAW, 1, 0x00, 0x32, C | DC, 0x98, C | DC},  // 99 + 99
    {DAW, 0, 0x00, 0x45, Z | OV, 0x45, Z | OV},  // already decimal
    {DAW, 1, 0x00, 0xA0, 0, 0x00, C},            // 50 + 50
};

INSTANTIATE_TEST_SUITE_P(Instructions, SOperandTest, ::testing::ValuesIn(kSRows));

// Skips: the next word is skipped (and counted as a cycle) or run.
struct SkipRow {
    unsigned short insn;  // on register kF
    unsigned f, w;
    bool skips;
    unsigned after;  // the register afterwards
};

class SkipTest : public ::testing::TestWithParam<SkipRow> {};

// The word after the skip instruction is SETF 0x22, so 0x22 stays 0 only when it is skipped. The
// instruction count is 5 or 6, but the cycles are 6 either way, because a taken skip costs an
// extra cycle.
TEST_P(SkipTest, SkipsExactlyOneWord) {
    const SkipRow& r = GetParam();
    auto m = run({I(MOVLW, r.f), I(MOVWF, kF), I(MOVLW, r.w), r.insn, I(SETF, 0x22, 1), I(STOP)});
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    // The disassembled text names the row in failure messages.
    const char* text = disasm_ZK16(0, r.insn, 0, nullptr);
    EXPECT_EQ(m->data[0x22], r.skips ? 0x00 : 0xFF) << text;
    EXPECT_EQ(m->instructions, r.skips ? 5u : 6u) << text;
    EXPECT_EQ(m->cycles, 6u) << text << ": a skip that skips takes two cycles";
    EXPECT_EQ(m->data[kF], r.after) << text;
    EXPECT_EQ(flags(m.get()), 0u) << text << ": skips set no flags";
}

// INFSNZ and DCFSNZ skip on a non-zero result; the others skip on a zero result or on the tested
// condition. The last row sends DECFSZ's result to WREG, so kF keeps 0x01 while the zero result
// still skips.
const SkipRow kSkipRows[] = {
    {I(BTFSC, kF, 0), 0x01, 0, false, 0x01},  {I(BTFSC, kF, 1), 0x01, 0, true, 0x01},
    {I(BTFSS, kF, 7), 0x80, 0, true, 0x80},   {I(BTFSS, kF, 6), 0x80, 0, false, 0x80},
    {I(CPFSEQ, kF), 0x42, 0x42, true, 0x42},  {I(CPFSEQ, kF), 0x42, 0x43, false, 0x42},
    {I(CPFSGT, kF), 0x80, 0x7F, true, 0x80},  // unsigned: 128 > 127
    {I(CPFSGT, kF), 0x7F, 0x7F, false, 0x7F}, {I(CPFSLT, kF), 0x7F, 0x80, true, 0x7F},
    {I(CPFSLT, kF), 0x80, 0x80, false, 0x80}, {I(TSTFSZ, kF), 0x00, 0, true, 0x00},
    {I(TSTFSZ, kF), 0x01, 0, false, 0x01},    {I(INCFSZ, kF, 1), 0xFF, 0, true, 0x00},
    {I(INCFSZ, kF, 1), 0xFE, 0, false, 0xFF}, {I(DECFSZ, kF, 1), 0x01, 0, true, 0x00},
    {I(DECFSZ, kF, 1), 0x00, 0, false, 0xFF}, {I(INFSNZ, kF, 1), 0xFF, 0, false, 0x00},
    {I(INFSNZ, kF, 1), 0x00, 0, true, 0x01},  {I(DCFSNZ, kF, 1), 0x01, 0, false, 0x00},
    {I(DCFSNZ, kF, 1), 0x00, 0, true, 0xFF},  {I(DECFSZ, kF, 0), 0x01, 0, true, 0x01},  // result to WREG only
};

INSTANTIATE_TEST_SUITE_P(Instructions, SkipTest, ::testing::ValuesIn(kSkipRows));

// 0xFF x 0xFF = 0xFE01, so PRODL 0x01 and PRODH 0xFE are copied out before MULLW overwrites them
// with 0x10 x 0x20 = 0x0200. The bit steps take 0x0F to 0x8F, then 0x8E, 0x8C and 0x9C.
TEST(Moves, MovesMultipliesAndBits) {
    auto m = run({
        I(MOVLW, 0xFF),
        I(MOVWF, 0x30),
        I(MULWF, 0x30),  // 0xFF x 0xFF
        I(MOVPF, SIM_PRODL, 0x31),
        I(MOVPF, SIM_PRODH, 0x32),
        I(MOVLW, 0x10),
        I(MULLW, 0x20),  // 0x10 x 0x20
        I(MOVLW, 0x0F),
        I(MOVWF, 0x33),
        I(BSF, 0x33, 7),
        I(BCF, 0x33, 0),
        I(BTG, 0x33, 1),
        I(BTG, 0x33, 4),
        I(STOP),
    });
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    EXPECT_EQ(m->data[0x31], 0x01);
    EXPECT_EQ(m->data[0x32], 0xFE);
    EXPECT_EQ(m->data[SIM_PRODL] | m->data[SIM_PRODH] << 8, 0x0200);
    EXPECT_EQ(m->data[0x33], 0x9C);
}

// MOVPF sets Z from the byte it moves (0 here); MOVFP changes no flag, which m2 shows by keeping a
// Z written straight into ALUSTA.
TEST(Moves, MovpfSetsZeroFlagAndMovfpNone) {
    auto m = run({I(MOVLW, 0x00), I(MOVWF, 0x1A), I(MOVPF, 0x1A, 0x30), I(MOVFP, 0x30, 0x1B), I(STOP)});
    ASSERT_EQ(m->end, SIM_STOPPED);
    EXPECT_EQ(flags(m.get()), Z);
    auto m2 =
        run({I(MOVLW, 0xF0 | Z), I(MOVWF, SIM_ALUSTA), I(MOVLW, 0x07), I(MOVWF, 0x30), I(MOVFP, 0x30, 0x1B), I(STOP)});
    EXPECT_EQ(flags(m2.get()), Z) << "MOVFP leaves Z";
    EXPECT_EQ(m2->data[0x1B], 0x07);
    auto m3 =
        run({I(MOVLW, 0xF0 | Z), I(MOVWF, SIM_ALUSTA), I(MOVLW, 0x07), I(MOVWF, 0x1A), I(MOVPF, 0x1A, 0x30), I(STOP)});
    EXPECT_EQ(flags(m3.get()), 0u) << "MOVPF of a non-zero value clears Z";
}

TEST(Moves, WriteToAlustaKeepsTheFlagsTheInstructionSets) {
    // ALUSTA = 0xF0 + 0x0F: the sum's flags replace the low bits written.
    auto m = run({I(MOVLW, 0x00), I(MOVWF, SIM_ALUSTA), I(MOVLW, 0xF0), I(ADDWF, SIM_ALUSTA, 1), I(STOP)});
    ASSERT_EQ(m->end, SIM_STOPPED);
    // 0x00 + 0xF0 = 0xF0: no carry, not zero, no overflow, no digit carry.
    EXPECT_EQ(m->data[SIM_ALUSTA], 0xF0);
    auto m2 = run({I(MOVLW, 0xF0), I(MOVWF, SIM_ALUSTA), I(MOVLW, 0x10), I(ADDWF, SIM_ALUSTA, 1), I(STOP)});
    // 0xF0 + 0x10 = 0x00 with C and Z: the write of 0x00 keeps them.
    EXPECT_EQ(m2->data[SIM_ALUSTA], C | Z);
}

// BSR's high nibble selects the GPR bank (MOVLR) and its low nibble the SFR bank (MOVLB). data
// holds bank n's byte at n * 256 plus the address, while 0x1A and PRODL are one byte in every
// bank.
TEST(Banking, GprAndSfrBanksAndTheUnbankedBytes) {
    auto m = run({
        I(MOVLR, 2),          I(MOVLW, 0x55),      I(MOVWF, 0x30),  // bank 2
        I(MOVLR, 0),          I(MOVLW, 0x66),      I(MOVWF, 0x30),  // bank 0
        I(MOVLR, 3),          I(MOVLW, 0x77),      I(MOVWF, 0x1A),  // unbanked
        I(MOVLB, 5),          I(MOVLW, 0x88),      I(MOVWF, 0x10),  // SFR bank 5
        I(MOVLW, 0x99),       I(MOVWF, SIM_PRODL),                  // unbanked
        I(MOVLR, 0),          I(MOVLB, 0),         I(MOVFP, 0x1A, 0x1B), I(MOVFP, SIM_PRODL, 0x1C),
        I(MOVFP, 0x10, 0x1D), I(MOVLB, 3),         I(MOVLR, 0xA),        I(STOP),
    });
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    EXPECT_EQ(m->data[2 * 256 + 0x30], 0x55);
    EXPECT_EQ(m->data[0x30], 0x66);
    EXPECT_EQ(m->data[0x1B], 0x77) << "0x1A is one byte in every bank";
    EXPECT_EQ(m->data[5 * 256 + 0x10], 0x88);
    EXPECT_EQ(m->data[0x1C], 0x99);
    EXPECT_EQ(m->data[0x1D], 0x00) << "SFR bank 0's byte is another than bank 5's";
    EXPECT_EQ(m->data[SIM_BSR], 0xA3) << "MOVLB and MOVLR each set one half";
}

TEST(Banking, ABankTheModelLacksIsAFault) {
    // ZK121 has GPR banks 0-3; the unbanked bytes stay reachable from bank 4.
    auto m = run({I(MOVLR, 4), I(MOVLW, 1), I(MOVWF, 0x1A), I(MOVWF, 0x20), I(STOP)});
    // The fault is at 0x0003, the banked write; the unbanked write to 0x1A at 0x0002 still
    // happened.
    EXPECT_EQ(m->end, SIM_MEMORY_FAULT);
    EXPECT_EQ(m->status, SIM_STATUS_MEMORY);
    EXPECT_NE(m->message.find("at 0x0003"), std::string::npos) << m->message;
    EXPECT_NE(m->message.find("GPR bank 4"), std::string::npos) << m->message;
    EXPECT_EQ(m->data[0x1A], 1);
    auto m2 = run({I(MOVLR, 1), I(MOVWF, 0x20), I(STOP)}, "ZK101");
    EXPECT_EQ(m2->end, SIM_MEMORY_FAULT) << "ZK101 has one GPR bank";
    // The top address of GPR bank 15 is reached without a fault.
    auto m3 = run({I(MOVLR, 15), I(MOVWF, 0xFF), I(STOP)}, "ZK212");
    EXPECT_EQ(m3->end, SIM_STOPPED) << "ZK212 has all sixteen";
}

// Indirect addressing: write and read through INDF with each FSR mode.
struct IndirectRow {
    unsigned indf;
    unsigned modeBits;     // ALUSTA bits 7..4
    unsigned fsrAfterTwo;  // after two accesses from 0x30
};

class IndirectTest : public ::testing::TestWithParam<IndirectRow> {};

// The FSR is pointed at 0x30 in the row's mode, 0x42 is written through INDF, then 0x31 is put at
// 0x2F and at 0x31, and INDF is read into 0x1A. Where the first access left the FSR decides the
// second: 0x2F or 0x31 reads 0x31, while 0x30 reads back 0x42.
TEST_P(IndirectTest, AccessAndAdjustment) {
    const IndirectRow& r = GetParam();
    // Each FSR register sits at the address just after its INDF.
    unsigned fsr = r.indf + 1;
    auto m = run({I(MOVLW, r.modeBits), I(MOVWF, SIM_ALUSTA), I(MOVLW, 0x30), I(MOVWF, fsr), I(MOVLW, 0x42),
                  I(MOVWF, r.indf), I(MOVLW, 0x31), I(MOVWF, 0x2F), I(MOVWF, 0x31), I(MOVFP, r.indf, 0x1A), I(STOP)});
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    EXPECT_EQ(m->data[0x30], 0x42);
    EXPECT_EQ(m->data[fsr], r.fsrAfterTwo);
    // The second access read where the first left the FSR.
    unsigned second = r.fsrAfterTwo == 0x30 ? 0x30 : r.fsrAfterTwo == 0x32 ? 0x31 : 0x2F;
    EXPECT_EQ(m->data[0x1A], second == 0x30 ? 0x42 : 0x31);
}

// ALUSTA bits 5..4 give FSR0's mode and bits 7..6 give FSR1's: 00 post-decrements, 01
// post-increments, and 10 and 11 leave the pointer unchanged, so two accesses from 0x30 end at
// 0x2E, 0x32 or 0x30. Each row holds the other FSR in an unchanged mode.
const IndirectRow kIndirectRows[] = {
    {SIM_INDF0, 0xC0 | 0x00, 0x2E},                                  // FSR0 post-decrement
    {SIM_INDF0, 0xC0 | 0x10, 0x32},                                  // FSR0 post-increment
    {SIM_INDF0, 0xC0 | 0x20, 0x30},                                  // unchanged
    {SIM_INDF0, 0xC0 | 0x30, 0x30}, {SIM_INDF1, 0x30 | 0x00, 0x2E},  // FSR1 post-decrement
    {SIM_INDF1, 0x30 | 0x40, 0x32},                                  // FSR1 post-increment
    {SIM_INDF1, 0x30 | 0x80, 0x30}, {SIM_INDF1, 0x30 | 0xC0, 0x30},
};

INSTANTIATE_TEST_SUITE_P(Modes, IndirectTest, ::testing::ValuesIn(kIndirectRows));

// FSR0 = 0x40 lands in GPR bank 1 and FSR1 = 0x12 in SFR bank 2, each bank taken from BSR as in a
// direct access; FSR1 = 0x1A reaches the unbanked byte.
TEST(Indirect, BankedLikeADirectAccess) {
    auto m = run({I(MOVLR, 1), I(MOVLB, 2), I(MOVLW, 0x40), I(MOVWF, SIM_FSR0), I(MOVLW, 0x11), I(MOVWF, SIM_INDF0),
                  I(MOVLW, 0x12), I(MOVWF, SIM_FSR1), I(MOVLW, 0x22), I(MOVWF, SIM_INDF1), I(MOVLW, 0x1A),
                  I(MOVWF, SIM_FSR1), I(MOVLW, 0x33), I(MOVWF, SIM_INDF1), I(STOP)});
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    EXPECT_EQ(m->data[1 * 256 + 0x40], 0x11) << "GPR bank 1";
    EXPECT_EQ(m->data[2 * 256 + 0x12], 0x22) << "SFR bank 2";
    EXPECT_EQ(m->data[0x1A], 0x33) << "unbanked";
}

// ALUSTA 0xD0 makes FSR0 post-increment and leaves FSR1 unchanged. INCF both reads and writes
// through INDF0, yet the pointer moves only once, from 0x30 to 0x31.
TEST(Indirect, ReadModifyWriteAdjustsOnce) {
    auto m = run({I(MOVLW, 0xD0), I(MOVWF, SIM_ALUSTA), I(MOVLW, 0x30), I(MOVWF, SIM_FSR0), I(MOVLW, 5), I(MOVWF, 0x30),
                  I(INCF, SIM_INDF0, 1), I(STOP)});
    ASSERT_EQ(m->end, SIM_STOPPED);
    EXPECT_EQ(m->data[0x30], 6);
    EXPECT_EQ(m->data[SIM_FSR0], 0x31);
}

TEST(Indirect, CopyLoopWithBothPointers) {
    // Copies three bytes from 0x40 to 0x50 with both FSRs incrementing.
    Program p = {I(MOVLW, 0x50), I(MOVWF, SIM_ALUSTA),  // both post-increment
                 I(MOVLW, 0xA1), I(MOVWF, 0x40),       I(MOVLW, 0xB2), I(MOVWF, 0x41),
                 I(MOVLW, 0xC3), I(MOVWF, 0x42),       I(MOVLW, 0x40), I(MOVWF, SIM_FSR0),
                 I(MOVLW, 0x50), I(MOVWF, SIM_FSR1),   I(MOVLW, 3),    I(MOVWF, 0x1F)};
    // The loop starts just after the setup, at word 14, where the GOTO returns. The counter at
    // 0x1F runs the copy three times, leaving both pointers one past their last byte, at 0x43 and
    // 0x53.
    unsigned loop = (unsigned)p.size();
    p.insert(p.end(), {I(MOVFP, SIM_INDF0, SIM_INDF1), I(DECFSZ, 0x1F, 1), I(GOTO, loop), I(STOP)});
    auto m = run(p);
    ASSERT_EQ(m->end, SIM_STOPPED);
    EXPECT_EQ(m->data[0x50], 0xA1);
    EXPECT_EQ(m->data[0x51], 0xB2);
    EXPECT_EQ(m->data[0x52], 0xC3);
    EXPECT_EQ(m->data[SIM_FSR0], 0x43);
    EXPECT_EQ(m->data[SIM_FSR1], 0x53);
}

// Each FSR points at its own INDF: reading through it gives 0, and writing 0x55 through it stores
// nothing, so WREG still holds the 0x55 written.
TEST(Indirect, IndfThroughIndfReadsZeroAndIgnoresWrites) {
    auto m =
        run({I(MOVLW, SIM_INDF0), I(MOVWF, SIM_FSR0), I(MOVLW, SIM_INDF1), I(MOVWF, SIM_FSR1), I(MOVLW, 0x55),
             I(MOVWF, SIM_INDF0), I(MOVWF, SIM_INDF1), I(MOVFP, SIM_INDF0, 0x1A), I(MOVFP, SIM_INDF1, 0x1B), I(STOP)});
    ASSERT_EQ(m->end, SIM_STOPPED);
    EXPECT_EQ(m->data[0x1A], 0);
    EXPECT_EQ(m->data[0x1B], 0);
    EXPECT_EQ(m->data[SIM_WREG], 0x55);
}

TEST(ProgramCounter, ComputedJumpThroughPcl) {
    // A RETLW table at 0x0110.  PCLATH is wrong on purpose: reading PCL in
    // ADDWF loads it with the page of the next instruction.
    auto m = machine({I(MOVLW, 2), I(CALL, 0x10C), I(MOVWF, 0x30), I(STOP)});
    // The routine saves WREG (2) in 0x1A, loads PCLATH with 0x37, restores WREG and adds it to PCL
    // at 0x0110. Reading PCL gives 0x11, the low byte of 0x0111, and reloads PCLATH with 0x01, so
    // 0x11 + 2 = 0x13 jumps to 0x0113, the RETLW 0xA2.
    Program table = {I(MOVWF, 0x1A),           I(MOVLW, 0x37),       I(MOVWF, SIM_PCLATH),
                     I(MOVFP, 0x1A, SIM_WREG), I(ADDWF, SIM_PCL, 1), I(RETLW, 0xA0),
                     I(RETLW, 0xA1),           I(RETLW, 0xA2),       I(RETLW, 0xA3)};
    // simSetWord places the routine at 0x10C, apart from the main image.
    for (size_t i = 0; i < table.size(); i++) simSetWord(m.get(), 0x10C + (unsigned)i, table[i]);
    simRun(m.get());
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    EXPECT_EQ(m->data[0x30], 0xA2);
    EXPECT_EQ(m->data[SIM_PCLATH], 0x01);
}

TEST(ProgramCounter, ReadingPclLoadsPclathAndWritingJumps) {
    auto m = machine({I(MOVLW, 0x01), I(MOVWF, SIM_PCLATH), I(MOVLW, 0x23), I(MOVWF, SIM_PCL)});
    // At 0x0123: read PCL (the next address's low byte), then jump to 0x0200.
    Program at123 = {I(CLRF, SIM_PCLATH, 1), I(MOVFP, SIM_PCL, 0x1A), I(MOVLW, 0x02), I(MOVWF, SIM_PCLATH),
                     I(CLRF, SIM_PCL, 1)};
    for (size_t i = 0; i < at123.size(); i++) simSetWord(m.get(), 0x123 + (unsigned)i, at123[i]);
    simSetWord(m.get(), 0x200, I(STOP));
    simRun(m.get());
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    // The MOVFP ran at 0x0124, so PCL read as 0x25.
    EXPECT_EQ(m->data[0x1A], 0x25);
    EXPECT_EQ(m->endPc, 0x200);
    // 4 + 5 instructions and STOP; the two PCL writes take two cycles each.
    EXPECT_EQ(m->instructions, 10u);
    EXPECT_EQ(m->cycles, 12u);
}

TEST(Calls, GotoAndCallStayInTheirPage) {
    // Into page 1 (0x2000) through PCL, then GOTO and CALL with 13-bit
    // addresses that keep the page bits.
    auto m = machine({I(MOVLW, 0x20), I(MOVWF, SIM_PCLATH), I(CLRF, SIM_PCL, 1)});
    simSetWord(m.get(), 0x2000, I(CALL, 0x0020));
    simSetWord(m.get(), 0x2001, I(GOTO, 0x0010));
    simSetWord(m.get(), 0x2010, I(STOP));
    // WREG holding RETLW's 0x5A shows that the CALL reached 0x2020.
    simSetWord(m.get(), 0x2020, I(RETLW, 0x5A));
    simRun(m.get());
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    EXPECT_EQ(m->endPc, 0x2010);
    EXPECT_EQ(m->data[SIM_WREG], 0x5A);
    EXPECT_EQ(m->data[SIM_PCLATH], 0x20) << "GOTO leaves PCLATH holding the new page";
}

// MOVFP copies WREG's 1 into PCLATH, which LCALL uses as the high byte of its target: 0x01 and
// 0x40 give 0x0140. After the RETLW the stack is empty again.
TEST(Calls, LcallUsesPclath) {
    auto m = machine({I(MOVLW, 0x01), I(MOVFP, SIM_WREG, SIM_PCLATH), I(LCALL, 0x40), I(MOVWF, 0x30), I(STOP)});
    simSetWord(m.get(), 0x140, I(RETLW, 0x99));
    simRun(m.get());
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    EXPECT_EQ(m->data[0x30], 0x99);
    EXPECT_EQ(m->depth, 0u);
}

// Calls nest n deep through a recursive routine with a counter.
std::unique_ptr<sim_machine_t> nestCalls(unsigned n) {
    // DECFSZ runs once per entry, and only a non-zero count calls again, so the first CALL plus n
    // - 1 nested ones make the stack n deep: 16 fits, and 17 overflows at the CALL at 0x0005.
    return run({I(MOVLW, n), I(MOVWF, 0x30), I(CALL, 4), I(STOP),
                // 4: recurse until the counter runs out
                I(DECFSZ, 0x30, 1), I(CALL, 4), I(RETURN)});
}

TEST(Calls, SixteenEntriesAndNoMore) {
    auto ok = nestCalls(16);
    EXPECT_EQ(ok->end, SIM_STOPPED) << ok->message;
    auto over = nestCalls(17);
    EXPECT_EQ(over->end, SIM_STACK_FAULT);
    EXPECT_EQ(over->status, SIM_STATUS_STACK);
    EXPECT_EQ(over->depth, 16u);
    EXPECT_NE(over->message.find("overflow at 0x0005"), std::string::npos) << over->message;
}

TEST(Calls, ReturnsWithAnEmptyStackAreFaults) {
    // All three return instructions pop the stack, and each faults at 0x0001 when nothing was
    // pushed.
    for (unsigned short ret : {I(RETURN), I(RETLW, 1), I(RETFIE)}) {
        auto m = run({I(NOP), ret});
        EXPECT_EQ(m->end, SIM_STACK_FAULT);
        EXPECT_NE(m->message.find("underflow at 0x0001"), std::string::npos) << m->message;
    }
}

TEST(Calls, RetfieReenablesInterrupts) {
    auto m = run({I(CALL, 2), I(STOP), I(RETFIE)});
    ASSERT_EQ(m->end, SIM_STOPPED);
    // Bit 4 of CPUSTA is GLINTD: set at reset, cleared by RETFIE.
    EXPECT_EQ(m->data[SIM_CPUSTA] & 0x10, 0) << "GLINTD cleared";
    auto before = machine({I(STOP)});
    EXPECT_EQ(before->data[SIM_CPUSTA] & 0x10, 0x10) << "interrupts start disabled";
}

TEST(Tables, ReadsThroughTheLatch) {
    auto m = machine({I(MOVLW, 0xFF), I(MOVWF, SIM_TBLPTRL), I(MOVLW, 0x00), I(MOVWF, SIM_TBLPTRH),
                      I(TABLRD, 0, 1, SIM_WREG),  // latch = word 0x00FF
                      I(TLRD, 0, 0x30), I(TLRD, 1, 0x31),
                      I(TABLRD, 1, 1, 0x32),  // 0x32 = old latch high, latch = word 0x0100
                      I(TLRD, 0, 0x33), I(TABLRD, 0, 0, 0x34), I(STOP)});
    // TBLPTR starts at 0x00FF, so the first increment carries into TBLPTRH. Trace: the latch takes
    // 0x1234 and TLRD copies 0x34 and 0x12; TABLRD 1 stores the old high byte 0x12, loads 0xABCD
    // and moves the pointer to 0x0101; TLRD gives 0xCD; the last TABLRD stores the old low byte
    // 0xCD and loads the unprogrammed word 0x0101 without an increment.
    simSetWord(m.get(), 0xFF, 0x1234);
    simSetWord(m.get(), 0x100, 0xABCD);
    simRun(m.get());
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    EXPECT_EQ(m->data[0x30], 0x34);
    EXPECT_EQ(m->data[0x31], 0x12);
    EXPECT_EQ(m->data[0x32], 0x12);
    EXPECT_EQ(m->data[0x33], 0xCD);
    EXPECT_EQ(m->data[0x34], 0xCD) << "TABLRD gives the latch before reading";
    EXPECT_EQ(m->data[SIM_TBLPTRL] | m->data[SIM_TBLPTRH] << 8, 0x0101) << "the increment carries";
    EXPECT_EQ(m->latch, 0xFFFF) << "an unprogrammed word reads as erased";
}

TEST(Tables, WrittenCodeRuns) {
    // Overwrites "MOVLW 0x11" at 0x40 with "MOVLW 0x5A" and puts STOP after
    // it, then jumps there: the decoded word must be the new one.
    unsigned short movlw = I(MOVLW, 0x5A), stop = I(STOP);
    // TLWT 0 puts the low byte into the latch, then TABLWT 1 writes the high byte and stores the
    // whole latch at TBLPTR 0x40, moving the pointer to 0x41 in the first pair. The second pair
    // writes STOP at 0x41 with no increment.
    Program p = {I(MOVLW, 0x40),
                 I(MOVWF, SIM_TBLPTRL),
                 I(CLRF, SIM_TBLPTRH, 1),
                 I(MOVLW, (unsigned)(movlw & 0xFF)),
                 I(TLWT, 0, SIM_WREG),
                 I(MOVLW, (unsigned)(movlw >> 8)),
                 I(TABLWT, 1, 1, SIM_WREG),
                 I(MOVLW, (unsigned)(stop & 0xFF)),
                 I(TLWT, 0, SIM_WREG),
                 I(MOVLW, (unsigned)(stop >> 8)),
                 I(TABLWT, 1, 0, SIM_WREG),
                 I(GOTO, 0x40)};
    auto m = machine(p);
    // The old words would leave WREG at 0x11 and give no STOP at 0x41, so the checks show that the
    // written code ran.
    simSetWord(m.get(), 0x40, I(MOVLW, 0x11));
    simSetWord(m.get(), 0x41, I(GOTO, 0x41));
    simRun(m.get());
    ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    EXPECT_EQ(m->data[SIM_WREG], 0x5A);
    EXPECT_EQ(m->endPc, 0x41);
    EXPECT_EQ(m->prog[0x40], movlw);
}

// LOG appends WREG as a character to logText; STOP ends the run with WREG as the status and endPc
// at the STOP's address.
TEST(HostInterface, LogStopAndPause) {
    auto m = run({I(MOVLW, 'h'), I(LOG), I(MOVLW, 'i'), I(LOG), I(MOVLW, 42), I(STOP)});
    EXPECT_EQ(m->end, SIM_STOPPED);
    EXPECT_EQ(m->logText, "hi");
    EXPECT_EQ(m->status, 42);
    EXPECT_EQ(m->endPc, 5);

    auto p = run({I(MOVLW, 1), I(PAUSE), I(MOVLW, 2), I(STOP)});
    EXPECT_EQ(p->end, SIM_PAUSED);
    EXPECT_EQ(p->status, SIM_STATUS_PAUSE);
    EXPECT_EQ(p->endPc, 1);
    EXPECT_NE(simStateLine(p.get()).find("WREG=0x01"), std::string::npos) << simStateLine(p.get());
    // A second simRun continues from 0x0002 with the counters kept, so the whole run counts 4
    // instructions.
    simRun(p.get());  // resumes after the PAUSE
    EXPECT_EQ(p->end, SIM_STOPPED);
    EXPECT_EQ(p->status, 2);
    EXPECT_EQ(p->instructions, 4u);
}

// Every fault ends the run with its status and a message naming the address.
struct FaultRow {
    const char* what;
    Program program;
    const char* model;
    unsigned long long cycleLimit;
    sim_end_t end;
    int status;
    const char* message;
    unsigned long long instructions, cycles;  // completed before the fault
};

class FaultTest : public ::testing::TestWithParam<FaultRow> {};

TEST_P(FaultTest, EndsWithMessage) {
    const FaultRow& r = GetParam();
    auto m = machine(r.program, r.model);
    m->cycleLimit = r.cycleLimit;
    simRun(m.get());
    EXPECT_EQ(m->end, r.end) << r.what << ": " << m->message;
    EXPECT_EQ(m->status, r.status) << r.what;
    EXPECT_NE(m->message.find(r.message), std::string::npos) << r.what << ": " << m->message;
    EXPECT_EQ(m->instructions, r.instructions) << r.what;
    EXPECT_EQ(m->cycles, r.cycles) << r.what;
}

// Worked counts: the jump to 0x0800 costs 3 instructions and 4 cycles, because the PCL write takes
// two. Sixteen CALLs at 2 cycles each fill the stack in 32 cycles. With a limit of 31, the
// NOP-and-GOTO loop runs ten times in 30 cycles, one more NOP makes 21 instructions and 31 cycles,
// and the GOTO at 0x0001 would pass the limit.
const FaultRow kFaultRows[] = {
    {"invalid word",
     {I(NOP), 0x0006},
     "ZK121",
     0,
     SIM_INVALID_WORD,
     SIM_STATUS_INVALID,
     "invalid instruction word 0x0006 at 0x0001",
     1,
     1},
    {"unprogrammed word",
     {I(NOP), I(NOP)},
     "ZK121",
     0,
     SIM_INVALID_WORD,
     SIM_STATUS_INVALID,
     "unprogrammed word at 0x0002 (reached from 0x0001)",
     2,
     2},
    {"no multiplier",
     {I(MULLW, 3)},
     "ZK101",
     0,
     SIM_INVALID_WORD,
     SIM_STATUS_INVALID,
     "invalid instruction word 0xbc03 at 0x0000: ZK101 has no multiplier",
     0,
     0},
    {"outside program memory",
     {I(MOVLW, 0x08), I(MOVWF, SIM_PCLATH), I(CLRF, SIM_PCL, 0)},
     "ZK101",
     0,
     SIM_MEMORY_FAULT,
     SIM_STATUS_MEMORY,
     "outside ZK101's program memory at 0x0800 (reached from 0x0002)",
     3,
     4},
    {"table read outside",
     {I(MOVLW, 0x40), I(MOVWF, SIM_TBLPTRH), I(TABLRD, 0, 0, SIM_WREG)},
     "ZK121",
     0,
     SIM_MEMORY_FAULT,
     SIM_STATUS_MEMORY,
     "at 0x0002: TABLRD at TBLPTR 0x4000",
     2,
     2},
    {"table write outside",
     {I(MOVLW, 0x40), I(MOVWF, SIM_TBLPTRH), I(TABLWT, 0, 0, SIM_WREG)},
     "ZK121",
     0,
     SIM_MEMORY_FAULT,
     SIM_STATUS_MEMORY,
     "at 0x0002: TABLWT at TBLPTR 0x4000",
     2,
     2},
    {"data bank",
     {I(MOVLR, 1), I(CLRF, 0x20, 1)},
     "ZK102",
     0,
     SIM_MEMORY_FAULT,
     SIM_STATUS_MEMORY,
     "outside ZK102's memory at 0x0001: GPR bank 1 (address 0x120)",
     1,
     1},
    {"indirect bank",
     {I(MOVLR, 1), I(MOVLW, 0x20), I(MOVWF, SIM_FSR0), I(CLRF, SIM_INDF0, 1)},
     "ZK102",
     0,
     SIM_MEMORY_FAULT,
     SIM_STATUS_MEMORY,
     "at 0x0003: GPR bank 1",
     3,
     3},
    {"stack overflow",
     {I(CALL, 0)},
     "ZK121",
     0,
     SIM_STACK_FAULT,
     SIM_STATUS_STACK,
     "return-stack overflow at 0x0000",
     16,
     32},
    {"stack underflow",
     {I(RETURN)},
     "ZK121",
     0,
     SIM_STACK_FAULT,
     SIM_STATUS_STACK,
     "return-stack underflow at 0x0000",
     0,
     0},
    {"cycle limit",
     {I(NOP), I(GOTO, 0)},
     "ZK121",
     31,
     SIM_CYCLE_LIMIT,
     SIM_STATUS_CYCLES,
     "cycle limit of 31 reached at 0x0001",
     21,
     31},
    {"sleep", {I(SLEEP)}, "ZK121", 0, SIM_ASLEEP, SIM_STATUS_SLEEP, "SLEEP at 0x0000", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kFaultRows));

// Instructions and cycles: one cycle each, two for a change of PC and for
// the table instructions.
struct CountRow {
    const char* what;
    Program program;
    unsigned long long instructions, cycles;
};

class CountTest : public ::testing::TestWithParam<CountRow> {};

TEST_P(CountTest, Counts) {
    const CountRow& r = GetParam();
    auto m = run(r.program);
    ASSERT_EQ(m->end, SIM_STOPPED) << r.what << ": " << m->message;
    EXPECT_EQ(m->instructions, r.instructions) << r.what;
    EXPECT_EQ(m->cycles, r.cycles) << r.what;
}

// The loop of 10 runs DECFSZ ten times, the last a two-cycle skip, and GOTO nine times: 2 + 10 + 9
// + 1 = 22 instructions and 2 + 11 + 18 + 1 = 32 cycles. The PCL write jumps over the NOP: 1 + 2 +
// 1 = 4 cycles.
const CountRow kCountRows[] = {
    {"straight", {I(NOP), I(MOVLW, 1), I(STOP)}, 3, 3},
    {"goto", {I(GOTO, 1), I(STOP)}, 2, 3},
    {"call and return", {I(CALL, 2), I(STOP), I(RETURN)}, 3, 5},
    {"lcall and retlw", {I(LCALL, 2), I(STOP), I(RETLW, 0)}, 3, 5},
    {"pcl write", {I(MOVLW, 3), I(MOVWF, SIM_PCL), I(NOP), I(STOP)}, 3, 4},
    {"table instructions", {I(TABLRD, 0, 0, SIM_WREG), I(TABLWT, 0, 0, 0x30), I(TLRD, 0, 0x31), I(STOP)}, 4, 6},
    {"loop of 10", {I(MOVLW, 10), I(MOVWF, 0x30), I(DECFSZ, 0x30, 1), I(GOTO, 2), I(STOP)}, 22, 32},
};

INSTANTIATE_TEST_SUITE_P(Counts, CountTest, ::testing::ValuesIn(kCountRows));

// Model lookup ignores case, and an unknown name gives nullptr.
TEST(Models, NamesAndSizes) {
    EXPECT_EQ(simDefaultModel(), simFindModel("zk121"));
    EXPECT_STREQ(simModelName(simDefaultModel()), "ZK121");
    EXPECT_EQ(simFindModel("ZK999"), nullptr);
    for (const char* name :
         {"ZK101", "ZK102", "ZK103", "ZK111", "ZK112", "ZK121", "ZK201", "ZK202", "ZK203", "ZK211", "ZK212"}) {
        const sim_model_t* model = simFindModel(name);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_STREQ(simModelName(model), name);
        // The last word exists, the one after it does not.
        auto m = machine({I(MOVLW, (model->progWords - 1) >> 8), I(MOVWF, SIM_PCLATH),
                          I(MOVLW, (model->progWords - 1) & 0xFF), I(MOVWF, SIM_PCL)},
                         name);
        if (model->progWords < 0x10000) {
            simSetWord(m.get(), model->progWords - 1, I(NOP));
            simRun(m.get());
            EXPECT_EQ(m->end, SIM_MEMORY_FAULT) << name;
        } else {
            simSetWord(m.get(), 0xFFFF, I(STOP));
            simRun(m.get());
            EXPECT_EQ(m->end, SIM_STOPPED) << name;
        }
    }
}

}  // namespace

// Interrupt requests every N cycles: taken at 0x0008 only while GLINTD is
// clear, back to the interrupted instruction by RETFIE, and never while the
// handler runs.
TEST(Interrupts, PeriodicRequestsReachTheVectorWhileEnabled) {
    for (bool enable : {true, false}) {
        // The reset word jumps to 0x20, where the body goes, and the handler sits at the 0x0008
        // vector; the rest of the program is NOPs.
        Program p(0x30, I(NOP));
        p[0x00] = I(GOTO, 0x20);
        p[0x08] = I(INCF, 0x1A, 1);  // the handler counts its entries
        p[0x09] = I(RETFIE);
        // When enable is set, clearing GLINTD (CPUSTA bit 4) lets requests in. The 200-pass loop
        // at 0x23 runs long enough for several of them, and setting GLINTD again before the end
        // stops further entries while the count is read.
        const Program body = {enable ? I(BCF, SIM_CPUSTA, 4) : I(NOP),
                              I(MOVLW, 200),
                              I(MOVWF, 0x1C),
                              I(DECFSZ, 0x1C, 1),
                              I(GOTO, 0x23),
                              I(BSF, SIM_CPUSTA, 4),
                              I(MOVFP, 0x1A, SIM_WREG),
                              I(STOP)};
        std::copy(body.begin(), body.end(), p.begin() + 0x20);
        auto m = machine(p);
        // The first request comes at cycle 50, then one every 50 cycles.
        m->interruptPeriod = m->nextInterrupt = 50;
        simRun(m.get());
        EXPECT_EQ(m->end, SIM_STOPPED) << m->message;
        EXPECT_EQ(m->data[0x1C], 0) << "the interrupted loop ran to its end";
        if (enable) {
            EXPECT_GT(m->interrupts, 5u);
            // The handler runs once per request taken, so its byte equals the machine's count.
            EXPECT_EQ(m->data[0x1A], m->interrupts);
        } else {
            EXPECT_EQ(m->interrupts, 0u);
            EXPECT_EQ(m->data[0x1A], 0);
        }
        // Each RETFIE popped the address pushed when its request was taken.
        EXPECT_EQ(m->depth, 0u);
    }
}

// SLEEP waits for the next request: with interrupts enabled the handler runs
// and execution resumes after the SLEEP; with them disabled the processor
// just wakes.  Either way the cycles jump to the request.
TEST(Interrupts, SleepWaitsForTheNextRequest) {
    for (bool enable : {true, false}) {
        Program p(0x30, I(NOP));
        p[0x00] = I(GOTO, 0x20);
        p[0x08] = I(INCF, 0x1A, 1);
        p[0x09] = I(RETFIE);
        const Program body = {
            enable ? I(BCF, SIM_CPUSTA, 4) : I(NOP), I(SLEEP), I(INCF, 0x1B, 1), I(SLEEP), I(INCF, 0x1B, 1), I(STOP)};
        std::copy(body.begin(), body.end(), p.begin() + 0x20);
        auto m = machine(p);
        // Requests at cycles 1000 and 2000 wake the two SLEEPs, so the run ends shortly after
        // cycle 2000.
        m->interruptPeriod = m->nextInterrupt = 1000;
        simRun(m.get());
        ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
        EXPECT_EQ(m->data[0x1B], 2) << "both SLEEPs woke";
        EXPECT_EQ(m->data[0x1A], enable ? 2 : 0) << "the handler ran once per wake only when enabled";
        EXPECT_GE(m->cycles, 2000u) << "each SLEEP waited for a request";
        EXPECT_LT(m->cycles, 2100u);
    }
}
