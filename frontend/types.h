#pragma once
// Types, declarators and storage attributes of the front end.
#include <cstdint>
#include <string>

#include "driver/list.h"

struct tag_symbol;  // the symbol record, frontend/symtbl.h
struct pcode_tag;   // the pcode node, frontend/pcode.h

// The arithmetic or special base type; one byte wherever a record holds it.
enum basetype_t : unsigned char {
    NO_TYPE = 0,
    CHAR_TYPE = 1,
    UNSIGNED_CHAR_TYPE = 2,
    INT_TYPE = 3,
    SHORT_TYPE = 4,
    UNSIGNED_TYPE = 5,
    UNSIGNED_SHORT_TYPE = 6,
    LONG_TYPE = 7,
    UNSIGNED_LONG_TYPE = 8,
    FLOAT_TYPE = 9,
    DOUBLE_TYPE = 10,
    LONG_DOUBLE_TYPE = 11,
    STRUCT_TYPE = 12,
    LABEL_TYPE = 13,
    VOID_TYPE = 14,
};

// A typed constant: made by the scanner, folded by the constant evaluator and
// carried by pcode leaves.
typedef struct constant_tag {
    basetype_t type;
    union {
        int8_t int8;
        uint8_t uint8;
        int16_t int16;
        uint16_t uint16;
        int32_t int32;
        uint32_t uint32;
        float float32;
    } value;
} constant_t;

// One qualifier per type level; when both are written const wins.
enum squalifier_t : unsigned char {
    NO_SQUAL = 0,
    CONST_SQUAL = 1,
    VOLATILE_SQUAL = 2,
};

// Which memory an object lives in.
enum slocation_t : unsigned char {
    NO_LOCATION = 0,
    RAM_LOCATION = 1,  // data memory
    ROM_LOCATION = 2,  // program memory, read by table reads
};

// How far an address reaches: near is within the current data bank (or a
// near call), far is anywhere.
enum srange_t : unsigned char {
    NO_RANGE = 0,
    NEAR_RANGE = 1,
    FAR_RANGE = 2,
};

enum sclass_t : unsigned char {
    NO_CLASS = 0,
    AUTO_CLASS = 1,
    TYPEDEF_CLASS = 2,
    REGISTER_CLASS = 3,
    EXTERN_CLASS = 4,
    STATIC_CLASS = 5,
};

enum type_declarator_t : unsigned char {
    POINTER_DECLARATOR = 0,
    ARRAY_DECLARATOR = 1,
    FUNCTION_DECLARATOR = 2,
};

enum SUE_type_t : unsigned char {
    SUE_ENUM_TYPE = 0,
    SUE_UNION_TYPE = 1,
    SUE_STRUCT_TYPE = 2,
};

// The four pointer kinds of the target.
enum pointer_type_t : unsigned char {
    NOT_A_POINTER = 0,
    RAM8_POINTER = 1,   // 1 byte, into the current data bank
    RAM16_POINTER = 2,  // 2 bytes, anywhere in banked data memory
    ROM16_POINTER = 3,  // 2 bytes, program-memory word address
    ROM24_POINTER = 4,  // 3 bytes, program-memory byte address
};

// Qualifier keywords as the parser collects them ("const", "volatile",
// "near", "far", "ram", "rom").
enum qualifier_t : unsigned char {
    NO_QUALIFIER = 0,
    CONST_QUALIFIER = 1,
    VOLATILE_QUALIFIER = 2,
    NEAR_QUALIFIER = 3,
    FAR_QUALIFIER = 4,
    RAM_QUALIFIER = 5,
    ROM_QUALIFIER = 6,
};

// Basic type keywords as the parser collects them.
enum basic_type_name_t : unsigned char {
    INT_TYPE_NAME = 0,
    LONG_TYPE_NAME = 1,
    CHAR_TYPE_NAME = 2,
    SHORT_TYPE_NAME = 3,
    SIGNED_TYPE_NAME = 4,
    UNSIGNED_TYPE_NAME = 5,
    DOUBLE_TYPE_NAME = 6,
    FLOAT_TYPE_NAME = 7,
    VOID_TYPE_NAME = 8,
};

// Definition of a structure, union or enumeration tag.
typedef struct tag_SUEdef {
    char name[72];  // the tag, or a generated name for an untagged definition
    SUE_type_t type;
    uint32_t size;  // bytes
    // Members in declaration order: the list's elements are the member
    // symbol_t records themselves (list_first/list_next yield symbol_t*).
    // Null while the tag is only declared.
    list_t* symbols;
} SUEdef_t;

// One type constructor.  The first declarator of a list is the outermost
// constructor of the declared object.
typedef struct tag_declarator {
    type_declarator_t type;
    uint32_t ecount;         // array element count, 0 when not given
    uint8_t implicit_flag;   // function declared implicitly
    uint8_t defined_flag;    // function body seen
    uint8_t prototype_flag;  // function declared with a prototype
    // Function parameters: a list whose elements are the parameter symbol_t
    // records themselves, or null.  Shared between copies of the declarator.
    list_t* arguments;
    squalifier_t qualifier;
    srange_t range;
    slocation_t location;
    uint8_t isIncompleteArrayType;
} declarator_t;

// The type record.
typedef struct type_tag {
    sclass_t storage_class;
    squalifier_t qualifier;  // attributes of the object at the end of the
    slocation_t location;    // declarator chain
    srange_t range;
    basetype_t basetype;
    list_t* declarator_list;         // of declarator_t, owned; null for a plain base type
    SUEdef_t* SUE_def;               // shared, never owned
    struct tag_symbol* typedef_def;  // shared
} type_t;

// ---------------------------------------------------------------------------
// Construction and copying.
//
// Functions that fill a type record (`copy_type`, `get_symbol_type`,
// `get_pcode_type`, `get_function_type_return_type`, ...) treat the
// destination as raw storage: any declarator list it held is not freed.
// Release a record's list with `free_type` when done with it.

void copy_type(type_t* dst, const type_t* src);
list_t* copy_declarator_list(const list_t* list);
list_t* merge_declarator_lists(list_t* list1, list_t* list2);
void free_declarator_list(list_t* list);  // null is accepted
void free_type(type_t* type);             // frees the list, leaves null
void pop_type_declarator(type_t* type);
declarator_t* add_unary_declarator_to_declarator_list(list_t* list);
declarator_t* get_first_declarator(const list_t* list);  // null for null/empty

struct pcode_tag* convert_array_to_pointer(struct pcode_tag* p);
// A pointer to a row (an array) made a pointer to the row's first element,
// with `ecount` the row's element count; a word pointer into program memory
// to a row of bytes is converted to a byte pointer.
struct pcode_tag* decay_row_pointer(struct pcode_tag* address, uint32_t ecount);

void get_function_type_return_type(type_t* rtype, const type_t* type);
void get_function_return_type(type_t* type, const struct tag_symbol* sym);

// Moving types in and out of symbols and nodes.  The setters free the list
// the symbol or node held before and store a deep copy of the type's list.
void get_symbol_type(type_t* type, const struct tag_symbol* sym);
// A type record that shares the symbol's or node's declarator list instead of
// copying it: for looking only, never to be freed or kept.
type_t symbol_type_view(const struct tag_symbol* sym);
type_t pcode_type_view(const struct pcode_tag* p);
void set_symbol_type(const type_t* type, struct tag_symbol* sym);
void get_pcode_type(type_t* type, const struct pcode_tag* p);
void set_pcode_type(const type_t* type, struct pcode_tag* p);

// ---------------------------------------------------------------------------
// Resolvers called by the parser.

// `type_list`: elements are basic_type_name_t, in source order (null = empty).
basetype_t resolve_basetype(const list_t* type_list);
// `qual_list`: elements are qualifier_t, in source order (null = empty).
// Returns 1 when no conflict was found, else 0.
int resolve_qualifiers(const list_t* qual_list, squalifier_t* pqual, slocation_t* plocation, srange_t* prange);
int is_integral(const struct tag_symbol* sym);

// ---------------------------------------------------------------------------
// Predicates (1 or 0).

int is_type_pointer(const type_t* type);
int is_type_array(const type_t* type);
int is_type_function(const type_t* type);
int is_type_function_pointer(const type_t* type);
int is_type_void(const type_t* type);
int is_type_void_pointer(const type_t* type);
int is_type_integral(const type_t* type);
int is_type_arithmetic(const type_t* type);
int is_type_scalar(const type_t* type);
int is_type_suedef(const type_t* type);
int is_type_structure(const type_t* type);
int is_type_union(const type_t* type);
int is_type_aggregate(const type_t* type);
int is_type_const_qualified(const type_t* type);

int is_symbol_array(const struct tag_symbol* sym);
int is_symbol_function(const struct tag_symbol* sym);

// Pcode predicates read the node's own type fields; only `is_pcode_pointer`
// and `is_pcode_pointer_to_suedef` leave structure references out.
int is_pcode_pointer(const struct pcode_tag* p);
int is_pcode_array(const struct pcode_tag* p);
int is_pcode_function(const struct pcode_tag* p);
int is_pcode_function_pointer(const struct pcode_tag* p);
int is_pcode_void(const struct pcode_tag* p);
int is_pcode_void_pointer(const struct pcode_tag* p);
int is_pcode_integral(const struct pcode_tag* p);
int is_pcode_arithmetic(const struct pcode_tag* p);
int is_pcode_scalar(const struct pcode_tag* p);
int is_pcode_suedef(const struct pcode_tag* p);
int is_pcode_structure(const struct pcode_tag* p);
int is_pcode_union(const struct pcode_tag* p);
int is_pcode_aggregate(const struct pcode_tag* p);
int is_pcode_const_qualified(const struct pcode_tag* p);
int is_pcode_pointer_to_suedef(const struct pcode_tag* p);
int is_pcode_bitfield(const struct pcode_tag* p);
int is_pcode_constant(const struct pcode_tag* p);
int is_pcode_null_constant(const struct pcode_tag* p);

// ---------------------------------------------------------------------------
// Storage attributes.  A leading run of pointer declarators carries the
// object's own attributes in its last declarator; otherwise the record's own
// fields do.  Function types are always in ROM.

srange_t get_type_range(const type_t* type);
slocation_t get_type_location(const type_t* type);
squalifier_t get_type_qualifier(const type_t* type);
srange_t get_pcode_range(const struct pcode_tag* p);
slocation_t get_pcode_location(const struct pcode_tag* p);
squalifier_t get_pcode_qualifier(const struct pcode_tag* p);
srange_t get_symbol_range(const struct tag_symbol* sym);
slocation_t get_symbol_location(const struct tag_symbol* sym);
squalifier_t get_symbol_qualifier(const struct tag_symbol* sym);
srange_t get_function_symbol_range(const struct tag_symbol* fsym);
void set_type_location(type_t* type, slocation_t location);
void set_type_range(type_t* type, srange_t range);
void set_symbol_location(struct tag_symbol* sym, slocation_t location);

// ---------------------------------------------------------------------------
// A type as messages show it, in C's words ("rom char *", "int [4]").
std::string describe_type(const type_t* type);
std::string describe_pcode_type(const struct pcode_tag* p);
