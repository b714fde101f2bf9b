#pragma once
// Structure and union member access.
#include "frontend/pcode.h"

// p.name for op '.', p->name for op ARROW.
pcode_t* structure_access(pcode_t* p, const char* name, int op, unsigned lineno);
