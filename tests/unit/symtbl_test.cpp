// Symbol, tag and label tables of one scope, member search and parameter walks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/list.h"
#include "frontend/symtbl.h"

namespace {

// Tables live for the whole compilation; so they do for the test program.
symtable_t* new_table() {
    static auto* tables = new std::vector<symtable_t*>;
    tables->push_back(symCreateSymbolTable());
    return tables->back();
}

// Frees a member or parameter list together with what its records own.
void free_members(list_t* members) {
    list_free(members, [](void* m) { free_declarator_list(static_cast<symbol_t*>(m)->declarator_list); });
}

symbol_t* add_member(list_t* members, const char* name, SUEdef_t* def = nullptr) {
    auto* m = static_cast<symbol_t*>(list_append(members));
    symCopyName(m->name, name);
    m->basetype = def ? STRUCT_TYPE : INT_TYPE;
    m->SUE_def = def;
    return m;
}

TEST(SymbolTable, NamesAreCutToTheirFirst71Characters) {
    symtable_t* tbl = new_table();
    ASSERT_NE(tbl, nullptr);
    const std::string base(71, 'n');
    const std::string long80 = base + "123456789";  // 80 characters
    symbol_t* sym = symInsertSymbol(tbl, long80.c_str());
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(std::string(sym->name), base);
    // Found by its first 71 characters, and by any name that only differs after them.
    EXPECT_EQ(symLookupSymbol(tbl, base.c_str()), sym);
    EXPECT_EQ(symLookupSymbol(tbl, (base + "xyz").c_str()), sym);
    EXPECT_EQ(symInsertSymbol(tbl, (base + "other").c_str()), sym);
    // A difference within the 71 characters is another name.
    std::string differs_at_71 = base;
    differs_at_71[70] = 'm';
    EXPECT_EQ(symLookupSymbol(tbl, differs_at_71.c_str()), nullptr);
    EXPECT_EQ(symLookupSymbol(tbl, base.substr(0, 70).c_str()), nullptr);

    SUEdef_t* def = symInsertSUEdef(tbl, (base + "tag").c_str());
    EXPECT_EQ(std::string(def->name), base);
    EXPECT_EQ(symLookupSUEdef(tbl, (base + "gat").c_str()), def);
    symbol_t* label = symInsertLabel(tbl, (base + "L").c_str());
    EXPECT_EQ(symLookupLabel(tbl, base.c_str()), label);
}

TEST(SymbolTable, NamespacesAreSeparateAndInsertReturnsTheExistingRecord) {
    symtable_t* tbl = new_table();
    symbol_t* sym = symInsertSymbol(tbl, "x");
    symbol_t* label = symInsertLabel(tbl, "x");
    SUEdef_t* def = symInsertSUEdef(tbl, "x");
    ASSERT_TRUE(sym && label && def);
    EXPECT_NE(sym, label);
    EXPECT_NE(static_cast<void*>(sym), static_cast<void*>(def));

    // A new record is zeroed apart from its name.
    symbol_t zero{};
    symCopyName(zero.name, "x");
    EXPECT_EQ(memcmp(sym, &zero, sizeof zero), 0);

    sym->offset = 7;
    EXPECT_EQ(symInsertSymbol(tbl, "x"), sym);
    EXPECT_EQ(sym->offset, 7);
    EXPECT_EQ(symInsertLabel(tbl, "x"), label);
    EXPECT_EQ(symInsertSUEdef(tbl, "x"), def);
    EXPECT_EQ(symLookupSymbol(tbl, "y"), nullptr);
    EXPECT_EQ(symLookupLabel(tbl, "y"), nullptr);
    EXPECT_EQ(symLookupSUEdef(tbl, "y"), nullptr);
}

// "v" and the number.  Appended rather than prepended: GCC 12 at -O3 warns
// falsely (-Wrestrict) on inserting a literal before a temporary string.
std::string numbered_name(int i) {
    std::string name = "v";
    name += std::to_string(i);
    return name;
}

TEST(SymbolTable, RecordsKeepTheirAddressesAsTheTableGrows) {
    symtable_t* tbl = new_table();
    std::vector<symbol_t*> syms;
    for (int i = 0; i < 3000; i++) {
        symbol_t* s = symInsertSymbol(tbl, numbered_name(i).c_str());
        s->value = i;
        syms.push_back(s);
    }
    for (int i = 0; i < 3000; i++) {
        const std::string name = numbered_name(i);
        ASSERT_EQ(symLookupSymbol(tbl, name.c_str()), syms[i]);
        ASSERT_EQ(syms[i]->value, i);
        ASSERT_EQ(std::string(syms[i]->name), name);
    }
}

TEST(SymbolTable, RemoveDropsOnlyThatSymbol) {
    symtable_t* tbl = new_table();
    symbol_t* a = symInsertSymbol(tbl, "a");
    a->declarator_list = list_create(sizeof(declarator_t));  // owned: freed on removal
    list_append(a->declarator_list);
    symbol_t* b = symInsertSymbol(tbl, "b");
    symInsertLabel(tbl, "a");
    EXPECT_EQ(symRemoveSymbol(tbl, "a"), 0);
    EXPECT_EQ(symLookupSymbol(tbl, "a"), nullptr);
    EXPECT_EQ(symLookupSymbol(tbl, "b"), b);
    EXPECT_NE(symLookupLabel(tbl, "a"), nullptr);
    EXPECT_EQ(symRemoveSymbol(tbl, "a"), -1);
}

TEST(MemberSearch, FindsMembersOfUnnamedInnerAggregates) {
    // struct outer { int a; struct { int b; union { int c; }; }; struct named n; int d; }
    SUEdef_t innermost{}, inner{}, named{}, outer{};
    innermost.type = SUE_UNION_TYPE;
    innermost.symbols = list_create(sizeof(symbol_t));
    symbol_t* c = add_member(innermost.symbols, "c");

    inner.type = SUE_STRUCT_TYPE;
    inner.symbols = list_create(sizeof(symbol_t));
    symbol_t* b = add_member(inner.symbols, "b");
    add_member(inner.symbols, "", &innermost);

    named.type = SUE_STRUCT_TYPE;
    named.symbols = list_create(sizeof(symbol_t));
    add_member(named.symbols, "hidden");

    outer.type = SUE_STRUCT_TYPE;
    outer.symbols = list_create(sizeof(symbol_t));
    symbol_t* a = add_member(outer.symbols, "a");
    add_member(outer.symbols, "", &inner);
    symbol_t* n = add_member(outer.symbols, "n", &named);
    symbol_t* d = add_member(outer.symbols, "d");

    EXPECT_EQ(symLookupSUEdefSymbol(&outer, "a"), a);
    EXPECT_EQ(symLookupSUEdefSymbol(&outer, "b"), b);
    EXPECT_EQ(symLookupSUEdefSymbol(&outer, "c"), c);
    EXPECT_EQ(symLookupSUEdefSymbol(&outer, "n"), n);
    EXPECT_EQ(symLookupSUEdefSymbol(&outer, "d"), d);
    // Members of a named member are reached through that member only.
    EXPECT_EQ(symLookupSUEdefSymbol(&outer, "hidden"), nullptr);
    EXPECT_EQ(symLookupSUEdefSymbol(&outer, "zz"), nullptr);
    EXPECT_EQ(symLookupSUEdefSymbol(&outer, ""), nullptr);
    EXPECT_EQ(symLookupSUEdefSymbol(&inner, "c"), c);
    // A tag that is only declared has no members.
    SUEdef_t forward{};
    EXPECT_EQ(symLookupSUEdefSymbol(&forward, "a"), nullptr);
    for (SUEdef_t* def : {&innermost, &inner, &named, &outer}) free_members(def->symbols);
}

TEST(MemberSearch, UnnamedPointerMembersAndSelfContainmentDoNotRecurseForever) {
    SUEdef_t s{};
    s.type = SUE_STRUCT_TYPE;
    s.symbols = list_create(sizeof(symbol_t));
    add_member(s.symbols, "", &s);  // what an incomplete tag can lead to
    symbol_t* ptr = add_member(s.symbols, "", &s);
    ptr->declarator_list = list_create(sizeof(declarator_t));
    static_cast<declarator_t*>(list_append(ptr->declarator_list))->type = POINTER_DECLARATOR;
    symbol_t* last = add_member(s.symbols, "last");
    EXPECT_EQ(symLookupSUEdefSymbol(&s, "last"), last);
    EXPECT_EQ(symLookupSUEdefSymbol(&s, "missing"), nullptr);
    free_members(s.symbols);
}

TEST(ParameterWalk, VisitsEveryParameterInOrder) {
    symbol_t f{};
    f.declarator_list = list_create(sizeof(declarator_t));
    auto* fd = static_cast<declarator_t*>(list_append(f.declarator_list));
    fd->type = FUNCTION_DECLARATOR;
    fd->arguments = list_create(sizeof(symbol_t));
    for (const char* n : {"p", "q", "r"}) add_member(fd->arguments, n);

    EXPECT_EQ(symSymbolFirstDeclarator(&f), fd);
    std::string seen;
    for (symbol_t* arg = symDeclaratorFirstArgument(fd); arg; arg = symDeclaratorNextArgument(arg)) seen += arg->name;
    EXPECT_EQ(seen, "pqr");

    symbol_t plain{};
    EXPECT_EQ(symSymbolFirstDeclarator(&plain), nullptr);
    declarator_t no_params{};
    no_params.type = FUNCTION_DECLARATOR;
    EXPECT_EQ(symDeclaratorFirstArgument(&no_params), nullptr);
    free_members(fd->arguments);
    free_declarator_list(f.declarator_list);
}

}  // namespace
