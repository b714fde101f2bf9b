#pragma once
// Symbol records and the per-scope symbol, tag and label tables.
#include <cstdint>

#include "driver/hash.h"
#include "driver/list.h"
#include "frontend/types.h"

struct pcode_tag;  // frontend/pcode.h

// Names are held in 72-character buffers and compared over their first 71
// characters; anything longer is cut.
enum { SYMBOL_NAME_SIZE = 72, SYMBOL_NAME_SIGNIFICANT = 71 };

// What kind of thing a symbol record stands for.
enum stype_t : unsigned char {
    NO_SYM_TYPE = 0,
    BASIC_SYM_TYPE = 1,
    SUE_SYM_TYPE = 2,
    TYPEDEF_SYM_TYPE = 3,
    LABEL_SYM_TYPE = 4,
    BITFIELD_SYM_TYPE = 5,  // a bit-field member
    ENUM_SYM_TYPE = 6,      // an enumeration constant
};

// The half of data memory a bank number refers to.
enum bank_t : unsigned char {
    UNKNOWN_BANK = 0,
    SFR_BANK = 1,
    GPR_BANK = 2,
};

enum initializer_type_t : unsigned char {
    NO_INITIALIZER = 0,
    INITIALIZER_VALUE = 1,
    INITIALIZER_LIST = 2,
};

// An initialiser as parsed: a single value or a brace list of nested ones.
typedef struct initializer_tag {
    initializer_type_t type;
    struct pcode_tag* value;  // INITIALIZER_VALUE: the value's tree
    int is_string_flag;
    list_t* list;  // INITIALIZER_LIST: of initializer_t
} initializer_t;

typedef struct tag_symbol {
    char name[SYMBOL_NAME_SIZE];  // must stay first: the tables' key
    int internal_flag;            // made by the compiler (generated labels)
    unsigned lineno;              // line of the declaration
    stype_t type;
    int offset;  // member offset in its structure, or frame offset of an automatic

    unsigned knowSection : 1;  // section fixed by a pragma
    unsigned knowBank : 1;     // data bank fixed by a pragma
    char* scnName;             // section name when knowSection is set
    unsigned bankNum;          // bank number when knowBank is set
    bank_t bank_type;

    struct {
        uint32_t start_bit;
        uint32_t number_of_bits;
        // Declared with the keyword signed, or with a type name declared
        // with it: read sign-extended.  Plain int, char and long fields read
        // zero-extended, as embedded code expects of a one-bit int flag.
        // On a type name: whether its own declaration said signed.
        int signed_flag;
    } bit_field;  // BITFIELD_SYM_TYPE, and the flag on TYPEDEF_SYM_TYPE

    struct pcode_tag* destination;  // label: the I_LABEL node it marks
    int asm_label_flag;             // label defined or used in inline assembly
    int32_t value;                  // enumeration constant's value

    int reference_flag;  // refers to an object or function defined elsewhere
    int emitted_flag;    // handed to the object layer
    int implicit_flag;   // declared implicitly (called before any declaration)
    int has_been_referenced_flag;

    // The symbol's copy of its type.
    list_t* declarator_list;         // of declarator_t, owned
    SUEdef_t* SUE_def;               // shared
    struct tag_symbol* typedef_def;  // shared
    sclass_t storage_class;
    squalifier_t qualifier;
    slocation_t location;
    srange_t range;
    basetype_t basetype;

    int parameter_alias_flag;  // the parameter's storage is `alias`
    struct tag_symbol* alias;  // the static "%s_param%d" object

    int string_literal_flag;  // the object made for a string literal
    initializer_t initializer;
    list_t* initvalue_list;  // initial data for the object layer
} symbol_t;

// One scope: symbols, structure/union/enumeration tags and labels, each in a
// table of 512 buckets keyed by the name at the start of the record.  The
// tables store the records themselves; a record's address stays valid for the
// whole compilation.
typedef struct tag_symtable {
    htable_t* sym_table;     // of symbol_t
    htable_t* SUEdef_table;  // of SUEdef_t
    htable_t* label_table;   // of symbol_t
} symtable_t;

// Null when memory runs out.
symtable_t* symCreateSymbolTable();

// The insert operations return the record of that name already in the table,
// or a new zeroed record with the name set; null when memory runs out.
symbol_t* symInsertSymbol(symtable_t* tbl, const char* name);
symbol_t* symLookupSymbol(const symtable_t* tbl, const char* name);
// Removes the record (freeing its declarator list); 0 when found, else -1.
int symRemoveSymbol(symtable_t* tbl, const char* name);

SUEdef_t* symInsertSUEdef(symtable_t* tbl, const char* name);
SUEdef_t* symLookupSUEdef(const symtable_t* tbl, const char* name);

symbol_t* symInsertLabel(symtable_t* tbl, const char* name);
symbol_t* symLookupLabel(const symtable_t* tbl, const char* name);
// Removes the label record (freeing its declarator list); 0 when found, else -1.
int symRemoveLabel(symtable_t* tbl, const char* name);

// A member of a structure or union by name; the members of an unnamed inner
// structure or union are found as members of the outer one.
symbol_t* symLookupSUEdefSymbol(const SUEdef_t* def, const char* name);

// Walking a function symbol's parameters: its first declarator, the first
// parameter of a function declarator, and the parameter after `arg`.
declarator_t* symSymbolFirstDeclarator(const symbol_t* sym);
symbol_t* symDeclaratorFirstArgument(const declarator_t* decl);
symbol_t* symDeclaratorNextArgument(const symbol_t* arg);

// Copies `name` into a name buffer, cut to its significant characters.
void symCopyName(char dst[SYMBOL_NAME_SIZE], const char* name);
// Whether two names denote the same symbol.
int symSameName(const char* a, const char* b);
