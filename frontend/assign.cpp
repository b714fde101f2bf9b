// Assignment and compound assignment.
#include "frontend/assign.h"

#include <vector>

#include "driver/cerror.h"
#include "frontend/compare.h"
#include "frontend/conexpr.h"
#include "frontend/convert.h"
#include "frontend/cparse.tab.h"  // the parser's operator token codes
#include "frontend/ilayer.h"
#include "frontend/inter.h"
#include "frontend/pointers.h"
#include "frontend/size.h"

namespace {

void _free_tree(pcode_t* p) {
    if (!p) return;
    p->x.next = nullptr;
    free_pcode_value(p);
}

// The type a value has when stored: an array decays to a pointer to its
// first element.
type_t _value_type(const pcode_t* p) {
    type_t t;
    get_pcode_type(&t, p);
    if (is_type_array(&t)) get_first_declarator(t.declarator_list)->type = POINTER_DECLARATOR;
    return t;
}

bool _same_place(const type_t* a, const type_t* b) {
    // Functions all live in program memory: the records of two function
    // pointers describe the value returned, however each came to be typed
    // (a function's own type, or a declarator popped off a table of them).
    if (is_type_function_pointer(a) && is_type_function_pointer(b)) return true;
    return a->location == b->location && a->range == b->range;
}

bool _is_side_effect(iopcode_t op) {
    return (op >= I_PREINC8U && op <= I_PSTDECF) || op == I_CALL || op == I_ICALL || (op >= I_MOV8 && op <= I_MOV32) ||
           (op >= I_LD8_RAM8 && op <= I_LD32_ROM16) || (op >= I_SETBITF && op <= I_SETBITF_RAM16);
}

// The compound assignment tokens and the operator each applies.
int _compound_operator(int op) {
    switch (op) {
    case MUL_ASSIGN: return '*';
    case DIV_ASSIGN: return '/';
    case MOD_ASSIGN: return '%';
    case ADD_ASSIGN: return '+';
    case SUB_ASSIGN: return '-';
    case SHL_ASSIGN: return SHIFT_LEFT;
    case SHR_ASSIGN: return SHIFT_RIGHT;
    case AND_ASSIGN: return '&';
    case XOR_ASSIGN: return '^';
    case OR_ASSIGN: return '|';
    default: return 0;
    }
}

// A copy of a tree whose temporary registers (a call's result, *f() += 1)
// stay shared: a register node is the statement's, which gives it its slot
// and frees it, so a copy of one would have no slot and never be freed.
pcode_t* _copy_sharing_registers(pcode_t* p, unsigned lineno) {
    if (!p) return nullptr;
    if (p->opcode >= I_REG8 && p->opcode <= I_REG32) return p;
    // copy_pcode copies the kids too: it is given the node alone.
    pcode_t* left = p->left;
    pcode_t* right = p->right;
    p->left = p->right = nullptr;
    pcode_t* n = copy_pcode(p, lineno);
    p->left = left;
    p->right = right;
    n->left = _copy_sharing_registers(left, lineno);
    n->right = _copy_sharing_registers(right, lineno);
    return n;
}

// The destination of a compound assignment is read and then stored, so it is
// needed twice.  Its address is evaluated once: an address with side effects
// (*p++ += 1, a[f()] |= 4) goes into a temporary first, and the read and the
// store both go through the temporary.  Returns the tree for the store; `dst`
// becomes the tree for the read.
pcode_t* _second_destination(pcode_t* dst, unsigned lineno) {
    const bool through_address =
        is_rd_opcode(dst->opcode) || dst->opcode == I_GETBITF_RAM8 || dst->opcode == I_GETBITF_RAM16;
    if (!through_address || is_pcode_free_of_side_effects(dst->left)) return _copy_sharing_registers(dst, lineno);
    pcode_t* reg = save_in_temporary(dst->left, lineno);
    // Read and store share the register node, as every use of a temporary does.
    dst->left = nullptr;
    pcode_t* store = copy_pcode(dst, lineno);
    dst->left = reg;
    store->left = reg;
    return store;
}

}  // namespace

pcode_t* save_in_temporary(pcode_t* value, unsigned lineno) {
    const unsigned size = SizeofExpression(value);
    pcode_t* alloc = intAllocTemp(size);
    pcode_t* reg = alloc->left;
    copy_pcode_type(reg, value);
    pcode_t* save = new_pcode(find_iopcode("I_MOV" + std::to_string(size * 8)), reg, value, lineno);
    copy_pcode_type(save, value);
    intEmitTree(save);
    return reg;
}

bool is_pcode_free_of_side_effects(const pcode_t* p) {
    std::vector<const pcode_t*> stack{p};
    while (!stack.empty()) {
        const pcode_t* n = stack.back();
        stack.pop_back();
        if (!n) continue;
        if (_is_side_effect(n->opcode)) return false;
        stack.push_back(n->left);
        stack.push_back(n->right);
    }
    return true;
}

int can_assign_pcode_to_type(const type_t* dst, const pcode_t* src, int const_matters) {
    if (const_matters && is_type_const_qualified(dst)) return 0;
    type_t s = _value_type(src);
    int ok = 0;
    if (is_type_arithmetic(dst) && is_type_arithmetic(&s)) {
        ok = 1;
    } else if (is_type_suedef(dst) && is_type_suedef(&s)) {
        ok = are_suedefs_compatible(dst->SUE_def, s.SUE_def);
    } else if (is_type_pointer(dst) && is_type_pointer(&s)) {
        // Compatible pointers, or a void pointer on either side, into the
        // same memory and reach.
        ok = _same_place(dst, &s) &&
             (are_pointer_types_compatible(dst, &s) || is_type_void_pointer(dst) || is_type_void_pointer(&s));
    } else if (is_type_pointer(dst) && is_pcode_null_constant(src)) {
        ok = 1;
    }
    free_type(&s);
    return ok;
}

// An integer constant stored into a narrower integer loses bits.  A value
// whose bits fit the width, read signed or unsigned, is taken as meant: 0xFF
// into a char and -1 into an unsigned char are written on purpose.
static void _check_constant_fits(basetype_t to, const pcode_t* src) {
    if (!is_pcode_constant(src) || !is_integral_constant(src->value.constant)) return;
    if (to < CHAR_TYPE || to > UNSIGNED_LONG_TYPE) return;
    const unsigned bits = nbits_in_type(to);
    const constant_t c = src->value.constant;
    const int64_t v = c.type == UNSIGNED_LONG_TYPE || c.type == UNSIGNED_TYPE || c.type == UNSIGNED_SHORT_TYPE ||
                              c.type == UNSIGNED_CHAR_TYPE
                          ? static_cast<int64_t>(get_integral_constant_value(c))
                          : static_cast<int64_t>(get_signed_constant_value(c));
    if (v < -(int64_t{1} << (bits - 1)) || v > (int64_t{1} << bits) - 1) {
        const constant_t kept = do_convert_constant_type(c, to);
        const bool is_signed = to == CHAR_TYPE || to == INT_TYPE || to == SHORT_TYPE || to == LONG_TYPE;
        type_t t{};
        t.basetype = to;
        post_error(2101, static_cast<long long>(v), describe_type(&t).c_str(),
                   static_cast<long long>(is_signed ? get_signed_constant_value(kept)
                                                    : static_cast<int64_t>(get_integral_constant_value(kept))));
    }
}

pcode_t* do_operand_conversion_for_assignment(const type_t* dst, pcode_t* src) {
    if (is_pcode_array(src)) src = convert_array_to_pointer(src);
    // A structure met through its address (*p, p->inner, a[i]) is read as a
    // whole; one too large to read stays the reference, and the caller
    // reports its size.
    if (is_type_suedef(dst) && src->structure_reference_flag) {
        src = read_structure_reference(src, src->lineno);
        if (src->structure_reference_flag) return src;
    }
    if (is_type_arithmetic(dst) && is_pcode_arithmetic(src)) {
        _check_constant_fits(dst->basetype, src);
        return do_cast_arithmetic_expression(src, dst->basetype);
    }
    if (is_type_pointer(dst) && !is_pcode_pointer(src) && is_pcode_null_constant(src)) {
        const bool byte = get_type_pointer_type(dst) == RAM8_POINTER;
        pcode_t* zero =
            new_constant_pcode(byte ? new_unsigned_constant(0) : constant_t{UNSIGNED_TYPE, {}}, src->lineno);
        _free_tree(src);
        return zero;
    }
    if ((is_type_suedef(dst) && is_pcode_suedef(src)) || (is_type_pointer(dst) && is_pcode_pointer(src))) return src;
    yywarning("<INTERNAL>incompatible operands in assignment operand conversion");
    post_error(1097, describe_pcode_type(src).c_str(), describe_type(dst).c_str());
    return src;
}

pcode_t* do_assignment(pcode_t* dst, pcode_t* src, int const_matters) {
    type_t dtype;
    get_pcode_type(&dtype, dst);
    if (!can_assign_pcode_to_type(&dtype, src, const_matters)) {
        post_error(1097, describe_pcode_type(src).c_str(), describe_type(&dtype).c_str());
        free_type(&dtype);
        _free_tree(dst);
        src->lvalue_flag = 0;
        return src;
    }
    // A structure stored through its address is a store through the
    // pointer, as for any object read through one.
    if (is_type_suedef(&dtype)) dst = read_structure_reference(dst, dst->lineno);
    src = do_operand_conversion_for_assignment(&dtype, src);
    free_type(&dtype);

    pcode_t* r;
    if (is_rd_opcode(dst->opcode)) {
        // A read through a pointer becomes the store through it.
        dst->opcode = static_cast<iopcode_t>(dst->opcode + (I_LD8_RAM8 - I_RD8_RAM8));
        dst->right = src;
        r = dst;
    } else if (is_pcode_bitfield(dst)) {
        dst->opcode = static_cast<iopcode_t>(dst->opcode + (I_SETBITF - I_GETBITF));
        dst->right = src;
        r = dst;
    } else {
        unsigned size = SizeofExpression(dst);
        if (size < 1 || size > 4) {
            post_error(1062);
            _free_tree(dst);
            src->lvalue_flag = 0;
            return src;
        }
        r = new_pcode(find_iopcode("I_MOV" + std::to_string(size * 8)), dst, src, dst->lineno);
        copy_pcode_type(r, dst);
    }
    r->lvalue_flag = 0;
    return r;
}

pcode_t* do_step_as_assignment(pcode_t* obj, int op, int post) {
    const unsigned lineno = obj->lineno;
    pcode_t* one = new_constant_pcode(new_unsigned_constant(1), lineno);
    if (!post) return assignment_expression(obj, one, op == '+' ? ADD_ASSIGN : SUB_ASSIGN);
    // The old value goes into a temporary, which the object is then stored
    // from; the temporary is the expression's value.
    const unsigned size = SizeofExpression(obj);
    pcode_t* store = _second_destination(obj, lineno);
    pcode_t* reg = intAllocTemp(size)->left;
    copy_pcode_type(reg, obj);
    pcode_t* save = new_pcode(find_iopcode("I_MOV" + std::to_string(size * 8)), reg, obj, lineno);
    copy_pcode_type(save, obj);
    save->lvalue_flag = 0;
    intEmitTree(save);
    reg->lvalue_flag = 0;
    intEmitTree(do_assignment(store, do_additive_expression(reg, one, op, 0, lineno), 1));
    return reg;
}

pcode_t* assignment_expression(pcode_t* dst, pcode_t* src, int op) {
    const int arith = _compound_operator(op);
    if (op != '=' && !arith) post_error(999, "assignment_expression called with non-assignment operator");
    if (!dst->lvalue_flag) {
        post_error(1044);
        _free_tree(src);
        return dst;
    }
    if (op == '=') return do_assignment(dst, src, 1);

    const unsigned lineno = dst->lineno;
    pcode_t* store = _second_destination(dst, lineno);
    pcode_t* value;
    switch (arith) {
    case '*':
    case '/':
    case '%': value = do_multiplicative_expression(dst, src, arith, lineno); break;
    case '+':
    case '-':
        // Pointer += and -= step by whole elements.
        value = do_additive_expression(dst, src, arith, 0, lineno);
        break;
    case SHIFT_LEFT:
    case SHIFT_RIGHT: value = do_shift_expression(dst, src, arith, lineno); break;
    default: value = do_binary_bitwise_expression(dst, src, arith); break;
    }
    return do_assignment(store, value, 1);
}
