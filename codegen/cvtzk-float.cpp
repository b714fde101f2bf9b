// Conversions between integers and floating point through the math library.
// An integer argument sits in the first argument most significant byte
// first by name: 8 bits in AARGB0, 16 from AARGB1, 32 from AARGB3; the
// float comes back from AARGB2 up.
#include <cstdio>
#include <cstring>

#include "codegen/genconvert.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "frontend/pcode.h"
#include "instruction-set/instset.h"
#include "driver/cerror.h"

namespace {

struct width_t {
    int bytes;
    const char* low;  // the register of the integer's byte 0
    const char* to_float;
    const char* to_float_comment;
    const char* to_int;
    const char* to_int_comment;
};

const width_t kWidths[] = {
    {1, "AARGB0", "FLO0832", "call 8-bit int ->floating point conversion routine", "INT3208",
     "call floating point->8bit int conversion routine"},
    {2, "AARGB1", "FLO1632", "call 16-bit int ->floating point conversion routine", "INT3216",
     "call floating point->16-bit int conversion routine"},
    {4, "AARGB3", "FLO3232", "call 32-bit int ->floating point conversion routine", "INT3232",
     "call floating point->32-bit int conversion routine"},
};

// The integer width an I_I8STOF ... I_FTOI32U opcode names.
const width_t& _width(int opcode) {
    const char* n = get_iopcode_name(opcode);
    const int bits = strstr(n, "32") ? 32 : strstr(n, "16") ? 16 : 8;
    return kWidths[bits == 8 ? 0 : bits == 16 ? 1 : 2];
}

// An integer converted to float is signed when the opcode names a signed
// source (I_I8STOF, I_I16STOF, I_I32STOF).
bool _signed_source(int opcode) {
    return strncmp(get_iopcode_name(opcode), "I_I", 3) == 0 && strstr(get_iopcode_name(opcode), "STOF") != nullptr;
}

void _call_to_float(int opcode) {
    const width_t& w = _width(opcode);
    char name[16];
    snprintf(name, sizeof name, "%s%c", w.to_float, _signed_source(opcode) ? 'S' : 'U');
    genCallMathRoutine(name, w.to_float_comment);
}

}  // namespace

// The integer is staged by its own rule (aarg8, aarg16 or aarg); a 32-bit
// variable that serves as its own location is copied in here.
void genCvtIntToFloat(const genargs_t* a) {
    const width_t& w = _width(a->node->opcode);
    if (w.bytes == 4 && !genIsAt(genKidSym(a->kids[0]), genKidOffset(a->kids[0]), w.low))
        genMoveBytes(genMathRegister(w.low), 0, genKidSym(a->kids[0]), genKidOffset(a->kids[0]), 4);
    _call_to_float(a->node->opcode);
    genFloatResult(a);
}

void genLoadAARG32(const genargs_t* a) {
    symbol_t* src = genKidSym(a->kids[0]);
    const int32_t off = genKidOffset(a->kids[0]);
    if (!genIsAt(src, off, "AARGB3")) genMoveBytes(genMathRegister("AARGB3"), 0, src, off, 4);
}

void genCvtWREGToFloat(const genargs_t* a) {
    genMovpf(WREGsym, genMathRegister("AARGB0"), 0, "Convert WREG to floating point");
    _call_to_float(a->node->opcode);
    genFloatResult(a);
}

// The float is in the first argument; the routine truncates toward zero
// and leaves the low bytes of the integer, right for either signedness.
void genCvtFloatToInt(const genargs_t* a) {
    const width_t& w = _width(a->node->opcode);
    genCallMathRoutine(w.to_int, w.to_int_comment);
    symbol_t* low = genMathRegister(w.low);
    if (w.bytes == 1) {
        genMovfp(low, 0, WREGsym);
        return;
    }
    if (genRuleYields(a, "wreg16")) {
        genMovfp(low, 1, FSR1sym);
        genMovfp(low, 0, WREGsym);
        return;
    }
    if (genRuleYields(a, "aarg16") || genRuleYields(a, "aarg")) return;  // already in place
    TAV_ASSERT(a->dst != nullptr);
    genMoveBytes(a->dst, a->dst_offset, low, 0, w.bytes);
}
