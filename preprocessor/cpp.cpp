// Directive routines behind the scanner: #define, #line, #error, #pragma,
// and the token cursor they read their operands through.
#include "preprocessor/cpp.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "driver/cerror.h"
#include "frontend/conexpr.h"
#include "preprocessor/scan.h"
#include "frontend/ilayer.h"
#include "frontend/symtbl.h"
#include "frontend/function.h"
#include "frontend/cparse.h"
#include "instruction-set/regmap.h"

// ---------------------------------------------------------------- cursor

int yylookahead = -1;
static YYSTYPE cursor_value;

// A directive met while the cursor reads (one that ends an assembly block,
// say) empties the cursor again: the value must be freed only once.
static void _release_cursor() {
    if (yylookahead != -1) yyfree_token_value(yylookahead, &cursor_value);
    yylookahead = -1;
}

void advance() {
    _release_cursor();
    yylookahead = yylex();
    cursor_value = yylval;
}

bool match(int t) {
    if (yylookahead == -1) advance();
    return yylookahead == t;
}

int get_current_token() {
    if (yylookahead == -1) advance();
    return yylookahead;
}

int getlookahead() { return yylookahead; }

const YYSTYPE* get_current_value() { return &cursor_value; }

void resetlookahead() {
    _release_cursor();
    yylookahead = -1;
}

static bool _at_end_of_line(int t) { return t == '\n' || t <= 0; }

// Reports a malformed directive and drops the rest of its line.
static void _refuse_directive(unsigned id) {
    post_error(id);
    skip_directive_line();
}

void skip_directive_line() {
    int saved = no_macro_expand_flag;
    no_macro_expand_flag = 1;
    while (!_at_end_of_line(get_current_token())) {
        advance();
        no_macro_expand_flag = 1;  // "defined" switches it on by itself
    }
    no_macro_expand_flag = saved;
}

// ---------------------------------------------------------------- #define

bool process_macro_parameters(std::vector<std::string>* list) {
    for (;;) {
        advance();
        if (yylookahead != IDENTIFIER) return true;  // ends the list: "()" is empty
        list->push_back(cursor_value.identifier.name);
        advance();
        if (yylookahead == ')') return true;
        if (yylookahead == ',') continue;
        post_error(1012);
        return false;
    }
}

void process_macro_definition(std::string* text) {
    text->clear();
    // The token that ended a parameter list may already be the newline.
    if (yylookahead != -1 && _at_end_of_line(yylookahead)) return;
    for (;;) {
        advance();
        if (_at_end_of_line(yylookahead)) break;
        *text += ' ';
        *text += yytext;
    }
}

void define_macro(macrotable_t* table) {
    advance();
    if (yylookahead != IDENTIFIER) {
        _refuse_directive(1046);
        return;
    }
    char name[MACRO_NAME_MAX + 1];
    strncpy(name, cursor_value.identifier.name, MACRO_NAME_MAX);
    name[MACRO_NAME_MAX] = '\0';

    bool function_like = false;
    std::vector<std::string> params;
    int c = input();
    if (c == '(') {
        function_like = true;
        if (!process_macro_parameters(&params)) {
            skip_directive_line();
            return;
        }
        if (!_at_end_of_line(yylookahead)) resetlookahead();
    } else {
        unput(c);
        resetlookahead();
    }

    std::string text;
    process_macro_definition(&text);

    if (macrodef_t* old = mtbLookup(table, name)) {
        if (text != old->sub_text) post_error(2005, name);
        mtbDelete(table, name);
    }
    macrodef_t* m = mtbInsert(table, name);
    if (!m) {
        post_error(100);
        return;
    }
    set_macro_text(m, text.c_str());
    if (!function_like) return;
    m->param_list = list_create(sizeof(char*));
    if (!m->param_list) post_error(100);
    for (const std::string& p : params) {
        char** slot = static_cast<char**>(list_append(m->param_list));
        if (!slot) post_error(100);
        *slot = strdup(p.c_str());
        if (!*slot) post_error(100);
    }
}

// ---------------------------------------------------------------- #line, #error

// Names given by #line stay valid for the whole run: messages keep pointing at them.
static std::deque<std::string> line_file_names;

void line_directive() {
    advance();
    if (yylookahead != INTEGER_CONSTANT) {
        _refuse_directive(1037);
        return;
    }
    // The counter holds any line that fits in it; a larger number is refused
    // rather than wrapped into a negative line.
    unsigned long next_line = strtoul(yytext, nullptr, 0);
    if (next_line > static_cast<unsigned long>(INT_MAX)) {
        yyerror("line number %s out of range", yytext);
        skip_directive_line();
        return;
    }
    advance();
    const char* name = nullptr;
    if (yylookahead == STRING_LITERAL) {
        line_file_names.emplace_back(cursor_value.string);
        name = line_file_names.back().c_str();
        advance();
    }
    // Reported before the new name applies: the message is the directive's own.
    if (!_at_end_of_line(yylookahead)) {
        post_error(1027, "#line");
        skip_directive_line();
    }
    if (name) yyfilename = name;
    // The newline of the directive has been counted: the next line gets the number.
    yylineno = static_cast<int>(next_line);
}

const size_t kDirectiveTextMax = 512;

// The texts of the rest of the line's tokens, each followed by one space.
static std::string _directive_text() {
    std::string text;
    for (;;) {
        advance();
        if (_at_end_of_line(yylookahead)) break;
        text += yytext;
        text += ' ';
    }
    // The text is a message's: a longer one is shown cut.
    if (text.size() > kDirectiveTextMax) text.resize(kDirectiveTextMax);
    return text;
}

void error_directive() { post_error(1015, _directive_text().c_str()); }

void warning_directive() { post_error(2020, _directive_text().c_str()); }

// ---------------------------------------------------------------- #pragma

static bool _is_word(int t) { return t == IDENTIFIER || t == TYPEDEF_NAME; }

// The rest of the line must be empty; otherwise message 1075 and the line goes.
static bool _pragma_end() {
    if (_at_end_of_line(get_current_token())) return true;
    _refuse_directive(1075);
    return false;
}

static bool _integer_operand(uint32_t* value) {
    if (get_current_token() != INTEGER_CONSTANT) return false;
    *value = get_integral_constant_value(cursor_value.constant);
    advance();
    return true;
}

// A bank number must fit the bank select register's 4-bit field; a larger
// one would be stored cut to its low bits while the listing shows it whole.
// Seam: the processor table does not say how many banks each model has, so
// a bank the field can hold but the chosen model lacks is not caught here.
enum : uint32_t { BANK_NUMBER_MAX = 15 };

static bool _bank_in_range(uint32_t bank) {
    if (bank <= BANK_NUMBER_MAX) return true;
    post_error(1121, bank, static_cast<unsigned>(BANK_NUMBER_MAX));
    return false;
}

// The bank of the current uninitialised or initialised data section; -1 for
// none, when the bank type is left as it was.
static void _set_section_bank(section_type_t type, int bank, bank_t bank_type) {
    if (type == SCN_UDATA) {
        intSetCurrentUDataBank(bank);
        if (bank >= 0) intSetCurrentUDataBankType(bank_type);
    } else {
        intSetCurrentIDataBank(bank);
        if (bank >= 0) intSetCurrentIDataBankType(bank_type);
    }
}

static bool _select_section(const char* name, section_type_t type, int shared, int overlay, int isAbs,
                            unsigned address) {
    unsigned error = 0;
    if (yyget_backend()->section(name, type, shared, overlay, isAbs, address, &error)) return true;
    if (error) post_error(error);
    return false;
}

// Code selects the bank by number, so the linker must place the section
// there: the object says which.
static void _record_section_bank(const char* name, section_type_t type, uint32_t bank) {
    unsigned error = 0;
    if (!yyget_backend()->section_gpr_bank(type, bank, &error) && error) post_error(error, name);
}

static void _section_pragma(section_type_t type) {
    if (intGetCurrentFunction() != nullptr) post_error(1107);
    advance();
    if (_at_end_of_line(yylookahead)) {
        _set_section_bank(type, -1, UNKNOWN_BANK);
        _select_section(nullptr, type, 0, 0, 0, 0);
        return;
    }
    int shared = 0, overlay = 0;
    for (;;) {
        if (!_is_word(yylookahead)) break;
        const char* w = cursor_value.identifier.name;
        int* flag = strcmp(w, "overlay") == 0 ? &overlay : strcmp(w, "shared") == 0 ? &shared : nullptr;
        if (!flag) break;
        if (*flag) post_error(1076, w);
        *flag = 1;
        advance();
    }
    if (!_is_word(yylookahead)) {
        _refuse_directive(1075);
        return;
    }
    std::string name = cursor_value.identifier.name;
    advance();
    if (yylookahead == '=') {
        advance();
        uint32_t address;
        if (!_integer_operand(&address)) {
            _refuse_directive(1075);
            return;
        }
        if (!_pragma_end()) return;
        int bank = static_cast<int>((address >> 8) & 0xF);
        bank_t bank_type = (address & 0xFF) < ZK16_BANKED_GPR_FIRST ? SFR_BANK : GPR_BANK;
        _set_section_bank(type, bank, bank_type);
        _select_section(name.c_str(), type, shared, overlay, 1, address);
        return;
    }
    if (_is_word(yylookahead) &&
        (strcmp(cursor_value.identifier.name, "sfr") == 0 || strcmp(cursor_value.identifier.name, "gpr") == 0)) {
        bank_t bank_type = strcmp(cursor_value.identifier.name, "sfr") == 0 ? SFR_BANK : GPR_BANK;
        if (type != SCN_IDATA && type != SCN_UDATA) {
            _refuse_directive(1061);
            return;
        }
        advance();
        uint32_t bank;
        if (!_integer_operand(&bank)) {
            _refuse_directive(1075);
            return;
        }
        if (!_pragma_end()) return;
        if (!_bank_in_range(bank)) return;
        _set_section_bank(type, static_cast<int>(bank), bank_type);
        if (_select_section(name.c_str(), type, shared, overlay, 0, 0) && bank_type == GPR_BANK)
            _record_section_bank(name.c_str(), type, bank);
        return;
    }
    if (!_pragma_end()) return;
    _set_section_bank(type, -1, UNKNOWN_BANK);
    _select_section(name.c_str(), type, shared, overlay, 0, 0);
}

static void _varlocate_pragma() {
    advance();
    bank_t bank_type;
    if (_is_word(yylookahead) && strcmp(cursor_value.identifier.name, "sfr") == 0) {
        bank_type = SFR_BANK;
    } else if (_is_word(yylookahead) && strcmp(cursor_value.identifier.name, "gpr") == 0) {
        bank_type = GPR_BANK;
    } else if (_is_word(yylookahead)) {
        skip_directive_line();  // any other word: the pragma is ignored
        return;
    } else {
        _refuse_directive(1075);  // no bank type at all
        return;
    }
    advance();
    uint32_t bank;
    if (!_integer_operand(&bank)) {
        _refuse_directive(1075);
        return;
    }
    if (!_bank_in_range(bank)) {
        skip_directive_line();
        return;
    }
    for (;;) {
        if (!_is_word(get_current_token())) {
            _refuse_directive(1075);
            return;
        }
        struct tag_symbol* sym = strcmp(cursor_value.identifier.name, "_tmpvar") == 0
                                     ? yyget_backend()->temporary_area()
                                     : cursor_value.identifier.symbol;
        if (sym) {
            sym->knowBank = 1;
            sym->bankNum = bank;
            sym->bank_type = bank_type;
        } else
            yywarning("variables must be in scope for #pragma varlocate");
        advance();
        if (yylookahead == ',') {
            advance();
            continue;
        }
        _pragma_end();
        return;
    }
}

void pragma_directive() {
    int line = yylineno;
    advance();
    std::string word = _at_end_of_line(yylookahead) ? std::string() : std::string(yytext);
    std::string lower = word;
    for (char& ch : lower) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));

    if (lower == "list" || lower == "nolist") {
        advance();
        if (_pragma_end()) yyget_backend()->listing(lower == "list" ? 1 : 0, line);
    } else if (lower == "interrupt") {
        advance();
        if (!_is_word(yylookahead)) {
            yyerror("function name expected");
            skip_directive_line();
            return;
        }
        std::string name = cursor_value.identifier.name;
        advance();
        if (_pragma_end()) setInterruptFunction(name.c_str());
    } else if (lower == "nocontext") {
        advance();
        if (_pragma_end()) set_nocontext_flag(1);
    } else if (lower == "nosaveregs") {
        advance();
        _pragma_end();
    } else if (lower == "code") {
        _section_pragma(SCN_CODE);
    } else if (lower == "idata") {
        _section_pragma(SCN_IDATA);
    } else if (lower == "udata") {
        _section_pragma(SCN_UDATA);
    } else if (lower == "romdata") {
        _section_pragma(SCN_ROMDATA);
    } else if (lower == "varlocate") {
        _varlocate_pragma();
    } else {
        post_error(2007, word.c_str());
        skip_directive_line();
    }
}

void cpp_reset() {
    resetlookahead();
    cursor_value = YYSTYPE{};
    line_file_names.clear();
}
