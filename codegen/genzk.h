#pragma once
// Tree-pattern instruction selector.

extern int debug_lburg_flag;  // trace the selector's labelling and reduction

void init_codegen();
void uninit_codegen();

struct tag_symbol;
// The temporary area's symbol, for the emitters and the varlocate pragma.
struct tag_symbol* genGetTempSym();
