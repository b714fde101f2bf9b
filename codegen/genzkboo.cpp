// A test turned into the value 0 or 1.  The sequences touch no banked
// register before their last instruction: the first one must directly follow
// the test's skip.
#include "codegen/ifzk.h"

using namespace ifzk;

namespace {

// The instruction after the test runs when the result is 1 (bool) or 0 (nbool).
void _to_wreg(bool next_is_true) {
    rel_goto(3);
    if (next_is_true) {
        fd(CLRF, L(WREGsym), 1);
        rel_goto(2);
        lit(MOVLW, 1);
    } else {
        lit(MOVLW, 1);
        rel_goto(2);
        fd(CLRF, L(WREGsym), 1);
    }
}

}  // namespace

// A change of sense: a test that ends in a flippable bit test flips it;
// any other gets a GOTO over its consumer.
void genNBoolToBool(const genargs_t*) {
    if (!flip_last_test()) genGoto(nullptr, 2, "Jump to TRUE clause");
}
void genBoolToNBool(const genargs_t*) {
    if (!flip_last_test()) genGoto(nullptr, 2, nullptr);
}

void genLogicalEnd(instruction_t* leftgoto, int f) {
    genLogicalFinish(leftgoto, f);
    not_flippable(genGetLastInstruction());
}

void genBoolToWbool(const genargs_t*) { _to_wreg(true); }
void genNBoolToWbool(const genargs_t*) { _to_wreg(false); }

// Through WREG and one store, so that the destination's bank selection
// comes after the branches.
void genBoolToLoc8(const genargs_t* a) {
    _to_wreg(true);
    f1(MOVWF, L(a->dst, a->dst_offset));
}
void genNBoolToLoc8(const genargs_t* a) {
    _to_wreg(false);
    f1(MOVWF, L(a->dst, a->dst_offset));
}
