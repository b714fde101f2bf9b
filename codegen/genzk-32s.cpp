// 32-bit increments, decrements, shifts by a variable count and the
// complement.  Each works on a location, byte 0 first.
#include "codegen/genarith.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "frontend/pcode.h"
#include "frontend/types.h"
#include "instruction-set/instset.h"
#include "driver/cerror.h"

namespace {

// x += k or x -= k, the carry or borrow running from byte 0 upwards; x is
// the pattern's static variable.
void _step32(const genargs_t* a, bool increment) {
    const pcode_t* v = a->pat[1];
    TAV_ASSERT(v && v->opcode == I_VARIABLE);
    symbol_t* x = v->value.symbol;
    const int32_t xo = v->value.offset;
    const uint32_t k = a->node->increment_size ? a->node->increment_size : 1;
    const char* comment = increment ? "Increment 32-bit quantity" : "Decrement 32-bit quantity";
    if (k == 1) {
        // INCF and DECF set the carry as the byte addition would.
        genFileOp(increment ? INCF : DECF, x, xo, 1, comment);
        genLiteralOp(MOVLW, 0);
        for (int i = 1; i < 4; ++i) genFileOp(increment ? ADDWFC : SUBWFB, x, xo + i, 1);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        genLiteralOp(MOVLW, static_cast<int32_t>((k >> (8 * i)) & 0xFF), i == 0 ? comment : nullptr);
        const inst_type_t op = i == 0 ? (increment ? ADDWF : SUBWF) : (increment ? ADDWFC : SUBWFB);
        genFileOp(op, x, xo + i, 1);
    }
}

// The value already copied into the rule's location is shifted there by
// the count in WREG; a zero count skips the loop.  A signed value shifted
// right keeps its sign, as the constant folder does.
void _shift32(const genargs_t* a, bool left) {
    if (!a->dst) return;  // a statement: the value is not wanted
    symbol_t* d = a->dst;
    const int32_t o = a->dst_offset;
    const bool arithmetic = !left && genIsSignedShift(a->node);
    genFileOp1(MOVWF, PRODLsym, 0, left ? "Shift 32-bit quantity to the left" : "Shift 32-bit quantity to the right");
    // The loop's jumps count words: the bank is selected before it.
    genBankSelect(d);
    genFileOp1(TSTFSZ, PRODLsym, 0, "Check for zero-bit shift");
    genRelativeGoto(2, "Branch to shifting code");
    const int body = arithmetic ? 9 : 7;  // the loop's words, carry set-up to the jump back
    genRelativeGoto(body + 1, "Branch around shifting code");
    genBitOp(BCF, ALUSTAsym, 0, 0);
    if (arithmetic) {
        // The sign goes into the carry (BTFSC then a one-word BSF).
        add_instruction(BTFSC, nullptr);
        instruction_t* t = genGetLastInstruction();
        set_variable_operand(t, 0, d, o + 3, RELOCT_F);
        set_literal_operand(t, 1, 7);
        genBitOp(BSF, ALUSTAsym, 0, 0);
    }
    for (int i = 0; i < 4; ++i) {
        const int byte = left ? i : 3 - i;
        genFileOp(left ? RLCF : RRCF, d, o + byte, 1, nullptr, false);
    }
    genFileOp(DECFSZ, PRODLsym, 0, 1);
    genRelativeGoto(-(body - 1));
}

}  // namespace

void genInc32bit(const genargs_t* a) { _step32(a, true); }
void genDec32bit(const genargs_t* a) { _step32(a, false); }
void genShiftLeft32bit(const genargs_t* a) { _shift32(a, true); }
void genShiftRight32bit(const genargs_t* a) { _shift32(a, false); }

void genNot32bit(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    symbol_t* x = genKidSym(a->kids[0]);
    const int32_t xo = genKidOffset(a->kids[0]);
    for (int i = 0; i < 4; ++i) {
        genFileOp(COMF, x, xo + i, 0, i == 0 ? "Complement a 32-bit value" : nullptr);
        genStoreByte(a->dst, a->dst_offset + i);
    }
}
