#pragma once
// Expressions: the operations the parser calls for each expression rule.
#include "frontend/pcode.h"

// The address of an object (unary "&", array decay, function designators).
pcode_t* reference_object(pcode_t* p);

struct logical_tag;  // logical_t, frontend/cparse.tab.h
struct type_tag;

// Operators are the characters themselves or the parser's token codes
// (SHIFT_LEFT, LESS_EQUAL, EQUAL, the compound assignments...); `lineno` is
// the line given to new nodes.
pcode_t* do_multiplicative_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno);
pcode_t* do_additive_expression(pcode_t* op1, pcode_t* op2, int op, int no_size_promotion_flag,
                                unsigned lineno);
pcode_t* do_shift_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno);
pcode_t* do_relational_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno);
pcode_t* do_equality_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno);
pcode_t* do_binary_bitwise_expression(pcode_t* op1, pcode_t* op2, int op);
pcode_t* do_unary_expression(pcode_t* p, int op);
pcode_t* do_preincrement_operator(pcode_t* p);
pcode_t* do_postincrement_operator(pcode_t* p);
pcode_t* do_predecrement_operator(pcode_t* p);
pcode_t* do_postdecrement_operator(pcode_t* p);
// The two halves of && and ||; the result is data->resultnode.
pcode_t* do_logical_and_leftside(pcode_t* p, struct logical_tag* data, unsigned lineno);
pcode_t* do_logical_and_rightside(pcode_t* p, struct logical_tag* data, unsigned lineno);
pcode_t* do_logical_or_leftside(pcode_t* p, struct logical_tag* data, unsigned lineno);
pcode_t* do_logical_or_rightside(pcode_t* p, struct logical_tag* data, unsigned lineno);
pcode_t* assignment_expression(pcode_t* dst, pcode_t* src, int op);
pcode_t* explicit_cast_expression(struct type_tag* type, pcode_t* p);
// The value of a constant expression; the tree is freed.
constant_t constant_expression(pcode_t* p);
