#pragma once
// Assembly-level branch and bank-load optimisation: runs on the patched
// instruction list of one function, by instruction positions.  It shortens
// jumps to jumps and returns, folds a bit test over a short jump, deletes
// unreachable code, and deletes loads of WREG and bank selections whose
// value is already in the register.
#include "codegen/genlayer.h"

// Switches, set once by the driver; the function-level optimiser reads them
// too.  Both are off unless an option switches them on.
extern int do_branch_optimizations_flag;
extern int remove_unreachable_code_flag;

void set_branch_optimizations_flag(int flag);
int get_branch_optimizations_flag();
void set_remove_unreachable_code_flag(int flag);
int get_remove_unreachable_code_flag();
// On unless an option switches them off: the function-level optimiser's
// bank-selection pass, and context optimisation.
void set_context_optimization_flag(int flag);
int get_context_optimization_flag();
void set_register_optimization_flag(int flag);
int get_register_optimization_flag();

// The whole pass over the current instruction list (genGetInstructionList)
// of the function `fsym`.  Afterwards every call within the function names a
// label placed before its target, so later deletions cannot shift it.
void genOptimizeAssembly(symbol_t* fsym);

// Clean-ups that hold under any options, run before genOptimizeAssembly
// whenever the optimiser runs: a jump to a jump takes the last one's target
// and a jump to a return becomes the return; code after a return or jump
// that nothing reaches goes, and so does a jump to the next instruction.  A
// function with inline assembly is left as it is.  Linear in the function's
// length.
void genTidyJumps(symbol_t* fsym);

// ---------------------------------------------------------------------------
// Rules shared with the function-level optimiser, so that both read the code
// the same way.

// The core register an operand addresses (0x00-0x1F), or -1 when it names
// none we know of: a literal file address, or one of the predefined register
// symbols plus its offset.  `p_field` says the operand sits in the 5-bit p
// field of MOVFP/MOVPF rather than the 8-bit file field.
int optRegisterAddress(const operand_t* o, bool p_field);

// The operand is BSR (0x0F) or WREG (0x0A), by name or by address.
bool is_operand_BSR(const operand_t* o);
bool is_operand_WREG(const operand_t* o);

// The file-register operand that an instruction writes (its destination),
// or null when it writes none; `p_field` is set when that operand is a p
// field.  An f,d instruction with d = 0 writes WREG only and has none.
const operand_t* optWrittenOperand(const instruction_t* r, bool* p_field);

// A computed jump: any instruction that writes PCL, by name or by address.
// Control goes to PCLATH:value, which the compiler uses for its jump tables
// and for the indirect-call stub.  Such a jump may reach the instruction
// after it and every table entry that follows: each later instruction as
// long as it and the one before it are one-word transfers
// (optIsJumpTableEntry).  Nothing may be deleted from a table, or between an
// instruction that reads PCL and the computed jump after it, since the
// target is counted in words from there.
bool is_computed_jump(const instruction_t* r);
bool optIsJumpTableEntry(const instruction_t* r);
// Reads PCL, which loads PCLATH: the start of a fixed-length span.
bool optReadsPCL(const instruction_t* r);

// The flags at their defaults, for a new compilation in the same process.
void optasm_reset();
