#pragma once
// Conversions between integer sizes and to ROM pointers, floating-point
// arithmetic, comparisons and conversions through the math library.
//
// The emitters called by name from the selector's rules take the rule's
// operand record: the operands are where its kids and pattern nodes say.
#include <cstdint>

#include "codegen/genzk.h"

void genCmpFloat(const genargs_t* a);
void genCmpFloatConstant(const genargs_t* a);
void genCmpFloatWREG16(const genargs_t* a);
void genCvt16to32(const genargs_t* a);
void genCvt16toROM24(const genargs_t* a);
void genCvt24to32(const genargs_t* a);
void genCvt8to16(const genargs_t* a);
void genCvt8to32(const genargs_t* a);
void genCvt8toROM24(const genargs_t* a);
void genCvtFloatToInt(const genargs_t* a);
void genCvtIntToFloat(const genargs_t* a);
void genCvtWREGToFloat(const genargs_t* a);
void genLoadAARG(const genargs_t* a);
void genLoadAARG16(const genargs_t* a);
void genLoadBARG(const genargs_t* a);
void genStoreFloatResult(const genargs_t* a);
void genLoadAARG32(const genargs_t* a);
void genOpFloat(const genargs_t* a);
void genOpFloatConstant(const genargs_t* a);
void genOpIndirectFloatConstant(const genargs_t* a);
void genTestFloat(const genargs_t* a);

// Converts a constant to the target's floating-point format and stores its
// four bytes at dst+offset.
void genLoadFloatConstant(symbol_t* dst, int32_t offset, constant_t value);
// Calls the floating-point routine of the operation (I_FADD, I_FSUB, I_FMUL, I_FDIV).
void genFloatMathLibCall(int op);

// Helpers shared by the floating-point emitters.
// Whether (sym, off) is the library register `reg` ("AARGB2", ...).
bool genIsAt(symbol_t* sym, int32_t off, const char* reg);
// The four bytes of a float at (src, off) into the argument starting at
// `reg` ("AARGB2" or "BARGB2"), unless they are there already.
void genStageFloat(symbol_t* src, int32_t off, const char* reg, const char* comment);
// The float result of a library call into dst, unless dst is the first
// argument itself or null.
void genFetchFloat(symbol_t* dst, int32_t off);
// Whether the rule being reduced yields the nonterminal ("mathFresult", ...).
bool genRuleYields(const genargs_t* a, const char* nonterminal);
// The float result of a library call where the rule wants it: a rule
// yielding mathFresult or aargF leaves it in the first argument, where
// those values live whatever location the node was given.
void genFloatResult(const genargs_t* a);

// Cost function of the rules that compute their left float operand into the
// first argument before the right one: they fit only when the right
// operand's code calls nothing that may change the first argument.
int aarg_kept(const genmatch_t* m, int cost, int);
