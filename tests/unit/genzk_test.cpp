// The instruction selector on hand-built trees: which rule covers each node,
// where the temporaries go, the reduction trace, and the stops for trees it
// cannot handle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "codegen/genlayer.h"
#include "codegen/genzk.h"
#include "driver/cerror.h"
#include "driver/main.h"
#include "preprocessor/scan.h"
#include "frontend/conexpr.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/size.h"
#include "tests/unit/code_trees.h"

namespace {

class Selector : public ::testing::Test, protected fx::CodeTrees {
protected:
    void SetUp() override {
        yyfilename = "t.c";
        init_codegen();
        genBeginFunctionTemporaries(nullptr);
    }
    void TearDown() override {
        free_trees();
        tavcc_reset();
    }

    symbol_t* sym(const char* name, basetype_t bt, sclass_t sc = STATIC_CLASS, slocation_t l = RAM_LOCATION,
                  srange_t r = NEAR_RANGE) {
        return heap_variable(name, bt, sc, l, r);
    }

    static int rule(const pcode_t* p, const char* nt) { return genChosenRule(p, genNonterminal(nt)); }
};

// --- which rule covers a node ------------------------------------------------

TEST_F(Selector, CoverOfSmallAssignmentsAndArithmetic) {
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    symbol_t* y = sym("y", UNSIGNED_CHAR_TYPE);
    symbol_t* xa = sym("xa", UNSIGNED_CHAR_TYPE, AUTO_CLASS);
    symbol_t* l = sym("l", UNSIGNED_LONG_TYPE);
    symbol_t* c = sym("c", UNSIGNED_CHAR_TYPE, STATIC_CLASS, ROM_LOCATION);
    struct Case {
        const char* what;
        std::function<pcode_t*()> tree;
        const char* nt;
        int want;
    } cases[] = {
        // A static byte copied without WREG.
        {"x = y", [&] { return op(I_MOV8, var(x), var(y)); }, "stmt", 44},
        // 0 and 255 are one CLRF/SETF; any other constant goes through WREG.
        {"x = 0", [&] { return op(I_MOV8, var(x), k(I_CONSTANT8, 0)); }, "stmt", 46},
        {"x = 255", [&] { return op(I_MOV8, var(x), k(I_CONSTANT8, 255)); }, "stmt", 46},
        {"x = 5", [&] { return op(I_MOV8, var(x), k(I_CONSTANT8, 5)); }, "stmt", 34},
        // Setting, toggling and clearing one bit of the same static variable.
        {"x = x | 4", [&] { return op(I_MOV8, var(x), op(I_OR8, var(x), k(I_CONSTANT8, 4))); }, "stmt", 929},
        {"x = x ^ 128", [&] { return op(I_MOV8, var(x), op(I_XOR8, var(x), k(I_CONSTANT8, 128))); }, "stmt", 936},
        {"x = x & 0xFB", [&] { return op(I_MOV8, var(x), op(I_AND8, var(x), k(I_CONSTANT8, 0xFB))); }, "stmt", 943},
        // The bit of a 32-bit mask picks the rule of its byte.
        {"l = l | 0x10000", [&] { return op(I_MOV32, var(l), op(I_OR32, var(l), k(I_CONSTANT32, 0x10000))); }, "stmt",
         934},
        {"l = l & ~0x80000000", [&] { return op(I_MOV32, var(l), op(I_AND32, var(l), k(I_CONSTANT32, 0x7FFFFFFF))); },
         "stmt", 949},
        // Unsigned division by three uses the multiplier.
        {"y / 3", [&] { return op(I_DIV8U, op(I_I8UTOI8S, var(y)), k(I_CONSTANT8, 3)); }, "wreg", 86},
        // A ROM byte at an even and an odd offset.
        {"rom c", [&] { return var(c); }, "ref8romL", 955},
        // An automatic byte is reached through FSR0, never as a location.
        {"auto xa", [&] { return var(xa); }, "ref8nram", 951},
        {"auto xa as loc8", [&] { return var(xa); }, "loc8", 30},
    };
    for (const Case& cs : cases) {
        pcode_t* t = cs.tree();
        genCoverTree(t);
        EXPECT_EQ(rule(t, cs.nt), cs.want) << cs.what;
    }
}

TEST_F(Selector, ConditionalCostsRefuseOperandsTheEmitterCannotTake) {
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    symbol_t* y = sym("y", UNSIGNED_CHAR_TYPE);
    symbol_t* s = sym("s", CHAR_TYPE);
    symbol_t* i = sym("i", UNSIGNED_TYPE);
    struct Case {
        const char* what;
        std::function<pcode_t*()> tree;
        const char* nt;
        int refused;
    } cases[] = {
        // Another variable: no single bit instruction.
        {"x = y | 4", [&] { return op(I_MOV8, var(x), op(I_OR8, var(y), k(I_CONSTANT8, 4))); }, "stmt", 929},
        // Not one bit.
        {"x = x | 6", [&] { return op(I_MOV8, var(x), op(I_OR8, var(x), k(I_CONSTANT8, 6))); }, "stmt", 929},
        // The multiply-by-85 division holds for unsigned bytes only.
        {"s / 3", [&] { return op(I_DIV8S, op(I_I8UTOI8S, var(s)), k(I_CONSTANT8, 3)); }, "wreg", 85},
        // The whole constant is compared, not its low byte: i == 256 is no test for zero.
        {"i == 256", [&] { return op(I_EQ16U, var(i), k(I_CONSTANT16, 256)); }, "nbool", 822},
    };
    for (const Case& cs : cases) {
        pcode_t* t = cs.tree();
        genCoverTree(t);
        EXPECT_NE(rule(t, cs.nt), cs.refused) << cs.what;
        EXPECT_NE(rule(t, cs.nt), 0) << cs.what << ": another rule covers it";
    }
}

TEST_F(Selector, AFarAutomaticVariableIsReadInItsOwnWidth) {
    symbol_t* l = sym("l", UNSIGNED_LONG_TYPE, AUTO_CLASS, RAM_LOCATION, FAR_RANGE);
    // if (l): all four bytes are tested, not the low three.
    pcode_t* test = op(I_IF, var(l));
    genCoverTree(test);
    EXPECT_EQ(rule(test->left, "ref24fram"), 0);
    EXPECT_EQ(rule(test->left, "bool"), 831);  // bool: loc32

    // A 3-byte automatic (a far ROM pointer) is still a 24-bit reference.
    type_t t24 = fx::make_type(CHAR_TYPE, {fx::ptr(RAM_LOCATION, FAR_RANGE)}, ROM_LOCATION, FAR_RANGE);
    symbol_t* p = fx::make_symbol("p", t24);
    free_type(&t24);
    p->storage_class = AUTO_CLASS;
    syms.push_back(p);
    pcode_t* pv = var(p);
    genCoverTree(op(I_IF, pv));
    EXPECT_EQ(rule(pv, "ref24fram"), 963);
    EXPECT_EQ(rule(pv, "bool"), 901);  // bool: loc24

    // A statement that names a far automatic of any other size is covered.
    type_t t5 = fx::make_type(UNSIGNED_CHAR_TYPE, {fx::arr(5, RAM_LOCATION, FAR_RANGE)}, RAM_LOCATION, FAR_RANGE);
    symbol_t* a = fx::make_symbol("a", t5);
    free_type(&t5);
    a->storage_class = AUTO_CLASS;
    syms.push_back(a);
    pcode_t* named = var(a);
    genCoverTree(named);
    EXPECT_EQ(rule(named, "stmt"), 1320);
}

TEST_F(Selector, AddingOneIsCheaperThanAddingTwo) {
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    pcode_t* one = op(I_ADD8U, var(x), k(I_CONSTANT8, 1));
    pcode_t* two = op(I_ADD8U, var(x), k(I_CONSTANT8, 2));
    genCoverTree(one);
    genCoverTree(two);
    const int wreg = genNonterminal("wreg");
    EXPECT_EQ(genChosenRule(one, wreg), 69);
    EXPECT_EQ(genChosenRule(two, wreg), 69);
    EXPECT_EQ(genChosenCost(one, wreg), 1);
    EXPECT_EQ(genChosenCost(two, wreg), 2);
    // The closure carries the cost on: a byte location costs the store more.
    EXPECT_EQ(genChosenCost(one, genNonterminal("loc8")), 3);
}

TEST_F(Selector, EqualCostsGoToTheLowerRuleNumber) {
    // 410 and 411 are the same rule at the same cost.
    symbol_t* p = sym("p", UNSIGNED_TYPE);
    pcode_t* t = op(I_SUB16ROM, var(p), k(I_CONSTANT16, 5));
    genCoverTree(t);
    EXPECT_EQ(rule(t, "wreg16"), 410);
}

TEST_F(Selector, NearAndFarCallsAndTheResultSize) {
    symbol_t* nf = function("nf", VOID_TYPE, NEAR_RANGE);
    symbol_t* ff = function("ff", VOID_TYPE, FAR_RANGE);
    pcode_t* a = call(nf, VOID_TYPE);
    pcode_t* b = call(ff, VOID_TYPE);
    pcode_t* c = call(nf, UNSIGNED_CHAR_TYPE);
    pcode_t* d = call(ff, UNSIGNED_TYPE);
    for (pcode_t* t : {a, b, c, d}) genCoverTree(t);
    EXPECT_EQ(rule(a, "stmt"), 671);
    EXPECT_EQ(rule(b, "stmt"), 672);
    EXPECT_EQ(rule(c, "wreg"), 675);
    EXPECT_EQ(rule(c, "wreg16"), 0);  // a one-byte result is no 16-bit value
    EXPECT_EQ(rule(d, "wreg16"), 679);
}

TEST_F(Selector, TreesOfValidProgramsThatNeededRulesOfTheirOwn) {
    symbol_t* p8 = sym("p8", UNSIGNED_CHAR_TYPE);  // a near RAM pointer's byte
    symbol_t* p16 = sym("p16", UNSIGNED_TYPE);     // a far RAM or ROM16 pointer
    symbol_t* i = sym("i", INT_TYPE);
    symbol_t* l = sym("l", UNSIGNED_LONG_TYPE);
    symbol_t* str = sym("str", CHAR_TYPE, STATIC_CLASS, ROM_LOCATION);
    type_t rt = fx::make_type(CHAR_TYPE, {fx::ptr(RAM_LOCATION, NEAR_RANGE)}, ROM_LOCATION, FAR_RANGE);
    symbol_t* r24 = fx::make_symbol("r24", rt);  // a ROM24 pointer
    free_type(&rt);
    r24->storage_class = STATIC_CLASS;
    syms.push_back(r24);
    ASSERT_EQ(SizeofSymbol(r24), 3u);
    struct Case {
        const char* what;
        std::function<pcode_t*()> tree;
        const char* nt;
        int want;
    } cases[] = {
        // rom char *tbl[4]; tbl[i] = "x";  (through a near and a far pointer)
        {"*p8 = \"x\"", [&] { return op(I_LD24_RAM8, var(p8), op(I_REF_ROM24, var(str))); }, "stmt", 1051},
        {"*p16 = \"x\"", [&] { return op(I_LD24_RAM16, var(p16), op(I_REF_ROM24, var(str))); }, "stmt", 1053},
        {"(rom24) rom16 pointer", [&] { return op(I_ROM16TOROM24, var(p16)); }, "loc24", 1061},
        {"(rom24) int", [&] { return op(I_I16STOROM24, var(i)); }, "loc24", 1068},
        {"(near) far pointer", [&] { return op(I_RAM16TORAM8, var(p16)); }, "loc8", 1062},
        {"(pointer) long", [&] { return op(I_I32UTORAM16, var(l)); }, "loc16", 1073},
        {"(long) far pointer", [&] { return op(I_RAM16TOI32U, var(p16)); }, "loc32", 1079},
        {"(int) rom24 pointer", [&] { return op(I_ROM24TOI16S, var(r24)); }, "loc16", 1088},
        {"(long) rom24 pointer", [&] { return op(I_ROM24TOI32U, var(r24)); }, "loc32", 1091},
    };
    for (const Case& cs : cases) {
        pcode_t* t = cs.tree();
        genCoverTree(t);
        EXPECT_EQ(rule(t, cs.nt), cs.want) << cs.what;
    }
}

TEST_F(Selector, RegisterVariablesOfROM24PointersAndFloats) {
    // rom char *m = ok ? "OK" : "NO";  f = c ? 1.5 : x;
    symbol_t* str = sym("str", CHAR_TYPE, STATIC_CLASS, ROM_LOCATION);
    pcode_t* r24 = op(I_REG24, nullptr, nullptr, VOID_TYPE);
    pcode_t* alloc = op(I_ALLOCREG24, r24);
    genCoverTree(alloc);
    EXPECT_EQ(rule(alloc, "stmt"), 1055);
    EXPECT_EQ(r24->x.size, 3);
    pcode_t* set = op(I_MOV24, r24, op(I_REF_ROM24, var(str)));
    genCoverTree(set);
    EXPECT_EQ(rule(set, "loc24"), 1058);  // the address is built straight into the register
    EXPECT_EQ(set->right->x.loc, r24->x.loc);

    pcode_t* r32 = op(I_REG32, nullptr, nullptr, UNSIGNED_LONG_TYPE);
    genCoverTree(op(I_ALLOCREG32, r32));
    pcode_t* f = op(I_CONSTANTF, nullptr, nullptr, FLOAT_TYPE);
    f->value.constant = make_float_constant(FLOAT_TYPE, 1.5f);
    pcode_t* setf = op(I_MOV32, r32, f);
    genCoverTree(setf);
    EXPECT_EQ(rule(setf, "loc32"), 1093);
    EXPECT_EQ(setf->x.loc, r32->x.loc);
    EXPECT_EQ(rule(r32, "locF"), 1094);

    pcode_t* release = op(I_FREEREG24, r24);
    genCoverTree(release);
    EXPECT_EQ(rule(release, "stmt"), 1056);
}

// --- temporaries ----------------------------------------------------------------

class Temporaries : public Selector {
protected:
    symbol_t* a = nullptr;
    symbol_t* b = nullptr;
    void SetUp() override {
        Selector::SetUp();
        a = sym("a", UNSIGNED_LONG_TYPE);
        b = sym("b", UNSIGNED_LONG_TYPE);
    }
    // a + b into a new 4-byte temporary.
    pcode_t* sum() { return op(I_ADD32U, var(a), var(b), UNSIGNED_LONG_TYPE); }
    // A tree in which `live` 4-byte temporaries are held at once: each level
    // holds its left sum while the right side is computed.
    pcode_t* held(int live, std::vector<pcode_t*>* temps = nullptr) {
        pcode_t* t = sum();
        if (temps) temps->push_back(t);
        for (int i = 1; i < live; ++i) {
            pcode_t* left = sum();
            if (temps) temps->push_back(left);
            t = op(I_ADD32U, left, t, UNSIGNED_LONG_TYPE);
        }
        return t;
    }
    // A one-byte register variable, allocated and pinned.
    pcode_t* allocate_register(pcode_t** reg) {
        *reg = op(I_REG8, nullptr, nullptr, UNSIGNED_CHAR_TYPE);
        return op(I_ALLOCREG8, *reg);
    }
    std::string cover(pcode_t* t) {
        testing::internal::CaptureStdout();
        genCoverTree(t);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(Temporaries, ASumReusesTheBytesOfItsOperands) {
    pcode_t* left = sum();
    pcode_t* right = sum();
    pcode_t* t = op(I_ADD32U, left, right, UNSIGNED_LONG_TYPE);
    genCoverTree(t);
    ASSERT_EQ(rule(t, "loc32"), 322);
    EXPECT_EQ(left->x.loc, genGetTempSym());
    EXPECT_EQ(left->x.offset, 0);
    EXPECT_EQ(right->x.offset, 4);  // the left sum is still live
    EXPECT_EQ(t->x.loc, genGetTempSym());
    EXPECT_EQ(t->x.offset, 0);  // both operands are released first
    EXPECT_EQ(genGetMaxAllocation(), 8);
}

TEST_F(Temporaries, ExactlyTheAreaCompilesAndOneByteMoreIsAnError) {
    std::vector<pcode_t*> temps;
    std::string out = cover(held(64, &temps));
    EXPECT_EQ(get_error_count(), 0u);
    EXPECT_EQ(temps.front()->x.offset, 252);  // the innermost sum comes last
    EXPECT_EQ(genGetMaxAllocation(), 256);

    genBeginFunctionTemporaries(nullptr);
    pcode_t* reg;
    cover(allocate_register(&reg));
    EXPECT_EQ(reg->x.offset, 0);
    out = cover(held(64));
    EXPECT_EQ(get_error_count(), 1u);
    EXPECT_NE(out.find("Error   t.c(   7): 0: out of temporary storage evaluating expression"), std::string::npos)
        << out;
}

TEST_F(Temporaries, WarningOnlyForASlotEndingPastByte128) {
    std::string out = cover(held(32));  // the last slot ends at byte 128
    EXPECT_EQ(genGetMaxAllocation(), 128);
    EXPECT_EQ(get_warning_count(), 0u) << out;

    genBeginFunctionTemporaries(nullptr);
    pcode_t* reg;
    cover(allocate_register(&reg));
    out = cover(held(32));  // shifted by the register's byte: ends at 129
    EXPECT_EQ(genGetMaxAllocation(), 129);
    EXPECT_NE(out.find("use of large amount of temporary storage detected"), std::string::npos) << out;
    EXPECT_GE(get_warning_count(), 1u);
}

TEST_F(Temporaries, ARegisterSlotStaysReservedUntilItsRelease) {
    pcode_t* reg;
    genCoverTree(allocate_register(&reg));
    ASSERT_EQ(reg->x.loc, genGetTempSym());
    EXPECT_EQ(reg->value.symbol, genGetTempSym());  // now a reference to its slot
    EXPECT_EQ(reg->x.offset, 0);

    pcode_t* s1 = sum();
    genCoverTree(s1);
    EXPECT_EQ(s1->x.offset, 1);  // around the register
    pcode_t* s2 = sum();
    genCoverTree(s2);
    EXPECT_EQ(s2->x.offset, 1);

    genCoverTree(op(I_FREEREG8, reg));
    pcode_t* s3 = sum();
    genCoverTree(s3);
    EXPECT_EQ(s3->x.offset, 0);
}

TEST_F(Temporaries, AValueLiveAcrossACallIsKeptOutOfTheCalleesReach) {
    // x = f() + g(): f's result waits in a temporary while g runs.
    symbol_t* f = function("f", VOID_TYPE, NEAR_RANGE);
    symbol_t* g = function("g", VOID_TYPE, NEAR_RANGE);
    pcode_t* rf = call(f, UNSIGNED_LONG_TYPE);
    pcode_t* rg = call(g, UNSIGNED_LONG_TYPE);
    pcode_t* t = op(I_ADD32U, rf, rg, UNSIGNED_LONG_TYPE);
    genCoverTree(t);
    ASSERT_EQ(rule(rf, "loc32"), 687);
    EXPECT_EQ(rf->x.loc, genGetSaveSym());
    EXPECT_EQ(rg->x.loc, genGetTempSym());  // taken after its call: nothing to keep
    EXPECT_EQ(t->x.loc, genGetTempSym());
    EXPECT_EQ(genGetSaveAllocation(), 4);

    // Without a call in between, the shared area serves.
    pcode_t* plain = op(I_ADD32U, sum(), sum(), UNSIGNED_LONG_TYPE);
    genCoverTree(plain);
    EXPECT_EQ(plain->left->x.loc, genGetTempSym());

    // The next function's kept values take other bytes of the save area.
    genBeginFunctionTemporaries(nullptr);
    pcode_t* rf2 = call(f, UNSIGNED_LONG_TYPE);
    genCoverTree(op(I_ADD32U, rf2, call(g, UNSIGNED_LONG_TYPE), UNSIGNED_LONG_TYPE));
    EXPECT_EQ(rf2->x.loc, genGetSaveSym());
    EXPECT_EQ(rf2->x.offset, 4);
}

TEST_F(Temporaries, ARegisterVariableSpanningACallIsKept) {
    symbol_t* f = function("f", VOID_TYPE, NEAR_RANGE);
    pcode_t *kept, *shared;
    pcode_t* alloc_kept = allocate_register(&kept);
    pcode_t* alloc_shared = allocate_register(&shared);
    list_t* forest = list_create(sizeof(pcode_t*));
    for (pcode_t* t : {alloc_shared, op(I_FREEREG8, shared), alloc_kept, call(f, VOID_TYPE), op(I_FREEREG8, kept)})
        *static_cast<pcode_t**>(list_append(forest)) = t;
    genBeginFunctionTemporaries(forest);
    for (auto** t = static_cast<pcode_t**>(list_first(forest)); t; t = static_cast<pcode_t**>(list_next(t)))
        genCoverTree(*t);
    list_free(forest, nullptr);
    EXPECT_EQ(shared->x.loc, genGetTempSym());
    EXPECT_EQ(kept->x.loc, genGetSaveSym());
}

TEST_F(Temporaries, ACallsResultRegisterIsKeptOnlyWhenALaterCallFollows) {
    // c = f();        the result register holds nothing while f runs
    // c = g() + d;    d holds f's result while g runs
    symbol_t* f = function("f", VOID_TYPE, NEAR_RANGE);
    symbol_t* g = function("g", VOID_TYPE, NEAR_RANGE);
    symbol_t* c = sym("c", UNSIGNED_CHAR_TYPE);
    pcode_t *only, *held, *inner;
    pcode_t* alloc_only = allocate_register(&only);
    pcode_t* alloc_held = allocate_register(&held);
    pcode_t* alloc_inner = allocate_register(&inner);
    list_t* forest = list_create(sizeof(pcode_t*));
    for (pcode_t* t : {alloc_only, op(I_MOV8, only, call(f, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE),
                       op(I_MOV8, var(c), only, UNSIGNED_CHAR_TYPE), op(I_FREEREG8, only), alloc_held,
                       op(I_MOV8, held, call(f, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE), alloc_inner,
                       op(I_MOV8, inner, call(g, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE),
                       op(I_MOV8, var(c), op(I_ADD8U, inner, held, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE),
                       op(I_FREEREG8, inner), op(I_FREEREG8, held)})
        *static_cast<pcode_t**>(list_append(forest)) = t;
    genBeginFunctionTemporaries(forest);
    for (auto** t = static_cast<pcode_t**>(list_first(forest)); t; t = static_cast<pcode_t**>(list_next(t)))
        genCoverTree(*t);
    list_free(forest, nullptr);
    EXPECT_EQ(get_error_count(), 0u);
    EXPECT_EQ(only->x.loc, genGetTempSym());
    EXPECT_EQ(held->x.loc, genGetSaveSym());
    EXPECT_EQ(inner->x.loc, genGetTempSym());
    EXPECT_EQ(genGetSaveAllocation(), 1);
}

TEST_F(Temporaries, WithAutomaticLocalsAValueHeldAcrossACallLivesInTheFrame) {
    // A function that may be re-entered while it waits in a call keeps such
    // a value per activation: above its 3 bytes of locals.
    //   c = f() + (g() + f());   f's first result is held while g and f
    //                             run, g's while f runs; then, after both
    //                             are released, d = f() + g() holds a
    //                             byte again, which takes the first one.
    symbol_t* f = function("f", VOID_TYPE, NEAR_RANGE);
    symbol_t* g = function("g", VOID_TYPE, NEAR_RANGE);
    symbol_t* c = sym("c", UNSIGNED_CHAR_TYPE);
    auto build = [&](pcode_t** first, pcode_t** second, pcode_t** third, pcode_t** later,
                     std::vector<pcode_t*>* bookkeeping) {
        pcode_t* begin = op(I_BEGINFUNCTION);
        begin->varoffset = 3;
        pcode_t* end = op(I_ENDFUNCTION);
        end->varoffset = 3;
        pcode_t *inner, *latest;
        std::vector<pcode_t*> trees{begin};
        auto held_call = [&](pcode_t** reg, symbol_t* fn) {
            pcode_t* alloc = allocate_register(reg);
            bookkeeping->push_back(alloc);
            trees.push_back(alloc);
            trees.push_back(op(I_MOV8, *reg, call(fn, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE));
        };
        auto release = [&](pcode_t* reg) {
            pcode_t* t = op(I_FREEREG8, reg);
            bookkeeping->push_back(t);
            trees.push_back(t);
        };
        held_call(first, f);
        held_call(second, g);
        held_call(third, f);
        trees.push_back(op(I_MOV8, var(c),
                           op(I_ADD8U, *first, op(I_ADD8U, *second, *third, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE),
                           UNSIGNED_CHAR_TYPE));
        release(*third);
        release(*second);
        release(*first);
        held_call(later, f);
        held_call(&latest, g);
        inner = latest;
        trees.push_back(op(I_MOV8, var(c), op(I_ADD8U, *later, inner, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE));
        release(inner);
        release(*later);
        trees.push_back(end);
        list_t* forest = list_create(sizeof(pcode_t*));
        for (pcode_t* t : trees) *static_cast<pcode_t**>(list_append(forest)) = t;
        return forest;
    };

    intSetLocalsStaticFlag(0);
    pcode_t *first, *second, *third, *later;
    std::vector<pcode_t*> bookkeeping;
    list_t* forest = build(&first, &second, &third, &later, &bookkeeping);
    genBeginFunctionTemporaries(forest);
    for (auto** t = static_cast<pcode_t**>(list_first(forest)); t; t = static_cast<pcode_t**>(list_next(t)))
        genCoverTree(*t);
    EXPECT_EQ(get_error_count(), 0u);
    for (pcode_t* held : {first, second, later}) {
        ASSERT_EQ(held->opcode, I_VARIABLE);
        ASSERT_NE(held->value.symbol, nullptr);
        EXPECT_EQ(held->value.symbol->storage_class, AUTO_CLASS);
    }
    EXPECT_EQ(first->value.symbol->offset, 3);
    EXPECT_EQ(second->value.symbol->offset, 4);
    EXPECT_EQ(later->value.symbol->offset, 3);  // the first byte is free again
    EXPECT_EQ(third->opcode, I_REG8);           // nothing runs while it is held
    EXPECT_EQ(third->x.loc, genGetTempSym());
    int moved = 0;
    for (pcode_t* t : bookkeeping) {  // a moved register's allocation and release do nothing
        const bool is_moved = t->left->opcode == I_VARIABLE;
        moved += is_moved;
        EXPECT_EQ(t->opcode == I_NOP, is_moved);
    }
    EXPECT_EQ(moved, 6);
    auto** begin = static_cast<pcode_t**>(list_first(forest));
    auto** end = static_cast<pcode_t**>(list_last(forest));
    EXPECT_EQ((*begin)->varoffset, 5);
    EXPECT_EQ((*end)->varoffset, 5);
    EXPECT_EQ(genGetSaveAllocation(), 0);
    list_free(forest, nullptr);

    // With static locals nothing is re-entered: the save area serves.
    intSetLocalsStaticFlag(1);
    bookkeeping.clear();
    forest = build(&first, &second, &third, &later, &bookkeeping);
    genBeginFunctionTemporaries(forest);
    for (auto** t = static_cast<pcode_t**>(list_first(forest)); t; t = static_cast<pcode_t**>(list_next(t)))
        genCoverTree(*t);
    EXPECT_EQ(first->opcode, I_REG8);
    EXPECT_EQ(first->x.loc, genGetSaveSym());
    EXPECT_EQ((*static_cast<pcode_t**>(list_first(forest)))->varoffset, 3);
    list_free(forest, nullptr);
}

// --- reduction ----------------------------------------------------------------------

TEST_F(Selector, TraceShowsEachRuleIndentedByNesting) {
    symbol_t* s = sym("s", UNSIGNED_CHAR_TYPE);
    pcode_t* t = op(I_I8UTOI8S, var(s));
    debug_lburg_flag = 1;
    testing::internal::CaptureStdout();
    generate_code(t, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    debug_lburg_flag = 0;
    EXPECT_EQ(out,
              "   7:stmt: loc8\n"
              "   7:    loc8: I_I8UTOI8S(loc8)\n"
              "   7:        loc8: I_VARIABLE\n");
    EXPECT_EQ(t->x.inst, genNonterminal("stmt"));
}

// generate_code lends a tree's nodes their states only while it works on
// the tree: after its code is out, and when a stop ends it half-way, no node
// keeps one (freeing the tree would otherwise free them again).  A cover
// asked for alone keeps its states for the questions that follow it.
TEST_F(Selector, StatesOfAGeneratedTreeGoWithItsCode) {
    symbol_t* s = sym("s", UNSIGNED_CHAR_TYPE);
    symbol_t* a = sym("a", UNSIGNED_CHAR_TYPE);
    genCreateInstructionList();
    const auto nodes = [](pcode_t* t) {
        std::vector<pcode_t*> all;
        std::function<void(pcode_t*)> walk = [&](pcode_t* p) {
            if (!p) return;
            all.push_back(p);
            walk(p->left);
            walk(p->right);
        };
        walk(t);
        return all;
    };
    // More nodes than one block of states holds, over several trees.
    for (int round = 0; round < 3; ++round) {
        pcode_t* sum = var(s);
        for (int i = 0; i < 150; ++i) sum = op(I_ADD8U, sum, i % 2 ? var(a) : k(I_CONSTANT8, i));
        pcode_t* t = op(I_MOV8, var(s), sum);
        generate_code(t, nullptr);
        EXPECT_EQ(t->x.inst, genNonterminal("stmt"));
        for (pcode_t* p : nodes(t)) EXPECT_EQ(p->x.state, nullptr);
    }

    pcode_t* alone = op(I_I8UTOI8S, var(s));
    genCoverTree(alone);
    EXPECT_NE(rule(alone, "loc8"), 0);
    EXPECT_NE(rule(alone->left, "loc8"), 0);
    // Generated later, the tree keeps the states its cover gave it.
    generate_code(alone, nullptr);
    EXPECT_NE(rule(alone, "loc8"), 0);

    // A tree without a cover stops the compilation under the driver's abort
    // point; its nodes hold no state on the way out.
    pcode_t* bad = op(I_MOV8, var(s), op(I_MOV24, k(I_CONSTANT8, 1), k(I_CONSTANT8, 2)));
    error_set_abort_point(true);
    testing::internal::CaptureStdout();
    EXPECT_THROW(generate_code(bad, nullptr), compile_abort_tag);
    const std::string said = testing::internal::GetCapturedStdout();
    error_set_abort_point(false);
    EXPECT_NE(said.find("Cannot reduce tree"), std::string::npos) << said;
    for (pcode_t* p : nodes(bad)) EXPECT_EQ(p->x.state, nullptr);
    genFreeInstructionList();
}

using SelectorDeath = Selector;

TEST_F(SelectorDeath, UncoverableTreeAndUnknownOpcodeStop) {
    // An assignment to a constant has no cover.
    pcode_t* t = op(I_MOV24, k(I_CONSTANT8, 1), k(I_CONSTANT8, 2));
    EXPECT_EXIT(
        {
            dup2(fileno(stderr), fileno(stdout));
            generate_code(t, nullptr);
        },
        testing::ExitedWithCode(1), "Cannot reduce tree: t.c\\(7\\)");
    pcode_t* u = op(I_BLKCPY);
    EXPECT_EXIT(
        {
            dup2(fileno(stderr), fileno(stdout));
            generate_code(u, nullptr);
        },
        testing::ExitedWithCode(1), "Bad terminal I_BLKCPY");
}

TEST(Grammar, EveryRuleNumberHasItsRule) {
    // Copies of earlier rules that could never be chosen left the grammar
    // (the generator now refuses them).
    const int removed[] = {405, 407, 409, 411, 413, 415};
    int count = 0;
    for (int n = 1; n <= 1094; ++n)
        if (genRuleText(n)) ++count;
    for (int n : removed) EXPECT_EQ(genRuleText(n), nullptr) << n;
    EXPECT_EQ(count, 1094 - 6);
    EXPECT_EQ(genRuleText(1095), nullptr);
    EXPECT_STREQ(genRuleText(69), "wreg: I_ADD8U(loc8,I_CONSTANT8)");
    // 464 and 465 store a long through a far pointer, as their emitters do.
    EXPECT_STREQ(genRuleText(464), "stmt: I_LD32_RAM16(loc16,loc32)");
    EXPECT_STREQ(genRuleText(465), "stmt: I_LD32_RAM16(wreg16,I_CONSTANT32)");
}

TEST(Helpers, PowersOfTwoAndTheirLogarithm) {
    int powers = 0;
    for (int n = 0; n < 32; ++n) {
        const uint32_t v = uint32_t(1) << n;
        powers += is_power_of_two(v);
        EXPECT_EQ(log_base_two(v), n);
    }
    EXPECT_EQ(powers, 32);
    for (uint32_t v : {0u, 3u, 6u, 0x80000001u, 0xffffffffu}) {
        EXPECT_FALSE(is_power_of_two(v)) << v;
        EXPECT_EQ(log_base_two(v), 0) << v;
    }
}

}  // namespace
