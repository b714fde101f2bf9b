// 32-bit tests and comparisons, on the byte ladders of the 24-bit ones.
#include "codegen/genarith.h"
#include "codegen/ifzk.h"
#include "driver/cerror.h"

using namespace ifzk;

void genIf32Op(const genargs_t* a) {
    const iopcode_t op = a->node->opcode;
    if (op == I_EQ32S || op == I_EQ32U || op == I_NE32S || op == I_NE32U) {
        wide_differ(kid(a, 0), kid(a, 1), 0, 4);
        return;
    }
    const bool is_signed = op == I_LT32S || op == I_GT32S || op == I_LTE32S || op == I_GTE32S;
    wide_compare(a, kid(a, 0), kid(a, 1), 0, 4, is_signed);
}

void genIf32EqConstant(const genargs_t* a) {
    wide_differ(kid(a, 0), L(nullptr), static_cast<uint32_t>(genConstantValue(a->node->right)), 4);
}

void genTest32Bool(const genargs_t* a) {
    if (a->node->opcode == I_LD32_RAM8) {
        // A long stored through a near pointer, used as a condition: store
        // it, then test the value that was stored.
        genRam8Store32bit(a);
        wide_nonzero(kid(a, 1), 4);
        return;
    }
    wide_nonzero(kid(a, 0), 4);
}

// A long that FSR0 points at: its bytes ORed together in WREG.
void genTest32BoolIndirect(const genargs_t*) {
    movfp(L(INDF0sym), L(WREGsym));
    for (int i = 1; i < 4; ++i) {
        fd(INCF, L(FSR0sym), 1);
        fd(IORWF, L(INDF0sym), 0);
    }
    flippable(fb(BTFSS, L(ALUSTAsym), 2));  // Z from the last IORWF
}
