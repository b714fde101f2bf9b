// Stand-ins for operations whose own modules are not written yet.  Each is
// deleted as its real definition lands.
#include "driver/list.h"
#include "frontend/symtbl.h"

// Seam: the interrupt function's own temporary area.  The functions module
// swaps `tmpsym` and reads `func_allocation` around an interrupt function, as
// the selector's area is reached through these names; the selector keeps its
// areas in codegen/genzk.cpp and does not read these yet, so an interrupt
// function still shares the module's area.
symbol_t* tmpsym = nullptr;
int func_allocation = 0;

