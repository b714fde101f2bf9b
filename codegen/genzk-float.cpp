// Floating point through the math library: constants in the target's
// format, staging operands in the library's argument registers, the four
// operations, increments and decrements, and returning a constant.
//
// A float in the first argument is the four bytes from AARGB2 up (the
// exponent in AEXP), in the second those from BARGB2 up; results come back
// in the first.  The library keeps FSR0, FSR1, BSR and TBLPTR, and nothing
// else generated code may rely on (tools/tavsim/mathlib.md).
#include <cstring>

#include "codegen/float.h"
#include "codegen/genbranch.h"
#include "codegen/genconvert.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "frontend/conexpr.h"
#include "frontend/pcode.h"
#include "instruction-set/instset.h"
#include "driver/cerror.h"

namespace {

struct float_routine_t {
    int op;
    const char* routine;
    const char* comment;
};

const float_routine_t kArithmetic[] = {
    {I_FADD, "FPA32", "call floating point addition routine"},
    {I_FSUB, "FPS32", "call floating point subtraction routine"},
    {I_FMUL, "FPM32", "call floating point multiplication routine"},
    {I_FDIV, "FPD32", "call floating point division routine"},
};

const pcode_t* _float_constant(const genargs_t* a) {
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == I_CONSTANTF) return a->pat[i];
    return nullptr;
}

// Whether the code of tree p may call a function or a library routine:
// calls, multiplication, division and remainder, and every floating
// operation or conversion.
bool _may_call(const pcode_t* p) {
    if (!p) return false;
    const char* n = get_iopcode_name(p->opcode);
    const size_t len = strlen(n);
    const bool is_float_op = strncmp(n, "I_F", 3) == 0 && strncmp(n, "I_FREEREG", 9) != 0;
    const bool is_to_float = len > 3 && strcmp(n + len - 3, "TOF") == 0;
    const bool is_float_step = (strncmp(n, "I_PST", 5) == 0 || strncmp(n, "I_PRE", 5) == 0) && n[len - 1] == 'F';
    if (strstr(n, "CALL") || strstr(n, "MUL") || strstr(n, "DIV") || strstr(n, "MOD") || is_float_op || is_to_float ||
        is_float_step)
        return true;
    return _may_call(p->left) || _may_call(p->right);
}

bool _is_decrement(int opcode) { return opcode == I_PSTDECF || opcode == I_PREDECF; }

}  // namespace

bool genIsAt(symbol_t* sym, int32_t off, const char* reg) { return sym == genMathRegister(reg) && off == 0; }

void genStageFloat(symbol_t* src, int32_t off, const char* reg, const char* comment) {
    if (genIsAt(src, off, reg)) return;
    genMoveBytes(genMathRegister(reg), 0, src, off, 4, comment);
}

void genFetchFloat(symbol_t* dst, int32_t off) {
    if (!dst || genIsAt(dst, off, "AARGB2")) return;
    genMoveBytes(dst, off, genMathRegister("AARGB2"), 0, 4);
}

int aarg_kept(const genmatch_t* m, int cost, int) { return _may_call(m->pat[0]->right) ? GEN_NOFIT : cost; }

bool genRuleYields(const genargs_t* a, const char* nonterminal) {
    const char* text = genRuleText(a->rule);
    const size_t n = strlen(nonterminal);
    return text && strncmp(text, nonterminal, n) == 0 && text[n] == ':';
}

void genFloatResult(const genargs_t* a) {
    if (genRuleYields(a, "mathFresult") || genRuleYields(a, "aargF")) return;
    genFetchFloat(a->dst, a->dst_offset);
}

// A library result kept in memory: the node's location may have been
// changed by the rule above it, but the value is in the first argument.
void genStoreFloatResult(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    genFetchFloat(a->dst, a->dst_offset);
}

void genLoadFloatConstant(symbol_t* dst, int32_t offset, constant_t value) {
    TAV_ASSERT(dst != nullptr);
    genSetBytes(dst, offset, floatIEEE754toTVRN32(get_float_constant_value(value)), 4);
}

void genFloatMathLibCall(int op) {
    for (const float_routine_t& r : kArithmetic)
        if (r.op == op) {
            genCallMathRoutine(r.routine, r.comment);
            return;
        }
    TAV_ASSERT(!"floating-point operation");
}

// The float named by the pattern's variable, or held where the rule's kid
// left it (a register variable, a temporary), into the first argument.
void genLoadAARG(const genargs_t* a) {
    if (a->nkids > 0) {
        genStageFloat(genKidSym(a->kids[0]), genKidOffset(a->kids[0]), "AARGB2", nullptr);
        return;
    }
    const pcode_t* v = a->pat[0];
    genStageFloat(v->value.symbol, v->value.offset, "AARGB2", nullptr);
}

void genLoadBARG(const genargs_t* a) {
    genStageFloat(genKidSym(a->kids[0]), genKidOffset(a->kids[0]), "BARGB2", nullptr);
}

void genLoadAARG16(const genargs_t*) {
    genMovpf(WREGsym, genMathRegister("AARGB1"), 0);
    genMovpf(FSR1sym, genMathRegister("AARGB0"), 0);
}

// x op y: y is staged in the second argument already, or, when it is the
// result of a library call, still in the first, where x must go.
void genOpFloat(const genargs_t* a) {
    if (genKidIs(a->kids[1], "mathFresult")) genStageFloat(genMathRegister("AARGB2"), 0, "BARGB2", nullptr);
    genStageFloat(genKidSym(a->kids[0]), genKidOffset(a->kids[0]), "AARGB2", nullptr);
    genFloatMathLibCall(a->node->opcode);
    genFloatResult(a);
}

// x op constant, and the increments and decrements of a float variable
// (by 1.0), whose value is the variable's new value (pre) or old (post).
void genOpFloatConstant(const genargs_t* a) {
    const int opcode = a->node->opcode;
    const pcode_t* k = _float_constant(a);
    symbol_t* x = genKidSym(a->kids[0]);
    const int32_t xo = genKidOffset(a->kids[0]);
    genStageFloat(x, xo, "AARGB2", nullptr);
    if (k) {
        genLoadFloatConstant(genMathRegister("BARGB2"), 0, k->value.constant);
        genFloatMathLibCall(opcode);
        genFloatResult(a);
        return;
    }
    genSetBytes(genMathRegister("BARGB2"), 0, floatIEEE754toTVRN32(1.0f), 4);
    genFloatMathLibCall(_is_decrement(opcode) ? I_FSUB : I_FADD);
    symbol_t* aarg = genMathRegister("AARGB2");
    // An automatic variable was read into a copy (x): the stepped value
    // belongs in the variable itself, on the stack.
    const pcode_t* kid = a->kids[0];
    const bool copy = kid->opcode == I_VARIABLE && kid->value.symbol->storage_class == AUTO_CLASS;
    TAV_ASSERT(copy || kid->opcode == I_VARIABLE || kid->opcode == I_REG32);
    if (!genIsPostOpcode(opcode)) {
        if (copy)
            genMoveBytes(kid->value.symbol, kid->value.offset, aarg, 0, 4, "Store the stepped float");
        else
            genMoveBytes(x, xo, aarg, 0, 4, "Store the stepped float");
        genFloatResult(a);
        return;
    }
    // The variable takes the new value, the first argument the old one.
    for (int i = 0; i < 4; ++i) {
        genMovfp(aarg, i, PRODLsym, i == 0 ? "Exchange the stepped float with the old value" : nullptr);
        genMovfp(x, xo + i, WREGsym);
        genFileOp1(MOVWF, aarg, i);
        genMovpf(PRODLsym, x, xo + i);
    }
    if (copy) genMoveBytes(kid->value.symbol, kid->value.offset, x, xo, 4, "Store the stepped float");
    genFloatResult(a);
}

// (*p)++ and (*p)-- on a float; FSR0 (and, for a far pointer, BSR) point at
// it.  The bytes pass through core registers, which every bank reaches, so
// that selecting the library's bank never disturbs the pointer's; BSR waits
// in FSR1, which the library keeps.
void genOpIndirectFloatConstant(const genargs_t* a) {
    const int opcode = a->node->opcode;
    const bool post = genIsPostOpcode(opcode);
    symbol_t* const hold[4] = {PRODLsym, PRODHsym, TBLPTRLsym, TBLPTRHsym};
    genMovpf(BSRsym, FSR1sym, 0, "Increment a float var through a pointer");
    for (int i = 0; i < 4; ++i) {
        if (i > 0) genFileOp(INCF, FSR0sym, 0, 1);
        genMovpf(INDF0sym, hold[i], 0);
    }
    symbol_t* aarg = genMathRegister("AARGB2");
    for (int i = 0; i < 4; ++i) genMovpf(hold[i], aarg, i);
    if (post && a->dst)
        for (int i = 0; i < 4; ++i) genMovpf(hold[i], a->dst, a->dst_offset + i);
    genSetBytes(genMathRegister("BARGB2"), 0, floatIEEE754toTVRN32(1.0f), 4);
    genFloatMathLibCall(_is_decrement(opcode) ? I_FSUB : I_FADD);
    for (int i = 0; i < 4; ++i) genMovfp(aarg, i, hold[i]);
    if (!post && a->dst) genFetchFloat(a->dst, a->dst_offset);
    genMovpf(FSR1sym, BSRsym, 0, "Copy result back through pointer");
    genSetCurrentGPRbank(-1);
    genSetCurrentSFRbank(-1);
    for (int i = 3; i >= 0; --i) {
        genMovpf(hold[i], INDF0sym, 0);
        if (i > 0) genFileOp(DECF, FSR0sym, 0, 1);
    }
}

void genRetFloatLiteral(const genargs_t* a) {
    const uint32_t k = floatIEEE754toTVRN32(get_float_constant_value(a->node->left->value.constant));
    symbol_t* const regs[] = {FSR1sym, PRODLsym, PRODHsym};
    for (int i = 3; i >= 1; --i)
        genSetByte(regs[i - 1], 0, static_cast<uint8_t>(k >> (8 * i)),
                   i == 3 ? "return floating point literal" : nullptr);
    const uint8_t low = static_cast<uint8_t>(k);
    if (low == 0)
        genFileOp(CLRF, WREGsym, 0, 1);
    else if (low == 0xFF)
        genFileOp(SETF, WREGsym, 0, 1);
    else
        genLiteralOp(MOVLW, low);
    if (genCurrentFunctionNeedsStackCleanup())
        genGoto(genGetReturnLabel(), 0, nullptr);
    else
        add_instruction(RETURN, nullptr);
}
