/* The C grammar of tavcc.  The token codes are fixed: the scanner returns
   them and the assembly reader compares against them. */

%code requires {
#include "driver/list.h"
#include "frontend/types.h"
#include "preprocessor/scan.h"

struct tag_symbol;
struct type_tag;
struct tag_declarator;
struct tag_SUEdef;
struct pcode_tag;
struct initializer_tag;
struct instruction_tag;

/* The three nodes that a while or do-while loop carries between its actions. */
typedef struct whilestmt_tag {
    struct pcode_tag* testnode;
    struct pcode_tag* loopnode;
    struct pcode_tag* donenode;
} whilestmt_t;

/* The state kept between the two halves of a && or ||. */
typedef struct logical_tag {
    struct pcode_tag* leftcondition;
    struct pcode_tag* reg;
    struct pcode_tag* allocreg;
    struct pcode_tag* leftifnode;
    struct pcode_tag* resultnode;
    unsigned is_constant_flag;
} logical_t;

/* The state kept between the parts of a ?: expression. */
typedef struct conditional_tag {
    struct pcode_tag* ifnode;
    struct pcode_tag* gotodone;
    struct pcode_tag* op1mov;
    struct pcode_tag* reg;
    struct pcode_tag* allocreg;
    constant_t constant_value;
} conditional_t;
}

%code provides {
#include "frontend/cparse.h"
}


%code top {
// The parser proper is generated under another name; yyparse, at the end of
// this file, wraps it with the saving of the parser's globals and the
// ownership of its stacks.
#define yyparse _yy_table_parse
// Bison's own texts are lower case; the diagnostics module expects these.
#define YY_(Msgid) _yy_message(Msgid)
static const char* _yy_message(const char* msg);
// With the stacks grown by yyoverflow, the generated exhaustion label is
// never jumped to.
#pragma GCC diagnostic ignored "-Wunused-label"
}

%code {
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "codegen/asmzk.h"
#include "codegen/genzk.h"
#include "driver/cerror.h"
#include "driver/label.h"
#include "driver/ptrmap.h"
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
#include "object/objlayer.h"
#include "preprocessor/cpp.h"
#include "preprocessor/macro.h"

int yylex();

// The parser's own token reads.  The error limit reached in an action
// stops the compilation here, where every value is on the parse stack
// (which the reset frees) and none is half taken by an action; the
// scanner's own faults stop it at once.
static int _parser_token() {
    error_check_limit();
    const bool deferred = error_defer_limit(false);
    const int t = yylex();
    error_defer_limit(deferred);
    return t;
}
#define yylex _parser_token

// The parse stacks: both start as one entry inside the generated parser, so
// the first push hands them to _yy_grow, which gives them their configured
// size on the heap.  Heap stacks stay reachable from here even when an
// abandoned compilation leaves the parser by the abort exception.
#define YYINITDEPTH 1
#define yyoverflow(Msg, Ss, SsBytes, Vs, VsBytes, Size) \
    _yy_grow(Ss, SsBytes, Vs, VsBytes, Size)

namespace {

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
struct keeper_t {
    std::vector<pcode_t*>* trees = new std::vector<pcode_t*>;
    std::vector<list_t*>* tree_lists = new std::vector<list_t*>;
    void push_back(pcode_t* p) { trees->push_back(p); }
    void push_back(list_t* l) { tree_lists->push_back(l); }
} abandoned;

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
struct banked_section_t {
    section_type_t kind;
    unsigned section;
};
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

template <typename T>
T* _append(list_t* l) {
    T* slot = static_cast<T*>(list_append(l));
    if (!slot) post_error(100);
    return slot;
}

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

specifier_t* _specifier(type_t* t) { return reinterpret_cast<specifier_t*>(t); }

type_t* _new_specifier() {
    auto* s = static_cast<specifier_t*>(_zalloc(sizeof(specifier_t)));
    return &s->type;
}

void _free_member_records(list_t* members) {
    if (!members) return;
    for (auto* m = static_cast<symbol_t*>(list_first(members)); m;
         m = static_cast<symbol_t*>(list_next(m)))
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
    for (auto* c = static_cast<const int*>(list_first(codes)); c;
         c = static_cast<const int*>(list_next(c)))
        _specifier_add_code(t, *c);
}

// Adds a code to a declaration-qualifier list; a second storage class is refused.
list_t* _codes_add(list_t* l, int code) {
    if (code >= kClassCode && l) {
        for (auto* c = static_cast<const int*>(list_first(l)); c;
             c = static_cast<const int*>(list_next(c)))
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
void _resolve_quals(const list_t* codes, squalifier_t* q, slocation_t* l, srange_t* r,
                    bool* named_range, bool* named_location) {
    list_t* quals = list_create(sizeof(qualifier_t));
    if (!quals) post_error(100);
    bool nr = false, nl = false;
    if (codes)
        for (auto* c = static_cast<const int*>(list_first(codes)); c;
             c = static_cast<const int*>(list_next(c))) {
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
    for (declarator_t* d = get_first_declarator(s->declarator_list); d;
         d = static_cast<declarator_t*>(list_next(d)))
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

}  // namespace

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

namespace {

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
    for (declarator_t* d = get_first_declarator(t->declarator_list); d;
         d = static_cast<declarator_t*>(list_next(d))) {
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
    out->declarator_list =
        merge_declarator_lists(copy_declarator_list(decl->declarator_list), out->declarator_list);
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
    for (auto* i = static_cast<initializer_t*>(list_first(l)); i;
         i = static_cast<initializer_t*>(list_next(i)))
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
        if (sym->storage_class == TYPEDEF_CLASS || is_symbol_function(sym) ||
            sym->initializer.type != NO_INITIALIZER) {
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
    if (sym->storage_class == TYPEDEF_CLASS || sym->storage_class == AUTO_CLASS ||
        sym->reference_flag || is_symbol_function(sym))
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
        if (!had || had->kind != kind) _banked_sections().set(sym, banked_section_t{kind, objCurrentSection(kind)});
    }
    if (in_rom) return;
    const int bank = initialised ? intGetCurrentIDataBank() : intGetCurrentUDataBank();
    if (bank == -1 || sym->knowBank) return;
    sym->knowBank = 1;
    sym->bankNum = static_cast<unsigned>(bank);
    sym->bank_type = initialised ? intGetCurrentIDataBankType() : intGetCurrentUDataBankType();
    // Code selects that bank by number: the variable must be placed in the
    // section that has it, whatever an earlier declaration chose.
    if (file_scope) _banked_sections().set(sym, banked_section_t{kind, objCurrentSection(kind)});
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
    for (auto* m = static_cast<symbol_t*>(list_first(members)); m;
         m = static_cast<symbol_t*>(list_next(m)))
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
        post_error(1092);
        return nullptr;
    }
    if (!sym) {
        sym = intVariable(decl->name, &t, 1, 0);
        if (sym) post_error(2000, sym->name);
    } else {
        declarator_t* od = get_first_declarator(sym->declarator_list);
        if (od && od->defined_flag) {
            free_type(&t);
            post_error(1020, sym->name);
            return nullptr;
        }
        if (!is_symbol_function(sym)) {
            free_type(&t);
            post_error(1092);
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
    process_function_definition(fsym, forest, symlist, intGetVarOffset(), fsym->lineno,
                                end_lineno, exit_label);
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
        intFreeBlockScopes(objReferencePending);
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
        if (genIsTemporaryArea(sym)) continue;  // placed when code generation ends
        if (is_symbol_function(sym)) {
            declarator_t* d = get_first_declarator(sym->declarator_list);
            if (sym->storage_class == STATIC_CLASS && d && !d->defined_flag)
                post_error(1087, sym->name);
            continue;
        }
        // Initialised symbols had theirs processed when declared.
        if (sym->initializer.type == NO_INITIALIZER) process_global_initializer(sym);
        const section_type_t kind = get_symbol_location(sym) != RAM_LOCATION ? SCN_ROMDATA
                                    : sym->initvalue_list                 ? SCN_IDATA
                                                                          : SCN_UDATA;
        const banked_section_t* banked = _banked_sections().find(sym);
        const bool moved = banked && banked->kind == kind;
        const unsigned now = objCurrentSection(kind);
        if (moved) objReturnToSection(kind, banked->section);
        objVariable(sym, sym->initvalue_list);
        if (moved) objReturnToSection(kind, now);
    }
    _banked_sections().release();
}

// ---------------------------------------------------------------------------
// Expressions.

bool _is_undefined(const pcode_t* p) {
    return p && p->opcode == I_NOP && !p->left && !p->right && !p->value.symbol &&
           p->basetype == NO_TYPE && !p->declarator_list && p->value.name[0] != '\0';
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
    size_t la = strlen(a), lb = strlen(b);
    if (la + lb > kStringMax) {
        post_error(1131, static_cast<unsigned>(kStringMax));
        lb = la < kStringMax ? kStringMax - la : 0;
    }
    char* r = static_cast<char*>(realloc(a, la + lb + 1));
    if (!r) {
        free(b);
        post_error(100);
        return a;
    }
    memcpy(r + la, b, lb);
    r[la + lb] = '\0';
    free(b);
    return r;
}

char* _first_string(char* s) {
    if (strlen(s) > kStringMax) {
        post_error(1131, static_cast<unsigned>(kStringMax));
        s[kStringMax] = '\0';
    }
    return s;
}

// The initialiser of a string's array: one char constant per character and
// the terminating zero.
initializer_t _string_initializer(const char* text, unsigned lineno) {
    initializer_t init{};
    init.type = INITIALIZER_LIST;
    init.is_string_flag = 1;
    init.list = _new_list(sizeof(initializer_t));
    for (size_t i = 0;; i++) {
        auto* e = _append<initializer_t>(init.list);
        if (!e) break;
        e->type = INITIALIZER_VALUE;
        e->value = new_constant_pcode(
            make_integral_constant(CHAR_TYPE, static_cast<signed char>(text[i])), lineno);
        if (text[i] == '\0') break;
    }
    return init;
}

// A string literal as an expression: an unnamed constant array in ROM.
pcode_t* _string_object(char* text) {
    const unsigned lineno = _line();
    type_t t{};
    t.basetype = CHAR_TYPE;
    t.qualifier = CONST_SQUAL;
    t.location = ROM_LOCATION;
    t.range = intGetDefaultRomRange();
    t.storage_class = STATIC_CLASS;
    t.declarator_list = _new_list(sizeof(declarator_t));
    if (auto* d = _append<declarator_t>(t.declarator_list)) {
        d->type = ARRAY_DECLARATOR;
        d->ecount = static_cast<uint32_t>(strlen(text) + 1);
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
        sym->initializer = _string_initializer(text, lineno);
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
    if (object && object->opcode == I_VARIABLE && object->value.symbol &&
        object->value.symbol->string_literal_flag)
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

// ---------------------------------------------------------------------------
// Parse stacks.

struct stacks_t {
    void* states;
    void* values;
    long size;  // entries
    // The entry last pushed (0: none yet; entry 0 is the start state's), and
    // while a rule's action runs, the first entry of its right-hand side
    // (else -1): the action may have taken those values over already.
    long top;
    long rhs_start;
};
stacks_t* current_stacks = nullptr;

long _env_number(const char* name, bool* set) {
    const char* v = getenv(name);
    *set = v && *v;
    return *set ? strtol(v, nullptr, 10) : 0;
}

template <typename S, typename V, typename N>
void _yy_grow(S** ss, N ss_bytes, V** vs, N, N* stacksize) {
    stacks_t* st = current_stacks;
    const long used = static_cast<long>(ss_bytes / static_cast<N>(sizeof(S)));
    long want;
    if (!st->states) {
        // The first push: the stacks get their configured size.
        bool set;
        long initial = _env_number("YYSTACKSIZE", &set);
        want = set && initial > 0 ? initial : 150;
    } else {
        bool set;
        long inc = _env_number("YYSTACKINC", &set);
        if (set && inc == 0) {
            yyerror("Parser stack overflow");
            return;  // the size stays: the parse is abandoned
        }
        want = set && inc > 0 ? st->size + inc : st->size * 2;
    }
    if (want <= used) want = used + 1;
    if (want > (1L << 22)) {
        yyerror("Not enough space for parser stacks");
        return;
    }
    S* ns = static_cast<S*>(malloc(sizeof(S) * static_cast<size_t>(want)));
    V* nv = static_cast<V*>(malloc(sizeof(V) * static_cast<size_t>(want)));
    if (!ns || !nv) {
        free(ns);
        free(nv);
        yyerror("Not enough space for parser stacks");
        return;
    }
    memcpy(ns, *ss, sizeof(S) * static_cast<size_t>(used));
    memcpy(static_cast<void*>(nv), static_cast<const void*>(*vs), sizeof(V) * static_cast<size_t>(used));
    free(st->states);
    free(st->values);
    st->states = ns;
    st->values = nv;
    st->size = want;
    *ss = ns;
    *vs = nv;
    *stacksize = static_cast<N>(want);
}

}  // namespace

static const char* _yy_message(const char* msg) {
    if (strcmp(msg, "syntax error") == 0) return "Syntax error";
    if (strcmp(msg, "memory exhausted") == 0) return "Not enough space for parser stacks";
    return msg;
}

// A push copies a value into the stack's array: that entry is the new top.
// A reduction first copies the first value of the rule's right-hand side out
// of the array (Bison's default $$ = $1): from then until the push of its
// result, the action owns the entries from there to the top.
// Defined ahead of the parser and inlined there: every shift and reduction
// copies values through it.
// (GCC warns that a function seen outside may not be inlinable; here it is.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
__attribute__((always_inline)) YYSTYPE& YYSTYPE::operator=(const YYSTYPE& other) {
    // Through a copy, as the two may be one: a fixed-size copy the compiler
    // does inline, where a memmove was a library call for every push.
    unsigned char bytes[sizeof *this];
    memcpy(bytes, static_cast<const void*>(&other), sizeof *this);
    memcpy(static_cast<void*>(this), bytes, sizeof *this);
    stacks_t* st = current_stacks;
    if (st && st->values) {
        // Offsets from the array's start, unsigned: an address below it
        // wraps round to a large one, so one comparison tells "inside".
        const auto base = reinterpret_cast<uintptr_t>(st->values);
        const auto size = static_cast<uintptr_t>(st->size) * sizeof(YYSTYPE);
        const auto to = reinterpret_cast<uintptr_t>(this) - base, from = reinterpret_cast<uintptr_t>(&other) - base;
        if (to < size) {
            st->top = static_cast<long>(to / sizeof(YYSTYPE));
            st->rhs_start = -1;
        } else if (from < size) {
            st->rhs_start = static_cast<long>(from / sizeof(YYSTYPE));
        }
    }
    return *this;
}
#pragma GCC diagnostic pop
}

%union {
    char ch;
    int integer;
    char* string;
    identifier_t identifier;
    list_t* identifier_list;
    struct initializer_tag* initializer;
    list_t* initializer_list;
    sclass_t storage_class;
    basic_type_name_t basic_type_name;
    qualifier_t qualifier;
    list_t* qualifier_list;
    struct type_tag* basic_type_specifier;
    struct type_tag* sue_type_specifier;
    struct type_tag* typedef_type_specifier;
    int declaration_qualifier;  // a qualifier_t or an sclass_t
    list_t* declaration_qualifier_list;
    struct type_tag* basic_declaration_specifier;
    struct type_tag* sue_declaration_specifier;
    list_t* paren_identifier_declarator;
    struct pcode_tag* enumerator_value;
    struct type_tag* typedef_declaration_specifier;
    list_t* enumerator_list;
    SUE_type_t SUE_type;
    struct tag_SUEdef* SUE_def;
    list_t* parameter_declaration_list;
    struct pcode_tag* bit_field_size;
    struct tag_symbol* member_declarator;
    list_t* member_declaring_list;
    list_t* member_declaration;
    list_t* argument_list;
    struct tag_declarator* declarator;
    struct type_tag* type;
    struct tag_symbol* symbol;
    list_t* declarator_list;
    struct tag_symbol* default_declaration;
    list_t* identifier_declarator;
    list_t* member_identifier_declarator;
    constant_t constant;
    struct pcode_tag* pcode;
    whilestmt_t while_stmt;
    whilestmt_t dowhile_stmt;
    logical_t logical;
    conditional_t conditional;
    struct instruction_tag* instruction;
    list_t* instruction_list;

    // The parser pushes a value by copying a whole one onto its stack; the
    // copy notes where the top of the stack is, so that a parse abandoned by
    // the abort exception can free what its stack still holds (yyresetparse).
    YYSTYPE() = default;
    YYSTYPE(const YYSTYPE&) = default;
    YYSTYPE& operator=(const YYSTYPE& other);
}

%token <constant> INTEGER_CONSTANT 257
%token <constant> FLOAT_CONSTANT 258
%token <identifier> IDENTIFIER 259
%token <string> STRING_LITERAL 260
%token SIZEOF 261
%token ARROW 262
%token INCREMENT 263 DECREMENT 264
%token SHIFT_LEFT 265 SHIFT_RIGHT 266
%token LESS_EQUAL 267 GREATER_EQUAL 268
%token EQUAL 269 NOT_EQUAL 270
%token LOGICAL_AND 271 LOGICAL_OR 272
%token MUL_ASSIGN 273 DIV_ASSIGN 274 MOD_ASSIGN 275 ADD_ASSIGN 276 SUB_ASSIGN 277
%token SHL_ASSIGN 278 SHR_ASSIGN 279
%token AND_ASSIGN 280 XOR_ASSIGN 281 OR_ASSIGN 282
%token TYPEDEF 284 EXTERN 285 STATIC 286 AUTO 287 REGISTER 288
%token CHAR 289 SHORT 290 INT 291 LONG 292 SIGNED 293 UNSIGNED 294 FLOAT 295 DOUBLE 296
%token CONST 297 VOLATILE 298 VOID 299
%token STRUCT 300 UNION 301 ENUM 302 ELLIPSIS 303
%token CASE 304 DEFAULT 305 IF 306 SWITCH 307 WHILE 308 DO 309 FOR 310 GOTO 311
%token CONTINUE 312 BREAK 313 RETURN 314 ELSE 315
%token <identifier> TYPEDEF_NAME 700
%token DEFINED 803
%token NEAR 806 FAR 807 RAM 808 ROM 809
%token ASM_ADDLW 810 ASM_ADDWF 811 ASM_ADDWFC 812 ASM_ANDLW 813 ASM_ANDWF 814
%token ASM_BCF 815 ASM_BSF 816 ASM_BTFSC 817 ASM_BTFSS 818 ASM_BTG 819
%token ASM_CALL 820 ASM_CLRF 821 ASM_CLRWDT 822 ASM_COMF 823 ASM_CPFSEQ 824
%token ASM_CPFSGT 825 ASM_CPFSLT 826 ASM_DAW 827 ASM_DECF 828 ASM_DECFSZ 829
%token ASM_DCFSNZ 830 ASM_GOTO 831 ASM_INCF 832 ASM_INCFSZ 833 ASM_INFSNZ 834
%token ASM_IORLW 835 ASM_IORWF 836 ASM_LCALL 837 ASM_MOVFP 838 ASM_MOVLB 839
%token ASM_MOVLR 840 ASM_MOVLW 841 ASM_MOVPF 842 ASM_MOVWF 843 ASM_MULLW 844
%token ASM_MULWF 845 ASM_NEGW 846 ASM_NOP 847 ASM_RETFIE 848 ASM_RETLW 849
%token ASM_RETURN 850 ASM_RLCF 851 ASM_RLNCF 852 ASM_RRCF 853 ASM_RRNCF 854
%token ASM_SETF 855 ASM_SLEEP 856 ASM_SUBLW 857 ASM_SUBWF 858 ASM_SUBWFB 859
%token ASM_SWAPF 860 ASM_TABLRD 861 ASM_TABLWT 862 ASM_TLRD 863 ASM_TLWT 864
%token ASM_TSTFSZ 865 ASM_XORLW 866 ASM_XORWF 867
%token ASM_BEGIN 868 ASM_END 869
%token ASM_STOP 871 ASM_PAUSE 872 ASM_LOG 873 ASM_BANKSEL 874 ASM_PAGESEL 875
%token ASM_HIGH 876 ASM_LOW 877
%token <instruction_list> ASM_BLOCK 878

/* The one conflict of the grammar is the dangling else: in
   "if (a) if (b) x; else y;" the else could close either if.  The default
   shift gives it to the nearest if, as C requires. */
%expect 1

%type <type> declaration_specifier type_specifier basic_declaration_specifier
%type <type> basic_type_specifier sue_declaration_specifier sue_type_specifier
%type <type> typedef_declaration_specifier typedef_type_specifier sue_specifier
%type <type> struct_or_union_specifier enum_specifier declaring_list type_name
%type <type> member_declaring_list member_default_declaring_list
%type <declaration_qualifier_list> declaration_qualifier_list default_declaring_list
%type <qualifier_list> qualifier_list
%type <declaration_qualifier> declaration_qualifier
%type <qualifier> qualifier
%type <storage_class> storage_class
%type <basic_type_name> basic_type_name
%type <SUE_type> struct_or_union
%type <member_declarator> declarator identifier_declarator unary_identifier_declarator
%type <member_declarator> postfix_identifier_declarator paren_identifier_declarator
%type <member_declarator> typedef_declarator paren_typedef_declarator
%type <member_declarator> paren_postfix_typedef_declarator simple_paren_typedef_declarator
%type <member_declarator> parameter_typedef_declarator clean_typedef_declarator
%type <member_declarator> clean_postfix_typedef_declarator abstract_declarator
%type <member_declarator> unary_abstract_declarator postfix_abstract_declarator
%type <member_declarator> parameter_declaration old_function_declarator
%type <declarator_list> postfix_declarator array_declarator
%type <parameter_declaration_list> parameter_type_list parameter_list
%type <identifier> identifier_or_typedef_name member_name
%type <identifier_list> identifier_list
%type <initializer> initializer initializer_opt
%type <initializer_list> initializer_list
%type <enumerator_list> enumerator_list
%type <enumerator_value> enumerator_value
%type <member_declaration> member_declaration member_declaration_list
%type <integer> bit_field_size unary_operator assignment_operator
%type <argument_list> argument_list
%type <string> string_literal_list
%type <symbol> old_function_head
%type <pcode> primary_expression constant postfix_expression unary_expression
%type <pcode> cast_expression multiplicative_expression additive_expression
%type <pcode> shift_expression relational_expression equality_expression and_expression
%type <pcode> exclusive_or_expression inclusive_or_expression logical_and_expression
%type <pcode> logical_or_expression conditional_expression assignment_expression
%type <pcode> comma_expression comma_expression_opt constant_expression if_prefix

%destructor { free($$.name); } <identifier>
%destructor { free($$); } <string>
%destructor { _free_specifier($$); } <type>
%destructor { if ($$) list_free($$, nullptr); } <declaration_qualifier_list> <qualifier_list>
%destructor { _free_loose($$); } <member_declarator>
%destructor { _free_declarators($$); } <declarator_list>
%destructor { _free_parameters($$); } <parameter_declaration_list>
%destructor { _free_initializer($$); } <initializer>
%destructor { _free_initializer_list($$); } <initializer_list>
%destructor { _free_member_records($$); } <member_declaration> <enumerator_list>
%destructor { _free_names($$); } <identifier_list>
%destructor { if ($$) abandoned.push_back($$); } <pcode> <enumerator_value> <argument_list>
%destructor { _keep_nodes({$$.leftcondition, $$.reg, $$.allocreg, $$.leftifnode, $$.resultnode}); } <logical>
%destructor { _keep_nodes({$$.ifnode, $$.gotodone, $$.op1mov, $$.reg, $$.allocreg}); } <conditional>
%destructor { _keep_nodes({$$.testnode, $$.loopnode, $$.donenode}); } <while_stmt> <dowhile_stmt>
%destructor { if ($$) asmFreeInstructionList($$); } <instruction_list>

%%

program
    : %empty { _end_of_program(); }
    | translation_unit { _end_of_program(); }
    ;

translation_unit
    : external_definition
    | translation_unit external_definition
    ;

external_definition
    : function_definition { in_sizeof_expression_flag = 0; }
    | declaration { in_sizeof_expression_flag = 0; }
    | ASM_BLOCK { if ($1) asmFreeInstructionList($1); }  /* the assembly reader reports it */
    | error ';' { _recover_external(); }
    | error '}' { _recover_external(); }
    ;

/* The function head runs before the body's block opens; a refused head
   recovers as from a syntax error. */
function_definition
    : identifier_declarator
        <symbol>{ $$ = _function_head(nullptr, $1); if (!$$) YYERROR; }
      function_body { _free_loose($1); }
    | declaration_specifier identifier_declarator
        <symbol>{ $$ = _function_head($1, $2); if (!$$) YYERROR; }
      function_body { _free_specifier($1); _free_loose($2); }
    | type_specifier identifier_declarator
        <symbol>{ $$ = _function_head($1, $2); if (!$$) YYERROR; }
      function_body { _free_specifier($1); _free_loose($2); }
    | declaration_qualifier_list identifier_declarator
        <symbol>{ type_t* s = _specifier_from_codes($1); $$ = _function_head(s, $2); _free_specifier(s); if (!$$) YYERROR; }
      function_body { list_free($1, nullptr); _free_loose($2); }
    | qualifier_list identifier_declarator
        <symbol>{ type_t* s = _specifier_from_codes($1); $$ = _function_head(s, $2); _free_specifier(s); if (!$$) YYERROR; }
      function_body { list_free($1, nullptr); _free_loose($2); }
    | old_function_head old_parameter_declarations compound_statement { pop_symtbl(); }
    | old_function_head compound_statement { pop_symtbl(); }
    ;

/* The parameters are declared in the body's own block. */
function_body
    : block_open
        <symbol>{
            $$ = $<symbol>0;
            pending_head = nullptr;
            function_symlist = get_current_symlist();
            process_function_parameters($$);
        }
      block_rest { _function_end($2, function_symlist, _line()); function_symlist = nullptr; }
    ;

/* Old-style definitions are refused; what follows is still parsed, in a
   scope of its own, to find further errors. */
old_function_head
    : old_function_declarator { post_error(1068); _free_loose($1); $$ = nullptr; push_symtbl(); }
    | declaration_specifier old_function_declarator { post_error(1068); _free_specifier($1); _free_loose($2); $$ = nullptr; push_symtbl(); }
    | type_specifier old_function_declarator { post_error(1068); _free_specifier($1); _free_loose($2); $$ = nullptr; push_symtbl(); }
    | declaration_qualifier_list old_function_declarator { post_error(1068); list_free($1, nullptr); _free_loose($2); $$ = nullptr; push_symtbl(); }
    | qualifier_list old_function_declarator { post_error(1068); list_free($1, nullptr); _free_loose($2); $$ = nullptr; push_symtbl(); }
    ;

old_parameter_declarations
    : declaration
    | old_parameter_declarations declaration
    ;

old_function_declarator
    : paren_identifier_declarator '(' identifier_list ')' { $$ = $1; _free_names($3); }
    | '*' old_function_declarator { $$ = $2; }
    | '*' qualifier_list old_function_declarator { $$ = $3; list_free($2, nullptr); }
    | '(' old_function_declarator ')' { $$ = $2; }
    | '(' old_function_declarator ')' postfix_declarator { $$ = $2; _free_declarators($4); }
    ;

identifier_list
    : IDENTIFIER { $$ = _new_list(sizeof(char*)); *_append<char*>($$) = $1.name; }
    | identifier_list ',' IDENTIFIER { $$ = $1; *_append<char*>($$) = $3.name; }
    ;

/* ------------------------------------------------------------ declarations */

declaration
    : sue_type_specifier ';' { _free_specifier($1); }
    | sue_declaration_specifier ';' { _free_specifier($1); }
    | declaring_list ';' { _free_specifier($1); }
    | default_declaring_list ';' { if ($1) list_free($1, nullptr); }
    ;

default_declaring_list
    : declaration_qualifier_list identifier_declarator
        <symbol>{ $$ = _declare_with_codes($1, _complete_declarator($2)); }
      initializer_opt
        { type_t* s = _specifier_from_codes($1); _finish_declarator($3, $4, s->storage_class); _free_specifier(s); _free_loose($2); $$ = $1; }
    | qualifier_list identifier_declarator
        <symbol>{ $$ = _declare_with_codes($1, _complete_declarator($2)); }
      initializer_opt
        { _finish_declarator($3, $4, NO_CLASS); _free_loose($2); $$ = $1; }
    | default_declaring_list ',' identifier_declarator
        <symbol>{ $$ = _declare_with_codes($1, _complete_declarator($3)); }
      initializer_opt
        { type_t* s = _specifier_from_codes($1); _finish_declarator($4, $5, s->storage_class); _free_specifier(s); _free_loose($3); $$ = $1; }
    ;

declaring_list
    : declaration_specifier declarator
        <symbol>{ $$ = _declare($1, $2); }
      initializer_opt { _finish_declarator($3, $4, $1->storage_class); _free_loose($2); $$ = $1; }
    | type_specifier declarator
        <symbol>{ $$ = _declare($1, $2); }
      initializer_opt { _finish_declarator($3, $4, $1->storage_class); _free_loose($2); $$ = $1; }
    | declaring_list ',' declarator
        <symbol>{ $$ = _declare($1, $3); }
      initializer_opt { _finish_declarator($4, $5, $1->storage_class); _free_loose($3); $$ = $1; }
    ;

initializer_opt
    : %empty { $$ = nullptr; }
    | '=' initializer { $$ = $2; }
    ;

initializer
    : assignment_expression { $$ = _value_initializer($1); }
    | '{' initializer_list '}' { $$ = _list_initializer($2); }
    | '{' initializer_list ',' '}' { $$ = _list_initializer($2); }
    ;

initializer_list
    : initializer { $$ = _initializer_list_add(nullptr, $1); }
    | initializer_list ',' initializer { $$ = _initializer_list_add($1, $3); }
    ;

declaration_specifier
    : basic_declaration_specifier { $$ = _resolve_specifier($1); }
    | sue_declaration_specifier { $$ = _resolve_specifier($1); }
    | typedef_declaration_specifier { $$ = _resolve_specifier($1); }
    ;

type_specifier
    : basic_type_specifier { $$ = _resolve_specifier($1); }
    | sue_type_specifier { $$ = _resolve_specifier($1); }
    | typedef_type_specifier { $$ = _resolve_specifier($1); }
    ;

basic_declaration_specifier
    : basic_type_specifier storage_class { $$ = $1; _specifier_add_class($$, $2); }
    | declaration_qualifier_list basic_type_name
        { $$ = _new_specifier(); _specifier_add_codes($$, $1); list_free($1, nullptr); _specifier_add_name($$, $2); }
    | basic_declaration_specifier declaration_qualifier { $$ = $1; _specifier_add_code($$, $2); }
    | basic_declaration_specifier basic_type_name { $$ = $1; _specifier_add_name($$, $2); }
    ;

basic_type_specifier
    : basic_type_name { $$ = _new_specifier(); _specifier_add_name($$, $1); }
    | qualifier_list basic_type_name
        { $$ = _new_specifier(); _specifier_add_codes($$, $1); list_free($1, nullptr); _specifier_add_name($$, $2); }
    | basic_type_specifier qualifier { $$ = $1; _specifier_add_code($$, $2); }
    | basic_type_specifier basic_type_name { $$ = $1; _specifier_add_name($$, $2); }
    ;

sue_declaration_specifier
    : sue_type_specifier storage_class { $$ = $1; _specifier_add_class($$, $2); }
    | declaration_qualifier_list sue_specifier { $$ = $2; _specifier_add_codes($$, $1); list_free($1, nullptr); }
    | sue_declaration_specifier declaration_qualifier { $$ = $1; _specifier_add_code($$, $2); }
    ;

sue_type_specifier
    : sue_specifier
    | qualifier_list sue_specifier { $$ = $2; _specifier_add_codes($$, $1); list_free($1, nullptr); }
    | sue_type_specifier qualifier { $$ = $1; _specifier_add_code($$, $2); }
    ;

typedef_declaration_specifier
    : typedef_type_specifier storage_class { $$ = $1; _specifier_add_class($$, $2); }
    | declaration_qualifier_list TYPEDEF_NAME
        { $$ = _specifier_from_typedef($2); _specifier_add_codes($$, $1); list_free($1, nullptr); }
    | typedef_declaration_specifier declaration_qualifier { $$ = $1; _specifier_add_code($$, $2); }
    ;

typedef_type_specifier
    : TYPEDEF_NAME { $$ = _specifier_from_typedef($1); }
    | qualifier_list TYPEDEF_NAME { $$ = _specifier_from_typedef($2); _specifier_add_codes($$, $1); list_free($1, nullptr); }
    | typedef_type_specifier qualifier { $$ = $1; _specifier_add_code($$, $2); }
    ;

declaration_qualifier_list
    : storage_class { $$ = _int_list(kClassCode + $1); }
    | qualifier_list storage_class { $$ = _codes_add($1, kClassCode + $2); }
    | declaration_qualifier_list declaration_qualifier { $$ = _codes_add($1, $2); }
    ;

declaration_qualifier
    : qualifier { $$ = $1; }
    | storage_class { $$ = kClassCode + $1; }
    ;

qualifier_list
    : qualifier { $$ = _int_list($1); }
    | qualifier_list qualifier { $$ = $1; _int_append(&$$, $2); }
    ;

qualifier
    : CONST { $$ = CONST_QUALIFIER; }
    | VOLATILE { $$ = VOLATILE_QUALIFIER; }
    | ROM { $$ = ROM_QUALIFIER; }
    | RAM { $$ = RAM_QUALIFIER; }
    | NEAR { $$ = NEAR_QUALIFIER; }
    | FAR { $$ = FAR_QUALIFIER; }
    ;

storage_class
    : TYPEDEF { $$ = TYPEDEF_CLASS; }
    | EXTERN { $$ = EXTERN_CLASS; }
    | STATIC { $$ = STATIC_CLASS; }
    | AUTO { $$ = AUTO_CLASS; }
    | REGISTER { $$ = REGISTER_CLASS; }
    ;

basic_type_name
    : INT { $$ = INT_TYPE_NAME; }
    | CHAR { $$ = CHAR_TYPE_NAME; }
    | SHORT { $$ = SHORT_TYPE_NAME; }
    | LONG { $$ = LONG_TYPE_NAME; }
    | FLOAT { $$ = FLOAT_TYPE_NAME; }
    | DOUBLE { $$ = DOUBLE_TYPE_NAME; }
    | SIGNED { $$ = SIGNED_TYPE_NAME; }
    | UNSIGNED { $$ = UNSIGNED_TYPE_NAME; }
    | VOID { $$ = VOID_TYPE_NAME; }
    ;

sue_specifier
    : struct_or_union_specifier
    | enum_specifier
    ;

struct_or_union_specifier
    : struct_or_union '{' member_declaration_list '}'
        { char* tag = newtempstructtag(); $$ = _sue_specifier(_define_tag(nullptr, tag ? tag : "", $1, $3)); free(tag); }
    | struct_or_union identifier_or_typedef_name
        <SUE_def>{ $$ = _declare_tag($2.name, $1); }
      '{' member_declaration_list '}'
        { $$ = _sue_specifier(_define_tag($3, $2.name, $1, $5)); free($2.name); }
    | struct_or_union identifier_or_typedef_name { $$ = _sue_specifier(_reference_tag($2, $1)); }
    ;

struct_or_union
    : STRUCT { $$ = SUE_STRUCT_TYPE; }
    | UNION { $$ = SUE_UNION_TYPE; }
    ;

enum_specifier
    : ENUM '{' enumerator_list '}'
        { char* tag = newtempenumtag(); _define_tag(nullptr, tag ? tag : "", SUE_ENUM_TYPE, $3); free(tag); $$ = _sue_specifier(nullptr); }
    | ENUM identifier_or_typedef_name
        <SUE_def>{ $$ = _declare_tag($2.name, SUE_ENUM_TYPE); }
      '{' enumerator_list '}'
        { _define_tag($3, $2.name, SUE_ENUM_TYPE, $5); free($2.name); $$ = _sue_specifier(nullptr); }
    | ENUM identifier_or_typedef_name { _reference_tag($2, SUE_ENUM_TYPE); $$ = _sue_specifier(nullptr); }
    ;

enumerator_list
    : identifier_or_typedef_name enumerator_value { $$ = _add_enumerator(nullptr, $1, $2); }
    | enumerator_list ',' identifier_or_typedef_name enumerator_value { $$ = _add_enumerator($1, $3, $4); }
    ;

enumerator_value
    : %empty { $$ = nullptr; }
    | '=' constant_expression { $$ = $2; }
    ;

member_declaration_list
    : member_declaration
    | member_declaration_list member_declaration
        { $$ = $1; if ($2) { type_t* s = _new_specifier(); _specifier(s)->members = $2; $$ = _take_members($$, s); } }
    ;

member_declaration
    : member_declaring_list ';' { $$ = _take_members(nullptr, $1); }
    | member_default_declaring_list ';' { $$ = _take_members(nullptr, $1); }
    | sue_type_specifier ';'
        {
            // An untagged structure or union without a member name lends
            // its members to the enclosing one.
            type_t* s = _resolve_specifier($1);
            if (s->SUE_def && strncmp(s->SUE_def->name, "##", 2) == 0) _add_member(s, nullptr, -1);
            $$ = _take_members(nullptr, s);
        }
    ;

member_declaring_list
    : type_specifier declarator { $$ = $1; _add_member($$, _complete_declarator($2), -1); }
    | type_specifier declarator bit_field_size { $$ = $1; _add_member($$, _complete_declarator($2), $3); }
    | type_specifier bit_field_size { $$ = $1; _add_member($$, nullptr, $2); }
    | member_declaring_list ',' declarator { $$ = $1; _add_member($$, _complete_declarator($3), -1); }
    | member_declaring_list ',' declarator bit_field_size { $$ = $1; _add_member($$, _complete_declarator($3), $4); }
    | member_declaring_list ',' bit_field_size { $$ = $1; _add_member($$, nullptr, $3); }
    ;

member_default_declaring_list
    : qualifier_list identifier_declarator
        { $$ = _specifier_from_codes($1); list_free($1, nullptr); _add_member($$, _complete_declarator($2), -1); }
    | qualifier_list identifier_declarator bit_field_size
        { $$ = _specifier_from_codes($1); list_free($1, nullptr); _add_member($$, _complete_declarator($2), $3); }
    | qualifier_list bit_field_size
        { $$ = _specifier_from_codes($1); list_free($1, nullptr); _add_member($$, nullptr, $2); }
    | member_default_declaring_list ',' identifier_declarator { $$ = $1; _add_member($$, _complete_declarator($3), -1); }
    | member_default_declaring_list ',' identifier_declarator bit_field_size { $$ = $1; _add_member($$, _complete_declarator($3), $4); }
    | member_default_declaring_list ',' bit_field_size { $$ = $1; _add_member($$, nullptr, $3); }
    ;

bit_field_size
    : ':' constant_expression { $$ = _bit_field_width($2); }
    ;

/* ------------------------------------------------------------- declarators */

declarator
    : identifier_declarator { $$ = _complete_declarator($1); }
    | typedef_declarator { $$ = _complete_declarator($1); }
    ;

identifier_declarator
    : unary_identifier_declarator
    | paren_identifier_declarator
    ;

unary_identifier_declarator
    : postfix_identifier_declarator
    | '*' identifier_declarator { $$ = _add_pointer($2, nullptr); }
    | '*' qualifier_list identifier_declarator { $$ = _add_pointer($3, $2); }
    ;

postfix_identifier_declarator
    : paren_identifier_declarator postfix_declarator { $$ = _add_suffixes($1, $2); }
    | '(' unary_identifier_declarator ')' { $$ = $2; }
    | '(' unary_identifier_declarator ')' postfix_declarator { $$ = _add_suffixes($2, $4); }
    ;

paren_identifier_declarator
    : IDENTIFIER { $$ = _new_declarator($1); }
    | '(' paren_identifier_declarator ')' { $$ = $2; }
    ;

/* A type name redeclared as an object.  Inside parameter lists a
   parenthesised type name is a function's parameter list, not a name. */
typedef_declarator
    : paren_typedef_declarator
    | parameter_typedef_declarator
    ;

parameter_typedef_declarator
    : TYPEDEF_NAME { $$ = _new_declarator($1); }
    | TYPEDEF_NAME postfix_declarator { $$ = _add_suffixes(_new_declarator($1), $2); }
    | clean_typedef_declarator
    ;

clean_typedef_declarator
    : clean_postfix_typedef_declarator
    | '*' parameter_typedef_declarator { $$ = _add_pointer($2, nullptr); }
    | '*' qualifier_list parameter_typedef_declarator { $$ = _add_pointer($3, $2); }
    ;

clean_postfix_typedef_declarator
    : '(' clean_typedef_declarator ')' { $$ = $2; }
    | '(' clean_typedef_declarator ')' postfix_declarator { $$ = _add_suffixes($2, $4); }
    ;

paren_typedef_declarator
    : paren_postfix_typedef_declarator
    | '*' '(' simple_paren_typedef_declarator ')' { $$ = _add_pointer($3, nullptr); }
    | '*' qualifier_list '(' simple_paren_typedef_declarator ')' { $$ = _add_pointer($4, $2); }
    | '*' paren_typedef_declarator { $$ = _add_pointer($2, nullptr); }
    | '*' qualifier_list paren_typedef_declarator { $$ = _add_pointer($3, $2); }
    ;

paren_postfix_typedef_declarator
    : '(' paren_typedef_declarator ')' { $$ = $2; }
    | '(' simple_paren_typedef_declarator postfix_declarator ')' { $$ = _add_suffixes($2, $3); }
    | '(' paren_typedef_declarator ')' postfix_declarator { $$ = _add_suffixes($2, $4); }
    ;

simple_paren_typedef_declarator
    : TYPEDEF_NAME { $$ = _new_declarator($1); }
    | '(' simple_paren_typedef_declarator ')' { $$ = $2; }
    ;

postfix_declarator
    : array_declarator
    | function_scope_open ')' { _close_parameter_scope(); $$ = _function_declarator(nullptr); }
    | function_scope_open parameter_type_list ')' { _close_parameter_scope(); $$ = _function_declarator($2); }
    ;

function_scope_open
    : '(' { _open_parameter_scope(); }
    ;

array_declarator
    : '[' ']' { $$ = _array_declarator(nullptr, nullptr); }
    | '[' constant_expression ']' { $$ = _array_declarator(nullptr, $2); }
    | array_declarator '[' constant_expression ']' { $$ = _array_declarator($1, $3); }
    ;

abstract_declarator
    : unary_abstract_declarator
    | postfix_abstract_declarator
    | postfix_declarator { $$ = _add_suffixes(_new_abstract(), $1); }
    ;

unary_abstract_declarator
    : '*' { $$ = _add_pointer(_new_abstract(), nullptr); }
    | '*' qualifier_list { $$ = _add_pointer(_new_abstract(), $2); }
    | '*' abstract_declarator { $$ = _add_pointer($2, nullptr); }
    | '*' qualifier_list abstract_declarator { $$ = _add_pointer($3, $2); }
    ;

postfix_abstract_declarator
    : '(' unary_abstract_declarator ')' { $$ = $2; }
    | '(' postfix_abstract_declarator ')' { $$ = $2; }
    | '(' postfix_declarator ')' { $$ = _add_suffixes(_new_abstract(), $2); }
    | '(' unary_abstract_declarator ')' postfix_declarator { $$ = _add_suffixes($2, $4); }
    ;

parameter_type_list
    : parameter_list
    | parameter_list ',' ELLIPSIS { $$ = $1; post_error(1066); }
    ;

parameter_list
    : parameter_declaration { $$ = _parameter_list_add(nullptr, $1); }
    | parameter_list ',' parameter_declaration { $$ = _parameter_list_add($1, $3); }
    ;

parameter_declaration
    : declaration_specifier { $$ = _parameter($1, nullptr); _free_specifier($1); }
    | declaration_specifier abstract_declarator { $$ = _parameter($1, $2); _free_specifier($1); }
    | declaration_specifier identifier_declarator { $$ = _parameter($1, _complete_declarator($2)); _free_specifier($1); }
    | declaration_specifier parameter_typedef_declarator { $$ = _parameter($1, _complete_declarator($2)); _free_specifier($1); }
    | declaration_qualifier_list { $$ = _parameter_with_codes($1, nullptr); }
    | declaration_qualifier_list abstract_declarator { $$ = _parameter_with_codes($1, $2); }
    | declaration_qualifier_list identifier_declarator { $$ = _parameter_with_codes($1, _complete_declarator($2)); }
    | type_specifier { $$ = _parameter($1, nullptr); _free_specifier($1); }
    | type_specifier abstract_declarator { $$ = _parameter($1, $2); _free_specifier($1); }
    | type_specifier identifier_declarator { $$ = _parameter($1, _complete_declarator($2)); _free_specifier($1); }
    | type_specifier parameter_typedef_declarator { $$ = _parameter($1, _complete_declarator($2)); _free_specifier($1); }
    | qualifier_list { $$ = _parameter_with_codes($1, nullptr); }
    | qualifier_list abstract_declarator { $$ = _parameter_with_codes($1, $2); }
    | qualifier_list identifier_declarator { $$ = _parameter_with_codes($1, _complete_declarator($2)); }
    ;

type_name
    : type_specifier { $$ = _type_name($1, nullptr); _free_specifier($1); }
    | type_specifier abstract_declarator { $$ = _type_name($1, $2); _free_specifier($1); }
    | qualifier_list
        { type_t* s = _specifier_from_codes($1); list_free($1, nullptr); $$ = _type_name(s, nullptr); _free_specifier(s); }
    | qualifier_list abstract_declarator
        { type_t* s = _specifier_from_codes($1); list_free($1, nullptr); $$ = _type_name(s, $2); _free_specifier(s); }
    ;

identifier_or_typedef_name
    : IDENTIFIER
    | TYPEDEF_NAME
    ;

/* -------------------------------------------------------------- statements */

statement
    : labeled_statement
    | compound_statement
    | expression_statement { intFreeTempStorage(); }
    | selection_statement { intFreeTempStorage(); }
    | iteration_statement { intFreeTempStorage(); }
    | jump_statement { intFreeTempStorage(); }
    | asm_statement
    | error ';' { _recover_statement(); intFreeTempStorage(); }
    ;

labeled_statement
    : identifier_or_typedef_name ':' { do_add_label($1.name, $1.lineno); free($1.name); $1.name = nullptr; } statement
    | CASE constant_expression ':' { do_case_label(constant_expression($2), _line()); $2 = nullptr; } statement
    | DEFAULT ':' { do_default_label(_line()); } statement
    ;

compound_statement
    : block_open block_rest
    ;

block_open
    : '{' { intBeginBlock(_line()); }
    ;

block_rest
    : declaration_list statement_list '}' { intEndBlock(_line()); }
    | statement_list '}' { intEndBlock(_line()); }
    | declaration_list '}' { post_error(2004); intEndBlock(_line()); }
    | '}' { intEndBlock(_line()); }
    | error '}' { _recover_statement(); intEndBlock(_line()); }
    | declaration_list error '}' { _recover_statement(); intEndBlock(_line()); }
    | statement_list error '}' { _recover_statement(); intEndBlock(_line()); }
    | declaration_list statement_list error '}' { _recover_statement(); intEndBlock(_line()); }
    ;

declaration_list
    : declaration
    | declaration_list declaration
    ;

statement_list
    : statement
    | statement_list statement
    ;

expression_statement
    : comma_expression_opt ';' { _emit_statement($1); }
    ;

selection_statement
    : if_prefix { do_if_statement($1, _line()); }
    | if_prefix ELSE <pcode>{ $$ = do_else_clause_header($1, _line()); } statement { do_else_clause($3, _line()); }
    | SWITCH '(' comma_expression ')'
        <while_stmt>{ $$ = whilestmt_t{}; $$.testnode = do_switch_header(&$$.donenode, _line()); }
      statement { do_switch_statement($5.testnode, $5.donenode, $3, _line()); }
    ;

if_prefix
    : IF '(' comma_expression ')' <pcode>{ $$ = do_if_statement_header($3, _line()); } statement { $$ = $5; }
    ;

iteration_statement
    : WHILE <while_stmt>{ $$ = whilestmt_t{}; $$.loopnode = do_while_header(_line()); }
      '(' comma_expression ')'
        <while_stmt>{ $$ = $2; do_while_condition(&$$, $$.loopnode, $4, _line()); }
      statement { do_while_statement(&$6, _line()); }
    | DO <dowhile_stmt>{ $$ = whilestmt_t{}; $$.loopnode = do_dowhile_header(&$$.donenode, &$$.testnode, _line()); }
      statement WHILE '(' { do_dowhile_continue_label($2.testnode, _line()); } comma_expression ')' ';'
        { do_dowhile_statement($2.loopnode, $2.donenode, $2.testnode, $7, _line()); }
    | FOR '(' comma_expression_opt ';'
        <while_stmt>{ $$ = whilestmt_t{}; $$.loopnode = do_for_header($3, _line()); }
      comma_expression_opt ';'
        <while_stmt>{ $$ = whilestmt_t{}; $$.loopnode = do_for_condition($6, &$$.donenode, &$$.testnode, _line()); }
      comma_expression_opt ')'
        { do_for_trailer($9, $5.loopnode, $8.testnode, _line()); }
      statement { do_for_statement($8.donenode, $8.loopnode, _line()); }
    ;

jump_statement
    : GOTO identifier_or_typedef_name ';' { do_goto_statement($2.name, $2.lineno); free($2.name); }
    | CONTINUE ';' { do_continue_statement(_line()); }
    | BREAK ';' { do_break_statement(_line()); }
    | RETURN comma_expression_opt ';' { do_return_statement($2, _line()); }
    ;

asm_statement
    : ASM_BLOCK
        {
            pcode_t* p = new_pcode(I_ASM, nullptr, nullptr, _line());
            if (p) p->asm_list = $1;
            intEmitTree(p);
        }
    ;

/* ------------------------------------------------------------- expressions */

primary_expression
    : IDENTIFIER { $$ = _primary_identifier($1); }
    | constant
    | string_literal_list { $$ = _string_object($1); }
    | '(' comma_expression ')' { $$ = $2; }
    ;

constant
    : INTEGER_CONSTANT
        {
            $$ = new_constant_pcode($1, _line());
            $$->literal_flag = 1;
        }
    | FLOAT_CONSTANT { $$ = new_constant_pcode($1, _line()); }
    ;

string_literal_list
    : STRING_LITERAL { $$ = _first_string($1); }
    | string_literal_list STRING_LITERAL { $$ = _join_strings($1, $2); }
    ;

postfix_expression
    : primary_expression
    | postfix_expression '[' comma_expression ']'
        { $$ = do_array_access(_rvalue(_defined_operand($1)), _rvalue(_defined_operand($3)), _line()); }
    | postfix_expression '(' ')' { $$ = _call($1, nullptr); }
    | postfix_expression '(' argument_list ')' { $$ = _call($1, $3); }
    | postfix_expression '.' member_name
        { $$ = _member_access($1, $3, '.'); }
    | postfix_expression ARROW member_name
        { $$ = _member_access($1, $3, ARROW); }
    | postfix_expression INCREMENT { $$ = do_postincrement_operator(_defined_operand($1)); }
    | postfix_expression DECREMENT { $$ = do_postdecrement_operator(_defined_operand($1)); }
    ;

member_name
    : IDENTIFIER
    | TYPEDEF_NAME
    ;

argument_list
    : assignment_expression { $$ = _argument(nullptr, $1); }
    | argument_list ',' assignment_expression { $$ = _argument($1, $3); }
    ;

unary_expression
    : postfix_expression { $$ = _defined_operand($1); }
    | INCREMENT unary_expression { $$ = do_preincrement_operator($2); }
    | DECREMENT unary_expression { $$ = do_predecrement_operator($2); }
    | unary_operator cast_expression { $$ = do_unary_expression($2, $1); }
    | sizeof_keyword unary_expression { in_sizeof_expression_flag--; $$ = _sizeof_value($2, _line()); }
    | sizeof_keyword '(' type_name ')' { in_sizeof_expression_flag--; $$ = _sizeof_type($3, _line()); }
    ;

sizeof_keyword
    : SIZEOF { in_sizeof_expression_flag++; }
    ;

unary_operator
    : '&' { $$ = '&'; }
    | '*' { $$ = '*'; }
    | '+' { $$ = '+'; }
    | '-' { $$ = '-'; }
    | '~' { $$ = '~'; }
    | '!' { $$ = '!'; }
    ;

cast_expression
    : unary_expression { $$ = _rvalue($1); }
    | '(' type_name ')' cast_expression { $$ = explicit_cast_expression($2, $4); _free_specifier($2); }
    ;

multiplicative_expression
    : cast_expression
    | multiplicative_expression '*' cast_expression { $$ = do_multiplicative_expression($1, $3, '*', _line()); }
    | multiplicative_expression '/' cast_expression { $$ = do_multiplicative_expression($1, $3, '/', _line()); }
    | multiplicative_expression '%' cast_expression { $$ = do_multiplicative_expression($1, $3, '%', _line()); }
    ;

additive_expression
    : multiplicative_expression
    | additive_expression '+' multiplicative_expression { $$ = do_additive_expression($1, $3, '+', 0, _line()); }
    | additive_expression '-' multiplicative_expression { $$ = do_additive_expression($1, $3, '-', 0, _line()); }
    ;

shift_expression
    : additive_expression
    | shift_expression SHIFT_LEFT additive_expression { $$ = do_shift_expression($1, $3, SHIFT_LEFT, _line()); }
    | shift_expression SHIFT_RIGHT additive_expression { $$ = do_shift_expression($1, $3, SHIFT_RIGHT, _line()); }
    ;

relational_expression
    : shift_expression
    | relational_expression '<' shift_expression { $$ = do_relational_expression($1, $3, '<', _line()); }
    | relational_expression '>' shift_expression { $$ = do_relational_expression($1, $3, '>', _line()); }
    | relational_expression LESS_EQUAL shift_expression { $$ = do_relational_expression($1, $3, LESS_EQUAL, _line()); }
    | relational_expression GREATER_EQUAL shift_expression { $$ = do_relational_expression($1, $3, GREATER_EQUAL, _line()); }
    ;

equality_expression
    : relational_expression
    | equality_expression EQUAL relational_expression { $$ = do_equality_expression($1, $3, EQUAL, _line()); }
    | equality_expression NOT_EQUAL relational_expression { $$ = do_equality_expression($1, $3, NOT_EQUAL, _line()); }
    ;

and_expression
    : equality_expression
    | and_expression '&' equality_expression { $$ = do_binary_bitwise_expression($1, $3, '&'); }
    ;

exclusive_or_expression
    : and_expression
    | exclusive_or_expression '^' and_expression { $$ = do_binary_bitwise_expression($1, $3, '^'); }
    ;

inclusive_or_expression
    : exclusive_or_expression
    | inclusive_or_expression '|' exclusive_or_expression { $$ = do_binary_bitwise_expression($1, $3, '|'); }
    ;

logical_and_expression
    : inclusive_or_expression
    | logical_and_expression LOGICAL_AND
        <logical>{ $$ = logical_t{}; do_logical_and_leftside($1, &$$, _line()); }
      inclusive_or_expression { logical_t d = $3; $$ = do_logical_and_rightside($4, &d, _line()); }
    ;

logical_or_expression
    : logical_and_expression
    | logical_or_expression LOGICAL_OR
        <logical>{ $$ = logical_t{}; do_logical_or_leftside($1, &$$, _line()); }
      logical_and_expression { logical_t d = $3; $$ = do_logical_or_rightside($4, &d, _line()); }
    ;

/* The header's value keeps the test, the register and the constant
   selection (in constant_value); option one's keeps the jump and the
   remembered first value. */
conditional_expression
    : logical_or_expression
    | logical_or_expression '?'
        <conditional>{
            $$ = conditional_t{};
            int selection = 0;
            $$.ifnode = do_conditional_header($1, &selection, &$$.allocreg, &$$.reg, _line());
            $$.constant_value = make_integral_constant(INT_TYPE, selection);
        }
      comma_expression ':'
        <conditional>{
            $$ = $3;
            $$.gotodone = do_conditional_option_one($3.ifnode, $4, $3.reg, &$$.op1mov, &$$.constant_value, _line());
        }
      conditional_expression
        {
            $$ = do_conditional_option_two($6.gotodone, $7, $6.op1mov, $3.reg, $3.allocreg,
                                           get_signed_constant_value($3.constant_value), _line());
        }
    ;

assignment_expression
    : conditional_expression
    | unary_expression assignment_operator assignment_expression { $$ = assignment_expression($1, $3, $2); }
    ;

assignment_operator
    : '=' { $$ = '='; }
    | MUL_ASSIGN { $$ = MUL_ASSIGN; }
    | DIV_ASSIGN { $$ = DIV_ASSIGN; }
    | MOD_ASSIGN { $$ = MOD_ASSIGN; }
    | ADD_ASSIGN { $$ = ADD_ASSIGN; }
    | SUB_ASSIGN { $$ = SUB_ASSIGN; }
    | SHL_ASSIGN { $$ = SHL_ASSIGN; }
    | SHR_ASSIGN { $$ = SHR_ASSIGN; }
    | AND_ASSIGN { $$ = AND_ASSIGN; }
    | XOR_ASSIGN { $$ = XOR_ASSIGN; }
    | OR_ASSIGN { $$ = OR_ASSIGN; }
    ;

/* The left operand of a comma is evaluated at once, as a statement of its
   own, unless it is inside the operand of sizeof. */
comma_expression
    : assignment_expression
    | comma_expression ',' assignment_expression
        {
            if (in_sizeof_expression_flag > 0) abandoned.push_back($1);
            else _emit_statement($1);
            $$ = $3;
            // The comma's value is a value: (x, a) is a pointer, not the array.
            if ($$) $$->decayed_flag = 0;
        }
    ;

comma_expression_opt
    : %empty { $$ = nullptr; }
    | comma_expression
    ;

constant_expression
    : conditional_expression
    ;

%%

int yyinitparse(list_t* define_list) {
    return yyinitlex(define_list) != 0 ? 1 : 0;
}

void yyuninitparse() {
    yyuninitlex();
}

// Parse stacks in use, outermost first.  Abandoned by the abort exception,
// they stay reachable here until yyresetparse releases them.
namespace {
std::vector<stacks_t*>& _kept_stacks() {
    static auto& kept = *new std::vector<stacks_t*>;
    return kept;
}
}  // namespace

namespace {

// Frees what an abandoned parse left: the values on its stack below the
// action that was running, and a lookahead token read but not yet shifted,
// each as error recovery would discard it.
// Seam: the values a running action had taken are not freed.  The error
// limit never stops a parse inside an action, so only a fatal fault there
// (out of memory, an internal error) leaves them.
void _free_abandoned_values(stacks_t* st, bool innermost) {
    if (!st->values) return;
    auto* states = static_cast<yy_state_t*>(st->states);
    auto* values = static_cast<YYSTYPE*>(st->values);
    long last = st->top;
    if (st->rhs_start >= 0 && st->rhs_start - 1 < last) last = st->rhs_start - 1;
    for (long i = last; i >= 1; --i) yydestruct("Abandoned", YY_ACCESSING_SYMBOL(states[i]), &values[i]);
    // The lookahead is the innermost parse's; an outer one's was saved by
    // the nested parse's caller.
    if (innermost && yychar != YYEMPTY && yychar != YYEOF) yydestruct("Abandoned", YYTRANSLATE(yychar), &yylval);
}

}  // namespace

void yyresetparse() {
    auto& kept = _kept_stacks();
    for (size_t i = kept.size(); i-- > 0;) _free_abandoned_values(kept[i], i + 1 == kept.size());
    for (stacks_t* st : kept) {
        free(st->states);
        free(st->values);
        free(st);
    }
    _kept_stacks().clear();
    current_stacks = nullptr;
    // What error recovery gave up: its trees go with every other node
    // (pcode_reset), the lists that held them here.
    _banked_sections().release();
    abandoned.trees->clear();
    for (list_t* l : *abandoned.tree_lists) list_free(l, nullptr);
    abandoned.tree_lists->clear();
    if (forest_in_generation) list_free(forest_in_generation, nullptr);
    forest_in_generation = nullptr;
    for (list_t* l : _parameter_lists()) _free_member_records(l);
    _parameter_lists().clear();
    in_sizeof_expression_flag = 0;
    parameter_scopes.clear();
    function_symlist = nullptr;
    pending_head = nullptr;
    function_observer = nullptr;
    yychar = 0;
    yylval = YYSTYPE{};
    yynerrs = 0;
}

#undef yyparse
int yyparse() {
    // A nested parse leaves the outer one's globals and stacks as they were.
    const int saved_char = yychar;
    const YYSTYPE saved_lval = yylval;
    const int saved_nerrs = yynerrs;
    stacks_t* outer = current_stacks;
    auto& kept = _kept_stacks();
    auto* mine = static_cast<stacks_t*>(_zalloc(sizeof(stacks_t)));
    mine->rhs_start = -1;
    kept.push_back(mine);
    current_stacks = mine;
    const bool deferred = error_defer_limit(true);
    const int r = _yy_table_parse();
    kept.pop_back();
    free(mine->states);
    free(mine->values);
    free(mine);
    current_stacks = outer;
    yychar = saved_char;
    yylval = saved_lval;
    yynerrs = saved_nerrs;
    error_defer_limit(deferred);
    // A parse that reached the error limit in its last action stops here,
    // unless it runs inside an action of an outer one.
    if (!deferred) error_check_limit();
    return r;
}
