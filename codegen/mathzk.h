#pragma once
// Declarations of the math library's registers and routines.

void initialize_math_libraries();
