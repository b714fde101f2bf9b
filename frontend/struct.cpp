// Structure and union member access.  A member of a named structure is the
// structure's variable node at the member's offset; any other member is
// reached through the structure's address plus the member's offset.
#include "frontend/struct.h"

#include "driver/cerror.h"
#include "frontend/cast.h"
#include "frontend/cparse.tab.h"  // ARROW
#include "frontend/inter.h"
#include "frontend/pointers.h"
#include "frontend/size.h"
#include "frontend/symtbl.h"

namespace {

// What a refused access gives: an int object, so that the rest of the
// expression reports nothing more.
pcode_t* _refused(pcode_t* p) {
    const unsigned lineno = p->lineno;
    p->x.next = nullptr;
    free_pcode_list(p);
    pcode_t* n = new_pcode(I_NOP, nullptr, nullptr, lineno);
    n->basetype = INT_TYPE;
    n->location = RAM_LOCATION;
    n->range = NEAR_RANGE;
    n->lvalue_flag = 1;
    return n;
}

// The member called `name`, looking into unnamed inner structures and unions
// too; *offset gets its offset from the start of `def`.
symbol_t* _find_member(const SUEdef_t* def, const char* name, int* offset, int depth = 0) {
    // An unnamed member of its own type cannot be defined; the depth only
    // guards against a definition list that is malformed.
    if (!def || !def->symbols || depth > 64) return nullptr;
    for (auto* m = static_cast<symbol_t*>(list_first(def->symbols)); m; m = static_cast<symbol_t*>(list_next(m))) {
        if (m->name[0] == '\0') {
            if (m->SUE_def && !m->declarator_list) {
                int inner = 0;
                if (symbol_t* found = _find_member(m->SUE_def, name, &inner, depth + 1)) {
                    *offset = m->offset + inner;
                    return found;
                }
            }
        } else if (symSameName(m->name, name)) {
            *offset = m->offset;
            return m;
        }
    }
    return nullptr;
}

// The member's type as found in a structure of that location and range.
type_t _member_type(const symbol_t* m, slocation_t location, srange_t range) {
    type_t t;
    get_symbol_type(&t, m);
    set_type_location(&t, location);
    set_type_range(&t, range);
    return t;
}

// `t` made a pointer to what it was, the way the address of an object is
// typed: a new last pointer level for pointers and plain types, a new first
// declarator otherwise.
void _make_pointer_to(type_t* t, slocation_t location, srange_t range) {
    bool pointers_only = true;
    for (declarator_t* e = get_first_declarator(t->declarator_list); e; e = static_cast<declarator_t*>(list_next(e)))
        if (e->type != POINTER_DECLARATOR) pointers_only = false;
    if (!t->declarator_list) t->declarator_list = list_create(sizeof(declarator_t));
    if (!t->declarator_list) post_error(100);
    auto* d =
        static_cast<declarator_t*>(pointers_only ? list_append(t->declarator_list) : list_insert(t->declarator_list));
    if (!d) post_error(100);
    d->type = POINTER_DECLARATOR;
    d->location = location;
    d->range = range;
    d->qualifier = NO_SQUAL;
}

// A bit field never crosses a byte, so its value is a byte whatever type it
// was declared with: reads and stores of it are 8-bit, and the usual
// conversions widen it where an expression needs more.  A field declared
// with the keyword signed is read sign-extended from its width; every other
// one (plain int, char and long too) zero-extended, so an int flag : 1
// reads 0 or 1.
void _as_bitfield_value(type_t* t, const symbol_t* m) {
    t->basetype = m->bit_field.signed_flag ? CHAR_TYPE : UNSIGNED_CHAR_TYPE;
    t->typedef_def = nullptr;
}

pcode_t* _direct_access(pcode_t* var, const symbol_t* m, int offset, unsigned lineno) {
    const slocation_t location = get_pcode_location(var);
    const srange_t range = get_pcode_range(var);
    type_t t = _member_type(m, location, range);
    var->value.offset += offset;
    if (m->type == BITFIELD_SYM_TYPE) {
        pcode_t* n = new_pcode(I_GETBITF, var, nullptr, lineno);
        _as_bitfield_value(&t, m);
        set_pcode_type(&t, n);
        free_type(&t);
        n->bit_field.start_bit = m->bit_field.start_bit;
        n->bit_field.number_of_bits = m->bit_field.number_of_bits;
        n->lvalue_flag = 1;
        return n;
    }
    set_pcode_type(&t, var);
    free_type(&t);
    var->lvalue_flag = !is_pcode_array(var);
    return var;
}

// `address` points to the structure.
pcode_t* _pointer_access(pcode_t* address, const symbol_t* m, int offset, unsigned lineno) {
    const pointer_type_t kind = get_pcode_pointer_type(address);
    type_t pointee = get_pcode_pointee_type(address);
    const slocation_t location = get_type_location(&pointee);
    const srange_t range = get_type_range(&pointee);
    free_type(&pointee);

    // A refused member is still read as a whole value of its type, so that
    // what follows sees a typed operand and reports nothing more.
    bool bitfield = m->type == BITFIELD_SYM_TYPE;
    if (bitfield && kind != RAM8_POINTER && kind != RAM16_POINTER) {
        // No read of part of a byte reaches program memory.
        yyerror("bit-field '%s' in program memory cannot be reached through a pointer", m->name);
        bitfield = false;
    }

    // The address of the member, or of its first element for an array.
    type_t t = _member_type(m, location, range);
    const bool array = is_type_array(&t);
    if (array)
        get_first_declarator(t.declarator_list)->type = POINTER_DECLARATOR;
    else
        _make_pointer_to(&t, location, range);
    const pointer_type_t target = get_type_pointer_type(&t);

    pcode_t* base = address;
    int step = offset;
    if (kind == ROM16_POINTER && target == ROM24_POINTER) {
        // A byte in program memory: from the structure's word address to a
        // byte address, then the offset in bytes.
        base = new_pcode(get_pointer_to_pointer_opcode(kind, target), address, nullptr, lineno);
        base->implicit_flag = 1;
    } else if (kind == ROM16_POINTER) {
        // A word address moves in words.
        if (offset % 2)
            yyerror(
                "member '%s' at an odd offset cannot be reached through a word pointer into "
                "program memory",
                m->name);
        step = offset / 2;
    }
    set_pcode_type(&t, base);
    free_type(&t);
    base->structure_reference_flag = 0;
    base->lvalue_flag = 0;
    base->decayed_flag = 0;
    pcode_t* at = do_additive_expression(
        base, new_constant_pcode(new_unsigned_constant(static_cast<uint32_t>(step)), lineno), '+', 1, lineno);

    if (array) {
        // An array member is its first element's address, as a named array is.
        at->decayed_flag = 1;
        return at;
    }
    if (is_pcode_pointer_to_suedef(at)) {
        at->structure_reference_flag = 1;
        at->lvalue_flag = 1;
        return at;
    }
    if (bitfield) {
        type_t mt = _member_type(m, location, range);
        pcode_t* n = new_pcode(kind == RAM8_POINTER ? I_GETBITF_RAM8 : I_GETBITF_RAM16, at, nullptr, lineno);
        _as_bitfield_value(&mt, m);
        set_pcode_type(&mt, n);
        free_type(&mt);
        n->bit_field.start_bit = m->bit_field.start_bit;
        n->bit_field.number_of_bits = m->bit_field.number_of_bits;
        n->lvalue_flag = 1;
        return n;
    }
    return right_dereference_pointer(at, lineno);
}

}  // namespace

pcode_t* structure_access(pcode_t* p, const char* name, int op, unsigned lineno) {
    if (op == ARROW) {
        if (is_pcode_array(p)) p = convert_array_to_pointer(p);
        if (!is_pcode_pointer(p) || !is_pcode_pointer_to_suedef(p)) {
            post_error(1006);
            return _refused(p);
        }
        return do_pointer_structure_access(p, name, lineno);
    }
    // A structure reference stands for the structure it points at.
    if (p->structure_reference_flag) return do_direct_structure_access(p, name, lineno);
    if (!is_pcode_suedef(p) || is_pcode_pointer(p) || is_pcode_array(p) ||
        (!is_pcode_structure(p) && !is_pcode_union(p))) {
        post_error(1018);
        return _refused(p);
    }
    return do_direct_structure_access(p, name, lineno);
}

namespace {

// The member, with the reports of a missing one; null when there is none.
symbol_t* _member(const SUEdef_t* def, const char* name, int* offset) {
    if (!def || !def->symbols) {
        post_error(1030, def ? def->name : "");
        return nullptr;
    }
    symbol_t* m = _find_member(def, name, offset);
    if (!m) post_error(1042, name);
    return m;
}

}  // namespace

pcode_t* do_direct_structure_access(pcode_t* p, const char* name, unsigned lineno) {
    int offset = 0;
    symbol_t* m = _member(p->SUE_def, name, &offset);
    if (!m) return _refused(p);
    if (p->opcode == I_VARIABLE && !p->structure_reference_flag) return _direct_access(p, m, offset, lineno);
    if (p->structure_reference_flag) {
        p->structure_reference_flag = 0;
        return _pointer_access(p, m, offset, lineno);
    }
    if (p->lvalue_flag) {
        pcode_t* address = reference_object(p);
        if (is_pcode_pointer(address)) return _pointer_access(address, m, offset, lineno);
        p = address;
    }
    // A structure that is only a value (a function's result) has no address
    // to select a member at; the user's code, not the compiler, is at fault.
    if (is_pcode_structure(p) || is_pcode_union(p)) {
        yyerror("a member of a structure value can only be selected once it is stored in a variable");
        return _refused(p);
    }
    post_error(999, "bad type in structure access");
    return _refused(p);
}

pcode_t* do_pointer_structure_access(pcode_t* p, const char* name, unsigned lineno) {
    int offset = 0;
    symbol_t* m = _member(p->SUE_def, name, &offset);
    if (!m) return _refused(p);
    p->structure_reference_flag = 0;
    return _pointer_access(p, m, offset, lineno);
}
