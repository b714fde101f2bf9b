#pragma once
// Statements and control flow: the trees and labels of if, loops, switch,
// jumps, returns and the conditional operator.
#include <vector>

#include "frontend/pcode.h"

struct whilestmt_tag;  // whilestmt_t, frontend/cparse.tab.h

pcode_t* do_if_statement_header(pcode_t* condition, unsigned lineno);
pcode_t* do_else_clause_header(pcode_t* ifnode, unsigned lineno);
void do_if_statement(pcode_t* ifnode, unsigned lineno);
void do_else_clause(pcode_t* donenode, unsigned lineno);

pcode_t* do_while_header(unsigned lineno);
void do_while_condition(struct whilestmt_tag* data, pcode_t* top, pcode_t* condition, unsigned lineno);
void do_while_statement(struct whilestmt_tag* data, unsigned lineno);
// Returns the top label; the exit and continue labels come back through the pointers.
pcode_t* do_dowhile_header(pcode_t** pdonenode, pcode_t** ptestnode, unsigned lineno);
// Emits the continue label, before the condition is parsed.
void do_dowhile_continue_label(pcode_t* testnode, unsigned lineno);
void do_dowhile_statement(pcode_t* loopnode, pcode_t* donenode, pcode_t* testnode, pcode_t* condition, unsigned lineno);
// Returns the top label.
pcode_t* do_for_header(pcode_t* init, unsigned lineno);
// Returns the continue label; the exit and body labels come back through the pointers.
pcode_t* do_for_condition(pcode_t* condition, pcode_t** pdonenode, pcode_t** pbody, unsigned lineno);
void do_for_trailer(pcode_t* trailer, pcode_t* loopnode, pcode_t* bodynode, unsigned lineno);
void do_for_statement(pcode_t* donenode, pcode_t* postnode, unsigned lineno);

void do_break_statement(unsigned lineno);
void do_continue_statement(unsigned lineno);
void do_goto_statement(const char* name, unsigned lineno);
void do_add_label(const char* name, unsigned lineno);

// Returns the switch's header tree; the exit label comes back through the pointer.
pcode_t* do_switch_header(pcode_t** pdonenode, unsigned lineno);
void do_case_label(constant_t value, unsigned lineno);
void do_default_label(unsigned lineno);
void do_switch_statement(pcode_t* header, pcode_t* donenode, pcode_t* expression, unsigned lineno);

// p is null for "return;".
void do_return_statement(pcode_t* p, unsigned lineno);

// c ? a : b.  The header returns the test; the first option returns the
// jump over the second and remembers the first value; the second returns
// the expression's value.
pcode_t* do_conditional_header(pcode_t* p, int* constant_selection, pcode_t** pareg, pcode_t** preg, unsigned lineno);
pcode_t* do_conditional_option_one(pcode_t* ifnode, pcode_t* p, pcode_t* reg, pcode_t** op1mov,
                                   constant_t* constant_value, unsigned lineno);
// `first` is what option one remembered: the store of the first value into
// the temporary, or with a constant condition the first value itself.
pcode_t* do_conditional_option_two(pcode_t* gotodone, pcode_t* b, pcode_t* first, pcode_t* reg, pcode_t* allocreg,
                                   int constant_selection, unsigned lineno);

// A test that is true exactly when p is false.
pcode_t* do_if_opcode_inversion(pcode_t* p);

// Break and continue targets (label nodes, innermost on top) and the open
// switch statements.
void push_break_destination(pcode_t* label);
void pop_break_destination();
pcode_t* get_break_destination();
void push_continue_destination(pcode_t* label);
void pop_continue_destination();
pcode_t* get_continue_destination();
void push_switch_statement();
void pop_switch_statement();
// One case of a switch: its value and the label of its code.
struct switch_case_t {
    constant_t value;
    struct tag_symbol* label;
};
// The cases of the innermost switch in source order; null outside any switch.
const std::vector<switch_case_t>* get_switch_label_list();
void set_switch_default(struct tag_symbol* label);
struct tag_symbol* get_switch_default();
// Empties every stack (after a parse that stopped inside a statement).
void reset_control_stacks();
