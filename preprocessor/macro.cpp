// Macro table, macro stack, input sources and macro invocation.
#include "preprocessor/macro.h"
#include "preprocessor/scan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "driver/cerror.h"
#include "frontend/cparse.tab.h"
#include "frontend/ilayer.h"

// The table that directives and the scanner consult; yyinitlex frees any previous one and creates
// it anew at each start.
macrotable_t* macrotable = nullptr;

// ---------------------------------------------------------------- table

static const unsigned kMacroBuckets = 128;

// Hashes up to the first NUL and ignores the size argument; every key handed in is a zero-filled
// buffer of MACRO_NAME_MAX + 1 characters, so the NUL is always there.
static unsigned _macro_hash(const void* key, unsigned) { return hash_string_pjw(static_cast<const char*>(key)); }

// The element is compared as a string because name is the first member of macrodef_t, so the
// element's address is the address of its name.
static int _macro_compare(const void* key, const void* element, unsigned keysize) {
    return strncmp(static_cast<const char*>(key), static_cast<const char*>(element), keysize);
}

// The key of a name: cut to the significant length.
static void _macro_key(char (&key)[MACRO_NAME_MAX + 1], const char* name) {
    // Zero-filling first keeps a name of 64 characters or more NUL-terminated, and makes two names
    // that agree in their first 64 characters find the same macro.
    memset(key, 0, sizeof key);
    strncpy(key, name, MACRO_NAME_MAX);
}

// Each parameter item holds a char* owned by the list; the string is freed here and the item by
// list_free.
static void _free_param(void* item) { free(*static_cast<char**>(item)); }

// Releases what a record owns but not the record, which the hash table frees; the pointers are
// cleared so a second release frees nothing.
static void _free_macro(void* item) {
    macrodef_t* m = static_cast<macrodef_t*>(item);
    if (m->param_list) list_free(m->param_list, _free_param);
    m->param_list = nullptr;
    free(m->sub_text);
    m->sub_text = nullptr;
}

// Null when either allocation fails, with nothing left allocated.
macrotable_t* mtbCreate() {
    macrotable_t* t = static_cast<macrotable_t*>(calloc(1, sizeof(macrotable_t)));
    if (!t) return nullptr;
    t->macros = hash_create(sizeof(macrodef_t), MACRO_NAME_MAX + 1, kMacroBuckets);
    if (!t->macros) {
        free(t);
        return nullptr;
    }
    hash_set_hash(t->macros, _macro_hash);
    hash_set_compare(t->macros, _macro_compare);
    return t;
}

// Null when the name, cut to 64 characters, is already defined, so callers keep the first
// definition; the new record has no parameters and no text until set_macro_text gives it one.
macrodef_t* mtbInsert(macrotable_t* ptbl, const char* name) {
    if (!ptbl) return nullptr;
    if (mtbLookup(ptbl, name)) return nullptr;
    macrodef_t m;
    memset(&m, 0, sizeof m);
    strncpy(m.name, name, MACRO_NAME_MAX);
    return static_cast<macrodef_t*>(hash_add(ptbl->macros, &m));
}

macrodef_t* mtbLookup(macrotable_t* ptbl, const char* name) {
    if (!ptbl) return nullptr;
    char key[MACRO_NAME_MAX + 1];
    _macro_key(key, name);
    return static_cast<macrodef_t*>(hash_find(ptbl->macros, key));
}

void mtbDelete(macrotable_t* ptbl, const char* name) {
    if (!ptbl) return;
    char key[MACRO_NAME_MAX + 1];
    _macro_key(key, name);
    hash_delete(ptbl->macros, key, _free_macro);
}

void mtbFree(macrotable_t* ptbl) {
    if (!ptbl) return;
    hash_free(ptbl->macros, _free_macro);
    free(ptbl);
}

int is_macro(macrotable_t* table, const char* name) { return mtbLookup(table, name) != nullptr; }

// Null both when the name is taken and when there is no global table.
macrodef_t* define_simple_macro(const char* name, const char* text) {
    macrodef_t* m = mtbInsert(macrotable, name);
    if (!m) return nullptr;
    set_macro_text(m, text);
    return m;
}

// A null text becomes the empty text, so the record's text is left null only when strdup fails.
void set_macro_text(macrodef_t* m, const char* text) {
    free(m->sub_text);
    m->sub_text = strdup(text ? text : "");
    if (!m->sub_text) post_error(100);
}

// Each /D in order; a name given twice keeps its first text, and message 2005 comes only when the
// texts differ: /DX=1 then /DX=2 reports, /DX=1 twice does not.
void define_command_line_macros(list_t* define_list) {
    if (!define_list) return;
    for (void* item = list_first(define_list); item; item = list_next(item)) {
        const cmd_define_t* d = static_cast<const cmd_define_t*>(item);
        if (!d->name) continue;
        const char* text = d->sub_text ? d->sub_text : "";
        if (define_simple_macro(d->name, text)) continue;
        // The table keeps the first definition; say so when the texts differ.
        const macrodef_t* old = mtbLookup(macrotable, d->name);
        if (old && strcmp(old->sub_text, text) != 0) post_error(2005, old->name);
    }
}

// A predefined macro that a command-line macro already took keeps the
// command-line text.
static void _predefine(const char* name, const char* text) {
    if (!define_simple_macro(name, text)) {
        const macrodef_t* old = mtbLookup(macrotable, name);
        if (old && strcmp(old->sub_text, text) != 0) post_error(2005, old->name);
    }
}

// Run after the command-line macros, so a /D of one of these names keeps its own text.
void define_predefined_macros() {
    _predefine("__VERSION__", "v2.30.04(2.40 Beta 1)");
    // The processor's macro is its name with two underscores in front, defined as 1.
    std::string proc = std::string("__") + getDvsProcName(intGetProcessor());
    _predefine(proc.c_str(), "1");

    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char buf[64];
    char quoted[80];
    strftime(buf, sizeof buf, "%H:%M:%S", &local);
    // The time and date are stored with their quotes, so each expands to a string literal.
    snprintf(quoted, sizeof quoted, "\"%s\"", buf);
    _predefine("__TIME__", quoted);
    strftime(buf, sizeof buf, "%b %d %Y", &local);
    snprintf(quoted, sizeof quoted, "\"%s\"", buf);
    _predefine("__DATE__", quoted);

    _predefine("__STDC__", "1");
    static const char* const models[] = {"__SMALL__", "__MEDIUM__", "__COMPACT__", "__LARGE__"};
    // Models 0 to 3 each define one macro; any other value defines none.
    if (memory_model >= 0 && memory_model <= 3) _predefine(models[memory_model], "1");
}

// ---------------------------------------------------------------- sources

static std::vector<isource_t*> isource_stack;  // back() is the top
// Names pushed by _expand and removed when the text source of that expansion is popped.
static std::vector<std::string> macro_stack;   // back() is the most recent

// Never returns null: an allocation failure ends the compilation through input_source_failure.
static isource_t* _new_source(isource_kind_t tag) {
    isource_t* s = new (std::nothrow) isource_t();
    if (!s) input_source_failure("Unable to allocate input source");
    s->tag = tag;
    return s;
}

isource_t* top_input_source() { return isource_stack.empty() ? nullptr : isource_stack.back(); }
int input_source_count() { return static_cast<int>(isource_stack.size()); }

// Only include sources count, so macro texts and arguments stacked between files do not use up
// INCLUDE_NESTING_MAX.
int include_nesting_depth() {
    int n = 0;
    for (const isource_t* s : isource_stack)
        if (s->tag == INCLUDE_SOURCE) n++;
    return n;
}

// A macro as an invocation sees it: copied, so that a directive met while the
// arguments are read (an #undef, say) cannot pull the definition away.
struct macro_copy_t {
    std::string name;
    bool has_params;
    std::vector<std::string> params;
    std::string text;
};

// Parameter names are copied out of the list; a missing text becomes the empty text.
static macro_copy_t _copy_macro(const macrodef_t* m) {
    macro_copy_t c{m->name, m->param_list != nullptr, {}, m->sub_text ? m->sub_text : ""};
    if (m->param_list)
        for (void* p = list_first(m->param_list); p; p = list_next(p)) c.params.push_back(*static_cast<char**>(p));
    return c;
}

// The len characters of look-ahead are stored to be read once the text is used up; a null
// look-ahead stores nothing whatever len is. Each push raises macro_expand_level, and
// pop_input_source lowers it again.
static void _push_macro_text(const macro_copy_t& m, const macro_args_t& args, const char* lookahead, int len) {
    isource_t* s = _new_source(MACRO_TEXT_SOURCE);
    if (!s) return;
    s->macro_name = m.name;
    s->has_params = m.has_params;
    s->params = m.params;
    s->args = args;
    s->text = m.text;
    s->lookahead.assign(lookahead ? lookahead : "", lookahead ? len : 0);
    isource_stack.push_back(s);
    macro_expand_level++;
}

// Pushes the text without putting the name on the macro stack, so is_macro_being_expanded does not
// see it; expand_macro does both.
void push_macro_input_source(const macrodef_t* m, const macro_args_t& args, const char* lookahead, int len) {
    _push_macro_text(_copy_macro(m), args, lookahead, len);
}

// The argument's tokens are given back one by one, each followed by a space.
void push_macro_argument_input_source(const std::vector<std::string>& arg, const char* lookahead, int len) {
    isource_t* s = _new_source(MACRO_ARG_SOURCE);
    if (!s) return;
    s->tokens = arg;
    s->lookahead.assign(lookahead ? lookahead : "", lookahead ? len : 0);
    isource_stack.push_back(s);
    macro_expand_level++;
}

// yySaveScan keeps the including file's scanner state and switches the scanner to fptr; yyfilename
// then points into this source's own string, valid until the source is popped.
void push_include_input_source(const char* fname, FILE* fptr) {
    isource_t* s = _new_source(INCLUDE_SOURCE);
    if (!s) return;
    s->filename = fname;
    s->saved_filename = yyfilename;
    s->saved_scan = yySaveScan(fptr);
    isource_stack.push_back(s);
    yyfilename = s->filename.c_str();
}

// Removes only the most recent entry of that name; next(it).base() is the forward iterator to the
// element it points at.
static void _leave_macro(const std::string& name) {
    for (auto it = macro_stack.rbegin(); it != macro_stack.rend(); ++it) {
        if (*it == name) {
            macro_stack.erase(std::next(it).base());
            return;
        }
    }
}

// Does nothing on an empty stack. An include source closes yyin, which still names the included
// file, before the including file's state is restored.
void pop_input_source() {
    if (isource_stack.empty()) return;
    isource_t* s = isource_stack.back();
    isource_stack.pop_back();
    switch (s->tag) {
    case MACRO_TEXT_SOURCE:
        _leave_macro(s->macro_name);
        macro_expand_level--;
        break;
    case MACRO_ARG_SOURCE: macro_expand_level--; break;
    case INCLUDE_SOURCE:
        if (yyin) fclose(yyin);
        yyRestoreScan(s->saved_scan);
        yyfilename = s->saved_filename;
        break;
    }
    delete s;
}

// Include sources are popped as well, closing their files and restoring the outermost file's
// scanner state; the level is then set to zero whatever the pops left.
void free_input_sources() {
    while (!isource_stack.empty()) pop_input_source();
    macro_expand_level = 0;
}

// Characters given by macro sources since the file was last read, and
// whether the current expansion was dropped for being too large.
static unsigned long expansion_work = 0;
// Set by abandon_macro_expansion while arguments are being collected; each collecting loop checks
// it after every token, and the last _invocation_guard to end clears it.
static bool expansion_abandoned = false;

// A text source gives its text and an argument source its tokens, each followed by a space; then
// one more space, then the look-ahead, then -1. Tokens {"a","b"} with look-ahead "x" give a,
// space, b, space, space, x, -1. Every call, including the one giving -1, counts toward the bound.
int macro_source_getc(isource_t* s) {
    expansion_work++;
    if (s->tag == MACRO_TEXT_SOURCE) {
        if (s->pos < s->text.size()) return static_cast<unsigned char>(s->text[s->pos++]);
    } else {
        while (s->token_index < s->tokens.size()) {
            const std::string& t = s->tokens[s->token_index];
            if (s->token_pos < t.size()) return static_cast<unsigned char>(t[s->token_pos++]);
            // Every token is followed by one space.
            s->token_index++;
            s->token_pos = 0;
            return ' ';
        }
    }
    if (!s->done) {
        s->done = true;
        return ' ';
    }
    // From here on the look-ahead is being read, so _identifier_rule stops replacing this macro's
    // parameters.
    s->tail = true;
    if (s->lookahead_pos < s->lookahead.size()) return static_cast<unsigned char>(s->lookahead[s->lookahead_pos++]);
    return -1;
}

// The characters of a macro source not given yet, in reading order.
static std::string _unread(const isource_t* s, bool with_text) {
    std::string rest;
    // The space the source would still give after its text is kept too; without with_text only the
    // look-ahead remains.
    if (with_text && !s->done) {
        if (s->tag == MACRO_TEXT_SOURCE) {
            rest += s->text.substr(std::min(s->pos, s->text.size()));
        } else {
            for (size_t i = s->token_index; i < s->tokens.size(); i++) {
                const std::string& t = s->tokens[i];
                rest += i == s->token_index ? t.substr(std::min(s->token_pos, t.size())) : t;
                rest += ' ';
            }
        }
        rest += ' ';
    }
    rest += s->lookahead.substr(std::min(s->lookahead_pos, s->lookahead.size()));
    return rest;
}

std::string take_macro_sources(bool with_text) {
    std::string rest;
    // Stops at the first include source, so the including file's sources stay; the top source
    // comes first because it would have been read first.
    for (isource_t* s = top_input_source(); s && s->tag != INCLUDE_SOURCE; s = top_input_source()) {
        rest += _unread(s, with_text);
        pop_input_source();
    }
    return rest;
}

// Called each time the scanner reads from the file, so the bound covers what expansions give
// between two file characters.
void macro_expansion_reached_file() { expansion_work = 0; }

bool macro_expansion_too_large() { return expansion_work >= MACRO_EXPANSION_MAX; }

static int invocation_depth = 0;

std::string abandon_macro_expansion() {
    // The message names the outermost macro in progress, or an empty name when the macro stack is
    // empty.
    std::string name = macro_stack.empty() ? std::string() : macro_stack.front();
    expansion_work = 0;
    // Invocations still collecting their arguments give up as well.
    expansion_abandoned = invocation_depth > 0;
    // Only the look-ahead of each source survives; the rest of the expansion is dropped.
    std::string rest = take_macro_sources(false);
    yyerror("macro expansion too large (more than %lu characters): '%s'", MACRO_EXPANSION_MAX, name.c_str());
    return rest;
}

// ---------------------------------------------------------------- expansion

void init_macro_stack() { macro_stack.clear(); }
void uninit_macro_stack() { macro_stack.clear(); }

bool is_macro_being_expanded(const char* name) {
    char key[MACRO_NAME_MAX + 1];
    // The name is cut as table keys are, so a name longer than 64 characters matches the stored,
    // cut name.
    _macro_key(key, name);
    for (const std::string& n : macro_stack)
        if (n == key) return true;
    return false;
}

static void _expand(const macro_copy_t& m, const macro_args_t& args, const char* lookahead, int len) {
    // The name goes on the macro stack before the text is pushed and comes off when that source is
    // popped, so the macro is not invoked again inside its own text.
    macro_stack.push_back(m.name);
    _push_macro_text(m, args, lookahead, len);
}

void expand_macro(const macrodef_t* m, const macro_args_t& args, const char* lookahead, int len) {
    _expand(_copy_macro(m), args, lookahead, len);
}

void expand_macro_parameter(const std::vector<std::string>& arg, const char* lookahead, int len) {
    // An argument source puts no name on the macro stack: a macro named in the argument expands
    // unless its own name is already in progress.
    push_macro_argument_input_source(arg, lookahead, len);
}

// ---------------------------------------------------------------- invocation

// Reads one token for an argument; its text goes to *text.
static int _argument_token(std::string* text) {
    // Only the spelling is kept: the token's value is freed at once.
    int t = yylex();
    text->assign(yytext, static_cast<size_t>(yyleng));
    yyfree_token_value(t, &yylval);
    return t;
}

// Collects the arguments after the macro name; returns true when they are
// complete, else false with the token to hand on in *token (the end of input
// or of a directive line, or YY_NO_TOKEN after a message).
static bool _collect_arguments(const macro_copy_t& m, macro_args_t* args, int* token) {
    // The line where the list began, named in the message when the list is cut off.
    int line = yylineno;
    std::string text;
    int t = _argument_token(&text);
    // Inside a directive the newline ends the list; in ordinary text the arguments may run over
    // several lines.
    bool in_directive = yy_start == YY_DIRECTIVE_LINE;
    if (expansion_abandoned) {
        *token = YY_NO_TOKEN;
        return false;
    }
    if (t != '(') {
        post_error(1069);
        *token = t <= 0 || (t == '\n' && in_directive) ? t : YY_NO_TOKEN;
        return false;
    }
    std::vector<std::string> current;
    int depth = 0;
    bool separated = false;
    for (;;) {
        t = _argument_token(&text);
        if (expansion_abandoned) {
            *token = YY_NO_TOKEN;
            return false;
        }
        if (t <= 0 || (t == '\n' && in_directive)) {
            post_error(1050, line);
            *token = t == '\n' ? '\n' : -1;
            return false;
        }
        // Commas and ")" inside nested parentheses belong to the argument.
        if (depth == 0 && (t == ',' || t == ')')) {
            // "f()" has no arguments, but "f(,)" has two empty ones.
            if (t == ')' && !separated && current.empty()) break;  // "()": no arguments
            if (current.empty()) {
                // The number is 1-based, so "f(a,)" reports argument 2; the blank token keeps the
                // argument count right.
                post_error(1047, static_cast<int>(args->size()) + 1, m.name.c_str());
                current.push_back(" ");
            }
            args->push_back(current);
            current.clear();
            if (t == ')') break;
            separated = true;
            continue;
        }
        if (t == '(')
            depth++;
        else if (t == ')')
            depth--;
        current.push_back(text);
    }
    return true;
}

// Counts invocations in progress; when the outermost one ends, by any return, a flag left by an
// abandoned expansion is cleared.
struct _invocation_guard {
    _invocation_guard() { invocation_depth++; }
    ~_invocation_guard() {
        if (--invocation_depth == 0) expansion_abandoned = false;
    }
};

int invoke_macro(const macrodef_t* found) {
    // Checked before the guard exists, so a refused invocation does not add to the depth.
    if (invocation_depth >= MACRO_NESTING_MAX) {
        yyerror("macro invocations nested too deeply (more than %d): '%s'", MACRO_NESTING_MAX, found->name);
        return YY_NO_TOKEN;
    }
    _invocation_guard guard;
    // Copied so that a directive met among the arguments cannot free the definition this
    // invocation uses.
    macro_copy_t m = _copy_macro(found);
    macro_args_t args;
    if (m.has_params) {
        int t;
        if (!_collect_arguments(m, &args, &t)) return t;
        // A macro with two parameters called with one or three arguments gives message 1045 and is
        // not expanded.
        if (args.size() != m.params.size()) {
            post_error(1045, m.name.c_str());
            return YY_NO_TOKEN;
        }
    }
    // What the scanner read beyond the invocation moves into the new source, to be read after the
    // expansion.
    std::string lookahead = yy_take_lookahead();
    _expand(m, args, lookahead.data(), static_cast<int>(lookahead.size()));
    return YY_NO_TOKEN;
}

// Clears the macro stack and the counters; the input sources are left to free_input_sources.
void macro_reset() {
    macro_stack.clear();
    expansion_work = 0;
    expansion_abandoned = false;
    invocation_depth = 0;
}
