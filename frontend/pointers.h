#pragma once
// Pointers, arrays and structure access.
#include "frontend/types.h"

pointer_type_t get_type_pointer_type(const type_t* type);
pointer_type_t get_pcode_pointer_type(const struct pcode_tag* p);
