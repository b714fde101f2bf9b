#pragma once
// The parser's helpers and state (frontend/parsehelp.cpp), shared by the
// grammar's actions only: one module written in two sources, so the names
// keep the module-private underscore, inside a namespace of their own.
#include <cstddef>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "driver/cerror.h"
#include "driver/list.h"
#include "driver/ptrmap.h"
#include "frontend/cparse.tab.h"
#include "frontend/init.h"
#include "frontend/pcode.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"

namespace parsehelp {

// Trees and values the parser gave up during error recovery (see
// parsehelp.cpp).
struct keeper_t {
    std::vector<pcode_t*>* trees = new std::vector<pcode_t*>;
    std::vector<list_t*>* tree_lists = new std::vector<list_t*>;
    void push_back(pcode_t* p) { trees->push_back(p); }
    void push_back(list_t* l) { tree_lists->push_back(l); }
};
extern keeper_t abandoned;

// File-scope variables with the kind and number of the section current at
// their declaration, where they are placed when the file ends.
struct banked_section_t {
    section_type_t kind;
    unsigned section;
};

// Storage classes share the declaration-qualifier lists with the qualifiers;
// they are told apart by this offset.
const int kClassCode = 100;

struct specifier_t {
    type_t type;
    list_t* names;    // of basic_type_name_t
    list_t* quals;    // of int: qualifier_t codes
    list_t* members;  // member declarations: of symbol_t records
    int has_class;
    int resolved;
};

template <typename T>
T* _append(list_t* l) {
    T* slot = static_cast<T*>(list_append(l));
    if (!slot) post_error(100);
    return slot;
}

extern int in_sizeof_expression_flag;
extern std::vector<symtable_t*> parameter_scopes;
std::unordered_set<list_t*>& _parameter_lists();
void _keep_nodes(std::initializer_list<pcode_t*> nodes);
ptr_map_t<banked_section_t>& _banked_sections();
extern list_t* forest_in_generation;
extern list_t* function_symlist;
extern symbol_t* pending_head;
extern yy_function_observer_t function_observer;
unsigned _line();
list_t* _new_list(unsigned esize);
void* _zalloc(size_t size);
specifier_t* _specifier(type_t* t);
type_t* _new_specifier();
void _free_member_records(list_t* members);
void _free_specifier(type_t* t);
void _int_append(list_t** l, int v);
list_t* _int_list(int v);
void _specifier_add_name(type_t* t, basic_type_name_t n);
void _specifier_add_class(type_t* t, sclass_t c);
void _specifier_add_code(type_t* t, int code);
void _specifier_add_codes(type_t* t, const list_t* codes);
list_t* _codes_add(list_t* l, int code);
type_t* _resolve_specifier(type_t* t);
type_t* _specifier_from_codes(const list_t* codes);
type_t* _specifier_from_typedef(identifier_t id);
symbol_t* _new_abstract();
symbol_t* _new_declarator(identifier_t id);
void _free_names(list_t* names);
void _free_parameters(list_t* params);
void _free_declarators(list_t* list);
void _free_loose(symbol_t* s);
symbol_t* _add_pointer(symbol_t* s, list_t* codes);
symbol_t* _add_suffixes(symbol_t* s, list_t* suffixes);
list_t* _array_declarator(list_t* list, pcode_t* size);
void _open_parameter_scope();
void _close_parameter_scope();
void _recover_statement();
list_t* _function_declarator(list_t* params);
symbol_t* _complete_declarator(symbol_t* s);
symbol_t* _declare(const type_t* specifier, symbol_t* decl);
symbol_t* _declare_with_codes(const list_t* codes, symbol_t* decl);
void _free_initializer_list(list_t* l);
void _free_initializer(initializer_t* init);
void _finish_declarator(symbol_t* sym, initializer_t* init, sclass_t written);
symbol_t* _parameter(type_t* specifier, symbol_t* decl);
symbol_t* _parameter_with_codes(list_t* codes, symbol_t* decl);
list_t* _parameter_list_add(list_t* list, symbol_t* param);
type_t* _type_name(type_t* specifier, symbol_t* decl);
type_t* _sue_specifier(SUEdef_t* def);
SUEdef_t* _declare_tag(const char* name, SUE_type_t type);
SUEdef_t* _define_tag(SUEdef_t* def, const char* name, SUE_type_t type, list_t* members);
SUEdef_t* _reference_tag(identifier_t id, SUE_type_t type);
list_t* _add_enumerator(list_t* list, identifier_t id, pcode_t* value);
void _add_member(type_t* specifier, symbol_t* decl, int bits);
list_t* _take_members(list_t* list, type_t* specifier);
int _bit_field_width(pcode_t* p);
symbol_t* _function_head(const type_t* specifier, symbol_t* decl);
void _function_end(symbol_t* fsym, list_t* symlist, unsigned end_lineno);
void _recover_external();
void _end_of_program();
pcode_t* _defined_operand(pcode_t* p);
pcode_t* _member_access(pcode_t* p, identifier_t member, int op);
pcode_t* _primary_identifier(identifier_t id);
char* _join_strings(char* a, char* b);
char* _first_string(char* s);
pcode_t* _string_object(char* text);
pcode_t* _rvalue(pcode_t* p);
pcode_t* _call(pcode_t* p, list_t* args);
list_t* _argument(list_t* list, pcode_t* p);
pcode_t* _sizeof_value(pcode_t* p, unsigned lineno);
pcode_t* _sizeof_type(type_t* t, unsigned lineno);
initializer_t* _value_initializer(pcode_t* p);
initializer_t* _list_initializer(list_t* list);
list_t* _initializer_list_add(list_t* list, initializer_t* init);
void _emit_statement(pcode_t* p);

}  // namespace parsehelp
