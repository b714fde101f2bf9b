#include "frontend/function.h"

// Seam: function definitions arrive with the front end's function module;
// until then only its option flags live here.
int do_optimizer_flag = 1;
int context_optimization_flag = 1;
int register_optimization_flag = 1;
int emit_assembly_flag = 0;
int emit_optimized_assembly_flag = 0;

void set_context_optimization_flag(int flag) { context_optimization_flag = flag; }
void set_register_optimization_flag(int flag) { register_optimization_flag = flag; }
