#pragma once
// Sizes of types, symbols and expressions in bytes, and widths in bits.
#include "frontend/types.h"

unsigned SizeofType(const type_t* type);
// The size without wrapping around: what tells an object too large for
// the 32 bits that SizeofType answers in.
uint64_t SizeofTypeWide(const type_t* type);
unsigned SizeofSymbol(const struct tag_symbol* sym);
unsigned SizeofExpression(const struct pcode_tag* p);
unsigned SizeofArrayElementType(const type_t* type);
unsigned SizeofArrayElement(const struct pcode_tag* p);
unsigned SizeofSUEdef(const SUEdef_t* def);
unsigned nbits_in_type(basetype_t basetype);
