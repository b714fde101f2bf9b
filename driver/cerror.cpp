/*
 * Turns numbered diagnostics and free-text parser reports into lines on the console and in an
 * optional error file, and keeps the error, warning and message counts for the run. A number's
 * range gives its kind: fatal, error, warning or message. A fatal report and the error limit end
 * the compilation by throwing compile_abort_tag; while the parser defers the limit, the throw
 * waits until error_check_limit. The scanner supplies the file name, line and current token
 * through callbacks, and error_set_line can override the line. Suppressed numbers live in a hash
 * table made on first use; error_uninit and error_reset close the file and free that table.
 */
#include "driver/cerror.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/hash.h"

namespace {

// One table row. msg holds 128 bytes, the same size as the buffer vpost_error copies it into, so
// no row's text is cut short there.
struct message_t {
    unsigned resource_id;
    char msg[128];
};

// Numbers decide the kind; texts that end in a newline carry it themselves.
const message_t message_table[] = {
    {100, "-internal- Out of memory"},
    {102, "-internal- Input source stack corrupt"},
    {103, "unable to open '%s'"},
    {150, "-internal- objInstruction() - multiple instructions share the same label '%s'.\n"},
    {151, "-internal- populateExternalReferences() - symbol '%s' is not an external reference.\n"},
    {152, "-internal- objVariable() - variable '%s' is multiply defined.\n"},
    {153, "-internal- objFunctionBegin() - function '%s' is multiply defined.\n"},
    {154, "-internal- addAuxArrOrVar() - symbol '%s' has an SUE_def which is not in the Coff symbol table.\n"},
    {155, "-internal- Unable to initialize object layer"},
    {999, "-internal- %s\n"},
    {1000, "argument count mismatch in function call"},
    {1001, "type mismatch in argument %d: '%s' given, '%s' expected"},
    {1002, "arithmetic type expected in expression"},
    {1003, "arithmetic or pointer to object type required"},
    {1004, "array must have integral constant size"},
    {1005, "object of pointer type required for [] operator"},
    {1006, "'->' requires pointer to struct or union"},
    {1007, "call of non-function"},
    {1008, "cannot modify 'const' qualified object"},
    {1009, "cannot return an object of array type"},
    {1010, "unable to locate include file '%s'"},
    {1011, "unable to open include file '%s'"},
    {1012, "')' expected in macro definition"},
    {1013, "constant expression required"},
    {1014, "')' expected"},
    {1015, "%s"},
    {1016, "divide by zero in constant expression"},
    {1017, "divide by constant zero in expression"},
    {1018, "'.' requires struct or union"},
    {1019, "duplicate case label value '%d'"},
    {1020, "duplicate declaration for symbol '%s'"},
    {1021, "duplicate label '%s'"},
    {1022, "'#elif' in '#else' clause not allowed"},
    {1023, "'#elif' without '#if'"},
    {1024, "'#else' without '#if'"},
    {1025, "'#endif' without '#if'"},
    {1026, "extra 'default' statement in switch"},
    {1027, "extraneous input following '%s'"},
    {1028, "'high' and 'low' are not valid in this context"},
    {1029, "identifier expected"},
    {1030, "member access on incomplete structure type '%s'"},
    {1031, "initializer count mismatch for '%s'"},
    {1032, "initializer list required for '%s'"},
    {1034, "type mismatch in initializer: '%s' given, '%s' expected"},
    {1035, "value expected in initializer"},
    {1036, "inline assembly must be within a function body"},
    {1037, "integer constant expected"},
    {1038, "integer type required"},
    {1040, "invalid character constant"},
    {1041, "invalid expression in assembly statement"},
    {1042, "invalid member of structure '%s'"},
    {1043, "invalid storage class in parameter %d"},
    {1044, "lvalue required"},
    {1045, "argument count mismatch invoking macro '%s'"},
    {1046, "identifier expected in macro definition"},
    {1047, "missing arguemnt %d in macro %s"},
    {1048, "misplaced 'break' statement"},
    {1049, "misplaced 'continue' statement"},
    {1050, "missing ')' in macro invocation on line %d"},
    {1051, "missing #endif"},
    {1052, "multiple '#else' clauses for '#if' not allowed"},
    {1053, "cannot use '%s' twice in same declaration"},
    {1054, "cannot use '%s' twice in same declaration"},
    {1055, "must have constant operand for 1-bit quantity"},
    {1056, "must have constant operand for 3-bit quantity"},
    {1057, "identifier expected following '%s'"},
    {1058, "pointer operand required for '*' operator"},
    {1059, "syntax error: Expecting second parameter"},
    {1060, "hardware multiply is not supported on the zk101"},
    {1061, "pragma error: bank type specified for ROM section"},
    {1062, "block assignments must be four bytes or smaller"},
    {1065, "invalid assembly instruction"},
    {1066, "variable length argument lists not supported"},
    {1067, "number of parameters conflicts with previous definition"},
    {1068, "old style function definitions not supported.\n"},
    {1069, "'(' expected in macro invocation"},
    {1070, "operator '%c' requires arithmetic operands"},
    {1071, "operator '%s' requires arithmetic operands"},
    {1072, "operator '%c' requires integral operands"},
    {1073, "parameter '%s' type mismatch"},
    {1074, "cannot cast a pointer's location qualifier"},
    {1075, "error in pragma directive"},
    {1076, "redundant section modifier '%s' in pragma"},
    {1077, "definition '%s' does not match prototype"},
    {1078, "conflicting qualifiers specified"},
    {1079, "redeclaration of '%s' does not match first"},
    {1080, "scalar operand required"},
    {1081, "section address permitted only at definition"},
    {1082, "section pragma not allowed inside a function"},
    {1083, "section overlay attribute does not match definition"},
    {1084, "section share attribute does not match definition"},
    {1085, "section type does not match definition"},
    {1086, "shift by a negative value"},
    {1087, "static function '%s' missing definition"},
    {1088, "conflicting storage classes specified"},
    {1089, "structure, Union or Enum type mismatch '%s'"},
    {1090, "switch expression must be 8-bit"},
    {1091, "symbol '%s' already defined"},
    {1092, "syntax error at %s"},
    {1093, "syntax error, expecting '%s'"},
    {1094, "conflicting types specified"},
    {1095, "type declarator mismatch"},
    {1096, "type location mismatch"},
    {1097, "type mismatch between '%s' and '%s'"},
    {1098, "type mismatch in redeclaration of '%s'"},
    {1099, "type qualifier mismatch"},
    {1100, "type range mismatch"},
    {1101, "type storage class mismatch"},
    {1102, "undefined symbol '%s'"},
    {1103, "unexpected input after %s"},
    {1104, "unknown preprocessor directive '%s'"},
    {1105, "unresolved label '%s'"},
    {1106, "bit field type must be integral"},
    {1107, "section #pragmas not allowed inside functions"},
    {1108, "expression nested too deeply (more than %u levels)"},
    {1120, "unterminated comment"},
    {1121, "bank %u out of range (0 to %u)"},
    {1122, "integer constant is too large for any type"},
    {1123, "include file name longer than %d characters"},
    {1130, "token longer than %d characters"},
    {1131, "string literal longer than %u characters"},
    {1132, "size of '%s' does not fit in 32 bits"},
    {1150, "'%s' is called recursively (%s) while locals and parameters are static: compile with /Ol-"},
    {1151, "section '%s' was placed in another GPR bank before"},
    {2000, "no prototype for '%s'"},
    {2001, "shift by zero"},
    {2002, "shift by more bits than contained in operand"},
    {2003, "'rom' and 'volatile' in same declaration"},
    {2004, "unused symbol block"},
    {2005, "redefinition of macro '%s' is not identical"},
    {2006, "call of function '%s' without prototype"},
    {2007, "unknown pragma '%s' encountered"},
    {2020, "%s"},
    {2021, "floating constant exceeds the range of 'float'"},
    {2022, "escape sequence out of range"},
    {2023, "line numbers above 65535 are recorded as 65535 in the object file"},
    {2030, "#pragma interrupt '%s' must come before the function's definition: ignored"},
    {2031, "#pragma interrupt names '%s', which is not defined in this file"},
    {2100, "constant arithmetic overflows '%s': the value kept is %lld"},
    {2101, "constant %lld does not fit '%s': it becomes %lld"},
    {2102, "assignment of a constant used as a condition: is '==' meant?"},
    {2103, "function '%s' can end without returning a value"},
};

// Indexed by _message_level's result, 0 to 3, so the order must match its ranges.
const char* const kind_words[] = {"Fatal", "Error", "Warning", "Message"};

// Shown for a number the table has no row for, so the line is never empty.
const char kNoText[] = "(no description)";

// Once error_count reaches this, _limit_reached runs after the report: for example, the 25th error
// is shown and then the compilation stops.
const unsigned maxerror = 25;

// These counts grow even when error_level hides a numbered report, since vpost_error counts before
// it checks the level.
unsigned error_count = 0;
unsigned warning_count = 0;
unsigned message_count = 0;
// A report is shown when its level is at most this; the default of 2 shows fatals, errors and
// warnings and hides messages.
int error_level = 2;
bool abort_point_active = false;  // a driver catches compile_abort_tag
bool limit_deferred = false;      // the parser is in an action
bool limit_pending = false;       // the error limit was reached while deferred
// Null while no error file is open; every write to it goes through _to_error_file, which does
// nothing then.
FILE* ferrptr = nullptr;
bool ferr_written = false;  // something went into the error file
bool ferr_failed = false;   // writing it failed (reported once)
std::string efilename;
std::string driver_errors;  // the driver's own reports, for the error file
// Created by the first suppress_message, so a lookup must allow for null.
htable_t* suppressed_messages_table = nullptr;

// 0 is fatal (below 1000), 1 an error, 2 a warning, 3 a message: for example, 1102 gives 1 and
// 2001 gives 2.
int _message_level(unsigned id) {
    if (id < 1000) return 0;
    if (id < 2000) return 1;
    if (id < 3000) return 2;
    return 3;
}

// printf into a string that grows to fit: a long file name in an argument
// must not be cut off or overrun anything.
std::string _vformat(const char* fmt, va_list ap) {
    // vsnprintf uses up the va_list it is given, so the first, measuring pass works on a copy and
    // the original stays usable for the second pass.
    va_list copy;
    va_copy(copy, ap);
    char small[256];
    int n = vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // n is the full length without the terminator: text of 300 characters gives n = 300, fails
    // this test and is written into a 301-byte string that is then trimmed to 300.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(out.data(), out.size(), fmt, ap);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string _format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The attribute on the declaration lets the compiler check each caller's arguments against the
// format.
std::string _format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = _vformat(fmt, ap);
    va_end(ap);
    return s;
}

error_file_source_t file_source = nullptr;
error_line_source_t line_source = nullptr;
int explicit_line = 0;

// Gives "" when no source is set or the source returns null, so the formats never receive a null
// pointer for %s.
const char* _filename() {
    const char* name = file_source ? file_source() : nullptr;
    return name ? name : "";
}

// The error file could not take a report (a full disk, /FE=/dev/full): the
// reports are lost, so the run fails, said once on the console.
void _error_file_failed(int err) {
    // Only the first failure is counted and shown; later failed writes change nothing.
    if (ferr_failed) return;
    ferr_failed = true;
    // Counting it as an error makes the run fail even when the source itself had no errors.
    error_count++;
    print_error(stdout,
                _format("Error: unable to write error file '%s': %s\n", efilename.c_str(), strerror(err)).c_str());
}

// Writes into the error file and checks that it took it.
void _to_error_file(const std::string& text) {
    if (!ferrptr) return;
    print_error(ferrptr, text.c_str());
    ferr_written = true;
    // errno is read right after the write that set the stream's error flag; print_error's flush is
    // what brings a failed write to light here.
    if (ferror(ferrptr)) _error_file_failed(errno);
}

// Writes one report: the console's line first, then the error file's.
void _report(const std::string& console_head, const std::string& file_head, const std::string& text) {
    // The console gets the head, the text and the newline as three writes; the error file gets one
    // string built from its own head.
    print_error(stdout, console_head.c_str());
    print_error(stdout, text.c_str());
    print_error(stdout, "\n");
    _to_error_file(file_head + text + "\n");
}

[[noreturn]] void _abort_compilation() { throw compile_abort_tag{}; }

// The error limit is reached: stop now, or at the parser's next token.
void _limit_reached() {
    // Without deferral this throws, so the flag below is set only while the parser is inside an
    // action.
    if (!limit_deferred) _abort_compilation();
    limit_pending = true;
}

// The line a report names: a directive's own line while one is carried out.
int _line() {
    // Returns 0 when there is neither an explicit line nor a line source.
    if (explicit_line > 0) return explicit_line;
    return line_source ? line_source() : 0;
}

}  // namespace

void error_set_position_source(error_file_source_t file, error_line_source_t line) {
    file_source = file;
    line_source = line;
}

namespace {
error_token_source_t token_source = nullptr;
}  // namespace

void error_set_token_source(error_token_source_t token) { token_source = token; }

// Returning the old value lets a pass restore it after it has reported against a tree line.
int error_set_line(int line) {
    const int was = explicit_line;
    explicit_line = line;
    return was;
}

// Returns 0 when the file opened and 1 when it did not. Reports that driver_error buffered before
// the file existed go into it first.
int error_init(const char* name) {
    efilename = name ? name : "";
    ferr_written = false;
    ferr_failed = false;
    ferrptr = fopen(efilename.c_str(), "w");
    if (ferrptr && !driver_errors.empty()) _to_error_file(driver_errors);
    return ferrptr ? 0 : 1;
}

void error_uninit() {
    // ferrptr is cleared before fclose, so it stays null whether or not the close succeeds.
    if (ferrptr) {
        FILE* f = ferrptr;
        ferrptr = nullptr;
        if (fclose(f) != 0) _error_file_failed(errno);
    }
    if (suppressed_messages_table) {
        hash_free(suppressed_messages_table, nullptr);
        suppressed_messages_table = nullptr;
    }
    // Deleted only when nothing was counted and nothing was written to it, not even buffered
    // driver reports.
    if (!efilename.empty() && error_count == 0 && warning_count == 0 && message_count == 0 && !ferr_written) {
        // Only a file (or a link) goes: /FE=/dev/null must not delete the device.
        struct stat st;
        // lstat does not follow a link, so a link is judged by itself and only the link is
        // removed, never a device such as /dev/null.
        if (lstat(efilename.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            remove(efilename.c_str());
    }
    efilename.clear();
}

// Before error_init opens the file, the text is kept in driver_errors so that error_init can write
// it later; the text is written as given, so it must carry its own newline.
void driver_error(const char* text) {
    error_count++;
    print_error(stdout, text);
    if (ferrptr)
        _to_error_file(text);
    else
        driver_errors += text;
}

unsigned get_error_count() { return error_count; }
unsigned get_warning_count() { return warning_count; }
unsigned get_message_count() { return message_count; }
int get_error_level() { return error_level; }
void set_error_level(int level) { error_level = level; }

void suppress_message(unsigned message_id) {
    if (!suppressed_messages_table) {
        // Elements and keys are both one unsigned: the element is the message number itself.
        suppressed_messages_table = hash_create(sizeof(unsigned), sizeof(unsigned), 32);
        // 100 is a fatal number, so running out of memory here throws instead of returning.
        if (!suppressed_messages_table) post_error(100);
    }
    if (!hash_add(suppressed_messages_table, &message_id)) post_error(100);
}

bool is_message_suppressed(unsigned msg_id) {
    return suppressed_messages_table && hash_find(suppressed_messages_table, &msg_id);
}

// Copies the first row with this number, cut to size - 1 characters; a number with no row leaves
// msg empty, and size 0 writes nothing.
void retrieve_message(unsigned resource_id, char* msg, unsigned size) {
    if (size == 0) return;
    msg[0] = '\0';
    for (const message_t& m : message_table) {
        if (m.resource_id != resource_id) continue;
        strncpy(msg, m.msg, size);
        msg[size - 1] = '\0';
        return;
    }
}

void post_error(unsigned resource_id, ...) {
    va_list ap;
    va_start(ap, resource_id);
    // vpost_error can throw compile_abort_tag, so the catch calls va_end before it rethrows.
    try {
        vpost_error(resource_id, ap);
    } catch (...) {
        va_end(ap);
        throw;
    }
    va_end(ap);
}

void vpost_error(unsigned resource_id, va_list ap) {
    // Once the limit has been passed under deferral, reports are neither counted nor shown.
    if (limit_pending) {
        // Past the limit nothing is reported; a fatal fault still stops at once.
        if (_message_level(resource_id) == 0) _abort_compilation();
        return;
    }
    // A suppressed number is dropped before counting, so it never counts toward the limit or the
    // file-deletion rule.
    if (is_message_suppressed(resource_id)) return;

    char msg[128];
    retrieve_message(resource_id, msg, sizeof msg);
    // An unknown number still gets a line, formatted from kNoText instead of a table text.
    const char* fmt = msg[0] ? msg : kNoText;

    int level = _message_level(resource_id);
    // A fatal message ends the run as a failure: it counts as an error, so
    // the sign-off and the exit status never show a clean run.
    if (resource_id < 2000)
        error_count++;
    else if (resource_id >= 2000 && resource_id < 3000)
        warning_count++;
    else if (resource_id >= 3000 && resource_id < 4000)
        message_count++;

    // Formatting happens only when the report is shown, so the arguments are not read otherwise.
    if (level <= error_level) {
        const char* kind = kind_words[level];
        std::string text = _vformat(fmt, ap);
        // %*s pads the kind to 8 columns: "Error" gets 3 spaces, giving "Error   foo.c(  12):
        // 1102: text" on the console and "Error[1102] foo.c 12 : text" in the file.
        _report(_format("%s%*s%s(%4d): %u: ", kind, 8 - static_cast<int>(strlen(kind)), "", _filename(), _line(),
                        resource_id),
                _format("%s[%u] %s %d : ", kind, resource_id, _filename(), _line()), text);
    }

    // A fatal report stops the compilation even when error_level hides it.
    if (level == 0) _abort_compilation();
    if (error_count >= maxerror) _limit_reached();
}

namespace {

// One free-text warning or message: `kind` is "Warning" or "Message", both
// seven letters, so one space pads it to the console's 8 columns.
void _report_free_text(const char* kind, const char* s, va_list ap) {
    // ap is read once, so the caller must not use it again.
    std::string text = _vformat(s, ap);
    _report(_format("%s %s(%4d): ", kind, _filename(), _line()), _format("%s[yy] %s %d : ", kind, _filename(), _line()),
            text);
}

}  // namespace

void yyerror(const char* s, ...) {
    // The parser's generic "Syntax error" is turned into number 1092 naming the current token, so
    // it goes through numbering, suppression and the limit instead of the code below.
    if (strcmp(s, "Syntax error") == 0) {
        post_error(1092, token_source ? token_source() : "end of input");
        return;
    }
    // Unlike post_error, a free-text error hidden by the level is not counted either.
    if (error_level < 1 || limit_pending) return;
    error_count++;
    va_list ap;
    va_start(ap, s);
    std::string text = _vformat(s, ap);
    va_end(ap);
    // Free-text errors carry number 0 on the console and "yy" in the error file's brackets.
    _report(_format("Error   %s(%4d): 0: ", _filename(), _line()), _format("Error[yy] %s %d : ", _filename(), _line()),
            text);
    if (error_count >= maxerror) _limit_reached();
}

void yywarning(const char* s, ...) {
    // Warnings and messages are not counted while hidden, and they never reach the error limit.
    if (error_level < 2 || limit_pending) return;
    warning_count++;
    va_list ap;
    va_start(ap, s);
    _report_free_text("Warning", s, ap);
    va_end(ap);
}

void yymessage(const char* s, ...) {
    if (error_level < 3 || limit_pending) return;
    message_count++;
    va_list ap;
    va_start(ap, s);
    _report_free_text("Message", s, ap);
    va_end(ap);
}

namespace {

// Counted as an error, written to the console and the error file, then never returns.
[[noreturn]] void _fatal_report(const std::string& console, const std::string& file) {
    error_count++;
    print_error(stdout, console.c_str());
    _to_error_file(file);
    // Under the driver's abort point the process still ends with status 1,
    // but through the driver, which lets go of what is open on the way.
    if (abort_point_active) throw compile_abort_tag{1};
    // Reached only when no driver catches the throw.
    exit(1);
}

}  // namespace

// name is not used; the console and the file get the same text.
void fatal(const char* /*name*/, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const std::string text = _vformat(fmt, ap) + "\n";
    va_end(ap);
    _fatal_report(text, text);
}

void fatal_in_source(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const std::string text = _vformat(fmt, ap) + "\n";
    va_end(ap);
    _fatal_report(text, std::string("Error[abort] ") + _filename() + " " + text);
}

void assertion_failed(const char* cond, const char* file, int line) {
    // Only the base name is shown: "driver/hash.cpp" becomes "hash.cpp".
    const char* base = strrchr(file, '/');
    fatal("assertion", "Assertion failed: %s, file %s, line %d", cond, base ? base + 1 : file, line);
}

void error_set_abort_point(bool active) { abort_point_active = active; }

// Returning the previous setting lets nested callers restore it.
bool error_defer_limit(bool deferred) {
    const bool was = limit_deferred;
    limit_deferred = deferred;
    return was;
}

// Meant for the parser's next token, where throwing leaves no stack values without an owner.
void error_check_limit() {
    if (limit_pending) _abort_compilation();
}

bool error_limit_pending() { return limit_pending; }

// Each write is flushed at once, so a failed write shows in the stream's error flag right away.
void print_error(FILE* fptr, const char* text) {
    fputs(text, fptr);
    fflush(fptr);
}

void vprint_error(FILE* fptr, const char* fmt, va_list ap) {
    vfprintf(fptr, fmt, ap);
    fflush(fptr);
}

void _err_output(FILE* fptr, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vprint_error(fptr, fmt, ap);
    va_end(ap);
}

// Unlike error_uninit, the file is closed without the deletion rule; the position and token
// sources stay as they were set.
void error_reset() {
    if (ferrptr) fclose(ferrptr);
    ferrptr = nullptr;
    if (suppressed_messages_table) hash_free(suppressed_messages_table, nullptr);
    suppressed_messages_table = nullptr;
    efilename.clear();
    driver_errors.clear();
    ferr_written = ferr_failed = false;
    error_count = warning_count = message_count = 0;
    error_level = 2;
    abort_point_active = false;
    explicit_line = 0;
    limit_deferred = limit_pending = false;
}
