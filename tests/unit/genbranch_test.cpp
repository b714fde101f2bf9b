// Tests, branches, calls, returns and switches: hand-built trees covered by
// the selector, checked through the instruction listing.  The other operand
// of a comparison comes from a call, so that no data-movement emitter is
// needed.
//
// Listings are compared with golden files in unit/golden/genbranch/.  After
// a deliberate change, refresh them with
//     bash scripts/refresh-golden.sh
// and read the diff before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/genbranch.h"
#include "codegen/genlayer.h"
#include "codegen/genzk.h"
#include "driver/cerror.h"
#include "preprocessor/scan.h"
#include "frontend/conexpr.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/symtbl.h"
#include "instruction-set/instset.h"
#include "tests/unit/code_trees.h"
#include "tests/unit/golden.h"

namespace {

void expect_golden(const std::string& name, const std::string& text) { expect_golden_listing("genbranch", name, text); }

class Branch : public ::testing::Test, protected fx::CodeTrees {
protected:
    symbol_t* fsym = nullptr;

    void SetUp() override {
        yyfilename = "t.c";
        intSetProcessor(ZK121);
        init_codegen();
        genBeginFunctionTemporaries(nullptr);
        intEnterFunctionScope();
        genCreateInstructionList();
        genSetCurrentGPRbank(-1);
        genSetCurrentSFRbank(-1);
        fsym = function("self", VOID_TYPE);
    }
    void TearDown() override {
        genFreeInstructionList();
        intEndFunctionScope();
        free_trees();
    }

    // A static variable of known GPR bank 1, so that bank selections show.
    symbol_t* sym(const char* name, basetype_t bt) {
        symbol_t* s = heap_variable(name, bt);
        s->knowBank = 1;
        s->bank_type = GPR_BANK;
        s->bankNum = 1;
        return s;
    }
    pcode_t* iff(pcode_t* cond, symbol_t* target) {
        pcode_t* p = op(I_IF, cond);
        p->destination = target;
        return p;
    }
    pcode_t* arg(iopcode_t o, pcode_t* v, symbol_t* param, int n) {
        pcode_t* p = op(o, v);
        p->arg.argsym = param;
        p->arg.argnum = n;
        return p;
    }

    // Generates each tree in turn and returns the patched listing.
    std::string gen(std::vector<pcode_t*> trees, symbol_t* ret = nullptr) {
        for (pcode_t* t : trees) generate_code(t, ret);
        genPatchInstructionList(fsym);
        return fx::instruction_listing();
    }
};

// Every relational operator at 8 and 16 bits, signed and unsigned, against a
// register value and (16 bits) a constant.
TEST_F(Branch, RelationalLadders) {
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    symbol_t* w = sym("w", UNSIGNED_TYPE);
    symbol_t* else_ = intLabel("else_");
    symbol_t* g8 = function("g8", UNSIGNED_CHAR_TYPE);
    symbol_t* g16 = function("g16", UNSIGNED_TYPE);
    std::vector<pcode_t*> trees;
    for (iopcode_t o : {I_LT8U, I_LT8S, I_GT8U, I_LTE8S, I_GTE8U})
        trees.push_back(iff(op(o, var(x), call(g8, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE), else_));
    for (iopcode_t o : {I_LT16U, I_GTE16S})
        trees.push_back(iff(op(o, var(w), call(g16, UNSIGNED_TYPE), UNSIGNED_CHAR_TYPE), else_));
    for (iopcode_t o : {I_GT16S, I_LTE16U})
        trees.push_back(iff(op(o, var(w), k(I_CONSTANT16, 0x1234), UNSIGNED_CHAR_TYPE), else_));
    expect_golden("relational", gen(trees));
}

// Equality, tests against zero, bits, the sense changes, values of tests
// and the logical operators.
TEST_F(Branch, TestsAndLogic) {
    symbol_t* x = sym("x", UNSIGNED_CHAR_TYPE);
    symbol_t* y = sym("y", UNSIGNED_CHAR_TYPE);
    symbol_t* w = sym("w", UNSIGNED_TYPE);
    symbol_t* else_ = intLabel("else_");
    symbol_t* g8 = function("g8", UNSIGNED_CHAR_TYPE);
    symbol_t* g16 = function("g16", UNSIGNED_TYPE);
    auto c8 = [&] { return call(g8, UNSIGNED_CHAR_TYPE); };
    std::vector<pcode_t*> trees = {
        iff(op(I_EQ8U, var(x), c8(), UNSIGNED_CHAR_TYPE), else_),
        iff(op(I_NE16U, var(w), call(g16, UNSIGNED_TYPE), UNSIGNED_CHAR_TYPE), else_),
        iff(op(I_EQ16U, var(w), k(I_CONSTANT16, 0), UNSIGNED_CHAR_TYPE), else_),
        iff(op(I_LNOT8, var(x), nullptr, UNSIGNED_CHAR_TYPE), else_),
        iff(op(I_AND8, var(x), k(I_CONSTANT8, 0x20), UNSIGNED_CHAR_TYPE), else_),
        iff(op(I_LT16S, var(w), k(I_CONSTANT16, 0), UNSIGNED_CHAR_TYPE), else_),
        iff(op(I_LAND, var(x), var(y), UNSIGNED_CHAR_TYPE), else_),
        iff(op(I_LOR, var(x), op(I_LNOT8, var(y), nullptr, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE), else_),
        op(I_RET8, op(I_LT8U, var(x), c8(), UNSIGNED_CHAR_TYPE)),
    };
    expect_golden("tests", gen(trees));
}

// Calls near, far and indirect; arguments to static parameters and on the
// software stack; the pop after the call with each result size.
TEST_F(Branch, CallsAndArguments) {
    symbol_t* w = sym("w", UNSIGNED_TYPE);
    symbol_t* l = sym("l", UNSIGNED_LONG_TYPE);
    symbol_t* fp = sym("fp", UNSIGNED_TYPE);
    symbol_t* p0 = sym("f_param0", UNSIGNED_TYPE);
    symbol_t* p1 = sym("f_param1", UNSIGNED_LONG_TYPE);
    symbol_t* a0 = sym("a0", UNSIGNED_TYPE);  // parameter symbols
    symbol_t* a1 = sym("a1", UNSIGNED_LONG_TYPE);
    symbol_t* s0 = sym("s0", UNSIGNED_TYPE);  // no alias: on the stack
    a0->alias = p0;
    a1->alias = p1;
    symbol_t* f = function("f", VOID_TYPE);
    symbol_t* fa = function("fa", UNSIGNED_CHAR_TYPE, FAR_RANGE);
    symbol_t* g16 = function("g16", UNSIGNED_TYPE);
    symbol_t* g32 = function("g32", UNSIGNED_LONG_TYPE);
    std::vector<pcode_t*> trees = {
        arg(I_ARG16, var(w), a0, 0),
        arg(I_ARG32, var(l), a1, 1),
        call(f, VOID_TYPE),
        arg(I_ARG16, var(w), s0, 0),
        op(I_RET8, call(fa, UNSIGNED_CHAR_TYPE)),
        arg(I_ARG16, call(g16, UNSIGNED_TYPE), s0, 0),
        arg(I_ARG32, var(l), s0, 1),
        op(I_MOV32, var(l), call(g32, UNSIGNED_LONG_TYPE), UNSIGNED_LONG_TYPE),
        op(I_CALL, var(fp), nullptr, VOID_TYPE),
    };
    expect_golden("calls", gen(trees));
}

// A stack variable read while a call's arguments are being pushed lies as
// many bytes further below the pointer as were pushed; the pop clears that.
TEST_F(Branch, StackAddressesStepOverPushedArguments) {
    symbol_t* local = sym("local", UNSIGNED_CHAR_TYPE);
    local->storage_class = AUTO_CLASS;
    local->offset = 0;
    symbol_t* param = sym("param", UNSIGNED_TYPE);  // no alias: on the stack
    symbol_t* f = function("f", VOID_TYPE);
    symbol_t* g16 = function("g16", UNSIGNED_TYPE);
    auto last_addlw = [] {
        int32_t k = 0;
        for (auto* r = static_cast<instruction_t*>(list_first(genGetInstructionList())); r;
             r = static_cast<instruction_t*>(list_next(r)))
            if (r->type == INSTRUCTION && r->data.ins.opcode == ADDLW) k = r->data.ins.operand[0].data.literal;
        return k;
    };
    generate_code(arg(I_ARG16, call(g16, UNSIGNED_TYPE), param, 0), nullptr);
    EXPECT_EQ(genGetCurrentArgSize(), 2);
    genLoadStackVariable(local, 0);
    EXPECT_EQ(last_addlw(), -2);
    generate_code(call(f, VOID_TYPE), nullptr);
    EXPECT_EQ(genGetCurrentArgSize(), 0);
    genLoadStackVariable(local, 1);
    EXPECT_EQ(last_addlw(), 1);
}

// Returns of each size, with and without a frame to pop.
TEST_F(Branch, Returns) {
    symbol_t* l = sym("l", UNSIGNED_LONG_TYPE);
    symbol_t* ret = intLabel("ret_");
    symbol_t* g16 = function("g16", UNSIGNED_TYPE);
    std::vector<pcode_t*> trees = {
        op(I_RET8, k(I_CONSTANT8, 5)),
        op(I_RET16, call(g16, UNSIGNED_TYPE)),
        op(I_RET32, var(l)),
        op(I_RET32, k(I_CONSTANT32, 0x12345678)),
        // "return;" returns; the function's closing return (no value node)
        // makes no code, as the epilogue after it returns.
        op(I_RET, op(I_NOP)),
        op(I_RET),
    };
    expect_golden("returns", gen(trees, ret));
}

// 24- and 32-bit ladders, equalities and tests against zero.
TEST_F(Branch, WideComparisons) {
    symbol_t* l = sym("l", LONG_TYPE);
    symbol_t* m = sym("m", LONG_TYPE);
    type_t rt = fx::make_type(CHAR_TYPE, {fx::ptr(RAM_LOCATION, NEAR_RANGE)}, ROM_LOCATION, FAR_RANGE);
    symbol_t* p = fx::make_symbol("p", rt);
    symbol_t* q = fx::make_symbol("q", rt);
    free_type(&rt);
    for (symbol_t* s : {p, q}) {
        s->storage_class = STATIC_CLASS;
        syms.push_back(s);
    }
    symbol_t* else_ = intLabel("else_");
    auto c = [&](iopcode_t o, pcode_t* x, pcode_t* y) { return iff(op(o, x, y, UNSIGNED_CHAR_TYPE), else_); };
    std::vector<pcode_t*> trees = {
        c(I_LT32S, var(l), var(m)), c(I_GTE32U, var(l), var(m)),
        c(I_NE32U, var(l), var(m)), c(I_EQ32U, var(l), k(I_CONSTANT32, 0x01020304)),
        iff(var(l), else_),         c(I_LTE24, var(p), var(q)),
        c(I_EQ24, var(p), var(q)),
    };
    expect_golden("wide", gen(trees));
}

// Bit-field reads and writes: one bit and wider, at the low, middle and top
// of the byte.
TEST_F(Branch, BitFields) {
    symbol_t* s = sym("s", UNSIGNED_CHAR_TYPE);
    symbol_t* t = sym("t", UNSIGNED_CHAR_TYPE);
    symbol_t* g8 = function("g8", UNSIGNED_CHAR_TYPE);
    auto field = [&](pcode_t* p, int start, int n) {
        p->bit_field.start_bit = start;
        p->bit_field.number_of_bits = n;
        return p;
    };
    auto get = [&](symbol_t* v, int start, int n) {
        return field(op(I_GETBITF, var(v), nullptr, UNSIGNED_CHAR_TYPE), start, n);
    };
    auto set = [&](symbol_t* v, pcode_t* value, int start, int n) {
        return field(op(I_SETBITF, var(v), value, UNSIGNED_CHAR_TYPE), start, n);
    };
    std::vector<pcode_t*> trees = {
        op(I_RET8, get(s, 3, 1)),
        op(I_RET8, get(s, 2, 3)),
        op(I_RET8, get(s, 5, 3)),
        op(I_RET8, set(s, call(g8, UNSIGNED_CHAR_TYPE), 0, 1)),
        op(I_RET8, set(s, call(g8, UNSIGNED_CHAR_TYPE), 4, 4)),
        set(s, k(I_CONSTANT8, 1), 6, 1),
        set(t, get(s, 1, 1), 7, 1),
        set(t, op(I_LNOT8, get(s, 1, 1), nullptr, UNSIGNED_CHAR_TYPE), 0, 1),
        set(s, op(I_LNOT8, get(s, 2, 1), nullptr, UNSIGNED_CHAR_TYPE), 2, 1),
    };
    expect_golden("bitfields", gen(trees));
}

// A one-bit field written from a value never shows an intermediate value:
// every write of the field's byte is a BSF or BCF that a bit test of the
// value guards, at every bit position.
TEST_F(Branch, OneBitFieldWritesNeverGlitch) {
    symbol_t* s = sym("s", UNSIGNED_CHAR_TYPE);
    symbol_t* g8 = function("g8", UNSIGNED_CHAR_TYPE);
    std::vector<pcode_t*> trees;
    for (int bit = 0; bit < 8; ++bit) {
        pcode_t* set = op(I_SETBITF, var(s), call(g8, UNSIGNED_CHAR_TYPE), UNSIGNED_CHAR_TYPE);
        set->bit_field.start_bit = bit;
        set->bit_field.number_of_bits = 1;
        trees.push_back(set);
    }
    std::istringstream text(gen(trees));
    std::string line, previous;
    int writes = 0;
    while (std::getline(text, line)) {
        if (line.find("):\t") == std::string::npos || line.find("BANKSEL") != std::string::npos) continue;
        if (line.find("\ts,") != std::string::npos && line.find("MOVFP") == std::string::npos) {
            ++writes;
            const bool guarded =
                previous.find("BTFSC") != std::string::npos || previous.find("BTFSS") != std::string::npos;
            EXPECT_TRUE((line.find("BSF") != std::string::npos || line.find("BCF") != std::string::npos) && guarded)
                << "unguarded write '" << line << "' after '" << previous << "'";
        }
        previous = line;
    }
    EXPECT_EQ(writes, 16);  // one BSF and one BCF per bit
}

// A dense switch becomes a jump table; a sparse one a chain of XOR tests.
TEST_F(Branch, Switches) {
    symbol_t* g8 = function("g8", UNSIGNED_CHAR_TYPE);
    symbol_t* c[3] = {intLabel("c0"), intLabel("c1"), intLabel("c2")};
    symbol_t* dflt = intLabel("dflt");
    symbol_t* done = intLabel("done");
    auto sw = [&](bool dense, std::vector<int> values, symbol_t* def) {
        std::vector<pcode_t*> trees;
        pcode_t* s = op(I_SWITCH8, call(g8, UNSIGNED_CHAR_TYPE));
        s->sw.is_contiguous_flag = dense;
        s->sw.firstval = values.front();
        s->sw.maxval = values.back();
        s->sw.defaultlabel = def;
        s->sw.donelabel = done;
        trees.push_back(s);
        for (size_t i = 0; i < values.size(); ++i) {
            pcode_t* cs = op(I_CASE8, k(I_CONSTANT8, values[i]));
            cs->destination = c[i];
            cs->sw.is_contiguous_flag = dense;
            trees.push_back(cs);
        }
        return trees;
    };
    std::vector<pcode_t*> all = sw(true, {3, 4, 5}, nullptr);
    for (pcode_t* t : sw(false, {1, 10, 100}, dflt)) all.push_back(t);
    expect_golden("switch", gen(all));
}

}  // namespace
