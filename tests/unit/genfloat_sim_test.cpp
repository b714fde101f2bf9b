// Conversions, floating point and the math-library interface: the target's
// float format against host single precision, golden listings of the edge
// cases, and trees covered by the selector executed on the simulator core
// (the library routines are the simulator's stand-ins) against host results.
//
// After a deliberate change, refresh the listings with
//     bash scripts/refresh-golden.sh
// and read the diff before committing it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "golden.h"
#include "codegen/float.h"
#include "codegen/genlayer.h"
#include "codegen/genzk.h"
#include "codegen/mathzk.h"
#include "driver/cerror.h"
#include "driver/main.h"
#include "preprocessor/scan.h"
#include "frontend/conexpr.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "tests/unit/code_trees.h"
#include "tests/unit/sim_machine.h"

namespace {

uint32_t ieee_bits(float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

// The target pattern read back as a number, by the format's own layout:
// exponent in bits 31..24, sign in bit 23, mantissa in bits 22..0.
double decode_target(uint32_t t) {
    // The exponent is the whole top byte, so the shift needs no mask. For 0x7F000000 it gives
    // exponent 127 and mantissa 0, which decodes to 1.0 × 2^0 = 1.0.
    const int exponent = static_cast<int>(t >> 24);
    const bool negative = (t >> 23) & 1;
    const uint32_t mantissa = t & 0x7FFFFF;
    double v;
    // Exponent 255 means infinity when the mantissa is zero and NaN otherwise. Exponent 0 means a
    // denormal: the mantissa × 2^-149, with no implicit leading one. Any other exponent means
    // 1.mantissa × 2^(exponent − 127).
    if (exponent == 255)
        v = mantissa ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
    else if (exponent == 0)
        v = std::ldexp(static_cast<double>(mantissa), -149);
    else
        v = std::ldexp(1.0 + std::ldexp(static_cast<double>(mantissa), -23), exponent - 127);
    // The sign is applied last, so a zero pattern with bit 23 set decodes to -0.0. The signbit
    // check in the test relies on that.
    return negative ? -v : v;
}

// Each host float is converted to the target pattern and decoded again. The decoded value must
// equal the host value exactly. The sign is checked on its own, because EXPECT_EQ treats 0.0 and
// -0.0 as equal.
TEST(FloatFormat, ConstantsMatchHostSinglePrecision) {
    struct Case {
        const char* what;
        float value;
    } cases[] = {
        {"1.0", 1.0f},
        {"-2.0", -2.0f},
        {"0.0", 0.0f},
        {"-0.0", -0.0f},
        {"largest normal", FLT_MAX},
        {"-largest normal", -FLT_MAX},
        {"smallest normal", FLT_MIN},
        {"largest denormal", std::nextafter(FLT_MIN, 0.0f)},
        {"smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"-smallest denormal", -std::numeric_limits<float>::denorm_min()},
        {"0.1 (rounds)", static_cast<float>(0.1)},
        {"1/3 (rounds)", 1.0f / 3.0f},
        {"16777217 (rounds to even)", static_cast<float>(16777217.0)},
        {"1e-45 (rounds to the smallest denormal)", static_cast<float>(1e-45)},
        {"-123.456", -123.456f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"-infinity", -std::numeric_limits<float>::infinity()},
    };
    // The decode compares through double, which holds every single-precision value exactly. A
    // mismatch therefore means a wrong exponent, sign or mantissa, not rounding in the check.
    for (const Case& c : cases) {
        const uint32_t t = floatIEEE754toTVRN32(c.value);
        const double back = decode_target(t);
        EXPECT_EQ(back, static_cast<double>(c.value)) << c.what;
        EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << c.what;
        // The mantissa is the IEEE one, bit for bit.
        EXPECT_EQ(t & 0x7FFFFF, ieee_bits(c.value) & 0x7FFFFF) << c.what;
    }
    // NaN is kept out of the table because NaN never compares equal to itself. Here it is only
    // required to decode as some NaN.
    const uint32_t nan = floatIEEE754toTVRN32(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(decode_target(nan)));

    // Bytes 0 to 3, least significant first.
    EXPECT_EQ(floatIEEE754toTVRN32(1.0f), 0x7F000000u);   // 00 00 00 7F
    // -2.0 is 1.0 × 2^1, so the exponent byte is 127 + 1 = 0x80 and sign bit 23 is set, giving
    // 0x80800000.
    EXPECT_EQ(floatIEEE754toTVRN32(-2.0f), 0x80800000u);  // 00 00 80 80
    EXPECT_EQ(floatIEEE754toTVRN32(0.0f), 0u);
    // Negative zero differs from 0.0 only in the sign bit, bit 23.
    EXPECT_EQ(floatIEEE754toTVRN32(-0.0f), 0x00800000u);
}

// Listings in this file are compared with the golden files of the "genfloat" group.
void expect_golden(const std::string& name, const std::string& text) { expect_golden_listing("genfloat", name, text); }
using fx::listings;

// Each test builds trees, generates them and either reads the listing or runs it on a fresh
// Machine. TearDown frees the instruction list and trees, leaves the scope and calls tavcc_reset,
// so no state carries from one test to the next.
class Float : public ::testing::Test, protected fx::CodeTrees {
protected:
    void SetUp() override {
        yyfilename = "t.c";
        intSetProcessor(ZK121);
        intEnterFunctionScope();
        init_codegen();
        initialize_math_libraries();
        genBeginFunctionTemporaries(nullptr);
        genCreateInstructionList();
    }
    void TearDown() override {
        genFreeInstructionList();
        free_trees();
        intEndFunctionScope();
        tavcc_reset();
    }

    // A float constant node holds its value through make_float_constant, not in an integer field.
    // The node has no children.
    pcode_t* kf(float v) {
        pcode_t* p = op(I_CONSTANTF, nullptr, nullptr, FLOAT_TYPE);
        p->value.constant = make_float_constant(FLOAT_TYPE, v);
        return p;
    }
    // Variables are made at file scope, so the generated code reaches them by fixed addresses that
    // Machine::put and get can read and write.
    static symbol_t* sym(const char* name, basetype_t bt) { return file_variable(name, bt); }
    // An integer variable of the type, one per prefix and type.
    static symbol_t* int_sym(const char* prefix, const struct int_type_tag& t);

    // fx::generate_alone generates one tree by itself. listing() returns the text of whatever was
    // generated last, which several tests print when an expectation fails.
    static void generate(pcode_t* tree) { fx::generate_alone(tree); }
    static std::string listing() { return fx::instruction_listing(); }
};

// The width in bytes and signedness of each integer type the tests use.
typedef struct int_type_tag {
    basetype_t bt;
    int bytes;
    bool is_signed;
} int_type_t;

// The name joins the prefix, s or u, and the width in bits. For example, prefix "i" with kS16
// gives "is16".
symbol_t* Float::int_sym(const char* prefix, const int_type_t& t) {
    const std::string name = std::string(prefix) + (t.is_signed ? "s" : "u") + std::to_string(8 * t.bytes);
    return sym(name.c_str(), t.bt);
}
// The six integer types the conversion tests cover: signed and unsigned at 1, 2 and 4 bytes.
const int_type_t kS8{CHAR_TYPE, 1, true}, kU8{UNSIGNED_CHAR_TYPE, 1, false}, kS16{INT_TYPE, 2, true},
    kU16{UNSIGNED_TYPE, 2, false}, kS32{LONG_TYPE, 4, true}, kU32{UNSIGNED_LONG_TYPE, 4, false};

// Any width other than 1 or 2 bytes selects the 32-bit move.
iopcode_t mov_of(int bytes) { return bytes == 1 ? I_MOV8 : bytes == 2 ? I_MOV16 : I_MOV32; }

// The value of the low `bytes` bytes of v as the type reads it.
int64_t as_type(uint32_t v, const int_type_t& t) {
    // The value is truncated to the type's width, then sign- or zero-extended to 64 bits. For
    // example, 0x80 reads as -128 for kS8 and as 128 for kU8, and 0x12345678 reads as 0x5678 for
    // kS16.
    if (t.bytes == 1) return t.is_signed ? int64_t(int8_t(v)) : int64_t(uint8_t(v));
    if (t.bytes == 2) return t.is_signed ? int64_t(int16_t(v)) : int64_t(uint16_t(v));
    return t.is_signed ? int64_t(int32_t(v)) : int64_t(uint32_t(v));
}
// Four bytes are special-cased because 1u << 32 is undefined behaviour. Two bytes give (1 << 16) −
// 1 = 0xFFFF.
uint32_t mask_of(int bytes) { return bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1; }

// --- golden listings ---------------------------------------------------------

TEST_F(Float, EdgeCaseListings) {
    // Each label is paired with a lambda that builds its tree. fx::listings collects the output
    // for all of them, and the result is compared with the golden "edge" file.
    symbol_t* f = sym("f", FLOAT_TYPE);
    symbol_t* g = sym("g", FLOAT_TYPE);
    symbol_t* n = sym("n", INT_TYPE);
    symbol_t* c = sym("c", CHAR_TYPE);
    symbol_t* l = sym("l", LONG_TYPE);
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    // A float store is a 32-bit move typed FLOAT_TYPE.
    auto movf = [&](symbol_t* d, pcode_t* v) { return op(I_MOV32, var(d), v, FLOAT_TYPE); };
    expect_golden(
        "edge",
        listings({
            {"f = 1.0", [&] { return movf(f, kf(1.0f)); }},
            {"f = -2.0", [&] { return movf(f, kf(-2.0f)); }},
            {"f = 0.0 (four CLRF)", [&] { return movf(f, kf(0.0f)); }},
            {"n = c (signed char widened)", [&] { return op(I_MOV16, var(n), op(I_I8STOI16S, var(c)), INT_TYPE); }},
            {"n = c + n (the widened char in WREG16)",
             [&] {
                 // The char addition is computed first, so the widening works on a register value
                 // rather than a variable. Its label says this case widens in WREG16.
                 return op(I_MOV16, var(n), op(I_ADD16S, op(I_I8STOI16S, op(I_ADD8S, var(c), var(x))), var(n)),
                           INT_TYPE);
             }},
            {"l = c", [&] { return op(I_MOV32, var(l), op(I_I8STOI32S, var(c)), LONG_TYPE); }},
            {"l = n", [&] { return op(I_MOV32, var(l), op(I_I16STOI32S, var(n)), LONG_TYPE); }},
            {"f = f + g", [&] { return movf(f, op(I_FADD, var(f), var(g), FLOAT_TYPE)); }},
            {"f = f * g - 2.5",
             [&] { return movf(f, op(I_FSUB, op(I_FMUL, var(f), var(g), FLOAT_TYPE), kf(2.5f), FLOAT_TYPE)); }},
            {"x = f < g", [&] { return op(I_MOV8, var(x), op(I_FLT, var(f), var(g))); }},
            {"x = !f", [&] { return op(I_MOV8, var(x), op(I_LNOTF, var(f))); }},
            {"f = n", [&] { return movf(f, op(I_I16STOF, var(n), nullptr, FLOAT_TYPE)); }},
            {"l = f", [&] { return op(I_MOV32, var(l), op(I_FTOI32S, var(f)), LONG_TYPE); }},
            {"g = f++", [&] { return movf(g, op(I_PSTINCF, var(f), nullptr, FLOAT_TYPE)); }},
        }));
}

// --- executed ---------------------------------------------------------------

TEST_F(Float, IntegerWideningAndNarrowingKeepTheValue) {
    struct Conv {
        iopcode_t opcode;
        int_type_t from, to;
    } convs[] = {
        {I_I8STOI16S, kS8, kS16},   {I_I8STOI16U, kS8, kU16},   {I_I8UTOI16S, kU8, kS16},   {I_I8UTOI16U, kU8, kU16},
        {I_I8STOI32S, kS8, kS32},   {I_I8STOI32U, kS8, kU32},   {I_I8UTOI32S, kU8, kS32},   {I_I8UTOI32U, kU8, kU32},
        {I_I16STOI32S, kS16, kS32}, {I_I16STOI32U, kS16, kU32}, {I_I16UTOI32S, kU16, kS32}, {I_I16UTOI32U, kU16, kU32},
        {I_I16STOI8S, kS16, kS8},   {I_I16UTOI8U, kU16, kU8},   {I_I32STOI8S, kS32, kS8},   {I_I32UTOI8U, kU32, kU8},
        {I_I32STOI16S, kS32, kS16}, {I_I32UTOI16U, kU32, kU16}, {I_I16STOI16U, kS16, kU16}, {I_I32UTOI32S, kU32, kS32},
    };
    // The values sit on each width's sign and carry boundaries. 0x7F/0x80 and 0x7FFF/0x8000 switch
    // sign, and 0xFF, 0x100 and 0xFFFF cross byte boundaries.
    const uint32_t values[] = {0,      1,      0x7F,   0x80,       0xFF,       0x100,
                               0x7FFF, 0x8000, 0xFFFF, 0x12345678, 0x80000000, 0xFFFFFFFF};
    for (const Conv& cv : convs) {
        symbol_t* src = int_sym("i", cv.from);
        symbol_t* dst = int_sym("r", cv.to);
        for (uint32_t v : values) {
            // The generated code is dst = (to-type) src. The move's width follows the destination
            // type.
            generate(op(mov_of(cv.to.bytes), var(dst), op(cv.opcode, var(src), nullptr, cv.to.bt), cv.to.bt));
            Machine mc;
            mc.put(src, v, cv.from.bytes);
            // The destination is pre-filled with a pattern that no expected result matches at
            // every byte. A byte the conversion fails to write therefore shows up in the
            // comparison.
            mc.put(dst, 0xA5A5A5A5, cv.to.bytes);
            mc.run();
            // The expected result reads v as the source type, then keeps the destination's width.
            // For example, I_I8STOI16U of 0x80 gives -128, masked to 0xFF80.
            const uint32_t want = static_cast<uint32_t>(as_type(v, cv.from)) & mask_of(cv.to.bytes);
            EXPECT_EQ(mc.get(dst, cv.to.bytes), want) << get_iopcode_name(cv.opcode) << " of " << std::hex << v;
        }
    }
}

// A signed char -1 widened in WREG16 sets FSR1, the high byte, to 255.
TEST_F(Float, SignedCharWidenedInWreg16) {
    // The listing is searched for the bit-7 test of WREG followed by a SETF of FSR1. The machine
    // run then checks that the sign actually reaches the high byte.
    symbol_t* n = sym("n", INT_TYPE);
    symbol_t* c = sym("c", CHAR_TYPE);
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    // These values cover both signs and both edges of the char range.
    for (uint32_t v : {0xFFu, 0x80u, 0x7Fu, 0u}) {
        // (c + x) is computed in WREG, so its widening runs in WREG16.
        generate(op(I_MOV16, var(n), op(I_ADD16S, op(I_I8STOI16S, op(I_ADD8S, var(c), var(x))), var(n)), INT_TYPE));
        const std::string text = listing();
        // The SETF search starts after the test, so it must find a SETF that comes later in the
        // listing than the bit test.
        const size_t test = text.find("BTFSC \tWREG,\t0x7");
        ASSERT_NE(test, std::string::npos) << text;
        EXPECT_NE(text.find("SETF  \tFSR1,\t0x1", test), std::string::npos) << text;
        Machine mc;
        mc.put(c, v, 1);
        mc.put(x, 0, 1);
        mc.put(n, 0, 2);
        mc.run();
        // With x = 0 and n = 0, n ends as c widened. For example, 0xFF reads as -1 and widens to
        // 0xFFFF, while 0x7F stays 0x007F.
        EXPECT_EQ(mc.get(n, 2), uint32_t(int16_t(int8_t(v))) & 0xFFFF) << v;
    }
}

// Twenty values: both zeros, small integers and halves, integer-range edges, the largest and
// smallest magnitudes, an inexact 0.1, both infinities and NaN. The tests combine them in pairs,
// 400 per operator and form.
const float kBoundaries[] = {
    0.0f,
    -0.0f,
    1.0f,
    -1.0f,
    0.5f,
    1.5f,
    -2.5f,
    3.0f,
    100.75f,
    -32768.0f,
    65535.0f,
    16777216.0f,
    FLT_MAX,
    -FLT_MAX,
    FLT_MIN,
    std::numeric_limits<float>::denorm_min(),
    0.1f,
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
};

// Reads the four target bytes, converts them to the IEEE pattern with simFloatToIEEE, and
// reinterprets the bits as a host float.
float get_float(Machine& mc, const symbol_t* s) {
    const uint32_t ieee = simFloatToIEEE(mc.get(s, 4));
    float f;
    memcpy(&f, &ieee, sizeof f);
    return f;
}
// Stores a host float in the target's format through floatIEEE754toTVRN32.
void put_float(Machine& mc, const symbol_t* s, float f) { mc.put(s, floatIEEE754toTVRN32(f), 4); }

// Equal as IEEE results are: the same bits, or both NaN.
::testing::AssertionResult same_float(float got, float want) {
    // Any NaN matches any NaN, whatever its payload. Every other value must match bit for bit, so
    // 0.0 against -0.0 fails.
    if ((std::isnan(got) && std::isnan(want)) || ieee_bits(got) == ieee_bits(want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << " want " << want;
}

// Every form computes a op b with the same numbers, because c is set to 1.0 and multiplying by one
// returns the operand unchanged. That holds even for infinities, NaN and denormals. The host
// result x op y is therefore the expected value in all five forms.
TEST_F(Float, OperatorsComputeAsTheHostDoes) {
    symbol_t* f = sym("f", FLOAT_TYPE);
    symbol_t* a = sym("a", FLOAT_TYPE);
    symbol_t* b = sym("b", FLOAT_TYPE);
    symbol_t* c = sym("c4", FLOAT_TYPE);
    struct Op {
        const char* name;
        iopcode_t opcode;
        std::function<float(float, float)> host;
    } ops[] = {
        {"+", I_FADD, [](float x, float y) { return x + y; }},
        {"-", I_FSUB, [](float x, float y) { return x - y; }},
        {"*", I_FMUL, [](float x, float y) { return x * y; }},
        {"/", I_FDIV, [](float x, float y) { return x / y; }},
    };
    // The right operand a variable, a constant, or itself a library result
    // (b * c with c = 1), which changes the first argument; and the left
    // operand a library result (a * c) with a variable or a constant.
    for (const Op& o : ops) {
        // Form 0 is a op b; form 1 is a op constant; form 2 is a op (b*c). Forms 3 and 4 are (a*c)
        // op b and (a*c) op constant.
        for (int form = 0; form < 5; ++form) {
            for (float x : kBoundaries) {
                for (float y : kBoundaries) {
                    // In forms 1 and 4, y is baked into the tree as a constant. b is still stored,
                    // but the code does not read it.
                    pcode_t* right = form == 0 || form == 3   ? var(b)
                                     : form == 1 || form == 4 ? kf(y)
                                                              : op(I_FMUL, var(b), var(c), FLOAT_TYPE);
                    pcode_t* left = form < 3 ? var(a) : op(I_FMUL, var(a), var(c), FLOAT_TYPE);
                    // Each iteration generates and runs afresh: f = left op right, with inputs
                    // placed on a new Machine.
                    generate(op(I_MOV32, var(f), op(o.opcode, left, right, FLOAT_TYPE), FLOAT_TYPE));
                    Machine mc;
                    put_float(mc, a, x);
                    put_float(mc, b, y);
                    put_float(mc, c, 1.0f);
                    mc.run();
                    EXPECT_TRUE(same_float(get_float(mc, f), o.host(x, y)))
                        << x << " " << o.name << " " << y << " form " << form;
                }
            }
        }
    }
}

// (a * b) op (c * d): both operands come from the library.
TEST_F(Float, BothOperandsLibraryResults) {
    // The inputs are a = 6.0, b = 1.5 and one = 1.0, so the operands reach the operator as 6.0 and
    // 1.5. Every expected result is exact: 7.5, 4.5, 9.0 and 4.0.
    symbol_t* f = sym("f", FLOAT_TYPE);
    symbol_t* a = sym("a", FLOAT_TYPE);
    symbol_t* b = sym("b", FLOAT_TYPE);
    symbol_t* one = sym("one", FLOAT_TYPE);
    for (iopcode_t o : {I_FADD, I_FSUB, I_FMUL, I_FDIV}) {
        generate(
            op(I_MOV32, var(f),
               op(o, op(I_FMUL, var(a), var(one), FLOAT_TYPE), op(I_FMUL, var(b), var(one), FLOAT_TYPE), FLOAT_TYPE),
               FLOAT_TYPE));
        Machine mc;
        put_float(mc, a, 6.0f);
        put_float(mc, b, 1.5f);
        put_float(mc, one, 1.0f);
        mc.run();
        // The exact results let the expected value be written as a literal, with no host
        // computation.
        const float want = o == I_FADD ? 7.5f : o == I_FSUB ? 4.5f : o == I_FMUL ? 9.0f : 4.0f;
        EXPECT_TRUE(same_float(get_float(mc, f), want)) << get_iopcode_name(o);
    }
}

// x is pre-set to 0x55 in the pairwise loop, so the comparison must store exactly 1 or 0. With NaN
// on either side, the host answers false for every relation except !=.
TEST_F(Float, ComparisonsAnswerAsTheHostDoes) {
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    symbol_t* a = sym("a", FLOAT_TYPE);
    symbol_t* b = sym("b", FLOAT_TYPE);
    symbol_t* one = sym("one", FLOAT_TYPE);
    struct Rel {
        iopcode_t opcode;
        std::function<bool(float, float)> host;
    } rels[] = {
        {I_FEQ, [](float p, float q) { return p == q; }},  {I_FNE, [](float p, float q) { return p != q; }},
        {I_FLT, [](float p, float q) { return p < q; }},   {I_FGT, [](float p, float q) { return p > q; }},
        {I_FLTE, [](float p, float q) { return p <= q; }}, {I_FGTE, [](float p, float q) { return p >= q; }},
    };
    for (const Rel& r : rels) {
        // The right operand a variable, a constant, or a library result.
        for (int form = 0; form < 3; ++form) {
            for (float p : kBoundaries) {
                for (float q : kBoundaries) {
                    // Form 0 compares with a variable, form 1 with a constant baked into the tree,
                    // and form 2 with b * one computed by the library.
                    pcode_t* right = form == 0 ? var(b) : form == 1 ? kf(q) : op(I_FMUL, var(b), var(one), FLOAT_TYPE);
                    generate(op(I_MOV8, var(x), op(r.opcode, var(a), right)));
                    Machine mc;
                    put_float(mc, a, p);
                    put_float(mc, b, q);
                    put_float(mc, one, 1.0f);
                    mc.put(x, 0x55, 1);
                    mc.run();
                    EXPECT_EQ(mc.get(x, 1), r.host(p, q) ? 1u : 0u)
                        << p << " " << get_iopcode_name(r.opcode) << " " << q << " form " << form;
                }
            }
        }
    }
    // !a: true for both zeros, false for NaN.
    for (float p : kBoundaries) {
        // The host test p == 0.0f is true for both 0.0 and -0.0 and false for NaN. The generated
        // !a must agree.
        generate(op(I_MOV8, var(x), op(I_LNOTF, var(a))));
        Machine mc;
        put_float(mc, a, p);
        mc.run();
        EXPECT_EQ(mc.get(x, 1), p == 0.0f ? 1u : 0u) << "!" << p;
    }
}

// Each conversion runs twice. Once it converts the variable itself, and once it converts src +
// (src & src), which is twice src computed in registers and wrapping at the source width.
TEST_F(Float, IntegersToFloat) {
    symbol_t* f = sym("f", FLOAT_TYPE);
    struct Conv {
        iopcode_t opcode;
        int_type_t from;
    } convs[] = {
        {I_I8STOF, kS8}, {I_I8UTOF, kU8}, {I_I16STOF, kS16}, {I_I16UTOF, kU16}, {I_I32STOF, kS32}, {I_I32UTOF, kU32},
    };
    const uint32_t values[] = {0,      1,      0x7F,     0x80,       0xFF,       0x7FFF,
                               0x8000, 0xFFFF, 16777217, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (const Conv& cv : convs) {
        symbol_t* src = int_sym("i", cv.from);
        // From a variable, and from a value computed in registers.
        for (int computed = 0; computed < 2; ++computed) {
            for (uint32_t v : values) {
                pcode_t* x = var(src);
                // src & src equals src, so the sum is 2 × src. For 8-bit types it wraps at 8 bits:
                // 0x80 gives 0x00, and a signed 0x7F gives 0xFE, which reads as -2.
                if (computed && cv.from.bytes == 1) x = op(I_ADD8U, x, op(I_AND8, var(src), var(src)));
                if (computed && cv.from.bytes == 2) x = op(I_ADD16U, x, op(I_AND16, var(src), var(src)));
                if (computed && cv.from.bytes == 4) x = op(I_ADD32U, x, op(I_AND32, var(src), var(src)));
                generate(op(I_MOV32, var(f), op(cv.opcode, x, nullptr, FLOAT_TYPE), FLOAT_TYPE));
                Machine mc;
                mc.put(src, v, cv.from.bytes);
                mc.run();
                // v * 2 may wrap the 32-bit value, but as_type then keeps only the source width,
                // matching the register arithmetic. The host cast to float rounds: 16777217
                // becomes 16777216, and 0xFFFFFFFF as unsigned becomes 4294967296.0f.
                const uint32_t in = computed ? v * 2 : v;
                const float want = static_cast<float>(as_type(in, cv.from));
                EXPECT_TRUE(same_float(get_float(mc, f), want)) << get_iopcode_name(cv.opcode) << " of " << std::hex
                                                                << in << (computed ? " (computed)" : "") << "\n"
                                                                << listing();
            }
        }
    }
}

TEST_F(Float, FloatToIntegers) {
    symbol_t* f = sym("f", FLOAT_TYPE);
    struct Conv {
        iopcode_t opcode;
        int_type_t to;
    } convs[] = {
        {I_FTOI8S, kS8}, {I_FTOI8U, kU8}, {I_FTOI16S, kS16}, {I_FTOI16U, kU16}, {I_FTOI32S, kS32}, {I_FTOI32U, kU32},
    };
    // The values cover truncation toward zero, both zeros, the edges of each range and values near
    // 2^24 and 2^32. Each value is tried only with the types whose range holds it.
    const float values[] = {0.0f,     -0.0f,    0.9f,        -0.9f,          1.5f,         -3.9f,
                            127.5f,   -128.0f,  200.0f,      255.0f,         1234.9f,      -30000.0f,
                            65535.0f, 40000.5f, 16777216.0f, -2147483648.0f, 4294967040.0f};
    for (const Conv& cv : convs) {
        symbol_t* dst = int_sym("r", cv.to);
        for (float v : values) {
            // Only values in the type's range: C leaves the others undefined.
            const double t = std::trunc(static_cast<double>(v));
            // A signed n-byte type accepts [-2^(8n−1), 2^(8n−1)); an unsigned one accepts [0,
            // 2^(8n)). For example, 200.0 is skipped for kS8 because 200 ≥ 128. -0.9 truncates to
            // -0.0, which is not below 0, so it is tested for unsigned types and expects 0.
            const double lo = cv.to.is_signed ? -std::ldexp(1.0, 8 * cv.to.bytes - 1) : 0.0;
            const double hi = std::ldexp(1.0, 8 * cv.to.bytes - (cv.to.is_signed ? 1 : 0));
            if (t < lo || t >= hi) continue;
            generate(op(mov_of(cv.to.bytes), var(dst), op(cv.opcode, var(f), nullptr, cv.to.bt), cv.to.bt));
            Machine mc;
            put_float(mc, f, v);
            mc.run();
            // The truncated value goes through int64 before masking, so negatives keep two's
            // complement bits. For example, -3.9 gives -3, which is 0xFFFD at 16 bits.
            const uint32_t want = static_cast<uint32_t>(static_cast<int64_t>(t)) & mask_of(cv.to.bytes);
            EXPECT_EQ(mc.get(dst, cv.to.bytes), want) << get_iopcode_name(cv.opcode) << " of " << v;
        }
    }
}

// f must always end as v ± 1. g receives the old value for the post forms and the new value for
// the pre forms. 16777216 + 1 rounds back to 16777216 in single precision, so that case expects f
// to stay unchanged.
TEST_F(Float, IncrementsAndDecrements) {
    symbol_t* f = sym("f", FLOAT_TYPE);
    symbol_t* g = sym("g", FLOAT_TYPE);
    struct Step {
        iopcode_t opcode;
        float by;
        bool post;
    } steps[] = {{I_PSTINCF, 1, true}, {I_PREINCF, 1, false}, {I_PSTDECF, -1, true}, {I_PREDECF, -1, false}};
    for (const Step& s : steps) {
        for (float v : {0.0f, -1.0f, 2.5f, 16777216.0f, -0.5f}) {
            generate(op(I_MOV32, var(g), op(s.opcode, var(f), nullptr, FLOAT_TYPE), FLOAT_TYPE));
            Machine mc;
            put_float(mc, f, v);
            mc.run();
            EXPECT_TRUE(same_float(get_float(mc, f), v + s.by)) << get_iopcode_name(s.opcode) << " " << v;
            EXPECT_TRUE(same_float(get_float(mc, g), s.post ? v : v + s.by)) << get_iopcode_name(s.opcode) << " " << v;
        }
    }
}

}  // namespace

namespace {

// (*p)++ on a float reached through FSR0: an automatic float, whose address
// the stack pointer gives.  The value lands in memory and FSR0 ends where
// it started.
TEST_F(Float, IncrementsThroughFSR0) {
    // af is an automatic float at stack offset 0, so the code reaches it through the stack pointer
    // and FSR0 rather than by a fixed address.
    type_t t = fx::make_type(FLOAT_TYPE, {}, RAM_LOCATION, NEAR_RANGE);
    t.storage_class = AUTO_CLASS;
    symbol_t* af = intVariable("af", &t, 1, 0);
    free_type(&t);
    af->storage_class = AUTO_CLASS;
    af->offset = 0;
    symbol_t* g = sym("g", FLOAT_TYPE);
    // frame is a file variable whose storage serves as af's memory once _stack holds frame's
    // address.
    symbol_t* frame = sym("frame", FLOAT_TYPE);  // where the automatic float lives
    symbol_t* stack = intLookupGlobal("_stack");
    ASSERT_NE(stack, nullptr);
    for (iopcode_t o : {I_PSTINCF, I_PSTDECF}) {
        const float by = o == I_PSTINCF ? 1.0f : -1.0f;
        // The step runs both as a bare statement and as the value of g = step, covering both uses
        // of the post-increment result.
        for (int keep_value = 0; keep_value < 2; ++keep_value) {
            for (float v : {0.0f, -1.0f, 2.5f, 1e10f}) {
                pcode_t* step = op(o, var(af), nullptr, FLOAT_TYPE);
                generate(keep_value ? op(I_MOV32, var(g), step, FLOAT_TYPE) : step);
                // The listing must contain the copy-back comment, which confirms the pointer path
                // was generated rather than a direct store.
                ASSERT_NE(listing().find("Copy result back through pointer"), std::string::npos) << listing();
                Machine mc;
                const unsigned at = mc.address_of(frame);
                // Only one byte of _stack is written, with frame's address, so the test depends on
                // that address fitting in one byte.
                mc.put(stack, at, 1);
                put_float(mc, frame, v);
                // g starts at 99.0, which no expected result equals, so a missing store of the old
                // value shows.
                put_float(mc, g, 99.0f);
                mc.run();
                EXPECT_TRUE(same_float(get_float(mc, frame), v + by)) << get_iopcode_name(o) << " " << v;
                if (keep_value) {
                    EXPECT_TRUE(same_float(get_float(mc, g), v)) << get_iopcode_name(o) << " " << v;
                }
                // Per its message, the register checked here is FSR0. It must end holding frame's
                // address, the start of the float it walked.
                EXPECT_EQ(mc.m->data[simDataIndex(0x01)], at) << "FSR0 after " << get_iopcode_name(o);
            }
        }
    }
}

}  // namespace

namespace {

// Integers widened to a 24-bit ROM pointer (the selector byte 2 cleared),
// and a 24-bit pointer widened to a long.  The 24-bit value is kept in the
// low three bytes of a long variable, whose top byte must stay untouched.
TEST_F(Float, RomPointerWidenings) {
    // p24 is a long used as the 24-bit destination. Its top byte is pre-filled and must come back
    // unchanged.
    symbol_t* p = sym("p24", UNSIGNED_LONG_TYPE);
    symbol_t* l = sym("l32", UNSIGNED_LONG_TYPE);
    struct Conv {
        iopcode_t opcode;
        int_type_t from;
    } convs[] = {
        {I_I8UTOROM24, kU8}, {I_I8STOROM24, kS8}, {I_I16UTOROM24, kU16}, {I_I16STOROM24, kS16}, {I_ROM16TOROM24, kU16},
    };
    for (const Conv& cv : convs) {
        symbol_t* src = int_sym("i", cv.from);
        for (uint32_t v : {0u, 0x7Fu, 0x80u, 0xFFu, 0x1234u, 0x8001u, 0xFFFFu}) {
            // From a variable, and from a value computed in registers.
            for (int computed = 0; computed < 2; ++computed) {
                pcode_t* x = var(src);
                // The computed form adds src to itself in registers, wrapping at the source width
                // as in IntegersToFloat.
                if (computed) x = cv.from.bytes == 1 ? op(I_ADD8U, x, var(src)) : op(I_ADD16U, x, var(src));
                generate(op(I_MOV24, var(p), op(cv.opcode, x)));
                Machine mc;
                mc.put(src, v, cv.from.bytes);
                mc.put(p, 0xA5A5A5A5, 4);
                mc.run();
                const uint32_t in = computed ? v * 2 : v;
                // The source is read as its type and cut to 16 bits. Byte 2 must be zero and the
                // top byte keeps its 0xA5 fill. For example, I_I8STOROM24 of 0x80 gives -128,
                // which becomes 0xFF80, so the expected value is 0xA500FF80.
                const uint32_t want = (static_cast<uint32_t>(as_type(in, cv.from)) & 0xFFFF) | 0xA5000000u;
                EXPECT_EQ(mc.get(p, 4), want) << get_iopcode_name(cv.opcode) << " of " << std::hex << in
                                              << (computed ? " (computed)" : "") << "\n"
                                              << listing();
            }
        }
    }
    // A 16-bit value made a 24-bit pointer in a temporary, then a long.
    symbol_t* w = int_sym("i", kU16);
    // w + w is widened to a 24-bit pointer and then to a long. The whole long is written, so the
    // top two bytes of the fill are expected to be cleared. For example, 0x8001 doubles to
    // 0x10002, wraps to 0x0002, and l becomes 0x00000002.
    for (uint32_t v : {0u, 0x8001u, 0xFFFFu}) {
        generate(op(I_MOV32, var(l), op(I_ROM24TOI32U, op(I_I16UTOROM24, op(I_ADD16U, var(w), var(w)))),
                    UNSIGNED_LONG_TYPE));
        Machine mc;
        mc.put(w, v, 2);
        mc.put(l, 0xA5A5A5A5, 4);
        mc.run();
        EXPECT_EQ(mc.get(l, 4), (v * 2) & 0xFFFF) << std::hex << v << "\n" << listing();
    }
}

}  // namespace
