#pragma once
// Directives carried out behind the scanner, and the one-token cursor through
// which directive routines (and the inline-assembly reader) read operands.
#include "frontend/cparse.tab.h"
#include "preprocessor/macro.h"

// The token read last by advance(), or -1 when the cursor is empty.  The
// cursor owns the value of that token (names and texts are freed when the
// cursor moves on or is emptied); a reader that keeps one makes a copy.
extern int yylookahead;
void advance();
bool match(int t);
int get_current_token();
int getlookahead();
// The value of the token in the cursor (valid while the cursor holds it).
const YYSTYPE* get_current_value();
void resetlookahead();

// Reads the remaining tokens of a directive line, up to its newline, unexpanded.
void skip_directive_line();

void define_macro(macrotable_t* table);
// Reads parameter names after "("; false (message posted) when the list is bad.
bool process_macro_parameters(std::vector<std::string>* list);
// Reads the rest of the line into *text: a space and the text of each token.
void process_macro_definition(std::string* text);
void line_directive();
void error_directive();
// "#warning text": a warning with the text, and the compilation goes on.
void warning_directive();
void pragma_directive();

// Releases the cursor's token and the names given by #line, for a new
// compilation in the same process.
void cpp_reset();
