#pragma once
// Array subscripts.
#include "frontend/pcode.h"

// a[b].
pcode_t* do_array_access(pcode_t* a, pcode_t* b, unsigned lineno);
