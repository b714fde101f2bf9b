// 16-bit tests and comparisons.  A 16-bit register value is WREG (low byte)
// and FSR1 (high byte).
#include "codegen/ifzk.h"
#include "driver/cerror.h"

using namespace ifzk;

namespace {

// Compares location x with the value in WREG:FSR1.  The high bytes decide
// unless they are equal; then the low bytes do.  Signed values compare with
// both sign bits flipped, x through a copy in TBLPTR.
void _ladder16(const genargs_t* a, loc_t x) {
    const iopcode_t op = a->node->opcode;
    inst_type_t hi, lo;
    bool inclusive, is_signed;
    switch (op) {
    case I_LT16U:
    case I_LT16S:
        hi = CPFSGT;
        lo = CPFSLT;
        inclusive = false;
        break;
    case I_GT16U:
    case I_GT16S:
        hi = CPFSLT;
        lo = CPFSGT;
        inclusive = false;
        break;
    case I_LTE16U:
    case I_LTE16S:
        hi = CPFSGT;
        lo = CPFSGT;
        inclusive = true;
        break;
    case I_GTE16U:
    case I_GTE16S:
        hi = CPFSLT;
        lo = CPFSLT;
        inclusive = true;
        break;
    default: TAV_ASSERT(!"16-bit comparison opcode"); return;
    }
    is_signed = op == I_LT16S || op == I_GT16S || op == I_LTE16S || op == I_GTE16S;
    if (is_signed) {
        movfp(at(x, 1), L(TBLPTRHsym));
        fb(BTG, L(TBLPTRHsym), 7);
        movfp(x, L(TBLPTRLsym));
        f1(MOVWF, L(PRODLsym));
        fb(BTG, L(FSR1sym), 7);
        movfp(L(FSR1sym), L(WREGsym));
        x = L(TBLPTRLsym);
    } else {
        f1(MOVWF, L(PRODLsym));
        movfp(L(FSR1sym), L(WREGsym));
    }
    sel(x.sym);  // the whole ladder reaches one bank
    raw1(hi, at(x, 1));
    rel_goto(2);
    rel_goto(inclusive ? 6 : 5);  // high bytes decide: x is the larger (CPFSGT) or smaller
    raw1(CPFSEQ, at(x, 1));
    rel_goto(inclusive ? 3 : 4);  // high bytes decide the other way
    movfp(L(PRODLsym), L(WREGsym));
    raw1(lo, x);
}

}  // namespace

void genCmp16bitWREG16(const genargs_t* a) { _ladder16(a, kid(a, 0)); }

void genCmp16bit(const genargs_t* a) {
    const loc_t y = kid(a, 1);
    movfp(at(y, 1), L(FSR1sym));
    movfp(y, L(WREGsym));
    _ladder16(a, kid(a, 0));
}

void genCmp16bitConstant(const genargs_t* a) {
    const uint32_t k = static_cast<uint32_t>(genConstantValue(a->node->right));
    lit(MOVLW, (k >> 8) & 0xff);
    f1(MOVWF, L(FSR1sym));
    lit(MOVLW, k & 0xff);
    _ladder16(a, kid(a, 0));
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

// x != 0: the consumer runs when either byte is non-zero.
void genTest16bitBool(const genargs_t* a) {
    if (kid_in_wreg(a)) {
        movpf(L(WREGsym), L(WREGsym));
        fb(BTFSC, L(ALUSTAsym), 2);
        f1(TSTFSZ, L(FSR1sym));
        return;
    }
    const loc_t x = kid(a, 0);
    fd(CLRF, L(WREGsym), 1);
    sel(x.sym);
    rawfd(IORWF, x, 0);
    fb(BTFSC, L(ALUSTAsym), 2);
    raw1(TSTFSZ, at(x, 1));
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
