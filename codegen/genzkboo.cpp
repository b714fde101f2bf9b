// A test turned into the value 0 or 1.  The sequences touch no banked
// register before their last instruction: the first one must directly follow
// the test's skip.
#include "codegen/ifzk.h"

using namespace ifzk;

namespace {

// A test that ends in a flippable bit test gives its value without jumps.
// The bit test becomes CLRF WREG (which touches no flag) and is repeated to
// skip a MOVLW 1; a test of WREG's top bit rotates that bit into bit 0.
bool _bit_to_wreg(bool next_is_true) {
    instruction_t* last = last_flippable();
    if (!last) return false;
    operand_t& f = last->data.ins.operand[0];
    const int bit = last->data.ins.operand[1].data.literal;
    symbol_t* const sym = f.data.variable.symbol;
    const int32_t off = f.data.variable.offset;
    // Whether the consumer, had there been one, would run when the bit is set.
    const bool set_is_true = (last->data.ins.opcode == BTFSC) == next_is_true;
    const bool of_wreg = sym == WREGsym && off == 0;
    if (of_wreg && bit != 7) return false;
    not_flippable(last);
    if (of_wreg) {
        last->data.ins.opcode = RLNCF;
        set_literal_operand(last, 1, 0);
        lit(ANDLW, 1);
        if (!set_is_true) lit(XORLW, 1);
        return true;
    }
    const inst_type_t skip = set_is_true ? BTFSC : BTFSS;
    const int32_t reloc = f.data.variable.reloc;
    last->data.ins.opcode = CLRF;
    set_variable_operand(last, 0, WREGsym, 0, RELOCT_F);
    set_literal_operand(last, 1, 1);
    // The bit's bank is still the one selected for the test.
    instruction_t* again = add_instruction(skip, nullptr);
    set_variable_operand(again, 0, sym, off, reloc);
    set_literal_operand(again, 1, bit);
    lit(MOVLW, 1);
    return true;
}

// The instruction after the test runs when the result is 1 (bool) or 0 (nbool).
void _to_wreg(bool next_is_true) {
    if (_bit_to_wreg(next_is_true)) return;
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
