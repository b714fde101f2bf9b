// The intermediate layer, driven the way the parser drives it.  Every test
// runs in its own process, so each starts with an empty scope stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/cerror.h"
#include "driver/label.h"
#include "driver/main.h"
#include "preprocessor/scan.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/size.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"

namespace {

// Frees a forest the way its owner does once it is done with it.
void free_forest(list_t* forest) {
    // Chains the forest's trees into one list through their x.next links so that a single
    // free_pcode_list call frees them all; an empty forest frees only the list itself.
    pcode_t* prev = nullptr;
    pcode_t* first = nullptr;
    // The forest holds pointers to trees, not the trees: each element is a pcode_t*.
    for (auto** p = static_cast<pcode_t**>(list_first(forest)); p; p = static_cast<pcode_t**>(list_next(p))) {
        // The first tree becomes the head of the chain; each later one is hung on the tree before
        // it.
        if (prev)
            prev->x.next = *p;
        else
            first = *p;
        prev = *p;
    }
    // With no trees, first stays null and only the list's own storage is freed.
    if (first) free_pcode_list(first);
    // Passes nullptr as the second argument, so the tree pointers are dropped without being freed
    // a second time.
    list_free(forest, nullptr);
}

// Drives the intermediate layer through the same calls the parser makes. It collects the forests
// and parameter lists it builds so that TearDown can free them around the global reset.
class Layer : public ::testing::Test {
protected:
    std::vector<list_t*> forests;  // handed over by intEndFunction
    // Parameter lists built here rather than by the parser, which would have
    // the reset free them: the test frees its own.
    std::vector<list_t*> parameter_lists;
    // The expected error messages quote this name, as in "Error   t.c(   0): ...".
    void SetUp() override { yyfilename = "t.c"; }
    // Forests are freed first, then the global state is reset, and only then are the test's own
    // parameter lists freed.
    void TearDown() override {
        for (list_t* f : forests) free_forest(f);
        tavcc_reset();
        for (list_t* l : parameter_lists) list_free(l, nullptr);
    }

    // Runs `f` and returns what it wrote on the console.
    template <typename F>
    static std::string console(F f) {
        // Error reports go to standard output, which is why the expected messages are read from
        // the captured text.
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }

    // The type is value-initialised, so it starts with no declarator list and no tag. Only the
    // base type, storage class, RAM location and near range are set.
    static type_t type_of(basetype_t bt, sclass_t sc = NO_CLASS) {
        type_t t{};
        t.basetype = bt;
        t.storage_class = sc;
        t.location = RAM_LOCATION;
        t.range = NEAR_RANGE;
        return t;
    }
    // Creates the declarator list on the first declarator. An array declarator with a count of
    // zero is marked incomplete, as for a[].
    static declarator_t* add_declarator(type_t& t, type_declarator_t kind, uint32_t ecount = 0) {
        if (!t.declarator_list) t.declarator_list = list_create(sizeof(declarator_t));
        auto* d = static_cast<declarator_t*>(list_append(t.declarator_list));
        d->type = kind;
        d->ecount = ecount;
        d->isIncompleteArrayType = kind == ARRAY_DECLARATOR && ecount == 0;
        return d;
    }
    // The type is not freed here because type_of attaches no declarator list. Types that have
    // declarators go through declare_type.
    static symbol_t* declare(const char* name, basetype_t bt, sclass_t sc = NO_CLASS, int reference = 0) {
        type_t t = type_of(bt, sc);
        return intVariable(name, &t, 0, reference);
    }
    // Declares `name` with type `t`, which is freed afterwards (the symbol
    // keeps a copy of it).
    static symbol_t* declare_type(const char* name, type_t t, int global = 0, int reference = 0) {
        symbol_t* sym = intVariable(name, &t, global, reference);
        free_type(&t);
        return sym;
    }
    // Copies the tree pointers out of the forest in order, so that tests can index them.
    static std::vector<pcode_t*> trees(const list_t* forest) {
        std::vector<pcode_t*> out;
        for (auto** p = static_cast<pcode_t**>(list_first(forest)); p; p = static_cast<pcode_t**>(list_next(p)))
            out.push_back(*p);
        return out;
    }
    // Used to compare the whole shape of a forest at once, one opcode per top-level tree.
    static std::vector<int> opcodes(const list_t* forest) {
        std::vector<int> out;
        for (pcode_t* p : trees(forest)) out.push_back(p->opcode);
        return out;
    }

    // A function `name` with parameters of the given names (int each), its
    // parameter scope entered and its body block open, as the parser does it.
    symbol_t* begin_function(const char* name, std::vector<const char*> params = {}) {
        // A name already at file scope is taken to be a second definition. The scope and body are
        // reopened for the old symbol, and no parameters are declared.
        if (symbol_t* again = intLookupGlobal(name)) {  // a second definition of the same
            intEnterFunctionScope();
            intBeginFunction(again, 1);
            intBeginBlock(1);
            return again;
        }
        // Builds an int-returning function type whose argument list holds one int symbol per name.
        // The list is kept in parameter_lists so that TearDown frees it.
        type_t ft = type_of(INT_TYPE);
        declarator_t* fd = add_declarator(ft, FUNCTION_DECLARATOR);
        fd->arguments = list_create(sizeof(symbol_t));
        parameter_lists.push_back(fd->arguments);
        for (const char* p : params) {
            auto* arg = static_cast<symbol_t*>(list_append(fd->arguments));
            symCopyName(arg->name, p);
            arg->basetype = INT_TYPE;
        }
        // The function scope is entered before the function symbol is declared with global set, so
        // the symbol lands at file scope while its parameters land in the new scope.
        intEnterFunctionScope();
        symbol_t* f = declare_type(name, ft, 1);
        intBeginFunction(f, 1);
        intBeginBlock(1);
        // Each parameter is declared again as a variable in the body's scope. Its storage class
        // follows the locals-static setting: static when set, automatic otherwise.
        for (const char* p : params) {
            type_t pt = type_of(INT_TYPE, intAreLocalsStatic() ? STATIC_CLASS : AUTO_CLASS);
            intVariable(p, &pt, 0, 0);
        }
        return f;
    }
    // Closes the body block first, then makes the exit label, then ends the function and leaves
    // its scope. The forest is recorded for TearDown.
    list_t* end_function() {
        intEndBlock(9);
        // Making the label at this point gives it the next temporary number;
        // LabelsLiveInTheFunctionScope expects ##label_1 after ##label_0.
        newtemp_label(nullptr);  // the exit label comes after the body closes
        list_t* forest = intEndFunction(9);
        intEndFunctionScope();
        forests.push_back(forest);
        return forest;
    }
};

// Each test runs in a fresh process, so these are the layer's initial values: processor ZK121,
// near ranges, static locals, and no current data bank (-1, UNKNOWN_BANK).
TEST_F(Layer, SettingsHaveTheirDefaultsAndKeepWhatIsSet) {
    EXPECT_EQ(intGetProcessor(), ZK121);
    EXPECT_EQ(intGetDefaultRamRange(), NEAR_RANGE);
    EXPECT_EQ(intGetDefaultRomRange(), NEAR_RANGE);
    EXPECT_EQ(intAreLocalsStatic(), 1);
    EXPECT_EQ(intGetIgnoreExpressionFlag(), 0);
    EXPECT_EQ(intGetCurrentIDataBank(), -1);
    EXPECT_EQ(intGetCurrentUDataBank(), -1);
    EXPECT_EQ(intGetCurrentIDataBankType(), UNKNOWN_BANK);
    EXPECT_EQ(intGetCurrentUDataBankType(), UNKNOWN_BANK);

    // Every setter is then checked by reading the value back through its getter.
    intSetProcessor(ZK101);
    intSetDefaultRamRange(FAR_RANGE);
    intSetDefaultRomRange(FAR_RANGE);
    intSetLocalsStaticFlag(0);
    intSetIgnoreExpressionFlag(1);
    intSetCurrentIDataBank(3);
    intSetCurrentUDataBank(0);
    intSetCurrentIDataBankType(GPR_BANK);
    intSetCurrentUDataBankType(SFR_BANK);
    EXPECT_EQ(intGetProcessor(), ZK101);
    EXPECT_EQ(intGetDefaultRamRange(), FAR_RANGE);
    EXPECT_EQ(intGetDefaultRomRange(), FAR_RANGE);
    EXPECT_EQ(intAreLocalsStatic(), 0);
    EXPECT_EQ(intGetIgnoreExpressionFlag(), 1);
    EXPECT_EQ(intGetCurrentIDataBank(), 3);
    EXPECT_EQ(intGetCurrentUDataBank(), 0);
    EXPECT_EQ(intGetCurrentIDataBankType(), GPR_BANK);
    EXPECT_EQ(intGetCurrentUDataBankType(), SFR_BANK);
}

// Nothing is declared yet, so there is no current table at all.
TEST_F(Layer, ScopesAreSearchedFromTheInnermostOutward) {
    EXPECT_EQ(get_current_symtbl(), nullptr);
    EXPECT_EQ(intLookupSymbol("g"), nullptr);
    // The first declaration creates the file scope. Its default storage class there is extern.
    symbol_t* g = declare("g", INT_TYPE);  // opens the file scope
    symbol_t* shadowed = declare("s", INT_TYPE);
    symtable_t* file_scope = get_global_symtbl();
    ASSERT_NE(file_scope, nullptr);
    EXPECT_EQ(get_current_symtbl(), file_scope);
    EXPECT_EQ(g->storage_class, EXTERN_CLASS);
    EXPECT_EQ(intGetDefaultStorageClass(), EXTERN_CLASS);

    // In a pushed scope the default class follows the locals-static flag: STATIC_CLASS while it is
    // 1, AUTO_CLASS while it is 0.
    push_symtbl();
    symbol_t* s = declare("s", CHAR_TYPE);
    symbol_t* only_inner = declare("i", CHAR_TYPE);
    EXPECT_EQ(intGetDefaultStorageClass(), STATIC_CLASS);
    EXPECT_EQ(s->storage_class, STATIC_CLASS);
    intSetLocalsStaticFlag(0);
    EXPECT_EQ(intGetDefaultStorageClass(), AUTO_CLASS);
    intSetLocalsStaticFlag(1);

    // intLookupSymbol searches from the innermost scope outward. intLookupInnerSymbol looks only
    // at the current scope. intLookupGlobal looks only at file scope, where the outer s is still
    // found.
    EXPECT_EQ(intLookupSymbol("s"), s);
    EXPECT_EQ(intLookupSymbol("g"), g);
    EXPECT_EQ(intLookupInnerSymbol("s"), s);
    EXPECT_EQ(intLookupInnerSymbol("g"), nullptr);
    EXPECT_EQ(intLookupGlobal("s"), shadowed);
    EXPECT_EQ(intLookupGlobal("i"), nullptr);

    // The scope's symbol list holds its own symbols in declaration order.
    list_t* inner_list = get_current_symlist();
    // The inner list holds s and i. The file list holds g and the outer s, which the inner s does
    // not replace.
    ASSERT_EQ(inner_list->count, 2u);
    EXPECT_EQ(*static_cast<symbol_t**>(list_first(inner_list)), s);
    EXPECT_EQ(*static_cast<symbol_t**>(list_last(inner_list)), only_inner);
    ASSERT_EQ(intGetGlobalSymList(), get_global_symlist());
    EXPECT_EQ(get_global_symlist()->count, 2u);

    // After the pop, the outer s is visible again and i is not.
    pop_symtbl();
    EXPECT_EQ(intLookupSymbol("s"), shadowed);
    EXPECT_EQ(intLookupSymbol("i"), nullptr);
    // Popping frees nothing: trees may still name the inner symbols.
    EXPECT_STREQ(only_inner->name, "i");
    EXPECT_EQ(only_inner->basetype, CHAR_TYPE);

    // Removing a global takes it out of both the table and the symbol list, which leaves only the
    // outer s.
    intRemoveGlobal("g");
    EXPECT_EQ(intLookupGlobal("g"), nullptr);
    ASSERT_EQ(get_global_symlist()->count, 1u);
    EXPECT_EQ(*static_cast<symbol_t**>(list_first(get_global_symlist())), shadowed);
}

// An extern reference to int a[] is completed by a later definition int a[4]. The definition
// returns the same symbol without a message.
TEST_F(Layer, ArrayCompletedByALaterFileScopeDeclaration) {
    type_t ext = type_of(INT_TYPE, EXTERN_CLASS);
    add_declarator(ext, ARRAY_DECLARATOR, 0);
    symbol_t* a = intVariable("a", &ext, 0, 1);
    type_t def = type_of(INT_TYPE);
    add_declarator(def, ARRAY_DECLARATOR, 4);
    std::string out = console([&] { EXPECT_EQ(intVariable("a", &def, 0, 0), a); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(get_error_count(), 0u);
    declarator_t* d = symSymbolFirstDeclarator(a);
    EXPECT_EQ(d->ecount, 4u);
    EXPECT_EQ(d->isIncompleteArrayType, 0);
    // Four ints of two bytes each: 4 × 2 = 8.
    EXPECT_EQ(SizeofSymbol(a), 8u);

    // A known count stays; a later non-array declaration does not match.
    type_t other = type_of(INT_TYPE);
    add_declarator(other, ARRAY_DECLARATOR, 9);
    intVariable("a", &other, 0, 0);
    EXPECT_EQ(d->ecount, 4u);
    type_t scalar = type_of(INT_TYPE);
    out = console([&] { EXPECT_EQ(intVariable("a", &scalar, 0, 0), a); });
    EXPECT_EQ(out, "Error   t.c(   0): 1079: redeclaration of 'a' does not match first\n");
    EXPECT_EQ(get_error_count(), 1u);
    // Only the types with declarator lists are freed; scalar has none.
    for (type_t* t : {&ext, &def, &other}) free_type(t);
}

// At file scope a repeated declaration gets no message here, because the parser checks those.
TEST_F(Layer, RedeclarationInABlockIsReportedUnlessEitherIsAReference) {
    symbol_t* file_x = declare("x", INT_TYPE);
    std::string out = console([&] { EXPECT_EQ(declare("x", INT_TYPE), file_x); });
    EXPECT_EQ(out, "");  // the parser compares file-scope redeclarations

    symbol_t* f = begin_function("f");
    ASSERT_EQ(intGetCurrentFunction(), f);
    // Inside the function, x is a new symbol that shadows the file-scope one. Declaring it a
    // second time in the same scope reports error 1091 and returns the existing symbol.
    symbol_t* x = declare("x", INT_TYPE);
    EXPECT_NE(x, file_x);
    out = console([&] { EXPECT_EQ(declare("x", INT_TYPE), x); });
    EXPECT_EQ(out, "Error   t.c(   0): 1091: symbol 'x' already defined\n");

    // No message is given if either declaration is an extern reference, in either order. A typedef
    // is a reference itself, so repeating it is silent too.
    symbol_t* y = declare("y", INT_TYPE, EXTERN_CLASS, 1);
    EXPECT_EQ(console([&] { EXPECT_EQ(declare("y", INT_TYPE), y); }), "");
    symbol_t* z = declare("z", INT_TYPE);
    EXPECT_EQ(console([&] { EXPECT_EQ(declare("z", INT_TYPE, EXTERN_CLASS, 1), z); }), "");
    symbol_t* t = declare("T", INT_TYPE, TYPEDEF_CLASS);
    EXPECT_EQ(t->reference_flag, 1);
    EXPECT_EQ(console([&] { declare("T", INT_TYPE, TYPEDEF_CLASS); }), "");
    end_function();
    // Only the duplicate x was counted.
    EXPECT_EQ(get_error_count(), 1u);
}

// A function declared without a class becomes an extern reference. One declared static keeps its
// class but is still a reference.
TEST_F(Layer, FunctionsAreExternReferences) {
    type_t ft = type_of(VOID_TYPE);
    add_declarator(ft, FUNCTION_DECLARATOR);
    symbol_t* f = intVariable("f", &ft, 0, 0);
    EXPECT_EQ(f->storage_class, EXTERN_CLASS);
    EXPECT_EQ(f->reference_flag, 1);
    type_t st = type_of(VOID_TYPE, STATIC_CLASS);
    add_declarator(st, FUNCTION_DECLARATOR);
    symbol_t* g = intVariable("g", &st, 0, 0);
    EXPECT_EQ(g->storage_class, STATIC_CLASS);
    EXPECT_EQ(g->reference_flag, 1);
    // The caller's type record is left as it was.
    EXPECT_EQ(ft.storage_class, NO_CLASS);
    free_type(&ft);
    free_type(&st);
}

// The tag is declared first with no members, then defined with one int member. The definition
// returns the same record, and its size is the int's 2 bytes.
TEST_F(Layer, TagRedeclarations) {
    list_t* members = list_create(sizeof(symbol_t));
    symCopyName(static_cast<symbol_t*>(list_append(members))->name, "a");
    static_cast<symbol_t*>(list_last(members))->basetype = INT_TYPE;
    SUEdef_t* s = intSUEdef("s", SUE_STRUCT_TYPE, nullptr);  // the tag, before its members
    EXPECT_EQ(s->symbols, nullptr);
    EXPECT_EQ(intSUEdef("s", SUE_STRUCT_TYPE, members), s);
    EXPECT_EQ(s->size, 2u);
    EXPECT_EQ(intLookupSUEdef("s"), s);

    // Declaring a defined tag again reports error 1020.
    std::string out = console([&] { EXPECT_EQ(intSUEdef("s", SUE_STRUCT_TYPE, nullptr), s); });
    EXPECT_EQ(out, "Error   t.c(   0): 1020: duplicate declaration for symbol 's'\n");

    // Redeclaring a struct tag as a union reports error 1098 and leaves the first kind in place.
    SUEdef_t* t = intSUEdef("t", SUE_STRUCT_TYPE, nullptr);
    out = console([&] { EXPECT_EQ(intSUEdef("t", SUE_UNION_TYPE, nullptr), t); });
    EXPECT_EQ(out, "Error   t.c(   0): 1098: type mismatch in redeclaration of 't'\n");
    EXPECT_EQ(t->type, SUE_STRUCT_TYPE);

    // An inner scope may define its own tag of the same name.
    push_symtbl();
    SUEdef_t* inner = intSUEdef("s", SUE_UNION_TYPE, nullptr);
    EXPECT_NE(inner, s);
    EXPECT_EQ(intLookupSUEdef("s"), inner);
    pop_symtbl();
    EXPECT_EQ(intLookupSUEdef("s"), s);
    EXPECT_EQ(get_error_count(), 2u);
}

// Describes one member to be built into a member list.
struct member_desc_t {
    const char* name;
    basetype_t type;
    unsigned bits;  // 0: not a bit field
};

TEST_F(Layer, MemberLayout) {
    // Builds a member list from the descriptions. A nonzero bit count turns the member into a bit
    // field.
    auto define = [](const char* tag, SUE_type_t kind, std::vector<member_desc_t> descs) {
        list_t* members = list_create(sizeof(symbol_t));
        for (const member_desc_t& m : descs) {
            auto* sym = static_cast<symbol_t*>(list_append(members));
            symCopyName(sym->name, m.name);
            sym->basetype = m.type;
            if (m.bits) {
                sym->type = BITFIELD_SYM_TYPE;
                sym->bit_field.number_of_bits = m.bits;
            }
        }
        return intSUEdef(tag, kind, members);
    };
    struct expect_t {
        int offset;
        unsigned start_bit;
    };
    // Reads back each member's byte offset and start bit, in declaration order.
    auto layout = [](SUEdef_t* def) {
        std::vector<expect_t> out;
        for (auto* m = static_cast<symbol_t*>(list_first(def->symbols)); m; m = static_cast<symbol_t*>(list_next(m)))
            out.push_back({m->offset, m->bit_field.start_bit});
        return out;
    };
    auto same = [](const std::vector<expect_t>& a, const std::vector<expect_t>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); i++)
            if (a[i].offset != b[i].offset || a[i].start_bit != b[i].start_bit) return false;
        return true;
    };

    // a (3 bits) and b (5 bits) fill byte 0, since 3 + 5 = 8. c no longer fits, so it starts byte
    // 1 at bit 0. The plain int d follows at byte 2, giving a size of 4.
    SUEdef_t* bits = define("bits", SUE_STRUCT_TYPE,
                            {{"a", CHAR_TYPE, 3}, {"b", CHAR_TYPE, 5}, {"c", CHAR_TYPE, 1}, {"d", INT_TYPE, 0}});
    EXPECT_TRUE(same(layout(bits), {{0, 0}, {0, 3}, {1, 0}, {2, 0}}));
    EXPECT_EQ(bits->size, 4u);
    // Members get data memory when they name none.
    EXPECT_EQ(get_symbol_location(static_cast<symbol_t*>(list_first(bits->symbols))), RAM_LOCATION);

    // The long takes bytes 0–3 and the 2-bit field starts byte 4, so the size is 5.
    SUEdef_t* tail = define("tail", SUE_STRUCT_TYPE, {{"x", LONG_TYPE, 0}, {"f", CHAR_TYPE, 2}});
    EXPECT_TRUE(same(layout(tail), {{0, 0}, {4, 0}}));
    EXPECT_EQ(tail->size, 5u);  // the byte holding the last bit fields counts

    // A field wider than a byte starts at a fresh byte, and what it spans is
    // not given to the next field.
    SUEdef_t* wide = define("wide", SUE_STRUCT_TYPE, {{"w", INT_TYPE, 12}, {"n", INT_TYPE, 4}, {"e", CHAR_TYPE, 0}});
    EXPECT_TRUE(same(layout(wide), {{0, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(wide->size, 4u);

    // Every union member sits at offset 0, and the size is that of the largest member, the 4-byte
    // long.
    SUEdef_t* u = define("u", SUE_UNION_TYPE, {{"c", CHAR_TYPE, 0}, {"l", LONG_TYPE, 0}, {"i", INT_TYPE, 0}});
    EXPECT_TRUE(same(layout(u), {{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(u->size, 4u);

    // An enum is the size of an int. An empty member list gives a size of 0.
    SUEdef_t* e = define("e", SUE_ENUM_TYPE, {{"RED", INT_TYPE, 0}, {"GREEN", INT_TYPE, 0}});
    EXPECT_EQ(e->size, 2u);
    SUEdef_t* empty = intSUEdef("empty", SUE_STRUCT_TYPE, list_create(sizeof(symbol_t)));
    EXPECT_EQ(empty->size, 0u);

    // Offsets carry through to a structure used as a member.
    SUEdef_t* outer = [&] {
        list_t* members = list_create(sizeof(symbol_t));
        auto* c = static_cast<symbol_t*>(list_append(members));
        symCopyName(c->name, "c");
        c->basetype = CHAR_TYPE;
        auto* s = static_cast<symbol_t*>(list_append(members));
        symCopyName(s->name, "s");
        s->basetype = STRUCT_TYPE;
        s->SUE_def = bits;
        auto* z = static_cast<symbol_t*>(list_append(members));
        symCopyName(z->name, "z");
        z->basetype = CHAR_TYPE;
        return intSUEdef("outer", SUE_STRUCT_TYPE, members);
    }();
    // No padding is added: c at 0, the 4-byte s at 1 to 4, z at 5, for 6 bytes in all.
    EXPECT_TRUE(same(layout(outer), {{0, 0}, {1, 0}, {5, 0}}));
    EXPECT_EQ(outer->size, 6u);
}

// A member whose first declarator is a function is refused, with message number 0.
TEST_F(Layer, FunctionMembersAreRefused) {
    list_t* members = list_create(sizeof(symbol_t));
    auto* m = static_cast<symbol_t*>(list_append(members));
    symCopyName(m->name, "fn");
    m->basetype = INT_TYPE;
    m->declarator_list = list_create(sizeof(declarator_t));
    static_cast<declarator_t*>(list_append(m->declarator_list))->type = FUNCTION_DECLARATOR;
    std::string out = console([&] { intSUEdef("hasfn", SUE_STRUCT_TYPE, members); });
    EXPECT_EQ(out, "Error   t.c(   0): 0: function prototypes not allowed in structures\n");
}

// Declaring an object of a tag that has no members yet is an error. A pointer to it and a typedef
// of it are not, so only one error is counted.
TEST_F(Layer, ObjectsOfIncompleteStructureType) {
    SUEdef_t* s = intSUEdef("s", SUE_STRUCT_TYPE, nullptr);
    auto decl = [&](const char* name, sclass_t sc, bool pointer) {
        type_t t = type_of(STRUCT_TYPE, sc);
        t.SUE_def = s;
        if (pointer) add_declarator(t, POINTER_DECLARATOR);
        return console([&] { declare_type(name, t); });
    };
    EXPECT_EQ(decl("v", NO_CLASS, false), "Error   t.c(   0): 0: declaration of a symbol of incomplete type\n");
    EXPECT_EQ(decl("p", NO_CLASS, true), "");
    EXPECT_EQ(decl("S", TYPEDEF_CLASS, false), "");
    EXPECT_EQ(get_error_count(), 1u);
}

TEST_F(Layer, FrameOffsetsOfNestedAndSiblingBlocks) {
    // With static locals off, locals get automatic storage and slots in the frame.
    intSetLocalsStaticFlag(0);
    begin_function("f", {"p"});  // int f(int p) {
    symbol_t* p = intLookupSymbol("p");
    EXPECT_EQ(p->storage_class, AUTO_CLASS);
    symbol_t* a = declare("a", INT_TYPE);        //   int a;
    intBeginBlock(2);                            //   {
    symbol_t* b = declare("b", CHAR_TYPE);       //     char b;
    symbol_t* inner_p = declare("p", INT_TYPE);  // shadows the parameter
    intEndBlock(2);                              //   }
    intBeginBlock(3);                            //   {
    symbol_t* c = declare("c", LONG_TYPE);       //     long c;
    intEndBlock(3);                              //   }
    list_t* forest = end_function();             // }

    // a takes 0–1, b takes 2, and the inner p takes 3–4. The sibling block's c reuses offset 2
    // after the first inner block closed, taking 2–5. The frame size is the largest end reached,
    // 6.
    EXPECT_EQ(a->storage_class, AUTO_CLASS);
    EXPECT_EQ(a->offset, 0);
    EXPECT_EQ(b->offset, 2);
    EXPECT_EQ(inner_p->offset, 3);
    EXPECT_EQ(c->offset, 2);
    EXPECT_EQ(p->offset, 0);  // parameters have no slot in the frame of locals
    EXPECT_EQ(intGetVarOffset(), 6);
    std::vector<pcode_t*> t = trees(forest);
    ASSERT_GE(t.size(), 2u);
    // The function's begin tree carries the same frame size.
    EXPECT_EQ(t.front()->opcode, I_BEGINFUNCTION);
    EXPECT_EQ(t.front()->varoffset, 6);
    EXPECT_EQ(t.back()->opcode, I_ENDFUNCTION);
    EXPECT_EQ(intGetCurrentFunction(), nullptr);

    // A second function starts its frame from zero.
    begin_function("g");
    symbol_t* only = declare("only", CHAR_TYPE);
    end_function();
    EXPECT_EQ(only->offset, 0);
    EXPECT_EQ(intGetVarOffset(), 1);
}

// With static locals on, a becomes static and takes no frame space. A register variable keeps its
// class, and the frame stays at 0.
TEST_F(Layer, StaticLocalsHaveNoFrame) {
    begin_function("f", {"p"});
    symbol_t* a = declare("a", INT_TYPE);
    symbol_t* r = declare("r", INT_TYPE, REGISTER_CLASS);
    list_t* forest = end_function();
    EXPECT_EQ(a->storage_class, STATIC_CLASS);
    EXPECT_EQ(r->storage_class, REGISTER_CLASS);
    EXPECT_EQ(intGetVarOffset(), 0);
    EXPECT_EQ(trees(forest).front()->varoffset, 0);
}

TEST_F(Layer, TheForestOfAFunction) {
    symbol_t* f = begin_function("f", {"p"});
    symtable_t* body_scope = get_current_symtbl();
    // The function scope and the body block share one table, so the parameter is found in the
    // innermost scope.
    EXPECT_EQ(get_function_symtbl(), body_scope);  // the parameters' scope is the body's
    EXPECT_EQ(intLookupInnerSymbol("p"), intLookupSymbol("p"));
    symbol_t* a = declare("a", INT_TYPE);
    // A reference and a typedef get no declaration tree, so only p and a produce I_DECLARATION,
    // though the block's list still counts all four symbols.
    declare("e", INT_TYPE, EXTERN_CLASS, 1);  // a reference: not announced
    declare("T", INT_TYPE, TYPEDEF_CLASS);    // nor is a typedef
    pcode_t* stmt = new_pcode(I_NOP, nullptr, nullptr, 5);
    pcode_t* folded = new_pcode(I_NOP, nullptr, nullptr, 5);
    // Emitting nullptr adds nothing. A tree removed after it was emitted leaves the forest and has
    // to be freed by whoever removed it.
    intEmitTree(stmt);
    intEmitTree(nullptr);
    intEmitTree(folded);
    intRemoveTree(folded);
    free_pcode_list(folded);  // it belongs to whoever removed it
    ASSERT_EQ(get_function_begin_node(), trees(intGetCodeList()).front());
    list_t* forest = end_function();
    // Ending the function hands the forest over and clears both the code list and the begin node.
    EXPECT_EQ(intGetCodeList(), nullptr);
    EXPECT_EQ(get_function_begin_node(), nullptr);

    EXPECT_EQ(opcodes(forest), (std::vector<int>{I_BEGINFUNCTION, I_BEGINBLOCK, I_DECLARATION, I_DECLARATION, I_NOP,
                                                 I_ENDBLOCK, I_ENDFUNCTION}));
    std::vector<pcode_t*> t = trees(forest);
    EXPECT_EQ(t[0]->value.symbol, f);
    // The begin tree's line is the 1 that begin_function passes.
    EXPECT_EQ(t[0]->lineno, 1u);
    EXPECT_EQ(t[1]->block.symtbl, body_scope);
    EXPECT_EQ(t[1]->block.symlist->count, 4u);  // p, a, e, T
    EXPECT_STREQ(t[2]->value.symbol->name, "p");
    EXPECT_EQ(t[3]->value.symbol, a);
    EXPECT_EQ(t[4], stmt);
    EXPECT_EQ(t[6]->value.symbol, f);

    // Back at file scope: the parameter scope is gone, the function remains.
    EXPECT_EQ(get_current_symtbl(), get_global_symtbl());
    EXPECT_EQ(intLookupSymbol("p"), nullptr);
    EXPECT_EQ(intLookupSymbol("f"), f);
}

TEST_F(Layer, LabelsLiveInTheFunctionScope) {
    begin_function("f");
    intBeginBlock(2);
    // Asking again for the same label name returns the same symbol.
    symbol_t* l = intLabel("out");
    EXPECT_EQ(l->type, LABEL_SYM_TYPE);
    EXPECT_EQ(l->basetype, LABEL_TYPE);
    EXPECT_EQ(intLabel("out"), l);
    // The label is still found after its inner block closes, because labels belong to the function
    // scope. The ordinary lookup never finds it.
    intEndBlock(2);
    EXPECT_EQ(intLookupLabel("out"), l);
    EXPECT_EQ(intLookupSymbol("out"), nullptr);  // labels are not ordinary names

    symbol_t* slot = nullptr;
    // newtemp_label also stores the new label through the slot it is given. Its names are numbered
    // from ##label_0 and it is marked internal.
    symbol_t* made = newtemp_label(&slot);
    EXPECT_EQ(slot, made);
    EXPECT_STREQ(made->name, "##label_0");
    EXPECT_EQ(made->internal_flag, 1);
    EXPECT_EQ(made->basetype, LABEL_TYPE);
    EXPECT_EQ(made->type, LABEL_SYM_TYPE);
    EXPECT_EQ(intLookupLabel("##label_0"), made);
    end_function();  // makes ##label_1 after the body has closed
    EXPECT_NE(intLookupLabel("##label_1"), nullptr);
    // The label is still found after the function ends, until the next function begins.
    EXPECT_EQ(intLookupLabel("out"), l);

    // The next function's labels are its own.
    begin_function("g");
    EXPECT_EQ(intLookupLabel("out"), nullptr);
    EXPECT_NE(intLabel("out"), l);
    end_function();
}

TEST_F(Layer, TemporariesAreFreedLastAllocatedFirst) {
    begin_function("f");
    // One-byte and two-byte temporaries give I_ALLOCREG8 and I_ALLOCREG16 trees, each with its
    // register node on the left.
    pcode_t* first = intAllocTemp(1);
    pcode_t* second = intAllocTemp(2);
    EXPECT_EQ(first->opcode, I_ALLOCREG8);
    EXPECT_EQ(first->left->opcode, I_REG8);
    EXPECT_EQ(second->opcode, I_ALLOCREG16);
    // Each call frees the most recent temporary that is still held; the third call finds none and
    // emits nothing.
    intFreeTempStorage();
    intFreeTempStorage();  // nothing left to free
    list_t* forest = end_function();
    std::vector<pcode_t*> t = trees(forest);
    ASSERT_EQ(opcodes(forest), (std::vector<int>{I_BEGINFUNCTION, I_BEGINBLOCK, I_ALLOCREG8, I_ALLOCREG16, I_FREEREG16,
                                                 I_FREEREG8, I_ENDBLOCK, I_ENDFUNCTION}));
    // Each free tree names the same register node as its allocation, in reverse order: 16 before
    // 8.
    EXPECT_EQ(t[4]->left, second->left);
    EXPECT_EQ(t[5]->left, first->left);

    struct {
        unsigned size;
        iopcode_t alloc, reg, freed;
        basetype_t type;
    } const table[] = {
        {1, I_ALLOCREG8, I_REG8, I_FREEREG8, UNSIGNED_CHAR_TYPE},
        {2, I_ALLOCREG16, I_REG16, I_FREEREG16, UNSIGNED_TYPE},
        {3, I_ALLOCREG24, I_REG24, I_FREEREG24, VOID_TYPE},
        {4, I_ALLOCREG32, I_REG32, I_FREEREG32, UNSIGNED_LONG_TYPE},
    };
    // Sizes 1 to 4 map to their own opcode, register and base type. A 3-byte temporary has
    // VOID_TYPE. From the second row on, begin_function takes its second-definition path for g.
    for (const auto& row : table) {
        begin_function("g");
        pcode_t* alloc = intAllocTemp(row.size);
        EXPECT_EQ(alloc->opcode, row.alloc) << row.size;
        EXPECT_EQ(alloc->left->opcode, row.reg) << row.size;
        EXPECT_EQ(alloc->basetype, row.type) << row.size;
        intFreeTempStorage();
        EXPECT_EQ(trees(intGetCodeList()).back()->opcode, row.freed) << row.size;
        end_function();
    }
}

// A temporary allocated outside any function is not freed inside the next one, so that function's
// forest holds only its block and function marks.
TEST_F(Layer, TemporariesLeftOutsideAFunctionDoNotReachTheNext) {
    declare("x", INT_TYPE);
    intAllocTemp(1);  // e.g. "&&" in a file-scope initialiser
    begin_function("f");
    intFreeTempStorage();
    list_t* forest = end_function();
    EXPECT_EQ(opcodes(forest), (std::vector<int>{I_BEGINFUNCTION, I_BEGINBLOCK, I_ENDBLOCK, I_ENDFUNCTION}));
}

// Entering a function scope before any file scope still leaves a separate file scope beneath the
// parameters' scope.
TEST_F(Layer, APrototypeFirstInTheFileLeavesTheFileScopeBelow) {
    intEnterFunctionScope();
    symtable_t* params = get_current_symtbl();
    EXPECT_NE(get_global_symtbl(), params);
    EXPECT_EQ(get_function_symtbl(), params);
    intEndFunctionScope();
    // Only the first end pops. Afterwards the current scope is the file scope, not empty.
    intEndFunctionScope();  // the flag is clear: no second pop
    EXPECT_NE(get_current_symtbl(), nullptr);
    EXPECT_EQ(get_current_symtbl(), get_global_symtbl());
}

using LayerDeathTest = Layer;

TEST_F(LayerDeathTest, InternalInconsistenciesStopTheCompiler) {
    // Popping with no scope, or asking for a temporary outside sizes 1 to 4, ends the process with
    // exit code 1.
    EXPECT_EXIT(pop_symtbl(), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(intAllocTemp(5), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(intAllocTemp(0), testing::ExitedWithCode(1), "");
}

}  // namespace
