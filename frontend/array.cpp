// Array subscripts: a constant index into a named array folds into the
// variable node; any other subscript is pointer arithmetic and a read.
#include "frontend/array.h"

#include <utility>

#include "driver/cerror.h"
#include "frontend/conexpr.h"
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
    return (p->opcode == I_CONSTANT8 || p->opcode == I_CONSTANT16 || p->opcode == I_CONSTANT32) &&
           is_pcode_integral(p);
}

// Element `index` of the array behind `address`, the address of a variable
// node that has the array's type: the node itself at a greater offset.
pcode_t* _fold_into_variable(pcode_t* address, pcode_t* index) {
    pcode_t* var = address->left;
    address->left = nullptr;
    _free_tree(address);
    const int32_t i = get_signed_constant_value(
        do_convert_constant_type(index->value.constant, INT_TYPE));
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

bool _is_signed(basetype_t t) {
    return t == CHAR_TYPE || t == INT_TYPE || t == SHORT_TYPE || t == LONG_TYPE;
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
    if (is_reference_opcode(a->opcode) && a->left && a->left->opcode == I_VARIABLE &&
        is_pcode_array(a->left) && _is_int_constant(b))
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
        free_type(&element);
        if (size % 2) {
            // A word address cannot hold the odd byte address of every other
            // element; refused rather than read from the wrong place.
            yyerror("elements of odd size in program memory cannot be reached through a word pointer");
            // Element 0 stands in, for what follows.
            _free_tree(b);
            b = new_constant_pcode(new_signed_constant(0), lineno);
            if (is_reference_opcode(a->opcode) && a->left && a->left->opcode == I_VARIABLE &&
                is_pcode_array(a->left))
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
