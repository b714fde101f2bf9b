#pragma once
// The compiler's pipeline behind the front end: each finished function is
// selected, listed, optimised and written to the object layer here, and the
// front end's data objects and section changes go to the object layer.
#include "driver/list.h"

struct tag_symbol;

// Option flags set from the command line.
extern int do_optimizer_flag;             // run the assembly-level optimisers
extern int emit_assembly_flag;            // list each function before optimisation
extern int emit_optimized_assembly_flag;  // list each function after optimisation

// Fills the front end's interface record (frontend/cparse.h) with the pipeline.
void pipeline_install();

// The passes over one function without errors, in order.
void pipeline_function(struct tag_symbol* fsym, list_t* forest, list_t* symlist, int varoffset,
                       struct tag_symbol* epilogue_label);

// Walks a finished instruction list into the object layer.
void send_function_to_object_layer(struct tag_symbol* fsym, list_t* symlist, list_t* instruction_list);

// Prints an instruction list (instruction_t records) on standard output, one
// line per instruction, label and block mark.
void s_dump_assembly(list_t* instruction_list);

// The option flags at their defaults, for a new compilation in the same process.
void pipeline_reset();
