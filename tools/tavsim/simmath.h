#pragma once
// The math library's stand-ins: each routine that generated code calls by
// name is carried out natively on the simulated library registers.  The
// registers and results of every routine are documented in mathlib.md; the
// routines, their costs and the registers each one needs are one table in
// simmath.cpp.

struct sim_machine_t;

// The library registers the stand-ins use.  Multi-byte values are held most
// significant byte first: AARGB0 is the top byte.
enum sim_math_reg_t {
    SIM_AARGB0,
    SIM_AARGB1,
    SIM_AARGB2,
    SIM_AARGB3,
    SIM_AARGB4,
    SIM_AARGB5,
    SIM_AARGB6,
    SIM_AARGB7,
    SIM_AEXP,
    SIM_BARGB0,
    SIM_BARGB1,
    SIM_BARGB2,
    SIM_BARGB3,
    SIM_BEXP,
    SIM_REMB0,
    SIM_REMB1,
    SIM_REMB2,
    SIM_REMB3,
    SIM_MATH_REGS
};

// The register's name, e.g. "AARGB0".
const char* simMathRegName(int reg);

// The routine's number, or -1 when no routine has that name.
int simMathFind(const char* name);
const char* simMathName(int routine);
// The cycles the routine is counted as taking, between its call and its
// RETURN.
unsigned simMathCycles(int routine);
// Which registers the routine reads or writes: bit n for register n.
unsigned simMathRegsNeeded(int routine);

// Carries the routine out on m's registers (their data indexes are in
// m->mathReg, set from the map).  address is where it was called, for the
// note on a division by zero.
void simMathRun(sim_machine_t* m, int routine, unsigned address);

// The conversions between the target's 32-bit floating-point format and
// IEEE single precision, as 32-bit patterns (byte 0 least significant).
unsigned simFloatToIEEE(unsigned target);
unsigned simFloatFromIEEE(unsigned ieee);
