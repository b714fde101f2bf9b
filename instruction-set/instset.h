#pragma once
// Instruction-set library: encoding, decoding, validation and disassembly of
// the program words of four instruction-set families, and the names of all
// instruction types.  Stands alone: it includes nothing from the rest of the
// compiler.
//
// Every operation exists once per family (suffix _ZK14, _ZK16, _ZK12, _ZK16E)
// and once as a family-neutral entry point taking the family last (before the
// operand number, for the forms that take one).  A family outside 1 to 4, a
// type the family lacks, a word matching no row of the family's table, or a
// request for an operand the type lacks stops the program with an assertion
// message naming the library's source module and line.
//
// Only the ZK16 table is carried.  The other families answer what their
// mnemonic lists tell (mnemonic2type, hasWord2); any other request to them is
// an internal error.

#include "proctbl.h"  // bool_t and inst_set_t

typedef int aux_type_t;  // relocation kind; -1 = not relocatable

// One value per mnemonic across all families, in alphabetical order from 1.
// 0 is no type.  WORD2 is the second word of a two-word instruction; BANKSEL
// and PAGESEL are pseudo-instructions with a name only.
enum inst_type_t : unsigned char {
    ADDLW = 1,
    ADDWF = 2,
    ADDWFC = 3,
    ANDLW = 4,
    ANDWF = 5,
    BC = 6,
    BCF = 7,
    BN = 8,
    BNC = 9,
    BNN = 10,
    BNOV = 11,
    BNZ = 12,
    BOV = 13,
    BRA = 14,
    BSF = 15,
    BTFSC = 16,
    BTFSS = 17,
    BTG = 18,
    BZ = 19,
    CALL = 20,
    CLRF = 21,
    CLRW = 22,
    CLRWDT = 23,
    COMF = 24,
    CPFSEQ = 25,
    CPFSGT = 26,
    CPFSLT = 27,
    DAW = 28,
    DCFSNZ = 29,
    DECF = 30,
    DECFSZ = 31,
    GOTO = 32,
    HALT = 33,
    INCF = 34,
    INCFSZ = 35,
    INFSNZ = 36,
    IORLW = 37,
    IORWF = 38,
    LCALL = 39,
    LFSR = 40,
    LOG = 41,
    MOVF = 42,
    MOVFF = 43,
    MOVFP = 44,
    MOVLB = 45,
    MOVLR = 46,
    MOVLW = 47,
    MOVPF = 48,
    MOVWF = 49,
    MULLW = 50,
    MULWF = 51,
    NEGF = 52,
    NEGW = 53,
    NOP = 54,
    OPTION = 55,
    PAUSE = 56,
    POP = 57,
    PUSH = 58,
    RCALL = 59,
    RESET = 60,
    RETFIE = 61,
    RETLW = 62,
    RETURN = 63,
    RLCF = 64,
    RLF = 65,
    RLNCF = 66,
    RRCF = 67,
    RRF = 68,
    RRNCF = 69,
    SETF = 70,
    SLEEP = 71,
    STOP = 72,
    SUBFWB = 73,
    SUBLW = 74,
    SUBWF = 75,
    SUBWFB = 76,
    SWAPF = 77,
    TABLRD = 78,
    TABLWT = 79,
    TBLRD = 80,
    TBLRDPOSTDEC = 81,
    TBLRDPOSTINC = 82,
    TBLRDPREINC = 83,
    TBLWT = 84,
    TBLWTPOSTDEC = 85,
    TBLWTPOSTINC = 86,
    TBLWTPREINC = 87,
    TLRD = 88,
    TLWT = 89,
    TRAP = 90,
    TRET = 91,
    TRIS = 92,
    TSTFSZ = 93,
    WORD2 = 94,
    XORLW = 95,
    XORWF = 96,
    BANKSEL = 97,
    PAGESEL = 98,
};

// The mnemonic of any type 1 to 98; any other value is an internal error.
const char* getInstName(inst_type_t type);

// Decodes a program word to its instruction type.  A word that matches no
// row of the family's table is an internal error (see isOpcodeValid).
inst_type_t getInstType(unsigned short opcode, inst_set_t instSet);
inst_type_t getInstType_ZK14(unsigned short opcode);
inst_type_t getInstType_ZK16(unsigned short opcode);
inst_type_t getInstType_ZK12(unsigned short opcode);
inst_type_t getInstType_ZK16E(unsigned short opcode);

// Writes the fixed bits of instType into *opcode.  Operand and don't-care
// bits are kept; for a type without operands the whole word is replaced.
void setInstType(unsigned short* opcode, inst_type_t instType, inst_set_t instSet);
void setInstType_ZK14(unsigned short* opcode, inst_type_t instType);
void setInstType_ZK16(unsigned short* opcode, inst_type_t instType);
void setInstType_ZK12(unsigned short* opcode, inst_type_t instType);
void setInstType_ZK16E(unsigned short* opcode, inst_type_t instType);

// Decode the word's current type, clear the operand's field and OR in the
// low bits of value that fit it (the rest is dropped).  Set the type first.
void setOperandOne(unsigned short* opcode, unsigned short value, inst_set_t instSet);
void setOperandOne_ZK14(unsigned short* opcode, unsigned short value);
void setOperandOne_ZK16(unsigned short* opcode, unsigned short value);
void setOperandOne_ZK12(unsigned short* opcode, unsigned short value);
void setOperandOne_ZK16E(unsigned short* opcode, unsigned short value);

void setOperandTwo(unsigned short* opcode, unsigned short value, inst_set_t instSet);
void setOperandTwo_ZK14(unsigned short* opcode, unsigned short value);
void setOperandTwo_ZK16(unsigned short* opcode, unsigned short value);
void setOperandTwo_ZK12(unsigned short* opcode, unsigned short value);
void setOperandTwo_ZK16E(unsigned short* opcode, unsigned short value);

void setOperandThree(unsigned short* opcode, unsigned short value, inst_set_t instSet);
void setOperandThree_ZK14(unsigned short* opcode, unsigned short value);
void setOperandThree_ZK16(unsigned short* opcode, unsigned short value);
void setOperandThree_ZK12(unsigned short* opcode, unsigned short value);
void setOperandThree_ZK16E(unsigned short* opcode, unsigned short value);

// The operand's field shifted down to bit 0; getOperand picks it by number
// (1 to 3).
unsigned short getOperandOne(unsigned short opcode, inst_set_t instSet);
unsigned short getOperandOne_ZK14(unsigned short opcode);
unsigned short getOperandOne_ZK16(unsigned short opcode);
unsigned short getOperandOne_ZK12(unsigned short opcode);
unsigned short getOperandOne_ZK16E(unsigned short opcode);

unsigned short getOperandTwo(unsigned short opcode, inst_set_t instSet);
unsigned short getOperandTwo_ZK14(unsigned short opcode);
unsigned short getOperandTwo_ZK16(unsigned short opcode);
unsigned short getOperandTwo_ZK12(unsigned short opcode);
unsigned short getOperandTwo_ZK16E(unsigned short opcode);

// Only the ZK16 form, for the simulator's decoder; any other caller reads
// the third operand with getOperand.
unsigned short getOperandThree_ZK16(unsigned short opcode);

unsigned short getOperand(unsigned short opcode, inst_set_t instSet, int n);
unsigned short getOperand_ZK14(unsigned short opcode, int n);
unsigned short getOperand_ZK16(unsigned short opcode, int n);
unsigned short getOperand_ZK12(unsigned short opcode, int n);
unsigned short getOperand_ZK16E(unsigned short opcode, int n);

// Whether the type has that operand; hasOperand decodes the word first.
bool_t hasOperandOne(inst_type_t type, inst_set_t instSet);
bool_t hasOperandOne_ZK14(inst_type_t type);
bool_t hasOperandOne_ZK16(inst_type_t type);
bool_t hasOperandOne_ZK12(inst_type_t type);
bool_t hasOperandOne_ZK16E(inst_type_t type);

bool_t hasOperandTwo(inst_type_t type, inst_set_t instSet);
bool_t hasOperandTwo_ZK14(inst_type_t type);
bool_t hasOperandTwo_ZK16(inst_type_t type);
bool_t hasOperandTwo_ZK12(inst_type_t type);
bool_t hasOperandTwo_ZK16E(inst_type_t type);

bool_t hasOperandThree(inst_type_t type, inst_set_t instSet);
bool_t hasOperandThree_ZK14(inst_type_t type);
bool_t hasOperandThree_ZK16(inst_type_t type);
bool_t hasOperandThree_ZK12(inst_type_t type);
bool_t hasOperandThree_ZK16E(inst_type_t type);

bool_t hasOperand(unsigned short opcode, inst_set_t instSet, int n);
bool_t hasOperand_ZK14(unsigned short opcode, int n);
bool_t hasOperand_ZK16(unsigned short opcode, int n);
bool_t hasOperand_ZK12(unsigned short opcode, int n);
bool_t hasOperand_ZK16E(unsigned short opcode, int n);

// Whether the type takes a second program word.
bool_t hasWord2(inst_type_t type, inst_set_t instSet);
bool_t hasWord2_ZK14(inst_type_t type);
bool_t hasWord2_ZK16(inst_type_t type);
bool_t hasWord2_ZK12(inst_type_t type);
bool_t hasWord2_ZK16E(inst_type_t type);

// Relocation kinds the tables suggest for each operand (-1: none).  The
// object layer chooses its own kinds and does not rely on these.
aux_type_t getOperandOneReloct(inst_type_t type, inst_set_t instSet);
aux_type_t getOperandOneReloct_ZK14(inst_type_t type);
aux_type_t getOperandOneReloct_ZK16(inst_type_t type);
aux_type_t getOperandOneReloct_ZK12(inst_type_t type);
aux_type_t getOperandOneReloct_ZK16E(inst_type_t type);

aux_type_t getOperandTwoReloct(inst_type_t type, inst_set_t instSet);
aux_type_t getOperandTwoReloct_ZK14(inst_type_t type);
aux_type_t getOperandTwoReloct_ZK16(inst_type_t type);
aux_type_t getOperandTwoReloct_ZK12(inst_type_t type);
aux_type_t getOperandTwoReloct_ZK16E(inst_type_t type);

aux_type_t getOperandThreeReloct(inst_type_t type, inst_set_t instSet);
aux_type_t getOperandThreeReloct_ZK14(inst_type_t type);
aux_type_t getOperandThreeReloct_ZK16(inst_type_t type);
aux_type_t getOperandThreeReloct_ZK12(inst_type_t type);
aux_type_t getOperandThreeReloct_ZK16E(inst_type_t type);

aux_type_t getWord2Reloct(inst_type_t type, inst_set_t instSet);
aux_type_t getWord2Reloct_ZK14(inst_type_t type);
aux_type_t getWord2Reloct_ZK16(inst_type_t type);
aux_type_t getWord2Reloct_ZK12(inst_type_t type);
aux_type_t getWord2Reloct_ZK16E(inst_type_t type);

aux_type_t getOperandReloct(unsigned short opcode, inst_set_t instSet, int n);
aux_type_t getOperandReloct_ZK14(unsigned short opcode, int n);
aux_type_t getOperandReloct_ZK16(unsigned short opcode, int n);
aux_type_t getOperandReloct_ZK12(unsigned short opcode, int n);
aux_type_t getOperandReloct_ZK16E(unsigned short opcode, int n);

aux_type_t getWord2Arg(inst_type_t type, inst_set_t instSet);
aux_type_t getWord2Arg_ZK14(inst_type_t type);
aux_type_t getWord2Arg_ZK16(inst_type_t type);
aux_type_t getWord2Arg_ZK12(inst_type_t type);
aux_type_t getWord2Arg_ZK16E(inst_type_t type);

// True when the word matches a row of the family's table.
bool_t isOpcodeValid(unsigned short opcode, inst_set_t instSet);
bool_t isOpcodeValid_ZK14(unsigned short opcode);
bool_t isOpcodeValid_ZK16(unsigned short opcode);
bool_t isOpcodeValid_ZK12(unsigned short opcode);
bool_t isOpcodeValid_ZK16E(unsigned short opcode);

// One instruction as text, in a static buffer that the next call overwrites:
// the mnemonic padded to ten columns, then the operands as 0x%x separated
// by commas.  *wordsUsed receives the number of program words taken.
const char* disasm(unsigned long pc, unsigned short word1, unsigned short word2, int* wordsUsed, inst_set_t instSet);
const char* disasm_ZK14(unsigned long pc, unsigned short word1, unsigned short word2, int* wordsUsed);
const char* disasm_ZK16(unsigned long pc, unsigned short word1, unsigned short word2, int* wordsUsed);
const char* disasm_ZK12(unsigned long pc, unsigned short word1, unsigned short word2, int* wordsUsed);
const char* disasm_ZK16E(unsigned long pc, unsigned short word1, unsigned short word2, int* wordsUsed);

// Looks a mnemonic up among the family's types, ignoring case.  Stores the
// type and returns 1, or returns 0 when the family has no such mnemonic.
bool_t mnemonic2type(const char* mnemonic, inst_type_t* instType, inst_set_t instSet);
bool_t mnemonic2type_ZK14(const char* mnemonic, inst_type_t* instType);
bool_t mnemonic2type_ZK16(const char* mnemonic, inst_type_t* instType);
bool_t mnemonic2type_ZK12(const char* mnemonic, inst_type_t* instType);
bool_t mnemonic2type_ZK16E(const char* mnemonic, inst_type_t* instType);
