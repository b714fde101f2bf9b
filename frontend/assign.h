#pragma once
// Assignment and compound assignment.
#include "frontend/pcode.h"

// dst op src, for "=" and every compound assignment token.
pcode_t* assignment_expression(pcode_t* dst, pcode_t* src, int op);
// ++, --, and their post forms (post != 0) as stores of the object plus or
// minus one, for objects that no single node steps (a bit field, a float
// reached through a pointer): op is '+' or '-'.  A post form's value is the
// old one, kept in a temporary.
pcode_t* do_step_as_assignment(pcode_t* obj, int op, int post);
// The store of src into dst, src converted to dst's type; the result is
// never an lvalue.
pcode_t* do_assignment(pcode_t* dst, pcode_t* src, int const_matters);
// Whether a value may be assigned to an object of type dst (1) or not (0).
int can_assign_pcode_to_type(const type_t* dst, const pcode_t* src, int const_matters);
// src converted for storing into an object of type dst.
pcode_t* do_operand_conversion_for_assignment(const type_t* dst, pcode_t* src);

// Whether evaluating the tree has no effect besides its value (no store,
// increment or call), so that it may be evaluated twice or not at all.
bool is_pcode_free_of_side_effects(const pcode_t* p);

// A value needed twice whose evaluation must happen once: `value` is stored
// into a new temporary (the store is emitted now) and the temporary's
// register node is returned, for every use to share.
pcode_t* save_in_temporary(pcode_t* value, unsigned lineno);
