// Type records and declarator lists: construction, copying, the parser's
// resolvers, predicates and the storage attributes of the target.
#include "frontend/types.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/cerror.h"
#include "frontend/ilayer.h"
#include "frontend/inter.h"
#include "frontend/pcode.h"
#include "frontend/pointers.h"
#include "frontend/symtbl.h"

// ---------------------------------------------------------------------------
// Declarator lists.

declarator_t* get_first_declarator(const list_t* list) {
    return list ? static_cast<declarator_t*>(list_first(list)) : nullptr;
}

static declarator_t* _next_declarator(const declarator_t* d) { return static_cast<declarator_t*>(list_next(d)); }

list_t* copy_declarator_list(const list_t* list) {
    if (!list) return nullptr;
    list_t* copy = list_create(sizeof(declarator_t));
    if (!copy) {
        post_error(100);
        return nullptr;
    }
    for (declarator_t* d = get_first_declarator(list); d; d = _next_declarator(d)) {
        auto* n = static_cast<declarator_t*>(list_append(copy));
        if (!n) {
            list_free(copy, nullptr);
            post_error(100);
            return nullptr;
        }
        *n = *d;  // the parameter list stays shared
    }
    return copy;
}

list_t* merge_declarator_lists(list_t* list1, list_t* list2) {
    if (!list1) return list2;
    if (!list2) return list1;
    for (declarator_t* d = get_first_declarator(list2); d; d = _next_declarator(d)) {
        auto* n = static_cast<declarator_t*>(list_append(list1));
        if (!n) {
            post_error(100);
            break;
        }
        *n = *d;
    }
    list_free(list2, nullptr);
    return list1;
}

void free_declarator_list(list_t* list) {
    if (list) list_free(list, nullptr);
}

void free_type(type_t* type) {
    free_declarator_list(type->declarator_list);
    type->declarator_list = nullptr;
}

// Removes the first declarator of a list held at *plist; an emptied list is
// freed and the holder set to null.
static void _pop_declarator(list_t** plist) {
    TAV_ASSERT(*plist != nullptr && (*plist)->count > 0);
    list_pop(*plist);
    if ((*plist)->count == 0) {
        list_free(*plist, nullptr);
        *plist = nullptr;
    }
}

void pop_type_declarator(type_t* type) { _pop_declarator(&type->declarator_list); }

declarator_t* add_unary_declarator_to_declarator_list(list_t* list) {
    TAV_ASSERT(list != nullptr);
    // A pointer binds closer than any array or function suffix already seen.
    declarator_t* last_suffix = nullptr;
    for (declarator_t* d = get_first_declarator(list); d; d = _next_declarator(d))
        if (d->type == ARRAY_DECLARATOR || d->type == FUNCTION_DECLARATOR) last_suffix = d;
    auto* n = static_cast<declarator_t*>(last_suffix ? list_inject(list, last_suffix) : list_insert(list));
    if (!n) {
        post_error(100);
        return nullptr;
    }
    n->type = POINTER_DECLARATOR;
    return n;
}

void copy_type(type_t* dst, const type_t* src) {
    *dst = *src;
    dst->declarator_list = copy_declarator_list(src->declarator_list);
}

// ---------------------------------------------------------------------------
// Moving types between records.

// A non-owning view of the type fields of a symbol or node.
type_t symbol_type_view(const symbol_t* sym) {
    type_t t{};
    t.storage_class = sym->storage_class;
    t.qualifier = sym->qualifier;
    t.location = sym->location;
    t.range = sym->range;
    t.basetype = sym->basetype;
    t.declarator_list = sym->declarator_list;
    t.SUE_def = sym->SUE_def;
    t.typedef_def = sym->typedef_def;
    return t;
}

type_t pcode_type_view(const pcode_t* p) {
    type_t t{};
    t.storage_class = NO_CLASS;
    t.qualifier = p->qualifier;
    t.location = p->location;
    t.range = p->range;
    t.basetype = p->basetype;
    t.declarator_list = p->declarator_list;
    t.SUE_def = p->SUE_def;
    t.typedef_def = p->typedef_def;
    return t;
}

void get_symbol_type(type_t* type, const symbol_t* sym) {
    type_t view = symbol_type_view(sym);
    copy_type(type, &view);
}

void set_symbol_type(const type_t* type, symbol_t* sym) {
    list_t* old = sym->declarator_list;
    sym->declarator_list = copy_declarator_list(type->declarator_list);
    free_declarator_list(old);
    sym->storage_class = type->storage_class;
    sym->qualifier = type->qualifier;
    sym->location = type->location;
    sym->range = type->range;
    sym->basetype = type->basetype;
    sym->SUE_def = type->SUE_def;
    sym->typedef_def = type->typedef_def;
}

void get_pcode_type(type_t* type, const pcode_t* p) {
    type_t view = pcode_type_view(p);
    copy_type(type, &view);
    // A structure reference is the address of a structure standing for it.
    if (p->structure_reference_flag && type->declarator_list) pop_type_declarator(type);
}

void set_pcode_type(const type_t* type, pcode_t* p) {
    list_t* old = p->declarator_list;
    p->declarator_list = copy_declarator_list(type->declarator_list);
    free_declarator_list(old);
    p->qualifier = type->qualifier;
    p->location = type->location;
    p->range = type->range;
    p->basetype = type->basetype;
    p->SUE_def = type->SUE_def;
    p->typedef_def = type->typedef_def;
}

void get_function_type_return_type(type_t* rtype, const type_t* type) {
    copy_type(rtype, type);
    pop_type_declarator(rtype);
}

void get_function_return_type(type_t* type, const symbol_t* sym) {
    get_symbol_type(type, sym);
    pop_type_declarator(type);
}

// *pa, with pa a pointer to an array, decays to pa itself seen as a pointer
// to the first element: the array declarator behind pa's pointer goes.  A
// word pointer to a row of bytes becomes a byte pointer to its first byte.
pcode_t* decay_row_pointer(pcode_t* address, uint32_t ecount) {
    declarator_t* own = get_first_declarator(address->declarator_list);
    TAV_ASSERT(own != nullptr && own->type == POINTER_DECLARATOR);
    auto* row = static_cast<declarator_t*>(list_next(own));
    TAV_ASSERT(row != nullptr && row->type == ARRAY_DECLARATOR);
    pointer_type_t before = get_pcode_pointer_type(address);
    list_remove(address->declarator_list, row);
    own->ecount = ecount;
    // The row's address is a value now, not the pointer it was read from.
    address->lvalue_flag = 0;
    address->structure_reference_flag = 0;
    if (before == ROM16_POINTER && get_pcode_pointer_type(address) == ROM24_POINTER) {
        pcode_t* cvt = new_pcode(I_ROM16TOROM24, address, nullptr, address->lineno);
        copy_pcode_type(cvt, address);
        cvt->implicit_flag = 1;
        cvt->decayed_flag = 1;
        address->decayed_flag = 0;
        return cvt;
    }
    address->decayed_flag = 1;
    return address;
}

pcode_t* convert_array_to_pointer(pcode_t* p) {
    declarator_t* first = get_first_declarator(p->declarator_list);
    TAV_ASSERT(first != nullptr && first->type == ARRAY_DECLARATOR);
    uint32_t ecount = first->ecount;
    if (is_rd_opcode(p->opcode)) {
        // Taking the address of a read gives back, and frees, the read.
        return decay_row_pointer(reference_object(p), ecount);
    }
    list_t* saved = copy_declarator_list(p->declarator_list);
    pop_pcode_declarator(p);
    pcode_t* r = reference_object(p);
    declarator_t* ptr = get_first_declarator(r->declarator_list);
    if (ptr) ptr->ecount = ecount;
    r->implicit_flag = 1;
    r->decayed_flag = 1;
    if (r != p) {
        free_declarator_list(p->declarator_list);
        p->declarator_list = saved;
    } else {
        free_declarator_list(saved);
    }
    return r;
}

// ---------------------------------------------------------------------------
// Resolvers.

static const char* const _basic_type_spelling[] = {
    "int", "long", "char", "short", "signed", "unsigned", "double", "float", "void",
};

basetype_t resolve_basetype(const list_t* type_list) {
    // For each token, the tokens already seen that it cannot follow.
    static const unsigned conflicts[9] = {
        /* int */ 1u << CHAR_TYPE_NAME | 1u << FLOAT_TYPE_NAME | 1u << DOUBLE_TYPE_NAME | 1u << VOID_TYPE_NAME,
        /* long */ 1u << CHAR_TYPE_NAME | 1u << SHORT_TYPE_NAME | 1u << FLOAT_TYPE_NAME | 1u << VOID_TYPE_NAME,
        /* char */ 1u << SHORT_TYPE_NAME | 1u << LONG_TYPE_NAME | 1u << FLOAT_TYPE_NAME | 1u << DOUBLE_TYPE_NAME |
            1u << VOID_TYPE_NAME,
        /* short */ 1u << LONG_TYPE_NAME | 1u << FLOAT_TYPE_NAME | 1u << DOUBLE_TYPE_NAME | 1u << VOID_TYPE_NAME,
        /* signed */ 1u << UNSIGNED_TYPE_NAME | 1u << FLOAT_TYPE_NAME | 1u << DOUBLE_TYPE_NAME | 1u << VOID_TYPE_NAME,
        /* unsigned */ 1u << SIGNED_TYPE_NAME | 1u << FLOAT_TYPE_NAME | 1u << DOUBLE_TYPE_NAME | 1u << VOID_TYPE_NAME,
        /* double */ 1u << INT_TYPE_NAME | 1u << CHAR_TYPE_NAME | 1u << SIGNED_TYPE_NAME | 1u << UNSIGNED_TYPE_NAME |
            1u << SHORT_TYPE_NAME | 1u << FLOAT_TYPE_NAME | 1u << VOID_TYPE_NAME,
        /* float */ 1u << INT_TYPE_NAME | 1u << CHAR_TYPE_NAME | 1u << SIGNED_TYPE_NAME | 1u << UNSIGNED_TYPE_NAME |
            1u << SHORT_TYPE_NAME | 1u << LONG_TYPE_NAME | 1u << DOUBLE_TYPE_NAME | 1u << VOID_TYPE_NAME,
        /* void */ 1u << INT_TYPE_NAME | 1u << CHAR_TYPE_NAME | 1u << SIGNED_TYPE_NAME | 1u << UNSIGNED_TYPE_NAME |
            1u << SHORT_TYPE_NAME | 1u << LONG_TYPE_NAME | 1u << DOUBLE_TYPE_NAME | 1u << FLOAT_TYPE_NAME,
    };
    unsigned seen = 0;
    bool failed = false;
    for (auto* t = type_list ? static_cast<const basic_type_name_t*>(list_first(type_list)) : nullptr; t && !failed;
         t = static_cast<const basic_type_name_t*>(list_next(t))) {
        unsigned tok = *t;
        TAV_ASSERT(tok <= VOID_TYPE_NAME);
        // A repeated token is also checked for conflicts: both are reported.
        if (seen & (1u << tok)) {
            post_error(1054, _basic_type_spelling[tok]);
            if (tok != VOID_TYPE_NAME) failed = true;
        }
        if (seen & conflicts[tok]) {
            post_error(1094);
            if (tok != UNSIGNED_TYPE_NAME) failed = true;
        }
        seen |= 1u << tok;
    }
    if (failed) return NO_TYPE;
    auto has = [seen](basic_type_name_t n) { return (seen & (1u << n)) != 0; };
    if (has(VOID_TYPE_NAME)) return VOID_TYPE;
    if (has(DOUBLE_TYPE_NAME)) return has(LONG_TYPE_NAME) ? LONG_DOUBLE_TYPE : DOUBLE_TYPE;
    if (has(FLOAT_TYPE_NAME)) return FLOAT_TYPE;
    if (has(CHAR_TYPE_NAME)) return has(UNSIGNED_TYPE_NAME) ? UNSIGNED_CHAR_TYPE : CHAR_TYPE;
    if (has(UNSIGNED_TYPE_NAME)) {
        if (has(LONG_TYPE_NAME)) return UNSIGNED_LONG_TYPE;
        if (has(SHORT_TYPE_NAME)) return UNSIGNED_SHORT_TYPE;
        return UNSIGNED_TYPE;
    }
    if (has(LONG_TYPE_NAME)) return LONG_TYPE;
    if (has(SHORT_TYPE_NAME)) return SHORT_TYPE;
    if (has(INT_TYPE_NAME) || has(SIGNED_TYPE_NAME)) return INT_TYPE;
    return NO_TYPE;
}

static const char* const _qualifier_spelling[] = {
    "", "const", "volatile", "near", "far", "ram", "rom",
};

int resolve_qualifiers(const list_t* qual_list, squalifier_t* pqual, slocation_t* plocation, srange_t* prange) {
    *pqual = NO_SQUAL;
    *plocation = NO_LOCATION;
    *prange = NO_RANGE;
    int ok = 1;
    unsigned seen = 0;
    auto has = [&seen](qualifier_t q) { return (seen & (1u << q)) != 0; };
    for (auto* q = qual_list ? static_cast<const qualifier_t*>(list_first(qual_list)) : nullptr; q;
         q = static_cast<const qualifier_t*>(list_next(q))) {
        qualifier_t tok = *q;
        TAV_ASSERT(tok <= ROM_QUALIFIER);
        if (tok == NO_QUALIFIER) continue;
        if (has(tok)) post_error(1053, _qualifier_spelling[tok]);
        switch (tok) {
        case CONST_QUALIFIER: *pqual = CONST_SQUAL; break;
        case VOLATILE_QUALIFIER:
            if (!has(CONST_QUALIFIER)) *pqual = VOLATILE_SQUAL;
            if (has(ROM_QUALIFIER)) post_error(2003);
            break;
        case NEAR_QUALIFIER:
        case FAR_QUALIFIER:
            *prange = tok == NEAR_QUALIFIER ? NEAR_RANGE : FAR_RANGE;
            if (has(tok == NEAR_QUALIFIER ? FAR_QUALIFIER : NEAR_QUALIFIER)) {
                post_error(1078);
                ok = 0;
            }
            break;
        case RAM_QUALIFIER:
        case ROM_QUALIFIER:
            *plocation = tok == RAM_QUALIFIER ? RAM_LOCATION : ROM_LOCATION;
            if (has(tok == RAM_QUALIFIER ? ROM_QUALIFIER : RAM_QUALIFIER)) {
                post_error(1078);
                ok = 0;
            }
            break;
        default: break;
        }
        seen |= 1u << tok;
    }
    if (*prange == NO_RANGE) *prange = *plocation == ROM_LOCATION ? intGetDefaultRomRange() : intGetDefaultRamRange();
    return ok;
}

int is_integral(const symbol_t* sym) {
    // A pointer or array is no bit-field type even over an integral base.
    if (sym->declarator_list && sym->declarator_list->count) return 0;
    switch (sym->basetype) {
    case CHAR_TYPE:
    case UNSIGNED_CHAR_TYPE:
    case INT_TYPE:
    case UNSIGNED_TYPE:
    case LONG_TYPE:
    case UNSIGNED_LONG_TYPE: return 1;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Predicates on type records.

static bool _no_declarators(const type_t* t) { return !t->declarator_list || t->declarator_list->count == 0; }

static bool _first_is(const type_t* t, type_declarator_t kind) {
    declarator_t* d = get_first_declarator(t->declarator_list);
    return d && d->type == kind;
}

int is_type_pointer(const type_t* type) { return _first_is(type, POINTER_DECLARATOR); }
int is_type_array(const type_t* type) { return _first_is(type, ARRAY_DECLARATOR); }
int is_type_function(const type_t* type) { return _first_is(type, FUNCTION_DECLARATOR); }

int is_type_function_pointer(const type_t* type) {
    declarator_t* d = get_first_declarator(type->declarator_list);
    if (!d || d->type != POINTER_DECLARATOR) return 0;
    declarator_t* n = _next_declarator(d);
    return n && n->type == FUNCTION_DECLARATOR;
}

int is_type_void(const type_t* type) { return type->basetype == VOID_TYPE && _no_declarators(type); }

int is_type_void_pointer(const type_t* type) {
    return type->basetype == VOID_TYPE && type->declarator_list && type->declarator_list->count == 1 &&
           is_type_pointer(type);
}

int is_type_integral(const type_t* type) {
    return type->basetype >= CHAR_TYPE && type->basetype <= UNSIGNED_LONG_TYPE && _no_declarators(type);
}

int is_type_arithmetic(const type_t* type) {
    return type->basetype >= CHAR_TYPE && type->basetype <= LONG_DOUBLE_TYPE && _no_declarators(type);
}

int is_type_scalar(const type_t* type) {
    return is_type_arithmetic(type) || is_type_pointer(type) || is_type_array(type);
}

int is_type_suedef(const type_t* type) { return _no_declarators(type) && type->SUE_def != nullptr; }

int is_type_structure(const type_t* type) { return is_type_suedef(type) && type->SUE_def->type == SUE_STRUCT_TYPE; }

int is_type_union(const type_t* type) { return is_type_suedef(type) && type->SUE_def->type == SUE_UNION_TYPE; }

int is_type_aggregate(const type_t* type) { return is_type_array(type) || is_type_structure(type); }

int is_type_const_qualified(const type_t* type) { return get_type_qualifier(type) == CONST_SQUAL; }

// ---------------------------------------------------------------------------
// Predicates on symbols.

#define SYMBOL_PREDICATE(name)                  \
    int is_symbol_##name(const symbol_t* sym) { \
        type_t view = symbol_type_view(sym);    \
        return is_type_##name(&view);           \
    }
SYMBOL_PREDICATE(array)
SYMBOL_PREDICATE(function)
#undef SYMBOL_PREDICATE

// ---------------------------------------------------------------------------
// Predicates on pcode nodes.

#define PCODE_PREDICATE(name)               \
    int is_pcode_##name(const pcode_t* p) { \
        type_t view = pcode_type_view(p);   \
        return is_type_##name(&view);       \
    }
PCODE_PREDICATE(array)
PCODE_PREDICATE(function)
PCODE_PREDICATE(function_pointer)
PCODE_PREDICATE(void)
PCODE_PREDICATE(void_pointer)
PCODE_PREDICATE(integral)
PCODE_PREDICATE(arithmetic)
PCODE_PREDICATE(scalar)
PCODE_PREDICATE(suedef)
PCODE_PREDICATE(structure)
PCODE_PREDICATE(union)
PCODE_PREDICATE(aggregate)
PCODE_PREDICATE(const_qualified)
#undef PCODE_PREDICATE

int is_pcode_pointer(const pcode_t* p) {
    type_t view = pcode_type_view(p);
    return is_type_pointer(&view) && !p->structure_reference_flag;
}

int is_pcode_pointer_to_suedef(const pcode_t* p) {
    if (!is_pcode_pointer(p)) return 0;
    declarator_t* d = get_first_declarator(p->declarator_list);
    return _next_declarator(d) == nullptr && p->SUE_def != nullptr;
}

// A bit field read directly from a variable counts too: it has no address
// either.
int is_pcode_bitfield(const pcode_t* p) {
    return p->opcode == I_GETBITF || p->opcode == I_GETBITF_RAM8 || p->opcode == I_GETBITF_RAM16;
}

int is_pcode_constant(const pcode_t* p) {
    return p->opcode == I_CONSTANT8 || p->opcode == I_CONSTANT16 || p->opcode == I_CONSTANT32 ||
           p->opcode == I_CONSTANTF;
}

int is_pcode_null_constant(const pcode_t* p) {
    switch (p->opcode) {
    case I_CONSTANT8: return p->value.constant.value.uint8 == 0;
    case I_CONSTANT16: return p->value.constant.value.uint16 == 0;
    case I_CONSTANT32: return p->value.constant.value.uint32 == 0;
    case I_CONSTANTF:
        // Plus and minus zero alike.
        return (p->value.constant.value.uint32 & 0x7FFFFFFFu) == 0;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Storage attributes.

// The last declarator of a leading run of pointer declarators, or null when
// the list does not begin with a pointer.  An array of pointers lies where
// its elements do: the run after the array's dimensions governs it.
static declarator_t* _governing_declarator(const list_t* list) {
    declarator_t* d = get_first_declarator(list);
    while (d && d->type == ARRAY_DECLARATOR) d = _next_declarator(d);
    if (!d || d->type != POINTER_DECLARATOR) return nullptr;
    for (declarator_t* n = _next_declarator(d); n && n->type == POINTER_DECLARATOR; n = _next_declarator(n)) d = n;
    return d;
}

srange_t get_type_range(const type_t* type) {
    declarator_t* d = _governing_declarator(type->declarator_list);
    return d ? d->range : type->range;
}

slocation_t get_type_location(const type_t* type) {
    if (is_type_function(type)) return ROM_LOCATION;
    declarator_t* d = _governing_declarator(type->declarator_list);
    return d ? d->location : type->location;
}

squalifier_t get_type_qualifier(const type_t* type) {
    declarator_t* d = _governing_declarator(type->declarator_list);
    return d ? d->qualifier : type->qualifier;
}

srange_t get_pcode_range(const pcode_t* p) {
    type_t view = pcode_type_view(p);
    return get_type_range(&view);
}

slocation_t get_pcode_location(const pcode_t* p) {
    type_t view = pcode_type_view(p);
    return get_type_location(&view);
}

squalifier_t get_pcode_qualifier(const pcode_t* p) {
    type_t view = pcode_type_view(p);
    return get_type_qualifier(&view);
}

srange_t get_symbol_range(const symbol_t* sym) {
    type_t view = symbol_type_view(sym);
    return get_type_range(&view);
}

slocation_t get_symbol_location(const symbol_t* sym) {
    type_t view = symbol_type_view(sym);
    return get_type_location(&view);
}

squalifier_t get_symbol_qualifier(const symbol_t* sym) {
    type_t view = symbol_type_view(sym);
    return get_type_qualifier(&view);
}

srange_t get_function_symbol_range(const symbol_t* fsym) {
    declarator_t* d = get_first_declarator(fsym->declarator_list);
    TAV_ASSERT(d != nullptr && d->type == FUNCTION_DECLARATOR);
    return d->range;
}

// Where the setters write: for a pointer or function type the last
// declarator of the run of that kind starting at the first; else null (the
// record itself).
static declarator_t* _attribute_target(const list_t* list) {
    declarator_t* d = get_first_declarator(list);
    if (!d || (d->type != POINTER_DECLARATOR && d->type != FUNCTION_DECLARATOR)) return nullptr;
    for (declarator_t* n = _next_declarator(d); n && n->type == d->type; n = _next_declarator(n)) d = n;
    return d;
}

void set_type_location(type_t* type, slocation_t location) {
    declarator_t* d = _attribute_target(type->declarator_list);
    if (d)
        d->location = location;
    else
        type->location = location;
}

void set_type_range(type_t* type, srange_t range) {
    declarator_t* d = _attribute_target(type->declarator_list);
    if (d)
        d->range = range;
    else
        type->range = range;
}

void set_symbol_location(symbol_t* sym, slocation_t location) {
    declarator_t* d = _attribute_target(sym->declarator_list);
    if (d)
        d->location = location;
    else
        sym->location = location;
}

// ---------------------------------------------------------------------------
// Types as messages show them.

static const char* _basetype_words(basetype_t t) {
    switch (t) {
    case CHAR_TYPE: return "char";
    case UNSIGNED_CHAR_TYPE: return "unsigned char";
    case INT_TYPE: return "int";
    case SHORT_TYPE: return "short";
    case UNSIGNED_TYPE: return "unsigned int";
    case UNSIGNED_SHORT_TYPE: return "unsigned short";
    case LONG_TYPE: return "long";
    case UNSIGNED_LONG_TYPE: return "unsigned long";
    case FLOAT_TYPE: return "float";
    case DOUBLE_TYPE: return "double";
    case LONG_DOUBLE_TYPE: return "long double";
    case VOID_TYPE: return "void";
    case LABEL_TYPE: return "label";
    default: return "?";
    }
}

// The attributes a reader needs to tell two types apart: const and volatile,
// and program memory and far reach, which decide the pointer kind.  RAM and
// near are what an unqualified type has and are not shown.
static std::string _attribute_words(const type_t* t) {
    std::string s;
    const squalifier_t q = get_type_qualifier(t);
    if (q == CONST_SQUAL) s += "const ";
    if (q == VOLATILE_SQUAL) s += "volatile ";
    if (get_type_location(t) == ROM_LOCATION && !is_type_function(t)) s += "rom ";
    if (get_type_range(t) == FAR_RANGE) s += "far ";
    return s;
}

std::string describe_type(const type_t* type) {
    type_t cur;
    copy_type(&cur, type);
    // The object's own const matters where it is written to.
    const squalifier_t own = get_type_qualifier(type);
    const char* own_words = own == CONST_SQUAL ? "const" : own == VOLATILE_SQUAL ? "volatile" : nullptr;
    // The declarator text grows inwards from the outermost constructor; a
    // pointer's target's attributes stand after its '*' (or before the base
    // type), as C writes them.  The object's own attributes are left out:
    // they are not part of its value's type, except its const.
    std::string decl;
    bool outermost = true;
    while (declarator_t* d = get_first_declarator(cur.declarator_list)) {
        // The outermost constructor: the first, except in a leading run of
        // pointers, where the last is the object's own level.
        if (d->type == POINTER_DECLARATOR)
            for (declarator_t* n = _next_declarator(d); n && n->type == POINTER_DECLARATOR; n = _next_declarator(n))
                d = n;
        const type_declarator_t kind = d->type;
        const uint32_t ecount = d->ecount;
        list_remove(cur.declarator_list, d);
        if (cur.declarator_list->count == 0) free_type(&cur);
        if (kind == POINTER_DECLARATOR) {
            decl = std::string("*") + (!decl.empty() && decl[0] != '*' && decl[0] != ')' ? " " : "") + decl;
            // A pointer target's attributes follow the target's own '*',
            // which the next round puts in front.
            if (get_first_declarator(cur.declarator_list) &&
                get_first_declarator(cur.declarator_list)->type == POINTER_DECLARATOR)
                decl = _attribute_words(&cur) + decl;
        } else {
            if (!decl.empty() && decl[0] == '*') decl = "(" + decl + ")";
            decl += kind == ARRAY_DECLARATOR ? (ecount ? "[" + std::to_string(ecount) + "]" : "[]") : "()";
        }
        outermost = false;
    }
    std::string base = outermost ? (own_words ? std::string(own_words) + " " : "") : _attribute_words(&cur);
    if (cur.basetype == STRUCT_TYPE && cur.SUE_def) {
        static const char* const kTag[] = {"enum ", "union ", "struct "};
        base += kTag[cur.SUE_def->type];
        base += cur.SUE_def->name;
    } else {
        base += _basetype_words(cur.basetype);
    }
    free_type(&cur);
    if (!outermost && own_words && decl[0] == '*') decl += std::string(" ") + own_words;
    return decl.empty() ? base : base + " " + decl;
}

std::string describe_pcode_type(const pcode_t* p) {
    type_t t;
    get_pcode_type(&t, p);
    // A value that is no object (a constant, a result) has no const to show.
    if (!p->lvalue_flag) {
        if (declarator_t* own = _governing_declarator(t.declarator_list))
            own->qualifier = NO_SQUAL;
        else if (!t.declarator_list)
            t.qualifier = NO_SQUAL;
    }
    std::string s = describe_type(&t);
    free_type(&t);
    return s;
}
