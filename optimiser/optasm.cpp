#include "optimiser/optasm.h"

// Seam: the optimiser itself arrives later; its switches are already set
// from the command line.
int do_branch_optimizations_flag = 0;
int remove_unreachable_code_flag = 0;

void set_branch_optimizations_flag(int flag) { do_branch_optimizations_flag = flag; }
void set_remove_unreachable_code_flag(int flag) { remove_unreachable_code_flag = flag; }

void optasm_reset() {
    do_branch_optimizations_flag = 0;
    remove_unreachable_code_flag = 0;
}
