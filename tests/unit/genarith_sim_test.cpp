// The data-movement and arithmetic emitters, on trees covered by the
// selector: the instruction sequences they produce (golden listings in
// unit/golden/genarith/), and the same sequences executed on the simulator
// core against host arithmetic in the target's widths.
//
// The executed checks place every data symbol in GPR bank 0 and encode the
// list themselves, so they need neither the object layer nor the linker.
// After a deliberate change, refresh the listings with
//     bash scripts/refresh-golden.sh
// and read the diff before committing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "golden.h"
#include "codegen/genlayer.h"
#include "codegen/genzk.h"
#include "codegen/genzk-8.h"
#include "driver/cerror.h"
#include "driver/main.h"
#include "preprocessor/scan.h"
#include "frontend/conexpr.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/size.h"
#include "instruction-set/instset.h"
#include "tests/unit/sim_machine.h"
#include "tests/unit/code_trees.h"

namespace {

// Compares the text with the stored listing of that name in the genarith set, so every listing
// test in this file shares one directory of golden files.
void expect_golden(const std::string& name, const std::string& text) { expect_golden_listing("genarith", name, text); }
using fx::listings;

// Fixture shared by every test below. It brings up a ZK121 code generator with an open function
// scope and a fresh instruction list, and takes the tree builders op, var and k and the
// file_variable helper from CodeTrees.
class Arith : public ::testing::Test, protected fx::CodeTrees {
protected:
    void SetUp() override {
        yyfilename = "t.c";
        // The processor is chosen before init_codegen runs. A test that needs another model
        // switches it inside its own body, and the next test's SetUp puts ZK121 back.
        intSetProcessor(ZK121);
        intEnterFunctionScope();
        init_codegen();
        genBeginFunctionTemporaries(nullptr);
        // Each test frees this list and creates a new one before generating another tree, so each
        // simulation and listing sees only the code of its own case.
        genCreateInstructionList();
    }
    // Undoes SetUp in reverse order, after also releasing the trees the test built through
    // CodeTrees.
    void TearDown() override {
        genFreeInstructionList();
        free_trees();
        intEndFunctionScope();
        tavcc_reset();
    }

    // Builds a step node of symbol s. increment_size carries the amount, so step(I_PSTINC8U, y, 3)
    // moves y by 3 rather than by 1.
    pcode_t* step(iopcode_t o, symbol_t* s, unsigned by) {
        pcode_t* p = op(o, var(s));
        p->increment_size = by;
        return p;
    }
    // Declares a file-scope variable. Without the last two arguments it is static and near;
    // AUTO_CLASS or FAR_RANGE is passed only where a case needs that kind of destination.
    static symbol_t* sym(const char* name, basetype_t bt, sclass_t sc = STATIC_CLASS, srange_t range = NEAR_RANGE) {
        return file_variable(name, bt, sc, range);
    }
};

// --- golden listings ------------------------------------------------------------

TEST_F(Arith, EightBitFamily) {
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    symbol_t* y = sym("y", UNSIGNED_CHAR_TYPE);
    symbol_t* z = sym("z", UNSIGNED_CHAR_TYPE);
    symbol_t* s = sym("s", CHAR_TYPE);
    symbol_t* fa = sym("fa", UNSIGNED_CHAR_TYPE, STATIC_CLASS, FAR_RANGE);
    symbol_t* au = sym("au", UNSIGNED_CHAR_TYPE, AUTO_CLASS);
    // Every eight-bit case is wrapped in a byte move to its destination, so the listing shows both
    // the operator's code and the store of its result.
    auto mov = [&](symbol_t* d, pcode_t* v) { return op(I_MOV8, var(d), v, UNSIGNED_CHAR_TYPE); };
    // The shift cases use counts 3, 6 and 9; 9 lies past the byte width. The constants 0, 255 and
    // 5 are set apart from the other small constants.
    expect_golden(
        "eight",
        listings({
            {"x = y", [&] { return mov(x, var(y)); }},
            {"fa = y (far destination)", [&] { return mov(fa, var(y)); }},
            {"x = 0", [&] { return mov(x, k(I_CONSTANT8, 0)); }},
            {"x = 255", [&] { return mov(x, k(I_CONSTANT8, 255)); }},
            {"x = 5", [&] { return mov(x, k(I_CONSTANT8, 5)); }},
            {"au = y + z (automatic destination)", [&] { return mov(au, op(I_ADD8U, var(y), var(z))); }},
            {"x = y - z", [&] { return mov(x, op(I_SUB8U, var(y), var(z))); }},
            {"x = y + 1", [&] { return mov(x, op(I_ADD8U, var(y), k(I_CONSTANT8, 1))); }},
            {"x = y - 1", [&] { return mov(x, op(I_SUB8U, var(y), k(I_CONSTANT8, 1))); }},
            {"x = y - 5", [&] { return mov(x, op(I_SUB8U, var(y), k(I_CONSTANT8, 5))); }},
            {"x = (y & z) | 0x0F ^ y",
             [&] { return mov(x, op(I_XOR8, op(I_OR8, op(I_AND8, var(y), var(z)), k(I_CONSTANT8, 0x0F)), var(y))); }},
            {"x = ~y", [&] { return mov(x, op(I_NOT8, var(y))); }},
            {"x = s * -1",
             [&] { return mov(x, op(I_MUL8S, op(I_ADD8S, var(s), k(I_CONSTANT8, 2)), k(I_CONSTANT8, 255))); }},
            {"x = y * z", [&] { return mov(x, op(I_MUL8U, var(y), var(z))); }},
            {"x = y / 3", [&] { return mov(x, op(I_DIV8U, op(I_ADD8U, var(y), var(z)), k(I_CONSTANT8, 3))); }},
            {"x = s / z (signed)", [&] { return mov(x, op(I_DIV8S, var(s), var(z))); }},
            {"x = y % z", [&] { return mov(x, op(I_MOD8U, var(y), var(z))); }},
            {"x = y << 3", [&] { return mov(x, op(I_SHL8, var(y), k(I_CONSTANT8, 3))); }},
            {"x = y >> 6", [&] { return mov(x, op(I_SHR8, var(y), k(I_CONSTANT8, 6))); }},
            {"x = y >> 9", [&] { return mov(x, op(I_SHR8, var(y), k(I_CONSTANT8, 9))); }},
            {"x = y << z", [&] { return mov(x, op(I_SHL8, var(y), var(z))); }},
            {"x++", [&] { return step(I_PSTINC8U, x, 1); }},
            {"x = y++ (by 3)", [&] { return mov(x, step(I_PSTINC8U, y, 3)); }},
            {"--x", [&] { return step(I_PREDEC8U, x, 1); }},
        }));
}

// Near pointers are held in bytes, far pointers in two bytes (address,
// bank); the objects are of one, two and four bytes.
TEST_F(Arith, RamPointerFamily) {
    symbol_t* np = sym("np", UNSIGNED_CHAR_TYPE);
    symbol_t* fp = sym("fp", UNSIGNED_TYPE);
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    symbol_t* y = sym("y", UNSIGNED_CHAR_TYPE);
    symbol_t* i = sym("i", UNSIGNED_TYPE);
    symbol_t* j = sym("j", UNSIGNED_TYPE);
    symbol_t* l = sym("l", UNSIGNED_LONG_TYPE);
    symbol_t* au = sym("au", UNSIGNED_CHAR_TYPE, AUTO_CLASS);
    // Builds a one-operand read node of pointer p, typed with the object's type bt rather than
    // with the pointer's own one-byte or two-byte type.
    auto rd = [&](iopcode_t o, symbol_t* p, basetype_t bt) { return op(o, var(p), nullptr, bt); };
    // Wraps an existing lvalue tree in a step whose type is taken from that tree. Stepping *(int
    // *)np is therefore a 16-bit step, because the read node is typed UNSIGNED_TYPE.
    auto stepped = [&](iopcode_t o, pcode_t* target, unsigned by) {
        pcode_t* p = op(o, target, nullptr, target->basetype);
        p->increment_size = by;
        return p;
    };
    // Held in a named vector so that one case can be rendered a second time under another
    // generator setting below.
    const std::vector<std::pair<const char*, std::function<pcode_t*()>>> cases = {
        {"x = *np", [&] { return op(I_MOV8, var(x), rd(I_RD8_RAM8, np, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE); }},
        {"au = *np (automatic destination)",
         [&] { return op(I_MOV8, var(au), rd(I_RD8_RAM8, np, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE); }},
        {"*np = x", [&] { return op(I_LD8_RAM8, var(np), var(x), UNSIGNED_CHAR_TYPE); }},
        {"*np = 5", [&] { return op(I_LD8_RAM8, var(np), k(I_CONSTANT8, 5), UNSIGNED_CHAR_TYPE); }},
        {"i = *(int *)np", [&] { return op(I_MOV16, var(i), rd(I_RD16_RAM8, np, UNSIGNED_TYPE), UNSIGNED_TYPE); }},
        {"*(int *)np = i + j",
         [&] { return op(I_LD16_RAM8, var(np), op(I_ADD16U, var(i), var(j), UNSIGNED_TYPE), UNSIGNED_TYPE); }},
        {"*(long *)np = l", [&] { return op(I_LD32_RAM8, var(np), var(l), UNSIGNED_LONG_TYPE); }},
        {"*(long *)np = 0x00FF1200",
         [&] { return op(I_LD32_RAM8, var(np), k(I_CONSTANT32, 0x00FF1200), UNSIGNED_LONG_TYPE); }},
        {"l = *(long *)np",
         [&] { return op(I_MOV32, var(l), rd(I_RD32_RAM8, np, UNSIGNED_LONG_TYPE), UNSIGNED_LONG_TYPE); }},
        {"x = *fp", [&] { return op(I_MOV8, var(x), rd(I_RD8_RAM16, fp, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE); }},
        {"*fp = x + y (the value waits while BSR is loaded)",
         [&] { return op(I_LD8_RAM16, var(fp), op(I_ADD8U, var(x), var(y), UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE); }},
        {"*(int far *)fp = i + j",
         [&] { return op(I_LD16_RAM16, var(fp), op(I_ADD16U, var(i), var(j), UNSIGNED_TYPE), UNSIGNED_TYPE); }},
        {"*(long far *)fp = l", [&] { return op(I_LD32_RAM16, var(fp), var(l), UNSIGNED_LONG_TYPE); }},
        {"(*(int *)np)++", [&] { return stepped(I_PSTINC16U, rd(I_RD16_RAM8, np, UNSIGNED_TYPE), 1); }},
        {"i = (*(int *)np)-- (by 2)",
         [&] {
             // The post-decrement's result is itself moved into i, so the step node is an operand
             // here rather than a statement of its own.
             return op(I_MOV16, var(i), stepped(I_PSTDEC16U, rd(I_RD16_RAM8, np, UNSIGNED_TYPE), 2), UNSIGNED_TYPE);
         }},
        {"++*(long *)np", [&] { return stepped(I_PREINC32U, rd(I_RD32_RAM8, np, UNSIGNED_LONG_TYPE), 1); }},
        {"np = &au (automatic object)",
         [&] { return op(I_MOV8, var(np), op(I_REF_RAM8, var(au)), UNSIGNED_CHAR_TYPE); }},
        {"fp = &x", [&] { return op(I_MOV16, var(fp), op(I_REF_RAM16, var(x)), UNSIGNED_TYPE); }},
        {"i = fp + x",
         [&] { return op(I_MOV16, var(i), op(I_ADD16RAM, var(fp), var(x), UNSIGNED_TYPE), UNSIGNED_TYPE); }},
    };
    // Listing of every case under the default pointer setting.
    std::string all = listings(cases);
    // Far pointers to the GPR half only (/Op).
    genSetRamPointerGPRonlyFlag(1);
    // Index 9 is the "x = *fp" case. Inserting or removing an earlier entry in cases would make
    // this rerender a different tree.
    all += listings({{"x = *fp (far pointers reach GPRs only)", cases[9].second}});
    // TearDown does not clear this flag, so it is reset here; tests run after this one then
    // generate with the default setting.
    genSetRamPointerGPRonlyFlag(0);
    expect_golden("ramptr", all);
}

TEST_F(Arith, ThirtyTwoBitFamily) {
    symbol_t* r = sym("r", UNSIGNED_LONG_TYPE);
    symbol_t* p = sym("p", UNSIGNED_LONG_TYPE);
    symbol_t* ra = sym("ra", UNSIGNED_LONG_TYPE, AUTO_CLASS);
    // As in the other families, the destination move fixes the width of the whole tree, here at
    // four bytes.
    auto mov = [&](symbol_t* d, pcode_t* v) { return op(I_MOV32, var(d), v, UNSIGNED_LONG_TYPE); };
    expect_golden("thirtytwo",
                  listings({
                      {"r = p", [&] { return mov(r, var(p)); }},
                      {"ra = 0x12FF0001 (automatic destination)", [&] { return mov(ra, k(I_CONSTANT32, 0x12FF0001)); }},
                      {"r = p - r", [&] { return mov(r, op(I_SUB32U, var(p), var(r))); }},
                      {"r = p ^ r", [&] { return mov(r, op(I_XOR32, var(p), var(r))); }},
                      {"r = p / r (signed)", [&] { return mov(r, op(I_DIV32S, var(p), var(r))); }},
                  }));
}

TEST_F(Arith, SixteenBitFamily) {
    symbol_t* i = sym("i", UNSIGNED_TYPE);
    symbol_t* j = sym("j", UNSIGNED_TYPE);
    symbol_t* n = sym("n", INT_TYPE);
    symbol_t* c = sym("c", CHAR_TYPE);
    symbol_t* ia = sym("ia", UNSIGNED_TYPE, AUTO_CLASS);
    // The move is always typed UNSIGNED_TYPE, even for the signed n. Signedness is carried only by
    // the operator codes, such as I_ADD16S, I_MUL16S and I_DIV16S.
    auto mov = [&](symbol_t* d, pcode_t* v) { return op(I_MOV16, var(d), v, UNSIGNED_TYPE); };
    expect_golden(
        "sixteen",
        listings({
            {"i = j", [&] { return mov(i, var(j)); }},
            {"i = 0x12FF", [&] { return mov(i, k(I_CONSTANT16, 0x12FF)); }},
            {"ia = i + j (automatic destination)", [&] { return mov(ia, op(I_ADD16U, var(i), var(j))); }},
            {"i = j - i", [&] { return mov(i, op(I_SUB16U, var(j), var(i))); }},
            {"i = (j & i) ^ 0x00FF",
             [&] { return mov(i, op(I_XOR16, op(I_AND16, var(j), var(i)), k(I_CONSTANT16, 0xFF))); }},
            {"i = j + 1", [&] { return mov(i, op(I_ADD16U, var(j), k(I_CONSTANT16, 1))); }},
            {"i = j - 300", [&] { return mov(i, op(I_SUB16U, var(j), k(I_CONSTANT16, 300))); }},
            {"n = n + c (signed char)", [&] { return mov(n, op(I_ADD16S, var(n), op(I_I8STOI16S, var(c)))); }},
            {"i = ~j", [&] { return mov(i, op(I_NOT16, var(j))); }},
            {"n = n * -1", [&] { return mov(n, op(I_MUL16S, var(n), k(I_CONSTANT16, 0xFFFF))); }},
            {"i = j * i", [&] { return mov(i, op(I_MUL16U, var(j), var(i))); }},
            {"n = n / j (signed)", [&] { return mov(n, op(I_DIV16S, var(n), var(j))); }},
            {"i = j % i", [&] { return mov(i, op(I_MOD16U, var(j), var(i))); }},
            {"i++", [&] { return step(I_PSTINC16U, i, 1); }},
            {"j = i-- (by 2)", [&] { return mov(j, step(I_PSTDEC16U, i, 2)); }},
            {"--i", [&] { return step(I_PREDEC16U, i, 1); }},
        }));
}

// --- executed ---------------------------------------------------------------------

// Operand values that carry, borrow and overflow between bytes.
const uint32_t kValues8[] = {0, 1, 2, 3, 0x7F, 0x80, 0x81, 0xFE, 0xFF, 100};
// Sixteen-bit operands that cross the byte boundary (0xFF/0x100), sit on either side of the sign
// bit (0x7FFF/0x8000) and reach all ones, plus 300, which needs both bytes.
const uint32_t kValues16[] = {0, 1, 0xFF, 0x100, 0x101, 300, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};

// Reinterprets the low byte of v as a signed char: 0xFF becomes -1 and 0x80 becomes -128.
int8_t s8(uint32_t v) { return static_cast<int8_t>(static_cast<uint8_t>(v)); }

// Truncating division as the constant folder does it; the most negative
// value divided by -1 wraps; division by zero gives all ones and the
// dividend as remainder.
template <typename S, typename U>
U sdiv(U a, U b) {
    // Division by zero gives all ones in U, e.g. 0xFF in the byte case, matching the unsigned host
    // functions in the tests.
    if (b == 0) return static_cast<U>(~U(0));
    const S sa = static_cast<S>(a), sb = static_cast<S>(b);
    // A divisor of -1 is computed as unsigned negation, so the most negative value wraps to itself
    // (0x80 / -1 gives 0x80 in a byte). The host also never evaluates INT32_MIN / -1, which C++
    // leaves undefined.
    if (sb == -1) return static_cast<U>(0u - a);
    // Built-in division truncates toward zero: -7 / 2 gives -3, stored as 0xFD in a byte.
    return static_cast<U>(sa / sb);
}
// Pairs with sdiv, so for a nonzero divisor other than -1, quotient times divisor plus remainder
// gives the dividend; -7 % 2 gives -1.
template <typename S, typename U>
U smod(U a, U b) {
    // Remainder by zero leaves the dividend, as the unsigned host functions do.
    if (b == 0) return a;
    const S sa = static_cast<S>(a), sb = static_cast<S>(b);
    // Remainder by -1 is always zero; returning it directly keeps INT32_MIN % -1 out of host
    // arithmetic.
    if (sb == -1) return 0;
    return static_cast<U>(sa % sb);
}

// One operator under test: the label printed on a mismatch, the intermediate-code opcode to
// generate, and the host reference function.
struct BinOp {
    const char* name;
    iopcode_t opcode;
    // Returns the full 32-bit host result, and each test masks it to its own width. a + b or a <<
    // b may therefore run past the byte here.
    std::function<uint32_t(uint32_t, uint32_t)> host;
};

TEST_F(Arith, EightBitOperatorsComputeAsTheHostDoes) {
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    symbol_t* y = sym("y", UNSIGNED_CHAR_TYPE);
    symbol_t* z = sym("z", UNSIGNED_CHAR_TYPE);
    // Unsigned division and remainder by zero follow the convention of sdiv and smod: all ones,
    // and the dividend.
    const BinOp ops[] = {
        {"+", I_ADD8U, [](uint32_t a, uint32_t b) { return a + b; }},
        {"-", I_SUB8U, [](uint32_t a, uint32_t b) { return a - b; }},
        {"&", I_AND8, [](uint32_t a, uint32_t b) { return a & b; }},
        {"|", I_OR8, [](uint32_t a, uint32_t b) { return a | b; }},
        {"^", I_XOR8, [](uint32_t a, uint32_t b) { return a ^ b; }},
        {"*", I_MUL8U, [](uint32_t a, uint32_t b) { return a * b; }},
        {"/u", I_DIV8U, [](uint32_t a, uint32_t b) { return b ? a / b : 0xFFu; }},
        {"%u", I_MOD8U, [](uint32_t a, uint32_t b) { return b ? a % b : a; }},
        {"/s", I_DIV8S, [](uint32_t a, uint32_t b) { return uint32_t(sdiv<int8_t, uint8_t>(uint8_t(a), uint8_t(b))); }},
        {"%s", I_MOD8S, [](uint32_t a, uint32_t b) { return uint32_t(smod<int8_t, uint8_t>(uint8_t(a), uint8_t(b))); }},
        {"<<", I_SHL8, [](uint32_t a, uint32_t b) { return b >= 8 ? 0 : a << b; }},
        {">>", I_SHR8, [](uint32_t a, uint32_t b) { return b >= 8 ? 0 : a >> b; }},
    };
    for (const BinOp& o : ops) {
        // Once with the right operand a variable, once a constant.
        for (int konst = 0; konst < 2; ++konst) {
            // Every ordered pair from kValues8 is tried, 100 per operator and per form of the
            // right operand.
            for (uint32_t a : kValues8) {
                for (uint32_t b : kValues8) {
                    // Counts above 9 are skipped, so with kValues8 the shifts run only with counts
                    // 0, 1, 2 and 3.
                    if ((o.opcode == I_SHL8 || o.opcode == I_SHR8) && b > 9) continue;
                    genFreeInstructionList();
                    genCreateInstructionList();
                    // Each case begins from the same current-bank setting, so its generated code
                    // does not depend on what the previous case left behind.
                    genSetCurrentGPRbank(-1);
                    // In the constant form z is still stored below, but the tree does not
                    // reference it.
                    pcode_t* right = konst ? k(I_CONSTANT8, b) : var(z);
                    generate_code(op(I_MOV8, var(x), op(o.opcode, var(y), right)), nullptr);
                    // A new Machine is built for each case.
                    Machine mc;
                    // Each operand is stored in one byte, the width of y and z, before the
                    // generated code runs.
                    mc.put(y, a, 1);
                    mc.put(z, b, 1);
                    mc.run();
                    // Only the low byte of the host result is compared: 0xFF + 1 is 0x100 on the
                    // host and is expected as 0x00 here.
                    EXPECT_EQ(mc.get(x, 1), o.host(a, b) & 0xFF)
                        << a << " " << o.name << " " << b << (konst ? " (constant)" : "");
                }
            }
        }
    }
}

TEST_F(Arith, SixteenBitOperatorsComputeAsTheHostDoes) {
    symbol_t* i = sym("i", UNSIGNED_TYPE);
    symbol_t* j = sym("j", UNSIGNED_TYPE);
    symbol_t* l = sym("l", UNSIGNED_TYPE);
    const BinOp ops[] = {
        {"+", I_ADD16U, [](uint32_t a, uint32_t b) { return a + b; }},
        {"-", I_SUB16U, [](uint32_t a, uint32_t b) { return a - b; }},
        {"&", I_AND16, [](uint32_t a, uint32_t b) { return a & b; }},
        {"|", I_OR16, [](uint32_t a, uint32_t b) { return a | b; }},
        {"^", I_XOR16, [](uint32_t a, uint32_t b) { return a ^ b; }},
        {"*", I_MUL16U, [](uint32_t a, uint32_t b) { return a * b; }},
        {"/u", I_DIV16U, [](uint32_t a, uint32_t b) { return b ? a / b : 0xFFFFu; }},
        {"%u", I_MOD16U, [](uint32_t a, uint32_t b) { return b ? a % b : a; }},
        {"/s", I_DIV16S,
         [](uint32_t a, uint32_t b) { return uint32_t(sdiv<int16_t, uint16_t>(uint16_t(a), uint16_t(b))); }},
        {"%s", I_MOD16S,
         [](uint32_t a, uint32_t b) { return uint32_t(smod<int16_t, uint16_t>(uint16_t(a), uint16_t(b))); }},
    };
    for (const BinOp& o : ops) {
        for (int konst = 0; konst < 2; ++konst) {
            for (uint32_t a : kValues16) {
                for (uint32_t b : kValues16) {
                    genFreeInstructionList();
                    genCreateInstructionList();
                    // Same per-case bank setting as in the byte test.
                    genSetCurrentGPRbank(-1);
                    pcode_t* right = konst ? k(I_CONSTANT16, b) : var(l);
                    generate_code(op(I_MOV16, var(i), op(o.opcode, var(j), right)), nullptr);
                    Machine mc;
                    // Both operands are stored in two bytes each, matching the unsigned int width.
                    mc.put(j, a, 2);
                    mc.put(l, b, 2);
                    mc.run();
                    // The host result is masked to 16 bits: 0xFFFF * 0xFFFF is 0xFFFE0001 on the
                    // host and is expected as 0x0001.
                    EXPECT_EQ(mc.get(i, 2), o.host(a, b) & 0xFFFF)
                        << a << " " << o.name << " " << b << (konst ? " (constant)" : "");
                }
            }
        }
    }
}

TEST_F(Arith, ThirtyTwoBitOperatorsComputeAsTheHostDoes) {
    symbol_t* r = sym("r", UNSIGNED_LONG_TYPE);
    symbol_t* p = sym("p", UNSIGNED_LONG_TYPE);
    symbol_t* q = sym("q", UNSIGNED_LONG_TYPE);
    // These values carry out of bytes 0, 1 and 2, cross the sign bit and reach all ones; 12345678
    // has no byte that is all zero or all ones.
    const uint32_t values[] = {0, 1, 0xFF, 0x100, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 12345678};
    const BinOp ops[] = {
        {"+", I_ADD32U, [](uint32_t a, uint32_t b) { return a + b; }},
        {"-", I_SUB32U, [](uint32_t a, uint32_t b) { return a - b; }},
        {"&", I_AND32, [](uint32_t a, uint32_t b) { return a & b; }},
        {"|", I_OR32, [](uint32_t a, uint32_t b) { return a | b; }},
        {"^", I_XOR32, [](uint32_t a, uint32_t b) { return a ^ b; }},
        {"*", I_MUL32U, [](uint32_t a, uint32_t b) { return a * b; }},
        {"/u", I_DIV32U, [](uint32_t a, uint32_t b) { return b ? a / b : 0xFFFFFFFFu; }},
        {"%u", I_MOD32U, [](uint32_t a, uint32_t b) { return b ? a % b : a; }},
        {"/s", I_DIV32S, [](uint32_t a, uint32_t b) { return sdiv<int32_t, uint32_t>(a, b); }},
        {"%s", I_MOD32S, [](uint32_t a, uint32_t b) { return smod<int32_t, uint32_t>(a, b); }},
    };
    for (const BinOp& o : ops) {
        for (int konst = 0; konst < 2; ++konst) {
            for (uint32_t a : values) {
                for (uint32_t b : values) {
                    genFreeInstructionList();
                    genCreateInstructionList();
                    pcode_t* right = konst ? k(I_CONSTANT32, b) : var(q);
                    // Unlike the 8-bit and 16-bit loops, no bank setting precedes this generation.
                    generate_code(op(I_MOV32, var(r), op(o.opcode, var(p), right)), nullptr);
                    Machine mc;
                    mc.put(p, a, 4);
                    mc.put(q, b, 4);
                    mc.run();
                    // No mask is applied, since uint32_t host arithmetic already wraps at four
                    // bytes: 0xFFFFFFFF + 1 is expected as 0.
                    EXPECT_EQ(mc.get(r, 4), o.host(a, b))
                        << a << " " << o.name << " " << b << (konst ? " (constant)" : "");
                }
            }
        }
    }
}

// The model without a multiplier refuses MULWF: the loop must do the work.
TEST_F(Arith, ByteProductWithoutTheMultiplier) {
    // Both the generator here and the Machine below are set to ZK101, so the sequence is produced
    // and run for the same model.
    intSetProcessor(ZK101);
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    symbol_t* y = sym("y", UNSIGNED_CHAR_TYPE);
    symbol_t* z = sym("z", UNSIGNED_CHAR_TYPE);
    for (uint32_t a : kValues8) {
        for (uint32_t b : kValues8) {
            genFreeInstructionList();
            genCreateInstructionList();
            generate_code(op(I_MOV8, var(x), op(I_MUL8U, var(y), var(z))), nullptr);
            Machine mc("ZK101");
            mc.put(y, a, 1);
            mc.put(z, b, 1);
            mc.run();
            // The host product is masked to one byte: 0xFF * 0xFF = 0xFE01 is expected as 0x01.
            EXPECT_EQ(mc.get(x, 1), (a * b) & 0xFF) << a << " * " << b;
        }
    }
}

TEST_F(Arith, SignedCharAddedToAnIntIsSignExtended) {
    symbol_t* n = sym("n", INT_TYPE);
    symbol_t* m = sym("m", INT_TYPE);
    symbol_t* c = sym("c", CHAR_TYPE);
    for (uint32_t a : kValues16) {
        for (uint32_t b : kValues8) {
            // The same add is generated with each conversion of the byte: sign extension and zero
            // extension.
            for (iopcode_t ext : {I_I8STOI16S, I_I8UTOI16S}) {
                genFreeInstructionList();
                genCreateInstructionList();
                generate_code(op(I_MOV16, var(n), op(I_ADD16S, var(m), op(ext, var(c)))), nullptr);
                Machine mc;
                mc.put(m, a, 2);
                // c is stored in one byte, so the conversion node must widen it before the 16-bit
                // add.
                mc.put(c, b, 1);
                mc.run();
                // Sign extension adds the byte as -128..127, and zero extension as 0..255. With a
                // = 1 and b = 0xFF, the first expects 0 and the second 0x100.
                const uint32_t want = ext == I_I8STOI16S ? uint32_t(a + uint32_t(int32_t(s8(b)))) : a + b;
                EXPECT_EQ(mc.get(n, 2), want & 0xFFFF) << a << " + " << b;
            }
        }
    }
}

TEST_F(Arith, UnaryOperatorsAndSteps) {
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    symbol_t* y = sym("y", UNSIGNED_CHAR_TYPE);
    symbol_t* i = sym("i", UNSIGNED_TYPE);
    symbol_t* j = sym("j", UNSIGNED_TYPE);
    // The byte cases also take a from kValues16. Their expected values are masked to one byte, so
    // a = 0x100 is expected to act as 0.
    for (uint32_t a : kValues16) {
        // One case: the tree to generate, the symbol and byte count to read back afterwards, and
        // the expected value before masking. The cases are rebuilt for every a because the
        // expected values depend on it.
        struct Case {
            const char* what;
            std::function<pcode_t*()> tree;
            const symbol_t* out;
            int width;
            uint32_t want;
        } cases[] = {
            {"x = ~y", [&] { return op(I_MOV8, var(x), op(I_NOT8, var(y))); }, x, 1, ~a},
            {"x = -y",
             [&] {
                 // Multiplying by 255 negates in a byte: with a = 3, 3 * 255 = 765, whose low byte
                 // 253 is -3.
                 return op(I_MOV8, var(x), op(I_MUL8U, op(I_ADD8U, var(y), k(I_CONSTANT8, 0)), k(I_CONSTANT8, 255)));
             },
             x, 1, 0u - a},
            {"x = y / 3",
             [&] { return op(I_MOV8, var(x), op(I_DIV8U, op(I_ADD8U, var(y), k(I_CONSTANT8, 0)), k(I_CONSTANT8, 3))); },
             x, 1, (a & 0xFF) / 3},
            {"x = y++ (by 1)", [&] { return op(I_MOV8, var(x), step(I_PSTINC8U, y, 1)); }, x, 1, a},
            {"x = y++ (by 5), y", [&] { return op(I_MOV8, var(x), step(I_PSTINC8U, y, 5)); }, y, 1, a + 5},
            {"--y", [&] { return step(I_PREDEC8U, y, 1); }, y, 1, a - 1},
            {"i = ~j", [&] { return op(I_MOV16, var(i), op(I_NOT16, var(j))); }, i, 2, ~a},
            {"i = -j", [&] { return op(I_MOV16, var(i), op(I_MUL16S, var(j), k(I_CONSTANT16, 0xFFFF))); }, i, 2,
             0u - a},
            {"j++", [&] { return step(I_PSTINC16U, j, 1); }, j, 2, a + 1},
            {"--j", [&] { return step(I_PREDEC16U, j, 1); }, j, 2, a - 1},
            {"i = j-- (by 300)", [&] { return op(I_MOV16, var(i), step(I_PSTDEC16U, j, 300)); }, i, 2, a},
            {"i = j-- (by 300), j", [&] { return op(I_MOV16, var(i), step(I_PSTDEC16U, j, 300)); }, j, 2, a - 300},
        };
        for (const Case& cs : cases) {
            genFreeInstructionList();
            genCreateInstructionList();
            generate_code(cs.tree(), nullptr);
            Machine mc;
            // y and j are set for every case, whether or not that case reads them.
            mc.put(y, a, 1);
            mc.put(j, a, 2);
            mc.run();
            // The width picks the mask: "--j" with a = 0 expects 0xFFFF, and "--y" with a = 0
            // expects 0xFF.
            const uint32_t mask = cs.width == 1 ? 0xFF : 0xFFFF;
            EXPECT_EQ(mc.get(cs.out, cs.width), cs.want & mask) << cs.what << " with " << a;
        }
    }
}

}  // namespace

// A 24-bit ROM pointer (word address in bytes 0-1, the byte within the word
// in byte 2) stepped in place, a static one directly and an automatic one
// through FSR0 and FSR1: the byte address moves by the step across halves,
// words and the 256-word boundary.
TEST_F(Arith, TwentyFourBitPointerStepsMoveTheByteAddress) {
    symbol_t* sp = sym("sp", UNSIGNED_LONG_TYPE);
    symbol_t* ap = sym("ap", UNSIGNED_LONG_TYPE, AUTO_CLASS);
    symbol_t* cell = sym("cell", UNSIGNED_LONG_TYPE);
    // The global that the generated code reaches automatic objects through, looked up by name.
    symbol_t* stack = get_globalsym("_stack");
    // Converts a byte address to the stored form: 0x12345 becomes word 0x91A2 with byte flag 1,
    // i.e. 0x191A2.
    auto pack = [](uint32_t b) { return (b >> 1 & 0xFFFF) | (b & 1) << 16; };
    // Addresses at both bytes of a word, on each side of a 256-word boundary (0x1FF is word 0xFF,
    // 0x200 is word 0x100), and at the top of the 17-bit byte range.
    const uint32_t addresses[] = {0, 1, 2, 0x1FF, 0x200, 0x201, 0x1FFFE, 0x1FFFF, 0x12345};
    // Odd steps flip the byte within the word, while even ones move only the word address. 256 and
    // 513 can carry into the word address's high byte from a low start.
    const unsigned steps[] = {1, 2, 3, 255, 256, 513};
    for (int automatic = 0; automatic < 2; ++automatic) {
        for (int up = 0; up < 2; ++up) {
            for (uint32_t b : addresses) {
                for (unsigned s : steps) {
                    genFreeInstructionList();
                    genCreateInstructionList();
                    genSetCurrentGPRbank(-1);
                    // The pointer variable is stepped in both cases; what differs is only where
                    // its bytes live.
                    generate_code(step(up ? I_PSTINC24ROM : I_PSTDEC24ROM, automatic ? ap : sp, s), nullptr);
                    Machine mc;
                    // The value is placed and read back at cell for the automatic pointer, and at
                    // sp for the static one.
                    symbol_t* at = automatic ? cell : sp;
                    // The automatic pointer lies where the stack pointer points.
                    if (automatic) mc.put(stack, mc.address_of(cell), 1);
                    // Three bytes are written, the stored width of the pointer, although the
                    // variable is declared as a four-byte long.
                    mc.put(at, pack(b), 3);
                    mc.run();
                    // The byte address wraps within 17 bits: 0x1FFFF + 1 expects 0, and 0 - 1
                    // expects 0x1FFFF, which packs to 0x1FFFF.
                    const uint32_t want = (up ? b + s : b - s) & 0x1FFFF;
                    EXPECT_EQ(mc.get(at, 3), pack(want))
                        << std::hex << b << (up ? " + " : " - ") << s << (automatic ? " (automatic)" : "");
                }
            }
        }
    }
}
