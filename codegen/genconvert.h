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
void genOpFloat(const genargs_t* a);
void genOpFloatConstant(const genargs_t* a);
void genOpIndirectFloatConstant(const genargs_t* a);
void genTestFloat(const genargs_t* a);

// Converts a constant to the target's floating-point format and stores its
// four bytes at dst+offset.
void genLoadFloatConstant(symbol_t* dst, int32_t offset, constant_t value);
// Calls the floating-point routine of the operation (I_FADD, I_FSUB, I_FMUL, I_FDIV).
void genFloatMathLibCall(int op);
