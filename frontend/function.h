#pragma once
// Function definitions and the per-function hand-over to the code generator.

// Option flags set from the command line.
extern int do_optimizer_flag;             // run the assembly-level optimisers
extern int context_optimization_flag;
extern int register_optimization_flag;
extern int emit_assembly_flag;            // list each function before optimisation
extern int emit_optimized_assembly_flag;  // list each function after optimisation

void set_context_optimization_flag(int flag);
int get_context_optimization_flag();
void set_register_optimization_flag(int flag);
int get_register_optimization_flag();

// Set by the nocontext pragma, cleared after every function.
void set_nocontext_flag(int flag);

// Interrupt functions named by the interrupt pragma.
void setInterruptFunction(const char* name);
bool isInterruptFunction(const char* name);

// Prints an instruction list (instruction_t records) on standard output, one
// line per instruction, label and block mark.
void s_dump_assembly(struct list_tag* instruction_list);
