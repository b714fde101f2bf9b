#pragma once
// The macro table, the macro stack and the stack of input sources (include
// files, macro texts and macro arguments) that the scanner reads from.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/hash.h"
#include "driver/list.h"
#include "preprocessor/scan.h"

// One macro given on the command line with /D.
typedef struct cmd_define_tag {
    char* name;      // owned copy of the macro name
    char* sub_text;  // owned copy of the replacement text; null when no "=" was given
} cmd_define_t;

enum {
    MACRO_NAME_MAX = 64,
    // Invocations started while the arguments of another are read; deeper
    // nesting is refused rather than run the scanner out of stack.
    MACRO_NESTING_MAX = 200,
};

// Characters that macro expansions may give the scanner between two
// characters of the file: macros that multiply their arguments can grow
// without bound, and ordinary code stays far below this.
const unsigned long MACRO_EXPANSION_MAX = 1UL << 20;

// One macro.  The record is the hash-table element; its key is the name.
typedef struct macrodef_tag {
    char name[MACRO_NAME_MAX + 1];
    list_t* param_list;  // owned char* names; null for an object-like macro
    // Owned (malloc) replacement text, never null once defined: a body may
    // be as long as a logical line, and nothing is cut from it.
    char* sub_text;
} macrodef_t;

typedef struct macrotable_tag {
    htable_t* macros;
} macrotable_t;

extern macrotable_t* macrotable;

macrotable_t* mtbCreate();
macrodef_t* mtbInsert(macrotable_t* ptbl, const char* name);
macrodef_t* mtbLookup(macrotable_t* ptbl, const char* name);
void mtbDelete(macrotable_t* ptbl, const char* name);
void mtbFree(macrotable_t* ptbl);
int is_macro(macrotable_t* table, const char* name);

// The arguments of one invocation: per argument, the texts of its tokens.
typedef std::vector<std::vector<std::string>> macro_args_t;

enum isource_kind_t : unsigned char {
    INCLUDE_SOURCE = 0,
    MACRO_TEXT_SOURCE = 1,
    MACRO_ARG_SOURCE = 2,
};

typedef struct isource_tag {
    isource_kind_t tag;
    // Include file: the including file's scanner state and name.
    yy_save_t* saved_scan;
    const char* saved_filename;
    std::string filename;  // what yyfilename shows while the file is read
    // Macro text and macro argument.
    bool done;              // the text is used up and the space after it given
    bool tail;              // the saved look-ahead is being given back
    std::string lookahead;  // characters read beyond the invocation, in reading order
    size_t lookahead_pos;
    // Macro text.
    std::string macro_name;
    bool has_params;
    std::vector<std::string> params;
    macro_args_t args;
    std::string text;
    size_t pos;
    // Macro argument.
    std::vector<std::string> tokens;
    size_t token_index;
    size_t token_pos;
} isource_t;

// Input-source stack; the top is the source being read.
isource_t* top_input_source();
int input_source_count();
int include_nesting_depth();
void push_macro_input_source(const macrodef_t* m, const macro_args_t& args, const char* lookahead, int len);
void push_macro_argument_input_source(const std::vector<std::string>& arg, const char* lookahead, int len);
void push_include_input_source(const char* fname, FILE* fptr);
void pop_input_source();
void free_input_sources();
// The next character of a macro source, or -1 when it is used up.
int macro_source_getc(isource_t* s);
// Pops every macro source above the current file and returns, in reading
// order, what they had not given yet: their unread text too when `with_text`,
// else only what they had read ahead of the sources below them.
std::string take_macro_sources(bool with_text);

// The bound on one expansion: the scanner reports reaching the file, and asks
// before each macro character whether the expansion has grown too large.
void macro_expansion_reached_file();
bool macro_expansion_too_large();
// Reports the expansion, drops it (invocations collecting arguments give up)
// and returns what it had read ahead of the file, in reading order.
std::string abandon_macro_expansion();

// The macro stack: names whose expansion is in progress.
void init_macro_stack();
void uninit_macro_stack();
bool is_macro_being_expanded(const char* name);
void expand_macro(const macrodef_t* m, const macro_args_t& args, const char* lookahead, int len);
void expand_macro_parameter(const std::vector<std::string>& arg, const char* lookahead, int len);

// Command-line macros, then the predefined ones.
void define_command_line_macros(list_t* define_list);
void define_predefined_macros();
// Defines a macro; null when the table refuses it (the name is taken).
macrodef_t* define_simple_macro(const char* name, const char* text);
// Gives m an owned copy of text as its replacement text.
void set_macro_text(macrodef_t* m, const char* text);

// Starts the invocation of macro m whose name the scanner has just read;
// returns a token to hand on, or YY_NO_TOKEN to go on scanning.
int invoke_macro(const macrodef_t* m);

// The expansion counters left by an abandoned compilation forgotten.
void macro_reset();
