#pragma once
// Seam: stand-ins for subsystems that are being built and have not landed
// yet.  Each one is removed from here when its real module arrives.
#include <cstdio>

#include "driver/list.h"

extern int yylineno;  // Seam: the scanner's current line.

// Seam: scanner, preprocessor and parser start-up.
extern FILE* yyin;
extern int memory_model;
void add_to_include_path(const char* path);
void yyinitparse(list_t* define_list);
void yyuninitparse();
int yyparse();
