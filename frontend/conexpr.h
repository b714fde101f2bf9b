#pragma once
// Constant folding on typed constants: the arithmetic of constant expressions
// in C code and of #if lines, done in the target's own types and widths.
//
// No operand is promoted: two char constants combine in 8 bits.  When two
// operands differ in type, the one whose basetype_t value is smaller is
// converted to the other's type (the later type wins).
//
// The combination functions take the operator as the character itself
// ('+', '-', '*', '/', '%', '&', '|', '^', '<', '>', '~', '!') or as the
// parser's token code (SHIFT_LEFT, SHIFT_RIGHT, LESS_EQUAL, GREATER_EQUAL,
// EQUAL, NOT_EQUAL, LOGICAL_AND, LOGICAL_OR; the compound assignment tokens
// are taken as their operator).  They return the folded constant and report
// problems through the numbered diagnostics; none of them throws on its own.
#include <cstdint>

#include "frontend/types.h"

// Type changes.
// The value converted by the usual C rules: a signed source is sign-extended
// and an unsigned one zero-extended, a narrower type keeps the low bits, an
// integer becomes a floating value by its numeric value, and a floating value
// becomes an integer by truncation toward zero (out-of-range values wrap as
// if converted through a 64-bit integer; NaN gives 0).
constant_t do_convert_constant_type(constant_t constant, basetype_t basetype);
// One operand of an operation converted to the operation's type.
constant_t convert_constant_operand(constant_t constant, basetype_t basetype);
// The usual conversion of two operands, in place; returns the common type.
basetype_t convert_constant_arithmetic_operands(constant_t* op1, constant_t* op2);

// The type of the result of an operator on operands of these types: one
// decision shared by the folder, the #if evaluator and the expression trees,
// so that a folded constant has the type the same expression on variables
// would have.  Arithmetic and bitwise operators give the common type (the
// later of the two), shifts the left operand's type, relational operators
// CHAR_TYPE, equality and the logical operators (&&, ||, !) UNSIGNED_CHAR_TYPE,
// prefix + - ~ the operand's type (right is then ignored).  Compound
// assignment tokens count as their operator.
basetype_t const_result_type(int op, basetype_t left, basetype_t right);

// Binary operations, all of one shape so that a caller can pass them around.
// An operator that does not belong to the function is an internal error.
// The result has the common type of the two operands,
// except: shifts keep the left operand's type, relational operators give a
// CHAR_TYPE 0 or 1, equality and the logical operators an
// UNSIGNED_CHAR_TYPE 0 or 1.
constant_t const_multiplicative_expr(constant_t op1, constant_t op2, int op);  // * / %
constant_t const_additive_expr(constant_t op1, constant_t op2, int op);        // + -
constant_t const_shift_expr(constant_t op1, constant_t op2, int op);           // << >>
constant_t const_relational_expr(constant_t op1, constant_t op2, int op);      // < > <= >=
constant_t const_equality_expr(constant_t op1, constant_t op2, int op);        // == !=
constant_t const_AND_expr(constant_t op1, constant_t op2, int op);             // &
constant_t const_inclusive_OR_expr(constant_t op1, constant_t op2, int op);    // |
constant_t const_exclusive_OR_expr(constant_t op1, constant_t op2, int op);    // ^
constant_t const_logical_AND_expr(constant_t op1, constant_t op2, int op);     // &&
constant_t const_logical_OR_expr(constant_t op1, constant_t op2, int op);      // ||

// Prefix '+', '-', '~' and '!'.  '+' and '~' keep the operand's type, '!'
// gives an UNSIGNED_CHAR_TYPE 0 or 1.  '-' gives the negative number: in the
// operand's type when it fits, else in the narrowest signed type, no narrower
// than the operand, that holds it (so the literal 200, an unsigned char,
// negates to the int -200); an unsigned operand that its width's signed type
// could hold wraps in its own width (-5U is 251).
constant_t const_unary_expr(constant_t op1, int op);

// Between these two, folding reports nothing: for operands that are never
// evaluated, such as the right side of a false "&&".  They nest.
void const_begin_unevaluated();
void const_end_unevaluated();

// Accessors.
bool const_is_true(constant_t constant);  // non-zero in its own type
bool is_integral_constant(constant_t constant);
bool is_float_constant(constant_t constant);
// The value as a 32-bit integer: signed types sign-extended, unsigned ones
// zero-extended, floating values truncated toward zero.
uint32_t get_integral_constant_value(constant_t constant);
int32_t get_signed_constant_value(constant_t constant);
// The numeric value as a floating value.
float get_float_constant_value(constant_t constant);

// Constructors for callers and tests.
constant_t make_integral_constant(basetype_t basetype, int64_t value);  // keeps the low bits
constant_t make_float_constant(basetype_t basetype, float value);

// Forgets the unevaluated operands left open by an abandoned compilation.
void conexpr_reset();
