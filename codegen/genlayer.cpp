#include "codegen/genlayer.h"

// Seam: the code-generation layer arrives later; its switch is set from the
// command line already.
int rampointergpronly_flag = 0;

void genSetRamPointerGPRonlyFlag(int flag) { rampointergpronly_flag = flag; }
