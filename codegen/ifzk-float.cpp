// Floating comparisons and the test of a float against zero.  The library's
// comparison routines answer in WREG: 1 when the relation holds, 0 when not
// (tools/tavsim/mathlib.md).  A comparison yields bool, so it ends with
// BTFSC WREG, 0: the consumer runs exactly when the relation holds.
#include "codegen/genconvert.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "frontend/pcode.h"
#include "instruction-set/instset.h"
#include "driver/cerror.h"

namespace {

struct relation_t {
    int op;
    const char* routine;
    const char* comment;
};

const relation_t kRelations[] = {
    {I_FEQ, "TAEQB32", "call floating point equality routine"},
    {I_FNE, "TANEB32", "call floating point inequality routine"},
    {I_FLT, "TALTB32", "call floating point less-than routine"},
    {I_FGT, "TAGTB32", "call floating point greater-than routine"},
    {I_FLTE, "TALEB32", "call floating point less-than equal routine"},
    {I_FGTE, "TAGEB32", "call floating point greater-than equal routine"},
};

// Both arguments are staged: call the relation's routine and test its answer.
void _compare(int op, inst_type_t skip) {
    for (const relation_t& r : kRelations)
        if (r.op == op) {
            genCallMathRoutine(r.routine, r.comment);
            genBitOp(skip, WREGsym, 0, 0);
            return;
        }
    TAV_ASSERT(!"floating-point relation");
}

void _stage_left(const genargs_t* a) {
    genStageFloat(genKidSym(a->kids[0]), genKidOffset(a->kids[0]), "AARGB2", nullptr);
}

}  // namespace

// locF op bargF: the right operand is in the second argument; the left one
// goes into the first now, after the right one (whose computation may take
// the first).  Staged by name, not through the node's place: a chain rule
// above (a relation used as an operand, loc8: wreg) gives the node a
// temporary of its own, which may be where the left operand already is.
void genCmpFloat(const genargs_t* a) {
    genStageFloat(genKidSym(a->kids[0]), genKidOffset(a->kids[0]), "AARGB2", "32-bit assignment");
    _compare(a->node->opcode, BTFSC);
}

// locF op locF.
void genCmpFloatWREG16(const genargs_t* a) {
    _stage_left(a);
    genStageFloat(genKidSym(a->kids[1]), genKidOffset(a->kids[1]), "BARGB2", nullptr);
    _compare(a->node->opcode, BTFSC);
}

// locF op constant.
void genCmpFloatConstant(const genargs_t* a) {
    const pcode_t* k = nullptr;
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == I_CONSTANTF) k = a->pat[i];
    TAV_ASSERT(k != nullptr);
    _stage_left(a);
    genLoadFloatConstant(genMathRegister("BARGB2"), 0, k->value.constant);
    _compare(a->node->opcode, BTFSC);
}

// !x: nbool, so the consumer runs when x is not zero (-0.0 is zero, a NaN
// is not).
void genTestFloat(const genargs_t* a) {
    genSetBytes(genMathRegister("BARGB2"), 0, 0, 4);
    _stage_left(a);
    _compare(I_FEQ, BTFSS);
}
