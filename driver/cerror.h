#pragma once
// Numbered diagnostics, free-text reports and the error file.
#include <cstdarg>
#include <cstdio>

// Thrown by a fatal message or the error limit, and by the failures of the
// scanner that end the process (a buffer overflow, a broken input-source
// stack); caught at the driver's abort point, which lets go of
// the open sources and applies the error-file rule.  Code in between must own
// nothing that needs freeing by hand.
struct compile_abort_tag {
    // -1: the compilation is abandoned and the run signs off as usual.
    // Otherwise the process ends with this status, without a sign-off.
    int exit_status = -1;
};

// Where reports are: the scanner tells the diagnostics how to ask for the
// current file name and line, so that this module needs no scanner.
typedef const char* (*error_file_source_t)();
typedef int (*error_line_source_t)();
void error_set_position_source(error_file_source_t file, error_line_source_t line);
// What a syntax error names: the token the scanner stopped at, described
// as the message shows it (a quoted token, or "end of input").
typedef const char* (*error_token_source_t)();
void error_set_token_source(error_token_source_t token);
// A later pass reports against the line of the tree it works on, not the
// scanner's: a line above 0 is named by every report until it is set back
// to 0.  Returns the line in force before.
int error_set_line(int line);

int error_init(const char* name);
// Closes the error file and deletes it when nothing was counted and nothing
// written to it (a fatal message is not counted but stays in the file).
void error_uninit();

// An error of the whole run, reported in the tool's own words with no file
// or line (a command-line failure, an output that cannot be written): shown
// on the console, counted, and written into the error file (once that is
// created, when it is not yet).
void driver_error(const char* text);
unsigned get_error_count();
unsigned get_warning_count();
unsigned get_message_count();
int get_error_level();
void set_error_level(int level);

void suppress_message(unsigned message_id);
bool is_message_suppressed(unsigned msg_id);

void post_error(unsigned resource_id, ...);
void vpost_error(unsigned resource_id, va_list ap);
void retrieve_message(unsigned resource_id, char* msg, unsigned size);

void yyerror(const char* s, ...) __attribute__((format(printf, 1, 2)));
void yywarning(const char* s, ...) __attribute__((format(printf, 1, 2)));
void yymessage(const char* s, ...) __attribute__((format(printf, 1, 2)));

// An internal failure of the code generator: reports and ends the process
// with status 1: by throwing compile_abort_tag{1} while a
// driver's abort point is active, by exit otherwise.
[[noreturn]] void fatal(const char* name, const char* fmt, ...);
// The same, but the error file's line names the source file first
// ("Error[abort] <file> <text>"); the console shows the text alone.
[[noreturn]] void fatal_in_source(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// An internal inconsistency: a fatal report naming the module and line.
[[noreturn]] void assertion_failed(const char* cond, const char* file, int line);
#define TAV_ASSERT(cond) ((cond) ? static_cast<void>(0) : assertion_failed(#cond, __FILE__, __LINE__))
// Whether a driver catches compile_abort_tag around the compilation.
void error_set_abort_point(bool active);

// While the parser runs its actions, the error limit does not throw in the
// middle of one (which would leave the values the action had taken from the
// parse stack owned by nobody): the compilation stops at the parser's next
// token instead, and until then nothing more is reported.  Returns the
// previous setting.
bool error_defer_limit(bool deferred);
// Throws compile_abort_tag when the error limit was reached while deferred.
void error_check_limit();
bool error_limit_pending();

void print_error(FILE* fptr, const char* text);
void vprint_error(FILE* fptr, const char* fmt, va_list ap);
void _err_output(FILE* fptr, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Forgets everything about the last compilation: counts, warning level,
// suppressed messages and the error file (closed, left as it is).
void error_reset();
