#pragma once
// Structure and union member access.
#include "frontend/pcode.h"

// p.name for op '.', p->name for op ARROW.
pcode_t* structure_access(pcode_t* p, const char* name, int op, unsigned lineno);

// s.name for a structure value s, and p->name for a structure pointer p.
pcode_t* do_direct_structure_access(pcode_t* p, const char* name, unsigned lineno);
pcode_t* do_pointer_structure_access(pcode_t* p, const char* name, unsigned lineno);
