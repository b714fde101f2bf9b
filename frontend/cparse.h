#pragma once
// The parser's start, run and stop.  The token codes and the value union are
// in the generated "frontend/cparse.tab.h"; this header carries no token
// names, so it can sit beside the instruction-set tables, whose instruction
// names overlap them.
#include "driver/list.h"

// Starts the scanner and preprocessor; 1 when they cannot start.
int yyinitparse(list_t* define_list);
void yyuninitparse();
// Parses the whole input; 0 on success, 1 when the parse was abandoned.
int yyparse();
