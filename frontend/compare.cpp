// Comparison of symbols, declarator lists and definitions.
#include "frontend/compare.h"

#include <cstring>
#include <utility>
#include <vector>

#include "driver/cerror.h"
#include "frontend/pcode.h"
#include "frontend/symtbl.h"

static const declarator_t* _next(const declarator_t* d) { return static_cast<const declarator_t*>(list_next(d)); }

static const symbol_t* _first_symbol(const list_t* list) {
    return list ? static_cast<const symbol_t*>(list_first(list)) : nullptr;
}

static const symbol_t* _next_symbol(const symbol_t* s) { return static_cast<const symbol_t*>(list_next(s)); }

// Checks run in a fixed order and the first differing attribute decides the code. A name
// difference is only recorded, so CS_NAME_ERROR comes back only when every later check passes.
// Both null counts as equal; one null gives CS_NAME_ERROR.
compare_symbols_error_t compare_symbols(const symbol_t* a, const symbol_t* b, int names_flag) {
    if (a == b) return CS_NO_ERROR;
    if (!a || !b) return CS_NAME_ERROR;
    compare_symbols_error_t result = CS_NO_ERROR;
    // A names_flag of 0 skips names, so parameters match by type alone.
    if (names_flag && !symSameName(a->name, b->name)) result = CS_NAME_ERROR;
    if (a->basetype != b->basetype) return CS_TYPE_ERROR;
    if (a->qualifier != b->qualifier) return CS_QUAL_ERROR;
    if (a->range != b->range) return CS_RANGE_ERROR;
    if (a->location != b->location) return CS_LOCATION_ERROR;
    if (a->storage_class != b->storage_class) return CS_SC_ERROR;
    // Two structure definitions are compared member by member through compare_SUEdefs, which can
    // come back here for the members.
    if ((a->SUE_def == nullptr) != (b->SUE_def == nullptr)) return CS_TYPE_ERROR;
    if (a->SUE_def && compare_SUEdefs(a->SUE_def, b->SUE_def)) return CS_TYPE_ERROR;
    if ((a->declarator_list == nullptr) != (b->declarator_list == nullptr)) return CS_DECL_ERROR;
    if (a->declarator_list && compare_declarator_lists(a->declarator_list, b->declarator_list)) return CS_DECL_ERROR;
    return result;
}

// Both lists are walked in step until either ends, so declarators beyond the shorter list are
// never compared. Each later mismatch overwrites the result, and the code returned is that of the
// last differing pair. A null list on either side gives no error.
compare_declarator_lists_error_t compare_declarator_lists(const list_t* a, const list_t* b) {
    if (!a || !b) return CDL_NO_ERROR;
    compare_declarator_lists_error_t result = CDL_NO_ERROR;
    for (auto *da = get_first_declarator(a), *db = get_first_declarator(b); da && db;
         da = const_cast<declarator_t*>(_next(da)), db = const_cast<declarator_t*>(_next(db))) {
        if (da->type != db->type) {
            result = CDL_TYPE_ERROR;
        } else if (da->qualifier != db->qualifier) {
            result = CDL_QUAL_ERROR;
        } else if (da->range != db->range) {
            result = CDL_RANGE_ERROR;
        } else if (da->location != db->location) {
            result = CDL_LOCATION_ERROR;
        } else if ((da->arguments == nullptr) != (db->arguments == nullptr)) {
            // f() against f(int): only a prototype on the bare side makes
            // that a mismatch.
            const declarator_t* bare = da->arguments ? db : da;
            if (bare->prototype_flag) result = CDL_NUMPARAM_ERROR;
        } else if (da->arguments) {
            // Counts are checked first, so the pairwise loop below sees lists of equal length.
            if (da->arguments->count != db->arguments->count) {
                result = CDL_NUMPARAM_ERROR;
            } else {
                for (auto *pa = _first_symbol(da->arguments), *pb = _first_symbol(db->arguments); pa && pb;
                     pa = _next_symbol(pa), pb = _next_symbol(pb)) {
                    compare_symbols_error_t r = compare_symbols(pa, pb, 0);
                    // A parameter-name difference alone is accepted.
                    if (r != CS_NO_ERROR && r != CS_NAME_ERROR) result = CDL_PARAMMISMATCH_ERROR;
                }
            }
        }
    }
    return result;
}

// Pairs of definitions being compared further up the call chain.  A
// structure that points to itself leads back to the same pair; it counts as
// equal there, and the members outside the cycle decide.
static std::vector<std::pair<const SUEdef_t*, const SUEdef_t*>> _suedefs_in_progress;

// Kind or size differences post diagnostic 1097 with both tagged names, such as "struct a" and
// "union b"; kTag is indexed by the kind value.
int compare_SUEdefs(const SUEdef_t* a, const SUEdef_t* b) {
    if (a == b) return 0;
    if (!a || !b) return 1;
    if (a->type != b->type || a->size != b->size) {
        static const char* const kTag[] = {"enum ", "union ", "struct "};
        post_error(1097, (kTag[a->type] + std::string(a->name)).c_str(),
                   (kTag[b->type] + std::string(b->name)).c_str());
        return 1;
    }
    // Only the same ordered pair (a, b) matches. For "struct node { struct node* next; }" compared
    // with its twin, the member next leads back to (a, b) and counts as equal here.
    for (auto& pr : _suedefs_in_progress)
        if (pr.first == a && pr.second == b) return 0;
    // The pair is pushed before the members are compared and popped after, so the vector holds
    // only the pairs above this call.
    _suedefs_in_progress.emplace_back(a, b);
    int result = compare_suedef_symbols(a->symbols, b->symbols, 1);
    _suedefs_in_progress.pop_back();
    return result;
}

int compare_suedef_symbols(const list_t* a, const list_t* b, int names_flag) {
    const symbol_t* ma = _first_symbol(a);
    const symbol_t* mb = _first_symbol(b);
    for (; ma && mb; ma = _next_symbol(ma), mb = _next_symbol(mb))
        if (compare_symbols(ma, mb, names_flag) != CS_NO_ERROR) return 1;
    // When one list runs out first, the definitions differ.
    return ma || mb ? 1 : 0;
}

int compare_function_types(const type_t* type1, const type_t* type2) {
    // Anything that is not a function type on either side counts as a mismatch.
    if (!is_type_function(type1) || !is_type_function(type2)) return 1;
    // The return-type records are filled by the call and must be freed, so the result is taken
    // into same before they are freed.
    type_t r1, r2;
    get_function_type_return_type(&r1, type1);
    get_function_type_return_type(&r2, type2);
    // The records' own attributes: they say where a returned pointer points,
    // which the declarator lists do not show.
    bool same =
        r1.basetype == r2.basetype && r1.location == r2.location && r1.range == r2.range && r1.SUE_def == r2.SUE_def;
    free_type(&r1);
    free_type(&r2);
    if (!same) return 1;
    return compare_declarator_lists(type1->declarator_list, type2->declarator_list) == CDL_NO_ERROR ? 0 : 1;
}

int are_pointer_types_compatible(const type_t* type1, const type_t* type2) {
    const declarator_t* d1 = get_first_declarator(type1->declarator_list);
    const declarator_t* d2 = get_first_declarator(type2->declarator_list);
    // The loop continues while either list has a declarator. It returns on a shorter list before
    // _next can see a null.
    for (; d1 || d2; d1 = _next(d1), d2 = _next(d2)) {
        if (!d1 || !d2 || d1->type != d2->type) return 0;
        const declarator_t* n1 = _next(d1);
        const declarator_t* n2 = _next(d2);
        // Array declarators always compare attributes. A pointer compares them only when both
        // sides point on to another pointer: for two pointers to pointers to int, the first level
        // must match and the last need not.
        bool compare_attributes =
            d1->type == ARRAY_DECLARATOR || (d1->type == POINTER_DECLARATOR && n1 && n1->type == POINTER_DECLARATOR &&
                                             n2 && n2->type == POINTER_DECLARATOR);
        if (compare_attributes &&
            (d1->qualifier != d2->qualifier || d1->location != d2->location || d1->range != d2->range))
            return 0;
    }
    // Structure definitions must be the same object here, unlike the member-wise comparison in
    // compare_symbols.
    return type1->basetype == type2->basetype && type1->SUE_def == type2->SUE_def;
}

int are_pointers_compatible(const pcode_t* p1, const pcode_t* p2) {
    type_t t1, t2;
    // Both temporary types are freed after the comparison.
    get_pcode_type(&t1, p1);
    get_pcode_type(&t2, p2);
    int result = are_pointer_types_compatible(&t1, &t2);
    free_type(&t1);
    free_type(&t2);
    return result;
}

// Compatibility means identity: two separate definitions with equal members are still
// incompatible.
int are_suedefs_compatible(const SUEdef_t* def1, const SUEdef_t* def2) { return def1 == def2; }

// This clears the pairs left behind when a comparison never reached its pop.
void compare_reset() { _suedefs_in_progress.clear(); }
