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

uint32_t _shift_count(const pcode_t* k) { return static_cast<uint32_t>(genConstantValue(k)) & 0xFF; }

// One pass of a shift by one bit over bytes lo..hi of a location: left
// from the low byte up, right from the high byte down.  The carry comes in
// clear, or (an arithmetic right shift) as the sign bit of the top byte.
void _shift32_pass(symbol_t* d, int32_t o, int lo, int hi, bool left, bool arithmetic) {
    if (arithmetic)
        genFileOp(RLCF, d, o + hi, 0);
    else
        genBitOp(BCF, ALUSTAsym, 0, 0);
    for (int i = 0; i <= hi - lo; ++i) genFileOp(left ? RLCF : RRCF, d, o + (left ? lo + i : hi - i), 1);
}

// dst = x shifted by a constant, straight-line: whole bytes move, the rest
// shifts through the carry a bit a pass.  The bytes move in the order that
// leaves x readable when dst is x itself.
void _shift32_constant(const genargs_t* a, bool left) {
    if (!a->dst) return;  // a statement: the value is not wanted
    symbol_t* d = a->dst;
    const int32_t o = a->dst_offset;
    symbol_t* x = genKidSym(a->kids[0]);
    const int32_t xo = genKidOffset(a->kids[0]);
    const bool arithmetic = !left && genIsSignedShift(a->node);
    const pcode_t* k = a->pat[a->npat - 1];
    TAV_ASSERT(k->opcode == I_CONSTANT8);
    uint32_t n = _shift_count(k);
    // A signed value shifted by its width or more is all sign bits.
    if (arithmetic && n > 31) n = 31;
    if (n >= 32) {
        for (int i = 0; i < 4; ++i) genFileOp(CLRF, d, o + i, 1, i == 0 ? "shift out every bit" : nullptr);
        return;
    }
    if (!left && n == 31) {
        // The top bit alone: 0 or 1, or for a signed value 0 or -1.
        genLiteralOp(MOVLW, 0, "shift right 32-bit by 31");
        genBitOp(BTFSC, x, xo + 3, 7);
        genLiteralOp(MOVLW, arithmetic ? 0xFF : 1);
        for (int i = 3; i >= 0; --i) {
            if (!arithmetic && i > 0)
                genFileOp(CLRF, d, o + i, 1);
            else
                genFileOp1(MOVWF, d, o + i);
        }
        return;
    }
    const int q = static_cast<int>(n / 8), r = static_cast<int>(n % 8);
    const bool same = d == x && o == xo;
    const char* comment = left ? "shift left 32-bit by a constant" : "shift right 32-bit by a constant";
    if (left) {
        for (int i = 3; i >= 0; --i) {
            if (i < q) {
                genFileOp(CLRF, d, o + i, 1, comment);
            } else if (!same || q > 0) {
                genMovfp(x, xo + i - q, WREGsym, comment);
                genFileOp1(MOVWF, d, o + i);
            }
            comment = nullptr;
        }
        for (int p = 0; p < r; ++p) _shift32_pass(d, o, q, 3, true, false);
        return;
    }
    if (!same || q > 0) {
        for (int i = 0; i + q <= 3; ++i) {
            genMovfp(x, xo + i + q, WREGsym, i == 0 ? comment : nullptr);
            genFileOp1(MOVWF, d, o + i);
        }
        if (q > 0 && arithmetic) {
            // x's top byte is still whole: the copy wrote below it.
            genLiteralOp(MOVLW, 0);
            genBitOp(BTFSC, x, xo + 3, 7);
            genLiteralOp(MOVLW, 0xFF);
        }
        for (int i = 4 - q; i <= 3; ++i) {
            if (arithmetic)
                genFileOp1(MOVWF, d, o + i);
            else
                genFileOp(CLRF, d, o + i, 1);
        }
    }
    for (int p = 0; p < r; ++p) _shift32_pass(d, o, 0, 3 - q, false, arithmetic);
}

}  // namespace

void genShiftLeft32bitConstant(const genargs_t* a) { _shift32_constant(a, true); }
void genShiftRight32bitConstant(const genargs_t* a) { _shift32_constant(a, false); }

// dst = (x << n) | (x >> (32 - n)), x the pattern's variable and dst a
// location of its own: the bytes rotate as they are copied, and the bits
// by passes through the carry, the first of them folded into the copy.  A
// rotation by 5 to 7 bits rotates one byte further and back right.
void genRotate32bitConstant(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    symbol_t* d = a->dst;
    const int32_t o = a->dst_offset;
    const pcode_t* x = nullptr;
    uint32_t n = 0;
    for (int i = 0; i < a->npat; ++i) {
        const pcode_t* p = a->pat[i];
        if (p->opcode == I_VARIABLE) x = p;
        if (p->opcode == I_SHL32) n = _shift_count(p->right);
    }
    TAV_ASSERT(x != nullptr);
    n &= 31;
    int q = static_cast<int>(n / 8), r = static_cast<int>(n % 8);
    const bool left = r <= 4;
    if (!left) {
        q = (q + 1) & 3;
        r = 8 - r;
    }
    symbol_t* xs = x->value.symbol;
    const int32_t xo = x->value.offset;
    auto src = [&](int i) { return xo + ((i - q) & 3); };  // x's byte that lands in dst byte i
    const char* comment = "rotate 32-bit by a constant";
    if (r == 0) {
        for (int i = 0; i < 4; ++i) {
            genMovfp(xs, src(i), WREGsym, i == 0 ? comment : nullptr);
            genFileOp1(MOVWF, d, o + i);
        }
        return;
    }
    // The bit that goes round first: the top of the rotated value's byte 3
    // (left), or the bottom of its byte 0 (right).
    genFileOp(left ? RLCF : RRCF, xs, src(left ? 3 : 0), 0, comment);
    for (int j = 0; j < 4; ++j) {
        const int i = left ? j : 3 - j;
        genFileOp(left ? RLCF : RRCF, xs, src(i), 0);
        genFileOp1(MOVWF, d, o + i);
    }
    for (int p = 1; p < r; ++p) {
        genFileOp(left ? RLCF : RRCF, d, o + (left ? 3 : 0), 0);
        for (int j = 0; j < 4; ++j) genFileOp(left ? RLCF : RRCF, d, o + (left ? j : 3 - j), 1);
    }
}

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
