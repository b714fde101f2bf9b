// Family-neutral entry points, the names of all instruction types and the
// library's shared helpers.
#include <cstdio>
#include <cstdlib>

#include "instset.h"
#include "isaprivate.h"

// Flushes stdout first so earlier output comes before the message, then reports on stderr and
// aborts. It never returns, and the dispatchers below rely on that to end without a return.
void _isaFail(const char* what, const char* module, int line) {
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", what, module, line);
    std::abort();
}

// The 48-byte buffer holds the 31-character text, any 32-bit int with its sign, and the
// terminator; snprintf would truncate anything longer.
void _isaUnknownFamily(inst_set_t instSet, const char* module, int line) {
    char what[48];
    std::snprintf(what, sizeof what, "unknown instruction-set family %d", (int)instSet);
    _isaFail(what, module, line);
}

// ASCII-only lowering, independent of the C locale; bytes outside A to Z pass through unchanged.
static int _lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Compares byte by byte after lowering, with casts to unsigned char so bytes above 127 do not turn
// negative. The loop stops at the end of the shorter string, and the final test is true only if
// both ended together. For example, "movlw" and "MOVLW" match, while "ADD" against "ADDLW" stops
// with *a == '\0' and *b == 'L', giving 0. A null pointer on either side gives false, so two nulls
// do not match.
bool_t _isaSameNameNoCase(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return 0;
    for (; *a != '\0' && *b != '\0'; a++, b++)
        if (_lower((unsigned char)*a) != _lower((unsigned char)*b)) return 0;
    return *a == *b;
}

// Tries every enumerator value from ADDLW to XORWF in order and returns 1 for the first one that
// isMember accepts and whose name matches the mnemonic, ignoring case. A return of 0 means no
// match. Which types belong to a family comes entirely from the predicate the caller passes.
bool_t _isaLookupMnemonic(const char* mnemonic, bool_t (*isMember)(inst_type_t), inst_type_t* instType) {
    // BANKSEL and PAGESEL (97, 98) are in no family's table.
    for (int t = ADDLW; t <= XORWF; t++) {
        inst_type_t type = (inst_type_t)t;
        // Because of &&, getInstName, which fails on any value it does not name, is called only
        // for types isMember accepts.
        if (isMember(type) && _isaSameNameNoCase(mnemonic, getInstName(type))) {
            // The result is written only on a match and only when the caller passed a non-null
            // pointer.
            if (instType != nullptr) *instType = type;
            return 1;
        }
    }
    return 0;
}

// Maps each instruction type to its upper-case mnemonic as a string literal. The result needs no
// freeing and lives for the whole run; _isaLookupMnemonic compares against these names without
// regard to case.
const char* getInstName(inst_type_t type) {
    switch (type) {
    case ADDLW: return "ADDLW";
    case ADDWF: return "ADDWF";
    case ADDWFC: return "ADDWFC";
    case ANDLW: return "ANDLW";
    case ANDWF: return "ANDWF";
    case BC: return "BC";
    case BCF: return "BCF";
    case BN: return "BN";
    case BNC: return "BNC";
    case BNN: return "BNN";
    case BNOV: return "BNOV";
    case BNZ: return "BNZ";
    case BOV: return "BOV";
    case BRA: return "BRA";
    case BSF: return "BSF";
    case BTFSC: return "BTFSC";
    case BTFSS: return "BTFSS";
    case BTG: return "BTG";
    case BZ: return "BZ";
    case CALL: return "CALL";
    case CLRF: return "CLRF";
    case CLRW: return "CLRW";
    case CLRWDT: return "CLRWDT";
    case COMF: return "COMF";
    case CPFSEQ: return "CPFSEQ";
    case CPFSGT: return "CPFSGT";
    case CPFSLT: return "CPFSLT";
    case DAW: return "DAW";
    case DCFSNZ: return "DCFSNZ";
    case DECF: return "DECF";
    case DECFSZ: return "DECFSZ";
    case GOTO: return "GOTO";
    case HALT: return "HALT";
    case INCF: return "INCF";
    case INCFSZ: return "INCFSZ";
    case INFSNZ: return "INFSNZ";
    case IORLW: return "IORLW";
    case IORWF: return "IORWF";
    case LCALL: return "LCALL";
    case LFSR: return "LFSR";
    case LOG: return "LOG";
    case MOVF: return "MOVF";
    case MOVFF: return "MOVFF";
    case MOVFP: return "MOVFP";
    case MOVLB: return "MOVLB";
    case MOVLR: return "MOVLR";
    case MOVLW: return "MOVLW";
    case MOVPF: return "MOVPF";
    case MOVWF: return "MOVWF";
    case MULLW: return "MULLW";
    case MULWF: return "MULWF";
    case NEGF: return "NEGF";
    case NEGW: return "NEGW";
    case NOP: return "NOP";
    case OPTION: return "OPTION";
    case PAUSE: return "PAUSE";
    case POP: return "POP";
    case PUSH: return "PUSH";
    case RCALL: return "RCALL";
    case RESET: return "RESET";
    case RETFIE: return "RETFIE";
    case RETLW: return "RETLW";
    case RETURN: return "RETURN";
    case RLCF: return "RLCF";
    case RLF: return "RLF";
    case RLNCF: return "RLNCF";
    case RRCF: return "RRCF";
    case RRF: return "RRF";
    case RRNCF: return "RRNCF";
    case SETF: return "SETF";
    case SLEEP: return "SLEEP";
    case STOP: return "STOP";
    case SUBFWB: return "SUBFWB";
    case SUBLW: return "SUBLW";
    case SUBWF: return "SUBWF";
    case SUBWFB: return "SUBWFB";
    case SWAPF: return "SWAPF";
    case TABLRD: return "TABLRD";
    case TABLWT: return "TABLWT";
    case TBLRD: return "TBLRD";
    case TBLRDPOSTDEC: return "TBLRDPOSTDEC";
    case TBLRDPOSTINC: return "TBLRDPOSTINC";
    case TBLRDPREINC: return "TBLRDPREINC";
    case TBLWT: return "TBLWT";
    case TBLWTPOSTDEC: return "TBLWTPOSTDEC";
    case TBLWTPOSTINC: return "TBLWTPOSTINC";
    case TBLWTPREINC: return "TBLWTPREINC";
    case TLRD: return "TLRD";
    case TLWT: return "TLWT";
    case TRAP: return "TRAP";
    case TRET: return "TRET";
    case TRIS: return "TRIS";
    case TSTFSZ: return "TSTFSZ";
    case WORD2: return "WORD2";
    case XORLW: return "XORLW";
    case XORWF: return "XORWF";
    case BANKSEL: return "BANKSEL";
    case PAGESEL: return "PAGESEL";
    }
    // Any value that no case names ends here.
    ISA_FAIL("instruction type outside 1 to 98");
}

// This and every dispatcher below share one shape: the family picks the _ZK14, _ZK16, _ZK12 or
// _ZK16E variant and passes the arguments through unchanged. A family outside those four reaches
// _isaUnknownFamily, which aborts, so the missing return after it is never reached.
inst_type_t getInstType(unsigned short opcode, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return getInstType_ZK14(opcode);
    case _ZK16: return getInstType_ZK16(opcode);
    case _ZK12: return getInstType_ZK12(opcode);
    case _ZK16E: return getInstType_ZK16E(opcode);
    }
    // __FILE_NAME__ is the compiler extension that gives the source file's name without its
    // directories.
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// Changes *opcode in place through the family's version; returning a void call expression is
// allowed in C++.
void setInstType(unsigned short* opcode, inst_type_t instType, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return setInstType_ZK14(opcode, instType);
    case _ZK16: return setInstType_ZK16(opcode, instType);
    case _ZK12: return setInstType_ZK12(opcode, instType);
    case _ZK16E: return setInstType_ZK16E(opcode, instType);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// Like setInstType, the operand setters change *opcode in place and pass value to the family's
// version unchanged.
void setOperandOne(unsigned short* opcode, unsigned short value, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return setOperandOne_ZK14(opcode, value);
    case _ZK16: return setOperandOne_ZK16(opcode, value);
    case _ZK12: return setOperandOne_ZK12(opcode, value);
    case _ZK16E: return setOperandOne_ZK16E(opcode, value);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

void setOperandTwo(unsigned short* opcode, unsigned short value, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return setOperandTwo_ZK14(opcode, value);
    case _ZK16: return setOperandTwo_ZK16(opcode, value);
    case _ZK12: return setOperandTwo_ZK12(opcode, value);
    case _ZK16E: return setOperandTwo_ZK16E(opcode, value);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

void setOperandThree(unsigned short* opcode, unsigned short value, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return setOperandThree_ZK14(opcode, value);
    case _ZK16: return setOperandThree_ZK16(opcode, value);
    case _ZK12: return setOperandThree_ZK12(opcode, value);
    case _ZK16E: return setOperandThree_ZK16E(opcode, value);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// Returns operand one as the family's version reads it from the opcode word.
unsigned short getOperandOne(unsigned short opcode, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return getOperandOne_ZK14(opcode);
    case _ZK16: return getOperandOne_ZK16(opcode);
    case _ZK12: return getOperandOne_ZK12(opcode);
    case _ZK16E: return getOperandOne_ZK16E(opcode);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

unsigned short getOperandTwo(unsigned short opcode, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return getOperandTwo_ZK14(opcode);
    case _ZK16: return getOperandTwo_ZK16(opcode);
    case _ZK12: return getOperandTwo_ZK12(opcode);
    case _ZK16E: return getOperandTwo_ZK16E(opcode);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// Selects the operand by the number n rather than by name. n goes to the family's version
// unchanged, with no range check here.
unsigned short getOperand(unsigned short opcode, inst_set_t instSet, int n) {
    switch (instSet) {
    case _ZK14: return getOperand_ZK14(opcode, n);
    case _ZK16: return getOperand_ZK16(opcode, n);
    case _ZK12: return getOperand_ZK12(opcode, n);
    case _ZK16E: return getOperand_ZK16E(opcode, n);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// The three hasOperand...One/Two/Three queries ask by instruction type, whereas hasOperand below
// asks by opcode word and operand number.
bool_t hasOperandOne(inst_type_t type, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return hasOperandOne_ZK14(type);
    case _ZK16: return hasOperandOne_ZK16(type);
    case _ZK12: return hasOperandOne_ZK12(type);
    case _ZK16E: return hasOperandOne_ZK16E(type);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

bool_t hasOperandTwo(inst_type_t type, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return hasOperandTwo_ZK14(type);
    case _ZK16: return hasOperandTwo_ZK16(type);
    case _ZK12: return hasOperandTwo_ZK12(type);
    case _ZK16E: return hasOperandTwo_ZK16E(type);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

bool_t hasOperandThree(inst_type_t type, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return hasOperandThree_ZK14(type);
    case _ZK16: return hasOperandThree_ZK16(type);
    case _ZK12: return hasOperandThree_ZK12(type);
    case _ZK16E: return hasOperandThree_ZK16E(type);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// Takes the opcode word, not a type, and passes n through unchecked.
bool_t hasOperand(unsigned short opcode, inst_set_t instSet, int n) {
    switch (instSet) {
    case _ZK14: return hasOperand_ZK14(opcode, n);
    case _ZK16: return hasOperand_ZK16(opcode, n);
    case _ZK12: return hasOperand_ZK12(opcode, n);
    case _ZK16E: return hasOperand_ZK16E(opcode, n);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// The family's answer, by instruction type, to whether a second word is involved.
bool_t hasWord2(inst_type_t type, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return hasWord2_ZK14(type);
    case _ZK16: return hasWord2_ZK16(type);
    case _ZK12: return hasWord2_ZK12(type);
    case _ZK16E: return hasWord2_ZK16E(type);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// The ...Reloct getters return an aux_type_t for one operand of an instruction type;
// getOperandReloct below does the same from an opcode word and an operand number.
aux_type_t getOperandOneReloct(inst_type_t type, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return getOperandOneReloct_ZK14(type);
    case _ZK16: return getOperandOneReloct_ZK16(type);
    case _ZK12: return getOperandOneReloct_ZK12(type);
    case _ZK16E: return getOperandOneReloct_ZK16E(type);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

aux_type_t getOperandTwoReloct(inst_type_t type, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return getOperandTwoReloct_ZK14(type);
    case _ZK16: return getOperandTwoReloct_ZK16(type);
    case _ZK12: return getOperandTwoReloct_ZK12(type);
    case _ZK16E: return getOperandTwoReloct_ZK16E(type);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

aux_type_t getOperandThreeReloct(inst_type_t type, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return getOperandThreeReloct_ZK14(type);
    case _ZK16: return getOperandThreeReloct_ZK16(type);
    case _ZK12: return getOperandThreeReloct_ZK12(type);
    case _ZK16E: return getOperandThreeReloct_ZK16E(type);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

aux_type_t getWord2Reloct(inst_type_t type, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return getWord2Reloct_ZK14(type);
    case _ZK16: return getWord2Reloct_ZK16(type);
    case _ZK12: return getWord2Reloct_ZK12(type);
    case _ZK16E: return getWord2Reloct_ZK16E(type);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// Keyed by opcode word and n rather than by type, like getOperand.
aux_type_t getOperandReloct(unsigned short opcode, inst_set_t instSet, int n) {
    switch (instSet) {
    case _ZK14: return getOperandReloct_ZK14(opcode, n);
    case _ZK16: return getOperandReloct_ZK16(opcode, n);
    case _ZK12: return getOperandReloct_ZK12(opcode, n);
    case _ZK16E: return getOperandReloct_ZK16E(opcode, n);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// Returns the family's aux_type_t for the argument of a type's second word.
aux_type_t getWord2Arg(inst_type_t type, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return getWord2Arg_ZK14(type);
    case _ZK16: return getWord2Arg_ZK16(type);
    case _ZK12: return getWord2Arg_ZK12(type);
    case _ZK16E: return getWord2Arg_ZK16E(type);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// Nothing is checked here; the family's version alone decides.
bool_t isOpcodeValid(unsigned short opcode, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return isOpcodeValid_ZK14(opcode);
    case _ZK16: return isOpcodeValid_ZK16(opcode);
    case _ZK12: return isOpcodeValid_ZK12(opcode);
    case _ZK16E: return isOpcodeValid_ZK16E(opcode);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// Passes pc, both words and the wordsUsed pointer unchanged to the family's disassembler. word2 is
// passed whether or not the instruction needs it, and the returned text comes from that function.
const char* disasm(unsigned long pc, unsigned short word1, unsigned short word2, int* wordsUsed, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return disasm_ZK14(pc, word1, word2, wordsUsed);
    case _ZK16: return disasm_ZK16(pc, word1, word2, wordsUsed);
    case _ZK12: return disasm_ZK12(pc, word1, word2, wordsUsed);
    case _ZK16E: return disasm_ZK16E(pc, word1, word2, wordsUsed);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}

// Maps a mnemonic to a type within the chosen family only, passing the instType output pointer
// through.
bool_t mnemonic2type(const char* mnemonic, inst_type_t* instType, inst_set_t instSet) {
    switch (instSet) {
    case _ZK14: return mnemonic2type_ZK14(mnemonic, instType);
    case _ZK16: return mnemonic2type_ZK16(mnemonic, instType);
    case _ZK12: return mnemonic2type_ZK12(mnemonic, instType);
    case _ZK16E: return mnemonic2type_ZK16E(mnemonic, instType);
    }
    _isaUnknownFamily(instSet, __FILE_NAME__, __LINE__);
}
