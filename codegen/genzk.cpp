#include "codegen/genzk.h"

int debug_lburg_flag = 0;

// Seam: the selector declares the software stack and places the temporary
// area once it lands; until then start-up and shut-down have nothing to do.
void init_codegen() {}
void uninit_codegen() {}
struct tag_symbol* genGetTempSym() { return nullptr; }
