// The ZK16 instruction set: encoding, decoding, validation, disassembly and
// mnemonic lookup, checked against an encoding table typed in here
// independently of the library's own.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instset.h"

namespace {

// value = (word >> shift) & bits reads the operand, and bits << shift is the part of the word it
// occupies.
struct Field {
    int shift;
    unsigned bits;  // the field's width as a mask, before shifting
};

// f and k fill the low byte; d, s, t and i are one bit each; b has three bits; p has five bits at
// 8-12; a has thirteen bits; kb takes bits 0-3 and kr bits 4-7.
const Field f{0, 0xFF}, k{0, 0xFF}, d{8, 0x1}, s{8, 0x1}, b{8, 0x7}, p{8, 0x1F}, a{0, 0x1FFF}, kb{0, 0xF}, kr{4, 0xF},
    t{9, 0x1}, i{8, 0x1};

// A word belongs to a row when (word & mask) == pattern; bits covered neither by the mask nor by
// an operand field are don't-care.
struct Row {
    inst_type_t type;
    const char* name;
    unsigned short pattern, mask;
    std::vector<Field> operands;
};

// The rows are not in type order, and nothing relies on their position; the exhaustive test below
// checks that no word matches two rows.
const std::vector<Row> kRows = {
    {ADDLW, "ADDLW", 0xB100, 0xFF00, {k}},
    {ADDWF, "ADDWF", 0x0E00, 0xFE00, {f, d}},
    {ADDWFC, "ADDWFC", 0x1000, 0xFE00, {f, d}},
    {ANDLW, "ANDLW", 0xB500, 0xFF00, {k}},
    {ANDWF, "ANDWF", 0x0A00, 0xFE00, {f, d}},
    {BCF, "BCF", 0x8800, 0xF800, {f, b}},
    {BSF, "BSF", 0x8000, 0xF800, {f, b}},
    {BTFSC, "BTFSC", 0x9800, 0xF800, {f, b}},
    {BTFSS, "BTFSS", 0x9000, 0xF800, {f, b}},
    {BTG, "BTG", 0x3800, 0xF800, {f, b}},
    {CALL, "CALL", 0xE000, 0xE000, {a}},
    {CLRF, "CLRF", 0x2800, 0xFE00, {f, s}},
    {CLRWDT, "CLRWDT", 0x0004, 0xFFFF, {}},
    {COMF, "COMF", 0x1200, 0xFE00, {f, d}},
    {CPFSEQ, "CPFSEQ", 0x3100, 0xFF00, {f}},
    {CPFSGT, "CPFSGT", 0x3200, 0xFF00, {f}},
    {CPFSLT, "CPFSLT", 0x3000, 0xFF00, {f}},
    {DAW, "DAW", 0x2E00, 0xFE00, {f, s}},
    {DCFSNZ, "DCFSNZ", 0x2600, 0xFE00, {f, d}},
    {DECF, "DECF", 0x0600, 0xFE00, {f, d}},
    {DECFSZ, "DECFSZ", 0x1600, 0xFE00, {f, d}},
    {GOTO, "GOTO", 0xC000, 0xE000, {a}},
    {INCF, "INCF", 0x1400, 0xFE00, {f, d}},
    {INCFSZ, "INCFSZ", 0x1E00, 0xFE00, {f, d}},
    {INFSNZ, "INFSNZ", 0x2400, 0xFE00, {f, d}},
    {IORLW, "IORLW", 0xB300, 0xFF00, {k}},
    {IORWF, "IORWF", 0x0800, 0xFE00, {f, d}},
    {LCALL, "LCALL", 0xB700, 0xFF00, {k}},
    {LOG, "LOG", 0x0008, 0xFFFF, {}},
    {MOVFP, "MOVFP", 0x6000, 0xE000, {f, p}},
    {MOVLB, "MOVLB", 0xB800, 0xFF00, {kb}},
    {MOVLR, "MOVLR", 0xBA00, 0xFE00, {kr}},
    {MOVLW, "MOVLW", 0xB000, 0xFF00, {k}},
    {MOVPF, "MOVPF", 0x4000, 0xE000, {p, f}},
    {MOVWF, "MOVWF", 0x0100, 0xFF00, {f}},
    {MULLW, "MULLW", 0xBC00, 0xFF00, {k}},
    {MULWF, "MULWF", 0x3400, 0xFF00, {f}},
    {NEGW, "NEGW", 0x2C00, 0xFE00, {f, s}},
    {NOP, "NOP", 0x0000, 0xFFFF, {}},
    {PAUSE, "PAUSE", 0x000E, 0xFFFF, {}},
    {RETFIE, "RETFIE", 0x0005, 0xFFFF, {}},
    {RETLW, "RETLW", 0xB600, 0xFF00, {k}},
    {RETURN, "RETURN", 0x0002, 0xFFFF, {}},
    {RLCF, "RLCF", 0x1A00, 0xFE00, {f, d}},
    {RLNCF, "RLNCF", 0x2200, 0xFE00, {f, d}},
    {RRCF, "RRCF", 0x1800, 0xFE00, {f, d}},
    {RRNCF, "RRNCF", 0x2000, 0xFE00, {f, d}},
    {SETF, "SETF", 0x2A00, 0xFE00, {f, s}},
    {SLEEP, "SLEEP", 0x0003, 0xFFFF, {}},
    {STOP, "STOP", 0x0001, 0xFFFF, {}},
    {SUBLW, "SUBLW", 0xB200, 0xFF00, {k}},
    {SUBWF, "SUBWF", 0x0400, 0xFE00, {f, d}},
    {SUBWFB, "SUBWFB", 0x0200, 0xFE00, {f, d}},
    {SWAPF, "SWAPF", 0x1C00, 0xFE00, {f, d}},
    {TABLRD, "TABLRD", 0xA800, 0xFC00, {t, i, f}},
    {TABLWT, "TABLWT", 0xAC00, 0xFC00, {t, i, f}},
    {TLRD, "TLRD", 0xA000, 0xFC00, {t, f}},
    {TLWT, "TLWT", 0xA400, 0xFC00, {t, f}},
    {TSTFSZ, "TSTFSZ", 0x3300, 0xFF00, {f}},
    {XORLW, "XORLW", 0xB400, 0xFF00, {k}},
    {XORWF, "XORWF", 0x0C00, 0xFE00, {f, d}},
};

// Maps a 1-based operand index to its setter; any n other than 1 or 2 goes to the third setter.
void setOperandN(unsigned short* word, int n, unsigned short value) {
    switch (n) {
    case 1: setOperandOne(word, value, _ZK16); break;
    case 2: setOperandTwo(word, value, _ZK16); break;
    default: setOperandThree(word, value, _ZK16); break;
    }
}

// Starts from zero and sets the type before the operands, so bits no field covers stay zero; for
// example, encode(MOVLW, {5}) gives 0xB005.
unsigned short encode(inst_type_t type, std::vector<unsigned short> values) {
    unsigned short word = 0;
    setInstType(&word, type, _ZK16);
    for (size_t n = 0; n < values.size(); n++) setOperandN(&word, (int)n + 1, values[n]);
    return word;
}

// Disassembles at an arbitrary address with a dummy next word; used starts at -1, so a call that
// never sets it fails the check that every ZK16 word uses exactly one word.
std::string disasmText(unsigned short word) {
    int used = -1;
    std::string text = disasm(0x100, word, 0xFFFF, &used, _ZK16);
    EXPECT_EQ(used, 1);
    return text;
}

TEST(Zk16Table, HasTheDesignedRowsAndTypeNumbers) {
    ASSERT_EQ(kRows.size(), 61u);
    for (const Row& row : kRows) {
        EXPECT_STREQ(getInstName(row.type), row.name);
        // The bare pattern, with every operand zero, must itself be a valid word.
        EXPECT_TRUE(isOpcodeValid(row.pattern, _ZK16)) << row.name;
    }
    // Spot-check the numbering the object and code generator rely on.
    EXPECT_EQ(ADDLW, 1);
    EXPECT_EQ(MOVLW, 47);
    EXPECT_EQ(XORWF, 96);
}

// Every word either decodes to exactly one row, whose operands read back as
// the row's fields, re-encodes from type and operands to the same word
// (don't-care bits aside) and disassembles; or no row matches and the word is
// invalid.
TEST(Zk16Table, EveryWordDecodesReencodesAndDisassemblesOrIsInvalid) {
    int valid = 0;
    // The counter is unsigned int so the loop can pass 0xFFFF and end; an unsigned short counter
    // would wrap to 0 and never stop.
    for (unsigned w32 = 0; w32 <= 0xFFFF; w32++) {
        unsigned short w = (unsigned short)w32;
        const Row* match = nullptr;
        for (const Row& row : kRows) {
            if ((w & row.mask) == row.pattern) {
                ASSERT_EQ(match, nullptr) << std::hex << w << " matches two rows";
                match = &row;
            }
        }
        if (match == nullptr) {
            ASSERT_FALSE(isOpcodeValid(w, _ZK16)) << std::hex << w;
            continue;
        }
        valid++;
        ASSERT_TRUE(isOpcodeValid(w, _ZK16)) << std::hex << w;
        ASSERT_EQ(getInstType(w, _ZK16), match->type) << std::hex << w;

        // Starts from the opcode bits and adds each operand field, so its complement is the
        // don't-care bits; for MOVLR, mask 0xFE00 plus kr's 0x00F0 leaves bit 8 and bits 0-3 free.
        unsigned short fixedAndFields = match->mask;
        std::vector<unsigned short> values;
        char expected[64];
        // The expected text is the name padded to 10 columns, then the operands in unpadded
        // lowercase hex, joined by commas with no spaces, as in "ADDWF     0x20,0x1".
        int len = std::snprintf(expected, sizeof expected, "%-10s", match->name);
        for (size_t n = 0; n < 3; n++) {
            // hasOperand must report exactly the row's operand count, including 0 for operands 2
            // and 3 of a one-operand row.
            ASSERT_EQ(hasOperand(w, _ZK16, (int)n + 1), n < match->operands.size() ? 1 : 0)
                << std::hex << w << " operand " << n + 1;
            if (n >= match->operands.size()) continue;
            const Field& field = match->operands[n];
            unsigned short value = (unsigned short)((w >> field.shift) & field.bits);
            fixedAndFields |= (unsigned short)(field.bits << field.shift);
            values.push_back(value);
            ASSERT_EQ(getOperand(w, _ZK16, (int)n + 1), value) << std::hex << w;
            len += std::snprintf(expected + len, sizeof expected - len, n == 0 ? "0x%x" : ",0x%x", (unsigned)value);
        }
        const unsigned short dontCare = (unsigned short)~fixedAndFields;

        // Built from zero, the don't-care bits stay zero.
        ASSERT_EQ(encode(match->type, values), w & fixedAndFields) << std::hex << w;

        // Built on top of the don't-care bits, they survive type and operands.
        unsigned short rebuilt = (unsigned short)(w & dontCare);
        setInstType(&rebuilt, match->type, _ZK16);
        for (size_t n = 0; n < values.size(); n++) setOperandN(&rebuilt, (int)n + 1, values[n]);
        ASSERT_EQ(rebuilt, w) << std::hex << w;

        ASSERT_EQ(disasmText(w), expected) << std::hex << w;
    }
    // Sum over the rows of 2^(bits outside the mask).
    int expectedValid = 0;
    // A row with mask 0xFFFF adds 1 word and one with 0xFF00 adds 256; since no word matched two
    // rows, the sum must equal the count of valid words.
    for (const Row& row : kRows) expectedValid += 1 << (16 - __builtin_popcount(row.mask));
    EXPECT_EQ(valid, expectedValid);
}

TEST(Zk16Table, OperandCountsPerType) {
    for (const Row& row : kRows) {
        size_t n = row.operands.size();
        EXPECT_EQ(hasOperandOne(row.type, _ZK16), n >= 1 ? 1 : 0) << row.name;
        EXPECT_EQ(hasOperandTwo(row.type, _ZK16), n >= 2 ? 1 : 0) << row.name;
        EXPECT_EQ(hasOperandThree(row.type, _ZK16), n >= 3 ? 1 : 0) << row.name;
        EXPECT_EQ(hasWord2(row.type, _ZK16), 0) << row.name;
    }
}

TEST(Zk16Encode, DesignedExamples) {
    // 0x4000 | 0x1F << 8 | 0x80 = 0x5F80; MOVFP below puts the same fields on pattern 0x6000.
    EXPECT_EQ(encode(MOVPF, {0x1F, 0x80}), 0x5F80);
    EXPECT_EQ(encode(MOVFP, {0x80, 0x1F}), 0x7F80);
    EXPECT_EQ(encode(GOTO, {0x2345}), 0xC345);  // only 13 address bits fit
    // 0xE000 | (0xFFFF & 0x1FFF) = 0xFFFF, so the largest address fills the whole word.
    EXPECT_EQ(encode(CALL, {0xFFFF}), 0xFFFF);
    EXPECT_EQ(encode(MOVLW, {5}), 0xB005);
    EXPECT_EQ(encode(MOVWF, {0x1234}), 0x0134);   // the high byte is dropped
    EXPECT_EQ(encode(ADDWF, {0x20, 3}), 0x0F20);  // only d's one bit
    // 9 & 7 = 1 goes into bits 8-10, giving 0x8000 | 0x0100 | 0x0A.
    EXPECT_EQ(encode(BSF, {0x0A, 9}), 0x810A);    // bit number 9 keeps 3 bits
    // t = 1 lands at bit 9 (0x200) and i = 1 at bit 8 (0x100), so 0xA800 | 0x300 | 0x0A = 0xAB0A.
    EXPECT_EQ(encode(TABLRD, {1, 1, 0x0A}), 0xAB0A);
    EXPECT_EQ(encode(TLWT, {1, 0x0A}), 0xA60A);
    // kr is shifted to bits 4-7: 3 << 4 = 0x30.
    EXPECT_EQ(encode(MOVLR, {0x3}), 0xBA30);
    EXPECT_EQ(encode(RETURN, {}), 0x0002);
}

TEST(Zk16Encode, OperandSettersReplaceOnlyTheirField) {
    // MOVLB: only 0xF of 0x1F goes into bits 0-3; bits 4-7 keep their value.
    unsigned short word = 0xB8A0;
    setOperandOne(&word, 0x1F, _ZK16);
    EXPECT_EQ(word, 0xB8AF);
    setOperandOne(&word, 0x2, _ZK16);
    EXPECT_EQ(word, 0xB8A2);

    // Setting f again clears the old value first; d is untouched.
    word = encode(DECF, {0xFF, 1});
    setOperandOne(&word, 0x12, _ZK16);
    EXPECT_EQ(word, 0x0712);
    setOperandTwo(&word, 0, _ZK16);
    EXPECT_EQ(word, 0x0612);

    // The p field of MOVPF spans bits 8-12 without touching the opcode.
    word = encode(MOVPF, {0x1F, 0x80});
    setOperandOne(&word, 0, _ZK16);
    EXPECT_EQ(word, 0x4080);
}

TEST(Zk16Encode, SetInstTypeKeepsOperandsOrReplacesTheWord) {
    unsigned short word = 0x0F20;  // ADDWF 0x20, 1
    // Only the bits under the new type's mask change: 0x0F20 keeps 0x0120 outside mask 0xFE00 and
    // gains SUBWF's 0x0400.
    setInstType(&word, SUBWF, _ZK16);
    EXPECT_EQ(word, 0x0520);
    setInstType(&word, MOVWF, _ZK16);  // mask 0xFF00: d's bit is overwritten
    EXPECT_EQ(word, 0x0120);
    setInstType(&word, NOP, _ZK16);  // no operands: the whole word
    EXPECT_EQ(word, 0x0000);

    word = 0xA1FF;  // TLRD with the don't-care bit 8 set
    // 0xA1FF keeps 0x01FF outside mask 0xFC00, and TLWT's pattern adds 0xA400.
    setInstType(&word, TLWT, _ZK16);
    EXPECT_EQ(word, 0xA5FF);
}

TEST(Zk16Decode, DontCareBitsDoNotChangeTheType) {
    // Bit 8 and bits 0-3 lie outside MOVLR's mask and its kr field, so all three words decode
    // alike with kr = 1.
    for (unsigned short w : {0xBA10, 0xBB10, 0xBB1F}) {
        EXPECT_EQ(getInstType(w, _ZK16), MOVLR) << std::hex << w;
        EXPECT_EQ(getOperandOne(w, _ZK16), 1) << std::hex << w;
    }
    // Bits 4-7 of MOVLB are don't-care, so 0xF3 reads back as 3.
    EXPECT_EQ(getInstType(0xB8F3, _ZK16), MOVLB);
    EXPECT_EQ(getOperandOne(0xB8F3, _ZK16), 3);
    // Mask 0xFC00 gives TLRD; t is (0xA3C4 >> 9) & 1 = 1, f is the low byte 0xC4, and bit 8 is
    // don't-care.
    EXPECT_EQ(getInstType(0xA3C4, _ZK16), TLRD);
    EXPECT_EQ(getOperandOne(0xA3C4, _ZK16), 1);
    EXPECT_EQ(getOperandTwo(0xA3C4, _ZK16), 0xC4);
}

TEST(Zk16Decode, InvalidWords) {
    for (unsigned w = 0; w <= 0xFF; w++) {
        // Below 0x100 only the no-operand words are valid: NOP 0, STOP 1, RETURN 2, SLEEP 3,
        // CLRWDT 4, RETFIE 5, LOG 8 and PAUSE 0x0E.
        bool expected = w <= 5 || w == 8 || w == 0x0E;
        EXPECT_EQ(isOpcodeValid((unsigned short)w, _ZK16), expected ? 1 : 0) << std::hex << w;
    }
    // High bytes 0x35-0x37, 0xB9 and 0xBD-0xBF fall in gaps between the rows.
    for (unsigned short w : {0x3500, 0x37FF, 0xB900, 0xBD00, 0xBFFF})
        EXPECT_EQ(isOpcodeValid(w, _ZK16), 0) << std::hex << w;
}

TEST(Zk16Disasm, Format) {
    EXPECT_EQ(disasmText(0xB005), "MOVLW     0x5");
    EXPECT_EQ(disasmText(0x0F20), "ADDWF     0x20,0x1");
    EXPECT_EQ(disasmText(0xAB0A), "TABLRD    0x1,0x1,0xa");
    EXPECT_EQ(disasmText(0xC345), "GOTO      0x345");
    // An instruction without operands still gets the padded name, trailing spaces included.
    EXPECT_EQ(disasmText(0x0000), "NOP       ");
    EXPECT_EQ(disasmText(0x000E), "PAUSE     ");

    // One static buffer, overwritten by the next call.
    int used;
    // 0x0002 is RETURN, but after the second call the shared buffer holds CALL with 0xFFFF &
    // 0x1FFF = 0x1fff.
    const char* first = disasm(0, 0x0002, 0, &used, _ZK16);
    const char* second = disasm(0, 0xFFFF, 0, &used, _ZK16);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "CALL      0x1fff");
}

TEST(Zk16Mnemonic, LookupIgnoresCaseAndKnowsOnlyZk16Types) {
    for (const Row& row : kRows) {
        inst_type_t type = (inst_type_t)0;
        EXPECT_EQ(mnemonic2type(row.name, &type, _ZK16), 1) << row.name;
        EXPECT_EQ(type, row.type);
    }
    inst_type_t type = (inst_type_t)0;
    EXPECT_EQ(mnemonic2type("movlw", &type, _ZK16), 1);
    EXPECT_EQ(type, MOVLW);
    type = (inst_type_t)0;
    EXPECT_EQ(mnemonic2type("MovLw", &type, _ZK16), 1);
    EXPECT_EQ(type, MOVLW);

    type = NOP;
    // Types of other families, pseudo names, a prefix, a longer name and the empty string must all
    // fail without touching type.
    for (const char* other : {"MOVF", "BANKSEL", "PAGESEL", "WORD2", "MOVL", "MOVLWX", ""}) {
        EXPECT_EQ(mnemonic2type(other, &type, _ZK16), 0) << other;
        EXPECT_EQ(type, NOP) << "left alone on failure";
    }
}

TEST(Zk16Reloct, OnlyAddlwOperandOneSuggestsAKind) {
    for (const Row& row : kRows) {
        // Only ADDLW's first operand is expected to give 10; every other operand, second word and
        // word-2 argument gives -1.
        EXPECT_EQ(getOperandOneReloct(row.type, _ZK16), row.type == ADDLW ? 10 : -1) << row.name;
        EXPECT_EQ(getOperandTwoReloct(row.type, _ZK16), -1) << row.name;
        EXPECT_EQ(getOperandThreeReloct(row.type, _ZK16), -1) << row.name;
        EXPECT_EQ(getWord2Reloct(row.type, _ZK16), -1) << row.name;
        EXPECT_EQ(getWord2Arg(row.type, _ZK16), -1) << row.name;
        for (int n = 1; n <= 3; n++)
            EXPECT_EQ(getOperandReloct(row.pattern, _ZK16, n), row.type == ADDLW && n == 1 ? 10 : -1) << row.name;
    }
}

// Requests the compiler never makes stop the program and name the module.
TEST(Zk16DeathTest, InternalErrorsNameModuleAndLine) {
    const char* where = "file instzk16\\.cpp, line [0-9]+";
    unsigned short word = 0xB405;  // XORLW 5
    EXPECT_DEATH(setOperandTwo(&word, 1, _ZK16), where);
    EXPECT_DEATH(getOperandTwo(word, _ZK16), where);
    EXPECT_DEATH(getOperandOne(0x0000, _ZK16), where);  // NOP has none
    EXPECT_DEATH(getOperand(word, _ZK16, 4), where);
    EXPECT_DEATH(hasOperand(word, _ZK16, 0), where);
    // 0x0006 matches no row, so decoding it is an internal error.
    EXPECT_DEATH(getInstType(0x0006, _ZK16), where);
    EXPECT_DEATH(getOperandOne(0x0006, _ZK16), where);
    // The null used pointer is never reached, because the invalid word stops the program first.
    EXPECT_DEATH(disasm(0, 0x0006, 0, nullptr, _ZK16), where);
    // MOVF is not a ZK16 type, and BANKSEL is a pseudo name in no family.
    EXPECT_DEATH(setInstType(&word, MOVF, _ZK16), where);
    EXPECT_DEATH(setInstType(&word, BANKSEL, _ZK16), where);
    EXPECT_DEATH(hasOperandOne(CLRW, _ZK16), where);
    EXPECT_DEATH(hasWord2(WORD2, _ZK16), where);
    EXPECT_DEATH(getOperandOneReloct(LFSR, _ZK16), where);
    unsigned short invalid = 0x0006;  // setOperand decodes first
    EXPECT_DEATH(setOperandOne(&invalid, 1, _ZK16), where);
}

}  // namespace
