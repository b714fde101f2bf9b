// The ZK16 family: 16-bit program words, 61 instruction types, no second
// words.
#include <cstdio>

#include "instset.h"
#include "isaprivate.h"

namespace {

// The operand fields of a ZK16 word.
enum field_t {
    // Marks an operand the type lacks. _fieldShift and _fieldWidthMask give 0 for it, and
    // _wordOperandField asserts against it before any bit work is done.
    NO_FIELD,
    F_FIELD,   // bits 0-7: register-file address
    K_FIELD,   // bits 0-7: literal
    D_FIELD,   // bit 8: destination, 0 = WREG, 1 = the register
    S_FIELD,   // bit 8: 0 = WREG receives the result as well
    B_FIELD,   // bits 8-10: bit number
    P_FIELD,   // bits 8-12: register 0x00-0x1F of MOVFP/MOVPF
    A_FIELD,   // bits 0-12: program address of CALL/GOTO
    KB_FIELD,  // bits 0-3: bank literal of MOVLB
    KR_FIELD,  // bits 4-7: bank literal of MOVLR
    T_FIELD,   // bit 9: first one-bit operand of the table instructions
    I_FIELD,   // bit 8: second one-bit operand of TABLRD/TABLWT
};

// Bit position of the field's lowest bit. F, K, A and KB fields start at bit 0 and fall to the
// default. With _fieldWidthMask it places a field: B_FIELD is mask 0x7 shifted by 8, covering bits
// 8-10 (0x0700).
int _fieldShift(field_t field) {
    switch (field) {
    case D_FIELD:
    case S_FIELD:
    case B_FIELD:
    case P_FIELD:
    case I_FIELD: return 8;
    case KR_FIELD: return 4;
    case T_FIELD: return 9;
    default: return 0;
    }
}

// The field's bits, before shifting into place.
unsigned short _fieldWidthMask(field_t field) {
    switch (field) {
    case F_FIELD:
    case K_FIELD: return 0xFF;
    case D_FIELD:
    case S_FIELD:
    case T_FIELD:
    case I_FIELD: return 0x1;
    case B_FIELD: return 0x7;
    case P_FIELD: return 0x1F;
    case A_FIELD: return 0x1FFF;
    case KB_FIELD:
    case KR_FIELD: return 0xF;
    default: return 0;
    }
}

// The fixed bits (pattern) and identifying bits (mask) of a type; false when
// ZK16 has no such type.
bool _row(inst_type_t type, unsigned short* pattern, unsigned short* mask) {
    // A word w has the type when (w & m) == p. CALL and GOTO use mask 0xE000, so 0xE123 is CALL
    // (0xE123 & 0xE000 = 0xE000) and 0xC123 is GOTO, each with 0x123 as its address operand.
    unsigned short p, m;
    switch (type) {
    case ADDLW:
        p = 0xB100;
        m = 0xFF00;
        break;
    case ADDWF:
        p = 0x0E00;
        m = 0xFE00;
        break;
    case ADDWFC:
        p = 0x1000;
        m = 0xFE00;
        break;
    case ANDLW:
        p = 0xB500;
        m = 0xFF00;
        break;
    case ANDWF:
        p = 0x0A00;
        m = 0xFE00;
        break;
    case BCF:
        p = 0x8800;
        m = 0xF800;
        break;
    case BSF:
        p = 0x8000;
        m = 0xF800;
        break;
    case BTFSC:
        p = 0x9800;
        m = 0xF800;
        break;
    case BTFSS:
        p = 0x9000;
        m = 0xF800;
        break;
    case BTG:
        p = 0x3800;
        m = 0xF800;
        break;
    case CALL:
        p = 0xE000;
        m = 0xE000;
        break;
    case CLRF:
        p = 0x2800;
        m = 0xFE00;
        break;
    case CLRWDT:
        p = 0x0004;
        m = 0xFFFF;
        break;
    case COMF:
        p = 0x1200;
        m = 0xFE00;
        break;
    case CPFSEQ:
        p = 0x3100;
        m = 0xFF00;
        break;
    case CPFSGT:
        p = 0x3200;
        m = 0xFF00;
        break;
    case CPFSLT:
        p = 0x3000;
        m = 0xFF00;
        break;
    case DAW:
        p = 0x2E00;
        m = 0xFE00;
        break;
    case DCFSNZ:
        p = 0x2600;
        m = 0xFE00;
        break;
    case DECF:
        p = 0x0600;
        m = 0xFE00;
        break;
    case DECFSZ:
        p = 0x1600;
        m = 0xFE00;
        break;
    case GOTO:
        p = 0xC000;
        m = 0xE000;
        break;
    case INCF:
        p = 0x1400;
        m = 0xFE00;
        break;
    case INCFSZ:
        p = 0x1E00;
        m = 0xFE00;
        break;
    case INFSNZ:
        p = 0x2400;
        m = 0xFE00;
        break;
    case IORLW:
        p = 0xB300;
        m = 0xFF00;
        break;
    case IORWF:
        p = 0x0800;
        m = 0xFE00;
        break;
    case LCALL:
        p = 0xB700;
        m = 0xFF00;
        break;
    case LOG:
        p = 0x0008;
        m = 0xFFFF;
        break;
    case MOVFP:
        p = 0x6000;
        m = 0xE000;
        break;
    case MOVLB:
        p = 0xB800;
        m = 0xFF00;
        break;
    case MOVLR:
        p = 0xBA00;
        m = 0xFE00;
        break;
    case MOVLW:
        p = 0xB000;
        m = 0xFF00;
        break;
    case MOVPF:
        p = 0x4000;
        m = 0xE000;
        break;
    case MOVWF:
        p = 0x0100;
        m = 0xFF00;
        break;
    case MULLW:
        p = 0xBC00;
        m = 0xFF00;
        break;
    case MULWF:
        p = 0x3400;
        m = 0xFF00;
        break;
    case NEGW:
        p = 0x2C00;
        m = 0xFE00;
        break;
    case NOP:
        p = 0x0000;
        m = 0xFFFF;
        break;
    case PAUSE:
        p = 0x000E;
        m = 0xFFFF;
        break;
    case RETFIE:
        p = 0x0005;
        m = 0xFFFF;
        break;
    case RETLW:
        p = 0xB600;
        m = 0xFF00;
        break;
    case RETURN:
        p = 0x0002;
        m = 0xFFFF;
        break;
    case RLCF:
        p = 0x1A00;
        m = 0xFE00;
        break;
    case RLNCF:
        p = 0x2200;
        m = 0xFE00;
        break;
    case RRCF:
        p = 0x1800;
        m = 0xFE00;
        break;
    case RRNCF:
        p = 0x2000;
        m = 0xFE00;
        break;
    case SETF:
        p = 0x2A00;
        m = 0xFE00;
        break;
    case SLEEP:
        p = 0x0003;
        m = 0xFFFF;
        break;
    case STOP:
        p = 0x0001;
        m = 0xFFFF;
        break;
    case SUBLW:
        p = 0xB200;
        m = 0xFF00;
        break;
    case SUBWF:
        p = 0x0400;
        m = 0xFE00;
        break;
    case SUBWFB:
        p = 0x0200;
        m = 0xFE00;
        break;
    case SWAPF:
        p = 0x1C00;
        m = 0xFE00;
        break;
    case TABLRD:
        p = 0xA800;
        m = 0xFC00;
        break;
    case TABLWT:
        p = 0xAC00;
        m = 0xFC00;
        break;
    case TLRD:
        p = 0xA000;
        m = 0xFC00;
        break;
    case TLWT:
        p = 0xA400;
        m = 0xFC00;
        break;
    case TSTFSZ:
        p = 0x3300;
        m = 0xFF00;
        break;
    case XORLW:
        p = 0xB400;
        m = 0xFF00;
        break;
    case XORWF:
        p = 0x0C00;
        m = 0xFE00;
        break;
    // Types of other families, 0, WORD2 and the pseudo-instructions end here, and nothing is
    // written through the pointers.
    default: return false;
    }
    // Either pointer may be null, which lets _isMember use this as a plain membership test.
    if (pattern != nullptr) *pattern = p;
    if (mask != nullptr) *mask = m;
    return true;
}

bool_t _isMember(inst_type_t type) { return _row(type, nullptr, nullptr) ? 1 : 0; }

// Operands not passed default to NO_FIELD, and any n outside 1 to 3 also gives NO_FIELD. A type's
// operands are therefore numbered from 1 without gaps.
field_t _pick(int n, field_t one, field_t two = NO_FIELD, field_t three = NO_FIELD) {
    switch (n) {
    case 1: return one;
    case 2: return two;
    case 3: return three;
    default: return NO_FIELD;
    }
}

// The field that holds operand n (1 to 3) of a ZK16 type, NO_FIELD when the
// type has no such operand.
field_t _operandField(inst_type_t type, int n) {
    switch (type) {
    case ADDWF:
    case ADDWFC:
    case ANDWF:
    case COMF:
    case DCFSNZ:
    case DECF:
    case DECFSZ:
    case INCF:
    case INCFSZ:
    case INFSNZ:
    case IORWF:
    case RLCF:
    case RLNCF:
    case RRCF:
    case RRNCF:
    case SUBWF:
    case SUBWFB:
    case SWAPF:
    // The file register comes first, then the destination. ADDWF with f = 0x25 and d = 1 encodes
    // as 0x0E00 | 0x100 | 0x25 = 0x0F25, which decodes back because 0x0F25 & 0xFE00 = 0x0E00.
    case XORWF: return _pick(n, F_FIELD, D_FIELD);
    case CLRF:
    case DAW:
    case NEGW:
    case SETF: return _pick(n, F_FIELD, S_FIELD);
    case BCF:
    case BSF:
    case BTFSC:
    case BTFSS:
    case BTG: return _pick(n, F_FIELD, B_FIELD);
    case ADDLW:
    case ANDLW:
    case IORLW:
    case LCALL:
    case MOVLW:
    case MULLW:
    case RETLW:
    case SUBLW:
    case XORLW: return _pick(n, K_FIELD);
    case CPFSEQ:
    case CPFSGT:
    case CPFSLT:
    case MOVWF:
    case MULWF:
    case TSTFSZ: return _pick(n, F_FIELD);
    case CALL:
    case GOTO: return _pick(n, A_FIELD);
    case MOVFP: return _pick(n, F_FIELD, P_FIELD);
    // MOVPF names the same two fields as MOVFP in the opposite order. Operand one is the P field
    // (bits 8-12) here and the F field there.
    case MOVPF: return _pick(n, P_FIELD, F_FIELD);
    case MOVLB: return _pick(n, KB_FIELD);
    case MOVLR: return _pick(n, KR_FIELD);
    case TABLRD:
    // These two types are the only ones with a third operand.
    case TABLWT: return _pick(n, T_FIELD, I_FIELD, F_FIELD);
    case TLRD:
    case TLWT: return _pick(n, T_FIELD, F_FIELD);
    case CLRWDT:
    case LOG:
    case NOP:
    case PAUSE:
    case RETFIE:
    case RETURN:
    case SLEEP:
    case STOP: return NO_FIELD;
    // A type outside ZK16 stops here rather than answering NO_FIELD. The hasOperand*_ZK16
    // functions therefore fail on such a type instead of returning 0.
    default: ISA_FAIL("instruction type is not a ZK16 type");
    }
}

// Decodes by testing every row in type order; the rows do not overlap, so
// the first match is the only one.  0 when nothing matches.
inst_type_t _decode(unsigned short opcode) {
    // Types 1 to 96 are tried. WORD2 lies inside the range but has no row, and BANKSEL and PAGESEL
    // lie beyond it. Full-mask rows such as NOP (0x0000) match only their exact word.
    for (int t = ADDLW; t <= XORWF; t++) {
        unsigned short pattern, mask;
        if (_row((inst_type_t)t, &pattern, &mask) && (opcode & mask) == pattern) return (inst_type_t)t;
    }
    return (inst_type_t)0;
}

// The field of operand n of the word's type; an internal error when the
// word is invalid or its type has no such operand.
field_t _wordOperandField(unsigned short opcode, int n) {
    // getInstType_ZK16 stops on a word that does not decode. The assertion then stops on an
    // operand number the type lacks, e.g. operand 2 of MOVLW.
    field_t field = _operandField(getInstType_ZK16(opcode), n);
    ISA_ASSERT(field != NO_FIELD);
    return field;
}

// The field is found from the type currently encoded in *opcode, so setInstType must run first.
// The old field bits are cleared before the new value is ORed in, and value bits above the field's
// width are dropped. For example, a bit number of 0xB in the B field becomes 3, stored as 0x300.
void _setOperand(unsigned short* opcode, int n, unsigned short value) {
    ISA_ASSERT(opcode != nullptr);
    field_t field = _wordOperandField(*opcode, n);
    int shift = _fieldShift(field);
    unsigned short bits = _fieldWidthMask(field);
    *opcode = (unsigned short)((*opcode & ~(bits << shift)) | ((value & bits) << shift));
}

// Inverse of _setOperand: it shifts the field down and masks it. 0x8325 decodes as BSF, and its
// operand 2 is (0x8325 >> 8) & 0x7 = 3.
unsigned short _getOperand(unsigned short opcode, int n) {
    field_t field = _wordOperandField(opcode, n);
    return (unsigned short)((opcode >> _fieldShift(field)) & _fieldWidthMask(field));
}

// Needs only the type, not a word, so it can be asked before any word is encoded.
bool_t _hasOperand(inst_type_t type, int n) { return _operandField(type, n) != NO_FIELD ? 1 : 0; }

}  // namespace

// This form treats a word that matches no row as an internal error; call isOpcodeValid_ZK16 first
// when a word may not decode.
inst_type_t getInstType_ZK16(unsigned short opcode) {
    inst_type_t type = _decode(opcode);
    ISA_ASSERT(type != 0);
    return type;
}

void setInstType_ZK16(unsigned short* opcode, inst_type_t instType) {
    unsigned short pattern, mask;
    // _row both checks that the type is a ZK16 type and fills pattern and mask. Setting BSF over
    // 0x0325 keeps the operand bits and gives 0x0325 | 0x8000 = 0x8325.
    ISA_ASSERT(_row(instType, &pattern, &mask));
    ISA_ASSERT(opcode != nullptr);
    // Bits outside the mask are operand or don't-care bits and stay; with a
    // full mask this replaces the whole word.
    *opcode = (unsigned short)((*opcode & ~mask) | pattern);
}

void setOperandOne_ZK16(unsigned short* opcode, unsigned short value) { _setOperand(opcode, 1, value); }

void setOperandTwo_ZK16(unsigned short* opcode, unsigned short value) { _setOperand(opcode, 2, value); }

void setOperandThree_ZK16(unsigned short* opcode, unsigned short value) { _setOperand(opcode, 3, value); }

unsigned short getOperandOne_ZK16(unsigned short opcode) { return _getOperand(opcode, 1); }

unsigned short getOperandTwo_ZK16(unsigned short opcode) { return _getOperand(opcode, 2); }

unsigned short getOperandThree_ZK16(unsigned short opcode) { return _getOperand(opcode, 3); }

// _getOperand would also stop on such an n, since _pick gives NO_FIELD for it; this check stops it
// first.
unsigned short getOperand_ZK16(unsigned short opcode, int n) {
    ISA_ASSERT(n >= 1 && n <= 3);
    return _getOperand(opcode, n);
}

bool_t hasOperandOne_ZK16(inst_type_t type) { return _hasOperand(type, 1); }

bool_t hasOperandTwo_ZK16(inst_type_t type) { return _hasOperand(type, 2); }

bool_t hasOperandThree_ZK16(inst_type_t type) { return _hasOperand(type, 3); }

bool_t hasOperand_ZK16(unsigned short opcode, int n) {
    ISA_ASSERT(n >= 1 && n <= 3);
    // The word is decoded first, so a word matching no row stops here instead of answering 0.
    return _hasOperand(getInstType_ZK16(opcode), n);
}

// Every ZK16 type takes one word. The assertion keeps a type from another family from getting an
// answer.
bool_t hasWord2_ZK16(inst_type_t type) {
    ISA_ASSERT(_isMember(type));
    return 0;
}

aux_type_t getOperandOneReloct_ZK16(inst_type_t type) {
    ISA_ASSERT(_isMember(type));
    // Only ADDLW's literal carries a relocation kind, 10. Every other member answers -1, meaning
    // none.
    return type == ADDLW ? 10 : -1;
}

aux_type_t getOperandTwoReloct_ZK16(inst_type_t type) {
    ISA_ASSERT(_isMember(type));
    return -1;
}

aux_type_t getOperandThreeReloct_ZK16(inst_type_t type) {
    ISA_ASSERT(_isMember(type));
    return -1;
}

aux_type_t getWord2Reloct_ZK16(inst_type_t type) {
    ISA_ASSERT(_isMember(type));
    return -1;
}

aux_type_t getOperandReloct_ZK16(unsigned short opcode, int n) {
    // The word is decoded before n is examined, so a word that does not decode fails first even
    // when n is also out of range.
    inst_type_t type = getInstType_ZK16(opcode);
    switch (n) {
    case 1: return getOperandOneReloct_ZK16(type);
    case 2: return getOperandTwoReloct_ZK16(type);
    case 3: return getOperandThreeReloct_ZK16(type);
    default: ISA_FAIL("operand number outside 1 to 3");
    }
}

// Members always answer -1, since no ZK16 type has a second word to describe.
aux_type_t getWord2Arg_ZK16(inst_type_t type) {
    ISA_ASSERT(_isMember(type));
    return -1;
}

// Returns 0 instead of stopping. This is the check to run before getInstType_ZK16, hasOperand_ZK16
// or disasm_ZK16 when a word may not decode.
bool_t isOpcodeValid_ZK16(unsigned short opcode) { return _decode(opcode) != 0 ? 1 : 0; }

const char* disasm_ZK16(unsigned long pc, unsigned short word1, unsigned short word2, int* wordsUsed) {
    (void)pc;     // operands are printed as encoded, not as targets
    (void)word2;  // no ZK16 instruction has a second word
    // Room for a ten-column mnemonic and three operands of up to 0x1fff.
    static char text[64];
    // A word that matches no row stops the program here.
    inst_type_t type = getInstType_ZK16(word1);
    int len = std::snprintf(text, sizeof text, "%-10s", getInstName(type));
    // Operands are printed in order until the first one the type lacks; because _pick numbers them
    // from 1 without gaps, every operand is printed. For 0x8325 the text is BSF padded to ten
    // columns, followed by 0x25,0x3.
    for (int n = 1; n <= 3 && _hasOperand(type, n); n++)
        len += std::snprintf(text + len, sizeof text - (size_t)len, n == 1 ? "0x%x" : ",0x%x",
                             (unsigned)_getOperand(word1, n));
    // ZK16 always takes one word. A null wordsUsed is allowed and skipped.
    if (wordsUsed != nullptr) *wordsUsed = 1;
    return text;
}

// Uses the same shared lookup as the other families, with the table's rows as the membership
// filter. It accepts exactly the types that have a row above.
bool_t mnemonic2type_ZK16(const char* mnemonic, inst_type_t* instType) {
    return _isaLookupMnemonic(mnemonic, _isMember, instType);
}
