#pragma once
// Statements and control flow: the trees and labels of if, loops, switch,
// jumps, returns and the conditional operator.
#include "frontend/pcode.h"

struct whilestmt_tag;  // whilestmt_t, frontend/cparse.tab.h

pcode_t* do_if_statement_header(pcode_t* condition, unsigned lineno);
pcode_t* do_else_clause_header(pcode_t* ifnode, unsigned lineno);
void do_if_statement(pcode_t* ifnode, unsigned lineno);
void do_else_clause(pcode_t* donenode, unsigned lineno);

pcode_t* do_while_header(unsigned lineno);
void do_while_condition(struct whilestmt_tag* data, pcode_t* top, pcode_t* condition,
                        unsigned lineno);
void do_while_statement(struct whilestmt_tag* data, unsigned lineno);
// Returns the top label; the exit and continue labels come back through the pointers.
pcode_t* do_dowhile_header(pcode_t** pdonenode, pcode_t** ptestnode, unsigned lineno);
void do_dowhile_statement(pcode_t* loopnode, pcode_t* donenode, pcode_t* testnode,
                          pcode_t* condition, unsigned lineno);
// Returns the top label.
pcode_t* do_for_header(pcode_t* init, unsigned lineno);
// Returns the continue label; the exit and body labels come back through the pointers.
pcode_t* do_for_condition(pcode_t* condition, pcode_t** pdonenode, pcode_t** pbody,
                          unsigned lineno);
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
void do_switch_statement(pcode_t* header, pcode_t* donenode, pcode_t* expression,
                         unsigned lineno);

// p is null for "return;".
void do_return_statement(pcode_t* p, unsigned lineno);

// c ? a : b.  The header returns the test; the first option returns the
// jump over the second and remembers the first value; the second returns
// the expression's value.
pcode_t* do_conditional_header(pcode_t* p, int* constant_selection, pcode_t** pareg,
                               pcode_t** preg, unsigned lineno);
pcode_t* do_conditional_option_one(pcode_t* ifnode, pcode_t* p, pcode_t* reg, pcode_t** op1mov,
                                   constant_t* constant_value, unsigned lineno);
pcode_t* do_conditional_option_two(pcode_t* gotodone, pcode_t* b, constant_t constant_value,
                                   pcode_t* reg, pcode_t* allocreg, int constant_selection,
                                   unsigned lineno);
