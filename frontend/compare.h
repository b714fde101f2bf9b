#pragma once
// Comparison of symbols and types for redeclarations and pointer compatibility.
#include "frontend/types.h"

enum compare_symbols_error_t {
    CS_NO_ERROR = 0,
    CS_NAME_ERROR = 1,
    CS_TYPE_ERROR = 2,
    CS_QUAL_ERROR = 3,
    CS_LOCATION_ERROR = 4,
    CS_RANGE_ERROR = 5,
    CS_SC_ERROR = 6,
    CS_DECL_ERROR = 7,
};

enum compare_declarator_lists_error_t {
    CDL_NO_ERROR = 0,
    CDL_TYPE_ERROR = 1,
    CDL_QUAL_ERROR = 2,
    CDL_LOCATION_ERROR = 3,
    CDL_RANGE_ERROR = 4,
    CDL_NUMPARAM_ERROR = 5,
    CDL_PARAMMISMATCH_ERROR = 6,
};

compare_symbols_error_t compare_symbols(const struct tag_symbol* a, const struct tag_symbol* b, int names_flag);
compare_declarator_lists_error_t compare_declarator_lists(const list_t* a, const list_t* b);
// 0 when the two definitions agree, 1 otherwise.
int compare_SUEdefs(const SUEdef_t* a, const SUEdef_t* b);
// Member lists (elements are symbol_t records) compared pairwise with
// compare_symbols; 0 when every pair agrees and both lists end together.
int compare_suedef_symbols(const list_t* a, const list_t* b, int names_flag);
// 0 when a definition agrees with its prototype, 1 otherwise.
int compare_function_types(const type_t* type1, const type_t* type2);

// 1 when compatible, 0 otherwise.
int are_pointer_types_compatible(const type_t* type1, const type_t* type2);
int are_pointers_compatible(const struct pcode_tag* p1, const struct pcode_tag* p2);
int are_suedefs_compatible(const SUEdef_t* def1, const SUEdef_t* def2);

// Forgets the structure pairs being compared when a compilation was abandoned
// in the middle of a comparison.
void compare_reset();
