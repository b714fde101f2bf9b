// Comparison of symbols, declarator lists, definitions, function types and
// pointer types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocessor/scan.h"
#include "frontend/compare.h"
#include "frontend_fixtures.h"

using fx::arr;
using fx::fn;
using fx::make_type;
using fx::ptr;
using fx::reports;
using Msgs = std::vector<std::string>;

namespace {

// Parameter lists hold the parameter records themselves.
list_t* params(std::initializer_list<std::pair<const char*, basetype_t>> ps) {
    // The list is sized for whole symbol_t records: list_append hands back a slot inside the list,
    // and the loop fills that slot in place.
    list_t* l = list_create(sizeof(symbol_t));
    for (auto& [name, bt] : ps) {
        auto* s = static_cast<symbol_t*>(list_append(l));
        symCopyName(s->name, name);
        s->basetype = bt;
        // Every parameter gets RAM location and near range, so two lists built here differ only in
        // the names and basetypes passed in. That is what lets the declarator-list cases isolate a
        // name change from a type change.
        s->location = RAM_LOCATION;
        s->range = NEAR_RANGE;
    }
    return l;
}

// A one-declarator function list with the given parameters.
list_t* function(list_t* args, int prototype = 1) {
    // The list holds one function declarator. Its argument list and prototype flag are then set on
    // that first declarator, and the flag is narrowed to uint8_t.
    list_t* l = fx::declarators({fn()});
    get_first_declarator(l)->arguments = args;
    get_first_declarator(l)->prototype_flag = static_cast<uint8_t>(prototype);
    return l;
}

// Fixture for the comparison tests. Parameter lists built through args are collected in arg_lists,
// and TearDown frees each one with list_free after the test body has freed its own declarator
// lists and types.
class Compare : public ::testing::Test {
protected:
    std::vector<list_t*> arg_lists;
    // Gives the global file name a value before any comparison can post a message.
    void SetUp() override { yyfilename = "t.c"; }
    void TearDown() override {
        for (list_t* l : arg_lists) list_free(l, nullptr);
    }
    // Wraps params so that every list it builds is released by TearDown, and hands the same list
    // back for use as a declarator's arguments.
    list_t* args(std::initializer_list<std::pair<const char*, basetype_t>> ps) {
        arg_lists.push_back(params(ps));
        return arg_lists.back();
    }
};

// Each case changes two fields of a fresh static int and expects the code for the field the
// comparison reaches first. Together the cases fix the order: basetype or definition, qualifier,
// range, location, storage class, then declarators. For example, changing range and location at
// once must give CS_RANGE_ERROR.
TEST_F(Compare, SymbolsReportTheFirstDifferenceInFixedOrder) {
    // d1 and d2 are both structs and differ only in size, 2 against 3. The table hands them to
    // each change, and later they back s1 and s2, where the size difference alone makes a type
    // mismatch.
    SUEdef_t d1{}, d2{};
    d1.type = d2.type = SUE_STRUCT_TYPE;
    d1.size = 2;
    d2.size = 3;
    // Each case starts from a new copy of this type, so changes made by one case never reach the
    // next.
    auto base = [] {
        type_t t = make_type(INT_TYPE);
        t.storage_class = STATIC_CLASS;
        return t;
    };
    struct change {
        const char* text;
        void (*apply)(type_t*, SUEdef_t*, SUEdef_t*);
        compare_symbols_error_t expect;
    } cases[] = {
        {"nothing", [](type_t*, SUEdef_t*, SUEdef_t*) {}, CS_NO_ERROR},
        {"basetype", [](type_t* t, SUEdef_t*, SUEdef_t*) { t->basetype = CHAR_TYPE; }, CS_TYPE_ERROR},
        {"type and qualifier",
         [](type_t* t, SUEdef_t*, SUEdef_t*) {
             t->basetype = LONG_TYPE;
             t->qualifier = CONST_SQUAL;
         },
         CS_TYPE_ERROR},
        {"qualifier and range",
         [](type_t* t, SUEdef_t*, SUEdef_t*) {
             t->qualifier = VOLATILE_SQUAL;
             t->range = FAR_RANGE;
         },
         CS_QUAL_ERROR},
        // Range is looked at before location.
        {"range and location",
         [](type_t* t, SUEdef_t*, SUEdef_t*) {
             t->range = FAR_RANGE;
             t->location = ROM_LOCATION;
         },
         CS_RANGE_ERROR},
        {"location and class",
         [](type_t* t, SUEdef_t*, SUEdef_t*) {
             t->location = ROM_LOCATION;
             t->storage_class = EXTERN_CLASS;
         },
         CS_LOCATION_ERROR},
        {"class and declarators",
         [](type_t* t, SUEdef_t*, SUEdef_t*) {
             t->storage_class = EXTERN_CLASS;
             t->declarator_list = fx::declarators({ptr()});
         },
         CS_SC_ERROR},
        {"definition on one side",
         [](type_t* t, SUEdef_t* a, SUEdef_t*) {
             t->SUE_def = a;
             t->declarator_list = fx::declarators({ptr()});
         },
         CS_TYPE_ERROR},
        {"declarators on one side",
         [](type_t* t, SUEdef_t*, SUEdef_t*) { t->declarator_list = fx::declarators({arr(2)}); }, CS_DECL_ERROR},
    };
    // The unchanged reference type; first is built from it and is compared against every modified
    // symbol.
    type_t b = base();
    symbol_t* first = fx::make_symbol("x", b);
    for (auto& c : cases) {
        type_t t = base();
        c.apply(&t, &d1, &d2);
        symbol_t* second = fx::make_symbol("x", t);
        // Both names are "x", so the names flag cannot matter here. Calling in both argument
        // orders checks that the reported code does not depend on which symbol is first.
        EXPECT_EQ(compare_symbols(first, second, 1), c.expect) << c.text;
        EXPECT_EQ(compare_symbols(second, first, 0), c.expect) << c.text;
        // The symbol is freed before the type whose declarator list was attached to it by the
        // case.
        fx::free_symbol(second);
        free_type(&t);
    }
    EXPECT_EQ(compare_symbols(first, first, 1), CS_NO_ERROR);
    // A missing symbol on either side gives CS_NAME_ERROR even when names are not being compared.
    EXPECT_EQ(compare_symbols(first, nullptr, 0), CS_NAME_ERROR);
    EXPECT_EQ(compare_symbols(nullptr, first, 0), CS_NAME_ERROR);

    // A different name counts only with the names flag, and a later finding
    // replaces it.
    symbol_t* y = fx::make_symbol("y", b);
    EXPECT_EQ(compare_symbols(first, y, 0), CS_NO_ERROR);
    EXPECT_EQ(compare_symbols(first, y, 1), CS_NAME_ERROR);
    y->storage_class = AUTO_CLASS;
    // With the names flag set, a storage-class difference still wins over the name difference, so
    // the name check does not end the comparison.
    EXPECT_EQ(compare_symbols(first, y, 1), CS_SC_ERROR);
    fx::free_symbol(y);

    // Two different definitions, and declarator lists that differ.
    type_t s1 = make_type(STRUCT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &d1);
    type_t s2 = make_type(STRUCT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &d2);
    symbol_t* a1 = fx::make_symbol("a", s1);
    symbol_t* a2 = fx::make_symbol("a", s2);
    compare_symbols_error_t r = CS_NO_ERROR;
    // The fixture's definitions have no tag names.
    EXPECT_EQ(reports([&] { r = compare_symbols(a1, a2, 1); }),
              Msgs{"1097: type mismatch between 'struct ' and 'struct '"});
    // r is written inside the lambda given to reports, so the return code and the posted messages
    // are checked separately.
    EXPECT_EQ(r, CS_TYPE_ERROR);
    type_t p1 = make_type(INT_TYPE, {ptr(), arr(3)});
    type_t p2 = make_type(INT_TYPE, {ptr(), arr(5)});
    type_t p3 = make_type(INT_TYPE, {ptr(), ptr()});
    symbol_t* q1 = fx::make_symbol("q", p1);
    symbol_t* q2 = fx::make_symbol("q", p2);
    symbol_t* q3 = fx::make_symbol("q", p3);
    EXPECT_EQ(compare_symbols(q1, q2, 1), CS_NO_ERROR);  // element counts are not compared
    // The second declarator is an array in q1 and a pointer in q3, so here the kind differs rather
    // than the count.
    EXPECT_EQ(compare_symbols(q1, q3, 1), CS_DECL_ERROR);
    // All symbols are freed first, then their types, matching the order used inside the loop.
    for (symbol_t* s : {first, a1, a2, q1, q2, q3}) fx::free_symbol(s);
    for (type_t* t : {&b, &s1, &s2, &p1, &p2, &p3}) free_type(t);
}

// Every differing pair of declarators overwrites the result and an agreeing pair does not clear
// it. So "qualifier then kind" ends on CDL_TYPE_ERROR and "difference then agreement" keeps
// CDL_LOCATION_ERROR. When one list is null or shorter, nothing beyond its end is reported. For a
// function with parameters against one with none, the outcome follows the empty side's prototype
// flag: 0 gives no error, 1 gives CDL_NUMPARAM_ERROR.
TEST_F(Compare, DeclaratorListsKeepTheLastFinding) {
    struct {
        const char* text;
        list_t* a;
        list_t* b;
        compare_declarator_lists_error_t expect;
    } cases[] = {
        {"same", fx::declarators({ptr(), arr(3)}), fx::declarators({ptr(), arr(3)}), CDL_NO_ERROR},
        {"one side null", fx::declarators({ptr()}), nullptr, CDL_NO_ERROR},
        {"longer with equal start", fx::declarators({ptr()}), fx::declarators({ptr(), arr(2)}), CDL_NO_ERROR},
        {"counts", fx::declarators({arr(3)}), fx::declarators({arr(4)}), CDL_NO_ERROR},
        {"kind", fx::declarators({ptr()}), fx::declarators({arr(1)}), CDL_TYPE_ERROR},
        {"qualifier", fx::declarators({ptr(RAM_LOCATION, NEAR_RANGE, CONST_SQUAL)}), fx::declarators({ptr()}),
         CDL_QUAL_ERROR},
        {"range before location", fx::declarators({ptr(ROM_LOCATION, FAR_RANGE)}), fx::declarators({ptr()}),
         CDL_RANGE_ERROR},
        {"location", fx::declarators({ptr(ROM_LOCATION)}), fx::declarators({ptr()}), CDL_LOCATION_ERROR},
        {"qualifier then kind", fx::declarators({ptr(RAM_LOCATION, NEAR_RANGE, CONST_SQUAL), arr(2)}),
         fx::declarators({ptr(), ptr()}), CDL_TYPE_ERROR},
        {"kind then location", fx::declarators({arr(2), ptr(ROM_LOCATION)}), fx::declarators({ptr(), ptr()}),
         CDL_LOCATION_ERROR},
        {"difference then agreement", fx::declarators({ptr(ROM_LOCATION), ptr()}), fx::declarators({ptr(), ptr()}),
         CDL_LOCATION_ERROR},
        {"parameters vs none, not a prototype", function(args({{"a", INT_TYPE}})), function(nullptr, 0), CDL_NO_ERROR},
        {"parameters vs none, a prototype", function(args({{"a", INT_TYPE}}), 0), function(nullptr, 1),
         CDL_NUMPARAM_ERROR},
        {"number of parameters", function(args({{"a", INT_TYPE}, {"b", CHAR_TYPE}})), function(args({{"a", INT_TYPE}})),
         CDL_NUMPARAM_ERROR},
        {"parameter types", function(args({{"a", INT_TYPE}, {"b", CHAR_TYPE}})),
         function(args({{"a", INT_TYPE}, {"b", LONG_TYPE}})), CDL_PARAMMISMATCH_ERROR},
        {"parameter names do not matter", function(args({{"a", INT_TYPE}})), function(args({{"z", INT_TYPE}})),
         CDL_NO_ERROR},
    };
    // Each case owns both of its lists, including null ones, and frees them right after its
    // comparison. The parameter lists inside them are left to TearDown.
    for (auto& c : cases) {
        EXPECT_EQ(compare_declarator_lists(c.a, c.b), c.expect) << c.text;
        free_declarator_list(c.a);
        free_declarator_list(c.b);
    }
}

// compare_SUEdefs returns 0 for equal and 1 for different. It posts message 1097 only for a kind
// or size mismatch. Member name, member type and member-count differences, and a null definition,
// return 1 without a message.
TEST_F(Compare, Definitions) {
    // The fixture's definitions are all tagged "s": the message names the kinds.
    const char* const kind_mismatch = "1097: type mismatch between 'struct s' and 'union s'";
    const char* const size_mismatch = "1097: type mismatch between 'struct s' and 'struct s'";
    SUEdef_t* s2 = fx::make_def(SUE_STRUCT_TYPE, {{"a", CHAR_TYPE}, {"b", CHAR_TYPE}});
    SUEdef_t* s2b = fx::make_def(SUE_STRUCT_TYPE, {{"a", CHAR_TYPE}, {"b", CHAR_TYPE}});
    SUEdef_t* s2c = fx::make_def(SUE_STRUCT_TYPE, {{"a", CHAR_TYPE}, {"c", CHAR_TYPE}});
    SUEdef_t* s2u = fx::make_def(SUE_STRUCT_TYPE, {{"a", CHAR_TYPE}, {"b", UNSIGNED_CHAR_TYPE}});
    SUEdef_t* s2i = fx::make_def(SUE_STRUCT_TYPE, {{"a", INT_TYPE}});
    SUEdef_t* u2 = fx::make_def(SUE_UNION_TYPE, {{"a", CHAR_TYPE}, {"b", INT_TYPE}});
    SUEdef_t* s3 = fx::make_def(SUE_STRUCT_TYPE, {{"a", CHAR_TYPE}, {"b", INT_TYPE}});
    SUEdef_t* bits = fx::make_def(SUE_STRUCT_TYPE, {{"a", CHAR_TYPE}, {"b", CHAR_TYPE, 4}, {"c", CHAR_TYPE, 4}});
    SUEdef_t* bits2 = fx::make_def(SUE_STRUCT_TYPE, {{"a", CHAR_TYPE}, {"b", CHAR_TYPE, 4}});
    // All but s3 are given size 2. This keeps size out of the member-only cases, including bits
    // against bits2, which have different member counts.
    for (SUEdef_t* d : {s2, s2b, s2c, s2u, s2i, u2, bits, bits2}) d->size = 2;
    s3->size = 3;
    struct {
        const char* text;
        const SUEdef_t* a;
        const SUEdef_t* b;
        int expect;
        Msgs msgs;
    } cases[] = {
        {"same record", s2, s2, 0, {}},
        {"equal members", s2, s2b, 0, {}},
        {"null", s2, nullptr, 1, {}},
        {"kind", s2, u2, 1, {kind_mismatch}},
        {"size", s2, s3, 1, {size_mismatch}},
        {"member name", s2, s2c, 1, {}},
        {"member type", s2, s2u, 1, {}},
        {"first member differs", s2, s2i, 1, {}},
        {"one list longer", bits, bits2, 1, {}},
    };
    for (const auto& c : cases) {
        int r = -1;
        EXPECT_EQ(reports([&] { r = compare_SUEdefs(c.a, c.b); }), c.msgs) << c.text;
        EXPECT_EQ(r, c.expect) << c.text;
    }
    // The third argument decides whether member names count: "b" against "c" is equal without it
    // and different with it.
    EXPECT_EQ(compare_suedef_symbols(s2->symbols, s2c->symbols, 0), 0);
    EXPECT_EQ(compare_suedef_symbols(s2->symbols, s2c->symbols, 1), 1);
    // Two empty member lists are equal even with names compared.
    EXPECT_EQ(compare_suedef_symbols(nullptr, nullptr, 1), 0);
    // Compatibility here follows identity. The same record gives 1, while s2b, with equal members,
    // gives 0.
    EXPECT_EQ(are_suedefs_compatible(s2, s2), 1);
    EXPECT_EQ(are_suedefs_compatible(s2, s2b), 0);
    for (SUEdef_t* d : {s2, s2b, s2c, s2u, s2i, u2, s3, bits, bits2}) fx::free_def(d);
}

// Each definition has a "next" member whose own definition is itself. Comparing the "next" members
// would lead back to the same pair of definitions, so these calls only return if the comparison
// stops there. The value member still separates int from unsigned.
TEST_F(Compare, SelfReferentialStructuresEndTheRecursion) {
    // struct node { int v; struct node *next; } twice, and once with an
    // unsigned value.
    auto make = [](basetype_t v) {
        SUEdef_t* d = fx::make_def(SUE_STRUCT_TYPE, {{"v", v}, {"next", STRUCT_TYPE, 0, {ptr()}}});
        d->size = 3;
        // The second entry of the member list is "next".
        auto* next = static_cast<symbol_t*>(list_next(list_first(d->symbols)));
        // This sets up the self-reference.
        next->SUE_def = d;
        return d;
    };
    SUEdef_t* a = make(INT_TYPE);
    SUEdef_t* b = make(INT_TYPE);
    SUEdef_t* c = make(UNSIGNED_TYPE);
    EXPECT_EQ(compare_SUEdefs(a, b), 0);
    EXPECT_EQ(compare_SUEdefs(a, c), 1);
    EXPECT_EQ(compare_SUEdefs(b, a), 0);
    for (SUEdef_t* d : {a, b, c}) fx::free_def(d);
}

// compare_function_types returns 0 for equal and 1 for different. Besides the return basetype, it
// compares the type record's own location and range and the function declarator's range. A
// declarator list that is not a function gives 1 even when both sides match.
TEST_F(Compare, FunctionTypes) {
    struct {
        const char* text;
        type_t a;
        type_t b;
        int expect;
    } cases[] = {
        {"same", make_type(INT_TYPE, {fn()}), make_type(INT_TYPE, {fn()}), 0},
        {"return basetype", make_type(INT_TYPE, {fn()}), make_type(CHAR_TYPE, {fn()}), 1},
        {"returned pointer's target location", make_type(CHAR_TYPE, {fn(), ptr()}, ROM_LOCATION, NEAR_RANGE),
         make_type(CHAR_TYPE, {fn(), ptr()}), 1},
        {"return range", make_type(CHAR_TYPE, {fn(), ptr()}, RAM_LOCATION, FAR_RANGE),
         make_type(CHAR_TYPE, {fn(), ptr()}), 1},
        {"call range", make_type(INT_TYPE, {fn(FAR_RANGE)}), make_type(INT_TYPE, {fn()}), 1},
        {"not a function", make_type(INT_TYPE, {ptr()}), make_type(INT_TYPE, {ptr()}), 1},
    };
    for (auto& c : cases) {
        EXPECT_EQ(compare_function_types(&c.a, &c.b), c.expect) << c.text;
        free_type(&c.a);
        free_type(&c.b);
    }
    // Parameter basetypes are compared but parameter names are not: an int a against a long a
    // differs, and an int a against an int b does not.
    type_t f1 = make_type(INT_TYPE);
    type_t f2 = make_type(INT_TYPE);
    f1.declarator_list = function(args({{"a", INT_TYPE}}));
    f2.declarator_list = function(args({{"a", LONG_TYPE}}));
    EXPECT_EQ(compare_function_types(&f1, &f2), 1);
    // f2's old declarator list is released through free_type before a new one is attached to f2
    // for the second comparison.
    free_type(&f2);
    f2.declarator_list = function(args({{"b", INT_TYPE}}));
    EXPECT_EQ(compare_function_types(&f1, &f2), 0);
    free_type(&f1);
    free_type(&f2);
}

// Here 1 means compatible, the reverse of the comparisons above. A pointer does not match an
// array. Array counts are ignored but array attributes are not. Inside a run of pointers, each
// pointer except the last has its location and qualifier compared. The record's own location and a
// function declarator's range are not compared.
TEST_F(Compare, PointerCompatibility) {
    // d1 and d2 are both zeroed. The "same definition" and "other definition" cases therefore
    // differ only in which definition object they point to.
    SUEdef_t d1{}, d2{};
    struct {
        const char* text;
        type_t a;
        type_t b;
        int expect;
    } cases[] = {
        {"char * / char *", make_type(CHAR_TYPE, {ptr()}), make_type(CHAR_TYPE, {ptr()}), 1},
        {"char * / int *", make_type(CHAR_TYPE, {ptr()}), make_type(INT_TYPE, {ptr()}), 0},
        {"char * / char **", make_type(CHAR_TYPE, {ptr()}), make_type(CHAR_TYPE, {ptr(), ptr()}), 0},
        {"char * / char []", make_type(CHAR_TYPE, {ptr()}), make_type(CHAR_TYPE, {arr(4)}), 0},
        {"char [4] / char [5]", make_type(CHAR_TYPE, {arr(4)}), make_type(CHAR_TYPE, {arr(5)}), 1},
        {"array attributes", make_type(CHAR_TYPE, {arr(4, ROM_LOCATION)}), make_type(CHAR_TYPE, {arr(4)}), 0},
        // A pointer followed by a pointer in both lists is compared.
        {"inner pointer location", make_type(CHAR_TYPE, {ptr(ROM_LOCATION), ptr()}),
         make_type(CHAR_TYPE, {ptr(), ptr()}), 0},
        {"inner pointer qualifier", make_type(CHAR_TYPE, {ptr(RAM_LOCATION, NEAR_RANGE, CONST_SQUAL), ptr()}),
         make_type(CHAR_TYPE, {ptr(), ptr()}), 0},
        // The last pointer of a run is not.
        {"outer pointer location", make_type(CHAR_TYPE, {ptr(), ptr(ROM_LOCATION)}),
         make_type(CHAR_TYPE, {ptr(), ptr()}), 1},
        {"single pointer attributes", make_type(CHAR_TYPE, {ptr(ROM_LOCATION, FAR_RANGE)}),
         make_type(CHAR_TYPE, {ptr()}), 1},
        {"records' own location", make_type(CHAR_TYPE, {ptr()}, ROM_LOCATION, NEAR_RANGE),
         make_type(CHAR_TYPE, {ptr()}), 1},
        {"function pointers", make_type(INT_TYPE, {ptr(), fn(FAR_RANGE)}), make_type(INT_TYPE, {ptr(), fn()}), 1},
        {"same definition", make_type(STRUCT_TYPE, {ptr()}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &d1),
         make_type(STRUCT_TYPE, {ptr()}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &d1), 1},
        {"other definition", make_type(STRUCT_TYPE, {ptr()}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &d1),
         make_type(STRUCT_TYPE, {ptr()}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &d2), 0},
    };
    for (auto& c : cases) {
        // Each pair is checked in both orders.
        EXPECT_EQ(are_pointer_types_compatible(&c.a, &c.b), c.expect) << c.text;
        EXPECT_EQ(are_pointer_types_compatible(&c.b, &c.a), c.expect) << c.text;
        // Each type is also attached to a variable pcode, so that are_pointers_compatible is
        // checked to agree with are_pointer_types_compatible on every row.
        pcode_t* p1 = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
        pcode_t* p2 = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
        set_pcode_type(&c.a, p1);
        set_pcode_type(&c.b, p2);
        EXPECT_EQ(are_pointers_compatible(p1, p2), c.expect) << c.text;
        // Each pcode is freed as a list, and the types are freed only after both pcodes are gone.
        free_pcode_list(p1);
        free_pcode_list(p2);
        free_type(&c.a);
        free_type(&c.b);
    }
}

}  // namespace
