#pragma once
// Expressions: the operations the parser calls for each expression rule.
// Each takes the operand trees it is given (and owns them from then on) and
// returns the tree of the result, typed in the target's own widths.
#include "driver/list.h"
#include "frontend/assign.h"  // assignment_expression and its helpers
#include "frontend/cast.h"    // explicit_cast_expression
#include "frontend/pcode.h"
#include "frontend/symtbl.h"

struct logical_tag;  // logical_t, the parser's state between the halves of && and ||

// Binary operators.  `op` is the operator character ('*', '+', '<', '&', ...)
// or the parser's token code (SHIFT_LEFT, LESS_EQUAL, EQUAL, ...).
pcode_t* do_multiplicative_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno);
// Pointer arithmetic scales the index by the element size unless
// no_size_promotion_flag is set (member offsets are already in bytes).
pcode_t* do_additive_expression(pcode_t* op1, pcode_t* op2, int op, int no_size_promotion_flag, unsigned lineno);
pcode_t* do_shift_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno);
pcode_t* do_relational_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno);
pcode_t* do_equality_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno);
pcode_t* do_binary_bitwise_expression(pcode_t* op1, pcode_t* op2, int op);

// Prefix '&', '*', '+', '-', '~', '!'.
pcode_t* do_unary_expression(pcode_t* p, int op);
// A value used as it stands as a condition: a floating value becomes its
// own test, !!p, so that -0.0 counts as false; other values are returned.
pcode_t* make_truth_test(pcode_t* p);
pcode_t* do_preincrement_operator(pcode_t* p);
pcode_t* do_postincrement_operator(pcode_t* p);
pcode_t* do_predecrement_operator(pcode_t* p);
pcode_t* do_postdecrement_operator(pcode_t* p);
// The address of an object (unary "&", array decay, function designators).
pcode_t* reference_object(pcode_t* p);
// The size of the array whose designator decayed to `p` (a node with
// `decayed_flag`), as sizeof sees it.
unsigned decayed_array_size(const pcode_t* p);

// && and ||: the left side after the left operand, the right side after the
// right one; both return data->resultnode, the result once the right side is
// done.  A left operand that decides the result (0 && ..., 1 || ...) makes
// the right operand dead: nothing it reports, and no tree it emits, is kept.
pcode_t* do_logical_and_leftside(pcode_t* p, struct logical_tag* data, unsigned lineno);
pcode_t* do_logical_and_rightside(pcode_t* p, struct logical_tag* data, unsigned lineno);
pcode_t* do_logical_or_leftside(pcode_t* p, struct logical_tag* data, unsigned lineno);
pcode_t* do_logical_or_rightside(pcode_t* p, struct logical_tag* data, unsigned lineno);

// Operand pairs the comparison operators accept (1) or refuse (0).
int can_compare_pcode(const pcode_t* p1, const pcode_t* p2);
int can_compare_pcode_for_equality(const pcode_t* p1, const pcode_t* p2);

// The value of a constant expression (array sizes, case labels, enumeration
// values, bit-field widths); the tree is freed.  A tree that is not a
// constant reports 1013 and gives 1.
constant_t constant_expression(pcode_t* p);

// False only for a function returning plain void.
int function_has_return_value(const symbol_t* fsym);
// For a function called before any declaration: appends to param_list (of
// symbol_t records) one parameter symbol per argument (arg_list holds
// pcode_t*), typed as the argument.
void get_params_from_args(list_t* param_list, list_t* arg_list);

// Dead operands.  An operand that is never evaluated may still have emitted
// trees while it was parsed (argument stores of a call, the trees of an
// inner && or ?:).  Take a mark before parsing it and drop what followed:
//   pcode_t* mark = begin_dead_operand();  ...parse...  end_dead_operand(mark, value);
// While any dead operand is open, the ignore-expression flag is set and the
// folder reports nothing.  The operand's own value tree is freed as well.
// Temporaries it allocated stay allocated until the end of the statement,
// and labels it placed stay in place, with nothing jumping to them.
pcode_t* begin_dead_operand();
void end_dead_operand(pcode_t* mark, pcode_t* value);

// Forgets the dead operands left open by an abandoned compilation.
void inter_reset();
