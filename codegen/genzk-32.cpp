// 32-bit data movement and arithmetic.  32-bit values always live in
// memory: the operands and the result are locations, handled byte by byte
// from byte 0 upwards.
#include <cstdio>
#include <cstring>

#include "codegen/genarith.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "frontend/pcode.h"
#include "frontend/types.h"
#include "instruction-set/instset.h"
#include "driver/cerror.h"

namespace {

const pcode_t* _pattern_variable(const genargs_t* a) {
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == I_VARIABLE) return a->pat[i];
    return nullptr;
}

// dst = a OP b byte by byte; the carry or borrow runs from byte 0 upwards.
void _binary32(const genargs_t* a, inst_type_t first, inst_type_t rest, const char* comment) {
    TAV_ASSERT(a->dst != nullptr);
    symbol_t* x = genKidSym(a->kids[0]);
    symbol_t* y = genKidSym(a->kids[1]);
    const int32_t xo = genKidOffset(a->kids[0]), yo = genKidOffset(a->kids[1]);
    for (int i = 0; i < 4; ++i) {
        // WREG = y, then x OP WREG: subtraction is x - y in every byte.
        // MOVFP and MOVWF leave the carry alone.
        genMovfp(y, yo + i, WREGsym, i == 0 ? comment : nullptr);
        genFileOp(i == 0 ? first : rest, x, xo + i, 0);
        genFileOp1(MOVWF, a->dst, a->dst_offset + i);
    }
}

// The four bytes of a location into the library registers named, byte 0 first.
void _stage(symbol_t* src, int32_t off, const char* const regs[4]) {
    for (int i = 0; i < 4; ++i) {
        genMovfp(src, off + i, WREGsym);
        genMovpf(WREGsym, genMathRegister(regs[i]), 0);
    }
}

void _library32(const genargs_t* a, const char* routine, const char* comment, const char* const result[4]) {
    static const char* const kA[4] = {"AARGB3", "AARGB2", "AARGB1", "AARGB0"};
    static const char* const kB[4] = {"BARGB3", "BARGB2", "BARGB1", "BARGB0"};
    TAV_ASSERT(a->dst != nullptr);
    _stage(genKidSym(a->kids[0]), genKidOffset(a->kids[0]), kA);
    _stage(genKidSym(a->kids[1]), genKidOffset(a->kids[1]), kB);
    char name[16];
    snprintf(name, sizeof name, "%s%c", routine, genIsSignedOpcode(a->node->opcode) ? 'S' : 'U');
    genCallMathRoutine(name, comment);
    if (a->dst == genMathRegister(result[0]) && a->dst_offset == 0) return;  // already in place
    for (int i = 0; i < 4; ++i) {
        genMovfp(genMathRegister(result[i]), 0, WREGsym);
        genStoreByte(a->dst, a->dst_offset + i);
    }
}

}  // namespace

void genAdd32bit(const genargs_t* a) { _binary32(a, ADDWF, ADDWFC, "32-bit add"); }
void genSub32bit(const genargs_t* a) { _binary32(a, SUBWF, SUBWFB, "32-bit subtract"); }
void genAnd32bit(const genargs_t* a) { _binary32(a, ANDWF, ANDWF, "32-bit and"); }
void genOr32bit(const genargs_t* a) { _binary32(a, IORWF, IORWF, "32-bit or"); }
void genXor32bit(const genargs_t* a) { _binary32(a, XORWF, XORWF, "32-bit xor"); }

void genMov32bit(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    symbol_t* src;
    int32_t off;
    if (a->nkids == 2 && strncmp(get_iopcode_name(a->node->opcode), "I_LD", 4) == 0) {
        // A store through a pointer: its value is the stored one.
        src = genKidSym(a->kids[1]);
        off = genKidOffset(a->kids[1]);
    } else if (a->nkids > 0 && genKidIs(a->kids[0], "aargF")) {
        // A float staged in the first argument is there, whatever place
        // the kid's own rule gave its node (an inner assignment's variable).
        src = genMathRegister("AARGB2");
        off = 0;
    } else if (a->nkids > 0) {
        src = genKidSym(a->kids[0]);
        off = genKidOffset(a->kids[0]);
    } else {
        const pcode_t* v = _pattern_variable(a);
        TAV_ASSERT(v != nullptr);
        src = v->value.symbol;
        off = v->value.offset;
    }
    if (src == a->dst && off == a->dst_offset) return;
    // A later kid already reduced to WREG (a shift count) outlives the copy.
    const bool keep = a->nkids > 1 && genKidIs(a->kids[a->nkids - 1], "wreg");
    if (keep) genFileOp1(MOVWF, PRODHsym, 0);
    genMoveBytes(a->dst, a->dst_offset, src, off, 4, "32-bit assignment");
    if (keep) genMovfp(PRODHsym, 0, WREGsym);
}

// An assignment whose value is used further (a 24- or 32-bit one, or a
// float): the kid's value goes into the pattern's variable (an automatic
// one, reached through FSR0) and into the node's own temporary, which the
// expression above reads.
void genMovKeepValue(const genargs_t* a) {
    const pcode_t* v = _pattern_variable(a);
    TAV_ASSERT(v != nullptr && a->nkids == 1);
    const int n = a->node->opcode == I_MOV24 ? 3 : 4;
    symbol_t* src = genKidSym(a->kids[0]);
    const int32_t off = genKidOffset(a->kids[0]);
    genMoveBytes(v->value.symbol, v->value.offset, src, off, n, n == 3 ? "24-bit assignment" : "32-bit assignment");
    if (a->dst && !(a->dst == src && a->dst_offset == off)) genMoveBytes(a->dst, a->dst_offset, src, off, n);
}

void genLoadConstant32bit(const genargs_t* a) {
    const pcode_t* k = nullptr;
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == I_CONSTANT32) k = a->pat[i];
    TAV_ASSERT(k != nullptr);
    const uint32_t value = static_cast<uint32_t>(genConstantValue(k));
    if (a->dst) {
        genSetBytes(a->dst, a->dst_offset, value, 4);
        return;
    }
    const pcode_t* v = _pattern_variable(a);
    TAV_ASSERT(v != nullptr);
    genSetBytes(v->value.symbol, v->value.offset, value, 4);
}

void genMul32bit(const genargs_t* a) {
    static const char* const kProduct[4] = {"AARGB7", "AARGB6", "AARGB5", "AARGB4"};
    _library32(a, "FXM3232", "call 32/32 multiply routine", kProduct);
}
void genDiv32bit(const genargs_t* a) {
    static const char* const kQuotient[4] = {"AARGB3", "AARGB2", "AARGB1", "AARGB0"};
    _library32(a, "FXD3232", "call 32/32 divide routine", kQuotient);
}
void genMod32bit(const genargs_t* a) {
    static const char* const kRemainder[4] = {"REMB3", "REMB2", "REMB1", "REMB0"};
    _library32(a, "FXD3232", "call 32/32 divide routine", kRemainder);
}
