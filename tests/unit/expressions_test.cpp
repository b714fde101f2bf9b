// Expression trees built through the operations the parser calls: opcodes,
// types and folded constants in the target's own widths, and every message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "driver/cerror.h"
#include "driver/label.h"
#include "driver/main.h"
#include "preprocessor/scan.h"
#include "frontend/assign.h"
#include "frontend/cast.h"
#include "frontend/conexpr.h"
#include "frontend/convert.h"
#include "frontend/cparse.tab.h"
#include "frontend/ilayer.h"
#include "frontend/inter.h"
#include "frontend/pcode.h"
#include "frontend/size.h"
#include "frontend_fixtures.h"

using fx::arr;
using fx::make_type;
using fx::ptr;

namespace {

// Builds the type code used in rendered trees. The basetype indexes the codes table, so the table
// has to follow the order of the basetype values up to VOID_TYPE. Each declarator, in list order,
// then appends "*", "[]" or "()". For p, an int with one pointer declarator, the result is "I*".
// For &a it is "I*[]", because the pointer declarator comes before the array one.
std::string type_code(const pcode_t* p) {
    static const char* const codes[] = {"-",  "C", "UC", "I",  "S",  "U",  "US", "L",
                                        "UL", "F", "D",  "LD", "ST", "LB", "V"};
    // A basetype past VOID_TYPE would index beyond the table, so it renders as "?" instead.
    std::string s = p->basetype <= VOID_TYPE ? codes[p->basetype] : "?";
    // Any declarator that is neither a pointer nor an array is written "()", as for the function
    // symbols made later.
    for (auto* d = get_first_declarator(p->declarator_list); d; d = static_cast<declarator_t*>(list_next(d)))
        s += d->type == POINTER_DECLARATOR ? "*" : d->type == ARRAY_DECLARATOR ? "[]" : "()";
    return s;
}

// A tree as text: OPCODE:type(left, right) without the "I_", variables by
// name (with a folded offset as "+n"), constants as value:type.
std::string render(const pcode_t* p) {
    // An absent child renders as "null", so a tree missing an operand fails the string comparison
    // instead of crashing the renderer.
    if (!p) return "null";
    if (p->opcode == I_VARIABLE) {
        std::string s = p->value.symbol->name;
        // A zero offset is left out. A positive one gets an explicit "+", while std::to_string
        // already supplies the minus of a negative one. So offset 6 on a gives "a+6", and -2 would
        // give "a-2".
        if (p->value.offset) s += (p->value.offset > 0 ? "+" : "") + std::to_string(p->value.offset);
        return s;
    }
    // Constants render as value:type. Float constants print their float32 field with %g, so 1.5
    // gives "1.5". The four signed integer types print the signed value, and every other type
    // prints the unsigned one, so an unsigned char holding 255 prints "255".
    if (is_pcode_constant(p)) {
        char buf[64];
        const constant_t& c = p->value.constant;
        if (is_float_constant(c))
            snprintf(buf, sizeof buf, "%g", static_cast<double>(c.value.float32));
        else if (c.type == CHAR_TYPE || c.type == INT_TYPE || c.type == SHORT_TYPE || c.type == LONG_TYPE)
            snprintf(buf, sizeof buf, "%d", get_signed_constant_value(c));
        else
            snprintf(buf, sizeof buf, "%u", get_integral_constant_value(c));
        // A constant node must carry its value's own type. Only a node with declarators is exempt,
        // because a folded pointer constant such as (int *)0x20 keeps an integral value under a
        // pointer type and renders as "32:I*".
        EXPECT_TRUE(p->basetype == c.type || p->declarator_list) << "constant node and value types differ";
        return std::string(buf) + ":" + type_code(p);
    }
    // Adding 2 skips the first two characters of the opcode's name, so I_ADD8U renders as "ADD8U".
    // Children follow in parentheses, the right one only when present, as in "NOT8:UC(uc)". A node
    // with neither child, such as a GOTO, renders with no parentheses at all.
    std::string s = std::string(get_iopcode_name(p->opcode) + 2) + ":" + type_code(p);
    if (p->left || p->right) s += "(" + render(p->left) + (p->right ? ", " + render(p->right) : "") + ")";
    return s;
}

// free_pcode_list follows the x.next links, as end_function relies on. Clearing this node's link
// first frees only this tree, not whatever the code list chained after it.
void free_tree(pcode_t* p) {
    if (!p) return;
    p->x.next = nullptr;
    free_pcode_list(p);
}

// The result of one built expression: its rendered tree and the messages posted while it was
// built, in posting order.
struct Outcome {
    std::string tree;
    std::vector<std::string> msgs;
};

// The fixture holds one symbol per type of interest, and each row builds its tree from fresh nodes
// over these symbols.
class Expr : public ::testing::Test {
protected:
    // Every symbol made through var, including ones a test adds itself, is kept here and freed in
    // TearDown. defs likewise holds the structure definitions.
    std::vector<symbol_t*> syms;
    std::vector<SUEdef_t*> defs;
    symbol_t *c, *uc, *i, *s, *u, *l, *ul, *f, *d, *p, *fp, *rp, *rcp, *vp, *a, *ra, *cc, *st4, *st5;
    symbol_t *lst4, *bits, *ps4, *rps4, *ps5;

    // Makes a symbol and then frees the type that was passed by value, so callers can pass a
    // freshly made type without freeing it themselves.
    symbol_t* var(const char* name, type_t t) {
        symbol_t* sym = fx::make_symbol(name, t);
        free_type(&t);
        syms.push_back(sym);
        return sym;
    }

    // Gives each arithmetic type one variable. The pointers differ only in location and range, so
    // each pointer kind named beside them appears once. There is also an array in RAM and one in
    // ROM, a const char, and variables and pointers of a 4-byte and a 5-byte structure.
    void SetUp() override {
        yyfilename = "t.c";
        c = var("c", make_type(CHAR_TYPE));
        uc = var("uc", make_type(UNSIGNED_CHAR_TYPE));
        i = var("i", make_type(INT_TYPE));
        s = var("s", make_type(SHORT_TYPE));
        u = var("u", make_type(UNSIGNED_TYPE));
        l = var("l", make_type(LONG_TYPE));
        ul = var("ul", make_type(UNSIGNED_LONG_TYPE));
        f = var("f", make_type(FLOAT_TYPE));
        d = var("d", make_type(DOUBLE_TYPE));
        p = var("p", make_type(INT_TYPE, {ptr()}));                             // RAM8
        fp = var("fp", make_type(INT_TYPE, {ptr()}, RAM_LOCATION, FAR_RANGE));  // RAM16
        rp = var("rp", make_type(INT_TYPE, {ptr()}, ROM_LOCATION));             // ROM16
        rcp = var("rcp", make_type(CHAR_TYPE, {ptr()}, ROM_LOCATION));          // ROM24
        vp = var("vp", make_type(VOID_TYPE, {ptr()}));
        a = var("a", make_type(INT_TYPE, {arr(10)}));
        ra = var("ra", make_type(INT_TYPE, {arr(4)}, ROM_LOCATION));
        cc = var("cc", make_type(CHAR_TYPE, {}, RAM_LOCATION, NEAR_RANGE, CONST_SQUAL));
        // The sizes are set by hand. Four bytes is the largest block that may be moved, so s4
        // copies become MOV32, while every copy of s5 is refused with message 1062.
        SUEdef_t* d4 = fx::make_def(SUE_STRUCT_TYPE, {{"x", INT_TYPE}, {"y", INT_TYPE}}, "s4");
        d4->size = 4;
        SUEdef_t* d5 = fx::make_def(SUE_STRUCT_TYPE, {{"x", LONG_TYPE}, {"y", CHAR_TYPE}}, "s5");
        d5->size = 5;
        defs = {d4, d5};
        // st4 and lst4 share the definition d4 and so have the same type, which lets one be
        // assigned to the other. st5 uses d5 and mismatches both.
        st4 = var("st4", make_type(STRUCT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, d4));
        lst4 = var("lst4", make_type(STRUCT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, d4));
        st5 = var("st5", make_type(STRUCT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, d5));
        ps4 = var("ps4", make_type(STRUCT_TYPE, {ptr()}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, d4));
        rps4 = var("rps4", make_type(STRUCT_TYPE, {ptr()}, ROM_LOCATION, NEAR_RANGE, NO_SQUAL, d4));
        ps5 = var("ps5", make_type(STRUCT_TYPE, {ptr()}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, d5));
        // Used only as the object under the bit field that bit() builds.
        bits = var("bits", make_type(UNSIGNED_CHAR_TYPE));
    }
    // Symbols are freed before the definitions some of them point at, and tavcc_reset runs last.
    void TearDown() override {
        for (symbol_t* sym : syms) fx::free_symbol(sym);
        for (SUEdef_t* def : defs) fx::free_def(def);
        tavcc_reset();
    }

    // Each call makes a new node. An expression naming a symbol twice, such as c * c, therefore
    // holds two separate nodes.
    static pcode_t* v(symbol_t* sym) { return new_variable_pcode(sym, 3); }
    // A plain constant keeps its written type when negated. k(UNSIGNED_TYPE, 32768) negated stays
    // unsigned and wraps to 32768, where lit would retype the result by value.
    static pcode_t* k(basetype_t t, int64_t value) { return new_constant_pcode(make_integral_constant(t, value), 3); }
    // An integer constant as the source writes it, typed by its value.
    static pcode_t* lit(basetype_t t, int64_t value) {
        // literal_flag is what makes negation retype by value: lit(UNSIGNED_CHAR_TYPE, 200)
        // negated gives -200 as an int.
        pcode_t* p = k(t, value);
        p->literal_flag = 1;
        return p;
    }
    static pcode_t* kf(float value) { return new_constant_pcode(make_float_constant(FLOAT_TYPE, value), 3); }
    // A one-bit field of `bits`.
    pcode_t* bit() {
        // GETBITF reads one bit starting at bit 2 of bits. Setting lvalue_flag makes it a target
        // for assignment, which becomes SETBITF, while & still refuses it with 1044.
        pcode_t* n = new_pcode(I_GETBITF, v(bits), nullptr, 3);
        n->basetype = UNSIGNED_CHAR_TYPE;
        n->bit_field.number_of_bits = 1;
        n->bit_field.start_bit = 2;
        n->lvalue_flag = 1;
        return n;
    }
    // Unary minus through the same entry the parser uses, so literal and typed constants take
    // their different paths.
    static pcode_t* neg(pcode_t* x) { return do_unary_expression(x, '-'); }

    // Builds a tree, renders it, frees it; with the messages posted meanwhile.
    static Outcome run(const std::function<pcode_t*()>& build) {
        // The tree is rendered and freed inside the callback, so no node outlives the run whether
        // or not the row passes.
        Outcome o;
        o.msgs = fx::reports([&] {
            pcode_t* t = build();
            o.tree = render(t);
            free_tree(t);
        });
        return o;
    }

    // A row names its case, builds its tree, and gives the expected rendering and messages. msgs
    // defaults to empty, so a row that lists none asserts that nothing at all was posted.
    struct Row {
        const char* what;
        std::function<pcode_t*()> build;
        const char* tree;
        std::vector<std::string> msgs = {};
    };
    // Each row is checked on its own under its name as a trace. A failing row reports which case
    // it was, and the remaining rows still run.
    static void check(const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.what);
            Outcome o = run(r.build);
            EXPECT_EQ(o.tree, r.tree);
            EXPECT_EQ(o.msgs, r.msgs);
        }
    }

    // A function with its body open, for operations that emit trees.
    std::vector<list_t*> forests;
    // Opens a body for a function "fn" returning int. From then on, emitted trees go to the code
    // list, which starts with the BEGINFUNCTION and BEGINBLOCK trees. It must be paired with
    // end_function in the same test, which closes everything in reverse order.
    void begin_function() {
        type_t ft = make_type(INT_TYPE, {fx::fn()});
        intEnterFunctionScope();
        symbol_t* fn = intVariable("fn", &ft, 1, 0);
        free_type(&ft);
        intBeginFunction(fn, 1);
        intBeginBlock(1);
    }
    // Frees any temporaries still held, then closes the block, the function and the scope.
    // intEndFunction returns the emitted trees as a list of pointers. These are chained through
    // x.next so that one free_pcode_list call releases them all, and the list is then freed
    // without touching its elements.
    void end_function() {
        intFreeTempStorage();
        intEndBlock(9);
        list_t* forest = intEndFunction(9);
        intEndFunctionScope();
        pcode_t* prev = nullptr;
        pcode_t* first = nullptr;
        for (auto** t = static_cast<pcode_t**>(list_first(forest)); t; t = static_cast<pcode_t**>(list_next(t))) {
            if (prev)
                prev->x.next = *t;
            else
                first = *t;
            prev = *t;
        }
        // An empty forest leaves first null, and then nothing is freed.
        if (first) free_pcode_list(first);
        list_free(forest, nullptr);
    }
    // Returns a snapshot of the pointers in the current code list. The trees stay owned by the
    // list, so callers must not free them.
    static std::vector<pcode_t*> trees() {
        std::vector<pcode_t*> out;
        for (auto** t = static_cast<pcode_t**>(list_first(intGetCodeList())); t;
             t = static_cast<pcode_t**>(list_next(t)))
            out.push_back(*t);
        return out;
    }
    // The trees after the function's opening ones, rendered; labels by their
    // order of appearance.
    static std::vector<std::string> body() {
        std::vector<std::string> out;
        std::vector<const symbol_t*> labels;
        // Gives each distinct label the next number at its first appearance, whether as a jump
        // target or as a LABEL tree. So "L0" is the first label met in the body.
        auto name = [&](const symbol_t* lab) {
            for (size_t n = 0; n < labels.size(); ++n)
                if (labels[n] == lab) return "L" + std::to_string(n);
            labels.push_back(lab);
            return "L" + std::to_string(labels.size() - 1);
        };
        for (pcode_t* t : trees()) {
            // The function's opening trees are the same in every body and are left out.
            if (t->opcode == I_BEGINFUNCTION || t->opcode == I_BEGINBLOCK) continue;
            std::string r = render(t);
            // A LABEL tree is shown only as its name, as in "L0:".
            if (t->opcode == I_LABEL) r = name(t->label) + ":";
            // Jumps get their target appended, as in "IF:-(uc) -> L1". The "-" is the type code at
            // index 0.
            if (t->opcode == I_IF || t->opcode == I_GOTO) r += " -> " + name(t->destination);
            out.push_back(r);
        }
        return out;
    }
};

// ---------------------------------------------------------------------------
// Arithmetic in the operands' own widths.

TEST_F(Expr, ArithmeticKeepsTheOperandsWidthsAndConvertsTheEarlierType) {
    // Mixed operands get a conversion node on the operand whose type loses. uchar + char and char
    // - uchar both convert the char to unsigned char and work in 8 unsigned bits. Types of the
    // same width and sign need no node, as in int + short. A constant operand is converted in
    // place, so f + 2 holds the constant 2:F. Unary minus is a multiplication by -1 in the
    // operand's width, which for unsigned char is 255, since 255 is -1 modulo 256.
    check({
        {"char * char", [&] { return do_multiplicative_expression(v(c), v(c), '*', 3); }, "MUL8S:C(c, c)"},
        {"uchar + char", [&] { return do_additive_expression(v(uc), v(c), '+', 0, 3); },
         "ADD8U:UC(uc, I8STOI8U:UC(c))"},
        {"char - uchar", [&] { return do_additive_expression(v(c), v(uc), '-', 0, 3); },
         "SUB8U:UC(I8STOI8U:UC(c), uc)"},
        {"short after int", [&] { return do_additive_expression(v(i), v(s), '+', 0, 3); }, "ADD16S:S(i, s)"},
        {"int / unsigned", [&] { return do_multiplicative_expression(v(i), v(u), '/', 3); },
         "DIV16U:U(I16STOI16U:U(i), u)"},
        {"uchar % long", [&] { return do_multiplicative_expression(v(uc), v(l), '%', 3); },
         "MOD32S:L(I8UTOI32S:L(uc), l)"},
        {"ulong - long", [&] { return do_additive_expression(v(l), v(ul), '-', 0, 3); },
         "SUB32U:UL(I32STOI32U:UL(l), ul)"},
        {"int * float", [&] { return do_multiplicative_expression(v(i), v(f), '*', 3); }, "FMUL:F(I16STOF:F(i), f)"},
        {"float / double", [&] { return do_multiplicative_expression(v(f), v(d), '/', 3); }, "FDIV:D(f, d)"},
        {"constant operand converted in place",
         [&] { return do_additive_expression(v(f), k(CHAR_TYPE, 2), '+', 0, 3); }, "FADD:F(f, 2:F)"},
        {"constant widened", [&] { return do_additive_expression(v(l), k(CHAR_TYPE, -3), '+', 0, 3); },
         "ADD32S:L(l, -3:L)"},
        {"unary minus on uchar is * 255 in 8 bits", [&] { return neg(v(uc)); }, "MUL8U:UC(uc, 255:UC)"},
        {"unary minus on int", [&] { return neg(v(i)); }, "MUL16S:I(i, -1:I)"},
        {"unary minus on float", [&] { return neg(v(f)); }, "FMUL:F(f, -1:F)"},
        {"~ keeps the width", [&] { return do_unary_expression(v(uc), '~'); }, "NOT8:UC(uc)"},
        {"~ on long", [&] { return do_unary_expression(v(l), '~'); }, "NOT32:L(l)"},
        {"unary +", [&] { return do_unary_expression(v(s), '+'); }, "s"},
        {"bitwise in the common width", [&] { return do_binary_bitwise_expression(v(uc), v(i), '&'); },
         "AND16:I(I8UTOI16S:I(uc), i)"},
        {"xor of longs", [&] { return do_binary_bitwise_expression(v(ul), v(c), '^'); },
         "XOR32:UL(ul, I8STOI32U:UL(c))"},
        {"or of chars", [&] { return do_binary_bitwise_expression(v(c), v(c), '|'); }, "OR8:C(c, c)"},
    });
}

// The identities are dropped only after the usual conversion, so the result
// keeps the type the operation would have had.
TEST_F(Expr, IdentitiesAreDroppedAfterTheConversion) {
    // Each identity is removed only after the usual conversion, so c * 1L still widens c to long
    // and i * 1.0 still converts i to float. x % 1 and x * 0 fold to zero of the common type, so c
    // % 1 with an int 1 gives 0:I. An operand with a side effect keeps the whole operation.
    // Division or remainder by a constant zero posts 1017 and returns the left operand, for
    // integer and float divisors alike.
    check({
        {"x * 1", [&] { return do_multiplicative_expression(v(c), k(CHAR_TYPE, 1), '*', 3); }, "c"},
        {"x / 1", [&] { return do_multiplicative_expression(v(i), k(CHAR_TYPE, 1), '/', 3); }, "i"},
        {"c * 1L is a long", [&] { return do_multiplicative_expression(v(c), k(LONG_TYPE, 1), '*', 3); },
         "I8STOI32S:L(c)"},
        {"i * 1.0 is a float", [&] { return do_multiplicative_expression(v(i), kf(1.0f), '*', 3); }, "I16STOF:F(i)"},
        {"i * 1.0 / 2 divides in floating point",
         [&] {
             // The inner product already has float type. So the divisor 2 is converted to 2:F, and
             // the division is a float division rather than an int division of i.
             return do_multiplicative_expression(do_multiplicative_expression(v(i), kf(1.0f), '*', 3), k(CHAR_TYPE, 2),
                                                 '/', 3);
         },
         "FDIV:F(I16STOF:F(i), 2:F)"},
        {"uc + 0L is a long", [&] { return do_additive_expression(v(uc), k(LONG_TYPE, 0), '+', 0, 3); },
         "I8UTOI32S:L(uc)"},
        {"x % 1 is zero of the common type", [&] { return do_multiplicative_expression(v(c), k(INT_TYPE, 1), '%', 3); },
         "0:I"},
        {"x * 0 is zero", [&] { return do_multiplicative_expression(v(u), k(CHAR_TYPE, 0), '*', 3); }, "0:U"},
        // An operand with a side effect is still evaluated.
        {"x++ * 0 keeps the increment",
         [&] { return do_multiplicative_expression(do_postincrement_operator(v(c)), k(CHAR_TYPE, 0), '*', 3); },
         "MUL8S:C(PSTINC8S:C(c), 0:C)"},
        {"x++ % 1 keeps the increment",
         [&] { return do_multiplicative_expression(do_postincrement_operator(v(c)), k(CHAR_TYPE, 1), '%', 3); },
         "MOD8S:C(PSTINC8S:C(c), 1:C)"},
        {"x / 0",
         [&] { return do_multiplicative_expression(v(i), k(CHAR_TYPE, 0), '/', 3); },
         "i",
         {"1017: divide by constant zero in expression"}},
        {"x % 0",
         [&] { return do_multiplicative_expression(v(uc), k(CHAR_TYPE, 0), '%', 3); },
         "uc",
         {"1017: divide by constant zero in expression"}},
        {"x / 0.0",
         [&] { return do_multiplicative_expression(v(f), kf(0.0f), '/', 3); },
         "f",
         {"1017: divide by constant zero in expression"}},
    });
}

// ---------------------------------------------------------------------------
// Folding at the width boundaries.

TEST_F(Expr, ConstantsFoldInTheirOwnWidths) {
    // Folding wraps to the width of the result type. In these rows signed results wrap with no
    // message: char 100 + 100 is 200 - 256 = -56, and int 300 * 200 is 60000 - 65536 = -5536.
    // Unsigned results that wrap post 2100 with the kept value: 300 - 256 = 44, 400 - 256 = 144,
    // and 4294967295 squared is 1 modulo 2^32. Shifts keep the left type, so 1 << 7 in char is
    // -128.
    check({
        {"char 100 + 100 wraps in 8 bits",
         [&] { return do_additive_expression(k(CHAR_TYPE, 100), k(CHAR_TYPE, 100), '+', 0, 3); }, "-56:C"},
        {"uchar 200 + char 100 wraps unsigned",
         [&] { return do_additive_expression(k(UNSIGNED_CHAR_TYPE, 200), k(CHAR_TYPE, 100), '+', 0, 3); },
         "44:UC",
         {"2100: constant arithmetic overflows 'unsigned char': the value kept is 44"}},
        {"uchar 200 * int 2 is 16 bits",
         [&] { return do_multiplicative_expression(k(UNSIGNED_CHAR_TYPE, 200), k(CHAR_TYPE, 2), '*', 3); },
         "144:UC",
         {"2100: constant arithmetic overflows 'unsigned char': the value kept is 144"}},
        {"int 300 * char 200",
         [&] { return do_multiplicative_expression(k(INT_TYPE, 300), k(UNSIGNED_CHAR_TYPE, 200), '*', 3); }, "-5536:I"},
        {"unsigned long product",
         [&] {
             return do_multiplicative_expression(k(UNSIGNED_LONG_TYPE, 4294967295), k(UNSIGNED_LONG_TYPE, 4294967295),
                                                 '*', 3);
         },
         "1:UL",
         {"2100: constant arithmetic overflows 'unsigned long': the value kept is 1"}},
        {"shift by the width", [&] { return do_shift_expression(k(CHAR_TYPE, 1), k(CHAR_TYPE, 8), SHIFT_LEFT, 3); },
         "0:C"},
        {"shift keeps the left type",
         [&] { return do_shift_expression(k(CHAR_TYPE, 1), k(LONG_TYPE, 7), SHIFT_LEFT, 3); }, "-128:C"},
        {"shift by zero",
         [&] { return do_shift_expression(k(CHAR_TYPE, 5), k(CHAR_TYPE, 0), SHIFT_LEFT, 3); },
         "5:C",
         {"2001: shift by zero"}},
        {"shift by too many bits",
         [&] { return do_shift_expression(k(INT_TYPE, 300), k(CHAR_TYPE, 17), SHIFT_RIGHT, 3); },
         "0:I",
         {"2002: shift by more bits than contained in operand"}},
        {"signed right shift",
         [&] { return do_shift_expression(neg(k(CHAR_TYPE, 1)), k(UNSIGNED_CHAR_TYPE, 1), SHIFT_RIGHT, 3); }, "-1:C"},
        {"relational gives char",
         [&] { return do_relational_expression(k(UNSIGNED_CHAR_TYPE, 255), k(CHAR_TYPE, -1), '<', 3); }, "0:C"},
        {"equality gives unsigned char",
         [&] { return do_equality_expression(k(INT_TYPE, 256), k(CHAR_TYPE, 0), EQUAL, 3); }, "0:UC"},
        {"(1 == 1) - 2 is unsigned",
         [&] {
             // (1 == 1) has type unsigned char. So 1 - 2 is done unsigned in 8 bits and gives 256
             // - 1 = 255.
             return do_additive_expression(do_equality_expression(k(CHAR_TYPE, 1), k(CHAR_TYPE, 1), EQUAL, 3),
                                           k(CHAR_TYPE, 2), '-', 0, 3);
         },
         "255:UC"},
        {"~ of a constant", [&] { return do_unary_expression(k(UNSIGNED_CHAR_TYPE, 0x0F), '~'); }, "240:UC"},
        {"! of a constant", [&] { return do_unary_expression(k(INT_TYPE, 256), '!'); }, "0:UC"},
        {"bitwise fold",
         [&] { return do_binary_bitwise_expression(k(UNSIGNED_CHAR_TYPE, 0xF0), k(INT_TYPE, 0x0F0F), '|'); }, "4095:I"},
    });
}

// For each pair, the quotient and remainder fold to the table's values in char. In int and long,
// (a/b)*b + a%b must fold back to a: for 7 and -2 that is -3 * -2 + 1 = 7.
TEST_F(Expr, SignedDivisionTruncatesTowardZeroAndTheRemainderFollowsTheDividend) {
    // Quotients truncate toward zero, and remainders take the dividend's sign: -7 / 2 is -3 with
    // remainder -1, not -4 with remainder 1.
    struct {
        int a, b, quotient, remainder;
    } const table[] = {{7, 2, 3, 1}, {7, -2, -3, 1}, {-7, 2, -3, -1}, {-7, -2, 3, -1}};
    for (const auto& r : table) {
        SCOPED_TRACE(std::to_string(r.a) + " by " + std::to_string(r.b));
        // Written as the source writes them: a literal, negated.
        auto operand = [&](int x) { return x < 0 ? neg(lit(CHAR_TYPE, -x)) : k(CHAR_TYPE, x); };
        EXPECT_EQ(run([&] { return do_multiplicative_expression(operand(r.a), operand(r.b), '/', 3); }).tree,
                  std::to_string(r.quotient) + ":C");
        EXPECT_EQ(run([&] { return do_multiplicative_expression(operand(r.a), operand(r.b), '%', 3); }).tree,
                  std::to_string(r.remainder) + ":C");
        // (a/b)*b + a%b is a, in int and in long as well.
        for (basetype_t t : {INT_TYPE, LONG_TYPE}) {
            // Here negative values are plain typed constants rather than negated literals, so the
            // same values are reached by a second path.
            auto wide = [&](int x) { return new_constant_pcode(make_integral_constant(t, x), 3); };
            pcode_t* q = do_multiplicative_expression(wide(r.a), wide(r.b), '/', 3);
            // Both products and the sum fold, so back is a single constant node. q has gone into
            // it, and back is the only tree the loop frees.
            pcode_t* back =
                do_additive_expression(do_multiplicative_expression(q, wide(r.b), '*', 3),
                                       do_multiplicative_expression(wide(r.a), wide(r.b), '%', 3), '+', 0, 3);
            EXPECT_EQ(render(back), std::to_string(r.a) + (t == INT_TYPE ? ":I" : ":L"));
            free_tree(back);
        }
    }
}

// A negated literal is the negative number, typed by value; a negated
// variable keeps its width.
TEST_F(Expr, NegatedConstantsAreTypedByValue) {
    // A negated literal takes the first type whose range holds the negative value: -128 fits char,
    // -200 and -32768 fit int, and -40000 needs long. -3000000000 is below the long range, so it
    // keeps unsigned long and wraps to 4294967296 - 3000000000 = 1294967296. A literal marked
    // unsigned at a value char would hold, such as 5, wraps in its own width: 256 - 5 = 251.
    // Negating again keeps the typing by value: -(-128) is 128, which needs int.
    check({
        {"-1", [&] { return neg(lit(CHAR_TYPE, 1)); }, "-1:C"},
        {"-127", [&] { return neg(lit(CHAR_TYPE, 127)); }, "-127:C"},
        {"-128 (128 is unsigned char)", [&] { return neg(lit(UNSIGNED_CHAR_TYPE, 128)); }, "-128:C"},
        {"-200 (200 is unsigned char)", [&] { return neg(lit(UNSIGNED_CHAR_TYPE, 200)); }, "-200:I"},
        {"-255", [&] { return neg(lit(UNSIGNED_CHAR_TYPE, 255)); }, "-255:I"},
        {"-300", [&] { return neg(lit(INT_TYPE, 300)); }, "-300:I"},
        {"-32768 (32768 is unsigned)", [&] { return neg(lit(UNSIGNED_TYPE, 32768)); }, "-32768:I"},
        {"-40000", [&] { return neg(lit(UNSIGNED_TYPE, 40000)); }, "-40000:L"},
        {"-2147483648", [&] { return neg(lit(UNSIGNED_LONG_TYPE, 2147483648u)); }, "-2147483648:L"},
        {"-3000000000 has no signed type and wraps", [&] { return neg(lit(UNSIGNED_LONG_TYPE, 3000000000u)); },
         "1294967296:UL"},
        {"-5U wraps in 8 bits", [&] { return neg(lit(UNSIGNED_CHAR_TYPE, 5)); }, "251:UC"},
        {"-(-128) leaves char", [&] { return neg(neg(lit(UNSIGNED_CHAR_TYPE, 128))); }, "128:I"},
        {"- -200", [&] { return neg(neg(lit(UNSIGNED_CHAR_TYPE, 200))); }, "200:I"},
        {"int t = -200 stores -200", [&] { return do_assignment(v(i), neg(lit(UNSIGNED_CHAR_TYPE, 200)), 1); },
         "MOV16:I(i, -200:I)"},
        {"long x = -128 stores -128", [&] { return do_assignment(v(l), neg(lit(UNSIGNED_CHAR_TYPE, 128)), 1); },
         "MOV32:L(l, -128:L)"},
        {"200 + -200 is 0",
         [&] {
             // The unsigned char 200 is converted to the int of the negated literal, and 200 +
             // -200 folds to 0 in int.
             return do_additive_expression(lit(UNSIGNED_CHAR_TYPE, 200), neg(lit(UNSIGNED_CHAR_TYPE, 200)), '+', 0, 3);
         },
         "0:I"},
    });
}

// A constant whose type was written (a cast, a folded result) is negated in
// that type, as the code for a variable of the type computes: multiplied by
// -1 in its own width.  (The differential fuzzer found -(unsigned)32768
// folded to the int -32768, and -(unsigned)65535 to a negative shift count.)
TEST_F(Expr, NegatedTypedConstantsWrapInTheirType) {
    // -(unsigned)32768 is 65536 - 32768 = 32768 again, -(unsigned)65535 is 1, -(unsigned char)200
    // is 56, and -(signed char)-128 wraps back to -128. In the division row, -(unsigned)32768 + 1
    // is 32769, and 32768 / 32769 is 0. As a shift count, -(unsigned)65535 becomes 1, converted to
    // unsigned char.
    check({
        {"-(unsigned)32768", [&] { return neg(k(UNSIGNED_TYPE, 32768)); }, "32768:U"},
        {"-(unsigned)65535", [&] { return neg(k(UNSIGNED_TYPE, 65535)); }, "1:U"},
        {"-(unsigned char)200", [&] { return neg(k(UNSIGNED_CHAR_TYPE, 200)); }, "56:UC"},
        {"-(signed char)-128", [&] { return neg(k(CHAR_TYPE, -128)); }, "-128:C"},
        {"-(unsigned long)0x80000000", [&] { return neg(k(UNSIGNED_LONG_TYPE, 0x80000000u)); }, "2147483648:UL"},
        {"-(int)300", [&] { return neg(k(INT_TYPE, 300)); }, "-300:I"},
        {"a cast of a literal is typed",
         [&] {
             type_t t = make_type(UNSIGNED_TYPE);
             // The cast makes the literal a typed constant, so its negation stays unsigned like
             // k(UNSIGNED_TYPE, 32768).
             pcode_t* r = neg(explicit_cast_expression(&t, lit(UNSIGNED_TYPE, 32768)));
             free_type(&t);
             return r;
         },
         "32768:U"},
        {"(unsigned)32768 / -(unsigned)32768 + 1 is 0",
         [&] {
             return do_multiplicative_expression(
                 k(UNSIGNED_TYPE, 32768),
                 do_additive_expression(neg(k(UNSIGNED_TYPE, 32768)), k(CHAR_TYPE, 1), '+', 0, 3), '/', 3);
         },
         "0:U"},
        {"-(unsigned)65535 is a count of 1",
         [&] { return do_shift_expression(v(i), neg(k(UNSIGNED_TYPE, 65535)), SHIFT_LEFT, 3); }, "SHL16:I(i, 1:UC)"},
    });
}

// ---------------------------------------------------------------------------
// Shifts.

TEST_F(Expr, ShiftsFollowTheLeftOperandAndTakeAnEightBitCount) {
    // The result keeps the left operand's type, and the count is converted to 8 bits unless it
    // already has them: a char count stays as it is, while an int count becomes unsigned char. On
    // a variable, a count equal to the width is kept. Past the width, a left shift or an unsigned
    // right shift folds to zero, while a signed right shift keeps its node with the count cut to
    // the width. Counts of zero, negative counts and float operands return the left operand with a
    // message.
    check({
        {"char << int", [&] { return do_shift_expression(v(c), v(i), SHIFT_LEFT, 3); }, "SHL8:C(c, I16STOI8U:UC(i))"},
        {"ulong >> char", [&] { return do_shift_expression(v(ul), v(c), SHIFT_RIGHT, 3); }, "SHR32:UL(ul, c)"},
        {"int >> uchar", [&] { return do_shift_expression(v(i), v(uc), SHIFT_RIGHT, 3); }, "SHR16:I(i, uc)"},
        {"constant count", [&] { return do_shift_expression(v(u), k(CHAR_TYPE, 3), SHIFT_LEFT, 3); },
         "SHL16:U(u, 3:C)"},
        {"count of the full width", [&] { return do_shift_expression(v(c), k(CHAR_TYPE, 8), SHIFT_LEFT, 3); },
         "SHL8:C(c, 8:C)"},
        {"count of 0",
         [&] { return do_shift_expression(v(c), k(CHAR_TYPE, 0), SHIFT_LEFT, 3); },
         "c",
         {"2001: shift by zero"}},
        {"count 9 on a char",
         [&] { return do_shift_expression(v(c), k(CHAR_TYPE, 9), SHIFT_LEFT, 3); },
         "0:C",
         {"2002: shift by more bits than contained in operand"}},
        // 256 would be a count of 0 once cast to 8 bits.
        {"count 256 on an unsigned long",
         [&] { return do_shift_expression(v(ul), k(INT_TYPE, 256), SHIFT_RIGHT, 3); },
         "0:UL",
         {"2002: shift by more bits than contained in operand"}},
        // A signed value shifted right that far is all sign bits, not 0: the
        // count is cut to the width.
        {"count 256 on a long",
         [&] { return do_shift_expression(v(l), k(INT_TYPE, 256), SHIFT_RIGHT, 3); },
         "SHR32:L(l, 32:UC)",
         {"2002: shift by more bits than contained in operand"}},
        {"negative count",
         [&] { return do_shift_expression(v(i), neg(k(CHAR_TYPE, 1)), SHIFT_LEFT, 3); },
         "i",
         {"1086: shift by a negative value"}},
        {"too far with a side effect",
         [&] { return do_shift_expression(do_postincrement_operator(v(c)), k(CHAR_TYPE, 20), SHIFT_LEFT, 3); },
         "SHL8:C(PSTINC8S:C(c), 8:UC)",
         {"2002: shift by more bits than contained in operand"}},
        {"float operand",
         [&] { return do_shift_expression(v(f), v(c), SHIFT_LEFT, 3); },
         "f",
         {"1038: integer type required"}},
    });
}

// ---------------------------------------------------------------------------
// Comparisons.

TEST_F(Expr, ComparisonsConvertAndGiveATruthValue) {
    // Relational results are char and equality results are unsigned char. Operands first convert
    // as in arithmetic, so int < unsigned compares unsigned. Pointers compare in their own width,
    // with ROM24 using opcodes that carry no sign. Equality with a constant zero on either side
    // becomes LNOT of the other operand at its width, or LNOTF for floats. For fp and rcp, != 0
    // keeps the comparison and casts the zero to the pointer type. A one-bit field compared with 1
    // is the field itself, or its LNOT for !=.
    check({
        {"int < unsigned", [&] { return do_relational_expression(v(i), v(u), '<', 3); }, "LT16U:C(I16STOI16U:U(i), u)"},
        {"char >= char", [&] { return do_relational_expression(v(c), v(c), GREATER_EQUAL, 3); }, "GTE8S:C(c, c)"},
        {"long <= uchar", [&] { return do_relational_expression(v(l), v(uc), LESS_EQUAL, 3); },
         "LTE32S:C(l, I8UTOI32S:L(uc))"},
        {"float > int", [&] { return do_relational_expression(v(f), v(i), '>', 3); }, "FGT:C(f, I16STOF:F(i))"},
        {"pointers compare unsigned", [&] { return do_relational_expression(v(p), v(p), '<', 3); }, "LT8U:C(p, p)"},
        {"ROM24 pointers", [&] { return do_relational_expression(v(rcp), v(rcp), '>', 3); }, "GT24:C(rcp, rcp)"},
        {"far pointers", [&] { return do_relational_expression(v(fp), v(fp), GREATER_EQUAL, 3); }, "GTE16U:C(fp, fp)"},
        {"pointer < int",
         [&] { return do_relational_expression(v(p), v(i), '<', 3); },
         "p",
         {"1097: type mismatch between 'int *' and 'int'"}},
        {"int == unsigned", [&] { return do_equality_expression(v(i), v(u), EQUAL, 3); },
         "EQ16U:UC(I16STOI16U:U(i), u)"},
        {"char != char", [&] { return do_equality_expression(v(c), v(c), NOT_EQUAL, 3); }, "NE8S:UC(c, c)"},
        {"double == float", [&] { return do_equality_expression(v(d), v(f), EQUAL, 3); }, "FEQ:UC(d, f)"},
        {"x == 0", [&] { return do_equality_expression(v(c), k(CHAR_TYPE, 0), EQUAL, 3); }, "LNOT8:UC(c)"},
        {"0 == long", [&] { return do_equality_expression(k(CHAR_TYPE, 0), v(l), EQUAL, 3); }, "LNOT32:UC(l)"},
        {"p == 0", [&] { return do_equality_expression(v(p), k(CHAR_TYPE, 0), EQUAL, 3); }, "LNOT8:UC(p)"},
        {"0 == p", [&] { return do_equality_expression(k(CHAR_TYPE, 0), v(p), EQUAL, 3); }, "LNOT8:UC(p)"},
        {"rcp == 0", [&] { return do_equality_expression(v(rcp), k(CHAR_TYPE, 0), EQUAL, 3); }, "LNOT24:UC(rcp)"},
        {"f == 0 tests the floating value", [&] { return do_equality_expression(v(f), k(CHAR_TYPE, 0), EQUAL, 3); },
         "LNOTF:UC(f)"},
        {"fp != 0 casts the null constant",
         [&] { return do_equality_expression(v(fp), k(CHAR_TYPE, 0), NOT_EQUAL, 3); }, "NE16U:UC(fp, 0:I*)"},
        {"rcp != 0", [&] { return do_equality_expression(k(CHAR_TYPE, 0), v(rcp), NOT_EQUAL, 3); },
         "NE24:UC(0:C*, rcp)"},
        {"p == vp", [&] { return do_equality_expression(v(p), v(vp), EQUAL, 3); }, "EQ8U:UC(p, vp)"},
        {"one-bit field == 1", [&] { return do_equality_expression(bit(), k(CHAR_TYPE, 1), EQUAL, 3); },
         "GETBITF:UC(bits)"},
        {"1 != one-bit field", [&] { return do_equality_expression(k(CHAR_TYPE, 1), bit(), NOT_EQUAL, 3); },
         "LNOT8:UC(GETBITF:UC(bits))"},
        {"p == int",
         [&] { return do_equality_expression(v(p), v(i), EQUAL, 3); },
         "p",
         {"1097: type mismatch between 'int *' and 'int'"}},
        {"p == fp",
         [&] { return do_equality_expression(v(vp), v(fp), EQUAL, 3); },
         "vp",
         {"1097: type mismatch between 'void *' and 'far int *'"}},
        {"struct == struct",
         [&] { return do_equality_expression(v(st4), v(st4), EQUAL, 3); },
         "st4",
         {"1097: type mismatch between 'struct s4' and 'struct s4'"}},
    });
}

// Negating a comparison swaps its opcode, for example < to >= and == to !=, and the result takes
// unsigned char type. A float ordering is kept under LNOT8, while float equality is still swapped.
// Any other scalar gets an LNOT at its own width, with LNOT24 for ROM24 pointers and LNOTF for
// floats. A structure is refused with 1080 and returned.
TEST_F(Expr, LogicalNotSwapsComparisonsAndTestsBySize) {
    check({
        {"!(a < b)", [&] { return do_unary_expression(do_relational_expression(v(c), v(c), '<', 3), '!'); },
         "GTE8S:UC(c, c)"},
        {"!(a == b)", [&] { return do_unary_expression(do_equality_expression(v(l), v(l), EQUAL, 3), '!'); },
         "NE32S:UC(l, l)"},
        {"!(a <= b) of floats stays a negation (a NaN makes a <= b and a > b both false)",
         [&] { return do_unary_expression(do_relational_expression(v(f), v(f), LESS_EQUAL, 3), '!'); },
         "LNOT8:UC(FLTE:C(f, f))"},
        {"!(a == b) of floats", [&] { return do_unary_expression(do_equality_expression(v(f), v(f), EQUAL, 3), '!'); },
         "FNE:UC(f, f)"},
        {"!(p > q) ROM24", [&] { return do_unary_expression(do_relational_expression(v(rcp), v(rcp), '>', 3), '!'); },
         "LTE24:UC(rcp, rcp)"},
        {"!c", [&] { return do_unary_expression(v(c), '!'); }, "LNOT8:UC(c)"},
        {"!i", [&] { return do_unary_expression(v(i), '!'); }, "LNOT16:UC(i)"},
        {"!rcp", [&] { return do_unary_expression(v(rcp), '!'); }, "LNOT24:UC(rcp)"},
        {"!ul", [&] { return do_unary_expression(v(ul), '!'); }, "LNOT32:UC(ul)"},
        {"!f", [&] { return do_unary_expression(v(f), '!'); }, "LNOTF:UC(f)"},
        {"!struct", [&] { return do_unary_expression(v(st4), '!'); }, "st4", {"1080: scalar operand required"}},
    });
}

// ---------------------------------------------------------------------------
// Pointer arithmetic.

TEST_F(Expr, PointerArithmeticScalesCastsAndFolds) {
    // Adding a constant to an array folds into the variable's byte offset: a + 3 over 2-byte ints
    // is a+6, and a + 200 is a+400 with no wrap in 8 bits. A variable index is converted to the
    // index width of the pointer kind and, for RAM pointers, multiplied by the element size. ROM16
    // int pointers leave the index unscaled. Constant steps fold: p + 1 + 2 adds (1 + 2) * 2 = 6,
    // and (int *)0x20 + 1 is 32 + 2 = 34.
    check({
        {"&a[0] + 3 folds into a's offset", [&] { return do_additive_expression(v(a), k(CHAR_TYPE, 3), '+', 0, 3); },
         "REF_RAM8:I*(a+6)"},
        {"3 + a", [&] { return do_additive_expression(k(CHAR_TYPE, 3), v(a), '+', 0, 3); }, "REF_RAM8:I*(a+6)"},
        {"a + 3 - 1",
         [&] {
             return do_additive_expression(do_additive_expression(v(a), k(CHAR_TYPE, 3), '+', 0, 3), k(CHAR_TYPE, 1),
                                           '-', 0, 3);
         },
         "REF_RAM8:I*(a+4)"},
        {"a + 200: the offset is exact",
         [&] { return do_additive_expression(v(a), k(UNSIGNED_CHAR_TYPE, 200), '+', 0, 3); }, "REF_RAM8:I*(a+400)"},
        {"rom int ra + 3: offsets are bytes", [&] { return do_additive_expression(v(ra), k(CHAR_TYPE, 3), '+', 0, 3); },
         "REF_ROM16:I*(ra+6)"},
        {"p + 0", [&] { return do_additive_expression(v(p), k(CHAR_TYPE, 0), '+', 0, 3); }, "p"},
        {"RAM8: 8-bit index by its sign, scaled", [&] { return do_additive_expression(v(p), v(i), '+', 0, 3); },
         "ADD8U:I*(p, MUL8U:UC(I8STOI8U:UC(I16STOI8S:C(i)), 2:UC))"},
        {"RAM8 unsigned index", [&] { return do_additive_expression(v(u), v(p), '+', 0, 3); },
         "ADD8U:I*(p, MUL8U:UC(I16UTOI8U:UC(u), 2:UC))"},
        {"RAM16", [&] { return do_additive_expression(v(fp), v(c), '-', 0, 3); },
         "SUB16RAM:I*(fp, MUL8U:UC(I8STOI8U:UC(c), 2:UC))"},
        {"ROM16 counts words", [&] { return do_additive_expression(v(rp), v(i), '+', 0, 3); },
         "ADD16ROM:I*(rp, I16STOI16U:U(i))"},
        {"ROM24 bytes", [&] { return do_additive_expression(v(rcp), v(c), '+', 0, 3); },
         "ADD24ROM:C*(rcp, I8STOI16U:U(c))"},
        {"no scaling for member offsets", [&] { return do_additive_expression(v(p), v(uc), '+', 1, 3); },
         "ADD8U:I*(p, uc)"},
        {"p - 1", [&] { return do_additive_expression(v(p), k(CHAR_TYPE, 1), '-', 0, 3); }, "SUB8U:I*(p, 2:UC)"},
        {"p + 1 + 2 folds the constants",
         [&] {
             return do_additive_expression(do_additive_expression(v(p), k(CHAR_TYPE, 1), '+', 0, 3), k(CHAR_TYPE, 2),
                                           '+', 0, 3);
         },
         "ADD8U:I*(p, 6:UC)"},
        {"(int *)0x20 + 1",
         [&] {
             type_t t = make_type(INT_TYPE, {ptr()});
             pcode_t* r =
                 do_additive_expression(explicit_cast_expression(&t, k(CHAR_TYPE, 0x20)), k(CHAR_TYPE, 1), '+', 0, 3);
             free_type(&t);
             return r;
         },
         "34:I*"},
        // The difference of two pointers counts elements and is signed.
        {"RAM8 difference", [&] { return do_additive_expression(v(p), v(p), '-', 0, 3); },
         "DIV8S:C(SUB8S:C(p, p), 2:C)"},
        {"&a[1] - &a[3] divides signed",
         [&] {
             // &a[1] and &a[3] fold to offsets 2 and 6. Their difference is divided by the element
             // size 2 in signed arithmetic, so 2 - 6 gives -2 elements.
             return do_additive_expression(do_additive_expression(v(a), k(CHAR_TYPE, 1), '+', 0, 3),
                                           do_additive_expression(v(a), k(CHAR_TYPE, 3), '+', 0, 3), '-', 0, 3);
         },
         "DIV8S:C(SUB8S:C(REF_RAM8:I*(a+2), REF_RAM8:I*(a+6)), 2:C)"},
        {"RAM16 difference", [&] { return do_additive_expression(v(fp), v(fp), '-', 0, 3); },
         "DIV16S:I(SUB16S:I(fp, fp), 2:I)"},
        {"ROM16 difference in words", [&] { return do_additive_expression(v(rp), v(rp), '-', 0, 3); },
         "SUB16S:I(rp, rp)"},
        {"ROM24 difference", [&] { return do_additive_expression(v(rcp), v(rcp), '-', 0, 3); },
         "DIFF24ROM:I(rcp, rcp)"},
    });
}

// For refused operands, each builder posts one message and returns an operand unchanged, the left
// one in these rows. The message depends on the operator: struct + int posts 1003, while struct -
// int posts 1002. int - p is refused with 1002, whereas p - 1 is accepted. & on a non-lvalue or on
// a bit field returns the operand with 1044.
TEST_F(Expr, ArithmeticOperandErrors) {
    check({
        {"struct * int",
         [&] { return do_multiplicative_expression(v(st4), v(i), '*', 3); },
         "st4",
         {"1070: operator '*' requires arithmetic operands"}},
        {"pointer / int",
         [&] { return do_multiplicative_expression(v(p), v(i), '/', 3); },
         "p",
         {"1070: operator '/' requires arithmetic operands"}},
        {"float % int",
         [&] { return do_multiplicative_expression(v(f), v(i), '%', 3); },
         "f",
         {"1072: operator '%' requires integral operands"}},
        {"p + f", [&] { return do_additive_expression(v(p), v(f), '+', 0, 3); }, "p", {"1038: integer type required"}},
        {"struct + int",
         [&] { return do_additive_expression(v(st4), v(i), '+', 0, 3); },
         "st4",
         {"1003: arithmetic or pointer to object type required"}},
        {"void pointer + 1",
         [&] { return do_additive_expression(v(vp), k(CHAR_TYPE, 1), '+', 0, 3); },
         "vp",
         {"1003: arithmetic or pointer to object type required"}},
        {"p - f", [&] { return do_additive_expression(v(p), v(f), '-', 0, 3); }, "p", {"1038: integer type required"}},
        {"struct - int",
         [&] { return do_additive_expression(v(st4), v(i), '-', 0, 3); },
         "st4",
         {"1002: arithmetic type expected in expression"}},
        {"int - p",
         [&] { return do_additive_expression(v(i), v(p), '-', 0, 3); },
         "i",
         {"1002: arithmetic type expected in expression"}},
        {"p - rcp",
         [&] { return do_additive_expression(v(p), v(rcp), '-', 0, 3); },
         "p",
         {"1097: type mismatch between 'int *' and 'rom char *'"}},
        {"float & int",
         [&] { return do_binary_bitwise_expression(v(f), v(i), '&'); },
         "f",
         {"1038: integer type required"}},
        {"-struct", [&] { return neg(v(st4)); }, "st4", {"1002: arithmetic type expected in expression"}},
        {"+pointer",
         [&] { return do_unary_expression(v(p), '+'); },
         "p",
         {"1002: arithmetic type expected in expression"}},
        {"~float", [&] { return do_unary_expression(v(f), '~'); }, "f", {"1038: integer type required"}},
        {"*int",
         [&] { return do_unary_expression(v(i), '*'); },
         "i",
         {"1058: pointer operand required for '*' operator"}},
        {"&(c + 1)",
         [&] { return do_unary_expression(do_additive_expression(v(c), k(CHAR_TYPE, 1), '+', 0, 3), '&'); },
         "ADD8S:C(c, 1:C)",
         {"1044: lvalue required"}},
        {"&bit field", [&] { return do_unary_expression(bit(), '&'); }, "GETBITF:UC(bits)", {"1044: lvalue required"}},
    });
}

// Taking an address gives a near RAM pointer, REF_RAM8, even for the far pointer fp, whose address
// renders as I**. The address of an array points at the whole array, I*[]. Reads through a pointer
// name the value width and the pointer kind, as in RD16_RAM8 for *p and RD8_ROM24 for *rcp. * and
// & cancel in either order. Dereferencing an array, plain or plus a constant, gives the variable
// at that byte offset, so *(a + 3) = 5 stores to a+6.
TEST_F(Expr, AddressesAndDereferences) {
    check({
        {"&c", [&] { return do_unary_expression(v(c), '&'); }, "REF_RAM8:C*(c)"},
        {"&fp is a near pointer to a far pointer", [&] { return do_unary_expression(v(fp), '&'); }, "REF_RAM8:I**(fp)"},
        {"&a points at the array", [&] { return do_unary_expression(v(a), '&'); }, "REF_RAM8:I*[](a)"},
        {"*&c is c", [&] { return do_unary_expression(do_unary_expression(v(c), '&'), '*'); }, "c"},
        {"*p", [&] { return do_unary_expression(v(p), '*'); }, "RD16_RAM8:I(p)"},
        {"*fp", [&] { return do_unary_expression(v(fp), '*'); }, "RD16_RAM16:I(fp)"},
        {"*rp", [&] { return do_unary_expression(v(rp), '*'); }, "RD16_ROM16:I(rp)"},
        {"*rcp", [&] { return do_unary_expression(v(rcp), '*'); }, "RD8_ROM24:C(rcp)"},
        {"*a = 5 is a[0]", [&] { return assignment_expression(do_unary_expression(v(a), '*'), k(CHAR_TYPE, 5), '='); },
         "MOV16:I(a, 5:I)"},
        {"*(a + 3) = 5",
         [&] {
             return assignment_expression(
                 do_unary_expression(do_additive_expression(v(a), k(CHAR_TYPE, 3), '+', 0, 3), '*'), k(CHAR_TYPE, 5),
                 '=');
         },
         "MOV16:I(a+6, 5:I)"},
        {"&*p is p", [&] { return do_unary_expression(do_unary_expression(v(p), '*'), '&'); }, "p"},
        {"*(a + i)", [&] { return do_unary_expression(do_additive_expression(v(a), v(c), '+', 0, 3), '*'); },
         "RD16_RAM8:I(ADD8U:I*(REF_RAM8:I*(a), MUL8U:UC(I8STOI8U:UC(c), 2:UC)))"},
    });
}

// ---------------------------------------------------------------------------
// Increment and decrement.

TEST_F(Expr, IncrementsByTypeAndPointerKind) {
    // For each operator and target, the opcode carries the width and sign or the pointer kind.
    // increment_size holds the step: 2 for int through RAM pointers, 1 through the ROM16 int
    // pointer, and 1 for char through ROM24.
    struct {
        const char* what;
        pcode_t* (*op)(pcode_t*);
        symbol_t* target;
        const char* tree;
        unsigned step;
    } const table[] = {
        {"c++", do_postincrement_operator, c, "PSTINC8S:C(c)", 1},
        {"++uc", do_preincrement_operator, uc, "PREINC8U:UC(uc)", 1},
        {"--u", do_predecrement_operator, u, "PREDEC16U:U(u)", 1},
        {"l--", do_postdecrement_operator, l, "PSTDEC32S:L(l)", 1},
        {"f++", do_postincrement_operator, f, "PSTINCF:F(f)", 1},
        {"++p", do_preincrement_operator, p, "PREINC8RAM:I*(p)", 2},
        {"fp--", do_postdecrement_operator, fp, "PSTDEC16RAM:I*(fp)", 2},
        // A word pointer into program memory steps by words: one per int.
        {"rp++", do_postincrement_operator, rp, "PSTINC16ROM:I*(rp)", 1},
        {"--rcp", do_predecrement_operator, rcp, "PREDEC24ROM:C*(rcp)", 1},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.what);
        pcode_t* n = r.op(v(r.target));
        EXPECT_EQ(render(n), r.tree);
        // The step is checked apart from the rendering, which does not show it.
        EXPECT_EQ(n->increment_size, r.step);
        free_tree(n);
    }
    check({
        {"(c + 1)++",
         [&] { return do_postincrement_operator(do_additive_expression(v(c), v(c), '+', 0, 3)); },
         "ADD8S:C(c, c)",
         {"1044: lvalue required"}},
        {"const object",
         [&] { return do_preincrement_operator(v(cc)); },
         "cc",
         {"1008: cannot modify 'const' qualified object"}},
        {"structure", [&] { return do_predecrement_operator(v(st4)); }, "st4", {"1080: scalar operand required"}},
    });
}

// ---------------------------------------------------------------------------
// Assignment.

TEST_F(Expr, AssignmentConvertsToTheDestination) {
    // The source is converted to the destination's type, and the move takes the destination's
    // width: l = 5 moves 5:L in 32 bits, and f = c converts c to float first. A store through a
    // pointer becomes LD with the value width and pointer kind, and a bit-field store becomes
    // SETBITF. A zero assigned to a pointer becomes an unsigned constant, 0:UC for RAM8 and 0:U
    // for RAM16 and ROM24. A refused assignment returns one of its operands with the message, the
    // source for type mismatches.
    check({
        {"c = i", [&] { return assignment_expression(v(c), v(i), '='); }, "MOV8:C(c, I16STOI8S:C(i))"},
        {"l = 5", [&] { return assignment_expression(v(l), k(CHAR_TYPE, 5), '='); }, "MOV32:L(l, 5:L)"},
        {"f = c", [&] { return assignment_expression(v(f), v(c), '='); }, "MOV32:F(f, I8STOF:F(c))"},
        {"*p = 5 stores through the pointer",
         [&] { return assignment_expression(do_unary_expression(v(p), '*'), k(CHAR_TYPE, 5), '='); },
         "LD16_RAM8:I(p, 5:I)"},
        {"*rcp = c", [&] { return assignment_expression(do_unary_expression(v(rcp), '*'), v(c), '='); },
         "LD8_ROM24:C(rcp, c)"},
        {"bit field", [&] { return assignment_expression(bit(), v(c), '='); }, "SETBITF:UC(bits, I8STOI8U:UC(c))"},
        {"4-byte structures", [&] { return assignment_expression(v(st4), v(lst4), '='); }, "MOV32:ST(st4, lst4)"},
        {"p = 0", [&] { return assignment_expression(v(p), k(CHAR_TYPE, 0), '='); }, "MOV8:I*(p, 0:UC)"},
        {"fp = 0", [&] { return assignment_expression(v(fp), k(CHAR_TYPE, 0), '='); }, "MOV16:I*(fp, 0:U)"},
        {"rcp = 0", [&] { return assignment_expression(v(rcp), k(LONG_TYPE, 0), '='); }, "MOV24:C*(rcp, 0:U)"},
        {"p = vp", [&] { return assignment_expression(v(p), v(vp), '='); }, "MOV8:I*(p, vp)"},
        {"p = a", [&] { return assignment_expression(v(p), v(a), '='); }, "MOV8:I*(p, REF_RAM8:I*(a))"},
        {"5-byte structures",
         [&] { return assignment_expression(v(st5), v(st5), '='); },
         "st5",
         {"1062: block assignments must be four bytes or smaller"}},
        // A structure behind an address is read and stored through it as a
        // whole; one too large for a move is refused for its size alone.
        {"st4 = *ps4", [&] { return assignment_expression(v(st4), do_unary_expression(v(ps4), '*'), '='); },
         "MOV32:ST(st4, RD32_RAM8:ST(ps4))"},
        {"*ps4 = lst4", [&] { return assignment_expression(do_unary_expression(v(ps4), '*'), v(lst4), '='); },
         "LD32_RAM8:ST(ps4, lst4)"},
        {"st4 = *rps4", [&] { return assignment_expression(v(st4), do_unary_expression(v(rps4), '*'), '='); },
         "MOV32:ST(st4, RD32_ROM16:ST(rps4))"},
        {"*(ps4 + 1) = *rps4",
         [&] {
             return assignment_expression(
                 do_unary_expression(do_additive_expression(v(ps4), k(CHAR_TYPE, 1), '+', 0, 3), '*'),
                 do_unary_expression(v(rps4), '*'), '=');
         },
         "LD32_RAM8:ST(ADD8U:ST*(ps4, 4:UC), RD32_ROM16:ST(rps4))"},
        {"st5 = *ps5",
         [&] { return assignment_expression(v(st5), do_unary_expression(v(ps5), '*'), '='); },
         "ps5",
         {"1062: block assignments must be four bytes or smaller"}},
        {"&*ps4 is a value",
         [&] { return assignment_expression(do_unary_expression(do_unary_expression(v(ps4), '*'), '&'), v(ps4), '='); },
         "ps4",
         {"1044: lvalue required"}},
        {"*ps5 = st5",
         [&] { return assignment_expression(do_unary_expression(v(ps5), '*'), v(st5), '='); },
         "st5",
         {"1062: block assignments must be four bytes or smaller"}},
        {"p = fp",
         [&] { return assignment_expression(v(p), v(fp), '='); },
         "fp",
         {"1097: type mismatch between 'far int *' and 'int *'"}},
        {"c = p",
         [&] { return assignment_expression(v(c), v(p), '='); },
         "p",
         {"1097: type mismatch between 'int *' and 'char'"}},
        {"st4 = st5",
         [&] { return assignment_expression(v(st4), v(st5), '='); },
         "st5",
         {"1097: type mismatch between 'struct s5' and 'struct s4'"}},
        {"const destination",
         [&] { return assignment_expression(v(cc), v(c), '='); },
         "c",
         {"1097: type mismatch between 'char' and 'const char'"}},
        {"not an lvalue",
         [&] { return assignment_expression(do_additive_expression(v(c), v(c), '+', 0, 3), v(c), '='); },
         "ADD8S:C(c, c)",
         {"1044: lvalue required"}},
        {"array", [&] { return assignment_expression(v(a), v(p), '='); }, "a", {"1044: lvalue required"}},
    });
    // The const check can be waived (initialisers of const objects).
    pcode_t* init = do_assignment(v(cc), k(CHAR_TYPE, 1), 0);
    // With the check on, this assignment is refused with 1097 between 'char' and 'const char', as
    // the row above shows. The last argument 0 lets the move through.
    EXPECT_EQ(render(init), "MOV8:C(cc, 1:C)");
    free_tree(init);
    // Any other operator is a fault in the compiler, which stops.
    pcode_t* dst = v(c);
    pcode_t* src = v(c);
    // The abort message goes to standard output and compile_abort_tag is thrown. The test then
    // frees both operands itself.
    testing::internal::CaptureStdout();
    EXPECT_THROW(assignment_expression(dst, src, '+'), compile_abort_tag);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("assignment_expression called with non-assignment operator"),
              std::string::npos);
    free_tree(dst);
    free_tree(src);
}

// A constant zero is assignable to an int pointer, but a char variable is not. A const destination
// refuses a char unless the last argument is 0. When the conversion of a float to a pointer is
// attempted anyway, it posts an internal message followed by the 1097 mismatch and returns the
// float operand as it was.
TEST_F(Expr, AssignabilityAndOperandConversion) {
    type_t ptr_type = make_type(INT_TYPE, {ptr()});
    type_t const_int = make_type(INT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, CONST_SQUAL);
    pcode_t* zero = k(INT_TYPE, 0);
    pcode_t* ch = v(c);
    EXPECT_EQ(can_assign_pcode_to_type(&ptr_type, zero, 1), 1);
    EXPECT_EQ(can_assign_pcode_to_type(&ptr_type, ch, 1), 0);
    EXPECT_EQ(can_assign_pcode_to_type(&const_int, ch, 1), 0);
    EXPECT_EQ(can_assign_pcode_to_type(&const_int, ch, 0), 1);
    free_tree(zero);
    Outcome o = run([&] { return do_operand_conversion_for_assignment(&ptr_type, v(f)); });
    EXPECT_EQ(o.tree, "f");
    EXPECT_EQ(o.msgs, (std::vector<std::string>{"<INTERNAL>incompatible operands in assignment operand conversion",
                                                "1097: type mismatch between 'float' and 'int *'"}));
    // ch is freed only here, after every check that used it.
    free_tree(ch);
    free_type(&ptr_type);
    free_type(&const_int);
}

// A compound assignment becomes a move of the operation's result back into the destination, with
// the usual conversions. c += 1000 widens c to int, adds in 16 bits and converts back to char. p
// += 1 steps one 2-byte element. A destination behind a pointer is read with RD and stored with LD
// through the same pointer. With a constant zero divisor, f /= 0 becomes f = f with 1017.
TEST_F(Expr, CompoundAssignmentReadsAndStoresTheDestinationOnce) {
    check({
        {"c += 1", [&] { return assignment_expression(v(c), k(CHAR_TYPE, 1), ADD_ASSIGN); },
         "MOV8:C(c, ADD8S:C(c, 1:C))"},
        {"c += 1000 adds in 16 bits", [&] { return assignment_expression(v(c), k(INT_TYPE, 1000), ADD_ASSIGN); },
         "MOV8:C(c, I16STOI8S:C(ADD16S:I(I8STOI16S:I(c), 1000:I)))"},
        {"p += 1 steps an element", [&] { return assignment_expression(v(p), k(CHAR_TYPE, 1), ADD_ASSIGN); },
         "MOV8:I*(p, ADD8U:I*(p, 2:UC))"},
        {"rp -= i", [&] { return assignment_expression(v(rp), v(i), SUB_ASSIGN); },
         "MOV16:I*(rp, SUB16ROM:I*(rp, I16STOI16U:U(i)))"},
        {"u <<= c", [&] { return assignment_expression(v(u), v(c), SHL_ASSIGN); }, "MOV16:U(u, SHL16:U(u, c))"},
        {"uc %= 3", [&] { return assignment_expression(v(uc), k(CHAR_TYPE, 3), MOD_ASSIGN); },
         "MOV8:UC(uc, MOD8U:UC(uc, 3:UC))"},
        {"l |= c", [&] { return assignment_expression(v(l), v(c), OR_ASSIGN); },
         "MOV32:L(l, OR32:L(l, I8STOI32S:L(c)))"},
        {"*p *= c", [&] { return assignment_expression(do_unary_expression(v(p), '*'), v(c), MUL_ASSIGN); },
         "LD16_RAM8:I(p, MUL16S:I(RD16_RAM8:I(p), I8STOI16S:I(c)))"},
        {"f /= 0",
         [&] { return assignment_expression(v(f), k(CHAR_TYPE, 0), DIV_ASSIGN); },
         "MOV32:F(f, f)",
         {"1017: divide by constant zero in expression"}},
    });

    // *p++ += 1: the increment happens once, through a temporary.
    begin_function();
    // Inside a body, *p++ is a destination with a side effect. The builder emits the pointer's
    // value into a fresh temporary register and then reads and stores through that register. Trees
    // 0 and 1 are the function's opening ones, tree 2 allocates the register, and tree 3 moves p++
    // into it.
    pcode_t* dst = do_unary_expression(do_postincrement_operator(v(p)), '*');
    pcode_t* r = assignment_expression(dst, k(CHAR_TYPE, 1), ADD_ASSIGN);
    std::vector<pcode_t*> t = trees();
    // ASSERT rather than EXPECT, so the indexing below never runs on a shorter list.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[2]->opcode, I_ALLOCREG8);
    pcode_t* reg = t[2]->left;
    EXPECT_EQ(render(t[3]), "MOV8:I*(REG8:I*, PSTINC8RAM:I*(p))");
    EXPECT_EQ(t[3]->left, reg);
    EXPECT_EQ(render(r), "LD16_RAM8:I(REG8:I*, ADD16S:I(RD16_RAM8:I(REG8:I*), 1:I))");
    // The identity checks show that one register node is shared by the allocation, the move, the
    // store and the read.
    EXPECT_EQ(r->left, reg);
    EXPECT_EQ(r->right->left->left, reg);
    // Emitting hands r to the code list, and end_function frees it with the rest of the body.
    intEmitTree(r);
    end_function();
}

// *f() += 1: the pointer is a call's result in a temporary register.  The
// read and the store go through that register itself; a copy of it would
// have no slot of its own (the selector stopped) and, when the assignment is
// refused, nothing would free it.
TEST_F(Expr, CompoundAssignmentThroughARegisterSharesIt) {
    begin_function();
    // The register node from intAllocTemp is given the type of p, a near int pointer, by copying
    // from a throwaway variable node that is freed right after.
    pcode_t* reg = intAllocTemp(1)->left;
    {
        pcode_t* model = v(p);
        copy_pcode_type(reg, model);
        free_tree(model);
    }
    pcode_t* r = assignment_expression(do_unary_expression(reg, '*'), k(CHAR_TYPE, 1), ADD_ASSIGN);
    // The store and the read both use reg itself, and nothing is emitted to copy it first.
    EXPECT_EQ(render(r), "LD16_RAM8:I(REG8:I*, ADD16S:I(RD16_RAM8:I(REG8:I*), 1:I))");
    EXPECT_EQ(r->left, reg);
    EXPECT_EQ(r->right->left->left, reg);
    intEmitTree(r);
    end_function();
}

// ---------------------------------------------------------------------------
// Casts.

TEST_F(Expr, CastsByTheirTables) {
    // Takes the type by value and frees it after the cast, so each row can make its type inline.
    auto cast = [](type_t t, pcode_t* x) {
        pcode_t* r = explicit_cast_expression(&t, x);
        free_type(&t);
        return r;
    };
    // Constant operands fold into the target type: 300 as char is 300 - 256 = 44, and 0x1234 as a
    // pointer is 4660. A float constant keeps its conversion node. Floats and pointers convert
    // through unsigned long, as the pointer tables map floating types to 32-bit unsigned
    // conversions. Casts to a pointer of the same kind, to void, or of the 4-byte st4 to long need
    // no node. A cast that changes a pointer's location posts 1074, and a cast of the 5-byte st5
    // posts 1080.
    check({
        {"(long double)1 folds", [&] { return cast(make_type(LONG_DOUBLE_TYPE), k(CHAR_TYPE, 1)); }, "1:LD"},
        {"(char)300 folds", [&] { return cast(make_type(CHAR_TYPE), k(INT_TYPE, 300)); }, "44:C"},
        {"(unsigned short)40000u", [&] { return cast(make_type(UNSIGNED_SHORT_TYPE), k(UNSIGNED_TYPE, 40000)); },
         "40000:US"},
        {"(int)1.5 keeps a node", [&] { return cast(make_type(INT_TYPE), kf(1.5f)); }, "FTOI16S:I(1.5:F)"},
        {"(char)i", [&] { return cast(make_type(CHAR_TYPE), v(i)); }, "I16STOI8S:C(i)"},
        {"(unsigned)c", [&] { return cast(make_type(UNSIGNED_TYPE), v(c)); }, "I8STOI16U:U(c)"},
        {"(short)i needs no node", [&] { return cast(make_type(SHORT_TYPE), v(i)); }, "i"},
        {"(float)ul", [&] { return cast(make_type(FLOAT_TYPE), v(ul)); }, "I32UTOF:F(ul)"},
        {"(int)p", [&] { return cast(make_type(INT_TYPE), v(p)); }, "RAM8TOI16S:I(p)"},
        {"(unsigned long)rcp", [&] { return cast(make_type(UNSIGNED_LONG_TYPE), v(rcp)); }, "ROM24TOI32U:UL(rcp)"},
        {"(float)p goes through unsigned long", [&] { return cast(make_type(FLOAT_TYPE), v(p)); },
         "I32UTOF:F(RAM8TOI32U:UL(p))"},
        {"(char *)i", [&] { return cast(make_type(CHAR_TYPE, {ptr()}), v(i)); }, "I16STORAM8:C*(i)"},
        {"(rom int *)uc", [&] { return cast(make_type(INT_TYPE, {ptr()}, ROM_LOCATION), v(uc)); }, "I8UTOROM16:I*(uc)"},
        {"(far int *)l", [&] { return cast(make_type(INT_TYPE, {ptr()}, RAM_LOCATION, FAR_RANGE), v(l)); },
         "I32STORAM16:I*(l)"},
        {"(char *)f goes through unsigned long", [&] { return cast(make_type(CHAR_TYPE, {ptr()}), v(f)); },
         "I32UTORAM8:C*(FTOI32U:UL(f))"},
        {"(int *)0x20", [&] { return cast(make_type(INT_TYPE, {ptr()}), k(CHAR_TYPE, 0x20)); }, "32:I*"},
        {"(rom char *)0x1234", [&] { return cast(make_type(CHAR_TYPE, {ptr()}, ROM_LOCATION), k(INT_TYPE, 0x1234)); },
         "4660:C*"},
        {"(far int *)p", [&] { return cast(make_type(INT_TYPE, {ptr()}, RAM_LOCATION, FAR_RANGE), v(p)); },
         "RAM8TORAM16:I*(p)"},
        {"(int *)fp", [&] { return cast(make_type(INT_TYPE, {ptr()}), v(fp)); }, "RAM16TORAM8:I*(fp)"},
        {"(rom char *)rp", [&] { return cast(make_type(CHAR_TYPE, {ptr()}, ROM_LOCATION), v(rp)); },
         "ROM16TOROM24:C*(rp)"},
        {"(rom int *)rcp", [&] { return cast(make_type(INT_TYPE, {ptr()}, ROM_LOCATION), v(rcp)); },
         "ROM24TOROM16:I*(rcp)"},
        {"(char *)p", [&] { return cast(make_type(CHAR_TYPE, {ptr()}), v(p)); }, "p"},
        {"(long)st4", [&] { return cast(make_type(LONG_TYPE), v(st4)); }, "st4"},
        {"(void)c", [&] { return cast(make_type(VOID_TYPE), v(c)); }, "c"},
        {"(rom int *)p",
         [&] { return cast(make_type(INT_TYPE, {ptr()}, ROM_LOCATION), v(p)); },
         "p",
         {"1074: cannot cast a pointer's location qualifier"}},
        {"(int)st5", [&] { return cast(make_type(INT_TYPE), v(st5)); }, "st5", {"1080: scalar operand required"}},
    });
    // The result takes the cast's type; a variable keeps its own memory.
    pcode_t* r = cast(make_type(LONG_TYPE), v(st4));
    // The cast of st4 to long still renders as st4, but the node now has long type and is no
    // longer an lvalue.
    EXPECT_EQ(r->basetype, LONG_TYPE);
    EXPECT_EQ(r->lvalue_flag, 0);
    free_tree(r);
    symbol_t* rom_word = var("rom_word", make_type(UNSIGNED_TYPE, {}, ROM_LOCATION, FAR_RANGE));
    // A cast type with no location or range leaves the operand's own, so rom_word stays a far ROM
    // object under its new unsigned short type. The pointer cast below likewise keeps p's RAM
    // location and NEAR range.
    r = cast(make_type(UNSIGNED_SHORT_TYPE, {}, NO_LOCATION, NO_RANGE), v(rom_word));
    EXPECT_EQ(render(r), "rom_word");
    EXPECT_EQ(r->basetype, UNSIGNED_SHORT_TYPE);
    EXPECT_EQ(get_pcode_location(r), ROM_LOCATION);
    EXPECT_EQ(get_pcode_range(r), FAR_RANGE);
    free_tree(r);
    r = cast(make_type(CHAR_TYPE, {ptr(NO_LOCATION, NO_RANGE)}), v(p));
    EXPECT_EQ(render(r), "p");
    EXPECT_EQ(get_pcode_location(r), RAM_LOCATION);
    EXPECT_EQ(get_pcode_range(r), NEAR_RANGE);
    free_tree(r);
    r = cast(make_type(VOID_TYPE), v(c));
    EXPECT_TRUE(is_pcode_void(r));
    free_tree(r);
    // Casting a char to a structure type posts one message, and only its number is checked.
    std::vector<std::string> msgs = fx::reports([&] {
        type_t t = make_type(STRUCT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, defs[1]);
        free_tree(explicit_cast_expression(&t, v(c)));
        free_type(&t);
    });
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].substr(0, 6), "1039: ");
}

// The conversion tables follow their rules: a node exactly between types of
// another width or sign, each pair its own opcode, and every opcode a cast.
TEST(ConversionTables, GeneratedFromTheirRules) {
    // The eight integer types fall into six classes of width and sign. INT and SHORT are both
    // 16-bit signed, and UNSIGNED and UNSIGNED_SHORT are both 16-bit unsigned.
    const basetype_t ints[] = {CHAR_TYPE,     UNSIGNED_CHAR_TYPE,  INT_TYPE,  SHORT_TYPE,
                               UNSIGNED_TYPE, UNSIGNED_SHORT_TYPE, LONG_TYPE, UNSIGNED_LONG_TYPE};
    // Which types are signed, written out here so the tables are compared against something
    // independent of them.
    auto signed_ = [](basetype_t t) { return t == CHAR_TYPE || t == INT_TYPE || t == SHORT_TYPE || t == LONG_TYPE; };
    std::vector<int> seen;
    for (basetype_t from : ints)
        for (basetype_t to : ints) {
            iopcode_t op = get_conversion_opcode(from, to);
            // Pairs with equal width and sign must map to I_NOP, as int to short does. Every other
            // pair must map to a cast opcode.
            const bool same = nbits_in_type(from) == nbits_in_type(to) && signed_(from) == signed_(to);
            EXPECT_EQ(op == I_NOP, same) << int(from) << "->" << int(to);
            if (same) continue;
            EXPECT_TRUE(is_cast_opcode(op));
            // The value moves like the folder moves it: try it on a constant.
            pcode_t* n = new_constant_pcode(make_integral_constant(from, -3), 1);
            // Folding through the cast path and through do_convert_constant_type must give the
            // target type and the same value.
            pcode_t* folded = do_cast_arithmetic_expression(n, to);
            EXPECT_EQ(folded->basetype, to);
            EXPECT_EQ(get_integral_constant_value(folded->value.constant),
                      get_integral_constant_value(do_convert_constant_type(make_integral_constant(from, -3), to)));
            free_tree(folded);
            seen.push_back(op);
        }
    // Sorting lets std::unique drop repeats from the classes that hold two types. The 64 pairs
    // minus 12 same-class pairs leave 52 cast opcodes, but only 30 of them are distinct.
    std::sort(seen.begin(), seen.end());
    // Distinct width-and-sign classes: 6 * 5 ordered pairs, each met once per
    // spelling of its types.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()) - seen.begin(), 30);
    EXPECT_EQ(get_conversion_opcode(CHAR_TYPE, UNSIGNED_CHAR_TYPE), I_I8STOI8U);
    EXPECT_EQ(get_conversion_opcode(UNSIGNED_CHAR_TYPE, CHAR_TYPE), I_I8UTOI8S);
    EXPECT_EQ(get_conversion_opcode(UNSIGNED_SHORT_TYPE, LONG_TYPE), I_I16UTOI32S);
    EXPECT_EQ(get_conversion_opcode(UNSIGNED_LONG_TYPE, FLOAT_TYPE), I_I32UTOF);
    EXPECT_EQ(get_conversion_opcode(DOUBLE_TYPE, CHAR_TYPE), I_FTOI8S);
    // There is no conversion node between floating types, nor from NO_TYPE.
    EXPECT_EQ(get_conversion_opcode(FLOAT_TYPE, LONG_DOUBLE_TYPE), I_NOP);
    EXPECT_EQ(get_conversion_opcode(NO_TYPE, INT_TYPE), I_NOP);
    // Pointer tables.
    EXPECT_EQ(get_pointer_to_pointer_opcode(RAM8_POINTER, RAM16_POINTER), I_RAM8TORAM16);
    EXPECT_EQ(get_pointer_to_pointer_opcode(ROM24_POINTER, ROM16_POINTER), I_ROM24TOROM16);
    // RAM16 to ROM16 has no pointer-to-pointer opcode, so the table gives I_NOP.
    EXPECT_EQ(get_pointer_to_pointer_opcode(RAM16_POINTER, ROM16_POINTER), I_NOP);
    EXPECT_EQ(get_pointer_to_arithmetic_opcode(ROM16_POINTER, SHORT_TYPE), I_ROM16TOI16S);
    EXPECT_EQ(get_pointer_to_arithmetic_opcode(RAM16_POINTER, DOUBLE_TYPE), I_RAM16TOI32U);
    EXPECT_EQ(get_arithmetic_to_pointer_opcode(UNSIGNED_SHORT_TYPE, ROM24_POINTER), I_I16UTOROM24);
    EXPECT_EQ(get_arithmetic_to_pointer_opcode(FLOAT_TYPE, RAM8_POINTER), I_I32UTORAM8);
}

// ---------------------------------------------------------------------------
// && and ||.

TEST_F(Expr, LogicalOperatorsOnPlainOperandsAreOneNode) {
    // When nothing is emitted between the two halves, the jump emitted by the left side is taken
    // back. The whole && is then one unsigned char LAND node, which is also stored in
    // data.resultnode.
    begin_function();
    const size_t before = trees().size();
    logical_t data;
    do_logical_and_leftside(v(c), &data, 4);
    EXPECT_EQ(trees().size(), before + 1);  // the jump past the right operand
    pcode_t* r = do_logical_and_rightside(do_relational_expression(v(i), v(i), '<', 4), &data, 4);
    EXPECT_EQ(r, data.resultnode);
    EXPECT_EQ(render(r), "LAND:UC(c, LT16S:C(i, i))");
    // The count back at its starting value shows that the left side's jump was removed.
    EXPECT_EQ(trees().size(), before);
    free_tree(r);

    // A comparison on the left is inverted for the jump and restored.
    do_logical_or_leftside(do_equality_expression(v(c), v(c), EQUAL, 4), &data, 4);
    r = do_logical_or_rightside(v(l), &data, 4);
    // The == reappears as written in the LOR node, even though the left side jumped on its
    // inverse.
    EXPECT_EQ(render(r), "LOR:UC(EQ8S:UC(c, c), l)");
    EXPECT_EQ(trees().size(), before);
    free_tree(r);

    // The same holds when the left operand is >=, with the result an LAND.
    do_logical_and_leftside(do_relational_expression(v(c), v(c), GREATER_EQUAL, 4), &data, 4);
    r = do_logical_and_rightside(v(uc), &data, 4);
    EXPECT_EQ(render(r), "LAND:UC(GTE8S:C(c, c), uc)");
    free_tree(r);
    end_function();
}

// Once a tree is emitted between the halves, one node can no longer hold the operator, so it
// becomes jumps into a temporary register set to 0 or 1. For &&, a false left side jumps to the
// store of 0. For ||, a true left side jumps to the store of 1, and so does a true right side.
TEST_F(Expr, LogicalOperatorsAroundEmittedTreesUseATemporary) {
    begin_function();
    logical_t data;
    do_logical_and_leftside(v(c), &data, 4);
    intEmitTree(assignment_expression(v(i), v(i), ADD_ASSIGN));  // what a call's arguments would be
    pcode_t* r = do_logical_and_rightside(v(uc), &data, 4);
    EXPECT_EQ(body(), (std::vector<std::string>{
                          "IF:-(LNOT8:UC(c)) -> L0",
                          "MOV16:I(i, ADD16S:I(i, i))",
                          "ALLOCREG8:UC(REG8:UC)",
                          "IF:-(uc) -> L1",
                          "L0:",
                          "MOV8:UC(REG8:UC, 0:UC)",
                          "GOTO:- -> L2",
                          "L1:",
                          "MOV8:UC(REG8:UC, 1:UC)",
                          "L2:",
                      }));
    // The result is the register node, the same one the ALLOCREG8 tree allocated.
    EXPECT_EQ(r, data.reg);
    EXPECT_EQ(r, data.allocreg->left);
    intFreeTempStorage();
    end_function();

    // The second function's labels are numbered from L0 again, because body() names labels on each
    // call.
    begin_function();
    do_logical_or_leftside(do_relational_expression(v(c), v(c), '<', 4), &data, 4);
    intEmitTree(assignment_expression(v(i), v(i), ADD_ASSIGN));
    r = do_logical_or_rightside(v(uc), &data, 4);
    EXPECT_EQ(body(), (std::vector<std::string>{
                          "IF:-(LT8S:C(c, c)) -> L0",
                          "MOV16:I(i, ADD16S:I(i, i))",
                          "ALLOCREG8:UC(REG8:UC)",
                          "IF:-(uc) -> L0",
                          "MOV8:UC(REG8:UC, 0:UC)",
                          "GOTO:- -> L1",
                          "L0:",
                          "MOV8:UC(REG8:UC, 1:UC)",
                          "L1:",
                      }));
    EXPECT_EQ(r, data.reg);
    end_function();
}

// A constant left operand that decides the result leaves the right operand
// dead: no message, no tree.
TEST_F(Expr, DecidedLogicalOperatorsDropTheDeadOperand) {
    // A constant 0 left of && decides the result, so everything up to the matching right side is
    // dead. The ignore flag is set, emitted trees are dropped, and no message is posted, neither
    // for 1 / 0, c % 0 nor the shift by 40. The inner 1 || ... also decides, but closing it leaves
    // the flag set for the outer operand.
    begin_function();
    const size_t before = trees().size();
    logical_t outer, inner;
    Outcome o = run([&] {
        do_logical_and_leftside(k(CHAR_TYPE, 0), &outer, 4);
        EXPECT_EQ(intGetIgnoreExpressionFlag(), 1);
        intEmitTree(assignment_expression(v(i), v(i), ADD_ASSIGN));
        // A nested decided operator inside the dead operand closes first.
        do_logical_or_leftside(k(CHAR_TYPE, 1), &inner, 4);
        intEmitTree(assignment_expression(v(c), v(c), ADD_ASSIGN));
        do_logical_or_rightside(do_multiplicative_expression(k(CHAR_TYPE, 1), k(CHAR_TYPE, 0), '/', 4), &inner, 4);
        EXPECT_EQ(intGetIgnoreExpressionFlag(), 1);  // still inside the outer dead operand
        pcode_t* right = do_additive_expression(inner.resultnode,
                                                do_multiplicative_expression(v(c), k(CHAR_TYPE, 0), '%', 4), '+', 0, 4);
        right = do_shift_expression(right, k(CHAR_TYPE, 40), SHIFT_LEFT, 4);
        return do_logical_and_rightside(right, &outer, 4);
    });
    // The decided result is the truth value 0 as unsigned char, and no tree from the dead part
    // remains.
    EXPECT_EQ(o.tree, "0:UC");
    EXPECT_EQ(o.msgs, std::vector<std::string>{});
    EXPECT_EQ(trees().size(), before);
    EXPECT_EQ(intGetIgnoreExpressionFlag(), 0);

    // Outside the dead operand the same division is reported.
    o = run([&] { return do_multiplicative_expression(v(c), k(CHAR_TYPE, 0), '/', 4); });
    EXPECT_EQ(o.msgs, (std::vector<std::string>{"1017: divide by constant zero in expression"}));

    // 1 || x is 1; the temporary of a dead && stays allocated until the end
    // of the statement.
    o = run([&] {
        // A constant 256 is true, so the || is decided as 1. The && nested inside was opened
        // before that and had a tree emitted, and its register allocation and labels stay in the
        // body.
        do_logical_or_leftside(k(INT_TYPE, 256), &outer, 4);
        do_logical_and_leftside(v(c), &inner, 4);
        intEmitTree(assignment_expression(v(i), v(i), ADD_ASSIGN));
        pcode_t* dead = do_logical_and_rightside(v(uc), &inner, 4);
        return do_logical_or_rightside(dead, &outer, 4);
    });
    EXPECT_EQ(o.tree, "1:UC");
    EXPECT_EQ(body(), (std::vector<std::string>{"ALLOCREG8:UC(REG8:UC)", "L0:", "L1:", "L2:"}));

    // A constant that does not decide: the result is the right operand's truth.
    o = run([&] {
        do_logical_and_leftside(k(CHAR_TYPE, 2), &outer, 4);
        return do_logical_and_rightside(v(i), &outer, 4);
    });
    EXPECT_EQ(o.tree, "NE16S:UC(i, 0:I)");
    o = run([&] {
        do_logical_and_leftside(k(CHAR_TYPE, 1), &outer, 4);
        return do_logical_and_rightside(v(c), &outer, 4);
    });
    EXPECT_EQ(o.tree, "NE8S:UC(c, 0:C)");
    o = run([&] {
        do_logical_or_leftside(k(CHAR_TYPE, 0), &outer, 4);
        return do_logical_or_rightside(v(p), &outer, 4);
    });
    EXPECT_EQ(o.tree, "NE8U:UC(p, 0:I*)");
    end_function();
}

// The same mechanism serves any operand that is never evaluated (the
// unselected side of a decided ?:), nesting with && and ||.
TEST_F(Expr, DeadOperandsNestAcrossKinds) {
    // begin_dead_operand and end_dead_operand bracket an operand that is not evaluated. The mark
    // from the first is handed to the second together with the operand's value. Inside, trees and
    // messages are dropped as for a decided && or ||. A decided && nested inside closes without
    // clearing the flag, and end_dead_operand clears it.
    begin_function();
    const size_t before = trees().size();
    logical_t inner;
    std::vector<std::string> msgs = fx::reports([&] {
        pcode_t* mark = begin_dead_operand();
        intEmitTree(assignment_expression(v(i), v(i), ADD_ASSIGN));
        do_logical_and_leftside(k(CHAR_TYPE, 0), &inner, 4);
        free_tree(do_logical_and_rightside(v(c), &inner, 4));
        EXPECT_EQ(intGetIgnoreExpressionFlag(), 1);  // the outer operand is still dead
        pcode_t* value = do_multiplicative_expression(v(c), k(CHAR_TYPE, 0), '/', 4);
        end_dead_operand(mark, value);
    });
    EXPECT_TRUE(msgs.empty());
    EXPECT_EQ(trees().size(), before);
    EXPECT_EQ(intGetIgnoreExpressionFlag(), 0);
    end_function();
}

// A non-scalar operand posts 1080. On the left of &&, the result is the right operand tested
// against zero, as for a left constant 1. On the right of ||, the operand becomes 0:UC.
TEST_F(Expr, LogicalOperandsMustBeScalar) {
    begin_function();
    logical_t data;
    Outcome o = run([&] {
        do_logical_and_leftside(v(st4), &data, 4);
        return do_logical_and_rightside(v(c), &data, 4);
    });
    EXPECT_EQ(o.tree, "NE8S:UC(c, 0:C)");
    EXPECT_EQ(o.msgs, (std::vector<std::string>{"1080: scalar operand required"}));
    o = run([&] {
        do_logical_or_leftside(v(c), &data, 4);
        return do_logical_or_rightside(v(st5), &data, 4);
    });
    EXPECT_EQ(o.tree, "LOR:UC(c, 0:UC)");
    EXPECT_EQ(o.msgs, (std::vector<std::string>{"1080: scalar operand required"}));
    end_function();
}

// ---------------------------------------------------------------------------
// Result types: the folder and the trees agree.

TEST_F(Expr, FoldedConstantsHaveTheTypeOfTheSameExpressionOnVariables) {
    // Folding and tree building must agree on the result type for every operator and pair of
    // integer types. 14 operators over 8 by 8 types make 896 cases, and each is also checked
    // against const_result_type.
    const basetype_t types[] = {CHAR_TYPE,     UNSIGNED_CHAR_TYPE,  INT_TYPE,  SHORT_TYPE,
                                UNSIGNED_TYPE, UNSIGNED_SHORT_TYPE, LONG_TYPE, UNSIGNED_LONG_TYPE};
    // Indexed by basetype, so its size is one past UNSIGNED_LONG_TYPE, which bounds the listed
    // types.
    symbol_t* by_type[UNSIGNED_LONG_TYPE + 1] = {};
    for (basetype_t t : types) by_type[t] = var(("v" + std::to_string(t)).c_str(), make_type(t));
    using build_t = pcode_t* (*)(pcode_t*, pcode_t*, int);
    struct Op {
        int op;
        build_t build;
    };
    const Op ops[] = {
        {'*', [](pcode_t* x, pcode_t* y, int o) { return do_multiplicative_expression(x, y, o, 1); }},
        {'/', [](pcode_t* x, pcode_t* y, int o) { return do_multiplicative_expression(x, y, o, 1); }},
        {'%', [](pcode_t* x, pcode_t* y, int o) { return do_multiplicative_expression(x, y, o, 1); }},
        {'+', [](pcode_t* x, pcode_t* y, int o) { return do_additive_expression(x, y, o, 0, 1); }},
        {'-', [](pcode_t* x, pcode_t* y, int o) { return do_additive_expression(x, y, o, 0, 1); }},
        {SHIFT_LEFT, [](pcode_t* x, pcode_t* y, int o) { return do_shift_expression(x, y, o, 1); }},
        {SHIFT_RIGHT, [](pcode_t* x, pcode_t* y, int o) { return do_shift_expression(x, y, o, 1); }},
        {'<', [](pcode_t* x, pcode_t* y, int o) { return do_relational_expression(x, y, o, 1); }},
        {GREATER_EQUAL, [](pcode_t* x, pcode_t* y, int o) { return do_relational_expression(x, y, o, 1); }},
        {EQUAL, [](pcode_t* x, pcode_t* y, int o) { return do_equality_expression(x, y, o, 1); }},
        {NOT_EQUAL, [](pcode_t* x, pcode_t* y, int o) { return do_equality_expression(x, y, o, 1); }},
        {'&', [](pcode_t* x, pcode_t* y, int o) { return do_binary_bitwise_expression(x, y, o); }},
        {'|', [](pcode_t* x, pcode_t* y, int o) { return do_binary_bitwise_expression(x, y, o); }},
        {'^', [](pcode_t* x, pcode_t* y, int o) { return do_binary_bitwise_expression(x, y, o); }},
    };
    for (const Op& op : ops)
        for (basetype_t lt : types)
            for (basetype_t rt : types) {
                SCOPED_TRACE("op " + std::to_string(op.op) + " " + std::to_string(lt) + "," + std::to_string(rt));
                pcode_t* tree = op.build(v(by_type[lt]), v(by_type[rt]), op.op);
                // The operands 3 and 2 keep every case foldable: no divisor is zero, and a shift
                // by 2 fits even 8 bits.
                pcode_t* folded = op.build(k(lt, 3), k(rt, 2), op.op);
                ASSERT_TRUE(is_pcode_constant(folded));
                // The variable version must stay a tree, so each case compares a fold with built
                // code.
                EXPECT_FALSE(is_pcode_constant(tree));
                EXPECT_EQ(folded->basetype, tree->basetype);
                EXPECT_EQ(folded->basetype, const_result_type(op.op, lt, rt));
                free_tree(tree);
                free_tree(folded);
            }
    for (basetype_t t : types)
        for (int op : {'-', '~', '!'}) {
            // Unary -, ~ and ! on each type: the fold of 3 and the tree over a variable must have
            // the same type.
            pcode_t* tree = do_unary_expression(v(by_type[t]), op);
            pcode_t* folded = do_unary_expression(k(t, 3), op);
            EXPECT_EQ(folded->basetype, tree->basetype) << op << " " << int(t);
            free_tree(tree);
            free_tree(folded);
        }
}

// ---------------------------------------------------------------------------
// Constant expressions and function helpers.

TEST_F(Expr, ConstantExpressions) {
    // constant_expression returns the folded value: 4 + 300 folds to 304 in int with no message.
    constant_t value;
    std::vector<std::string> msgs = fx::reports(
        [&] { value = constant_expression(do_additive_expression(k(CHAR_TYPE, 4), k(INT_TYPE, 300), '+', 0, 1)); });
    EXPECT_TRUE(msgs.empty());
    EXPECT_EQ(value.type, INT_TYPE);
    EXPECT_EQ(get_signed_constant_value(value), 304);
    // A non-constant operand posts 1013, and the value returned is 1.
    msgs = fx::reports([&] { value = constant_expression(v(i)); });
    EXPECT_EQ(msgs, (std::vector<std::string>{"1013: constant expression required"}));
    EXPECT_EQ(get_signed_constant_value(value), 1);
}

TEST_F(Expr, ParametersFromCallArguments) {
    type_t vf = make_type(VOID_TYPE, {fx::fn()});
    type_t vpf = make_type(VOID_TYPE, {fx::fn(), ptr()});
    symbol_t* proc = var("proc", vf);
    symbol_t* vptr = var("vptrf", vpf);
    // Only proc, with a void base and the function declarator alone, reports no return value.
    // Adding a pointer declarator, or using an int base, gives 1.
    EXPECT_EQ(function_has_return_value(proc), 0);
    EXPECT_EQ(function_has_return_value(vptr), 1);
    // var keeps this symbol for TearDown even though the test never names it again.
    EXPECT_EQ(function_has_return_value(var("fi", make_type(INT_TYPE, {fx::fn()}))), 1);

    // The argument list holds pcode pointers. The fp argument checks that a parameter keeps the
    // far range of its argument's pointer.
    list_t* args = list_create(sizeof(pcode_t*));
    *static_cast<pcode_t**>(list_append(args)) = v(c);
    *static_cast<pcode_t**>(list_append(args)) = v(fp);
    // With this flag set, the parameters made below are static.
    intSetLocalsStaticFlag(1);
    list_t* params = list_create(sizeof(symbol_t));
    get_params_from_args(params, args);
    ASSERT_EQ(params->count, 2u);
    auto* p0 = static_cast<symbol_t*>(list_first(params));
    auto* p1 = static_cast<symbol_t*>(list_next(p0));
    EXPECT_EQ(p0->basetype, CHAR_TYPE);
    EXPECT_EQ(p0->storage_class, STATIC_CLASS);
    EXPECT_EQ(p1->basetype, INT_TYPE);
    EXPECT_EQ(fx::shape(p1->declarator_list), "P");
    EXPECT_EQ(p1->range, FAR_RANGE);
    // Each parameter gets a name of its own.
    EXPECT_STRNE(p0->name, p1->name);
    // The parameters' declarator lists are freed one by one, because list_free below is given no
    // element function.
    for (auto* sym = p0; sym; sym = static_cast<symbol_t*>(list_next(sym))) free_declarator_list(sym->declarator_list);
    list_free(params, nullptr);
    // The argument trees are still the test's to free, and each is released here before the list
    // itself.
    for (auto** x = static_cast<pcode_t**>(list_first(args)); x; x = static_cast<pcode_t**>(list_next(x)))
        free_tree(*x);
    list_free(args, nullptr);
}

}  // namespace
