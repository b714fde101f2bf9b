// Types: the parser's resolvers, declarator lists, the storage-attribute
// rule, predicates, pointer kinds and sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocessor/scan.h"
#include "frontend/ilayer.h"
#include "frontend/pointers.h"
#include "frontend/size.h"
#include "frontend_fixtures.h"

using fx::arr;
using fx::fn;
using fx::make_type;
using fx::ptr;
using fx::reports;
using fx::shape;
using Msgs = std::vector<std::string>;

namespace {

// Expected messages are compared as whole strings, number first, in the order reports() gives
// them; a case with no diagnostic expects an empty list.
const char* const twice_long = "1054: cannot use 'long' twice in same declaration";
// One text serves every clash between type keywords, so the cases below tell conflicts apart only
// by how many are reported and where the walk stops.
const char* const conflict = "1094: conflicting types specified";

// One row of the base-type table: a label printed on failure, the keyword tokens in source order
// as resolve_basetype receives them, the base type it must return, and every report it must make.
struct basetype_case {
    const char* text;
    std::initializer_list<basic_type_name_t> toks;
    basetype_t expect;
    Msgs msgs;
};

// Order matters throughout this table: each keyword is checked only against those before it. So
// "int char" passes and yields CHAR_TYPE, while "char int" reports a conflict.
TEST(ResolveBasetype, DeclarationsTurnIntoBaseTypes) {
    yyfilename = "t.c";
    // Trace of "signed unsigned": 'signed' gives INT_TYPE, then 'unsigned' meets it, reports one
    // conflict and still yields UNSIGNED_TYPE. In "float unsigned int", by contrast, two conflicts
    // are reported and the result is NO_TYPE.
    const basetype_case cases[] = {
        {"(nothing)", {}, NO_TYPE, {}},
        {"int", {INT_TYPE_NAME}, INT_TYPE, {}},
        {"signed", {SIGNED_TYPE_NAME}, INT_TYPE, {}},
        {"unsigned", {UNSIGNED_TYPE_NAME}, UNSIGNED_TYPE, {}},
        {"long", {LONG_TYPE_NAME}, LONG_TYPE, {}},
        {"long int", {LONG_TYPE_NAME, INT_TYPE_NAME}, LONG_TYPE, {}},
        {"short int", {SHORT_TYPE_NAME, INT_TYPE_NAME}, SHORT_TYPE, {}},
        {"unsigned short int", {UNSIGNED_TYPE_NAME, SHORT_TYPE_NAME, INT_TYPE_NAME}, UNSIGNED_SHORT_TYPE, {}},
        {"unsigned long", {UNSIGNED_TYPE_NAME, LONG_TYPE_NAME}, UNSIGNED_LONG_TYPE, {}},
        {"char", {CHAR_TYPE_NAME}, CHAR_TYPE, {}},
        {"signed char", {SIGNED_TYPE_NAME, CHAR_TYPE_NAME}, CHAR_TYPE, {}},
        {"char unsigned", {CHAR_TYPE_NAME, UNSIGNED_TYPE_NAME}, UNSIGNED_CHAR_TYPE, {}},
        {"float", {FLOAT_TYPE_NAME}, FLOAT_TYPE, {}},
        {"double", {DOUBLE_TYPE_NAME}, DOUBLE_TYPE, {}},
        {"long double", {LONG_TYPE_NAME, DOUBLE_TYPE_NAME}, LONG_DOUBLE_TYPE, {}},
        {"double long", {DOUBLE_TYPE_NAME, LONG_TYPE_NAME}, LONG_DOUBLE_TYPE, {}},
        {"void", {VOID_TYPE_NAME}, VOID_TYPE, {}},
        // The conflict check looks back only: int then char is a char.
        {"int char", {INT_TYPE_NAME, CHAR_TYPE_NAME}, CHAR_TYPE, {}},
        {"char int", {CHAR_TYPE_NAME, INT_TYPE_NAME}, NO_TYPE, {conflict}},
        {"long long", {LONG_TYPE_NAME, LONG_TYPE_NAME}, NO_TYPE, {twice_long}},
        {"long float", {LONG_TYPE_NAME, FLOAT_TYPE_NAME}, NO_TYPE, {conflict}},
        // The walk stops at the first failure: no second report.
        {"char int int", {CHAR_TYPE_NAME, INT_TYPE_NAME, INT_TYPE_NAME}, NO_TYPE, {conflict}},
        {"long long char", {LONG_TYPE_NAME, LONG_TYPE_NAME, CHAR_TYPE_NAME}, NO_TYPE, {twice_long}},
        {"unsigned signed", {UNSIGNED_TYPE_NAME, SIGNED_TYPE_NAME}, NO_TYPE, {conflict}},
        // A conflict met at 'unsigned' and a repeated 'void' are reported
        // and resolution goes on.
        {"signed unsigned", {SIGNED_TYPE_NAME, UNSIGNED_TYPE_NAME}, UNSIGNED_TYPE, {conflict}},
        {"float unsigned int", {FLOAT_TYPE_NAME, UNSIGNED_TYPE_NAME, INT_TYPE_NAME}, NO_TYPE, {conflict, conflict}},
        {"void void",
         {VOID_TYPE_NAME, VOID_TYPE_NAME},
         VOID_TYPE,
         {"1054: cannot use 'void' twice in same declaration"}},
        // A repeated token is still checked against what came before it.
        {"int char int",
         {INT_TYPE_NAME, CHAR_TYPE_NAME, INT_TYPE_NAME},
         NO_TYPE,
         {"1054: cannot use 'int' twice in same declaration", conflict}},
        {"signed unsigned unsigned",
         {SIGNED_TYPE_NAME, UNSIGNED_TYPE_NAME, UNSIGNED_TYPE_NAME},
         NO_TYPE,
         {conflict, "1054: cannot use 'unsigned' twice in same declaration", conflict}},
    };
    // Each case gets a fresh token list, so no state carries over from one case to the next except
    // the file name set above.
    for (const auto& c : cases) {
        list_t* l = fx::tokens(c.toks);
        basetype_t got = NO_TYPE;
        // The lambda captures by reference so the result escapes it, while reports() collects
        // whatever the call reported during its run.
        Msgs msgs = reports([&] { got = resolve_basetype(l); });
        EXPECT_EQ(got, c.expect) << c.text;
        EXPECT_EQ(msgs, c.msgs) << c.text;
        // Token lists hold plain enum values, so no element free function is passed.
        list_free(l, nullptr);
    }
    // A missing list resolves like an empty one, to NO_TYPE, without any report.
    EXPECT_EQ(resolve_basetype(nullptr), NO_TYPE);
}

// One qualifier row: the three attributes resolve_qualifiers must write through its pointers, the
// value it must return (1 when the keywords fit together, 0 otherwise) and the reports it must
// make.
struct qualifier_case {
    const char* text;
    std::initializer_list<qualifier_t> toks;
    squalifier_t qual;
    slocation_t loc;
    srange_t range;
    int ok;
    Msgs msgs;
};

TEST(ResolveQualifiers, KeywordsBecomeAttributes) {
    yyfilename = "t.c";
    // Used only where two locations or two ranges clash; these are the rows expecting a return of
    // 0.
    const char* const bad = "1078: conflicting qualifiers specified";
    // const outranks volatile in either order. The 2003 report fires only when 'volatile' follows
    // 'rom', not the reverse. On a clash the later keyword stands: "near far" leaves FAR_RANGE,
    // "rom ram" leaves RAM_LOCATION. Rows without a range keyword expect NEAR_RANGE, which holds
    // while the default ranges are near.
    const qualifier_case cases[] = {
        {"(nothing)", {}, NO_SQUAL, NO_LOCATION, NEAR_RANGE, 1, {}},
        {"const volatile", {CONST_QUALIFIER, VOLATILE_QUALIFIER}, CONST_SQUAL, NO_LOCATION, NEAR_RANGE, 1, {}},
        {"volatile const", {VOLATILE_QUALIFIER, CONST_QUALIFIER}, CONST_SQUAL, NO_LOCATION, NEAR_RANGE, 1, {}},
        {"volatile", {VOLATILE_QUALIFIER}, VOLATILE_SQUAL, NO_LOCATION, NEAR_RANGE, 1, {}},
        {"rom volatile",
         {ROM_QUALIFIER, VOLATILE_QUALIFIER},
         VOLATILE_SQUAL,
         ROM_LOCATION,
         NEAR_RANGE,
         1,
         {"2003: 'rom' and 'volatile' in same declaration"}},
        {"volatile rom", {VOLATILE_QUALIFIER, ROM_QUALIFIER}, VOLATILE_SQUAL, ROM_LOCATION, NEAR_RANGE, 1, {}},
        {"far ram", {FAR_QUALIFIER, RAM_QUALIFIER}, NO_SQUAL, RAM_LOCATION, FAR_RANGE, 1, {}},
        {"near far", {NEAR_QUALIFIER, FAR_QUALIFIER}, NO_SQUAL, NO_LOCATION, FAR_RANGE, 0, {bad}},
        {"rom ram", {ROM_QUALIFIER, RAM_QUALIFIER}, NO_SQUAL, RAM_LOCATION, NEAR_RANGE, 0, {bad}},
        {"const const",
         {CONST_QUALIFIER, CONST_QUALIFIER},
         CONST_SQUAL,
         NO_LOCATION,
         NEAR_RANGE,
         1,
         {"1053: cannot use 'const' twice in same declaration"}},
    };
    // Cases run in table order, and each case's output is checked in full before the next case
    // starts.
    for (const auto& c : cases) {
        list_t* l = fx::tokens(c.toks);
        // The outputs are left uninitialised, so every case, failing ones too, checks that the
        // resolver writes all three.
        squalifier_t q;
        slocation_t loc;
        srange_t r;
        // Starts at -1 so a value never written cannot pass for either 0 or 1.
        int ok = -1;
        Msgs msgs = reports([&] { ok = resolve_qualifiers(l, &q, &loc, &r); });
        EXPECT_EQ(q, c.qual) << c.text;
        EXPECT_EQ(loc, c.loc) << c.text;
        EXPECT_EQ(r, c.range) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(msgs, c.msgs) << c.text;
        list_free(l, nullptr);
    }
}

// The RAM and ROM defaults are set to different ranges so each result shows which of the two
// defaults was taken.
TEST(ResolveQualifiers, MissingRangeTakesTheDefaultOfTheLocation) {
    intSetDefaultRamRange(FAR_RANGE);
    intSetDefaultRomRange(NEAR_RANGE);
    squalifier_t q;
    slocation_t loc;
    srange_t r;
    list_t* none = fx::tokens<qualifier_t>({});
    list_t* rom = fx::tokens({ROM_QUALIFIER});
    list_t* ram = fx::tokens({RAM_QUALIFIER});
    list_t* rom_far = fx::tokens({ROM_QUALIFIER, FAR_QUALIFIER});
    resolve_qualifiers(none, &q, &loc, &r);
    EXPECT_EQ(r, FAR_RANGE);  // no location counts as RAM
    resolve_qualifiers(ram, &q, &loc, &r);
    EXPECT_EQ(r, FAR_RANGE);
    resolve_qualifiers(rom, &q, &loc, &r);
    EXPECT_EQ(r, NEAR_RANGE);
    // Swapping the defaults shows the ROM case follows the ROM default, not the RAM one.
    intSetDefaultRomRange(FAR_RANGE);
    intSetDefaultRamRange(NEAR_RANGE);
    resolve_qualifiers(rom, &q, &loc, &r);
    EXPECT_EQ(r, FAR_RANGE);
    // With the ROM default back at near, the far result below can only come from the explicit
    // 'far'.
    intSetDefaultRomRange(NEAR_RANGE);
    resolve_qualifiers(rom_far, &q, &loc, &r);  // an explicit range stays
    EXPECT_EQ(r, FAR_RANGE);
    // The defaults are left near for both locations when this test ends.
    for (list_t* l : {none, rom, ram, rom_far}) list_free(l, nullptr);
}

// The loop walks the basetype enum by value from NO_TYPE to VOID_TYPE, so it depends on those
// values being contiguous.
TEST(IsIntegral, OnlyTheBitFieldTypes) {
    for (int bt = NO_TYPE; bt <= VOID_TYPE; ++bt) {
        type_t t = make_type(static_cast<basetype_t>(bt));
        symbol_t* s = fx::make_symbol("b", t);
        // Only char, int and long in plain and unsigned form count; short and unsigned short do
        // not.
        bool expect = bt == CHAR_TYPE || bt == UNSIGNED_CHAR_TYPE || bt == INT_TYPE || bt == UNSIGNED_TYPE ||
                      bt == LONG_TYPE || bt == UNSIGNED_LONG_TYPE;
        EXPECT_EQ(is_integral(s), expect ? 1 : 0) << bt;
        fx::free_symbol(s);
        free_type(&t);
    }
    // The base type here is integral, yet the result must be 0, so the declarators are checked as
    // well as the base type.
    type_t p = make_type(CHAR_TYPE, {ptr()});
    symbol_t* s = fx::make_symbol("p", p);
    EXPECT_EQ(is_integral(s), 0);  // char *p : 3 is no bit field
    fx::free_symbol(s);
    free_type(&p);
}

// ---------------------------------------------------------------------------
// Declarator lists.

TEST(Declarators, PointerGoesBehindTheLastArrayOrFunction) {
    // Letters in 'after': A array, F function, P pointer, first declarator first. The new pointer
    // goes right after the last array or function, or first when there is none. For example, {fn,
    // ptr, ptr} becomes FPPP with the new one at index 1, before the pointers already there.
    struct {
        std::initializer_list<fx::decl_spec> before;
        const char* after;
        int new_index;
    } cases[] = {
        {{}, "P", 0},
        {{arr(3)}, "AP", 1},
        {{fn()}, "FP", 1},
        {{ptr()}, "PP", 0},
        {{arr(2), ptr(), arr(3)}, "APAP", 3},
        {{fn(), ptr(), ptr()}, "FPPP", 1},
    };
    for (const auto& c : cases) {
        list_t* l = fx::declarators(c.before);
        // An empty spec gives no list, and add_unary_declarator_to_declarator_list needs one to
        // insert into.
        if (!l) l = list_create(sizeof(declarator_t));
        declarator_t* d = add_unary_declarator_to_declarator_list(l);
        EXPECT_EQ(shape(l), c.after);
        int index = 0;
        // Counts the declarators ahead of the returned one to find where it was inserted.
        for (auto* e = get_first_declarator(l); e && e != d; e = static_cast<declarator_t*>(list_next(e))) ++index;
        EXPECT_EQ(index, c.new_index) << c.after;
        EXPECT_EQ(d->type, POINTER_DECLARATOR);
        free_declarator_list(l);
    }
}

// a is a function returning a pointer, with a far function declarator and a parameter list
// attached, so the copy can be checked for both attributes and sharing.
TEST(Declarators, CopyMergeAndPop) {
    list_t* args = list_create(sizeof(symbol_t));
    list_t* a = fx::declarators({fn(FAR_RANGE), ptr(ROM_LOCATION)});
    get_first_declarator(a)->arguments = args;
    // The copy gets new declarator records but keeps the same arguments pointer.
    list_t* c = copy_declarator_list(a);
    ASSERT_NE(c, a);
    EXPECT_EQ(shape(c), "FP");
    EXPECT_EQ(get_first_declarator(c)->arguments, args);  // parameters stay shared
    EXPECT_EQ(get_first_declarator(c)->range, FAR_RANGE);
    EXPECT_EQ(copy_declarator_list(nullptr), nullptr);

    list_t* b = fx::declarators({arr(4), ptr()});
    // Appends b's declarators to the end of c and returns c, giving FP then AP.
    list_t* m = merge_declarator_lists(c, b);  // b is consumed
    EXPECT_EQ(m, c);
    EXPECT_EQ(shape(m), "FPAP");
    list_t* solo = fx::declarators({arr(1)});
    // With no first list, merge returns the second unchanged; solo stays owned here and is freed
    // below.
    EXPECT_EQ(merge_declarator_lists(nullptr, solo), solo);

    // t takes over the merged list, so the pops below free it, including the nodes that came from
    // b.
    type_t t{};
    t.declarator_list = m;
    // Removes the first declarator: FPAP becomes PAP.
    pop_type_declarator(&t);
    EXPECT_EQ(shape(t.declarator_list), "PAP");
    pop_type_declarator(&t);
    pop_type_declarator(&t);
    pop_type_declarator(&t);
    EXPECT_EQ(t.declarator_list, nullptr);  // an emptied list is freed
    // Popping a type with no declarators exits the process with code 1; EXPECT_EXIT runs the call
    // in a child process.
    EXPECT_EXIT(pop_type_declarator(&t), testing::ExitedWithCode(1), "");

    // a was only copied, never consumed, so it is still whole.
    free_declarator_list(a);
    free_declarator_list(solo);
    // args is freed after both declarator lists that pointed at it are gone.
    list_free(args, nullptr);
}

TEST(Declarators, TypesMoveThroughSymbolsAndNodesAsDeepCopies) {
    SUEdef_t def{};
    // The declarator carries its own RAM and far attributes, while the record says ROM, near and
    // const, so later checks show which copy a reader takes.
    type_t t = make_type(STRUCT_TYPE, {ptr(RAM_LOCATION, FAR_RANGE)}, ROM_LOCATION, NEAR_RANGE, CONST_SQUAL, &def);
    t.storage_class = STATIC_CLASS;
    type_t c;
    // Deep copy of the declarators; the SUE_def pointer and scalar fields are taken over as they
    // are.
    copy_type(&c, &t);
    EXPECT_NE(c.declarator_list, t.declarator_list);
    EXPECT_EQ(c.SUE_def, &def);
    EXPECT_EQ(c.storage_class, STATIC_CLASS);
    EXPECT_EQ(c.qualifier, CONST_SQUAL);

    type_t old = make_type(INT_TYPE, {arr(2)});
    symbol_t* s = fx::make_symbol("s", old);
    free_type(&old);
    // The symbol gets its own copy of t's list, so freeing t later leaves s alone.
    set_symbol_type(&t, s);  // replaces (and frees) the old list
    EXPECT_EQ(shape(s->declarator_list), "P");
    EXPECT_NE(s->declarator_list, t.declarator_list);
    type_t back;
    // get_symbol_type hands back a new list as well, so back must be freed apart from s.
    get_symbol_type(&back, s);
    EXPECT_EQ(back.basetype, STRUCT_TYPE);
    EXPECT_EQ(back.location, ROM_LOCATION);
    EXPECT_EQ(back.storage_class, STATIC_CLASS);
    EXPECT_NE(back.declarator_list, s->declarator_list);

    // A structure reference is the structure: one declarator less.
    pcode_t* p = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
    // The node stores its own copy, so the flag below changes only how the node's type is read,
    // not t.
    set_pcode_type(&t, p);
    // Set, the node reads as the structure itself: the leading pointer is dropped, and with only
    // "P" present no declarators remain.
    p->structure_reference_flag = 1;
    type_t pt;
    get_pcode_type(&pt, p);
    EXPECT_EQ(pt.declarator_list, nullptr);
    EXPECT_EQ(pt.SUE_def, &def);
    free_type(&pt);
    p->structure_reference_flag = 0;
    get_pcode_type(&pt, p);
    EXPECT_EQ(shape(pt.declarator_list), "P");
    free_type(&pt);

    // A function's return type: the function declarator popped.
    type_t f = make_type(CHAR_TYPE, {fn(), ptr()});
    type_t r;
    // Yields a copy of f without its first (function) declarator, and f keeps FP.
    get_function_type_return_type(&r, &f);
    EXPECT_EQ(shape(r.declarator_list), "P");
    EXPECT_EQ(shape(f.declarator_list), "FP");
    free_type(&r);
    // The symbol form must give the same result as the type form above.
    symbol_t* fs = fx::make_symbol("f", f);
    get_function_return_type(&r, fs);
    EXPECT_EQ(shape(r.declarator_list), "P");
    free_type(&r);

    // c, back and f own their own lists; t's list was copied into s, never shared with it.
    for (type_t* x : {&t, &c, &back, &f}) free_type(x);
    fx::free_symbol(s);
    fx::free_symbol(fs);
    free_pcode_list(p);
}

// ---------------------------------------------------------------------------
// Storage attributes.

TEST(StorageAttributes, LastPointerOfTheLeadingRunGoverns) {
    // int * rom far * p: p itself near RAM volatile; *p in far ROM, const.
    type_t t =
        make_type(INT_TYPE, {ptr(ROM_LOCATION, FAR_RANGE, CONST_SQUAL), ptr(RAM_LOCATION, NEAR_RANGE, VOLATILE_SQUAL)},
                  RAM_LOCATION, FAR_RANGE, NO_SQUAL);
    // The record says RAM, far, no qualifier, but the getters answer from the second pointer
    // declarator, the last of the leading run of pointers, which describes p itself: RAM, near,
    // volatile.
    EXPECT_EQ(get_type_location(&t), RAM_LOCATION);
    EXPECT_EQ(get_type_range(&t), NEAR_RANGE);
    EXPECT_EQ(get_type_qualifier(&t), VOLATILE_SQUAL);
    EXPECT_FALSE(is_type_const_qualified(&t));
    // The setters write the same governing declarator they read from.
    set_type_location(&t, ROM_LOCATION);
    set_type_range(&t, FAR_RANGE);
    // The second declarator in the list is the one governing p, checked here directly.
    auto* second = static_cast<declarator_t*>(list_next(get_first_declarator(t.declarator_list)));
    EXPECT_EQ(second->location, ROM_LOCATION);
    EXPECT_EQ(second->range, FAR_RANGE);
    EXPECT_EQ(t.location, RAM_LOCATION);  // the record is untouched
    EXPECT_EQ(get_type_location(&t), ROM_LOCATION);
    free_type(&t);

    // An array of volatile ints: the record governs; not const-qualified.
    type_t a = make_type(INT_TYPE, {arr(4, ROM_LOCATION)}, RAM_LOCATION, NEAR_RANGE, VOLATILE_SQUAL);
    // With no leading pointer the record governs, so the array declarator's ROM is ignored.
    EXPECT_EQ(get_type_location(&a), RAM_LOCATION);
    EXPECT_FALSE(is_type_const_qualified(&a));
    set_type_location(&a, ROM_LOCATION);
    EXPECT_EQ(a.location, ROM_LOCATION);
    // Const-ness is read from the same place as location, here the record.
    a.qualifier = CONST_SQUAL;
    EXPECT_TRUE(is_type_const_qualified(&a));
    free_type(&a);

    // An array of pointers to ROM chars lies where its pointers do (RAM),
    // not where the chars do; a row of them too.
    for (int rows = 1; rows <= 2; ++rows) {
        // The record's ROM and far describe the chars, which do not decide where the array lies.
        type_t pa =
            rows == 1 ? make_type(CHAR_TYPE, {arr(4), ptr(RAM_LOCATION, NEAR_RANGE)}, ROM_LOCATION, FAR_RANGE)
                      : make_type(CHAR_TYPE, {arr(2), arr(4), ptr(RAM_LOCATION, NEAR_RANGE)}, ROM_LOCATION, FAR_RANGE);
        EXPECT_EQ(get_type_location(&pa), RAM_LOCATION) << rows;
        EXPECT_EQ(get_type_range(&pa), NEAR_RANGE) << rows;
        free_type(&pa);
    }

    // A function is in ROM whatever the record says; the setters write the
    // function declarator, which is what decides near or far calls.
    type_t f = make_type(INT_TYPE, {fn(NEAR_RANGE)}, RAM_LOCATION, NEAR_RANGE);
    // A function declarator makes the location ROM even though the record says RAM.
    EXPECT_EQ(get_type_location(&f), ROM_LOCATION);
    // Writes the function declarator, which get_function_symbol_range reads back as far.
    set_type_range(&f, FAR_RANGE);
    symbol_t* fs = fx::make_symbol("f", f);
    EXPECT_EQ(get_function_symbol_range(fs), FAR_RANGE);
    EXPECT_EQ(get_symbol_location(fs), ROM_LOCATION);
    // Location, unlike the getter above, is written into the function declarator.
    set_symbol_location(fs, RAM_LOCATION);
    EXPECT_EQ(get_first_declarator(fs->declarator_list)->location, RAM_LOCATION);
    free_type(&f);
    fx::free_symbol(fs);

    // x has no declarator list, so the record is both read and written.
    symbol_t* x = fx::make_symbol("x", make_type(CHAR_TYPE));  // no list to free
    // Asking for a function range on a symbol without a function declarator exits with code 1.
    EXPECT_EXIT(get_function_symbol_range(x), testing::ExitedWithCode(1), "");
    set_symbol_location(x, ROM_LOCATION);
    EXPECT_EQ(x->location, ROM_LOCATION);
    fx::free_symbol(x);
}

// ---------------------------------------------------------------------------
// Predicates.

TEST(Predicates, ClassifyTypes) {
    // Only the definitions' kinds matter to these predicates; both carry STRUCT_TYPE as their base
    // type in the rows below.
    SUEdef_t sdef{}, udef{};
    sdef.type = SUE_STRUCT_TYPE;
    udef.type = SUE_UNION_TYPE;
    // Each row lists every predicate that must hold, so any extra or missing letter fails the
    // case.
    struct {
        const char* text;
        type_t t;
        const char* expect;  // letters of the predicates that hold
    } cases[] = {
        // p pointer, a array, f function, F function pointer, v void,
        // V void pointer, i integral, r arithmetic, s scalar, d suedef,
        // S structure, U union, g aggregate
        {"char", make_type(CHAR_TYPE), "irs"},
        {"unsigned long", make_type(UNSIGNED_LONG_TYPE), "irs"},
        {"float", make_type(FLOAT_TYPE), "rs"},
        {"void", make_type(VOID_TYPE), "v"},
        {"void *", make_type(VOID_TYPE, {ptr()}), "pVs"},
        {"void **", make_type(VOID_TYPE, {ptr(), ptr()}), "ps"},
        {"int [3]", make_type(INT_TYPE, {arr(3)}), "asg"},
        {"int ()", make_type(INT_TYPE, {fn()}), "f"},
        {"int (*)()", make_type(INT_TYPE, {ptr(), fn()}), "pFs"},
        {"struct", make_type(STRUCT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &sdef), "dSg"},
        {"union", make_type(STRUCT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &udef), "dU"},
        {"struct *", make_type(STRUCT_TYPE, {ptr()}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &sdef), "ps"},
        {"label", make_type(LABEL_TYPE), ""},
    };
    // Letters are appended in a fixed order, so the expected strings must follow that order too:
    // "asg", for example, means array, scalar and aggregate.
    for (auto& c : cases) {
        std::string got;
        const type_t* t = &c.t;
        if (is_type_pointer(t)) got += 'p';
        if (is_type_array(t)) got += 'a';
        if (is_type_function(t)) got += 'f';
        if (is_type_function_pointer(t)) got += 'F';
        if (is_type_void(t)) got += 'v';
        if (is_type_void_pointer(t)) got += 'V';
        if (is_type_integral(t)) got += 'i';
        if (is_type_arithmetic(t)) got += 'r';
        if (is_type_scalar(t)) got += 's';
        if (is_type_suedef(t)) got += 'd';
        if (is_type_structure(t)) got += 'S';
        if (is_type_union(t)) got += 'U';
        if (is_type_aggregate(t)) got += 'g';
        EXPECT_EQ(got, c.expect) << c.text;

        // The symbol and node forms read their own copy of the same fields.
        symbol_t* s = fx::make_symbol("x", c.t);
        EXPECT_EQ(is_symbol_array(s), is_type_array(t)) << c.text;
        EXPECT_EQ(is_symbol_function(s), is_type_function(t)) << c.text;
        // The node form is checked the same way after set_pcode_type copies the type in.
        pcode_t* p = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
        set_pcode_type(t, p);
        EXPECT_EQ(is_pcode_pointer(p), is_type_pointer(t)) << c.text;
        EXPECT_EQ(is_pcode_aggregate(p), is_type_aggregate(t)) << c.text;
        EXPECT_EQ(is_pcode_void_pointer(p), is_type_void_pointer(t)) << c.text;
        // Among these rows, only a pointer to a struct counts as a pointer to a struct, union or
        // enum definition.
        EXPECT_EQ(is_pcode_pointer_to_suedef(p), std::string(c.text) == "struct *") << c.text;
        free_pcode_list(p);
        fx::free_symbol(s);
        // Each row's type is freed after its symbol and node, which took copies of it.
        free_type(&c.t);
    }
    // A structure reference is not a pointer to the predicates.
    type_t sp = make_type(STRUCT_TYPE, {ptr()}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &sdef);
    pcode_t* p = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
    set_pcode_type(&sp, p);
    // With the flag set, the leading pointer is treated as the structure itself.
    p->structure_reference_flag = 1;
    EXPECT_FALSE(is_pcode_pointer(p));
    EXPECT_FALSE(is_pcode_pointer_to_suedef(p));
    free_pcode_list(p);
    free_type(&sp);
}

// ---------------------------------------------------------------------------
// Pointer kinds and sizes.

TEST(PointerKinds, FollowWhatIsPointedTo) {
    // Two struct sizes, 1 and 3 bytes, show that the pointee's size picks the ROM pointer kind.
    SUEdef_t one{}, three{};
    one.type = three.type = SUE_STRUCT_TYPE;
    one.size = 1;
    three.size = 3;
    // Declarators list outermost first: in {ptr(ROM), ptr()} the first describes where *p lies and
    // the last is p itself, and the record describes the final pointee.
    struct {
        const char* text;
        type_t t;
        pointer_type_t kind;
        unsigned size;
    } cases[] = {
        {"char *p", make_type(CHAR_TYPE, {ptr()}), RAM8_POINTER, 1},
        {"far char *p", make_type(CHAR_TYPE, {ptr()}, RAM_LOCATION, FAR_RANGE), RAM16_POINTER, 2},
        {"rom char *p", make_type(CHAR_TYPE, {ptr()}, ROM_LOCATION, NEAR_RANGE), ROM24_POINTER, 3},
        {"rom far char *p", make_type(CHAR_TYPE, {ptr()}, ROM_LOCATION, FAR_RANGE), ROM24_POINTER, 3},
        {"rom int *p", make_type(INT_TYPE, {ptr()}, ROM_LOCATION, NEAR_RANGE), ROM16_POINTER, 2},
        {"rom long *p", make_type(LONG_TYPE, {ptr()}, ROM_LOCATION, NEAR_RANGE), ROM16_POINTER, 2},
        // The pointer's own location does not change its kind.
        {"rom char * far rom p", make_type(CHAR_TYPE, {ptr(ROM_LOCATION, FAR_RANGE)}, ROM_LOCATION, NEAR_RANGE),
         ROM24_POINTER, 3},
        // A pointer to a one-byte RAM8 pointer that lives in ROM.
        {"char * rom * p", make_type(CHAR_TYPE, {ptr(ROM_LOCATION), ptr()}), ROM24_POINTER, 3},
        // ... to a two-byte RAM16 pointer in ROM.
        {"far char * rom * p", make_type(CHAR_TYPE, {ptr(ROM_LOCATION), ptr()}, RAM_LOCATION, FAR_RANGE), ROM16_POINTER,
         2},
        {"char * far * p", make_type(CHAR_TYPE, {ptr(RAM_LOCATION, FAR_RANGE), ptr()}), RAM16_POINTER, 2},
        {"int (*f)()", make_type(INT_TYPE, {ptr(), fn()}), ROM16_POINTER, 2},
        {"rom char (*pa)[4]", make_type(CHAR_TYPE, {ptr(), arr(4)}, ROM_LOCATION, NEAR_RANGE), ROM16_POINTER, 2},
        {"rom struct1 *p", make_type(STRUCT_TYPE, {ptr()}, ROM_LOCATION, NEAR_RANGE, NO_SQUAL, &one), ROM24_POINTER, 3},
        {"rom struct3 *p", make_type(STRUCT_TYPE, {ptr()}, ROM_LOCATION, NEAR_RANGE, NO_SQUAL, &three), ROM16_POINTER,
         2},
        {"rom void *p", make_type(VOID_TYPE, {ptr()}, ROM_LOCATION, NEAR_RANGE), ROM24_POINTER, 3},
        {"int i", make_type(INT_TYPE), NOT_A_POINTER, 2},
        {"char a[5]", make_type(CHAR_TYPE, {arr(5)}), NOT_A_POINTER, 5},
    };
    // The node form must give the same kind as the type form for every row.
    for (auto& c : cases) {
        EXPECT_EQ(get_type_pointer_type(&c.t), c.kind) << c.text;
        // For pointers the size equals the pointer's byte count; the rows that are not pointers
        // give their own sizes.
        EXPECT_EQ(SizeofType(&c.t), c.size) << c.text;
        pcode_t* p = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
        set_pcode_type(&c.t, p);
        EXPECT_EQ(get_pcode_pointer_type(p), c.kind) << c.text;
        free_pcode_list(p);
        free_type(&c.t);
    }
    // A pointee with no location has no pointer kind, and the call exits with code 1.
    type_t bad = make_type(CHAR_TYPE, {ptr()}, NO_LOCATION, NEAR_RANGE);
    EXPECT_EXIT(get_type_pointer_type(&bad), testing::ExitedWithCode(1), "");
    free_type(&bad);
}

TEST(Sizes, OfTypes) {
    // Both tables are indexed by basetype value starting from NO_TYPE, so their order must follow
    // the enum.
    const unsigned bytes[] = {1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4};
    const unsigned bits[] = {32, 8, 8, 16, 16, 16, 16, 32, 32, 32, 32, 32, 32, 32, 32};
    for (int bt = NO_TYPE; bt <= LONG_DOUBLE_TYPE; ++bt) {
        type_t t = make_type(static_cast<basetype_t>(bt));
        EXPECT_EQ(SizeofType(&t), bytes[bt]) << bt;
    }
    // The bit widths cover base types through VOID_TYPE, which reaches further than the byte table
    // above.
    for (int bt = NO_TYPE; bt <= VOID_TYPE; ++bt) EXPECT_EQ(nbits_in_type(static_cast<basetype_t>(bt)), bits[bt]) << bt;

    SUEdef_t def{};
    def.type = SUE_STRUCT_TYPE;
    def.size = 7;
    // 'element' is the size of one element of the outermost array, and 0 skips that check for rows
    // that are not arrays.
    struct {
        const char* text;
        type_t t;
        unsigned size;
        unsigned element;
    } cases[] = {
        {"void", make_type(VOID_TYPE), 1, 0},
        {"label", make_type(LABEL_TYPE), 1, 0},
        {"struct", make_type(STRUCT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &def), 7, 0},
        {"int a[10]", make_type(INT_TYPE, {arr(10)}), 20, 2},
        {"int a[]", make_type(INT_TYPE, {arr(0)}), 0, 2},
        {"int a[3][4]", make_type(INT_TYPE, {arr(3), arr(4)}), 24, 8},
        {"char *a[5]", make_type(CHAR_TYPE, {arr(5), ptr()}), 5, 1},
        {"rom char *a[2]", make_type(CHAR_TYPE, {arr(2), ptr()}, ROM_LOCATION, NEAR_RANGE), 6, 3},
        {"struct s[2]", make_type(STRUCT_TYPE, {arr(2)}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &def), 14, 7},
        {"long double", make_type(LONG_DOUBLE_TYPE), 4, 0},
        {"int f()", make_type(INT_TYPE, {fn()}), 2, 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(SizeofType(&c.t), c.size) << c.text;
        symbol_t* s = fx::make_symbol("x", c.t);
        EXPECT_EQ(SizeofSymbol(s), c.size) << c.text;
        // Builds a node for the symbol, so the expression measures through the same type.
        pcode_t* p = new_variable_pcode(s, 1);
        EXPECT_EQ(SizeofExpression(p), c.size) << c.text;
        if (c.element) {
            EXPECT_EQ(SizeofArrayElementType(&c.t), c.element) << c.text;
            EXPECT_EQ(SizeofArrayElement(p), c.element) << c.text;
        }
        free_pcode_list(p);
        fx::free_symbol(s);
        free_type(&c.t);
    }

    // A structure reference measures as the structure it stands for.
    type_t sp = make_type(STRUCT_TYPE, {ptr()}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &def);
    pcode_t* p = new_pcode(I_VARIABLE, nullptr, nullptr, 1);
    set_pcode_type(&sp, p);
    // Unflagged, the node is a near RAM pointer of 1 byte; flagged, it measures as the 7-byte
    // structure.
    EXPECT_EQ(SizeofExpression(p), 1u);
    p->structure_reference_flag = 1;
    EXPECT_EQ(SizeofExpression(p), 7u);
    free_pcode_list(p);
    free_type(&sp);
}

// An arithmetic type measures by its base type even when it carries an
// enumeration's definition: an enumerator declared while its enumeration is
// still being defined sees a definition whose size is not yet recorded.
TEST(Sizes, ArithmeticTypesGoByTheirBaseTypeBeforeAnyDefinition) {
    // Zero-initialised, so the definition's size is 0, as while its members are still being read.
    SUEdef_t open_enum{};
    open_enum.type = SUE_ENUM_TYPE;  // no members yet: size still 0
    type_t t = make_type(INT_TYPE, {}, RAM_LOCATION, NEAR_RANGE, CONST_SQUAL, &open_enum);
    // 2 comes from INT_TYPE, not from the size-0 definition.
    EXPECT_EQ(SizeofType(&t), 2u);
    symbol_t* s = fx::make_symbol("RED", t, ENUM_SYM_TYPE);
    EXPECT_EQ(SizeofSymbol(s), 2u);
    fx::free_symbol(s);
    type_t l = make_type(LONG_TYPE, {}, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, &open_enum);
    // The same open definition with LONG_TYPE measures 4, again from the base type.
    EXPECT_EQ(SizeofType(&l), 4u);
}

// ---------------------------------------------------------------------------
// Structure layout.

struct layout_case {
    const char* text;
    SUE_type_t kind;
    std::initializer_list<fx::member_spec> members;
    unsigned size;
    // Only the first placed.size() members are checked, so the enum row, with none listed, checks
    // size alone.
    std::vector<std::pair<int, unsigned>> placed;  // offset and start bit per member
};

TEST(Layout, BitFieldsPackIntoBytes) {
    // First row traced: a:3 takes bits 0–2 of byte 0, b:5 starts at bit 3 and fills the byte (3 +
    // 5 = 8), c:1 no longer fits and opens byte 1, and d, a 2-byte int, sits at 2, for a size of
    // 4. In the second row, 7 + 2 > 8 pushes b into byte 1.
    const layout_case cases[] = {
        {"struct { char a:3; char b:5; char c:1; int d; }",
         SUE_STRUCT_TYPE,
         {{"a", CHAR_TYPE, 3}, {"b", CHAR_TYPE, 5}, {"c", CHAR_TYPE, 1}, {"d", INT_TYPE}},
         4,
         {{0, 0}, {0, 3}, {1, 0}, {2, 0}}},
        {"struct { char a:7; char b:2; char c; }",
         SUE_STRUCT_TYPE,
         {{"a", CHAR_TYPE, 7}, {"b", CHAR_TYPE, 2}, {"c", CHAR_TYPE}},
         3,
         {{0, 0}, {1, 0}, {2, 0}}},
        {"struct { char c; unsigned a:1; }",
         SUE_STRUCT_TYPE,
         {{"c", CHAR_TYPE}, {"a", UNSIGNED_TYPE, 1}},
         2,
         {{0, 0}, {1, 0}}},
        {"struct { long l; char *p; int a[3]; }",
         SUE_STRUCT_TYPE,
         {{"l", LONG_TYPE}, {"p", CHAR_TYPE, 0, {ptr()}}, {"a", INT_TYPE, 0, {arr(3)}}},
         11,
         {{0, 0}, {4, 0}, {5, 0}}},
        // A field wider than a byte takes whole bytes and overlaps nothing.
        {"struct { int w:12; char c; }", SUE_STRUCT_TYPE, {{"w", INT_TYPE, 12}, {"c", CHAR_TYPE}}, 3, {{0, 0}, {2, 0}}},
        {"struct { char a:4; int w:10; }",
         SUE_STRUCT_TYPE,
         {{"a", CHAR_TYPE, 4}, {"w", INT_TYPE, 10}},
         3,
         {{0, 0}, {1, 0}}},
        {"union { char c; long l; }", SUE_UNION_TYPE, {{"c", CHAR_TYPE}, {"l", LONG_TYPE}}, 4, {{0, 0}, {0, 0}}},
        {"union { char a:3; int w:12; }",
         SUE_UNION_TYPE,
         {{"a", CHAR_TYPE, 3}, {"w", INT_TYPE, 12}},
         2,
         {{0, 0}, {0, 0}}},
        // A bit-field member is as large as its declared type, not its bits.
        {"union { int b:3; char c; }", SUE_UNION_TYPE, {{"b", INT_TYPE, 3}, {"c", CHAR_TYPE}}, 2, {{0, 0}, {0, 0}}},
        {"union { long b:3; }", SUE_UNION_TYPE, {{"b", LONG_TYPE, 3}}, 4, {{0, 0}}},
        {"struct { }", SUE_STRUCT_TYPE, {}, 0, {}},
        {"enum { A, B }", SUE_ENUM_TYPE, {{"A", INT_TYPE}, {"B", INT_TYPE}}, 2, {}},
    };
    // intSUEdef runs with a scope pushed for it. Each case uses a new tag (tag0, tag1, and so on),
    // so no definition meets an earlier one with the same name.
    push_symtbl();
    int n = 0;
    for (const auto& c : cases) {
        // SizeofSUEdef measures the fixture's definition first, before intSUEdef lays out the same
        // members.
        SUEdef_t* def = fx::make_def(c.kind, c.members);
        EXPECT_EQ(SizeofSUEdef(def), c.size) << c.text;

        // The definition made by the intermediate layer must agree.
        std::string tag = "tag" + std::to_string(n++);
        list_t* members = def->symbols;
        // def no longer points at the member list handed to intSUEdef, so freeing def at the end
        // leaves that list alone.
        def->symbols = nullptr;
        SUEdef_t* made = intSUEdef(tag.c_str(), c.kind, members);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->size, c.size) << c.text;
        EXPECT_EQ(SizeofSUEdef(made), c.size) << c.text;
        size_t i = 0;
        // Offsets and start bits are read from the very records passed to intSUEdef, so the checks
        // see what it wrote into them.
        for (auto* m = static_cast<symbol_t*>(members ? list_first(members) : nullptr); m && i < c.placed.size();
             m = static_cast<symbol_t*>(list_next(m)), ++i) {
            EXPECT_EQ(m->offset, c.placed[i].first) << c.text << " member " << m->name;
            EXPECT_EQ(m->bit_field.start_bit, c.placed[i].second) << c.text << " " << m->name;
        }
        fx::free_def(def);
    }
}

}  // namespace
