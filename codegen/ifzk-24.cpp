// 24-bit tests and comparisons (ROM24 pointers, unsigned), and the byte
// ladders and subtraction chains that the 32-bit ones share.
//
// A relational ladder walks from the most significant byte (for a ROM24
// pointer the word address's high byte, then its low byte, then the half).  Each byte but
// the last compares x against WREG with the high-byte instruction: when it
// skips, the bytes decide towards T1; otherwise CPFSEQ tells the other
// outcome (towards T2) from equality, which goes on to the next byte.  The
// last byte's instruction precedes the consumer.  T1 is the consumer for the
// exclusive forms and the instruction after it for the inclusive ones; T2
// the other.  Jumps are patched once the ladder is complete, so bank
// selections between the byte groups cost no correctness; none ever falls
// between a skip and the instruction it skips.
#include <utility>
#include <vector>

#include "codegen/ifzk.h"
#include "driver/cerror.h"

using namespace ifzk;

namespace {

void _load_byte(loc_t y, uint32_t k, int i) {
    if (y.sym)
        movfp(at(y, i), L(WREGsym));
    else
        lit(MOVLW, (k >> (8 * i)) & 0xff);
}

}  // namespace

namespace ifzk {

void wide_compare(const genargs_t* a, loc_t x, loc_t y, uint32_t k, int size, bool is_signed) {
    inst_type_t hi, lo;
    bool inclusive;
    switch (a->node->opcode) {
    case I_LT24:
    case I_LT32U:
    case I_LT32S:
        hi = CPFSGT;
        lo = CPFSLT;
        inclusive = false;
        break;
    case I_GT24:
    case I_GT32U:
    case I_GT32S:
        hi = CPFSLT;
        lo = CPFSGT;
        inclusive = false;
        break;
    case I_LTE24:
    case I_LTE32U:
    case I_LTE32S:
        hi = CPFSGT;
        lo = CPFSGT;
        inclusive = true;
        break;
    case I_GTE24:
    case I_GTE32U:
    case I_GTE32S:
        hi = CPFSLT;
        lo = CPFSLT;
        inclusive = true;
        break;
    default: TAV_ASSERT(!"wide comparison opcode"); return;
    }
    if (size == 4) {
        // A subtraction chain that stores nothing, x - y, or y - x for x > y
        // and x <= y; against a constant, x > k is x + ~k (see ifzk-16.cpp).
        const bool swapped = hi == CPFSLT ? !inclusive : inclusive;
        const bool add = swapped && !y.sym;
        if (swapped && y.sym) std::swap(x, y);
        if (add) k = ~k;
        for (int i = 0; i < size; ++i) {
            _load_byte(y, k, i);
            fd(add ? (i ? ADDWFC : ADDWF) : (i ? SUBWFB : SUBWF), at(x, i), 0);
        }
        // x < y and x > y hold when the subtraction borrows; x + ~k borrows
        // in the opposite sense.
        less_test(a, is_signed, !inclusive != add);
        return;
    }
    // Most significant byte first.  A 24-bit ROM pointer is a word address
    // (bytes 1 and 0) and then the half of the word (byte 2, its low bit).
    static const int kOrder24[] = {1, 0, 2}, kOrder32[] = {3, 2, 1, 0};
    const int* order = size == 3 ? kOrder24 : kOrder32;
    std::vector<instruction_t*> to_t1, to_t2;
    for (int j = 0; j < size; ++j) {
        const int i = order[j];
        _load_byte(y, k, i);
        loc_t xi = at(x, i);
        if (is_signed && j == 0) {
            fb(BTG, L(WREGsym), 7);
            movfp(xi, L(PRODLsym));
            fb(BTG, L(PRODLsym), 7);
            xi = L(PRODLsym);
        }
        sel(xi.sym);
        if (j == size - 1) {
            raw1(lo, xi);
            break;
        }
        raw1(hi, xi);
        rel_goto(2);
        to_t1.push_back(rel_goto(0));
        raw1(CPFSEQ, xi);
        to_t2.push_back(rel_goto(0));
    }
    // The consumer is the next record; the one after it is one word on.
    for (instruction_t* g : to_t1) land(g, inclusive ? 1 : 0);
    for (instruction_t* g : to_t2) land(g, inclusive ? 0 : 1);
}

void wide_differ(loc_t x, loc_t y, uint32_t k, int size) {
    std::vector<instruction_t*> out;
    for (int i = 0; i < size; ++i) {
        _load_byte(y, k, i);
        sel(x.sym);
        raw1(CPFSEQ, at(x, i));
        if (i < size - 1) out.push_back(rel_goto(0));
    }
    for (instruction_t* g : out) land(g, 0);
}

void wide_nonzero(loc_t x, int size) {
    movfp(x, L(WREGsym));
    for (int i = 1; i < size; ++i) fd(IORWF, at(x, i), 0);
    flippable(fb(BTFSS, L(ALUSTAsym), 2));  // Z: every byte is zero
}

}  // namespace ifzk

void genCmp24bit(const genargs_t* a) { wide_compare(a, kid(a, 0), kid(a, 1), 0, 3, false); }
void genTestEq24bit(const genargs_t* a) { wide_differ(kid(a, 0), kid(a, 1), 0, 3); }
void genTest24bitBool(const genargs_t* a) { wide_nonzero(kid(a, 0), 3); }
