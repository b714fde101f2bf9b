// Constant folding in the target's types: operator tables of
// (operator, left, right) -> (result type, value, messages posted).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "driver/cerror.h"
#include "frontend/conexpr.h"
#include "frontend/cparse.tab.h"  // the parser's operator token codes

namespace {

using Msgs = std::vector<unsigned>;

constant_t I(basetype_t t, int64_t v) { return make_integral_constant(t, v); }
constant_t F(float v) { return make_float_constant(FLOAT_TYPE, v); }
constant_t FT(basetype_t t, float v) { return make_float_constant(t, v); }

// Short type aliases that keep the tables below to one row per case.
const basetype_t C = CHAR_TYPE, UC = UNSIGNED_CHAR_TYPE, IN = INT_TYPE, SH = SHORT_TYPE, U = UNSIGNED_TYPE,
                 US = UNSIGNED_SHORT_TYPE, L = LONG_TYPE, UL = UNSIGNED_LONG_TYPE, FL = FLOAT_TYPE, DB = DOUBLE_TYPE,
                 LD = LONG_DOUBLE_TYPE;

// The value as stored for the type, read straight from the union member the
// type names, so the check does not lean on the module's own accessors.
double stored(const constant_t& c) {
    // The result is widened to double so every type can be compared with Want.value. char types
    // read 8 bits, int, short and their unsigned forms read 16, long reads 32. All three floating
    // types read the 32-bit float member, and any other type falls to uint32, which is where
    // unsigned long lands.
    switch (c.type) {
    case CHAR_TYPE: return c.value.int8;
    case UNSIGNED_CHAR_TYPE: return c.value.uint8;
    case INT_TYPE:
    case SHORT_TYPE: return c.value.int16;
    case UNSIGNED_TYPE:
    case UNSIGNED_SHORT_TYPE: return c.value.uint16;
    case LONG_TYPE: return c.value.int32;
    case FLOAT_TYPE:
    case DOUBLE_TYPE:
    case LONG_DOUBLE_TYPE: return c.value.float32;
    default: return c.value.uint32;
    }
}

struct Want {
    basetype_t type;
    double value;  // in the type's own range: CHAR_TYPE 200 is never right
};

// Runs one fold and returns the numbers of the messages it posted, read from
// the console line "Kind    file(line): NNNN: text"; also checks that each
// one raised the count of its kind.
template <typename Fn>
Msgs posted(constant_t* out, Fn fn) {
    // The counters are read before the fold so that only the messages from this call are counted.
    unsigned errors = get_error_count(), warnings = get_warning_count();
    testing::internal::CaptureStdout();
    *out = fn();
    std::string text = testing::internal::GetCapturedStdout();
    Msgs msgs;
    unsigned want_errors = 0, want_warnings = 0;
    // Each "): " marks one posted message, and the number right after it is parsed. Messages come
    // back in the order they were printed.
    for (size_t at = text.find("): "); at != std::string::npos; at = text.find("): ", at + 1)) {
        unsigned n = static_cast<unsigned>(std::stoul(text.substr(at + 3)));
        msgs.push_back(n);
        // Numbers from 1000 to 1999 are expected to raise the error count and 2000 to 2999 the
        // warning count. Anything else, such as 999, raises neither. For example, a row that posts
        // 2100 must add exactly one warning and no errors.
        if (n >= 1000 && n < 2000) ++want_errors;
        if (n >= 2000 && n < 3000) ++want_warnings;
    }
    EXPECT_EQ(get_error_count() - errors, want_errors) << text;
    EXPECT_EQ(get_warning_count() - warnings, want_warnings) << text;
    return msgs;
}

// The type must match exactly, and the value is compared exactly as a double. Floating rows
// therefore use values such as 0.5 and 1.5 that a float holds without rounding.
void expect_constant(const constant_t& got, Want want) {
    EXPECT_EQ(got.type, want.type);
    EXPECT_EQ(stored(got), want.value);
}

// One row of a binary-operator table: the operator token, left and right operands, the expected
// result, and the message numbers expected in order.
struct BinCase {
    int op;
    constant_t a, b;
    Want want;
    Msgs msgs;
};

using BinFn = constant_t (*)(constant_t, constant_t, int);

// Runs each row through the given fold function. The trace names the row index, so a failure
// points to its row.
void run_table(BinFn fn, const std::vector<BinCase>& cases) {
    for (size_t i = 0; i < cases.size(); ++i) {
        const BinCase& k = cases[i];
        SCOPED_TRACE("row " + std::to_string(i));
        constant_t r;
        Msgs msgs = posted(&r, [&] { return fn(k.a, k.b, k.op); });
        expect_constant(r, k.want);
        EXPECT_EQ(msgs, k.msgs);
    }
}

// Operands convert to the type that comes later in the ordering, and the result wraps in that
// type's width. For example, char 100 times 2 is 200, stored as bits 0xC8 and read as -56. No
// message is posted, because 200 fits 8 bits read unsigned. 60 times 60 is 3600, outside both -128
// to 255, so it wraps to 16 and posts 2100. Unsigned 40000 times 2 is 80000, which wraps to 14464.
TEST(ConstFold, MultiplicativeWrapsInTheCommonTypeWithoutPromotion) {
    run_table(const_multiplicative_expr, {
                                             // Two chars multiply in 8 bits.  A result whose bits do not fit the
                                             // width at all (read signed or unsigned) is reported: 2100.
                                             {'*', I(C, 100), I(C, 2), {C, -56}, {}},
                                             {'*', I(C, 60), I(C, 60), {C, 16}, {2100}},
                                             {'*', I(C, -100), I(C, 2), {C, 56}, {2100}},
                                             {'*', I(UC, 200), I(C, 2), {UC, 144}, {2100}},
                                             {'*', I(UC, 255), I(IN, 2), {IN, 510}, {}},
                                             {'*', I(U, 40000), I(IN, 2), {U, 14464}, {2100}},
                                             {'*', I(L, 70000), I(L, 70000), {L, 605032704}, {2100}},
                                             // short comes after int, unsigned short after unsigned.
                                             {'*', I(IN, -1), I(SH, 3), {SH, -3}, {}},
                                             {'*', I(U, 2), I(US, 3), {US, 6}, {}},
                                             {MUL_ASSIGN, I(C, 3), I(C, 4), {C, 12}, {}},
                                             // Division truncates toward zero; the most negative value over -1 wraps.
                                             {'/', I(C, -7), I(C, 2), {C, -3}, {}},
                                             {'/', I(C, -128), I(C, -1), {C, -128}, {}},
                                             {'/', I(L, INT32_MIN), I(L, -1), {L, INT32_MIN}, {}},
                                             {'/', I(UC, 200), I(C, 3), {UC, 66}, {}},
                                             // A signed operand of an unsigned division is converted first.
                                             {'/', I(C, -1), I(UC, 2), {UC, 127}, {}},
                                             {'/', I(IN, -1), I(U, 2), {U, 32767}, {}},
                                             {'/', I(U, 65535), I(L, 2), {L, 32767}, {}},
                                             {'/', I(UL, 0xFFFFFFFF), I(C, 16), {UL, 0x0FFFFFFF}, {}},
                                             {'*', F(1.5f), I(C, 2), {FL, 3.0}, {}},
                                             {'/', F(7.0f), I(IN, 2), {FL, 3.5}, {}},
                                             {'*', FT(DB, 2.0f), F(0.25f), {DB, 0.5}, {}},
                                             {'*', I(L, 3), FT(LD, 0.5f), {LD, 1.5}, {}},
                                         });
}

// Division truncates toward zero and the remainder takes the sign of the
// dividend, so (a/b)*b + a%b is a in every sign combination.
TEST(ConstFold, SignedModuloTakesTheSignOfTheDividend) {
    // Signed rows keep C's sign rules. Unsigned rows convert the signed operand first. Unsigned
    // 65535 % int -1 turns -1 into 65535, so the remainder is 0. long -100000 % -7 is -5, with the
    // dividend's sign.
    run_table(const_multiplicative_expr, {
                                             {'%', I(C, 7), I(C, 2), {C, 1}, {}},
                                             {'%', I(C, 7), I(C, -2), {C, 1}, {}},
                                             {'%', I(C, -7), I(C, 2), {C, -1}, {}},
                                             {'%', I(C, -7), I(C, -2), {C, -1}, {}},
                                             {'/', I(C, 7), I(C, -2), {C, -3}, {}},
                                             {'/', I(C, -7), I(C, -2), {C, 3}, {}},
                                             {'%', I(L, -100000), I(L, -7), {L, -5}, {}},
                                             {'%', I(C, -128), I(C, -1), {C, 0}, {}},
                                             {MOD_ASSIGN, I(IN, 1000), I(IN, -3), {IN, 1}, {}},
                                             // Unsigned: the divisor -2 becomes 254.
                                             {'%', I(UC, 7), I(C, -2), {UC, 7}, {}},
                                             {'%', I(U, 65535), I(IN, -1), {U, 0}, {}},
                                         });
}

// Products of unsigned longs do not fit a signed 64-bit product: they are
// formed unsigned, and only their low bits count; each lost bit is reported.
TEST(ConstFold, WideProductsWrapWithoutOverflow) {
    // 0xFFFFFFFF squared is 2^64 - 2^33 + 1, whose low 32 bits are 1. INT32_MIN times -1 is 2^31,
    // which wraps to INT32_MIN but stays inside the unsigned 32-bit range, so it posts no message.
    run_table(const_multiplicative_expr, {
                                             {'*', I(UL, 0xFFFFFFFF), I(UL, 0xFFFFFFFF), {UL, 1}, {2100}},
                                             {'*', I(UL, 0x80000000), I(UL, 0x80000000), {UL, 0}, {2100}},
                                             {'*', I(L, INT32_MIN), I(L, INT32_MIN), {L, 0}, {2100}},
                                             {'*', I(L, INT32_MIN), I(L, -1), {L, INT32_MIN}, {}},
                                             {'*', I(UL, 0xFFFFFFFF), I(C, -1), {UL, 1}, {2100}},
                                         });
    // 0xFFFFFFFF plus itself is 0x1FFFFFFFE, leaving 4294967294. INT32_MIN minus INT32_MAX is
    // -4294967295, which wraps to 1. Both lie outside the width's signed and unsigned ranges, so
    // both post 2100.
    run_table(const_additive_expr, {
                                       {'+', I(UL, 0xFFFFFFFF), I(UL, 0xFFFFFFFF), {UL, 4294967294.0}, {2100}},
                                       {'-', I(L, INT32_MIN), I(L, INT32_MAX), {L, 1}, {2100}},
                                   });
}

// The returned value is the left operand converted to the common type, untouched by the divisor. A
// floating division by zero is reported the same way instead of producing an infinity. Modulo on a
// float posts 1072 and also returns the left operand.
TEST(ConstFold, DivisionByZeroReportsAndKeepsTheLeftOperand) {
    run_table(const_multiplicative_expr, {
                                             {'/', I(C, 5), I(C, 0), {C, 5}, {1016}},
                                             {'%', I(IN, 300), I(C, 0), {IN, 300}, {1016}},
                                             {'/', I(UL, 9), I(L, 0), {UL, 9}, {1016}},
                                             {'/', F(1.0f), I(C, 0), {FL, 1.0}, {1016}},
                                             // Multiplication by zero is fine.
                                             {'*', I(IN, 300), I(C, 0), {IN, 0}, {}},
                                             // Modulo needs integers.
                                             {'%', F(7.5f), I(C, 2), {FL, 7.5}, {1072}},
                                         });
}

// Message 2100 appears only when the exact result lies outside -2^(w-1) to 2^w - 1. So 127 + 1 in
// char becomes -128 silently, and unsigned char 0 - 1 becomes 255 silently. unsigned char 200 +
// 100 = 300 is out of range: it wraps to 44 and is reported.
TEST(ConstFold, AdditiveWrapsAndExtendsBySignedness) {
    run_table(const_additive_expr, {
                                       {'+', I(C, 127), I(C, 1), {C, -128}, {}},
                                       {'+', I(UC, 200), I(C, 100), {UC, 44}, {2100}},
                                       // 255 + 1 stays in 8 bits.
                                       {'+', I(UC, 255), I(C, 1), {UC, 0}, {2100}},
                                       {'-', I(C, 0), I(C, 1), {C, -1}, {}},
                                       {'-', I(UC, 0), I(C, 1), {UC, 255}, {}},
                                       {'+', I(IN, 32767), I(C, 1), {IN, -32768}, {}},
                                       {'+', I(U, 65535), I(C, 1), {U, 0}, {2100}},
                                       {'+', I(L, INT32_MAX), I(C, 1), {L, INT32_MIN}, {}},
                                       {'-', I(UL, 0), I(C, 1), {UL, 4294967295.0}, {}},
                                       // A signed char is sign-extended, an unsigned one zero-extended.
                                       {'+', I(C, -1), I(L, 0), {L, -1}, {}},
                                       {'+', I(UC, 255), I(L, 0), {L, 255}, {}},
                                       {'+', I(C, -1), I(U, 0), {U, 65535}, {}},
                                       {'+', I(C, -1), I(UL, 0), {UL, 4294967295.0}, {}},
                                       {SUB_ASSIGN, I(IN, 5), I(C, 7), {IN, -2}, {}},
                                       {'+', F(0.5f), I(L, 1), {FL, 1.5}, {}},
                                       {'-', F(0.25f), I(UC, 1), {FL, -0.75}, {}},
                                       {'+', F(0.5f), FT(LD, 1.0f), {LD, 1.5}, {}},
                                   });
}

// The result keeps the left operand's type, whatever the count's type. A count of 0 posts warning
// 2001 and a negative count posts error 1086; both leave the value unchanged. A count above the
// width posts 2002 and gives 0, or all sign bits for a negative signed value shifted right. A
// floating operand on either side posts 1038 and returns the left operand.
TEST(ConstFold, ShiftsKeepTheLeftTypeAndWarnAtTheEdges) {
    run_table(const_shift_expr, {
                                    {SHIFT_LEFT, I(C, 1), I(C, 7), {C, -128}, {}},
                                    {SHIFT_LEFT, I(IN, 1), I(C, 15), {IN, -32768}, {}},
                                    {SHIFT_LEFT, I(L, 1), I(C, 31), {L, INT32_MIN}, {}},
                                    // A wider count does not widen the result.
                                    {SHIFT_LEFT, I(C, 1), I(L, 3), {C, 8}, {}},
                                    {SHIFT_LEFT, I(UC, 0x81), I(C, 1), {UC, 2}, {}},
                                    {SHL_ASSIGN, I(U, 3), I(C, 4), {U, 48}, {}},
                                    // Right shifts are arithmetic for signed types, logical otherwise.
                                    {SHIFT_RIGHT, I(C, -128), I(C, 1), {C, -64}, {}},
                                    {SHIFT_RIGHT, I(UC, 128), I(C, 1), {UC, 64}, {}},
                                    {SHIFT_RIGHT, I(IN, -32768), I(C, 15), {IN, -1}, {}},
                                    {SHIFT_RIGHT, I(UL, 0x80000000), I(C, 31), {UL, 1}, {}},
                                    // A count equal to the width is allowed and shifts every bit out.
                                    {SHIFT_LEFT, I(UC, 1), I(C, 8), {UC, 0}, {}},
                                    {SHIFT_RIGHT, I(C, -1), I(C, 8), {C, -1}, {}},
                                    {SHIFT_LEFT, I(L, 1), I(C, 32), {L, 0}, {}},
                                    // Zero, negative and too many bits.
                                    {SHIFT_LEFT, I(C, 5), I(C, 0), {C, 5}, {2001}},
                                    {SHIFT_RIGHT, I(L, 70000), I(UL, 0), {L, 70000}, {2001}},
                                    {SHIFT_LEFT, I(C, 5), I(C, -1), {C, 5}, {1086}},
                                    {SHIFT_RIGHT, I(IN, 5), I(L, -40), {IN, 5}, {1086}},
                                    {SHIFT_LEFT, I(UC, 1), I(C, 9), {UC, 0}, {2002}},
                                    // A negative signed value shifted right that far is all sign bits,
                                    // as generated code leaves it.
                                    {SHIFT_RIGHT, I(C, -1), I(C, 9), {C, -1}, {2002}},
                                    {SHIFT_RIGHT, I(C, 100), I(C, 9), {C, 0}, {2002}},
                                    {SHIFT_RIGHT, I(UC, 255), I(C, 9), {UC, 0}, {2002}},
                                    {SHIFT_LEFT, I(IN, 1), I(C, 17), {IN, 0}, {2002}},
                                    {SHIFT_LEFT, I(L, 1), I(C, 33), {L, 0}, {2002}},
                                    // An unsigned count of 200 is large, not negative; 256 is not 0.
                                    {SHIFT_LEFT, I(UC, 1), I(UC, 200), {UC, 0}, {2002}},
                                    {SHIFT_LEFT, I(UC, 1), I(IN, 256), {UC, 0}, {2002}},
                                    // Floating operands cannot be shifted.
                                    {SHIFT_LEFT, F(1.0f), I(C, 1), {FL, 1.0}, {1038}},
                                    {SHIFT_RIGHT, I(C, 4), F(1.0f), {C, 4}, {1038}},
                                });
}

// The result is always a char 0 or 1. The compare happens in the common type: int -1 against long
// 0 stays signed and is less, while unsigned char 255 against char -1 compares 255 with 255, so
// '>' is false.
TEST(ConstFold, RelationalComparesInTheCommonTypeAndGivesAChar) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    run_table(const_relational_expr, {
                                         {'<', I(C, -1), I(C, 0), {C, 1}, {}},
                                         // The signed operand turns unsigned: 255 < 0.
                                         {'<', I(C, -1), I(UC, 0), {C, 0}, {}},
                                         {'<', I(IN, -1), I(U, 0), {C, 0}, {}},
                                         {'<', I(IN, -1), I(L, 0), {C, 1}, {}},
                                         {'>', I(UC, 255), I(C, -1), {C, 0}, {}},
                                         {'>', I(UL, 0x80000000), I(L, 1), {C, 1}, {}},
                                         {LESS_EQUAL, I(IN, 300), I(IN, 300), {C, 1}, {}},
                                         {LESS_EQUAL, I(IN, 301), I(IN, 300), {C, 0}, {}},
                                         {GREATER_EQUAL, I(C, 3), I(C, 4), {C, 0}, {}},
                                         {GREATER_EQUAL, I(L, -5), I(C, -5), {C, 1}, {}},
                                         {'<', F(0.5f), I(C, 1), {C, 1}, {}},
                                         {LESS_EQUAL, F(1.0f), I(IN, 1), {C, 1}, {}},
                                         {'>', I(C, 1), F(0.5f), {C, 1}, {}},
                                         // NaN is unordered: every comparison is false.
                                         {'<', F(nan), F(1.0f), {C, 0}, {}},
                                         {LESS_EQUAL, F(nan), F(nan), {C, 0}, {}},
                                         {GREATER_EQUAL, F(1.0f), F(nan), {C, 0}, {}},
                                     });
}

// int 256 against char 0 compares in int, so 256 is not cut to a zero byte. char -1 becomes 65535
// against unsigned but -1 against long. That is why -1 == 65535 holds for unsigned and fails for
// long.
TEST(ConstFold, EqualityGivesAnUnsignedChar) {
    run_table(const_equality_expr, {
                                       {EQUAL, I(C, -1), I(UC, 255), {UC, 1}, {}},
                                       {EQUAL, I(IN, 256), I(C, 0), {UC, 0}, {}},
                                       {NOT_EQUAL, I(IN, 256), I(C, 0), {UC, 1}, {}},
                                       {EQUAL, I(L, 65536), I(U, 0), {UC, 0}, {}},
                                       {EQUAL, I(C, -1), I(U, 65535), {UC, 1}, {}},
                                       {NOT_EQUAL, I(C, -1), I(L, 65535), {UC, 1}, {}},
                                       {EQUAL, F(0.0f), F(-0.0f), {UC, 1}, {}},
                                       {EQUAL, F(2.0f), I(L, 2), {UC, 1}, {}},
                                       {NOT_EQUAL, F(2.5f), I(C, 2), {UC, 1}, {}},
                                   });
}

// A signed char is sign-extended into the wider type and an unsigned char is zero-extended. So
// -128 & 0xFFFF gives 0xFF80, and -128 | 1 in int gives 0xFF81, which is -127. unsigned 0xFF00 ^
// long -1 becomes 0xFFFF00FF, which is -65281.
TEST(ConstFold, BitwiseOperatorsNeedIntegers) {
    run_table(const_AND_expr, {
                                  {'&', I(C, -1), I(UC, 0x0F), {UC, 15}, {}},
                                  {'&', I(C, -128), I(U, 0xFFFF), {U, 0xFF80}, {}},
                                  {'&', F(1.0f), I(C, 1), {FL, 1.0}, {1038}},
                              });
    run_table(const_inclusive_OR_expr, {
                                           {'|', I(C, -128), I(IN, 1), {IN, -127}, {}},
                                           {'|', I(UC, 0x80), I(IN, 1), {IN, 129}, {}},
                                       });
    run_table(const_exclusive_OR_expr, {
                                           {'^', I(U, 0xFF00), I(L, -1), {L, -65281}, {}},
                                           {'^', I(C, 0x55), I(C, 0x0F), {C, 0x5A}, {}},
                                       });
}

TEST(ConstFold, LogicalOperatorsTestEveryByte) {
    run_table(const_logical_AND_expr, {
                                          // 256 has a zero low byte but is true.
                                          {LOGICAL_AND, I(C, 2), I(IN, 256), {UC, 1}, {}},
                                          {LOGICAL_AND, I(L, 0x10000), I(UL, 0x80000000), {UC, 1}, {}},
                                          {LOGICAL_AND, I(C, 1), I(C, 0), {UC, 0}, {}},
                                          {LOGICAL_AND, F(-0.0f), I(C, 1), {UC, 0}, {}},
                                          {LOGICAL_AND, F(0.5f), I(C, 1), {UC, 1}, {}},
                                      });
    run_table(const_logical_OR_expr, {
                                         {LOGICAL_OR, I(C, 0), F(0.5f), {UC, 1}, {}},
                                         {LOGICAL_OR, I(L, 0), I(UC, 0), {UC, 0}, {}},
                                         {LOGICAL_OR, I(U, 0x100), I(C, 0), {UC, 1}, {}},
                                     });
}

// Negating an unsigned value that fits its width's signed type wraps in place: unsigned char 1
// becomes 255. Otherwise the negative result takes the narrowest listed type that holds it.
// unsigned char 128 gives char -128, unsigned char 200 gives int -200, unsigned 40000 gives long
// -40000. unsigned long 3000000000 fits nothing, so it wraps to 2^32 - 3000000000 = 1294967296.
// '~' on a float posts 1038 and returns the operand unchanged. '!' always gives unsigned char.
TEST(ConstFold, UnaryOperators) {
    struct Row {
        int op;
        constant_t a;
        Want want;
        Msgs msgs;
    };
    const std::vector<Row> rows = {
        {'+', I(UC, 200), {UC, 200}, {}},
        {'-', I(C, 5), {C, -5}, {}},
        // An unsigned value its width's signed type could hold wraps, as the
        // negation of an unsigned variable (a multiplication by 255) does.
        {'-', I(UC, 1), {UC, 255}, {}},
        {'-', I(U, 1), {U, 65535}, {}},
        // Otherwise negation gives the negative number, widening as needed:
        // 128 and 200 are unsigned chars only for being too large for char.
        {'-', I(UC, 128), {C, -128}, {}},
        {'-', I(UC, 200), {IN, -200}, {}},
        {'-', I(C, -128), {IN, 128}, {}},
        {'-', I(US, 40000), {L, -40000}, {}},
        {'-', I(UL, 0x80000000), {L, INT32_MIN}, {}},
        // Nothing holds these; they wrap in their own width.
        {'-', I(L, INT32_MIN), {L, INT32_MIN}, {}},
        {'-', I(UL, 3000000000u), {UL, 1294967296.0}, {}},
        {'-', F(1.5f), {FL, -1.5}, {}},
        {'~', I(C, 0), {C, -1}, {}},
        {'~', I(UC, 0x0F), {UC, 0xF0}, {}},
        {'~', I(IN, 0), {IN, -1}, {}},
        {'~', I(UL, 0), {UL, 4294967295.0}, {}},
        {'~', F(1.0f), {FL, 1.0}, {1038}},
        {'!', I(C, 0), {UC, 1}, {}},
        {'!', I(IN, 256), {UC, 0}, {}},
        {'!', F(0.0f), {UC, 1}, {}},
        {'!', F(0.1f), {UC, 0}, {}},
    };
    // Same shape as run_table, but with one operand, which is passed before the operator.
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        constant_t r;
        Msgs msgs = posted(&r, [&] { return const_unary_expr(rows[i].a, rows[i].op); });
        expect_constant(r, rows[i].want);
        EXPECT_EQ(msgs, rows[i].msgs);
    }
}

// Both conversion entry points must give the same result on every row. Worked cases: 0x12F4 keeps
// its low byte 0xF4, which is -12 as char. 300.0 to unsigned char is 300 - 256 = 44. -40000.0 to
// int is -40000 + 65536 = 25536. 1e10 to long is 1e10 - 2*2^32 = 1410065408. long 16777217, which
// is 2^24 + 1, rounds to the float 16777216, and NaN converts to 0.
TEST(ConstConvert, EveryTargetTypeFromSignedAndUnsignedSources) {
    struct Row {
        constant_t from;
        Want to;
    };
    const std::vector<Row> rows = {
        {I(C, -1), {UC, 255}},
        {I(C, -1), {IN, -1}},
        {I(C, -1), {SH, -1}},
        {I(C, -1), {U, 65535}},
        {I(C, -1), {US, 65535}},
        {I(C, -1), {L, -1}},
        {I(C, -1), {UL, 4294967295.0}},
        {I(C, -1), {FL, -1.0}},
        {I(C, -1), {DB, -1.0}},
        {I(C, -1), {LD, -1.0}},
        {I(UC, 255), {C, -1}},
        {I(UC, 255), {IN, 255}},
        {I(UC, 255), {U, 255}},
        {I(UC, 255), {L, 255}},
        {I(UC, 255), {FL, 255.0}},
        // Narrowing keeps the low bits.
        {I(IN, 0x1234), {C, 0x34}},
        {I(IN, 0x12F4), {C, -12}},
        {I(IN, 0x1234), {UC, 0x34}},
        {I(IN, -2), {UL, 0xFFFFFFFE}},
        {I(U, 0xFFFE), {L, 65534}},
        {I(U, 0x8000), {IN, -32768}},
        {I(L, 0x12345678), {IN, 0x5678}},
        {I(L, 0x12345678), {U, 0x5678}},
        {I(L, 0x12345678), {C, 0x78}},
        {I(UL, 0xFFFFFFFF), {L, -1}},
        {I(UL, 0xFFFFFFFF), {FL, 4294967296.0}},
        {I(L, 16777217), {FL, 16777216.0}},
        // Floating values truncate toward zero; beyond the target they wrap.
        {F(3.9f), {C, 3}},
        {F(-3.9f), {C, -3}},
        {F(-1.0f), {UC, 255}},
        {F(300.0f), {UC, 44}},
        {F(-40000.0f), {IN, 25536}},
        {F(1e10f), {L, 1410065408}},
        {F(3e9f), {UL, 3e9}},
        {F(std::numeric_limits<float>::quiet_NaN()), {L, 0}},
        {F(2.5f), {DB, 2.5}},
        {FT(LD, -0.5f), {FL, -0.5}},
        {I(SH, -3), {IN, -3}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        expect_constant(do_convert_constant_type(rows[i].from, rows[i].to.type), rows[i].to);
        expect_constant(convert_constant_operand(rows[i].from, rows[i].to.type), rows[i].to);
    }
}

// The returned common type is the later of the two. Only the operand of the earlier type is
// rewritten, so char -1 becomes unsigned char 255 while b stays 3. With two shorts, neither
// operand changes.
TEST(ConstConvert, UsualConversionChangesOnlyTheEarlierOperand) {
    constant_t a = I(C, -1), b = I(UC, 3);
    EXPECT_EQ(convert_constant_arithmetic_operands(&a, &b), UC);
    expect_constant(a, {UC, 255});
    expect_constant(b, {UC, 3});

    a = F(0.5f);
    b = I(UL, 7);
    EXPECT_EQ(convert_constant_arithmetic_operands(&a, &b), FL);
    expect_constant(a, {FL, 0.5});
    expect_constant(b, {FL, 7.0});

    a = I(SH, 1);
    b = I(SH, 2);
    EXPECT_EQ(convert_constant_arithmetic_operands(&a, &b), SH);
    expect_constant(a, {SH, 1});
    expect_constant(b, {SH, 2});
}

// Truth looks at every byte of the stored value, so int 256 and long 0x10000 are true. The
// integral reader sign-extends char -1 to 0xFFFFFFFF and truncates 12.7 to 12. The signed reader
// keeps unsigned short 65535 positive but turns unsigned long 0xFFFFFFFF into -1.
TEST(ConstAccess, TruthAndValues) {
    EXPECT_FALSE(const_is_true(I(C, 0)));
    EXPECT_TRUE(const_is_true(I(C, -1)));
    EXPECT_TRUE(const_is_true(I(IN, 256)));
    EXPECT_TRUE(const_is_true(I(L, 0x10000)));
    EXPECT_TRUE(const_is_true(I(UL, 0x80000000)));
    EXPECT_FALSE(const_is_true(F(-0.0f)));
    EXPECT_TRUE(const_is_true(F(1e-30f)));

    EXPECT_EQ(get_integral_constant_value(I(C, -1)), 0xFFFFFFFFu);
    EXPECT_EQ(get_integral_constant_value(I(UC, 255)), 255u);
    EXPECT_EQ(get_integral_constant_value(I(U, 40000)), 40000u);
    EXPECT_EQ(get_integral_constant_value(F(12.7f)), 12u);
    EXPECT_EQ(get_signed_constant_value(I(UL, 0xFFFFFFFF)), -1);
    EXPECT_EQ(get_signed_constant_value(I(IN, -300)), -300);
    EXPECT_EQ(get_signed_constant_value(I(US, 65535)), 65535);
    EXPECT_EQ(get_signed_constant_value(F(-2.7f)), -2);
    EXPECT_EQ(get_float_constant_value(I(IN, -3)), -3.0f);
    EXPECT_EQ(get_float_constant_value(I(UC, 200)), 200.0f);
    EXPECT_EQ(get_float_constant_value(FT(DB, 0.25f)), 0.25f);

    // Walks every basetype from NO_TYPE to VOID_TYPE. The expectations rely on the enum placing
    // the integral types from CHAR_TYPE to UNSIGNED_LONG_TYPE and the floating types from
    // FLOAT_TYPE to LONG_DOUBLE_TYPE as unbroken runs.
    for (int t = NO_TYPE; t <= VOID_TYPE; ++t) {
        constant_t c{};
        c.type = static_cast<basetype_t>(t);
        EXPECT_EQ(is_integral_constant(c), t >= C && t <= UL) << t;
        EXPECT_EQ(is_float_constant(c), t >= FL && t <= LD) << t;
    }
}

// Passing a fold function an operator outside its own group posts message 999, marked internal,
// and aborts by throwing compile_abort_tag.
TEST(ConstFold, AnOperatorThatDoesNotBelongIsAnInternalError) {
    testing::internal::CaptureStdout();
    EXPECT_THROW(const_additive_expr(I(C, 1), I(C, 2), '*'), compile_abort_tag);
    std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find(": 999: -internal- "), std::string::npos) << text;
    // Output from the second and third aborts is captured only so it does not reach the console;
    // only the first call's text is checked.
    testing::internal::CaptureStdout();
    EXPECT_THROW(const_shift_expr(I(C, 1), I(C, 2), '<'), compile_abort_tag);
    EXPECT_THROW(const_unary_expr(I(C, 1), '*'), compile_abort_tag);
    testing::internal::GetCapturedStdout();
}

}  // namespace
