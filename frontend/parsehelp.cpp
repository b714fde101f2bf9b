// The parser's helpers, which the grammar's actions (frontend/cparse.y) call:
// specifiers, declarators, declarations, tags, initialisers and expressions,
// with the parser's state beyond Bison's own.
#include "frontend/parsehelp.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "codegen/asmzk.h"
#include "driver/cerror.h"
#include "driver/label.h"
#include "frontend/array.h"
#include "frontend/compare.h"
#include "frontend/callgraph.h"
#include "frontend/conexpr.h"
#include "frontend/control.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/init.h"
#include "frontend/inter.h"
#include "frontend/pcode.h"
#include "frontend/size.h"
#include "frontend/struct.h"
#include "frontend/symtbl.h"
#include "preprocessor/cpp.h"
#include "preprocessor/macro.h"
#include "preprocessor/scan.h"

using namespace parsehelp;

namespace parsehelp {

// ---------------------------------------------------------------------------
// Parser state beyond Bison's own.

// Set while the operand of "sizeof" is parsed: the comma operator's left
// operand is then not evaluated.
int in_sizeof_expression_flag = 0;

// Function-declarator parameter scopes opened and not yet closed, innermost last.
std::vector<symtable_t*> parameter_scopes;

// Trees and values the parser gave up during error recovery.  They may share
// nodes with emitted trees, so they are kept rather than freed: in
// containers that are never destroyed, so that they stay reachable to the
// end.  The trees go with every other node at reset (pcode_reset); the lists
// that held trees (a forest, call arguments) go at reset too.
keeper_t abandoned;

// Parameter lists are named by declarators and by the argument trees of
// calls, and live as long as those: those not freed on the way (a loose
// declarator's) go when the compilation is reset.
std::unordered_set<list_t*>& _parameter_lists() {
    static auto& lists = *new std::unordered_set<list_t*>;
    return lists;
}

void _keep_nodes(std::initializer_list<pcode_t*> nodes) {
    for (pcode_t* p : nodes)
        if (p) abandoned.push_back(p);
}

// File-scope variables with the kind and number of the section current at
// their declaration, where they are placed when the file ends.
ptr_map_t<banked_section_t>& _banked_sections() {
    static auto& sections = *new ptr_map_t<banked_section_t>;
    return sections;
}

// The forest of the function being generated.
list_t* forest_in_generation = nullptr;

// The symbol list of the function body being parsed.
list_t* function_symlist = nullptr;

// A function whose head was taken but whose body has not begun: without a
// body it is not defined after all.
symbol_t* pending_head = nullptr;

// Observers for tests and tools.
yy_function_observer_t function_observer = nullptr;

unsigned _line() { return yylineno > 0 ? static_cast<unsigned>(yylineno) : 0; }

list_t* _new_list(unsigned esize) {
    list_t* l = list_create(esize);
    if (!l) post_error(100);
    return l;
}

void* _zalloc(size_t size) {
    void* p = calloc(1, size);
    if (!p) post_error(100);
    return p;
}

// ---------------------------------------------------------------------------
// Specifiers.  A specifier under construction is a type record followed by
// the keywords collected for it; the value stack holds the type record's
// address, which is also the specifier's.

specifier_t* _specifier(type_t* t) { return reinterpret_cast<specifier_t*>(t); }

type_t* _new_specifier() {
    auto* s = static_cast<specifier_t*>(_zalloc(sizeof(specifier_t)));
    return &s->type;
}

void _free_member_records(list_t* members) {
    if (!members) return;
    for (auto* m = static_cast<symbol_t*>(list_first(members)); m; m = static_cast<symbol_t*>(list_next(m)))
        free_declarator_list(m->declarator_list);
    list_free(members, nullptr);
}

void _free_specifier(type_t* t) {
    if (!t) return;
    specifier_t* s = _specifier(t);
    if (s->names) list_free(s->names, nullptr);
    if (s->quals) list_free(s->quals, nullptr);
    _free_member_records(s->members);
    free_type(&s->type);
    free(s);
}

void _int_append(list_t** l, int v) {
    if (!*l) *l = _new_list(sizeof(int));
    if (int* slot = _append<int>(*l)) *slot = v;
}

list_t* _int_list(int v) {
    list_t* l = nullptr;
    _int_append(&l, v);
    return l;
}

void _specifier_add_name(type_t* t, basic_type_name_t n) {
    specifier_t* s = _specifier(t);
    if (!s->names) s->names = _new_list(sizeof(basic_type_name_t));
    if (auto* slot = _append<basic_type_name_t>(s->names)) *slot = n;
}

// Whether the specifier's own keywords include `name`.
int _specifier_names(const type_t* t, basic_type_name_t name) {
    const list_t* names = reinterpret_cast<const specifier_t*>(t)->names;
    for (auto* n = names ? static_cast<const basic_type_name_t*>(list_first(names)) : nullptr; n;
         n = static_cast<const basic_type_name_t*>(list_next(n)))
        if (*n == name) return 1;
    return 0;
}

// Whether the specifier says signed: with the keyword, or by a type name
// whose own declaration did.  The type alone cannot tell, as it leaves
// signed int and int alike.
int _specifier_says_signed(const type_t* t) {
    if (_specifier_names(t, SIGNED_TYPE_NAME)) return 1;
    return t->typedef_def && t->typedef_def->storage_class == TYPEDEF_CLASS && t->typedef_def->bit_field.signed_flag;
}

void _specifier_add_class(type_t* t, sclass_t c) {
    specifier_t* s = _specifier(t);
    if (s->has_class) {
        post_error(1088);
        return;
    }
    s->has_class = 1;
    s->type.storage_class = c;
}

// A qualifier or storage-class code of a declaration-qualifier list.
void _specifier_add_code(type_t* t, int code) {
    if (code >= kClassCode)
        _specifier_add_class(t, static_cast<sclass_t>(code - kClassCode));
    else
        _int_append(&_specifier(t)->quals, code);
}

void _specifier_add_codes(type_t* t, const list_t* codes) {
    if (!codes) return;
    for (auto* c = static_cast<const int*>(list_first(codes)); c; c = static_cast<const int*>(list_next(c)))
        _specifier_add_code(t, *c);
}

// Adds a code to a declaration-qualifier list; a second storage class is refused.
list_t* _codes_add(list_t* l, int code) {
    if (code >= kClassCode && l) {
        for (auto* c = static_cast<const int*>(list_first(l)); c; c = static_cast<const int*>(list_next(c)))
            if (*c >= kClassCode) {
                post_error(1088);
                return l;
            }
    }
    _int_append(&l, code);
    return l;
}

// Resolves a list of qualifier codes.  `named_range` and `named_location`
// tell whether "near"/"far" and "ram"/"rom" were written.
void _resolve_quals(const list_t* codes, squalifier_t* q, slocation_t* l, srange_t* r, bool* named_range,
                    bool* named_location) {
    list_t* quals = list_create(sizeof(qualifier_t));
    if (!quals) post_error(100);
    bool nr = false, nl = false;
    if (codes)
        for (auto* c = static_cast<const int*>(list_first(codes)); c; c = static_cast<const int*>(list_next(c))) {
            if (auto* slot = _append<qualifier_t>(quals)) *slot = static_cast<qualifier_t>(*c);
            if (*c == NEAR_QUALIFIER || *c == FAR_QUALIFIER) nr = true;
            if (*c == RAM_QUALIFIER || *c == ROM_QUALIFIER) nl = true;
        }
    resolve_qualifiers(quals, q, l, r);
    list_free(quals, nullptr);
    if (named_range) *named_range = nr;
    if (named_location) *named_location = nl;
}

// The last declarator of a leading run of pointers: where a pointer type
// keeps its own attributes.
declarator_t* _own_pointer(const list_t* list) {
    declarator_t* d = get_first_declarator(list);
    if (!d || d->type != POINTER_DECLARATOR) return nullptr;
    for (auto* n = static_cast<declarator_t*>(list_next(d)); n && n->type == POINTER_DECLARATOR;
         n = static_cast<declarator_t*>(list_next(n)))
        d = n;
    return d;
}

// Turns the collected keywords into the type's base type and attributes.
type_t* _resolve_specifier(type_t* t) {
    specifier_t* s = _specifier(t);
    if (s->resolved) return t;
    s->resolved = 1;
    if (s->names) {
        t->basetype = resolve_basetype(s->names);
    } else if (!t->SUE_def && !t->typedef_def && t->basetype == NO_TYPE) {
        t->basetype = INT_TYPE;  // qualifiers or storage classes alone
    }
    squalifier_t q;
    slocation_t l;
    srange_t r;
    bool named_range, named_location;
    _resolve_quals(s->quals, &q, &l, &r, &named_range, &named_location);
    if (declarator_t* own = _own_pointer(t->declarator_list)) {
        // A type name of pointer type: the qualifiers are the pointer's own.
        if (q != NO_SQUAL) own->qualifier = q;
        if (named_location) own->location = l;
        if (named_range) own->range = r;
    } else if (t->typedef_def) {
        if (q != NO_SQUAL) t->qualifier = q;
        if (named_location) t->location = l;
        if (named_range) t->range = r;
    } else {
        t->qualifier = q;
        t->location = l;
        t->range = r;
    }
    return t;
}

type_t* _specifier_from_codes(const list_t* codes) {
    type_t* t = _new_specifier();
    _specifier_add_codes(t, codes);
    return _resolve_specifier(t);
}

// A type name used as a specifier: a copy of its type.
type_t* _specifier_from_typedef(identifier_t id) {
    type_t* t = _new_specifier();
    symbol_t* sym = id.symbol ? id.symbol : intLookupSymbol(id.name);
    free(id.name);
    if (sym) {
        get_symbol_type(t, sym);
        t->storage_class = NO_CLASS;
        t->typedef_def = sym;
    } else {
        t->basetype = INT_TYPE;
    }
    return t;
}

// ---------------------------------------------------------------------------
// Declarators.  A declarator under construction is a loose symbol record
// (in no table) holding the name, the line and the declarator list.

// A pointer binds closer than any suffix already seen, so each "*" goes
// just after the last array or function declarator.  The pointers that
// follow the last suffix are kept apart, newest first, until the next suffix
// or the end of the declarator: building a declarator stays linear in its
// length however its pointers and suffixes alternate.
struct loose_t {
    symbol_t sym;
    list_t* pending;  // of declarator_t: pointers after the last suffix, outermost first
};

loose_t* _loose(symbol_t* s) { return reinterpret_cast<loose_t*>(s); }

symbol_t* _new_abstract() {
    auto* l = static_cast<loose_t*>(_zalloc(sizeof(loose_t)));
    l->sym.lineno = _line();
    return &l->sym;
}

symbol_t* _new_declarator(identifier_t id) {
    symbol_t* s = _new_abstract();
    symCopyName(s->name, id.name);
    s->lineno = id.lineno;
    free(id.name);
    return s;
}

// Puts the pending pointers in their place at the end of the list.
symbol_t* _settle(symbol_t* s) {
    loose_t* l = _loose(s);
    if (l->pending) {
        s->declarator_list = merge_declarator_lists(s->declarator_list, l->pending);
        l->pending = nullptr;
    }
    return s;
}

void _free_names(list_t* names) {
    if (!names) return;
    list_free(names, [](void* e) { free(*static_cast<char**>(e)); });
}

list_t* _new_parameter_list() {
    list_t* list = _new_list(sizeof(symbol_t));
    if (list) _parameter_lists().insert(list);
    return list;
}

void _free_parameters(list_t* params) {
    if (params) _parameter_lists().erase(params);
    _free_member_records(params);
}

// Frees a declarator list together with the parameter lists its function
// declarators still own.
void _free_declarators(list_t* list) {
    for (declarator_t* d = get_first_declarator(list); d; d = static_cast<declarator_t*>(list_next(d)))
        if (d->arguments) {
            _free_parameters(d->arguments);
            d->arguments = nullptr;
        }
    free_declarator_list(list);
}

void _free_loose(symbol_t* s) {
    if (!s) return;
    _settle(s);
    _free_declarators(s->declarator_list);
    free(s);
}

// Once a declared symbol shares the parameter lists, the loose record no
// longer owns them.
void _disown_parameters(symbol_t* s) {
    for (declarator_t* d = get_first_declarator(s->declarator_list); d; d = static_cast<declarator_t*>(list_next(d)))
        d->arguments = nullptr;
}

// "*" with its qualifiers.
symbol_t* _add_pointer(symbol_t* s, list_t* codes) {
    loose_t* l = _loose(s);
    if (!l->pending) l->pending = _new_list(sizeof(declarator_t));
    auto* d = static_cast<declarator_t*>(list_insert(l->pending));
    if (!d) post_error(100);
    if (d) {
        d->type = POINTER_DECLARATOR;
        if (codes) {
            _resolve_quals(codes, &d->qualifier, &d->location, &d->range, nullptr, nullptr);
        } else {
            d->range = intGetDefaultRamRange();
        }
    }
    if (codes) list_free(codes, nullptr);
    return s;
}

// Suffixes (array and function declarators) go after everything already there.
symbol_t* _add_suffixes(symbol_t* s, list_t* suffixes) {
    if (!suffixes) return s;
    _settle(s);
    s->declarator_list = merge_declarator_lists(s->declarator_list, suffixes);
    return s;
}

list_t* _array_declarator(list_t* list, pcode_t* size) {
    if (!list) list = _new_list(sizeof(declarator_t));
    auto* d = _append<declarator_t>(list);
    if (!d) return list;
    d->type = ARRAY_DECLARATOR;
    d->range = intGetDefaultRamRange();
    if (!size) {
        d->isIncompleteArrayType = 1;
        return list;
    }
    constant_t c = constant_expression(size);
    // A negative size would wrap to an absurd count.
    if (!is_integral_constant(c) || get_signed_constant_value(c) < 0)
        post_error(1004);
    else
        d->ecount = get_integral_constant_value(c);
    return list;
}

// "(" opens the parameter scope of a function declarator...
void _open_parameter_scope() {
    intEnterFunctionScope();
    parameter_scopes.push_back(get_current_symtbl());
}

// ... and ")" closes it again: the parameters are loose records until a
// definition declares them in its body's own scope.  Only the innermost open
// list still has the layer's flag set; an outer one is popped directly.
void _close_parameter_scope() {
    if (parameter_scopes.empty()) return;
    symtable_t* mine = parameter_scopes.back();
    parameter_scopes.pop_back();
    intEndFunctionScope();
    if (get_current_symtbl() == mine) pop_symtbl();
}

// After a syntax error inside a statement: parameter lists never span
// statements, so any still open were cut short by the error.
void _recover_statement() {
    while (!parameter_scopes.empty()) _close_parameter_scope();
    in_sizeof_expression_flag = 0;
}

list_t* _function_declarator(list_t* params) {
    list_t* list = _new_list(sizeof(declarator_t));
    auto* d = _append<declarator_t>(list);
    if (!d) return list;
    d->type = FUNCTION_DECLARATOR;
    d->location = ROM_LOCATION;
    d->range = intGetDefaultRomRange();
    if (!params) return list;
    d->prototype_flag = 1;
    // "(void)": a prototype without parameters.
    auto* first = static_cast<symbol_t*>(list_first(params));
    if (params->count == 1 && first && !first->declarator_list && first->basetype == VOID_TYPE &&
        first->internal_flag) {
        _free_parameters(params);
        return list;
    }
    d->arguments = params;
    return list;
}

// Memory qualifiers pass outward through array levels: an array takes the
// attributes of the pointer or array that follows it.
void _set_array_qualifiers_from_end(std::vector<declarator_t*>& run) {
    for (size_t i = run.size(); i-- > 0;) {
        auto* next = static_cast<declarator_t*>(list_next(run[i]));
        if (!next || next->type == FUNCTION_DECLARATOR) continue;
        run[i]->qualifier = next->qualifier;
        run[i]->range = next->range;
        run[i]->location = next->location;
    }
}

}  // namespace parsehelp

void set_array_declarator_qualifiers(declarator_t* decl) {
    // Iterative, so that thousands of array levels need no deep recursion.
    std::vector<declarator_t*> run;
    run.push_back(decl);
    for (auto* n = static_cast<declarator_t*>(list_next(decl)); n && n->type == ARRAY_DECLARATOR;
         n = static_cast<declarator_t*>(list_next(n)))
        run.push_back(n);
    _set_array_qualifiers_from_end(run);
}

void yyset_function_observer(yy_function_observer_t observer) { function_observer = observer; }

namespace parsehelp {
void _no_function(symbol_t*, list_t*, list_t*, int, symbol_t*) {}
void _no_data(symbol_t*, list_t*) {}
bool _no_section(const char*, section_type_t, int, int, int, unsigned, unsigned*) { return false; }
bool _no_section_gpr_bank(section_type_t, unsigned, unsigned*) { return false; }
unsigned _no_current_section(section_type_t) { return 0; }
void _no_return_to_section(section_type_t, unsigned) {}
void _no_source_file_begin(const char*, int) {}
void _no_source_file_end() {}
void _no_listing(int, int) {}
symbol_t* _no_temporary_area() { return nullptr; }
bool _no_is_temporary_area(const symbol_t*) { return false; }
bool _no_reference_pending(const symbol_t*) { return false; }
void _no_reserve_data(symbol_t*) {}
const yy_backend_t no_backend = {_no_function,          _no_data,
                                 _no_section,           _no_section_gpr_bank,
                                 _no_current_section,   _no_return_to_section,
                                 _no_source_file_begin, _no_source_file_end,
                                 _no_listing,           _no_temporary_area,
                                 _no_is_temporary_area, _no_reference_pending,
                                 _no_reserve_data};
const yy_backend_t* backend = &no_backend;
}  // namespace parsehelp

void yyset_backend(const yy_backend_t* b) { backend = b ? b : &no_backend; }
const yy_backend_t* yyget_backend() { return backend; }

namespace parsehelp {

symbol_t* _complete_declarator(symbol_t* s) {
    _settle(s);
    declarator_t* first = get_first_declarator(s->declarator_list);
    if (first && first->type == ARRAY_DECLARATOR) set_array_declarator_qualifiers(first);
    return s;
}

// ---------------------------------------------------------------------------
// Declaring.

// Gives every level without a location data memory and every level without
// a range the default range of its memory.
void _default_attributes(type_t* t) {
    for (declarator_t* d = get_first_declarator(t->declarator_list); d; d = static_cast<declarator_t*>(list_next(d))) {
        if (d->type == FUNCTION_DECLARATOR) {
            d->location = ROM_LOCATION;
            if (d->range == NO_RANGE) d->range = intGetDefaultRomRange();
            continue;
        }
        if (d->location == NO_LOCATION) d->location = RAM_LOCATION;
        if (d->range == NO_RANGE)
            d->range = d->location == ROM_LOCATION ? intGetDefaultRomRange() : intGetDefaultRamRange();
    }
    if (t->location == NO_LOCATION) t->location = RAM_LOCATION;
    if (t->range == NO_RANGE)
        t->range = t->location == ROM_LOCATION ? intGetDefaultRomRange() : intGetDefaultRamRange();
}

// The specifier's type merged with a copy of the declarator's levels.
void _object_type(const type_t* specifier, symbol_t* decl, type_t* out) {
    _settle(decl);
    copy_type(out, specifier);
    out->declarator_list = merge_declarator_lists(copy_declarator_list(decl->declarator_list), out->declarator_list);
    _default_attributes(out);
}

bool _at_file_scope() { return get_current_symtbl() == get_global_symtbl(); }

// The class the intermediate layer will give a declaration, for comparing a
// redeclaration with the symbol already there.
sclass_t _effective_class(const type_t* t, bool to_file_scope) {
    if (t->storage_class != NO_CLASS) return t->storage_class;
    if (is_type_function(t) || to_file_scope) return EXTERN_CLASS;
    return intGetDefaultStorageClass();
}

// The compiler declares main itself (with no source line), only so that
// start-up code can name it; the program's own declaration, whatever it
// returns and takes, is the one that counts.
bool _is_predeclared_main(const symbol_t* sym) {
    return sym->lineno == 0 && strcmp(sym->name, "main") == 0 && is_symbol_function(sym);
}

// The declare action: the declarator `decl` with the specifier `specifier`.
// Returns the symbol in the table, or null.  `decl` stays the caller's.
symbol_t* _declare(const type_t* specifier, symbol_t* decl) {
    intEndFunctionScope();
    if (!specifier || !decl) return nullptr;
    type_t t;
    _object_type(specifier, decl, &t);
    // Program memory is written once, with the program: an object there is
    // static storage whatever the locals switch or the class written says.
    if (!_at_file_scope() && !is_type_function(&t) && get_type_location(&t) == ROM_LOCATION &&
        (t.storage_class == NO_CLASS || t.storage_class == AUTO_CLASS || t.storage_class == REGISTER_CLASS))
        t.storage_class = STATIC_CLASS;
    const bool is_extern = t.storage_class == EXTERN_CLASS;
    symbol_t* old = is_extern ? intLookupGlobal(decl->name) : intLookupInnerSymbol(decl->name);
    symbol_t* sym;
    if (old && _is_predeclared_main(old) && is_type_function(&t)) {
        // The program's own prototype of main replaces the compiler's.
        sym = old;
        const sclass_t sclass = _effective_class(&t, true);
        set_symbol_type(&t, sym);
        sym->storage_class = sclass;
        sym->lineno = decl->lineno;
        sym->type = BASIC_SYM_TYPE;
        process_function_parameters(sym);
        old = nullptr;  // the symbol shares the declarator's parameter lists now
    } else if (old) {
        symbol_t probe{};
        symCopyName(probe.name, decl->name);
        set_symbol_type(&t, &probe);
        probe.storage_class = _effective_class(&t, is_extern || _at_file_scope());
        compare_symbols_error_t r = compare_symbols(old, &probe, 0);
        free_declarator_list(probe.declarator_list);
        if (r == CS_TYPE_ERROR)
            post_error(1098, decl->name);
        else if (r != CS_NO_ERROR)
            post_error(1079, decl->name);
        // A redeclared function keeps its first parameter list; the new one
        // may already be named by trees, so it is kept (until reset) rather
        // than freed.
        sym = intVariable(decl->name, &t, is_extern, is_extern);
        // A symbol the compiler made itself takes the line where the source
        // first declares it.
        if (sym && sym->lineno == 0) sym->lineno = decl->lineno;
    } else {
        sym = intVariable(decl->name, &t, is_extern, is_extern);
        if (sym) {
            sym->lineno = decl->lineno;
            sym->type = t.storage_class == TYPEDEF_CLASS ? TYPEDEF_SYM_TYPE : BASIC_SYM_TYPE;
            // A type name remembers the keyword for the bit fields declared with it.
            if (t.storage_class == TYPEDEF_CLASS) sym->bit_field.signed_flag = _specifier_says_signed(specifier);
            if (is_symbol_function(sym)) process_function_parameters(sym);
        }
    }
    free_type(&t);
    // A new symbol shares the parameter lists; a redeclaration leaves them
    // with the declarator, which frees them.
    if (!old) _disown_parameters(decl);
    return sym;
}

symbol_t* _declare_with_codes(const list_t* codes, symbol_t* decl) {
    type_t* specifier = _specifier_from_codes(codes);
    symbol_t* sym = _declare(specifier, decl);
    _free_specifier(specifier);
    return sym;
}

void _free_initializer_contents(initializer_t* init);

void _free_initializer_list(list_t* l) {
    if (!l) return;
    for (auto* i = static_cast<initializer_t*>(list_first(l)); i; i = static_cast<initializer_t*>(list_next(i)))
        _free_initializer_contents(i);
    list_free(l, nullptr);
}

void _free_initializer_contents(initializer_t* init) {
    if (init->value) abandoned.push_back(init->value);
    _free_initializer_list(init->list);
}

void _free_initializer(initializer_t* init) {
    if (!init) return;
    _free_initializer_contents(init);
    free(init);
}

// The final action of a declarator: the initialiser and the data bank.
// `written` is the storage class the declaration wrote.
void _finish_declarator(symbol_t* sym, initializer_t* init, sclass_t written) {
    if (!sym) {
        _free_initializer(init);
        return;
    }
    const bool file_scope = _at_file_scope();
    if (!is_symbol_function(sym)) {
        // Sizes are 32-bit: a larger one would wrap to a small, wrong size.
        const type_t view = symbol_type_view(sym);
        if (SizeofTypeWide(&view) > UINT32_MAX) post_error(1132, sym->name);
    }
    if (init) {
        if (sym->storage_class == TYPEDEF_CLASS || is_symbol_function(sym) || sym->initializer.type != NO_INITIALIZER) {
            if (sym->storage_class == TYPEDEF_CLASS || is_symbol_function(sym))
                yyerror("cannot initialize '%s'", sym->name);
            else
                post_error(1020, sym->name);
            _free_initializer(init);
            init = nullptr;
        } else {
            sym->initializer = *init;
            free(init);
            // An object that C makes automatic is initialised on every entry,
            // wherever it lives; only a written "static" keeps the value once.
            // One in program memory cannot be written at run time: its value
            // is data, as a static's is.
            if (!file_scope && written != STATIC_CLASS && written != EXTERN_CLASS &&
                get_symbol_location(sym) != ROM_LOCATION)
                process_local_initializer(sym, sym->lineno);
            else
                process_global_initializer(sym);
        }
    }
    if (sym->storage_class == TYPEDEF_CLASS || sym->storage_class == AUTO_CLASS || sym->reference_flag ||
        is_symbol_function(sym))
        return;
    // Static only because locals are: one copy for every activation.
    if (!file_scope && written != STATIC_CLASS && written != EXTERN_CLASS && sym->storage_class == STATIC_CLASS &&
        get_symbol_location(sym) == RAM_LOCATION)
        note_static_storage(intGetCurrentFunction());
    const bool initialised = sym->initializer.type != NO_INITIALIZER;
    const bool in_rom = get_symbol_location(sym) != RAM_LOCATION;
    const section_type_t kind = in_rom ? SCN_ROMDATA : initialised ? SCN_IDATA : SCN_UDATA;
    // File-scope objects are placed when the file ends, when another section
    // may be current: each goes to the section current at its first
    // declaration of that kind (a named or absolute one a pragma chose).
    if (file_scope) {
        const banked_section_t* had = _banked_sections().find(sym);
        if (!had || had->kind != kind)
            _banked_sections().set(sym, banked_section_t{kind, backend->current_section(kind)});
    }
    if (in_rom) return;
    // A local is placed now, before its function's code is generated, so
    // that the code knows which objects share its bank.
    if (!file_scope) backend->reserve_data(sym);
    const int bank = initialised ? intGetCurrentIDataBank() : intGetCurrentUDataBank();
    if (bank == -1 || sym->knowBank) return;
    sym->knowBank = 1;
    sym->bankNum = static_cast<unsigned>(bank);
    sym->bank_type = initialised ? intGetCurrentIDataBankType() : intGetCurrentUDataBankType();
    // Code selects that bank by number: the variable must be placed in the
    // section that has it, whatever an earlier declaration chose.
    if (file_scope) _banked_sections().set(sym, banked_section_t{kind, backend->current_section(kind)});
}

// ---------------------------------------------------------------------------
// Parameters.

// A parameter declaration: the loose record takes the full type.
symbol_t* _parameter(type_t* specifier, symbol_t* decl) {
    if (!decl) decl = _new_abstract();
    if (!specifier) return decl;
    type_t t;
    _object_type(specifier, decl, &t);
    if (t.storage_class == NO_CLASS) t.storage_class = intAreLocalsStatic() ? STATIC_CLASS : AUTO_CLASS;
    // t shares the parameter lists of the declarator's function levels (a
    // parameter that is a function pointer): they pass to the parameter, and
    // must not be freed with the declarator's own list.
    _disown_parameters(decl);
    free_declarator_list(decl->declarator_list);
    decl->declarator_list = nullptr;
    set_symbol_type(&t, decl);
    // The copy shares the parameter lists of t's function declarators, which
    // now belong to the parameter.
    free_declarator_list(t.declarator_list);
    decl->type = BASIC_SYM_TYPE;
    if (decl->name[0] == '\0') {
        char* name = newtempparamname();
        symCopyName(decl->name, name);
        free(name);
        decl->internal_flag = 1;  // unnamed
    }
    return decl;
}

symbol_t* _parameter_with_codes(list_t* codes, symbol_t* decl) {
    type_t* specifier = _specifier_from_codes(codes);
    list_free(codes, nullptr);
    symbol_t* p = _parameter(specifier, decl);
    _free_specifier(specifier);
    return p;
}

list_t* _parameter_list_add(list_t* list, symbol_t* param) {
    if (!list) list = _new_parameter_list();
    if (auto* slot = _append<symbol_t>(list)) {
        *slot = *param;  // the record moves into the list
        param->declarator_list = nullptr;
    }
    free(param);
    return list;
}

// ---------------------------------------------------------------------------
// Type names.

type_t* _type_name(type_t* specifier, symbol_t* decl) {
    type_t* t = _new_specifier();
    if (decl) {
        _object_type(specifier, decl, t);
        _free_loose(decl);
    } else {
        copy_type(t, specifier);
        _default_attributes(t);
    }
    t->storage_class = intGetDefaultStorageClass();
    _specifier(t)->resolved = 1;
    return t;
}

// ---------------------------------------------------------------------------
// Structures, unions and enumerations.

type_t* _sue_specifier(SUEdef_t* def) {
    type_t* t = _new_specifier();
    if (def && def->type != SUE_ENUM_TYPE) {
        t->basetype = STRUCT_TYPE;
        t->SUE_def = def;
    } else {
        // An enumeration type is an int.
        t->basetype = INT_TYPE;
    }
    _specifier(t)->resolved = 0;
    return t;
}

// The tag of a definition, declared before its members.
SUEdef_t* _declare_tag(const char* name, SUE_type_t type) {
    if (symtable_t* tbl = get_current_symtbl()) {
        SUEdef_t* def = symLookupSUEdef(tbl, name);
        if (def && def->type != type) {
            // A tag only declared so far is redeclared as another kind; one
            // already defined does not match the definition.
            post_error(def->symbols ? 1089 : 1098, name);
            return nullptr;
        }
        if (def) return def;
    }
    return intSUEdef(name, type, nullptr);
}

// Completes a definition with its members.
SUEdef_t* _define_tag(SUEdef_t* def, const char* name, SUE_type_t type, list_t* members) {
    if (!members) members = _new_list(sizeof(symbol_t));
    if (!def) {
        // The tag was refused: the members still get a definition of their own.
        char* gen = type == SUE_ENUM_TYPE ? newtempenumtag() : newtempstructtag();
        def = intSUEdef(gen, type, members);
        free(gen);
        return def;
    }
    if (def->symbols) {
        if (compare_suedef_symbols(def->symbols, members, 1) != 0) post_error(1089, name);
        _free_member_records(members);
        return def;
    }
    return intSUEdef(def->name, type, members);
}

SUEdef_t* _reference_tag(identifier_t id, SUE_type_t type) {
    SUEdef_t* def = intLookupSUEdef(id.name);
    if (def && def->type != type) {
        post_error(1089, id.name);
        def = nullptr;
    } else if (!def) {
        if (type == SUE_ENUM_TYPE)
            yyerror("reference to undefined enumeration tag '%s'", id.name);
        else
            def = intSUEdef(id.name, type, nullptr);
    }
    free(id.name);
    return def;
}

// The enumerators of one definition: records of the declared constants, so
// that the definition has members, and the value the next one takes.
list_t* _add_enumerator(list_t* list, identifier_t id, pcode_t* value) {
    if (!list) list = _new_list(sizeof(symbol_t));
    int32_t v = 0;
    if (auto* last = static_cast<symbol_t*>(list_last(list))) v = last->value + 1;
    if (value) v = static_cast<int32_t>(get_integral_constant_value(constant_expression(value)));
    if (intLookupInnerSymbol(id.name)) {
        post_error(1020, id.name);
    } else {
        type_t t{};
        t.basetype = INT_TYPE;
        t.qualifier = CONST_SQUAL;
        t.location = RAM_LOCATION;
        t.range = intGetDefaultRamRange();
        if (symbol_t* sym = intVariable(id.name, &t, 0, 1)) {
            sym->type = ENUM_SYM_TYPE;
            sym->value = v;
            sym->lineno = id.lineno;
            if (auto* rec = _append<symbol_t>(list)) {
                symCopyName(rec->name, id.name);
                rec->type = ENUM_SYM_TYPE;
                rec->basetype = INT_TYPE;
                rec->qualifier = CONST_SQUAL;
                rec->value = v;
            }
        }
    }
    free(id.name);
    return list;
}

// A member declarator with the member specifier.
void _add_member(type_t* specifier, symbol_t* decl, int bits) {
    specifier_t* s = _specifier(specifier);
    if (!decl) decl = _new_abstract();
    type_t t;
    _object_type(specifier, decl, &t);
    t.storage_class = NO_CLASS;
    symbol_t rec{};
    symCopyName(rec.name, decl->name);
    rec.lineno = decl->lineno;
    set_symbol_type(&t, &rec);
    free_type(&t);
    _disown_parameters(decl);
    _free_loose(decl);
    rec.type = BASIC_SYM_TYPE;
    if (bits >= 0) {
        rec.type = BITFIELD_SYM_TYPE;
        rec.bit_field.number_of_bits = static_cast<uint32_t>(bits);
        if (!is_integral(&rec)) post_error(1106);
        rec.bit_field.signed_flag = _specifier_says_signed(specifier);
    }
    if (!s->members) s->members = _new_list(sizeof(symbol_t));
    if (auto* slot = _append<symbol_t>(s->members))
        *slot = rec;
    else
        free_declarator_list(rec.declarator_list);
}

// Moves the members of a finished member declaration onto the list.
list_t* _take_members(list_t* list, type_t* specifier) {
    specifier_t* s = _specifier(specifier);
    list_t* members = s->members;
    s->members = nullptr;
    _free_specifier(specifier);
    if (!members) return list;
    if (!list) return members;
    for (auto* m = static_cast<symbol_t*>(list_first(members)); m; m = static_cast<symbol_t*>(list_next(m)))
        if (auto* slot = _append<symbol_t>(list)) {
            *slot = *m;
            m->declarator_list = nullptr;
        }
    list_free(members, nullptr);
    return list;
}

int _bit_field_width(pcode_t* p) {
    constant_t c = constant_expression(p);
    if (!is_integral_constant(c)) return 0;
    return static_cast<int>(get_integral_constant_value(c));
}

// ---------------------------------------------------------------------------
// Functions.

// The function head; null when the definition is refused (the caller then
// recovers as from a syntax error).
symbol_t* _function_head(const type_t* specifier, symbol_t* decl) {
    type_t* implicit = nullptr;
    if (!specifier) specifier = implicit = _specifier_from_codes(nullptr);
    type_t t;
    _object_type(specifier, decl, &t);
    if (implicit) _free_specifier(implicit);
    symbol_t* sym = intLookupGlobal(decl->name);
    if (!is_type_function(&t)) {
        free_type(&t);
        post_error(1092, yy_token_description().c_str());
        return nullptr;
    }
    if (!sym) {
        // Defined before its first use: the definition is the prototype.
        sym = intVariable(decl->name, &t, 1, 0);
    } else {
        // Used before this definition with no prototype in view: the calls
        // were compiled on a guess (2006 at each), which this may not match.
        if (sym->implicit_flag) post_error(2000, sym->name);
        declarator_t* od = get_first_declarator(sym->declarator_list);
        if (od && od->defined_flag) {
            free_type(&t);
            post_error(1020, sym->name);
            return nullptr;
        }
        if (!is_symbol_function(sym)) {
            free_type(&t);
            post_error(1092, yy_token_description().c_str());
            return nullptr;
        }
        const bool predeclared_main = _is_predeclared_main(sym);
        type_t old = symbol_type_view(sym);
        if (!predeclared_main && compare_function_types(&old, &t) != 0) post_error(1077, sym->name);
        update_prototype_parameter_aliases(sym, get_first_declarator(t.declarator_list));
        // The definition's own parameters are the ones the body sees; the
        // prototype's stay alive (until reset) for whatever was linked to them.
        const sclass_t sclass = sym->storage_class;
        set_symbol_type(&t, sym);
        if (t.storage_class == NO_CLASS) sym->storage_class = sclass;
    }
    free_type(&t);
    if (!sym) return nullptr;
    _disown_parameters(decl);
    sym->lineno = decl->lineno;
    sym->reference_flag = 0;
    if (declarator_t* d = get_first_declarator(sym->declarator_list)) d->defined_flag = 1;
    pending_head = sym;
    create_function_label_list();
    intBeginFunction(sym, decl->lineno);
    type_t rt;
    get_function_return_type(&rt, sym);
    set_current_function_return_type(&rt);
    free_type(&rt);
    return sym;
}

void _function_end(symbol_t* fsym, list_t* symlist, unsigned end_lineno) {
    symbol_t* exit_label = newtemp_label(nullptr);
    if (exit_label) {
        pcode_t* lab = new_pcode(I_LABEL, nullptr, nullptr, end_lineno);
        if (lab) {
            lab->label = exit_label;
            exit_label->destination = lab;
        }
        intEmitTree(lab);
    }
    intEmitTree(new_pcode(I_RET, nullptr, nullptr, end_lineno));
    list_t* forest = intEndFunction(end_lineno);
    // Held here while the code generator works on it, for the reset to free
    // should a fatal error abandon the compilation meanwhile.
    forest_in_generation = forest;
    if (function_observer) function_observer(fsym, forest, symlist);
    process_function_definition(fsym, forest, symlist, intGetVarOffset(), fsym->lineno, end_lineno, exit_label);
    forest_in_generation = nullptr;
    // The function is written: its trees go, unless an observer may look at
    // them after the parse, or temporaries still wait for a statement's end
    // (after a syntax error) and name nodes of the forest.
    if (function_observer || intHasPendingTemporaries()) {
        abandoned.push_back(forest);
        intKeepBlockScopes();
    } else {
        free_pcode_forest(forest);
        // Its scopes go too, but for a record the object file still waits
        // for (a block-level extern used and defined nowhere yet).
        intFreeBlockScopes(backend->reference_pending);
    }
}

// After a syntax error at the outermost level: back to the file scope with
// no function open.
void _recover_external() {
    if (pending_head) {
        if (declarator_t* d = get_first_declarator(pending_head->declarator_list)) d->defined_flag = 0;
        pending_head->reference_flag = 1;
        pending_head = nullptr;
    }
    parameter_scopes.clear();
    intEndFunctionScope();
    while (get_current_symtbl() && get_current_symtbl() != get_global_symtbl()) pop_symtbl();
    if (intGetCurrentFunction()) {
        if (list_t* forest = intEndFunction(_line())) abandoned.push_back(forest);
    }
    intKeepBlockScopes();
    in_sizeof_expression_flag = 0;
}

// The end of the input: what every file-scope symbol still needs.
void _end_of_program() {
    check_interrupt_functions();
    check_recursion_under_static_locals();
    list_t* globals = get_global_symlist();
    if (!globals) return;
    for (auto** slot = static_cast<symbol_t**>(list_first(globals)); slot;
         slot = static_cast<symbol_t**>(list_next(slot))) {
        symbol_t* sym = *slot;
        if (sym->type == ENUM_SYM_TYPE || sym->storage_class == TYPEDEF_CLASS) continue;
        if (backend->is_temporary_area(sym)) continue;  // placed when code generation ends
        if (is_symbol_function(sym)) {
            declarator_t* d = get_first_declarator(sym->declarator_list);
            if (sym->storage_class == STATIC_CLASS && d && !d->defined_flag) post_error(1087, sym->name);
            continue;
        }
        // Initialised symbols had theirs processed when declared.
        if (sym->initializer.type == NO_INITIALIZER) process_global_initializer(sym);
        const section_type_t kind = get_symbol_location(sym) != RAM_LOCATION ? SCN_ROMDATA
                                    : sym->initvalue_list                    ? SCN_IDATA
                                                                             : SCN_UDATA;
        const banked_section_t* banked = _banked_sections().find(sym);
        const bool moved = banked && banked->kind == kind;
        const unsigned now = backend->current_section(kind);
        if (moved) backend->return_to_section(kind, banked->section);
        backend->data(sym, sym->initvalue_list);
        if (moved) backend->return_to_section(kind, now);
    }
    _banked_sections().release();
}

// ---------------------------------------------------------------------------
// Expressions.

bool _is_undefined(const pcode_t* p) {
    return p && p->opcode == I_NOP && !p->left && !p->right && !p->value.symbol && p->basetype == NO_TYPE &&
           !p->declarator_list && p->value.name[0] != '\0';
}

// An operand naming no symbol is reported and stands as an int 0 from then on.
pcode_t* _defined_operand(pcode_t* p) {
    if (!_is_undefined(p)) return p;
    post_error(1102, p->value.name);
    unsigned lineno = p->lineno;
    free_pcode_list(p);
    return new_constant_pcode(make_integral_constant(INT_TYPE, 0), lineno);
}

// The constant of an enumerator: the smallest type for its value.
pcode_t* _enumeration_constant(int32_t v, unsigned lineno) {
    basetype_t bt;
    if (v > -128 && v < 127)
        bt = CHAR_TYPE;
    else if (v >= 0 && v < 256)
        bt = UNSIGNED_CHAR_TYPE;
    else if (v > -32768 && v < 32767)
        bt = INT_TYPE;
    else if (v >= 0 && v < 65536)
        bt = UNSIGNED_TYPE;
    else if (v < 0 || v < 2147483647)
        bt = LONG_TYPE;
    else
        bt = UNSIGNED_LONG_TYPE;
    return new_constant_pcode(make_integral_constant(bt, v), lineno);
}

// The member's name goes even when the access ends the compilation (a
// fatal fault): a running action's values are not freed by the reset.
pcode_t* _member_access(pcode_t* p, identifier_t member, int op) {
    std::unique_ptr<char, void (*)(void*)> name(member.name, free);
    return structure_access(_defined_operand(p), name.get(), op, _line());
}

pcode_t* _primary_identifier(identifier_t id) {
    symbol_t* sym = intLookupSymbol(id.name);
    pcode_t* p;
    if (!sym) {
        p = new_pcode(I_NOP, nullptr, nullptr, id.lineno);
        if (p) snprintf(p->value.name, sizeof p->value.name, "%s", id.name);
    } else {
        sym->has_been_referenced_flag = 1;
        if (sym->type == ENUM_SYM_TYPE) {
            p = _enumeration_constant(sym->value, id.lineno);
        } else {
            if (sym->parameter_alias_flag && sym->alias) sym = sym->alias;
            p = new_variable_pcode(sym, id.lineno);
        }
    }
    free(id.name);
    return p;
}

// Adjacent string literals joined into one text: well beyond the 4095
// characters ISO C asks for, and as long as the scanner's longest token.
const size_t kStringMax = YYLMAX;

char* _join_strings(char* a, char* b) {
    std::string joined = yy_literal_bytes(a), tail = yy_literal_bytes(b);
    free(a);
    free(b);
    if (joined.size() + tail.size() > kStringMax) {
        post_error(1131, static_cast<unsigned>(kStringMax));
        tail.resize(joined.size() < kStringMax ? kStringMax - joined.size() : 0);
    }
    return yy_literal_text(joined + tail);
}

char* _first_string(char* s) {
    std::string bytes = yy_literal_bytes(s);
    if (bytes.size() <= kStringMax) return s;
    post_error(1131, static_cast<unsigned>(kStringMax));
    free(s);
    bytes.resize(kStringMax);
    return yy_literal_text(bytes);
}

// The initialiser of a string's array: one char constant per byte, zero
// bytes written in the literal included, and the terminating zero.
initializer_t _string_initializer(const std::string& bytes, unsigned lineno) {
    initializer_t init{};
    init.type = INITIALIZER_LIST;
    init.is_string_flag = 1;
    init.list = _new_list(sizeof(initializer_t));
    for (size_t i = 0; i <= bytes.size(); i++) {
        auto* e = _append<initializer_t>(init.list);
        if (!e) break;
        e->type = INITIALIZER_VALUE;
        const char c = i < bytes.size() ? bytes[i] : '\0';
        e->value = new_constant_pcode(make_integral_constant(CHAR_TYPE, static_cast<signed char>(c)), lineno);
    }
    return init;
}

// A string literal as an expression: an unnamed constant array in ROM.
pcode_t* _string_object(char* text) {
    const unsigned lineno = _line();
    const std::string bytes = yy_literal_bytes(text);
    type_t t{};
    t.basetype = CHAR_TYPE;
    t.qualifier = CONST_SQUAL;
    t.location = ROM_LOCATION;
    t.range = intGetDefaultRomRange();
    t.storage_class = STATIC_CLASS;
    t.declarator_list = _new_list(sizeof(declarator_t));
    if (auto* d = _append<declarator_t>(t.declarator_list)) {
        d->type = ARRAY_DECLARATOR;
        d->ecount = static_cast<uint32_t>(bytes.size() + 1);
        d->location = ROM_LOCATION;
        d->range = intGetDefaultRomRange();
        d->qualifier = CONST_SQUAL;
    }
    char* name = newtempstringname();
    symbol_t* sym = name ? intVariable(name, &t, 1, 0) : nullptr;
    free(name);
    free_type(&t);
    pcode_t* p;
    if (sym) {
        sym->lineno = lineno;
        sym->type = BASIC_SYM_TYPE;
        sym->string_literal_flag = 1;
        sym->initializer = _string_initializer(bytes, lineno);
        process_global_initializer(sym);
        p = new_variable_pcode(sym, lineno);
    } else {
        p = new_constant_pcode(make_integral_constant(INT_TYPE, 0), lineno);
    }
    free(text);
    return p;
}

// The value of an expression used as an operand: arrays become pointers to
// their first element and functions their address.
pcode_t* _rvalue(pcode_t* p) {
    if (is_pcode_array(p)) return convert_array_to_pointer(p);
    if (is_pcode_function(p)) return reference_object(p);
    return p;
}

pcode_t* _call(pcode_t* p, list_t* args) {
    if (!args) args = _new_list(sizeof(pcode_t*));
    if (_is_undefined(p)) {
        // The arguments may have declared the name meanwhile: u(u(x)).
        if (symbol_t* sym = intLookupSymbol(p->value.name)) {
            const unsigned lineno = p->lineno;
            free_pcode_list(p);
            sym->has_been_referenced_flag = 1;
            p = new_variable_pcode(sym, lineno);
        }
    }
    if (_is_undefined(p)) {
        // A call of an unknown name declares it: a function returning int.
        type_t t{};
        t.basetype = INT_TYPE;
        t.location = RAM_LOCATION;
        t.range = intGetDefaultRamRange();
        t.storage_class = EXTERN_CLASS;
        t.declarator_list = _new_list(sizeof(declarator_t));
        if (auto* d = _append<declarator_t>(t.declarator_list)) {
            d->type = FUNCTION_DECLARATOR;
            d->location = ROM_LOCATION;
            d->range = intGetDefaultRomRange();
            d->implicit_flag = 1;
            d->arguments = _new_parameter_list();
            get_params_from_args(d->arguments, args);
        }
        char name[SYMBOL_NAME_SIZE];
        symCopyName(name, p->value.name);
        const unsigned lineno = p->lineno;
        free_pcode_list(p);
        symbol_t* sym = intVariable(name, &t, 1, 1);
        free_type(&t);
        if (!sym) return new_constant_pcode(make_integral_constant(INT_TYPE, 0), lineno);
        sym->implicit_flag = 1;
        sym->lineno = lineno;
        sym->type = BASIC_SYM_TYPE;
        sym->has_been_referenced_flag = 1;
        post_error(2006, name);
        p = new_variable_pcode(sym, lineno);
    }
    if (is_pcode_function(p)) p = reference_object(p);
    return do_function_call(p, args);
}

list_t* _argument(list_t* list, pcode_t* p) {
    if (!list) list = _new_list(sizeof(pcode_t*));
    if (auto* slot = _append<pcode_t*>(list)) *slot = p;
    return list;
}

pcode_t* _sizeof_value(pcode_t* p, unsigned lineno) {
    unsigned size = 0;
    // An array operand is measured whole, however it was written: (a), a
    // row, a member through a pointer.  A function keeps its pointer's size.
    if (p->decayed_flag && is_pcode_pointer(p) && !is_pcode_function_pointer(p))
        size = decayed_array_size(p);
    else if (p->basetype != NO_TYPE || p->declarator_list || p->SUE_def)
        size = SizeofExpression(p);
    abandoned.push_back(p);  // never evaluated; may share nodes
    return new_constant_pcode(new_unsigned_constant(size), lineno);
}

pcode_t* _sizeof_type(type_t* t, unsigned lineno) {
    unsigned size = SizeofType(t);
    _free_specifier(t);
    return new_constant_pcode(new_unsigned_constant(size), lineno);
}

initializer_t* _value_initializer(pcode_t* p) {
    auto* init = static_cast<initializer_t*>(_zalloc(sizeof(initializer_t)));
    init->type = INITIALIZER_VALUE;
    init->value = p;
    // A string literal, as it is or as the address its array decays to.
    const pcode_t* object = p && is_reference_opcode(p->opcode) ? p->left : p;
    if (object && object->opcode == I_VARIABLE && object->value.symbol && object->value.symbol->string_literal_flag)
        init->is_string_flag = 1;
    return init;
}

initializer_t* _list_initializer(list_t* list) {
    auto* init = static_cast<initializer_t*>(_zalloc(sizeof(initializer_t)));
    init->type = INITIALIZER_LIST;
    init->list = list;
    return init;
}

list_t* _initializer_list_add(list_t* list, initializer_t* init) {
    if (!list) list = _new_list(sizeof(initializer_t));
    if (auto* slot = _append<initializer_t>(list)) *slot = *init;
    free(init);
    return list;
}

// A statement's tree.  A temporary (a call's result) or an empty void
// value has done all it does already.
void _emit_statement(pcode_t* p) {
    if (!p || (p->opcode >= I_REG8 && p->opcode <= I_REG32)) return;
    if (p->opcode == I_NOP && !p->left && !p->right && is_pcode_void(p)) {
        free_pcode_list(p);
        return;
    }
    intEmitTree(p);
}

}  // namespace parsehelp
