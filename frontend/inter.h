#pragma once
// Expressions: the operations the parser calls for each expression rule.
#include "frontend/pcode.h"

// The address of an object (unary "&", array decay, function designators).
pcode_t* reference_object(pcode_t* p);
