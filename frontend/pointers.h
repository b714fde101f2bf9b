#pragma once
// Pointers of the target's four kinds: their kinds, the dereference, and the
// read, store and conversion opcodes chosen by kind and width.
#include "frontend/pcode.h"
#include "frontend/types.h"

// NOT_A_POINTER for anything but a pointer type.
pointer_type_t get_type_pointer_type(const type_t* type);
// Of the node's own type: for a structure reference, the kind of the
// structure's address.
pointer_type_t get_pcode_pointer_type(const struct pcode_tag* p);

// The value *p.  The address of an object gives the object back; a function
// pointer stays itself; a structure pointer becomes a structure reference; a
// pointer to an array gives a pointer to the array's first element; anything
// else is read through the pointer (an lvalue, stored through by assignment).
pcode_t* right_dereference_pointer(pcode_t* p, unsigned lineno);

// A structure reference taken as the whole structure it stands for (an
// assignment's source or destination, an argument, a returned value): the
// read of the object through the address.  Structures of more than four
// bytes have no read: they come back as they were.
pcode_t* read_structure_reference(pcode_t* p, unsigned lineno);

// Read and store opcodes by pointer kind, for a value the size of `p`.  A
// combination the pointer kinds never produce is an internal assertion.
iopcode_t _get_rd_ram8_opcode(const pcode_t* p);
iopcode_t _get_rd_ram16_opcode(const pcode_t* p);
iopcode_t _get_rd_rom16_opcode(const pcode_t* p);
iopcode_t _get_rd_rom24_opcode(const pcode_t* p);
iopcode_t _get_ld_ram8_opcode(const pcode_t* p);
iopcode_t _get_ld_ram16_opcode(const pcode_t* p);
iopcode_t _get_ld_rom16_opcode(const pcode_t* p);
iopcode_t _get_ld_rom24_opcode(const pcode_t* p);
// The read opcode for a pointer of kind `kind` and a value of `size` bytes.
iopcode_t get_rd_opcode(pointer_type_t kind, unsigned size);

// Conversions of an 8-, 16-, 24- or 32-bit value to a pointer of `kind`.
iopcode_t _get_pointer_convert8_opcode(pointer_type_t kind);
iopcode_t _get_pointer_convert16_opcode(pointer_type_t kind);
iopcode_t _get_pointer_convert24_opcode(pointer_type_t kind);
iopcode_t _get_pointer_convert32_opcode(pointer_type_t kind);

// A pointer whose remaining type, past its own pointer level, is an array.
int is_pcode_pointer_to_array(const pcode_t* p);

// What a pointer node points at: its type without its own pointer level.
// Free with free_type.
type_t get_pcode_pointee_type(const pcode_t* p);
