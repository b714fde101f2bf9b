#pragma once
// Include files and the include search path.

enum {
    INCLUDE_PATH_MAX = 2048,    // characters of the /I search path
    INCLUDE_NESTING_MAX = 200,  // include files open at once
};

// Appends a /I directory (and ";" unless it ends in one) to the search path.
void add_to_include_path(const char* path);
// The /I search path so far.
const char* get_include_path();
void clear_include_path();

#include <cstdio>

// Opens a source or include file for reading; only a regular file is opened.
// Null otherwise, with *refused (when given) set when the name exists as
// something that cannot be read as a file (a device, a FIFO, an unreadable
// file) and left false when there is no such file or it is a directory.
FILE* open_source_file(const char* name, bool* refused);

// Opens fname and makes it the scanner's input until its end; type 1 for the
// quoted form, 0 for the angle-bracket form.
void include_file(const char* fname, int type);
