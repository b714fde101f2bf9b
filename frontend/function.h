#pragma once
// Function definitions; a finished one goes on through the parser's
// interface record (frontend/cparse.h).

// Set by the nocontext pragma, cleared after every function.
void set_nocontext_flag(int flag);

// Interrupt functions named by the interrupt pragma.
void setInterruptFunction(const char* name);
bool isInterruptFunction(const char* name);
// At the end of the file: a warning for each name no function definition took.
void check_interrupt_functions();

#include "driver/list.h"

struct tag_symbol;
struct type_tag;
struct pcode_tag;
struct tag_declarator;

// The call p(args): `arg_list` holds pcode_t*, in order.
struct pcode_tag* do_function_call(struct pcode_tag* p, list_t* arg_list);
void process_function_parameters(struct tag_symbol* fsym);
void update_prototype_parameter_aliases(struct tag_symbol* psym, struct tag_declarator* ndec);
void process_function_definition(struct tag_symbol* fsym, list_t* plist, list_t* symlist, int varoffset,
                                 unsigned start_lineno, unsigned end_lineno, struct tag_symbol* epilogue_label);

// The number of parameters of the function's declarator (0 without a list).
int get_function_arg_count(const struct tag_symbol* fsym);

// Labels named in the current function by a goto, a label definition or
// inline assembly: a list of symbol_t*, checked and freed when the function
// ends.
void create_function_label_list();
list_t* get_function_label_list();
void free_function_label_list();
// Reports every label in the list that is neither defined nor an
// inline-assembly label.
void check_for_unresolved_labels();

void set_current_function_return_type(const struct type_tag* type);
// Copies into the caller's record (free it with free_type).
void get_current_function_return_type(struct type_tag* type);

// For tests of the front end alone: with the flag set, a finished function's
// trees are checked and kept but not handed to the code generator.
void set_front_end_only(int flag);

// Back to the starting state for a new compilation in the same process: the
// function's return type, label list
// and the table of names of functions declared implicitly, all released.
void function_reset();
