#pragma once
// Assembly-level branch and bank-load optimisation.

extern int do_branch_optimizations_flag;
extern int remove_unreachable_code_flag;

void set_branch_optimizations_flag(int flag);
void set_remove_unreachable_code_flag(int flag);

// The flags at their defaults, for a new compilation in the same process.
void optasm_reset();
