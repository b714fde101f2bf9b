// Array subscripts: a constant index into a named array folds into the
// variable node; any other subscript is pointer arithmetic and a read.
#include "frontend/array.h"

#include <utility>

#include "driver/cerror.h"
#include "frontend/assign.h"
#include "frontend/cast.h"
#include "frontend/conexpr.h"
#include "frontend/cparse.tab.h"  // SHIFT_LEFT, SHIFT_RIGHT
#include "frontend/convert.h"
#include "frontend/inter.h"
#include "frontend/pointers.h"
#include "frontend/size.h"

namespace {

void _free_tree(pcode_t* p) {
    if (!p) return;
    p->x.next = nullptr;
    free_pcode_list(p);
}

pcode_t* _decay(pcode_t* p) { return is_pcode_array(p) ? convert_array_to_pointer(p) : p; }

bool _is_int_constant(const pcode_t* p) {
    return (p->opcode == I_CONSTANT8 || p->opcode == I_CONSTANT16 || p->opcode == I_CONSTANT32) && is_pcode_integral(p);
}

// Element `index` of the array behind `address`, the address of a variable
// node that has the array's type: the node itself at a greater offset.
pcode_t* _fold_into_variable(pcode_t* address, pcode_t* index) {
    pcode_t* var = address->left;
    address->left = nullptr;
    _free_tree(address);
    const int32_t i = get_signed_constant_value(do_convert_constant_type(index->value.constant, INT_TYPE));
    _free_tree(index);
    pop_pcode_declarator(var);
    var->value.offset += i * static_cast<int32_t>(SizeofExpression(var));
    var->lvalue_flag = !is_pcode_array(var);
    var->implicit_flag = 0;
    return var;
}

// What a refused subscript gives: an int object, so that the rest of the
// expression reports nothing more.
pcode_t* _refused(pcode_t* a, pcode_t* b) {
    const unsigned lineno = a->lineno;
    _free_tree(a);
    _free_tree(b);
    pcode_t* n = new_pcode(I_NOP, nullptr, nullptr, lineno);
    n->basetype = INT_TYPE;
    n->location = RAM_LOCATION;
    n->range = NEAR_RANGE;
    n->lvalue_flag = 1;
    return n;
}

bool _is_signed(basetype_t t) { return t == CHAR_TYPE || t == INT_TYPE || t == SHORT_TYPE || t == LONG_TYPE; }

// Element b of a table in program memory whose elements are pointers into
// program memory (three bytes: a word address and the half of the word).
// `element` is their type.
// A word address cannot point at every other such element, which starts in
// the high half of a word, so the element is read from the word that holds
// its first byte: four bytes from there hold the element whichever half it
// starts in (and both words hold bytes of it), and it is moved down a byte
// when it starts in the high half.  The value is the element's bytes as they
// are, not an address conversion.  Not an lvalue.
pcode_t* _read_odd_rom_pointer(pcode_t* a, pcode_t* b, const type_t* element, unsigned lineno) {
    // The word holding the first byte is 3b/2 rounded down, b + b/2: no
    // multiplication.  Right shifts do not keep a sign, so a signed index is
    // first moved up by 0x8000 (the same bits as flipping the top one), which
    // makes it never negative; that adds 0x8000 * 3/2 = 0xC000 words, and
    // 0x4000 more words bring the sum back round to the right word.
    const bool is_signed = _is_signed(b->basetype);
    b = do_cast_arithmetic_expression(b, is_signed ? INT_TYPE : UNSIGNED_TYPE);
    if (is_signed) {
        b = do_binary_bitwise_expression(b, new_constant_pcode(new_unsigned_constant(0x8000), lineno), '^');
        b = do_cast_arithmetic_expression(b, UNSIGNED_TYPE);
    }
    // The index is used three times: twice for the word, once for the half.
    pcode_t* again[2];
    if (is_pcode_free_of_side_effects(b)) {
        again[0] = copy_pcode(b, lineno);
        again[1] = copy_pcode(b, lineno);
    } else {
        b = save_in_temporary(b, lineno);
        again[0] = again[1] = b;
    }
    pcode_t* half_index =
        do_shift_expression(again[0], new_constant_pcode(new_unsigned_constant(1), lineno), SHIFT_RIGHT, lineno);
    pcode_t* words = do_additive_expression(b, half_index, '+', 0, lineno);
    if (is_signed)
        words =
            do_additive_expression(words, new_constant_pcode(new_unsigned_constant(0x4000), lineno), '+', 0, lineno);
    pcode_t* at = do_additive_expression(a, words, '+', 1, lineno);

    type_t whole;
    copy_type(&whole, element);
    free_declarator_list(whole.declarator_list);
    whole.declarator_list = nullptr;
    whole.basetype = UNSIGNED_LONG_TYPE;
    whole.SUE_def = nullptr;
    whole.typedef_def = nullptr;
    set_type_location(&whole, ROM_LOCATION);
    pcode_t* four = new_pcode(I_RD32_ROM16, at, nullptr, lineno);
    set_pcode_type(&whole, four);
    free_type(&whole);

    // Three bytes an element: it starts in the high half exactly when the
    // index is odd, and is then moved down by 8 bits.
    constant_t one = do_convert_constant_type(new_unsigned_constant(1), again[1]->basetype);
    pcode_t* odd = do_binary_bitwise_expression(again[1], new_constant_pcode(one, lineno), '&');
    pcode_t* count = do_shift_expression(odd, new_constant_pcode(new_unsigned_constant(3), lineno), SHIFT_LEFT, lineno);
    pcode_t* value = do_shift_expression(four, count, SHIFT_RIGHT, lineno);
    // The low three bytes are the pointer.
    return explicit_cast_expression(element, value);
}

}  // namespace

pcode_t* do_array_access(pcode_t* a, pcode_t* b, unsigned lineno) {
    a = _decay(a);
    b = _decay(b);
    // The subscript may be written either way round: i[a] is a[i].
    if (!is_pcode_pointer(a) && is_pcode_pointer(b)) std::swap(a, b);
    if (!is_pcode_pointer(a)) {
        post_error(1005);
        return _refused(a, b);
    }
    if (!is_pcode_integral(b)) {
        post_error(1038);
        return _refused(a, b);
    }
    if (is_reference_opcode(a->opcode) && a->left && a->left->opcode == I_VARIABLE && is_pcode_array(a->left) &&
        _is_int_constant(b))
        return _fold_into_variable(a, b);

    if (is_pcode_pointer_to_array(a) && get_pcode_pointer_type(a) == ROM16_POINTER) {
        type_t row = get_pcode_pointee_type(a);
        const uint32_t ecount = get_first_declarator(row.declarator_list)->ecount;
        const unsigned element = SizeofArrayElementType(&row);
        free_type(&row);
        if (element == 1) {
            // Rows of bytes in program memory: a word pointer cannot step by
            // a row of odd length, so the row is found from the byte address
            // of its first element, index times the row length on.
            pcode_t* first = decay_row_pointer(a, ecount);
            b = do_cast_arithmetic_expression(b, _is_signed(b->basetype) ? INT_TYPE : UNSIGNED_TYPE);
            constant_t n = do_convert_constant_type(new_unsigned_constant(ecount), b->basetype);
            b = do_multiplicative_expression(b, new_constant_pcode(n, lineno), '*', lineno);
            return do_additive_expression(first, b, '+', 0, lineno);
        }
    }
    if (get_pcode_pointer_type(a) == ROM16_POINTER) {
        type_t element = get_pcode_pointee_type(a);
        const unsigned size = SizeofType(&element);
        if (size == 3 && is_type_pointer(&element)) {
            pcode_t* r = _read_odd_rom_pointer(a, b, &element, lineno);
            free_type(&element);
            return r;
        }
        free_type(&element);
        if (size % 2) {
            // A word address cannot hold the odd byte address of every other
            // element; refused rather than read from the wrong place.
            yyerror("elements of odd size in program memory cannot be reached through a word pointer");
            // Element 0 stands in, for what follows.
            _free_tree(b);
            b = new_constant_pcode(new_signed_constant(0), lineno);
            if (is_reference_opcode(a->opcode) && a->left && a->left->opcode == I_VARIABLE && is_pcode_array(a->left))
                return _fold_into_variable(a, b);
            _free_tree(b);
            return right_dereference_pointer(a, lineno);
        }
    }
    // A row of a multi-dimensional array decays to its first element's
    // address when dereferenced.
    pcode_t* address = do_additive_expression(a, b, '+', 0, lineno);
    return right_dereference_pointer(address, lineno);
}
