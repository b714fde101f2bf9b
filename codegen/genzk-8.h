#pragma once
// Data-movement primitives shared by the emitters: reading a byte of a
// variable into WREG, writing WREG back, moving bytes between locations,
// storing constants, and calling a math-library routine.  Each primitive
// selects the variable's bank before the instruction that names it through
// the 8-bit file-register field.
//
// A location is a (symbol, byte offset) pair.  Static RAM variables are
// named directly; automatic variables are reached through FSR0/INDF0; ROM
// variables through the table pointer.
#include <cstdint>

#include "codegen/genlayer.h"
#include "codegen/genzk.h"
#include "frontend/symtbl.h"

// The core registers (WREG, FSRs, PROD, ALUSTA, ...) are the only operands
// that may go into the 5-bit p field of MOVFP/MOVPF: they are reached the
// same from every bank.  Near data has an 8-bit address within its bank and
// never goes there.
bool genIsCoreRegister(const symbol_t* sym);

// Core registers that carry the bytes of a value between a banked location
// and one reached through FSR0, whose bank must stay selected: PRODL, PRODH,
// TBLPTRL, TBLPTRH (interrupt functions save all four).
enum { GEN_SCRATCH_REGISTERS = 4 };
symbol_t* genScratchRegister(int i);

// A near pointer holds an 8-bit address and no bank.  When the pointer
// expression names the static object it points into (its address, plus an
// index or a member offset: no object straddles a bank), that object's bank
// is selected; otherwise the software stack's bank, where the automatic
// objects live and where the linker puts the stack with the objects whose
// near addresses become pointer values.  Called once FSR0 holds the
// pointer, before INDF0 is used; `pointer` is the pointer expression (the
// read's or store's left).
void genSelectNearPointerBank(const pcode_t* pointer);
// The static RAM object a near pointer expression points into, when the
// expression names one; else null.
symbol_t* genNearPointee(const pcode_t* pointer);
// Before a tree is reduced (null: after): finds the near addresses of static
// objects (I_REF_RAM8 nodes) that only serve reads and stores through them,
// where the object's own bank is selected.  Any other near address becomes a
// pointer value that reaches the stack's bank, and is written with the
// relocation that has the linker check the object lies there.
void genFindNearPointerBases(const pcode_t* tree);
bool genIsNearPointerBase(const pcode_t* ref);

// Where a reduced kid's value lives; its location must be set.
symbol_t* genKidSym(const pcode_t* kid);
int32_t genKidOffset(const pcode_t* kid);

// The nonterminal a kid was reduced to ("wreg", "loc8", "ref8nram", ...).
bool genKidIs(const pcode_t* kid, const char* nonterminal);

// Instruction builders.  Each selects the bank of a banked operand first.
// OP f, d (d = 0: WREG, 1: back into f).
// `select` false: the bank is known to be selected already; needed for the
// instruction after a skip, which must be a single word.
instruction_t* genFileOp(inst_type_t opcode, symbol_t* f, int32_t off, int d, const char* comment = nullptr,
                         bool select = true);
// OP f (MOVWF, MULWF, CPFSLT, TSTFSZ ...).
instruction_t* genFileOp1(inst_type_t opcode, symbol_t* f, int32_t off, const char* comment = nullptr);
// OP k.
instruction_t* genLiteralOp(inst_type_t opcode, int32_t k, const char* comment = nullptr);
// BCF/BSF/BTFSC/BTFSS f, b.
instruction_t* genBitOp(inst_type_t opcode, symbol_t* f, int32_t off, int bit, const char* comment = nullptr);
// GOTO to the instruction `words` words from this one.
instruction_t* genRelativeGoto(int32_t words, const char* comment = nullptr);

// MOVFP f, p: core register p = f (any RAM byte).
instruction_t* genMovfp(symbol_t* f, int32_t foff, symbol_t* p, const char* comment = nullptr);
// MOVPF p, f: f = core register p.
instruction_t* genMovpf(symbol_t* p, symbol_t* f, int32_t foff, const char* comment = nullptr);

// WREG = byte `off` of `sym` (static or automatic RAM, or ROM).
void genLoadByte(symbol_t* sym, int32_t off, const char* comment = nullptr);
// Byte `off` of `sym` = WREG; WREG is kept.  Static, automatic or ROM.
void genStoreByte(symbol_t* sym, int32_t off, const char* comment = nullptr);
// Byte `off` of `sym` = the constant byte k (CLRF, SETF or MOVLW/MOVWF).
void genSetByte(symbol_t* sym, int32_t off, uint8_t k, const char* comment = nullptr);
// n bytes from a static RAM location to any location, byte 0 first.
void genMoveBytes(symbol_t* dst, int32_t doff, symbol_t* src, int32_t soff, int n, const char* comment = nullptr);
// The n low bytes of `value` into a location, byte 0 first.
void genSetBytes(symbol_t* dst, int32_t doff, uint32_t value, int n, const char* comment = nullptr);

// Table pointer at the program word holding byte `off` of a ROM object.
void genPointAtRomByte(symbol_t* sym, int32_t off);
// TABLRD/TABLWT t, i, f and TLRD/TLWT t, f (`inc` unused for the latter);
// selects the bank of a banked f.
instruction_t* genTableOp(inst_type_t opcode, int half, int inc, symbol_t* f, int32_t foff = 0,
                          const char* comment = nullptr);

// The math library's register of that name ("AARGB0", "REMB1", ...).
symbol_t* genMathRegister(const char* name);
// MOVLW high(routine) / MOVFP WREG, PCLATH / LCALL routine.
void genCallMathRoutine(const char* routine, const char* comment);

// A node's opcode is a signed operation (its name ends in S, as I_DIV16S).
bool genIsSignedOpcode(int opcode);
// A right shift of a signed value (char, int, short, long): arithmetic.
bool genIsSignedShift(const pcode_t* node);
// WREG shifted by a constant count n, in WREG.
void genShiftWREG8(bool left, bool arithmetic, uint32_t n);
// A post-increment or post-decrement node.
bool genIsPostOpcode(int opcode);
