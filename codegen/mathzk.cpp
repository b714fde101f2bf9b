#include "codegen/mathzk.h"

// Seam: the math library's registers and routines are declared here once
// floating point and the run-time calls land.
void initialize_math_libraries() {}
