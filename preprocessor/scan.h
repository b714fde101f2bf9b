#pragma once
// The scanner: characters of the source, include files and macro expansions
// become the parser's tokens, with directives carried out on the way.
#include <cstdio>
#include <string>

#include "driver/list.h"
#include "frontend/types.h"

struct tag_symbol;

// What the scanner hands the parser for an identifier or a type name.
typedef struct identifier_tag {
    struct tag_symbol* symbol;  // found by intLookupSymbol, or null
    char* name;                 // owned copy of the text
    unsigned lineno;            // line of the token
} identifier_t;

// The longest token, and the most characters pushed back with unput(): room
// for a string literal of 4095 characters each written as a four-character
// escape.  A longer token is reported (message 1130) and kept cut.
enum { YYLMAX = 16383 };

// Start conditions.
enum { YY_NORMAL = 0, YY_DIRECTIVE_LINE = 2, YY_DIRECTIVE_NAME = 4 };

// A token code the scanner uses internally for "go on scanning"; never returned.
enum { YY_NO_TOKEN = -1000 };

// What input() returns for a NUL byte: a stray character, distinct from the
// end of the input (0).  Pushed back, it is kept as a zero byte.
enum { YY_NUL = 0x100 };

extern FILE* yyin;
// The source name as shown in messages; the preprocessor points it at an
// include file's name while that file is read, and restores it afterwards.
extern const char* yyfilename;
extern char yytext[YYLMAX + 1];
extern int yyleng;
extern int yylineno;
extern int yy_start;
extern int yy_lastc;
extern int conditional_compile_flag;
extern int no_macro_expand_flag;
extern int in_define;
extern int in_asm;
extern int macro_expand_level;
extern int last_character_flag;
extern int memory_model;

int yylex();
int yyinitlex(list_t* define_list);
// The line that messages name: the directive's own line while a directive is
// carried out, else the current line.
int yy_message_line();
void yyuninitlex();
// The token the scanner last returned, as a syntax error names it: quoted
// text, or "end of input".
std::string yy_token_description();

// Character level.
int input();
void unput(int c);
int yygetc();

// Scanner state kept across an include file.
struct yy_save_tag;
typedef struct yy_save_tag yy_save_t;
yy_save_t* yySaveScan(FILE* file);
void yyRestoreScan(yy_save_t* record);
void yy_reset();
int yywrap();

// Classification of the identifier in yytext; sets yylval.identifier unless a
// keyword or assembly word is found.
int check_type();
int check_asm();

// Constants from yytext into yylval.constant; each returns its token code.
int integer_constant();
int float_constant();
int character_constant();
void convert_escape_sequences(char* dest, const char* src);
// A string literal token's text (malloc'd) holding the given bytes, zero
// bytes included, and the bytes back from such a text.
char* yy_literal_text(const std::string& bytes);
std::string yy_literal_bytes(const char* text);
int esc(const char** p);
int hex2bin(int c);
int oct2bin(int c);

// Include names: white space around the name and around every "." removed.
char* cleanup_include_filename(char* name);
char* strstrip(char* s);

#include <string>
// The characters read ahead or pushed back, in reading order; the buffer is
// emptied.  Macro invocations keep them with the new input source.
std::string yy_take_lookahead();
// Frees what the value of token t owns (identifier names, string texts).
union YYSTYPE;
void yyfree_token_value(int t, union YYSTYPE* value);

// The input-source stack failed (no room for a source, or a macro level
// without one): message 999 with `what`, then the process ends with status 1.
[[noreturn]] void input_source_failure(const char* what);

// The scanner's option state (the memory model) at its default and every
// input source let go, for a new compilation in the same process.
void yyresetlex();
