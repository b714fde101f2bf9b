#pragma once
// Stand-ins for the code-generation layer's frame, label and symbol
// operations that the selector calls, under the layer's own names and
// parameters.
// Seam: this header and genlayer_seam.cpp are removed when the layer's own
// module provides these functions.
#include "driver/list.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"

void genLabel(symbol_t* lsym);
void genPrologue(symbol_t* fsym, int varoffset);
void genEpilogue(symbol_t* fsym, int varoffset);
void genBeginBlock();
void genEndBlock();
void genDeclaration(symbol_t* sym);
void genLoadStackVariable(symbol_t* sym, int symoff);
void genInlineAsm(list_t* list);
int genBankSelect(symbol_t* sym);

void initialize_globalsyms();
symbol_t* get_globalsym(const char* name);
symbol_t* new_extern_var(const char* name, basetype_t basetype, squalifier_t qualifier, srange_t range,
                         slocation_t location);
