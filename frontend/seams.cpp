// Stand-ins for operations whose own modules are not written yet.  Each is
// deleted as its real definition lands.
#include "driver/list.h"
#include "frontend/symtbl.h"

// Seam: the assembly-level and function-level optimisers arrive with their
// own issues; until then a function's list reaches the object layer as the
// code generator left it.
void gzkOptimize(list_t*) {}
