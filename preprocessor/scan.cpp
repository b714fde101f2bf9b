// The scanner: a hand-written longest-match automaton over the character
// source, with directives carried out as they are met.
#include "preprocessor/scan.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "driver/cerror.h"
#include "frontend/cparse.tab.h"
#include "preprocessor/condcomp.h"
#include "preprocessor/cpp.h"
#include "preprocessor/cppexpr.h"
#include "preprocessor/include.h"
#include "preprocessor/macro.h"
#include "frontend/ilayer.h"
#include "frontend/symtbl.h"
#include "codegen/asmzk.h"

FILE* yyin = nullptr;
const char* yyfilename = nullptr;
char yytext[YYLMAX + 1];
int yyleng = 0;
int yylineno = 0;  // 0 until the scanner starts; each file counts from 1
int yy_start = YY_NORMAL;
int yy_lastc = '\n';
int conditional_compile_flag = 0;
int no_macro_expand_flag = 0;
int in_define = 0;
int in_asm = 0;
int macro_expand_level = 0;
int last_character_flag = 0;
int memory_model = 0;

// Characters read ahead of the current token or pushed back; back() is read
// first.  unput() keeps it within YYLMAX; the automaton's own backing up after
// a failed longer match is not limited, so a stray quote on a long line is
// dropped rather than fatal.
static std::string yy_lookahead;

// Raw characters given back to the file after a "?" that began no trigraph.
static int raw_back[4];
static int raw_count = 0;

// The line of the directive being carried out (0 outside one): its messages
// name it, not the line after it that its newline has already begun.
static int directive_line = 0;
static int directive_start_line = 0;  // where the "#" of the current directive stood

int yy_message_line() { return directive_line > 0 ? directive_line : yylineno; }

// Reports name the file and line the scanner is at.
static const char* _message_file() { return yyfilename; }
[[maybe_unused]] static const bool position_source_set =
    (error_set_position_source(_message_file, yy_message_line), true);

// A syntax error names the token the scanner stopped at.
static const char* _message_token() {
    static std::string text;
    text = yy_token_description();
    return text.c_str();
}
[[maybe_unused]] static const bool token_source_set = (error_set_token_source(_message_token), true);

// The end of the input has been reached and checked for open groups.
static bool input_ended = false;

// The process ends with status 1 after the message; the driver lets go of
// what is open and applies the error-file rule on the way out.
[[noreturn]] static void _scanner_failure(const char* what) {
    fflush(stdout);
    fprintf(stderr, "yylex: %s\n", what);
    throw compile_abort_tag{1};
}

// The input-source stack cannot be trusted any more: the message is shown and
// the process ends with status 1.  A fatal message alone would end the run
// with the error count, which it does not raise.
[[noreturn]] void input_source_failure(const char* what) {
    try {
        post_error(999, what);
    } catch (const compile_abort_tag&) {
        // Expected: a fatal message abandons the compilation.
    }
    throw compile_abort_tag{1};
}

// Line numbers stop at the largest one instead of overflowing.
static void _count_newline() {
    if (yylineno < INT_MAX) yylineno++;
}

// A character the character layer hands on as it is: for ctype and strchr.
static bool _is_byte(int c) { return c > 0 && c < 256; }

// ---------------------------------------------------------------- characters

static int _rawgetc() {
    if (raw_count > 0) return raw_back[--raw_count];
    if (!yyin) return EOF;
    return getc(yyin);
}

static void _rawungetc(int c) {
    if (raw_count < 4) raw_back[raw_count++] = c;
}

static int _trigraph(int c) {
    switch (c) {
    case '=': return '#';
    case '/': return '\\';
    case '\'': return '^';
    case '(': return '[';
    case ')': return ']';
    case '!': return '|';
    case '<': return '{';
    case '>': return '}';
    case '-': return '~';
    default: return 0;
    }
}

static int _end_of_file() {
    if (last_character_flag) return -1;
    // Every file ends with a newline, whatever its last line.
    last_character_flag = 1;
    return '\n';
}

// After a carriage return: "\r\n" and "\r" alone end a line as "\n" does,
// so files from any system count their lines right.
static int _line_end() {
    int n = _rawgetc();
    if (n != '\n' && n != EOF) _rawungetc(n);
    return '\n';
}

static int _file_getc() {
    if (last_character_flag) return -1;
    int c = _rawgetc();
    if (c == EOF) return _end_of_file();
    if (c == '?') {
        int c2 = _rawgetc();
        if (c2 != '?') {
            _rawungetc(c2);
            return '?';
        }
        int c3 = _rawgetc();
        int t = _trigraph(c3);
        if (!t) {
            _rawungetc(c3);
            _rawungetc(c2);
            return '?';
        }
        c = t;
    }
    if (c == '\r') return _line_end();
    if (c == '\\') {
        int n = _rawgetc();
        if (n == '\r') n = _line_end();
        if (n == '\n') {
            _count_newline();
            int a = _rawgetc();
            if (a == EOF) return _end_of_file();
            return a;
        }
        _rawungetc(n);
        return '\\';
    }
    return c;
}

// Gives characters, in reading order, back to the scanner ahead of all else.
static void _give_back(const std::string& text) { yy_lookahead.append(text.rbegin(), text.rend()); }

int yygetc() {
    while (macro_expand_level > 0) {
        isource_t* s = top_input_source();
        if (!s) input_source_failure("Input source stack underflow");
        if (s->tag != MACRO_TEXT_SOURCE && s->tag != MACRO_ARG_SOURCE) {
            post_error(102);
            return -1;
        }
        if (macro_expansion_too_large()) {
            // What the expansion read ahead of the file comes back; the
            // rest of the expansion is dropped.
            std::string rest = abandon_macro_expansion();
            if (rest.empty()) break;
            _give_back(rest.substr(1));
            return static_cast<unsigned char>(rest[0]);
        }
        int c = macro_source_getc(s);
        if (c >= 0) return c;
        pop_input_source();
    }
    macro_expansion_reached_file();
    return _file_getc();
}

int input() {
    int c;
    if (!yy_lookahead.empty()) {
        c = static_cast<unsigned char>(yy_lookahead.back());
        yy_lookahead.pop_back();
    } else {
        c = yygetc();
        if (c < 0) return 0;
    }
    // A NUL byte is a stray character like any other, never the end of the
    // input (0) and never nothing.
    if (c == 0) c = YY_NUL;
    if (c == '\n') _count_newline();
    return c;
}

static void _pushback(int c) {
    if (c <= 0) return;
    yy_lookahead.push_back(static_cast<char>(c));  // YY_NUL is kept as a zero byte
    if (c == '\n' && yylineno > 0) yylineno--;
}

void unput(int c) {
    if (yy_lookahead.size() >= YYLMAX) _scanner_failure("Push-back buffer overflow");
    _pushback(c);
}

std::string yy_take_lookahead() {
    std::string s(yy_lookahead.rbegin(), yy_lookahead.rend());
    yy_lookahead.clear();
    return s;
}

// ---------------------------------------------------------------- state

struct yy_save_tag {
    FILE* file;
    int lineno;
    std::string lookahead;
    int raw[4];
    int raw_count;
    char text[YYLMAX + 1];
    int leng;
    int start;
    int lastc;
    int last_character;
};

void yy_reset() {
    yy_lookahead.clear();
    directive_line = 0;
    raw_count = 0;
    yyleng = 0;
    yytext[0] = '\0';
    yylineno = 1;
    yy_start = YY_NORMAL;
    yy_lastc = '\n';
    last_character_flag = 0;
}

yy_save_t* yySaveScan(FILE* file) {
    yy_save_t* r = new (std::nothrow) yy_save_t();
    if (!r) input_source_failure("Unable to allocate input source");
    r->file = yyin;
    r->lineno = yylineno;
    r->lookahead.swap(yy_lookahead);
    memcpy(r->raw, raw_back, sizeof raw_back);
    r->raw_count = raw_count;
    memcpy(r->text, yytext, sizeof yytext);
    r->leng = yyleng;
    r->start = yy_start;
    r->lastc = yy_lastc;
    r->last_character = last_character_flag;
    yy_reset();
    yyin = file;
    return r;
}

void yyRestoreScan(yy_save_t* r) {
    if (!r) return;
    yyin = r->file;
    yylineno = r->lineno;
    yy_lookahead.swap(r->lookahead);
    memcpy(raw_back, r->raw, sizeof raw_back);
    raw_count = r->raw_count;
    memcpy(yytext, r->text, sizeof yytext);
    yyleng = r->leng;
    yy_start = r->start;
    yy_lastc = r->lastc;
    last_character_flag = r->last_character;
    delete r;
}

int yyinitlex(list_t* define_list) {
    FILE* keep = yyin;
    free_input_sources();
    yy_reset();
    yyin = keep;
    conditional_compile_flag = 0;
    no_macro_expand_flag = 0;
    in_define = 0;
    in_asm = 0;
    macro_expand_level = 0;
    input_ended = false;
    resetlookahead();
    init_if_stack();
    init_macro_stack();
    if (macrotable) mtbFree(macrotable);
    macrotable = mtbCreate();
    if (!macrotable) return 1;
    define_command_line_macros(define_list);
    define_predefined_macros();
    return 0;
}

void yyuninitlex() {
    // Open groups were reported at the end of the input, where the message
    // can still keep the object file from being written.
    mtbFree(macrotable);
    macrotable = nullptr;
    uninit_if_stack();
    resetlookahead();
    free_input_sources();
    uninit_macro_stack();
}

void yyfree_token_value(int t, YYSTYPE* v) {
    switch (t) {
    case IDENTIFIER:
    case TYPEDEF_NAME:
        free(v->identifier.name);
        v->identifier.name = nullptr;
        break;
    case STRING_LITERAL:
        free(v->string);
        v->string = nullptr;
        break;
    case ASM_BLOCK:
        // A block read but never placed in a function.
        asmFreeInstructionList(v->instruction_list);
        v->instruction_list = nullptr;
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- tables

struct word_t {
    const char* spelling;
    int token;
};

static const word_t keyword_table[] = {
    {"auto", AUTO},
    {"break", BREAK},
    {"case", CASE},
    {"char", CHAR},
    {"const", CONST},
    {"continue", CONTINUE},
    {"default", DEFAULT},
    {"do", DO},
    {"double", DOUBLE},
    {"else", ELSE},
    {"enum", ENUM},
    {"extern", EXTERN},
    {"far", FAR},
    {"float", FLOAT},
    {"for", FOR},
    {"goto", GOTO},
    {"if", IF},
    {"int", INT},
    {"long", LONG},
    {"near", NEAR},
    {"ram", RAM},
    {"register", REGISTER},
    {"return", RETURN},
    {"rom", ROM},
    {"short", SHORT},
    {"signed", SIGNED},
    {"sizeof", SIZEOF},
    {"static", STATIC},
    {"struct", STRUCT},
    {"switch", SWITCH},
    {"typedef", TYPEDEF},
    {"union", UNION},
    {"unsigned", UNSIGNED},
    {"void", VOID},
    {"volatile", VOLATILE},
    {"while", WHILE},
    {nullptr, 0},
};

// Each word is held in lower case; its upper-case form matches as well.
static const word_t asm_table[] = {
    {"addlw", ASM_ADDLW},   {"addwf", ASM_ADDWF},     {"addwfc", ASM_ADDWFC},
    {"andlw", ASM_ANDLW},   {"andwf", ASM_ANDWF},     {"bcf", ASM_BCF},
    {"bsf", ASM_BSF},       {"btfsc", ASM_BTFSC},     {"btfss", ASM_BTFSS},
    {"btg", ASM_BTG},       {"call", ASM_CALL},       {"clrf", ASM_CLRF},
    {"clrwdt", ASM_CLRWDT}, {"comf", ASM_COMF},       {"cpfseq", ASM_CPFSEQ},
    {"cpfsgt", ASM_CPFSGT}, {"cpfslt", ASM_CPFSLT},   {"daw", ASM_DAW},
    {"decf", ASM_DECF},     {"decfsz", ASM_DECFSZ},   {"dcfsnz", ASM_DCFSNZ},
    {"goto", ASM_GOTO},     {"incf", ASM_INCF},       {"incfsz", ASM_INCFSZ},
    {"infsnz", ASM_INFSNZ}, {"iorlw", ASM_IORLW},     {"iorwf", ASM_IORWF},
    {"lcall", ASM_LCALL},   {"movfp", ASM_MOVFP},     {"movlb", ASM_MOVLB},
    {"movlr", ASM_MOVLR},   {"movlw", ASM_MOVLW},     {"movpf", ASM_MOVPF},
    {"movwf", ASM_MOVWF},   {"mullw", ASM_MULLW},     {"mulwf", ASM_MULWF},
    {"negw", ASM_NEGW},     {"nop", ASM_NOP},         {"retfie", ASM_RETFIE},
    {"retlw", ASM_RETLW},   {"return", ASM_RETURN},   {"rlcf", ASM_RLCF},
    {"rlncf", ASM_RLNCF},   {"rrcf", ASM_RRCF},       {"rrncf", ASM_RRNCF},
    {"setf", ASM_SETF},     {"sleep", ASM_SLEEP},     {"sublw", ASM_SUBLW},
    {"subwf", ASM_SUBWF},   {"subwfb", ASM_SUBWFB},   {"swapf", ASM_SWAPF},
    {"tablrd", ASM_TABLRD}, {"tablwt", ASM_TABLWT},   {"tlrd", ASM_TLRD},
    {"tlwt", ASM_TLWT},     {"tstfsz", ASM_TSTFSZ},   {"xorlw", ASM_XORLW},
    {"xorwf", ASM_XORWF},   {"stop", ASM_STOP},       {"pause", ASM_PAUSE},
    {"log", ASM_LOG},       {"banksel", ASM_BANKSEL}, {"pagesel", ASM_PAGESEL},
    {"high", ASM_HIGH},     {"low", ASM_LOW},         {nullptr, 0},
};

static bool _is_upper_of(const char* text, const char* lower) {
    for (; *lower; ++text, ++lower)
        if (*text != toupper(static_cast<unsigned char>(*lower))) return false;
    return *text == '\0';
}

static int _identifier_token(bool lookup) {
    yylval.identifier.symbol = lookup ? intLookupSymbol(yytext) : nullptr;
    yylval.identifier.name = strdup(yytext);
    if (!yylval.identifier.name) post_error(100);
    yylval.identifier.lineno = static_cast<unsigned>(yylineno);
    if (yylval.identifier.symbol && yylval.identifier.symbol->storage_class == TYPEDEF_CLASS) return TYPEDEF_NAME;
    return IDENTIFIER;
}

int check_type() {
    // Most identifiers are no keyword: the first letter rules out nearly all.
    for (const word_t* w = keyword_table; w->spelling; ++w)
        if (w->spelling[0] == yytext[0] && strcmp(yytext, w->spelling) == 0) return w->token;
    return _identifier_token(true);
}

int check_asm() {
    for (const word_t* w = asm_table; w->spelling; ++w)
        if (strcmp(yytext, w->spelling) == 0 || _is_upper_of(yytext, w->spelling)) return w->token;
    return check_type();
}

// ---------------------------------------------------------------- constants

int hex2bin(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

int oct2bin(int c) { return c - '0'; }

static bool _is_oct(int c) { return c >= '0' && c <= '7'; }

// The smallest type that holds v.
static void _typed_integer(uint32_t v, bool is_unsigned, bool is_long) {
    constant_t& k = yylval.constant;
    k.value.uint32 = 0;
    if (is_long) {
        k.type = is_unsigned ? UNSIGNED_LONG_TYPE : LONG_TYPE;
        k.value.uint32 = v;
        return;
    }
    if (v <= 127) {
        k.type = is_unsigned ? UNSIGNED_CHAR_TYPE : CHAR_TYPE;
        if (is_unsigned)
            k.value.uint8 = static_cast<uint8_t>(v);
        else
            k.value.int8 = static_cast<int8_t>(v);
    } else if (v <= 255) {
        k.type = UNSIGNED_CHAR_TYPE;
        k.value.uint8 = static_cast<uint8_t>(v);
    } else if (v <= 32767) {
        k.type = is_unsigned ? UNSIGNED_TYPE : INT_TYPE;
        if (is_unsigned)
            k.value.uint16 = static_cast<uint16_t>(v);
        else
            k.value.int16 = static_cast<int16_t>(v);
    } else if (v <= 65535) {
        k.type = UNSIGNED_TYPE;
        k.value.uint16 = static_cast<uint16_t>(v);
    } else if (v <= 2147483647u) {
        k.type = is_unsigned ? UNSIGNED_LONG_TYPE : LONG_TYPE;
        if (is_unsigned)
            k.value.uint32 = v;
        else
            k.value.int32 = static_cast<int32_t>(v);
    } else {
        k.type = UNSIGNED_LONG_TYPE;
        k.value.uint32 = v;
    }
}

int integer_constant() {
    std::string up(yytext);
    for (char& ch : up) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    const int n = static_cast<int>(up.size());
    bool is_unsigned = false, is_long = false;
    for (int i = n - 1; i > 0 && (up[i] == 'U' || up[i] == 'L'); i--) {
        if (up[i] == 'U')
            is_unsigned = true;
        else
            is_long = true;
    }
    unsigned long long v;
    errno = 0;
    if (n > 1 && up[0] == '0' && up[1] == 'B')
        v = strtoull(up.c_str() + 2, nullptr, 2);
    else
        v = strtoull(up.c_str(), nullptr, 0);
    // No type is wider than 32 bits: a larger number is an error, and
    // saturates so that the parse goes on.
    if (v > 0xFFFFFFFFull || errno == ERANGE) {
        post_error(1122);
        v = 0xFFFFFFFFull;
    }
    _typed_integer(static_cast<uint32_t>(v), is_unsigned, is_long);
    return INTEGER_CONSTANT;
}

int float_constant() {
    yylval.constant.value.uint32 = 0;
    yylval.constant.type = FLOAT_TYPE;
    const float f = strtof(yytext, nullptr);
    if (std::isinf(f)) post_error(2021);  // no literal spells an infinity
    yylval.constant.value.float32 = f;
    return FLOAT_CONSTANT;
}

int character_constant() {
    const char* p = yytext;
    if (*p == 'L') p++;
    p++;  // the opening quote
    unsigned v = 0;
    if (*p != '\\') {
        v = static_cast<unsigned char>(*p);
    } else {
        p++;
        int c = static_cast<unsigned char>(*p);
        if (isdigit(c)) {
            for (; _is_oct(*p); p++) v = std::min(v * 8 + static_cast<unsigned>(oct2bin(*p)), 0x10000u);
        } else if (c == 'x') {
            for (p++; isxdigit(static_cast<unsigned char>(*p)); p++)
                v = std::min(v * 16 + static_cast<unsigned>(hex2bin(*p)), 0x10000u);
        } else {
            switch (c) {
            case 'n': v = 10; break;
            case 't': v = 9; break;
            case 'v': v = 11; break;
            case 'b': v = 8; break;
            case 'r': v = 13; break;
            case 'f': v = 12; break;
            case 'a': v = 7; break;
            case '\\': v = 92; break;
            case '?': v = 63; break;
            case '\'': v = 39; break;
            case '"': v = 34; break;
            default:
                v = 0;
                post_error(1040);
                break;
            }
        }
    }
    if (v > 255) post_error(2022);  // kept to its low byte
    yylval.constant.value.uint32 = 0;
    yylval.constant.type = UNSIGNED_CHAR_TYPE;
    yylval.constant.value.uint8 = static_cast<uint8_t>(v);
    return INTEGER_CONSTANT;
}

int esc(const char** pp) {
    const char* p = *pp;
    int c = static_cast<unsigned char>(*p++);
    if (c != '\\') {
        *pp = p;
        return c;
    }
    if (*p == '\0') {
        *pp = p;
        return '\\';
    }
    c = static_cast<unsigned char>(*p++);
    int v;
    switch (tolower(c)) {
    case 'n': v = 10; break;
    case 't': v = 9; break;
    case 'v': v = 11; break;
    case 'r': v = 13; break;
    case 'b': v = 8; break;
    case 'f': v = 12; break;
    case 'a': v = 7; break;
    case 'e': v = 27; break;
    case 's': v = 's'; break;
    case '^':
        if (*p == '\0') {
            v = '^';
        } else {
            v = (toupper(static_cast<unsigned char>(*p)) - 64) & 0xFF;
            p++;
        }
        break;
    case 'x':
        v = 0;
        for (int i = 0; i < 3 && isxdigit(static_cast<unsigned char>(*p)); i++, p++) v = v * 16 + hex2bin(*p);
        if (v > 255) post_error(2022);
        v &= 0xFF;
        break;
    default:
        if (_is_oct(c)) {
            v = oct2bin(c);
            for (int i = 1; i < 3 && _is_oct(*p); i++, p++) v = v * 8 + oct2bin(*p);
            if (v > 255) post_error(2022);
            v &= 0xFF;
        } else {
            v = c;
        }
        break;
    }
    *pp = p;
    return v;
}

void convert_escape_sequences(char* dest, const char* src) {
    const char* p = src;
    while (*p) {
        int c = esc(&p);
        *dest++ = static_cast<char>(c);
        if (c == 0) return;
    }
    *dest = '\0';
}

// ---------------------------------------------------------------- include names

char* strstrip(char* s) {
    size_t n = strlen(s);
    while (n > 0 && isspace(static_cast<unsigned char>(s[n - 1]))) s[--n] = '\0';
    size_t i = 0;
    while (isspace(static_cast<unsigned char>(s[i]))) i++;
    if (i) memmove(s, s + i, n - i + 1);
    return s;
}

char* cleanup_include_filename(char* name) {
    strstrip(name);
    char* out = name;
    for (const char* p = name; *p;) {
        if (*p == ' ') {
            const char* q = p;
            while (*q == ' ') q++;
            // A run of spaces directly before or after a "." goes.
            bool before_dot = *q == '.';
            bool after_dot = out > name && out[-1] == '.';
            if (!before_dot && !after_dot) {
                while (p < q) *out++ = *p++;
            }
            p = q;
        } else {
            *out++ = *p++;
        }
    }
    *out = '\0';
    return name;
}

// ---------------------------------------------------------------- rule helpers

// Whether the current token has outgrown yytext (reported once per token).
static bool token_cut = false;

static void _start_token() {
    yyleng = 0;
    yytext[0] = '\0';
    token_cut = false;
}

// Beyond the limit the token is still read to its end, so that scanning goes
// on after it, but only its first YYLMAX characters are kept.
static void _add(int c) {
    if (yyleng >= YYLMAX) {
        if (!token_cut) post_error(1130, static_cast<int>(YYLMAX));
        token_cut = true;
        return;
    }
    yytext[yyleng++] = static_cast<char>(c);
    yytext[yyleng] = '\0';
}

// Backs the automaton up to a shorter match.
static void _back_to(int len) {
    while (yyleng > len) _pushback(static_cast<unsigned char>(yytext[--yyleng]));
    yytext[yyleng] = '\0';
}

static bool _get_if(int (*pred)(int)) {
    int d = input();
    if (_is_byte(d) && pred(d)) {
        _add(d);
        return true;
    }
    _pushback(d);
    return false;
}

static bool _get_one_of(const char* set) {
    int d = input();
    if (_is_byte(d) && strchr(set, d)) {
        _add(d);
        return true;
    }
    _pushback(d);
    return false;
}

static int _is_bin(int c) { return c == '0' || c == '1'; }

static void _set_lastc() {
    if (yyleng > 0) yy_lastc = static_cast<unsigned char>(yytext[yyleng - 1]);
}

// A rule matched yytext and made token t.  Skipped groups drop it.
static int _token(int t) {
    _set_lastc();
    if (conditional_compile_flag && yy_start != YY_DIRECTIVE_LINE) {
        yyfree_token_value(t, &yylval);
        return YY_NO_TOKEN;
    }
    return t;
}

static int _skip() {
    _set_lastc();
    return YY_NO_TOKEN;
}

// Reads a quoted text after yytext (which ends with its opening quote) into
// yytext.  False, with everything after the quote given back, when there is
// no closing quote on the line or nothing between the quotes of a character.
static bool _quoted(int quote) {
    std::string cand;
    for (;;) {
        int d = input();
        if (d == 0 || d == '\n') {
            _pushback(d);
            for (auto it = cand.rbegin(); it != cand.rend(); ++it) _pushback(static_cast<unsigned char>(*it));
            return false;
        }
        cand += static_cast<char>(d);
        if (d == '\\') {
            int e = input();
            if (e == 0 || e == '\n') {
                _pushback(e);
                for (auto it = cand.rbegin(); it != cand.rend(); ++it) _pushback(static_cast<unsigned char>(*it));
                return false;
            }
            cand += static_cast<char>(e);
            continue;
        }
        if (d == quote) {
            if (quote == '\'' && cand.size() == 1) {
                for (auto it = cand.rbegin(); it != cand.rend(); ++it) _pushback(static_cast<unsigned char>(*it));
                return false;
            }
            for (char ch : cand) _add(static_cast<unsigned char>(ch));
            return true;
        }
    }
}

// A character constant is converted only when it is kept: a skipped group must
// not report the escapes in it, not even on the line of a directive.
static int _char_token() {
    if (conditional_compile_flag) {
        if (yy_start != YY_DIRECTIVE_LINE) return _skip();
        yylval.constant.type = UNSIGNED_CHAR_TYPE;
        yylval.constant.value.uint32 = 0;
        return _token(INTEGER_CONSTANT);
    }
    return _token(character_constant());
}

// A string literal's text travels as a C string, where a zero byte written
// in the literal ("a\0b") would end it: bytes 0 and 1 are carried as the
// pairs 1,2 and 1,1, and every other byte as itself.
char* yy_literal_text(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        if (c == '\0' || c == '\1') {
            text += '\1';
            text += c == '\0' ? '\2' : '\1';
        } else {
            text += c;
        }
    }
    char* s = static_cast<char*>(malloc(text.size() + 1));
    if (!s) post_error(100);
    if (s) memcpy(s, text.c_str(), text.size() + 1);
    return s;
}

std::string yy_literal_bytes(const char* text) {
    std::string bytes;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '\1' && (p[1] == '\1' || p[1] == '\2')) {
            ++p;
            bytes += *p == '\2' ? '\0' : '\1';
        } else {
            bytes += *p;
        }
    }
    return bytes;
}

static int _string_rule() {
    if (!_quoted('"')) return _skip();
    std::string inner(yytext + 1, static_cast<size_t>(yyleng - 2));
    std::string bytes;
    for (const char* p = inner.c_str(); *p;) bytes += static_cast<char>(esc(&p));
    yylval.string = yy_literal_text(bytes);
    return _token(STRING_LITERAL);
}

static bool _exponent() {
    int before = yyleng;
    if (!_get_one_of("eE")) return false;
    _get_one_of("+-");
    if (!_get_if(isdigit)) {
        _back_to(before);
        return false;
    }
    while (_get_if(isdigit)) {}
    return true;
}

// Numbers and the tokens that begin with ".".  yytext holds the first character.
static int _number_rule(int c0) {
    int kind = 0, accepted = 0;
    auto accept = [&](int k) {
        kind = k;
        accepted = yyleng;
    };
    if (c0 == '.') {
        if (!_get_if(isdigit)) {
            if (_get_one_of(".")) {
                if (_get_one_of(".")) return _token(ELLIPSIS);
                _back_to(1);
            }
            yylval.ch = '.';
            return _token('.');
        }
        while (_get_if(isdigit)) {}
        accept(FLOAT_CONSTANT);
        if (_exponent()) accept(FLOAT_CONSTANT);
        if (_get_one_of("fFlL")) accept(FLOAT_CONSTANT);
    } else {
        bool prefixed = false;
        if (c0 == '0') {
            if (_get_one_of("xX")) {
                if (_get_if(isxdigit)) {
                    while (_get_if(isxdigit)) {}
                    prefixed = true;
                } else {
                    _back_to(1);
                }
            } else if (_get_one_of("bB")) {
                if (_get_if(_is_bin)) {
                    while (_get_if(_is_bin)) {}
                    prefixed = true;
                } else {
                    _back_to(1);
                }
            }
        }
        if (prefixed) {
            while (_get_one_of("uUlL")) {}
            accept(INTEGER_CONSTANT);
        } else {
            while (_get_if(isdigit)) {}
            accept(INTEGER_CONSTANT);
            if (_get_one_of(".")) {
                while (_get_if(isdigit)) {}
                accept(FLOAT_CONSTANT);
                if (_exponent()) accept(FLOAT_CONSTANT);
                if (_get_one_of("fFlL")) accept(FLOAT_CONSTANT);
            } else if (_exponent()) {
                accept(FLOAT_CONSTANT);
                if (_get_one_of("fFlL")) accept(FLOAT_CONSTANT);
            } else {
                while (_get_one_of("uUlL")) {}
                accept(INTEGER_CONSTANT);
            }
        }
    }
    _back_to(accepted);
    if (conditional_compile_flag && yy_start != YY_DIRECTIVE_LINE) return _skip();
    return _token(kind == FLOAT_CONSTANT ? float_constant() : integer_constant());
}

static int _single(int c) {
    yylval.ch = static_cast<char>(c);
    return _token(c);
}

static int _operator_rule(int c) {
    switch (c) {
    case '>':
        if (_get_one_of(">")) return _token(_get_one_of("=") ? SHR_ASSIGN : SHIFT_RIGHT);
        if (_get_one_of("=")) return _token(GREATER_EQUAL);
        return _single(c);
    case '<':
        if (_get_one_of("<")) return _token(_get_one_of("=") ? SHL_ASSIGN : SHIFT_LEFT);
        if (_get_one_of("=")) return _token(LESS_EQUAL);
        return _single(c);
    case '-':
        if (_get_one_of(">")) return _token(ARROW);
        if (_get_one_of("-")) return _token(DECREMENT);
        if (_get_one_of("=")) return _token(SUB_ASSIGN);
        return _single(c);
    case '+':
        if (_get_one_of("+")) return _token(INCREMENT);
        if (_get_one_of("=")) return _token(ADD_ASSIGN);
        return _single(c);
    case '&':
        if (_get_one_of("&")) return _token(LOGICAL_AND);
        if (_get_one_of("=")) return _token(AND_ASSIGN);
        return _single(c);
    case '|':
        if (_get_one_of("|")) return _token(LOGICAL_OR);
        if (_get_one_of("=")) return _token(OR_ASSIGN);
        return _single(c);
    case '=':
        if (_get_one_of("=")) return _token(EQUAL);
        return _single(c);
    case '!':
        if (_get_one_of("=")) return _token(NOT_EQUAL);
        return _single(c);
    case '*':
        if (_get_one_of("=")) return _token(MUL_ASSIGN);
        return _single(c);
    case '%':
        if (_get_one_of("=")) return _token(MOD_ASSIGN);
        return _single(c);
    case '^':
        if (_get_one_of("=")) return _token(XOR_ASSIGN);
        return _single(c);
    case ';':
    case '{':
    case '}':
    case ',':
    case ':':
    case '(':
    case ')':
    case '[':
    case ']':
    case '~':
    case '?':
    case '$': return _single(c);
    default: return _skip();  // a stray character
    }
}

// "/" begins a comment, "/=" or "/".  Comments are not kept in yytext.
static int _slash_rule(bool* was_comment) {
    *was_comment = true;
    int d = input();
    if (d == '/') {
        int last = '/';
        for (;;) {
            int e = input();
            if (e == '\n') {
                _pushback(e);
                break;
            }
            if (e == 0) break;
            last = e;
        }
        yy_lastc = last;
        return YY_NO_TOKEN;
    }
    if (d == '*') {
        const int began = yylineno;
        int prev = 0;
        for (;;) {
            int e = input();
            if (e == 0) {
                // Reported where it began: the end of the file says nothing
                // about where the "*/" was lost.
                const int directive = directive_line;
                directive_line = began;
                post_error(1120);
                directive_line = directive;
                break;
            }
            if (prev == '*' && e == '/') break;
            prev = e;
        }
        // A comment is white space: a "#" after it is at the start of its
        // line when what stood before the comment was.
        return YY_NO_TOKEN;
    }
    *was_comment = false;
    _pushback(d);
    if (_get_one_of("=")) return _token(DIV_ASSIGN);
    return _single('/');
}

static void _read_identifier_rest() {
    for (;;) {
        int d = input();
        if (_is_byte(d) && (isalnum(d) || d == '_')) {
            _add(d);
        } else {
            _pushback(d);
            return;
        }
    }
}

static int _asm_opener() {
    if (!conditional_compile_flag && !in_define && yy_start == YY_NORMAL) {
        _set_lastc();
        in_asm = 1;
        // Within the block the error limit waits for its end: thrown from the
        // middle of an operand it would leave the operand's trees owned by
        // nobody.  At the end the block's records are freed before the stop,
        // unless an action of the parser is reading the block: then they go
        // with the token when the parser stops at its next one.
        const bool deferred = error_defer_limit(true);
        list_t* block = asmInstructionBlock();
        error_defer_limit(deferred);
        if (!deferred && error_limit_pending()) {
            asmFreeInstructionList(block);
            error_check_limit();
        }
        yylval.instruction_list = block;
        return ASM_BLOCK;
    }
    return _token(ASM_BEGIN);
}

static int _identifier_rule() {
    _read_identifier_rest();
    if (yyleng == 1 && yytext[0] == 'L') {
        int d = input();
        if (d == '\'') {
            _add(d);
            if (_quoted('\'')) return _char_token();
            _back_to(1);
        } else {
            _pushback(d);
        }
    }
    if (strcmp(yytext, "_asm") == 0) return _asm_opener();
    if (strcmp(yytext, "_endasm") == 0) {
        in_asm = 0;
        return _token(ASM_END);
    }
    if (strcmp(yytext, "__LINE__") == 0) {
        _typed_integer(static_cast<uint32_t>(yylineno), false, false);
        return _token(INTEGER_CONSTANT);
    }
    if (strcmp(yytext, "__FILE__") == 0) {
        yylval.string = yy_literal_text(yyfilename ? yyfilename : "");
        return _token(STRING_LITERAL);
    }
    if (yy_start == YY_DIRECTIVE_LINE && strcmp(yytext, "defined") == 0) {
        no_macro_expand_flag = 1;
        return _token(DEFINED);
    }

    // A parameter of the macro whose text is being read becomes its argument.
    isource_t* top = top_input_source();
    if (macro_expand_level > 0 && top && top->tag == MACRO_TEXT_SOURCE && top->has_params && !top->tail) {
        for (size_t i = 0; i < top->params.size(); i++) {
            if (top->params[i] != yytext) continue;
            _set_lastc();
            std::string la = yy_take_lookahead();
            std::vector<std::string> arg = i < top->args.size() ? top->args[i] : std::vector<std::string>();
            expand_macro_parameter(arg, la.data(), static_cast<int>(la.size()));
            return YY_NO_TOKEN;
        }
    }

    if (!no_macro_expand_flag && !conditional_compile_flag) {
        const macrodef_t* m = mtbLookup(macrotable, yytext);
        if (m && !is_macro_being_expanded(yytext)) {
            _set_lastc();
            return invoke_macro(m);
        }
    }

    if (conditional_compile_flag && yy_start != YY_DIRECTIVE_LINE) return _skip();
    int t;
    if (no_macro_expand_flag)
        t = _identifier_token(false);
    else if (in_asm)
        t = check_asm();
    else
        t = check_type();
    return _token(t);
}

// ---------------------------------------------------------------- directives

static void _expect_end(const char* directive) {
    int t = get_current_token();
    if (t != '\n' && t > 0) {
        post_error(1027, directive);
        skip_directive_line();
    }
}

static void _undef_directive() {
    no_macro_expand_flag = 1;
    int t = get_current_token();
    if (t != IDENTIFIER) {
        post_error(1057, "#undef");
        skip_directive_line();
        return;
    }
    if (mtbLookup(macrotable, yylval.identifier.name)) mtbDelete(macrotable, yylval.identifier.name);
    advance();
    _expect_end("#undef");
}

static void _ifdef_directive(bool want_defined, const char* directive) {
    if (conditional_compile_flag) {
        // Inside a skipped group only the nesting counts.
        skip_directive_line();
        conditional_compile_flag = add_conditional(false);
        return;
    }
    no_macro_expand_flag = 1;
    int t = get_current_token();
    if (t != IDENTIFIER) {
        post_error(1057, directive);
        skip_directive_line();
        return;
    }
    bool defined = is_macro(macrotable, yylval.identifier.name) != 0;
    conditional_compile_flag = add_conditional(want_defined ? defined : !defined);
    advance();
    _expect_end(directive);
}

enum { INCLUDE_NAME_MAX = 255 };

static void _include_directive() {
    int t = get_current_token();
    std::string name;
    int type;
    if (t == '<') {
        // The name is read raw, up to ">".
        for (;;) {
            int c = input();
            if (c == '>') break;
            if (c == 0 || c == '\n') {
                post_error(1093, ">");
                if (c == '\n') yy_lastc = '\n';
                return;
            }
            name += static_cast<char>(c);
        }
        type = 0;
    } else if (t == STRING_LITERAL) {
        // The name is the text between the quotes as written: a path keeps
        // its backslashes.
        // A literal made by __FILE__ has no quotes in yytext: its name is the
        // literal's value.
        if (yytext[0] == '"')
            name.assign(yytext + 1, static_cast<size_t>(yyleng - 2));
        else
            name = yy_literal_bytes(get_current_value()->string);
        type = 1;
    } else {
        post_error(1092, yy_token_description().c_str());
        skip_directive_line();
        return;
    }
    advance();
    if (yylookahead != '\n' && yylookahead > 0) {
        post_error(1103, "#include");
        skip_directive_line();
    }
    resetlookahead();
    // The included file starts, and the including one later resumes, in the
    // normal condition.
    yy_start = YY_NORMAL;
    // A name or an empty macro on the line leaves its finished expansion on
    // the source stack, with whatever it had read ahead of the file: that
    // goes back to the scanner, to be read after the included file.
    std::string rest = take_macro_sources(true);
    yy_lookahead.insert(yy_lookahead.begin(), rest.rbegin(), rest.rend());
    // A name longer than a file name can be is refused, not cut to a
    // different name.
    if (name.size() > INCLUDE_NAME_MAX) {
        post_error(1123, INCLUDE_NAME_MAX);
        return;
    }
    // No file name holds a NUL byte.
    if (name.find('\0') != std::string::npos) {
        post_error(1010, name.c_str());
        return;
    }
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    include_file(cleanup_include_filename(buf.data()), type);
}

// Whether the innermost group lies inside a skipped one, where its
// directives only follow the nesting and report nothing about their lines.
static bool _nested_in_skipped() { return conditional_compile_flag && conditional_nested_in_skipped(); }

static int _do_directive() {
    std::string name(yytext);
    bool skipping = conditional_compile_flag != 0;
    int result = YY_NO_TOKEN;
    yy_start = YY_DIRECTIVE_LINE;
    resetlookahead();

    bool conditional =
        name == "if" || name == "ifdef" || name == "ifndef" || name == "elif" || name == "else" || name == "endif";
    if (!conditional && skipping) {
        // Inside a skipped group only the nesting counts: any other line,
        // known directive or not, is dropped with the group.
        yy_start = YY_NORMAL;
        return YY_NO_TOKEN;
    }
    if (name == "asm" || name == "endasm") {
        // An assembly block runs over many lines, each reported as itself.
        yy_start = YY_NORMAL;
        if (name == "asm") return _asm_opener();
        in_asm = 0;
        return _token(ASM_END);
    }
    directive_line = directive_start_line;

    if (name == "define") {
        no_macro_expand_flag = 1;
        in_define = 1;
        define_macro(macrotable);
        in_define = 0;
    } else if (name == "undef") {
        _undef_directive();
    } else if (name == "ifdef") {
        _ifdef_directive(true, "#ifdef");
    } else if (name == "ifndef") {
        _ifdef_directive(false, "#ifndef");
    } else if (name == "if") {
        // Inside a skipped group the expression is neither expanded nor
        // evaluated: only the nesting counts.
        bool condition = false;
        if (skipping)
            skip_directive_line();
        else
            condition = cpp_if_condition();
        conditional_compile_flag = add_conditional(condition);
    } else if (name == "elif") {
        // Evaluated only when it can still choose its group's branch.
        bool condition = false;
        if (elseif_needs_condition()) {
            conditional_compile_flag = 0;
            condition = cpp_if_condition();
        } else {
            conditional_compile_flag = 1;  // the line is read as a skipped one
            skip_directive_line();
        }
        conditional_compile_flag = elseif_conditional(condition);
    } else if (name == "else") {
        if (_nested_in_skipped())
            skip_directive_line();
        else
            _expect_end("#else");
        conditional_compile_flag = else_conditional();
    } else if (name == "endif") {
        if (_nested_in_skipped())
            skip_directive_line();
        else
            _expect_end("#endif");
        conditional_compile_flag = endif_conditional();
    } else if (name == "include") {
        _include_directive();
    } else if (name == "error") {
        error_directive();
    } else if (name == "warning") {
        warning_directive();
    } else if (name == "line") {
        line_directive();
    } else if (name == "pragma") {
        pragma_directive();
    } else {
        post_error(1104, name.c_str());
        skip_directive_line();
    }
    resetlookahead();
    no_macro_expand_flag = 0;
    yy_start = YY_NORMAL;
    directive_line = 0;
    return result;
}

// The end of the input is checked for open groups once, here rather than at
// shut-down: a missing #endif is then an error like any other, counted before
// the object file would be written.
static int _end_of_input() {
    if (!yywrap()) return YY_NO_TOKEN;
    if (!input_ended) {
        input_ended = true;
        cpp_check_for_conditional_mismatch();
    }
    return 0;
}

std::string yy_token_description() {
    if (input_ended) return "end of input";
    if (yyleng == 0) return "this point";
    // A long token (a string literal) is shown by its start.
    const int kShown = 40;
    std::string text(yytext, static_cast<size_t>(yyleng < kShown ? yyleng : kShown));
    for (char& c : text)
        if (c == '\n' || c == '\t') c = ' ';
    return "'" + text + (yyleng > kShown ? "...'" : "'");
}

static int _scan_directive_name() {
    _start_token();
    int c = input();
    if (c == 0) {
        yy_start = YY_NORMAL;
        return _end_of_input();
    }
    _add(c);
    if (c == YY_NUL) return _skip();  // a stray character
    if (c == '\n') {
        // An empty directive.
        yy_lastc = '\n';
        yy_start = YY_NORMAL;
        return YY_NO_TOKEN;
    }
    if (c == '/') {
        int d = input();
        _pushback(d);
        if (d == '/' || d == '*') {
            bool comment;
            return _slash_rule(&comment);
        }
        return _skip();
    }
    if (isalpha(c) || c == '_') {
        _read_identifier_rest();
        _set_lastc();
        return _do_directive();
    }
    return _skip();
}

static int _scan_one() {
    if (yy_start == YY_DIRECTIVE_NAME) return _scan_directive_name();
    _start_token();
    int c = input();
    if (c == 0) return _end_of_input();
    _add(c);
    if (c == YY_NUL) return _skip();  // a stray character
    switch (c) {
    case '\n':
        if (yy_start == YY_DIRECTIVE_LINE) {
            yylval.ch = '\n';
            _set_lastc();
            return '\n';
        }
        return _skip();
    case ' ':
    case '\t':
    case '\f':
    case '\v':
        // Blanks before a "#" leave it at the start of its line.
        return YY_NO_TOKEN;
    case '#':
        if (yy_start == YY_NORMAL && yy_lastc == '\n') {
            directive_start_line = yylineno;
            while (_get_one_of(" \t")) {}
            _set_lastc();
            yy_start = YY_DIRECTIVE_NAME;
            return YY_NO_TOKEN;
        }
        return _skip();
    case '\'':
        if (_quoted('\'')) return _char_token();
        return _skip();
    case '"': return _string_rule();
    case '/': {
        bool comment;
        return _slash_rule(&comment);
    }
    default: break;
    }
    if (isdigit(c) || c == '.') return _number_rule(c);
    if (isalpha(c) || c == '_') return _identifier_rule();
    return _operator_rule(c);
}

int yylex() {
    for (;;) {
        int t = _scan_one();
        if (t != YY_NO_TOKEN) return t;
    }
}

void yyresetlex() {
    free_input_sources();
    yy_reset();
    yylineno = 0;
    memory_model = 0;
    conditional_compile_flag = 0;
    no_macro_expand_flag = 0;
    in_define = 0;
    in_asm = 0;
    macro_expand_level = 0;
    input_ended = false;
}
