#pragma once
// Pointers, arrays and structure access.
#include "frontend/types.h"

// NOT_A_POINTER for anything but a pointer type.
pointer_type_t get_type_pointer_type(const type_t* type);
// Of the node's own type: for a structure reference, the kind of the
// structure's address.
pointer_type_t get_pcode_pointer_type(const struct pcode_tag* p);
