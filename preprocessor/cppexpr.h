#pragma once
// The constant expressions of #if and #elif, read from the directive line.
#include "frontend/types.h"

// Evaluates the rest of the directive line into result and empties the token
// cursor; tokens after a complete expression are passed over.
void cpp_constant_expression(constant_t* result);
// The expression of an #if or #elif line taken as a condition.
bool cpp_if_condition();

void const_logical_OR_expression(constant_t* result);
void const_logical_AND_expression(constant_t* result);
void const_inclusive_OR_expression(constant_t* result);
void const_exclusive_OR_expression(constant_t* result);
void const_AND_expression(constant_t* result);
void const_equality_expression(constant_t* result);
void const_relational_expression(constant_t* result);
void const_shift_expression(constant_t* result);
void const_additive_expression(constant_t* result);
void const_multiplicative_expression(constant_t* result);
void const_cast_expression(constant_t* result);
void const_unary_expression(constant_t* result);
void const_postfix_expression(constant_t* result);
void const_primary_expression(constant_t* result);
void constant(constant_t* result);

// Forgets the nesting of an #if expression left by an abandoned compilation.
void cppexpr_reset();
