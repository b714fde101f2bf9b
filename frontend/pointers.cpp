// Pointer kinds of the target, the dereference, and the opcodes chosen by
// pointer kind and width.
#include "frontend/pointers.h"

#include "frontend/pcode.h"
#include "frontend/size.h"
#include "driver/cerror.h"

namespace {

// Reads by pointer kind (row) and value size 1 to 4 (column).  Program memory
// behind a word pointer holds no lone bytes, and a byte pointer into program
// memory only ever points at one byte: those cells stay I_NOP.
const iopcode_t kReads[5][4] = {
    {I_NOP, I_NOP, I_NOP, I_NOP},
    {I_RD8_RAM8, I_RD16_RAM8, I_RD24_RAM8, I_RD32_RAM8},
    {I_RD8_RAM16, I_RD16_RAM16, I_RD24_RAM16, I_RD32_RAM16},
    {I_NOP, I_RD16_ROM16, I_RD24_ROM16, I_RD32_ROM16},
    {I_RD8_ROM24, I_NOP, I_NOP, I_NOP},
};

// Conversions to a pointer by value width (8, 16, 24, 32 bits) and kind.
const iopcode_t kConversions[4][5] = {
    {I_NOP, I_CVT8_TO_RAM8, I_CVT8_TO_RAM16, I_CVT8_TO_ROM16, I_CVT8_TO_ROM24},
    {I_NOP, I_CVT16_TO_RAM8, I_CVT16_TO_RAM16, I_CVT16_TO_ROM16, I_CVT16_TO_ROM24},
    {I_NOP, I_CVT24_TO_RAM8, I_CVT24_TO_RAM16, I_CVT24_TO_ROM16, I_CVT24_TO_ROM24},
    {I_NOP, I_CVT32_TO_RAM8, I_CVT32_TO_RAM16, I_CVT32_TO_ROM16, I_CVT32_TO_ROM24},
};

iopcode_t _conversion(unsigned width_index, pointer_type_t kind) {
    TAV_ASSERT(kind >= RAM8_POINTER && kind <= ROM24_POINTER);
    return kConversions[width_index][kind];
}

iopcode_t _store(iopcode_t read) { return static_cast<iopcode_t>(read + (I_LD8_RAM8 - I_RD8_RAM8)); }

void _free_tree(pcode_t* p) {
    if (!p) return;
    p->x.next = nullptr;
    free_pcode_list(p);
}

}  // namespace

pointer_type_t get_type_pointer_type(const type_t* type) {
    if (!is_type_pointer(type)) return NOT_A_POINTER;
    // What the pointer points to: the type without the object's own pointer
    // level, which is the last of the leading run of pointer declarators.
    type_t target;
    copy_type(&target, type);
    declarator_t* own = get_first_declarator(target.declarator_list);
    for (auto* n = static_cast<declarator_t*>(list_next(own)); n && n->type == POINTER_DECLARATOR;
         n = static_cast<declarator_t*>(list_next(n)))
        own = n;
    list_remove(target.declarator_list, own);
    if (target.declarator_list->count == 0) free_type(&target);
    slocation_t location = get_type_location(&target);
    srange_t range = get_type_range(&target);
    // Only a pointer into program memory depends on its target's size: not
    // sizing the others keeps a chain of pointers linear, not quadratic.
    const unsigned size = location == ROM_LOCATION ? SizeofType(&target) : 0;
    free_type(&target);
    if (location == RAM_LOCATION && range == NEAR_RANGE) return RAM8_POINTER;
    if (location == RAM_LOCATION && range == FAR_RANGE) return RAM16_POINTER;
    // Program memory is addressed in 16-bit words; a byte needs the extra
    // byte-within-word bit.
    if (location == ROM_LOCATION) return size == 1 ? ROM24_POINTER : ROM16_POINTER;
    TAV_ASSERT(!"pointer to an object without location or range");
}

pointer_type_t get_pcode_pointer_type(const pcode_t* p) {
    type_t view = pcode_type_view(p);
    return get_type_pointer_type(&view);
}

type_t get_pcode_pointee_type(const pcode_t* p) {
    type_t t;
    get_pcode_type(&t, p);
    declarator_t* own = get_first_declarator(t.declarator_list);
    TAV_ASSERT(own != nullptr && own->type == POINTER_DECLARATOR);
    for (auto* n = static_cast<declarator_t*>(list_next(own)); n && n->type == POINTER_DECLARATOR;
         n = static_cast<declarator_t*>(list_next(n)))
        own = n;
    list_remove(t.declarator_list, own);
    if (t.declarator_list->count == 0) free_type(&t);
    return t;
}

int is_pcode_pointer_to_array(const pcode_t* p) {
    if (!is_pcode_pointer(p)) return 0;
    type_t t = get_pcode_pointee_type(p);
    const int r = is_type_array(&t);
    free_type(&t);
    return r;
}

iopcode_t get_rd_opcode(pointer_type_t kind, unsigned size) {
    TAV_ASSERT(kind >= RAM8_POINTER && kind <= ROM24_POINTER && size >= 1 && size <= 4);
    const iopcode_t op = kReads[kind][size - 1];
    TAV_ASSERT(op != I_NOP);
    return op;
}

iopcode_t _get_rd_ram8_opcode(const pcode_t* p) { return get_rd_opcode(RAM8_POINTER, SizeofExpression(p)); }
iopcode_t _get_rd_ram16_opcode(const pcode_t* p) { return get_rd_opcode(RAM16_POINTER, SizeofExpression(p)); }
iopcode_t _get_rd_rom16_opcode(const pcode_t* p) { return get_rd_opcode(ROM16_POINTER, SizeofExpression(p)); }
iopcode_t _get_rd_rom24_opcode(const pcode_t* p) { return get_rd_opcode(ROM24_POINTER, SizeofExpression(p)); }
iopcode_t _get_ld_ram8_opcode(const pcode_t* p) { return _store(_get_rd_ram8_opcode(p)); }
iopcode_t _get_ld_ram16_opcode(const pcode_t* p) { return _store(_get_rd_ram16_opcode(p)); }
iopcode_t _get_ld_rom16_opcode(const pcode_t* p) { return _store(_get_rd_rom16_opcode(p)); }
iopcode_t _get_ld_rom24_opcode(const pcode_t* p) { return _store(_get_rd_rom24_opcode(p)); }

iopcode_t _get_pointer_convert8_opcode(pointer_type_t kind) { return _conversion(0, kind); }
iopcode_t _get_pointer_convert16_opcode(pointer_type_t kind) { return _conversion(1, kind); }
iopcode_t _get_pointer_convert24_opcode(pointer_type_t kind) { return _conversion(2, kind); }
iopcode_t _get_pointer_convert32_opcode(pointer_type_t kind) { return _conversion(3, kind); }

pcode_t* right_dereference_pointer(pcode_t* p, unsigned lineno) {
    if (is_reference_opcode(p->opcode) && p->left) {
        // The object behind its own address is the object, typed as what the
        // address points at (an array's address is its first element's).
        pcode_t* object = p->left;
        type_t t = get_pcode_pointee_type(p);
        set_pcode_type(&t, object);
        free_type(&t);
        p->left = nullptr;
        _free_tree(p);
        object->lvalue_flag = !is_pcode_array(object) && !is_pcode_function(object);
        return object;
    }
    // Calling through *f is calling f: *f is the function, which decays
    // back to the same address (so &*f is f too).
    if (is_pcode_function_pointer(p)) {
        p->lvalue_flag = 0;
        p->decayed_flag = 1;
        return p;
    }
    if (is_pcode_pointer_to_suedef(p)) {
        // The structure it stands for can be assigned, whatever the address.
        p->structure_reference_flag = 1;
        p->lvalue_flag = 1;
        p->decayed_flag = 0;
        return p;
    }
    type_t t = get_pcode_pointee_type(p);
    if (is_type_array(&t)) {
        // The row read as a value is the address of its first element.
        const uint32_t ecount = get_first_declarator(t.declarator_list)->ecount;
        free_type(&t);
        return decay_row_pointer(p, ecount);
    }
    const pointer_type_t kind = get_pcode_pointer_type(p);
    const unsigned size = SizeofType(&t);
    pcode_t* r = new_pcode(get_rd_opcode(kind, size), p, nullptr, lineno);
    set_pcode_type(&t, r);
    free_type(&t);
    r->lvalue_flag = 1;
    return r;
}

pcode_t* read_structure_reference(pcode_t* p, unsigned lineno) {
    if (!p->structure_reference_flag) return p;
    // The address typed as the pointer it is, for its pointee.
    p->structure_reference_flag = 0;
    type_t t = get_pcode_pointee_type(p);
    const unsigned size = SizeofType(&t);
    if (size < 1 || size > 4) {
        free_type(&t);
        p->structure_reference_flag = 1;
        return p;
    }
    const pointer_type_t kind = get_pcode_pointer_type(p);
    pcode_t* r = new_pcode(get_rd_opcode(kind, size), p, nullptr, lineno);
    set_pcode_type(&t, r);
    free_type(&t);
    r->lvalue_flag = 1;
    return r;
}
