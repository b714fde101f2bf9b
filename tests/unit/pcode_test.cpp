// Pcode nodes: opcode numbering and names, families, node and constant
// makers, copies, freeing of forests with shared nodes, array decay and
// taking addresses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "preprocessor/scan.h"
#include "frontend/inter.h"
#include "frontend/pcode.h"
#include "frontend/pointers.h"
#include "frontend/size.h"
#include "frontend_fixtures.h"

using fx::arr;
using fx::fn;
using fx::make_type;
using fx::ptr;
using fx::shape;

namespace {

// Pins the exact number of opcodes at both ends of the list and at the edges of each family, and
// checks that get_iopcode_name maps each number back to its enumerator's spelling. If an opcode is
// inserted or removed anywhere in the list, one of these values shifts and the test fails.
TEST(Opcodes, NumberingAtTheEndsAndFamilyBoundaries) {
    // Values counted in the opcode list itself.
    struct {
        // The enumerator under test, the number it must equal, and the spelling that both labels a
        // failure and is expected back from the name lookup.
        int op;
        int value;
        const char* name;
    } cases[] = {
        {I_OPCODE_STARTVAL, 99, "I_OPCODE_STARTVAL"},
        {I_NOP, 100, "I_NOP"},
        {I_LABEL, 101, "I_LABEL"},
        {I_ADD8U, 111, "I_ADD8U"},
        {I_SUB24ROM, 122, "I_SUB24ROM"},
        {I_DIFF24ROM, 123, "I_DIFF24ROM"},
        {I_PSTINCF, 141, "I_PSTINCF"},
        {I_PSTINC8RAM, 142, "I_PSTINC8RAM"},
        {I_ADD8S, 177, "I_ADD8S"},
        {I_SUB32S, 182, "I_SUB32S"},
        {I_I8UTOF, 260, "I_I8UTOF"},
        {I_I32STOI32U, 301, "I_I32STOI32U"},
        {I_MOV8, 302, "I_MOV8"},
        {I_GETBITF_RAM8, 326, "I_GETBITF_RAM8"},
        {I_REF_RAM8, 331, "I_REF_RAM8"},
        {I_REF_ROM24, 334, "I_REF_ROM24"},
        {I_RD8_RAM8, 335, "I_RD8_RAM8"},
        {I_RD32_ROM16, 346, "I_RD32_ROM16"},
        {I_LD8_RAM8, 347, "I_LD8_RAM8"},
        {I_LD32_ROM16, 358, "I_LD32_ROM16"},
        {I_I8UTORAM8, 359, "I_I8UTORAM8"},
        {I_ROM24TOROM16, 410, "I_ROM24TOROM16"},
        {I_CVT8_TO_RAM8, 411, "I_CVT8_TO_RAM8"},
        {I_CONSTANT8, 427, "I_CONSTANT8"},
        {I_CONSTANTF, 430, "I_CONSTANTF"},
        {I_VARIABLE, 431, "I_VARIABLE"},
        {I_FREEREG32, 450, "I_FREEREG32"},
        {I_OPCODE_ENDVAL, 451, "I_OPCODE_ENDVAL"},
    };
    // The lookup is given the raw number rather than the enumerator, so a wrong name table shows
    // up even when the enum values are still right.
    for (const auto& c : cases) {
        EXPECT_EQ(c.op, c.value) << c.name;
        EXPECT_STREQ(get_iopcode_name(c.value), c.name);
    }
    // The lookup answers "I_UNKNOWN" for 98 (one below I_OPCODE_STARTVAL), for 452 (one above
    // I_OPCODE_ENDVAL) and for a negative value.
    EXPECT_STREQ(get_iopcode_name(98), "I_UNKNOWN");
    EXPECT_STREQ(get_iopcode_name(452), "I_UNKNOWN");
    EXPECT_STREQ(get_iopcode_name(-1), "I_UNKNOWN");

    // Each read plus 12 is the store of the same width and pointer kind.
    for (int rd = I_RD8_RAM8; rd <= I_RD32_ROM16; ++rd) {
        // substr(4) drops the leading "I_RD". For example, I_RD8_RAM8 is 335 and 335 + 12 = 347,
        // which the table above names I_LD8_RAM8. The reads 335..346 pair with the stores 347..358
        // in the same order.
        std::string name = get_iopcode_name(rd);
        std::string ld = get_iopcode_name(rd + 12);
        EXPECT_EQ("I_LD" + name.substr(4), ld);
    }
    // Every opcode has its own name.
    for (int op = I_OPCODE_STARTVAL; op <= I_OPCODE_ENDVAL; ++op)
        for (int other = op + 1; other <= I_OPCODE_ENDVAL; ++other)
            ASSERT_STRNE(get_iopcode_name(op), get_iopcode_name(other)) << op << " " << other;
}

// Runs each family predicate over every value from 0 to 460 and checks exactly which opcodes it
// accepts. The range runs past both sentinels, so the predicates must also reject numbers that are
// not opcodes.
TEST(Opcodes, Families) {
    // Collects, in ascending numeric order, the names of the values the predicate accepts, each
    // followed by one space. That trailing space is why the expected strings end in a blank.
    auto members = [](int (*test)(int)) {
        std::string s;
        for (int op = 0; op <= 460; ++op)
            if (test(op)) s += std::string(get_iopcode_name(op)) + " ";
        return s;
    };
    // Exactly the four reference opcodes are accepted, numbered 331..334 in this order. The
    // address tests rely on this order when they index pointer kinds by opcode.
    EXPECT_EQ(members(is_reference_opcode), "I_REF_RAM8 I_REF_RAM16 I_REF_ROM16 I_REF_ROM24 ");
    // rfind(…, 0) works as a prefix test: the first read accepted is I_RD8_RAM8. The last read is
    // included, and no store or reference opcode is.
    std::string rd = members(is_rd_opcode);
    EXPECT_EQ(rd.rfind("I_RD8_RAM8 ", 0), 0u);
    EXPECT_NE(rd.find("I_RD32_ROM16 "), std::string::npos);
    EXPECT_EQ(rd.find("I_LD"), std::string::npos);
    EXPECT_EQ(rd.find("I_REF"), std::string::npos);

    // Each row gives the expected results of is_cast_opcode and is_additive_opcode. The rows sit
    // on family edges: I_ADD8U (111) through I_SUB24ROM (122) are additive but I_DIFF24ROM (123)
    // is not. I_I32STOI32U (301) is a cast but I_MOV8 (302) is not. I_I8UTORAM8 (359) is a cast
    // directly after I_LD32_ROM16 (358). I_ROM24TOROM16 (410) is a cast but I_CVT8_TO_RAM8 (411)
    // is not.
    struct {
        int op;
        int cast, additive;
    } edges[] = {
        {I_MOD32U, 0, 0},    {I_ADD8U, 0, 1},        {I_SUB24ROM, 0, 1},     {I_DIFF24ROM, 0, 0},
        {I_PREINC8U, 0, 0},  {I_PSTDECF, 0, 0},      {I_MOD32S, 0, 0},       {I_ADD8S, 0, 1},
        {I_SUB32S, 0, 1},    {I_FMUL, 0, 0},         {I_FSUB, 0, 0},         {I_SHR32, 0, 0},
        {I_I8UTOF, 1, 0},    {I_I32STOI32U, 1, 0},   {I_MOV8, 0, 0},         {I_LD32_ROM16, 0, 0},
        {I_I8UTORAM8, 1, 0}, {I_ROM24TOROM16, 1, 0}, {I_CVT8_TO_RAM8, 0, 0}, {I_CVT32_TO_ROM24, 0, 0},
        {I_CONSTANT8, 0, 0},
    };
    for (const auto& e : edges) {
        EXPECT_EQ(is_cast_opcode(e.op), e.cast) << get_iopcode_name(e.op);
        EXPECT_EQ(is_additive_opcode(e.op), e.additive) << get_iopcode_name(e.op);
    }
}

// ---------------------------------------------------------------------------
// Constants.

TEST(Constants, SmallestTypeWithStrictBounds) {
    // The signed type is chosen with strict bounds. 126 stays char but 127 becomes int, and -127
    // stays char but -128 becomes int. So char holds -127..126 and int holds -32767..32766, and
    // each endpoint moves up a size.
    struct {
        int32_t v;
        basetype_t type;
    } signed_cases[] = {
        {0, CHAR_TYPE},      {126, CHAR_TYPE},       {127, INT_TYPE},        {-127, CHAR_TYPE},
        {-128, INT_TYPE},    {32766, INT_TYPE},      {32767, LONG_TYPE},     {-32767, INT_TYPE},
        {-32768, LONG_TYPE}, {INT32_MIN, LONG_TYPE}, {INT32_MAX, LONG_TYPE},
    };
    for (const auto& c : signed_cases) {
        constant_t k = new_signed_constant(c.v);
        EXPECT_EQ(k.type, c.type) << c.v;
        // Reads back the union member that matches the chosen type, sign-extended into int32_t.
        // For example, -127 stored as CHAR_TYPE comes back from int8 as -127.
        int32_t back = k.type == CHAR_TYPE ? k.value.int8 : k.type == INT_TYPE ? k.value.int16 : k.value.int32;
        EXPECT_EQ(back, c.v);
    }
    // Unsigned bounds are inclusive: 255 stays unsigned char and 65535 stays unsigned. Only 256
    // and 65536 move up a size.
    struct {
        uint32_t v;
        basetype_t type;
    } unsigned_cases[] = {
        {0, UNSIGNED_CHAR_TYPE}, {255, UNSIGNED_CHAR_TYPE},   {256, UNSIGNED_TYPE},
        {65535, UNSIGNED_TYPE},  {65536, UNSIGNED_LONG_TYPE}, {UINT32_MAX, UNSIGNED_LONG_TYPE},
    };
    for (const auto& c : unsigned_cases) {
        constant_t k = new_unsigned_constant(c.v);
        EXPECT_EQ(k.type, c.type) << c.v;
        // Same read-back as for signed constants, through the member of the chosen width.
        uint32_t back = k.type == UNSIGNED_CHAR_TYPE ? k.value.uint8
                        : k.type == UNSIGNED_TYPE    ? k.value.uint16
                                                     : k.value.uint32;
        EXPECT_EQ(back, c.v);
    }
    // The unused bytes of a narrow constant are zero.
    EXPECT_EQ(new_unsigned_constant(200).value.uint32, 200u);
}

// new_constant_pcode picks the leaf opcode by the width of the type. The char types give
// I_CONSTANT8, int, short and unsigned give I_CONSTANT16, long gives I_CONSTANT32, and every
// floating type gives I_CONSTANTF. Each leaf is const-qualified, not an lvalue, and carries the
// line number passed in.
TEST(Constants, LeavesByType) {
    struct {
        basetype_t type;
        iopcode_t op;
    } cases[] = {
        {CHAR_TYPE, I_CONSTANT8},   {UNSIGNED_CHAR_TYPE, I_CONSTANT8},  {INT_TYPE, I_CONSTANT16},
        {SHORT_TYPE, I_CONSTANT16}, {UNSIGNED_TYPE, I_CONSTANT16},      {UNSIGNED_SHORT_TYPE, I_CONSTANT16},
        {LONG_TYPE, I_CONSTANT32},  {UNSIGNED_LONG_TYPE, I_CONSTANT32}, {FLOAT_TYPE, I_CONSTANTF},
        {DOUBLE_TYPE, I_CONSTANTF}, {LONG_DOUBLE_TYPE, I_CONSTANTF},
    };
    for (const auto& c : cases) {
        // The value is zero-filled first and then set to 7. The bits are non-zero under every
        // type, so none of these leaves may count as a null constant.
        constant_t k{};
        k.type = c.type;
        k.value.uint32 = 7;
        pcode_t* p = new_constant_pcode(k, 42);
        EXPECT_EQ(p->opcode, c.op) << c.type;
        EXPECT_EQ(p->basetype, c.type);
        EXPECT_EQ(p->qualifier, CONST_SQUAL);
        EXPECT_EQ(p->lvalue_flag, 0);
        EXPECT_EQ(p->lineno, 42u);
        EXPECT_TRUE(is_pcode_constant(p));
        EXPECT_FALSE(is_pcode_null_constant(p));
        free_pcode_list(p);
    }
    constant_t v{};
    v.type = VOID_TYPE;
    // VOID_TYPE has no constant opcode, and the maker ends the process with status 1, so it runs
    // in a death test.
    EXPECT_EXIT(new_constant_pcode(v, 1), testing::ExitedWithCode(1), "");
}

// Zero of any integer width is a null constant. For a float, a bare sign bit (minus zero) also
// counts as null, while any other non-zero bit pattern does not. A long with only its top bit set
// is not null.
TEST(Constants, NullConstants) {
    // Writes raw bits through uint32 and lets the leaf read them as the given type, so the float
    // cases test bit patterns rather than converted values.
    auto check = [](basetype_t type, uint32_t bits, bool expect) {
        constant_t k{};
        k.type = type;
        k.value.uint32 = bits;
        pcode_t* p = new_constant_pcode(k, 1);
        EXPECT_EQ(is_pcode_null_constant(p), expect ? 1 : 0) << type << " " << bits;
        free_pcode_list(p);
    };
    check(CHAR_TYPE, 0, true);
    check(INT_TYPE, 0, true);
    check(LONG_TYPE, 0, true);
    check(LONG_TYPE, 0x80000000u, false);
    check(FLOAT_TYPE, 0, true);
    check(FLOAT_TYPE, 0x80000000u, true);   // minus zero
    check(FLOAT_TYPE, 0x3F800000u, false);  // 1.0
    check(FLOAT_TYPE, 0x00000001u, false);  // smallest denormal
    // A variable leaf made with no children is neither a constant nor a null constant.
    pcode_t* v = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
    EXPECT_FALSE(is_pcode_null_constant(v));
    EXPECT_FALSE(is_pcode_constant(v));
    free_pcode_list(v);
}

// ---------------------------------------------------------------------------
// Variables, copies and freeing.

TEST(Nodes, VariableLeaves) {
    // A volatile far int placed in ROM. new_variable_pcode copies the location, range and
    // qualifier onto the leaf, as the checks below show.
    type_t ti = make_type(INT_TYPE, {}, ROM_LOCATION, FAR_RANGE, VOLATILE_SQUAL);
    type_t ta = make_type(CHAR_TYPE, {arr(4)});
    type_t tf = make_type(CHAR_TYPE, {fn()});
    type_t te = make_type(CHAR_TYPE);
    symbol_t* i = fx::make_symbol("i", ti);
    symbol_t* a = fx::make_symbol("a", ta);
    symbol_t* f = fx::make_symbol("f", tf);
    // The enumerator's symbol is given type char, yet the test expects its leaf to be typed
    // INT_TYPE.
    symbol_t* e = fx::make_symbol("RED", te, ENUM_SYM_TYPE);
    pcode_t* pi = new_variable_pcode(i, 3);
    pcode_t* pa = new_variable_pcode(a, 3);
    pcode_t* pf = new_variable_pcode(f, 3);
    pcode_t* pe = new_variable_pcode(e, 3);
    EXPECT_EQ(pi->opcode, I_VARIABLE);
    EXPECT_EQ(pi->value.symbol, i);
    // A plain object is an lvalue. The array and function leaves checked below are not.
    EXPECT_EQ(pi->lvalue_flag, 1);
    EXPECT_EQ(pi->location, ROM_LOCATION);
    EXPECT_EQ(pi->range, FAR_RANGE);
    EXPECT_EQ(pi->qualifier, VOLATILE_SQUAL);
    EXPECT_EQ(pa->lvalue_flag, 0);
    // The leaf holds its own copy of the declarator list. That is why leaves, symbols and types
    // are each freed separately below without freeing any list twice.
    EXPECT_NE(pa->declarator_list, a->declarator_list);
    EXPECT_EQ(shape(pa->declarator_list), "A");
    EXPECT_EQ(pf->lvalue_flag, 0);
    EXPECT_EQ(pe->basetype, INT_TYPE);
    // Leaves are freed first, then symbols, then the types the fixtures built.
    for (pcode_t* p : {pi, pa, pf, pe}) free_pcode_list(p);
    for (symbol_t* s : {i, a, f, e}) fx::free_symbol(s);
    for (type_t* t : {&ti, &ta, &tf, &te}) free_type(t);
}

// The root uses one node as both children. copy_pcode copies each child path on its own, so the
// shared node comes out as two distinct copies. Every copy takes the new line number, gets fresh
// scratch fields, and owns its own declarator list and dest_name string.
TEST(Nodes, CopyOfATreeWithASharedNodeCopiesItTwice) {
    type_t t = make_type(INT_TYPE, {ptr()});
    pcode_t* shared = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
    set_pcode_type(&t, shared);
    shared->dest_name = strdup("name");
    pcode_t* root = new_pcode(I_ADD16U, shared, shared, 1);
    // The scratch fields are given non-zero values so the test can show that the copy starts them
    // at zero and null.
    root->x.usage_count = 5;
    root->x.next = root;  // scratch is never copied

    pcode_t* c = copy_pcode(root, 77);
    ASSERT_NE(c, root);
    EXPECT_EQ(c->opcode, I_ADD16U);
    EXPECT_EQ(c->lineno, 77u);
    EXPECT_EQ(c->x.usage_count, 0);
    EXPECT_EQ(c->x.next, nullptr);
    ASSERT_NE(c->left, nullptr);
    EXPECT_NE(c->left, shared);
    EXPECT_NE(c->left, c->right);  // two distinct copies
    EXPECT_EQ(c->left->lineno, 77u);
    EXPECT_NE(c->left->declarator_list, shared->declarator_list);
    EXPECT_EQ(shape(c->right->declarator_list), "P");
    EXPECT_STREQ(c->right->dest_name, "name");
    EXPECT_NE(c->right->dest_name, shared->dest_name);
    // Copying a null tree yields null.
    EXPECT_EQ(copy_pcode(nullptr, 1), nullptr);

    // x.next links the trees of a forest for free_pcode_list. Clearing it makes root a forest of
    // one tree before it is freed.
    root->x.next = nullptr;
    free_pcode_list(root);  // frees the shared node once
    free_pcode_list(c);
    free_type(&t);
}

TEST(Nodes, FreeingAForestWithSharedNodes) {
    // Three trees; the second and third share a subtree with the first, one
    // tree is itself a subtree of another, and nodes carry scratch that is
    // freed with them.  The sanitizers catch a double or missed free.
    type_t t = make_type(CHAR_TYPE, {ptr(), ptr()});
    // leaf is reached from t1 directly, from inner, and therefore through t2 and t3 as well. Each
    // path must lead to a single free.
    pcode_t* leaf = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
    set_pcode_type(&t, leaf);
    pcode_t* inner = new_pcode(I_RD8_RAM8, leaf, nullptr, 1);
    pcode_t* t1 = new_pcode(I_MOV8, leaf, inner, 1);
    pcode_t* t2 = new_pcode(I_ARG8, inner, nullptr, 2);
    pcode_t* t3 = inner;  // a tree that is also a subtree of t1 and t2
    // The forest is t1 → t2 → t3, so one call frees all of it. t3 is inner itself, which has
    // already been reached from t1 and t2.
    t1->x.next = t2;
    t2->x.next = t3;
    // Heap scratch attached to the nodes. free_pcode_list must release it together with its node,
    // or the sanitizers report a leak.
    t1->x.state = static_cast<struct _state*>(malloc(16));
    // An instruction list holding one appended element, so freeing it has a non-empty list to
    // walk.
    t2->x.instruction_list = list_create(8);
    list_append(t2->x.instruction_list);
    t2->dest_name = strdup("L1");
    free_pcode_list(t1);
    // A null forest is accepted and frees nothing.
    free_pcode_list(nullptr);

    // A forest whose last tree links back to its first.
    pcode_t* a = new_pcode(I_NOP, nullptr, nullptr, 1);
    // b links back to a, so freeing must stop after b rather than going round the ring again.
    pcode_t* b = new_pcode(I_NOP, nullptr, nullptr, 1);
    a->x.next = b;
    b->x.next = a;
    free_pcode_list(a);
    free_type(&t);
}

// Builds a chain of 200001 nodes, each the left child of the next, and frees it with one call. A
// free that used one call frame per level would risk running out of stack at this depth.
TEST(Nodes, DeepTreesAreFreedWithoutRecursion) {
    pcode_t* p = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
    for (int i = 0; i < 200000; ++i) p = new_pcode(I_NOT8, p, nullptr, 1);
    free_pcode_list(p);
}

TEST(Nodes, TypeCopiesAndPops) {
    // The type is a far int pointer to a function, in RAM, with declarator shape "PF".
    // copy_pcode_type must give the destination a separate copy of the list.
    type_t t = make_type(INT_TYPE, {ptr(ROM_LOCATION), fn()}, RAM_LOCATION, FAR_RANGE);
    pcode_t* src = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
    set_pcode_type(&t, src);
    // The destination starts as a constant leaf, so its basetype, range and list all change
    // visibly when the type is copied.
    pcode_t* dst = new_constant_pcode(new_signed_constant(1), 1);
    copy_pcode_type(dst, src);
    EXPECT_EQ(dst->basetype, INT_TYPE);
    EXPECT_EQ(dst->range, FAR_RANGE);
    EXPECT_NE(dst->declarator_list, src->declarator_list);
    EXPECT_EQ(shape(dst->declarator_list), "PF");
    // A null source leaves the destination's type as it was.
    copy_pcode_type(dst, nullptr);  // leaves the destination alone
    EXPECT_EQ(shape(dst->declarator_list), "PF");

    // Popping to a pointer to a function puts the node in ROM.
    type_t pf = make_type(INT_TYPE, {ptr(), ptr(), fn()}, RAM_LOCATION, NEAR_RANGE);
    // The type is now a pointer to a pointer to a function. Popping the first pointer leaves "PF",
    // and the test expects the node moved to ROM even though the type said RAM. The pop also
    // clears structure_reference_flag.
    set_pcode_type(&pf, dst);
    dst->structure_reference_flag = 1;
    pop_pcode_declarator(dst);
    EXPECT_EQ(dst->structure_reference_flag, 0);
    EXPECT_EQ(shape(dst->declarator_list), "PF");
    EXPECT_EQ(dst->location, ROM_LOCATION);
    // Two more pops empty the list. A fourth pop on the empty list ends the process with status 1.
    pop_pcode_declarator(dst);
    pop_pcode_declarator(dst);
    EXPECT_EQ(dst->declarator_list, nullptr);
    EXPECT_EXIT(pop_pcode_declarator(dst), testing::ExitedWithCode(1), "");

    free_pcode_list(src);
    free_pcode_list(dst);
    free_type(&t);
    free_type(&pf);
}

TEST(Nodes, BitFieldReads) {
    // Builds a childless node for every opcode. Only I_GETBITF, I_GETBITF_RAM8 and I_GETBITF_RAM16
    // may report as bit-field reads.
    for (int op = I_OPCODE_STARTVAL; op <= I_OPCODE_ENDVAL; ++op) {
        pcode_t* p = new_pcode(static_cast<iopcode_t>(op), nullptr, nullptr, 1);
        bool expect = op == I_GETBITF || op == I_GETBITF_RAM8 || op == I_GETBITF_RAM16;
        EXPECT_EQ(is_pcode_bitfield(p), expect ? 1 : 0) << get_iopcode_name(op);
        free_pcode_list(p);
    }
}

TEST(Nodes, DumpTree) {
    // Builds MOV8(VARIABLE, ADD8U(VARIABLE, CONSTANT8)), nested two levels deep.
    pcode_t* p = new_pcode(I_MOV8, new_pcode(I_VARIABLE, nullptr, nullptr, 1),
                           new_pcode(I_ADD8U, new_pcode(I_VARIABLE, nullptr, nullptr, 1),
                                     new_constant_pcode(new_signed_constant(1), 1), 1),
                           1);
    testing::internal::CaptureStdout();
    // The starting depth of 2 indents the root by two spaces. Each level down adds one space, and
    // children are printed left before right.
    dump_tree(p, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  I_MOV8\n"
              "   I_VARIABLE\n"
              "   I_ADD8U\n"
              "    I_VARIABLE\n"
              "    I_CONSTANT8\n");
    free_pcode_list(p);
}

// ---------------------------------------------------------------------------
// Taking addresses and array decay.

struct address_case {
    // text labels a failure with the C declaration, t is the object's type, op the expected
    // reference opcode, and shape the expected declarator shape of the address.
    const char* text;
    type_t t;
    iopcode_t op;
    const char* shape;
};

TEST(Addresses, ReferenceKindFollowsTheObject) {
    // A struct definition the struct case points to, so the object has a known size.
    SUEdef_t def{};
    def.type = SUE_STRUCT_TYPE;
    def.size = 5;
    address_case cases[] = {
        {"char c", make_type(CHAR_TYPE), I_REF_RAM8, "P"},
        {"far int i", make_type(INT_TYPE, {}, RAM_LOCATION, FAR_RANGE), I_REF_RAM16, "P"},
        {"rom char c", make_type(CHAR_TYPE, {}, ROM_LOCATION, NEAR_RANGE), I_REF_ROM24, "P"},
        {"rom long l", make_type(LONG_TYPE, {}, ROM_LOCATION, NEAR_RANGE), I_REF_ROM16, "P"},
        {"struct s", make_type(STRUCT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &def), I_REF_RAM8, "P"},
        {"int f()", make_type(INT_TYPE, {fn()}, RAM_LOCATION, NEAR_RANGE), I_REF_ROM16, "PF"},
        // A pointer object: the new pointer goes behind the run of pointers.
        {"far char * far p", make_type(CHAR_TYPE, {ptr(RAM_LOCATION, FAR_RANGE)}, RAM_LOCATION, NEAR_RANGE),
         I_REF_RAM16, "PP"},
        {"int (*fp)()", make_type(INT_TYPE, {ptr(), fn()}), I_REF_RAM8, "PPF"},
        {"char * rom * far pp", make_type(CHAR_TYPE, {ptr(ROM_LOCATION), ptr(RAM_LOCATION, FAR_RANGE)}), I_REF_RAM16,
         "PPP"},
    };
    // For each case the address node wraps the variable leaf as its left child, keeps its line
    // number 9, is not an lvalue, and is a pointer.
    for (auto& c : cases) {
        symbol_t* s = fx::make_symbol("x", c.t);
        pcode_t* v = new_variable_pcode(s, 9);
        pcode_t* r = reference_object(v);
        EXPECT_EQ(r->opcode, c.op) << c.text;
        EXPECT_EQ(r->left, v) << c.text;
        EXPECT_EQ(r->lvalue_flag, 0) << c.text;
        EXPECT_EQ(r->lineno, 9u) << c.text;
        EXPECT_EQ(shape(r->declarator_list), c.shape) << c.text;
        EXPECT_TRUE(is_pcode_pointer(r)) << c.text;
        // The address's type is a pointer of the kind the opcode names.
        const pointer_type_t kinds[] = {RAM8_POINTER, RAM16_POINTER, ROM16_POINTER, ROM24_POINTER};
        // The pointer kind is indexed by the opcode's distance from I_REF_RAM8. This relies on the
        // four reference opcodes being consecutive in the order RAM8, RAM16, ROM16, ROM24, which
        // the Families test pins.
        EXPECT_EQ(get_pcode_pointer_type(r), kinds[r->opcode - I_REF_RAM8]) << c.text;
        // The address points back at an object with the variable's attributes.
        EXPECT_EQ(get_pcode_location(r), get_pcode_location(v)) << c.text;
        EXPECT_EQ(get_pcode_range(r), get_pcode_range(v)) << c.text;
        // Taking the address of a function's address changes nothing.
        if (is_pcode_function_pointer(r)) {
            // A function's address is already a pointer to the function, so taking its address
            // returns the same node.
            EXPECT_EQ(reference_object(r), r) << c.text;
        }
        free_pcode_list(r);
        fx::free_symbol(s);
        free_type(&c.t);
    }

    // The address of a read through a pointer is the pointer.
    type_t tp = make_type(INT_TYPE, {ptr()});
    symbol_t* ps = fx::make_symbol("p", tp);
    pcode_t* pv = new_variable_pcode(ps, 1);
    pcode_t* rd = new_pcode(I_RD16_RAM8, pv, nullptr, 1);
    EXPECT_EQ(reference_object(rd), pv);
    // ... and of a structure reference, the structure's address.
    pv->structure_reference_flag = 1;
    // For a structure reference the variable itself is returned and its flag is cleared.
    EXPECT_EQ(reference_object(pv), pv);
    EXPECT_EQ(pv->structure_reference_flag, 0);
    free_pcode_list(pv);
    fx::free_symbol(ps);
    free_type(&tp);

    // An object without a location is an internal error that ends the
    // compilation.
    yyfilename = "t.c";
    // A char object with NO_LOCATION. yyfilename was set above because the error message includes
    // the file name.
    type_t tn = make_type(CHAR_TYPE, {}, NO_LOCATION, NEAR_RANGE);
    symbol_t* ns = fx::make_symbol("n", tn);
    pcode_t* nv = new_variable_pcode(ns, 1);
    testing::internal::CaptureStdout();
    // The internal error throws compile_abort_tag rather than exiting. Console output is captured
    // around the throw so the message can be checked.
    EXPECT_THROW(reference_object(nv), compile_abort_tag);
    std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("999: -internal- object pcode w/o a location specifier found"), std::string::npos) << shown;
    free_pcode_list(nv);
    fx::free_symbol(ns);
}

// convert_array_to_pointer wraps the array leaf in a reference node marked implicit. The result's
// type is the array's list with its first array replaced by a pointer: int m[10][3] gives "PA" and
// char *ap[10] gives "PP". The opcode and pointer kind follow the same rules as reference_object;
// for example, a ROM char array gets ROM24.
TEST(Addresses, ArraysDecayToPointersToTheirFirstElement) {
    struct {
        const char* text;
        type_t t;
        iopcode_t op;
        pointer_type_t kind;
        const char* shape;
    } cases[] = {
        {"int a[10]", make_type(INT_TYPE, {arr(10)}), I_REF_RAM8, RAM8_POINTER, "P"},
        {"far char a[10]", make_type(CHAR_TYPE, {arr(10)}, RAM_LOCATION, FAR_RANGE), I_REF_RAM16, RAM16_POINTER, "P"},
        {"rom char s[10]", make_type(CHAR_TYPE, {arr(10)}, ROM_LOCATION, NEAR_RANGE), I_REF_ROM24, ROM24_POINTER, "P"},
        {"rom int t[10]", make_type(INT_TYPE, {arr(10)}, ROM_LOCATION, NEAR_RANGE), I_REF_ROM16, ROM16_POINTER, "P"},
        {"int m[10][3]", make_type(INT_TYPE, {arr(10), arr(3)}), I_REF_RAM8, RAM8_POINTER, "PA"},
        {"char *ap[10]", make_type(CHAR_TYPE, {arr(10), ptr()}), I_REF_RAM8, RAM8_POINTER, "PP"},
    };
    // Every case's outer array has 10 elements, so each decayed pointer must keep an element count
    // of 10.
    for (auto& c : cases) {
        symbol_t* s = fx::make_symbol("a", c.t);
        pcode_t* v = new_variable_pcode(s, 4);
        pcode_t* r = convert_array_to_pointer(v);
        EXPECT_EQ(r->opcode, c.op) << c.text;
        EXPECT_EQ(r->left, v) << c.text;
        EXPECT_EQ(r->implicit_flag, 1) << c.text;
        EXPECT_EQ(shape(r->declarator_list), c.shape) << c.text;
        EXPECT_EQ(get_first_declarator(r->declarator_list)->ecount, 10u) << c.text;
        EXPECT_EQ(get_pcode_pointer_type(r), c.kind) << c.text;
        // The array keeps its own type.
        EXPECT_EQ(shape(v->declarator_list), shape(s->declarator_list)) << c.text;
        // The operand is left untouched: its shape and size still match the symbol's array type,
        // not the pointer.
        EXPECT_EQ(SizeofExpression(v), SizeofSymbol(s)) << c.text;
        free_pcode_list(r);
        fx::free_symbol(s);
        free_type(&c.t);
    }
}

// Reading through a pointer to an array gives a row, and decaying that row gives back the pointer
// itself. The read node is dropped, and the pointer's list goes from "PA" to "P" while keeping the
// row's element count. A byte row in ROM sits behind a ROM16 pointer, so it is wrapped in an
// implicit I_ROM16TOROM24 conversion.
TEST(Addresses, RowReadThroughAPointerDecaysToThePointer) {
    struct {
        const char* text;
        type_t pa;   // the pointer to an array
        type_t row;  // what reading through it gives
        bool converted;
        pointer_type_t kind;
    } cases[] = {
        {"int (*pa)[3]", make_type(INT_TYPE, {ptr(), arr(3)}), make_type(INT_TYPE, {arr(3)}), false, RAM8_POINTER},
        {"rom int (*pa)[3]", make_type(INT_TYPE, {ptr(), arr(3)}, ROM_LOCATION, NEAR_RANGE),
         make_type(INT_TYPE, {arr(3)}, ROM_LOCATION, NEAR_RANGE), false, ROM16_POINTER},
        // A row of bytes is addressed by words; its first byte needs a byte
        // pointer.
        {"rom char (*pa)[4]", make_type(CHAR_TYPE, {ptr(), arr(4)}, ROM_LOCATION, NEAR_RANGE),
         make_type(CHAR_TYPE, {arr(4)}, ROM_LOCATION, NEAR_RANGE), true, ROM24_POINTER},
    };
    for (auto& c : cases) {
        symbol_t* s = fx::make_symbol("pa", c.pa);
        pcode_t* pv = new_variable_pcode(s, 1);
        // The read opcode is the same in every case. Its type is then overwritten with the row
        // type, and decay looks at that type.
        pcode_t* rd = new_pcode(I_RD16_RAM8, pv, nullptr, 1);
        set_pcode_type(&c.row, rd);
        pcode_t* r = convert_array_to_pointer(rd);  // frees the read
        EXPECT_EQ(shape(pv->declarator_list), "P") << c.text;
        // The pointer remembers the row's element count.
        EXPECT_EQ(get_first_declarator(pv->declarator_list)->ecount,
                  get_first_declarator(c.row.declarator_list)->ecount)
            << c.text;
        // Only the ROM char row needs the widening wrapper. In the other cases the result is the
        // pointer node itself.
        if (c.converted) {
            EXPECT_EQ(r->opcode, I_ROM16TOROM24) << c.text;
            EXPECT_EQ(r->left, pv) << c.text;
            EXPECT_EQ(r->implicit_flag, 1) << c.text;
        } else {
            EXPECT_EQ(r, pv) << c.text;
        }
        EXPECT_EQ(get_pcode_pointer_type(r), c.kind) << c.text;
        EXPECT_EQ(SizeofArrayElement(r), SizeofArrayElementType(&c.row)) << c.text;
        // pv is either r or r's child, so freeing r frees the pointer variable too.
        free_pcode_list(r);
        fx::free_symbol(s);
        free_type(&c.pa);
        free_type(&c.row);
    }
}

}  // namespace
