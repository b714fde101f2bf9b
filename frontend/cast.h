#pragma once
// Explicit casts.
#include "frontend/pcode.h"

// (type) p: the operand converted to the type, which the result takes.
pcode_t* explicit_cast_expression(const type_t* type, pcode_t* p);

// The conversion opcodes of casts involving pointers, generated from their
// rules; I_NOP where no node is needed.  Kinds are pointer_type_t values.
iopcode_t get_pointer_to_pointer_opcode(pointer_type_t from, pointer_type_t to);
iopcode_t get_pointer_to_arithmetic_opcode(pointer_type_t from, basetype_t to);
iopcode_t get_arithmetic_to_pointer_opcode(basetype_t from, pointer_type_t to);
