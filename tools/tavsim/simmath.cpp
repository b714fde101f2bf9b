// The math library's stand-ins, computed on the host.  mathlib.md is the
// contract the code generator follows; keep the two in step.
#include "simmath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "simcore.h"

namespace {

enum _kind_t {
    MULTIPLY,  // AARG x BARG, the whole product in AARG
    DIVIDE,    // AARG / BARG: quotient in AARG, remainder in REMB
    FLOAT_OP,  // AARG op BARG in floating point, result in AARG
    COMPARE,   // AARG rel BARG in floating point, WREG = 1 or 0
    TO_FLOAT,  // integer in AARG to floating point in AARG
    TO_INT,    // floating point in AARG to an integer in AARG
};

enum _relation_t { NE, GE, GT, LE, LT, EQ };

struct _routine_t {
    const char* name;
    unsigned cycles;  // counted between the call and the RETURN
    _kind_t kind;
    unsigned bits;  // integer width
    bool isSigned;
    char op;          // + - * / of FLOAT_OP
    _relation_t rel;  // of COMPARE
};

// Every routine, in the order the compiler declares them.  The costs are
// those of plausible ZK16 code: multiplications built on the 8x8 hardware
// multiplier, shift-and-subtract divisions, floating point with a 24-bit
// mantissa.
const _routine_t kRoutines[] = {
    {"FXM0808U", 8, MULTIPLY, 8, false, 0, EQ},    {"FXM0808S", 14, MULTIPLY, 8, true, 0, EQ},
    {"FXD0808U", 70, DIVIDE, 8, false, 0, EQ},     {"FXD0808S", 85, DIVIDE, 8, true, 0, EQ},
    {"FXM1616U", 30, MULTIPLY, 16, false, 0, EQ},  {"FXM1616S", 40, MULTIPLY, 16, true, 0, EQ},
    {"FXD1616U", 240, DIVIDE, 16, false, 0, EQ},   {"FXD1616S", 270, DIVIDE, 16, true, 0, EQ},
    {"FXM3232U", 110, MULTIPLY, 32, false, 0, EQ}, {"FXM3232S", 130, MULTIPLY, 32, true, 0, EQ},
    {"FXD3232U", 900, DIVIDE, 32, false, 0, EQ},   {"FXD3232S", 950, DIVIDE, 32, true, 0, EQ},
    {"FPA32", 120, FLOAT_OP, 32, true, '+', EQ},   {"FPS32", 125, FLOAT_OP, 32, true, '-', EQ},
    {"FPD32", 420, FLOAT_OP, 32, true, '/', EQ},   {"FPM32", 110, FLOAT_OP, 32, true, '*', EQ},
    {"TANEB32", 30, COMPARE, 32, true, 0, NE},     {"TAGEB32", 30, COMPARE, 32, true, 0, GE},
    {"TAGTB32", 30, COMPARE, 32, true, 0, GT},     {"TALEB32", 30, COMPARE, 32, true, 0, LE},
    {"TALTB32", 30, COMPARE, 32, true, 0, LT},     {"TAEQB32", 30, COMPARE, 32, true, 0, EQ},
    {"FLO0832U", 40, TO_FLOAT, 8, false, 0, EQ},   {"FLO0832S", 45, TO_FLOAT, 8, true, 0, EQ},
    {"FLO1632U", 55, TO_FLOAT, 16, false, 0, EQ},  {"FLO1632S", 60, TO_FLOAT, 16, true, 0, EQ},
    {"FLO3232U", 80, TO_FLOAT, 32, false, 0, EQ},  {"FLO3232S", 85, TO_FLOAT, 32, true, 0, EQ},
    {"INT3208", 40, TO_INT, 8, true, 0, EQ},       {"INT3216", 55, TO_INT, 16, true, 0, EQ},
    {"INT3232", 80, TO_INT, 32, true, 0, EQ},
};
const int kRoutineCount = sizeof kRoutines / sizeof kRoutines[0];

const char* const kRegNames[SIM_MATH_REGS] = {
    "AARGB0", "AARGB1", "AARGB2", "AARGB3", "AARGB4", "AARGB5", "AARGB6", "AARGB7", "AEXP",
    "BARGB0", "BARGB1", "BARGB2", "BARGB3", "BEXP",   "REMB0",  "REMB1",  "REMB2",  "REMB3",
};

// n consecutive registers from first.
unsigned _run(int first, unsigned n) { return ((1u << n) - 1) << first; }

// A floating-point value's four bytes, from byte 0 (least significant) to
// the exponent byte.
const int kFloatA[4] = {SIM_AARGB2, SIM_AARGB1, SIM_AARGB0, SIM_AEXP};
const int kFloatB[4] = {SIM_BARGB2, SIM_BARGB1, SIM_BARGB0, SIM_BEXP};

unsigned char& _reg(sim_machine_t* m, int r) { return m->data[m->mathReg[r]]; }

// An n-byte integer held most significant byte first from register first.
uint64_t _getInt(sim_machine_t* m, int first, unsigned bytes) {
    uint64_t v = 0;
    for (unsigned i = 0; i < bytes; i++) v = v << 8 | _reg(m, first + (int)i);
    return v;
}

void _putInt(sim_machine_t* m, int first, unsigned bytes, uint64_t v) {
    for (unsigned i = bytes; i-- > 0;) {
        _reg(m, first + (int)i) = (unsigned char)v;
        v >>= 8;
    }
}

int64_t _signExtend(uint64_t v, unsigned bits) {
    uint64_t sign = 1ULL << (bits - 1);
    v &= (sign << 1) - 1;
    return (int64_t)(v ^ sign) - (int64_t)sign;
}

float _getFloat(sim_machine_t* m, const int regs[4]) {
    unsigned target = 0;
    for (int i = 3; i >= 0; i--) target = target << 8 | _reg(m, regs[i]);
    unsigned ieee = simFloatToIEEE(target);
    float f;
    std::memcpy(&f, &ieee, sizeof f);
    return f;
}

void _putFloat(sim_machine_t* m, float f) {
    unsigned ieee;
    std::memcpy(&ieee, &f, sizeof ieee);
    unsigned target = simFloatFromIEEE(ieee);
    for (int i = 0; i < 4; i++) _reg(m, kFloatA[i]) = (unsigned char)(target >> 8 * i);
}

// Truncates toward zero and keeps the low bits: in-range values of either
// signedness come out right; NaN gives 0 and the infinities saturate.
uint64_t _truncate(float f) {
    if (std::isnan(f)) return 0;
    double t = std::trunc((double)f);
    if (t >= 9223372036854775807.0) return (uint64_t)INT64_MAX;
    if (t <= -9223372036854775808.0) return (uint64_t)INT64_MIN;
    return (uint64_t)(int64_t)t;
}

void _divide(sim_machine_t* m, const _routine_t& r, unsigned address) {
    unsigned bytes = r.bits / 8;
    uint64_t mask = (r.bits == 64) ? ~0ULL : (1ULL << r.bits) - 1;
    uint64_t a = _getInt(m, SIM_AARGB0, bytes), b = _getInt(m, SIM_BARGB0, bytes);
    uint64_t q, rem;
    if (b == 0) {
        // What a shift-and-subtract division gives: all ones, the dividend
        // left over.
        q = mask;
        rem = a;
        if (m->divisionsByZero++ == 0) m->firstDivisionByZero = (unsigned short)address;
    } else if (r.isSigned) {
        // 64-bit host arithmetic: the most negative value divided by -1
        // wraps instead of trapping.  C's / and % truncate toward zero.
        int64_t sa = _signExtend(a, r.bits), sb = _signExtend(b, r.bits);
        q = (uint64_t)(sa / sb);
        rem = (uint64_t)(sa % sb);
    } else {
        q = a / b;
        rem = a % b;
    }
    _putInt(m, SIM_AARGB0, bytes, q & mask);
    _putInt(m, SIM_REMB0, bytes, rem & mask);
}

void _multiply(sim_machine_t* m, const _routine_t& r) {
    unsigned bytes = r.bits / 8;
    uint64_t a = _getInt(m, SIM_AARGB0, bytes), b = _getInt(m, SIM_BARGB0, bytes);
    uint64_t p;
    if (r.isSigned)
        p = (uint64_t)(_signExtend(a, r.bits) * _signExtend(b, r.bits));
    else
        p = a * b;
    _putInt(m, SIM_AARGB0, 2 * bytes, p);
}

float _floatOp(char op, float a, float b) {
    switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
    }
}

bool _compare(_relation_t rel, float a, float b) {
    switch (rel) {
    case NE: return a != b;
    case GE: return a >= b;
    case GT: return a > b;
    case LE: return a <= b;
    case LT: return a < b;
    default: return a == b;
    }
}

}  // namespace

const char* simMathRegName(int reg) { return kRegNames[reg]; }

int simMathFind(const char* name) {
    for (int i = 0; i < kRoutineCount; i++)
        if (std::strcmp(kRoutines[i].name, name) == 0) return i;
    return -1;
}

const char* simMathName(int routine) { return kRoutines[routine].name; }

unsigned simMathCycles(int routine) { return kRoutines[routine].cycles; }

unsigned simMathRegsNeeded(int routine) {
    const _routine_t& r = kRoutines[routine];
    unsigned bytes = r.bits / 8;
    unsigned floatA = _run(SIM_AARGB0, 3) | 1u << SIM_AEXP;
    unsigned floatB = _run(SIM_BARGB0, 3) | 1u << SIM_BEXP;
    switch (r.kind) {
    case MULTIPLY: return _run(SIM_AARGB0, 2 * bytes) | _run(SIM_BARGB0, bytes);
    case DIVIDE: return _run(SIM_AARGB0, bytes) | _run(SIM_BARGB0, bytes) | _run(SIM_REMB0, bytes);
    case FLOAT_OP:
    case COMPARE: return floatA | floatB;
    default:  // the conversions
        return floatA | _run(SIM_AARGB0, bytes);
    }
}

void simMathRun(sim_machine_t* m, int routine, unsigned address) {
    const _routine_t& r = kRoutines[routine];
    switch (r.kind) {
    case MULTIPLY: _multiply(m, r); break;
    case DIVIDE: _divide(m, r, address); break;
    case FLOAT_OP: _putFloat(m, _floatOp(r.op, _getFloat(m, kFloatA), _getFloat(m, kFloatB))); break;
    case COMPARE: m->data[SIM_WREG] = _compare(r.rel, _getFloat(m, kFloatA), _getFloat(m, kFloatB)) ? 1 : 0; break;
    case TO_FLOAT: {
        uint64_t v = _getInt(m, SIM_AARGB0, r.bits / 8);
        float f = r.isSigned ? (float)_signExtend(v, r.bits) : (float)v;
        _putFloat(m, f);
        break;
    }
    case TO_INT: {
        uint64_t v = _truncate(_getFloat(m, kFloatA));
        _putInt(m, SIM_AARGB0, r.bits / 8, v);
        break;
    }
    }
}

unsigned simFloatToIEEE(unsigned target) {
    unsigned exponent = target >> 24;
    unsigned sign = target >> 23 & 1;
    unsigned mantissa = target & 0x7FFFFF;
    return sign << 31 | exponent << 23 | mantissa;
}

unsigned simFloatFromIEEE(unsigned ieee) {
    unsigned sign = ieee >> 31;
    unsigned exponent = ieee >> 23 & 0xFF;
    unsigned mantissa = ieee & 0x7FFFFF;
    return exponent << 24 | sign << 23 | mantissa;
}
