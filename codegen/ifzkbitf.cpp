// Two one-bit tests combined by AND or OR: two skips back to back.  The
// second field's byte is first copied to WREG so that no bank selection
// falls between the skips.
#include "codegen/ifzk.h"

using namespace ifzk;

namespace {

struct bit_test {
    int bit;
    bool negated;
};

// The n-th tested field of the pattern, with its negation.
bit_test _bit(const genargs_t* a, int nth) {
    for (int i = 1; i < a->npat; ++i) {
        const pcode_t* p = a->pat[i];
        const bool neg = p->opcode == I_LNOT8;
        const pcode_t* f = neg ? p->left : p;
        if (f->opcode != I_GETBITF) continue;
        if (nth-- == 0) return {static_cast<int>(f->bit_field.start_bit), neg};
        if (neg) ++i;  // its field is the next pattern node
    }
    return {0, false};
}

// The first skip skips the second when `first_skip_if_true` matches the first
// test; the second skips the consumer when its test equals `second_skip_if`.
void _pair(const genargs_t* a, bool first_skip_if_true, bool second_skip_if_true) {
    const bit_test t0 = _bit(a, 0), t1 = _bit(a, 1);
    movfp(kid(a, 1), L(WREGsym));
    const loc_t x = kid(a, 0);
    sel(x.sym);
    // BTFSS skips when the bit is set: the test is true unless negated.
    const bool s0 = first_skip_if_true != t0.negated;
    rawfd(s0 ? BTFSS : BTFSC, x, t0.bit);
    const bool s1 = second_skip_if_true != t1.negated;
    rawfd(s1 ? BTFSS : BTFSC, L(WREGsym), t1.bit);
}

}  // namespace

// nbool for a && b: a false skips to the consumer; otherwise b true skips it.
void genAndBitsBool(const genargs_t* a) { _pair(a, false, true); }
// bool for a || b: a true skips to the consumer; otherwise b false skips it.
void genOrBitsBool(const genargs_t* a) { _pair(a, true, false); }
