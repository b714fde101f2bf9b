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

// Seam: the intermediate layer's compilation-wide settings (the first two
// are defined by the intermediate layer itself).
void intSetProcessor(unsigned char processor);
void intSetLocalsStaticFlag(int flag);
void intSetDefaultRamRange(int range);
void intSetDefaultRomRange(int range);

// Seam: the processor table of the instruction-set library.
typedef unsigned char proc_type_t;
int getInstSet(proc_type_t p);
const char* getDvsProcName(proc_type_t p);
bool convertDvsProcName(const char* name, proc_type_t* result);
