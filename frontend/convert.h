#pragma once
// Conversions between arithmetic types: the conversion opcodes, operand
// conversion with constant folding, and the usual conversion of two operands.
#include <string>

#include "frontend/pcode.h"

// The opcode of that name; the rules below compose opcode names from widths,
// signs and pointer kinds.  A name that is not an opcode is an internal error.
iopcode_t find_iopcode(const std::string& name);

// The width-and-sign spelling of an arithmetic type in opcode names: "8S",
// "8U", "16S", "16U", "32S", "32U", or "F" for the floating types.
const char* arithmetic_opcode_suffix(basetype_t basetype);
// The opcode of a family for operands of that type: "MUL" with CHAR_TYPE is
// I_MUL8S, with FLOAT_TYPE I_FMUL.
iopcode_t arithmetic_opcode(const char* family, basetype_t basetype);

// The conversion opcode from one basetype to another (I_NOP when no node is
// needed); the table is generated from the conversion rules.
iopcode_t get_conversion_opcode(basetype_t from, basetype_t to);

// The operand converted to the type.  An integer constant is folded into a
// new constant of that type; anything else gets a conversion node.  Both
// operand and type must be arithmetic.
pcode_t* do_cast_arithmetic_expression(pcode_t* p, basetype_t type);
pcode_t* do_convert_arithmetic_operand(basetype_t dst, pcode_t* src);
// Converts the operand whose basetype comes first to the other's type; no
// promotion.  Returns the common type.
basetype_t do_usual_arithmetic_conversions(pcode_t** p1, pcode_t** p2);
