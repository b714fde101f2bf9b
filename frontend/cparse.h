#pragma once
// The parser's start, run and stop.  The token codes and the value union are
// in the generated "frontend/cparse.tab.h"; this header carries no token
// names, so it can sit beside the instruction-set tables, whose instruction
// names overlap them.
#include "driver/list.h"
#include "object/coffutil.h"  // section_type_t

struct tag_symbol;
struct tag_declarator;

// Starts the scanner and preprocessor; 1 when they cannot start.
int yyinitparse(list_t* define_list);
void yyuninitparse();
// Parses the whole input; 0 on success, 1 when the parse was abandoned.
int yyparse();

// For a declarator-list element followed by a pointer or array declarator:
// the element takes the attributes of the one that follows (an array that
// follows is first treated the same way), so that memory qualifiers pass
// outward through array levels.
void set_array_declarator_qualifiers(struct tag_declarator* decl);

// Called with every function definition the parser finishes, just before it
// is handed on: the function, its tree list (pcode_t* in emission order) and
// its body's symbol list (symbol_t*).  For tests and tools; null for none.
typedef void (*yy_function_observer_t)(struct tag_symbol* fsym, list_t* forest, list_t* symlist);
void yyset_function_observer(yy_function_observer_t observer);

// What the front end hands on, in the manner of a front-end/back-end
// interface record: each finished function, each data object and each
// change of section.  The driver fills it with its pipeline; until then
// every entry does nothing, which is what a test of the front end alone
// wants.
typedef struct yy_backend_tag {
    // A function without errors: its trees in emission order, its body's
    // symbols, the frame offset of its locals and the label its returns reach.
    void (*function)(struct tag_symbol* fsym, list_t* forest, list_t* symlist, int varoffset,
                     struct tag_symbol* epilogue_label);
    // A data object with its initial values (initvalue_t; null for none).
    void (*data)(struct tag_symbol* sym, list_t* initvalue_list);
    // Makes the named (or, with an empty name, the default) section of the
    // type current; false with *error set to a message number on failure.
    bool (*section)(const char* name, section_type_t type, int shared, int overlay, int isAbs, unsigned address,
                    unsigned* error);
    // The GPR bank a section's code selects by number: the object records
    // it, so that the linker places the section there.
    bool (*section_gpr_bank)(section_type_t type, unsigned bank, unsigned* error);
    unsigned (*current_section)(section_type_t type);
    void (*return_to_section)(section_type_t type, unsigned section);
    // An include file begins at the including file's line, and ends.
    void (*source_file_begin)(const char* name, int line);
    void (*source_file_end)();
    // The list and nolist pragmas.
    void (*listing)(int on, int line);
    // The code generator's temporary area, which a pragma may place and the
    // end of the file leaves to the code generator.
    struct tag_symbol* (*temporary_area)();
    bool (*is_temporary_area)(const struct tag_symbol* sym);
    // Whether the object file still waits for the symbol's record, which
    // must then outlive its scope.
    bool (*reference_pending)(const struct tag_symbol* sym);
    // A local with static storage, placed when declared (before its
    // function's code), where data allows it; described later.
    void (*reserve_data)(struct tag_symbol* sym);
} yy_backend_t;
// Null puts back the record that does nothing.
void yyset_backend(const yy_backend_t* backend);
const yy_backend_t* yyget_backend();

// The parser's own state back to its start for a new compilation in the same
// process: parse stacks left by an abandoned parse released, open parameter
// scopes and a pending function head forgotten, no observer.
void yyresetparse();
