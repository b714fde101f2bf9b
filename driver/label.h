#pragma once
// Unique names for compiler-made labels, parameters, tags and string constants.

struct tag_symbol;

// Makes "##label_N", declares it as a label symbol and records `location`.
struct tag_symbol* newtemp_label(struct tag_symbol** location);
// Owned strings (free with free()); message 100 when memory runs out.
char* newtempparamname();
char* newtempstructtag();
char* newtempenumtag();
char* newtempstringname();

// Starts every kind of generated name from 0 again, for a new compilation in
// the same process.
void label_reset();
