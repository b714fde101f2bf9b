#pragma once
// Declarations of the math library's registers and routines.

void initialize_math_libraries();

// The library's registers, in one fixed order, and whether a symbol is one
// of them or one of its routines (an interrupt function that uses the
// library saves the registers of the code it interrupts).
int mathRegisterCount();
const char* mathRegisterName(int i);
// The index of the register named `name`, or -1.
int mathRegisterIndex(const char* name);
bool mathIsRoutine(const char* name);
