// 16-bit tests and comparisons.  A 16-bit register value is WREG (low byte)
// and FSR1 (high byte).
#include <utility>

#include "codegen/ifzk.h"
#include "driver/cerror.h"

using namespace ifzk;

namespace {

// The relation's shape: whether it is signed, whether the operands are
// subtracted in the other order (x > y as y < x), and whether it holds when
// the subtraction borrows (is "less") or when it does not.
struct relation16 {
    bool is_signed, swapped, holds_when_less;
};

relation16 _relation16(iopcode_t op) {
    switch (op) {
    case I_LT16U: return {false, false, true};
    case I_LT16S: return {true, false, true};
    case I_GTE16U: return {false, false, false};
    case I_GTE16S: return {true, false, false};
    case I_GT16U: return {false, true, true};
    case I_GT16S: return {true, true, true};
    case I_LTE16U: return {false, true, false};
    case I_LTE16S: return {true, true, false};
    default: TAV_ASSERT(!"16-bit comparison opcode"); return {};
    }
}

}  // namespace

namespace ifzk {

// After a subtraction chain a - b (or an addition that stands for one), the
// flags tell whether a < b: unsigned by the borrow (C clear), signed by the
// sign of the true difference, the result's top bit (in WREG) flipped on
// overflow.  One bit test then skips the consumer; it is the sequence's only
// transfer, so a change of sense flips it.
void less_test(const genargs_t* a, bool is_signed, bool holds_when_less) {
    // The consumer runs when the rule's condition holds (bool) or fails.
    const bool run_when_less = holds_when_less != yields_nbool(a);
    if (is_signed) {
        fb(BTFSC, L(ALUSTAsym), 3);  // OV
        lit(XORLW, 0x80);
        flippable(fb(run_when_less ? BTFSC : BTFSS, L(WREGsym), 7));
    } else {
        flippable(fb(run_when_less ? BTFSS : BTFSC, L(ALUSTAsym), 0));
    }
}

}  // namespace ifzk

// x op w, w in WREG:FSR1.  x > w subtracts x from w, staged in PRODL.
void genCmp16bitWREG16(const genargs_t* a) {
    const relation16 r = _relation16(a->node->opcode);
    const loc_t x = kid(a, 0);
    if (r.swapped) {
        f1(MOVWF, L(PRODLsym));
        movfp(x, L(WREGsym));
        fd(SUBWF, L(PRODLsym), 0);
        movfp(at(x, 1), L(WREGsym));
        fd(SUBWFB, L(FSR1sym), 0);
    } else {
        fd(SUBWF, x, 0);
        movfp(L(FSR1sym), L(WREGsym));
        fd(SUBWFB, at(x, 1), 0);
    }
    less_test(a, r.is_signed, r.holds_when_less);
}

// x op y: the subtraction stores nothing.
void genCmp16bit(const genargs_t* a) {
    const relation16 r = _relation16(a->node->opcode);
    loc_t x = kid(a, 0), y = kid(a, 1);
    if (r.swapped) std::swap(x, y);
    movfp(y, L(WREGsym));
    fd(SUBWF, x, 0);
    movfp(at(y, 1), L(WREGsym));
    fd(SUBWFB, at(x, 1), 0);
    less_test(a, r.is_signed, r.holds_when_less);
}

// x op k.  x > k and x <= k add ~k, that is subtract k + 1 without its
// overflow: the carry is set exactly when x > k, and the true sum's sign
// tells x <= k.  When the constant's low byte makes the low-byte step carry
// nothing (0 for a subtraction, 0xFF for the addition) the high bytes decide
// alone.
void genCmp16bitConstant(const genargs_t* a) {
    const relation16 r = _relation16(a->node->opcode);
    const uint32_t k = static_cast<uint32_t>(genConstantValue(a->node->right)) & 0xffff;
    const loc_t x = kid(a, 0);
    const bool add = r.swapped;  // x + ~k: "less" is x <= k, the opposite sense
    const uint32_t m = add ? ~k & 0xffff : k;
    const bool holds_when_less = add ? !r.holds_when_less : r.holds_when_less;
    if ((m & 0xff) == 0) {
        lit(MOVLW, m >> 8);
        fd(add ? ADDWF : SUBWF, at(x, 1), 0);
    } else {
        lit(MOVLW, m & 0xff);
        fd(add ? ADDWF : SUBWF, x, 0);
        lit(MOVLW, m >> 8);
        fd(add ? ADDWFC : SUBWFB, at(x, 1), 0);
    }
    less_test(a, r.is_signed, holds_when_less);
}

// x == w: the consumer runs as soon as a byte differs.
void genTestEq16bit(const genargs_t* a) {
    const loc_t x = kid(a, 0);
    sel(x.sym);
    raw1(CPFSEQ, x);
    rel_goto(3);
    movfp(L(FSR1sym), L(WREGsym));
    raw1(CPFSEQ, at(x, 1));
}

// x != 0: the consumer runs when either byte is non-zero.  The bytes ORed
// in WREG set Z; its test flips.
void genTest16bitBool(const genargs_t* a) {
    if (kid_in_wreg(a)) {
        fd(IORWF, L(FSR1sym), 0);
    } else {
        const loc_t x = kid(a, 0);
        movfp(x, L(WREGsym));
        fd(IORWF, at(x, 1), 0);
    }
    flippable(fb(BTFSS, L(ALUSTAsym), 2));
}

void genIs16bitNegative(const genargs_t* a) { fb(BTFSC, at(kid(a, 0), 1), 7); }

// !x as 0 or 1 in WREG.
void genTestNot16bit(const genargs_t* a) {
    if (kid_in_wreg(a)) {
        fd(IORWF, L(FSR1sym), 0);
    } else {
        const loc_t x = kid(a, 0);
        movfp(x, L(WREGsym));
        fd(IORWF, at(x, 1), 0);
    }
    lit(MOVLW, 0);
    fb(BTFSC, L(ALUSTAsym), 2);
    lit(MOVLW, 1);
    if (a->dst) f1(MOVWF, L(a->dst, a->dst_offset));
}
