// Seam definitions of the emitters that the selector's rules call.  Each stops
// the compilation with an internal error naming the rule and the emitter,
// so that no rule ever yields silently wrong code while its emitter is missing.
#include "codegen/genarith.h"
#include "codegen/genbranch.h"
#include "codegen/genconvert.h"

// Seam: every definition in this file is replaced by the emitter modules
// of the data-movement, branch and conversion families as they land.

void genIndex16bit(const genargs_t* a) { genEmitterSeam(a, "genIndex16bit"); }
void genIndex16bitBy8bit(const genargs_t* a) { genEmitterSeam(a, "genIndex16bitBy8bit"); }

