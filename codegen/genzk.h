#pragma once
// Tree-pattern instruction selector.

extern int debug_lburg_flag;  // trace the selector's labelling and reduction

void init_codegen();
void uninit_codegen();
