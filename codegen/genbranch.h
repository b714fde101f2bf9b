#pragma once
// Tests, branches, calls, returns, switches and bit fields.
//
// The emitters called by name from the selector's rules take the rule's
// operand record: the operands are where its kids and pattern nodes say.
#include <cstdint>

#include "codegen/genzk.h"

void genAndBitsBool(const genargs_t* a);
void genArg16(const genargs_t* a);
void genArg24(const genargs_t* a);
void genArg32(const genargs_t* a);
void genArg8(const genargs_t* a);
void genBoolToLoc8(const genargs_t* a);
void genBoolToNBool(const genargs_t* a);
void genBoolToWbool(const genargs_t* a);
void genCmp16bit(const genargs_t* a);
void genCmp16bitConstant(const genargs_t* a);
void genCmp16bitWREG16(const genargs_t* a);
void genCmp24bit(const genargs_t* a);
void genCmp8bit(const genargs_t* a);
void genCopyBit(const genargs_t* a);
void genEq8bit(const genargs_t* a);
void genFarDirectCall(const genargs_t* a);
void genGetBitfield(const genargs_t* a);
void genIf32EqConstant(const genargs_t* a);
void genIf32Op(const genargs_t* a);
void genIndirectCall(const genargs_t* a);
void genIs16bitNegative(const genargs_t* a);
void genNBoolToLoc8(const genargs_t* a);
void genNBoolToBool(const genargs_t* a);
void genNBoolToWbool(const genargs_t* a);
void genNearDirectCall(const genargs_t* a);
void genNeq8bit(const genargs_t* a);
void genOrBitsBool(const genargs_t* a);
void genRet(const genargs_t* a);
void genRet24(const genargs_t* a);
void genRet32(const genargs_t* a);
void genRet32Literal(const genargs_t* a);
void genRet8Literal(const genargs_t* a);
void genRetFloatLiteral(const genargs_t* a);
void genSetBitFromConstant(const genargs_t* a);
void genSetBitfield(const genargs_t* a);
void genTest16bitBool(const genargs_t* a);
void genTest24bitBool(const genargs_t* a);
void genTest32Bool(const genargs_t* a);
void genTest32BoolIndirect(const genargs_t* a);
void genTest8bit(const genargs_t* a);
void genTest8bitBool(const genargs_t* a);
void genTestBitBool(const genargs_t* a);
void genTestEq16bit(const genargs_t* a);
void genTestEq24bit(const genargs_t* a);
void genTestNot16bit(const genargs_t* a);
void genTestNot8bit(const genargs_t* a);
void genToggleBit(const genargs_t* a);

// The jump of a test or an unconditional transfer: GOTO target+offset (a null
// target means offset words from this instruction).  Returns the record so
// that a logical operator can patch it.
struct instruction_tag* genGoto(symbol_t* target, int offset, const char* comment);
// Points the GOTO after a logical operator's left test f words before the
// instruction that follows the consumer.
void genLogicalFinish(struct instruction_tag* leftgoto, int f);
// The same for the selector's logical operators: the left test's GOTO
// reaches past the right test's last skip, so that skip no longer flips.
void genLogicalEnd(struct instruction_tag* leftgoto, int f);
void genSwitch8(int maxval, int firstval, symbol_t* casetable, symbol_t* defaulttarget, symbol_t* donetarget,
                int is_contiguous_flag);
void genCase8(int32_t val, symbol_t* target, int is_contiguous_flag);
// Before a function's trees are generated: finds the switch cases that only
// return a constant (the dispatch answers them with a RETLW) and the trees
// that nothing but the dispatch reaches then, which genSkipsTree names.  A
// null forest forgets the last function's findings.
void genPlanSwitchTables(list_t* forest);
bool genSkipsTree(const pcode_t* tree);

// Bytes pushed on the software stack for the call being built; stack
// addresses formed meanwhile step over them.
int genGetCurrentArgSize();
// The most bytes pushed for any one call since the last take: with the
// frame, what the function itself takes of the software stack.
int genTakeArgPeak();

// The switch emitters' and the call emitters' state at its start, for a new
// compilation in the same process.
void casezk_reset();
void genzkjmp_reset();
