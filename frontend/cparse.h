#pragma once
// The parser's start, run and stop.  The token codes and the value union are
// in the generated "frontend/cparse.tab.h"; this header carries no token
// names, so it can sit beside the instruction-set tables, whose instruction
// names overlap them.
#include "driver/list.h"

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

// The parser's own state back to its start for a new compilation in the same
// process: parse stacks left by an abandoned parse released, open parameter
// scopes and a pending function head forgotten, no observer.
void yyresetparse();
