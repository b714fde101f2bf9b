#pragma once
// Instruction list and code-generation layer.

extern int rampointergpronly_flag;  // far RAM pointers are assumed to reach GPRs only

void genSetRamPointerGPRonlyFlag(int flag);
