// Expressions: typed pcode trees in the target's own widths.  No operand is
// promoted: two chars combine in 8 bits, and a constant keeps the smallest
// type that holds it.
#include "frontend/inter.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "driver/cerror.h"
#include "driver/label.h"
#include "frontend/assign.h"
#include "frontend/cast.h"
#include "frontend/compare.h"
#include "frontend/conexpr.h"
#include "frontend/convert.h"
#include "frontend/cparse.tab.h"  // logical_t and the operator token codes
#include "frontend/ilayer.h"
#include "frontend/pointers.h"
#include "frontend/size.h"

namespace {

// ---------------------------------------------------------------------------
// Small helpers.

void _free_tree(pcode_t* p) {
    if (!p) return;
    p->x.next = nullptr;
    free_pcode_value(p);
}

bool _is_int_constant(const pcode_t* p) {
    return p->opcode == I_CONSTANT8 || p->opcode == I_CONSTANT16 || p->opcode == I_CONSTANT32;
}

bool _is_arith_constant(const pcode_t* p) { return is_pcode_constant(p) && is_pcode_arithmetic(p); }

// The constant's value compared with a small integer, in its own type.
bool _constant_equals(const pcode_t* p, int v) {
    if (!_is_arith_constant(p)) return false;
    const constant_t& c = p->value.constant;
    if (is_float_constant(c)) return get_float_constant_value(c) == static_cast<float>(v);
    return get_signed_constant_value(c) == v || (v >= 0 && get_integral_constant_value(c) == static_cast<uint32_t>(v));
}

pcode_t* _constant(constant_t c, unsigned lineno) { return new_constant_pcode(c, lineno); }

pcode_t* _zero_of(basetype_t t, unsigned lineno) {
    return _constant(do_convert_constant_type(new_unsigned_constant(0), t), lineno);
}

// Arrays in value position stand for the address of their first element.
pcode_t* _decay(pcode_t* p) { return is_pcode_array(p) ? convert_array_to_pointer(p) : p; }

// Folds two constants with a folding function; the result is a new constant
// node and both operands are freed.
pcode_t* _fold(pcode_t* op1, pcode_t* op2, constant_t (*fn)(constant_t, constant_t, int), int op, unsigned lineno) {
    constant_t c = fn(op1->value.constant, op2->value.constant, op);
    _free_tree(op1);
    _free_tree(op2);
    return _constant(c, lineno);
}

pcode_t* _binary_node(iopcode_t opcode, pcode_t* l, pcode_t* r, basetype_t type, unsigned lineno) {
    pcode_t* n = new_pcode(opcode, l, r, lineno);
    n->basetype = type;
    return n;
}

// Errors leave the left operand as the result so that parsing goes on.
pcode_t* _refuse(pcode_t* op1, pcode_t* op2) {
    _free_tree(op2);
    op1->lvalue_flag = 0;
    return op1;
}

// Reports that do not apply to operands that are never evaluated.
void _report_live(unsigned id) {
    if (!intGetIgnoreExpressionFlag()) post_error(id);
}

// The type a pointer node points at: its own pointer level (the last of the
// leading run of pointer declarators, which carries the pointer's own
// attributes) removed.  Free with free_type.
type_t _pointee_type(const pcode_t* p) {
    type_t t;
    get_pcode_type(&t, p);
    declarator_t* own = get_first_declarator(t.declarator_list);
    for (auto* n = static_cast<declarator_t*>(list_next(own)); n && n->type == POINTER_DECLARATOR;
         n = static_cast<declarator_t*>(list_next(n)))
        own = n;
    list_remove(t.declarator_list, own);
    if (t.declarator_list->count == 0) free_type(&t);
    return t;
}

// The size a pointer steps by.
unsigned _element_size(const pcode_t* p) {
    type_t t = _pointee_type(p);
    unsigned size = SizeofType(&t);
    free_type(&t);
    return size;
}

// ---------------------------------------------------------------------------
// Comparisons and their opposites.

const char* const kComparisonFamilies[] = {"LTE", "GTE", "LT", "GT", "EQ", "NE"};
const char* const kOppositeFamilies[] = {"GT", "LT", "GTE", "LTE", "NE", "EQ"};

// The opposite comparison of every comparison opcode (EQ and NE, LT and GTE,
// GT and LTE swap, keeping width and sign), I_NOP for other opcodes and for
// the float orderings; derived from the opcode names.
iopcode_t _opposite_comparison(iopcode_t op) {
    static const auto table = [] {
        std::array<iopcode_t, I_OPCODE_ENDVAL + 1> t;
        t.fill(I_NOP);
        for (int o = I_NOP; o < I_OPCODE_ENDVAL; ++o) {
            std::string name = get_iopcode_name(o) + 2;  // past "I_"
            std::string prefix;
            if (name[0] == 'F') {
                prefix = "F";
                name = name.substr(1);
            }
            for (int f = 0; f < 6; ++f) {
                const std::string fam = kComparisonFamilies[f];
                if (name.compare(0, fam.size(), fam) != 0) continue;
                const std::string rest = name.substr(fam.size());
                // A float ordering has no opposite: with a NaN both a < b
                // and a >= b are false, so its negation stays a negation.
                const bool ok = prefix == "F" ? rest.empty() && f >= 4
                                              : (rest == "8U" || rest == "8S" || rest == "16U" || rest == "16S" ||
                                                 rest == "24" || rest == "32U" || rest == "32S");
                if (ok) t[o] = find_iopcode("I_" + prefix + kOppositeFamilies[f] + rest);
                break;
            }
        }
        return t;
    }();
    return op <= I_OPCODE_ENDVAL ? table[op] : I_NOP;
}

bool _is_comparison(const pcode_t* p) { return _opposite_comparison(p->opcode) != I_NOP; }

// A logical not by the size of the value (a floating value by its own test,
// so that -0.0 counts as zero).
pcode_t* _logical_not_node(pcode_t* p) {
    unsigned size = SizeofExpression(p);
    iopcode_t op;
    if (is_pcode_arithmetic(p) && p->basetype >= FLOAT_TYPE)
        op = I_LNOTF;
    else
        op = size == 1 ? I_LNOT8 : size == 2 ? I_LNOT16 : size == 3 ? I_LNOT24 : I_LNOT32;
    TAV_ASSERT(size >= 1 && size <= 4);
    pcode_t* n = new_pcode(op, p, nullptr, p->lineno);
    n->basetype = const_result_type('!', p->basetype, NO_TYPE);
    return n;
}

// !!p for a floating value: its own test against zero twice negated.
pcode_t* _float_truth(pcode_t* p) {
    if (!is_pcode_arithmetic(p) || p->basetype < FLOAT_TYPE) return p;
    pcode_t* n = new_pcode(I_LNOT8, _logical_not_node(p), nullptr, p->lineno);
    n->basetype = UNSIGNED_CHAR_TYPE;
    return n;
}

// The test of a jump taken when `p` is false.  The 24-bit orderings are
// wrapped rather than swapped, as the code generator tests them only one way.
pcode_t* _invert_condition(pcode_t* p) {
    const bool rel24 = p->opcode == I_LT24 || p->opcode == I_GT24 || p->opcode == I_LTE24 || p->opcode == I_GTE24;
    if (_is_comparison(p) && !rel24) {
        p->opcode = _opposite_comparison(p->opcode);
        return p;
    }
    return _logical_not_node(p);
}

// Undoes _invert_condition on the test it made from `original`.
pcode_t* _revert_condition(pcode_t* test, pcode_t* original) {
    if (test == original) {
        test->opcode = _opposite_comparison(test->opcode);
        return test;
    }
    test->left = nullptr;
    _free_tree(test);
    return original;
}

// ---------------------------------------------------------------------------
// Pointer arithmetic.

// pointer op index, for '+' and '-'.
pcode_t* _pointer_offset(pcode_t* ptr, pcode_t* index, int op, int no_size_promotion_flag, unsigned lineno) {
    // The sum is a new value even where it is the same node (p + 0, or a
    // constant offset folded into a named array's address).
    ptr->decayed_flag = 0;
    const pointer_type_t kind = get_pcode_pointer_type(ptr);
    const unsigned size = _element_size(ptr);
    // Program memory behind a 16-bit pointer is counted in words.
    const unsigned scale = no_size_promotion_flag ? 1 : kind == ROM16_POINTER ? size / 2 : size;
    const int sign = op == '-' ? -1 : 1;
    // A word address cannot hold the odd byte address of every other element
    // of odd size; only a constant offset from a named object stays exact.
    if (kind == ROM16_POINTER && !no_size_promotion_flag && size % 2 &&
        !(_is_int_constant(index) && is_reference_opcode(ptr->opcode) && ptr->left && ptr->left->opcode == I_VARIABLE))
        yyerror("elements of odd size in program memory cannot be reached through a word pointer");

    if (_is_int_constant(index)) {
        const int64_t value = get_signed_constant_value(do_convert_constant_type(
            index->value.constant,
            is_pcode_integral(index) && (index->basetype == UNSIGNED_LONG_TYPE) ? UNSIGNED_LONG_TYPE : LONG_TYPE));
        if (value == 0) {
            _free_tree(index);
            return ptr;
        }
        // The address of a named object with a constant index folds into the
        // object's byte offset, computed exactly.
        if (is_reference_opcode(ptr->opcode) && ptr->left && ptr->left->opcode == I_VARIABLE) {
            const int64_t bytes = value * (no_size_promotion_flag ? 1 : size);
            // Offsets wrap like addresses rather than overflow.
            ptr->left->value.offset =
                static_cast<int>(static_cast<uint32_t>(ptr->left->value.offset) + static_cast<uint32_t>(sign * bytes));
            _free_tree(index);
            return ptr;
        }
        const int64_t scaled = value * scale;
        // An address constant plus a constant is a constant address.
        if (_is_int_constant(ptr)) {
            const_begin_unevaluated();
            constant_t c = const_additive_expr(
                ptr->value.constant,
                do_convert_constant_type(new_signed_constant(static_cast<int32_t>(scaled)), ptr->value.constant.type),
                op);
            const_end_unevaluated();
            ptr->value.constant = c;
            _free_tree(index);
            return ptr;
        }
        // p + c1 + c2 is p + (c1 + c2) while the sum fits the index type.
        if (is_additive_opcode(ptr->opcode) && ptr->right && _is_int_constant(ptr->right) && is_pcode_pointer(ptr) &&
            !is_pcode_pointer(ptr->right)) {
            const bool same = (op == '-') == (ptr->opcode >= I_SUB8U && ptr->opcode <= I_SUB24ROM);
            const int64_t old = get_integral_constant_value(ptr->right->value.constant);
            const int64_t sum = same ? old + scaled : old - scaled;
            const basetype_t rt = ptr->right->basetype;
            const int64_t max = nbits_in_type(rt) == 8 ? 255 : nbits_in_type(rt) == 16 ? 65535 : 0xFFFFFFFFll;
            if (sum >= 0 && sum <= max) {
                ptr->right->value.constant =
                    do_convert_constant_type(new_unsigned_constant(static_cast<uint32_t>(sum)), rt);
                _free_tree(index);
                return ptr;
            }
        }
    }

    // RAM pointers take 8-bit indices, keeping the index's sign for scaling.
    if ((kind == RAM8_POINTER || kind == RAM16_POINTER) && is_pcode_integral(index)) {
        const bool is_signed = index->basetype == CHAR_TYPE || index->basetype == INT_TYPE ||
                               index->basetype == SHORT_TYPE || index->basetype == LONG_TYPE;
        index = do_cast_arithmetic_expression(index, is_signed ? CHAR_TYPE : UNSIGNED_CHAR_TYPE);
    }
    // Scaling a constant index, and adding to a constant address, wrap as
    // addresses do: such a fold is the compiler's own, with nothing to
    // report (nq[-1] scales -1 in the index's byte).
    const_begin_unevaluated();
    if (scale != 1)
        index = do_multiplicative_expression(index, _constant(new_unsigned_constant(scale), lineno), '*', lineno);
    const_end_unevaluated();
    static const char* const kFamilies[][2] = {{nullptr, nullptr},
                                               {"I_ADD8U", "I_SUB8U"},
                                               {"I_ADD16RAM", "I_SUB16RAM"},
                                               {"I_ADD16ROM", "I_SUB16ROM"},
                                               {"I_ADD24ROM", "I_SUB24ROM"}};
    const basetype_t index_type = kind == RAM8_POINTER || kind == RAM16_POINTER ? UNSIGNED_CHAR_TYPE : UNSIGNED_TYPE;
    index = do_cast_arithmetic_expression(index, index_type);
    pcode_t* n = new_pcode(find_iopcode(kFamilies[kind][op == '-']), ptr, index, lineno);
    copy_pcode_type(n, ptr);
    return n;
}

// p1 - p2 for two pointers of one type: the number of elements between them,
// signed.
pcode_t* _pointer_difference(pcode_t* p1, pcode_t* p2, unsigned lineno) {
    const pointer_type_t kind = get_pcode_pointer_type(p1);
    const unsigned size = _element_size(p1);
    iopcode_t op;
    basetype_t type;
    unsigned divisor;
    switch (kind) {
    case RAM8_POINTER: op = I_SUB8S, type = CHAR_TYPE, divisor = size; break;
    case RAM16_POINTER: op = I_SUB16S, type = INT_TYPE, divisor = size; break;
    case ROM16_POINTER:
        // A word pointer steps by half the element size (see _pointer_offset).
        op = I_SUB16S, type = INT_TYPE, divisor = size / 2;
        break;
    default:
        // A byte pointer into program memory points at one-byte objects.
        op = I_DIFF24ROM, type = INT_TYPE, divisor = 1;
        break;
    }
    pcode_t* diff = _binary_node(op, p1, p2, type, lineno);
    diff->location = RAM_LOCATION;
    if (divisor <= 1) return diff;
    // The division is signed: &a[1] - &a[3] is -2.  A divisor beyond a signed
    // char needs the difference in 16 bits.
    if (divisor > 127 && type == CHAR_TYPE) {
        diff = do_cast_arithmetic_expression(diff, INT_TYPE);
        type = INT_TYPE;
    }
    constant_t d = do_convert_constant_type(new_unsigned_constant(divisor), type);
    return do_multiplicative_expression(diff, _constant(d, lineno), '/', lineno);
}

// ---------------------------------------------------------------------------
// Dead operands.

std::vector<pcode_t*> dead_marks;  // open dead operands of decided && and ||
int dead_depth = 0;                // open dead operands of every kind (&&, ||, ?:)

pcode_t* _last_tree() {
    list_t* l = intGetCodeList();
    if (!l) return nullptr;
    auto** slot = static_cast<pcode_t**>(list_last(l));
    return slot ? *slot : nullptr;
}

// Frees a dropped tree without the register nodes of temporaries that stay
// allocated.
void _free_dropped(pcode_t* p, const std::unordered_set<pcode_t*>& kept) {
    if (!p || kept.count(p)) return;
    std::vector<pcode_t*> stack{p};
    std::unordered_set<pcode_t*> seen;
    while (!stack.empty()) {
        pcode_t* n = stack.back();
        stack.pop_back();
        if (!seen.insert(n).second) continue;
        for (pcode_t** child : {&n->left, &n->right}) {
            if (!*child) continue;
            if (kept.count(*child))
                *child = nullptr;
            else
                stack.push_back(*child);
        }
    }
    _free_tree(p);
}

// ---------------------------------------------------------------------------
// Increment and decrement.

pcode_t* _step(pcode_t* p, const char* family) {
    if (!p->lvalue_flag) {
        post_error(1044);
        return p;
    }
    if (!is_pcode_scalar(p) || is_pcode_array(p)) {
        post_error(1080);
        return p;
    }
    if (is_pcode_const_qualified(p)) {
        post_error(1008);
        return p;
    }
    // No node steps a field in place, nor gives the new value of a float
    // stepped through a pointer: a store of the object plus or minus one.
    const std::string f = family;
    const bool post = f.compare(0, 3, "PST") == 0;
    const bool floating = is_pcode_arithmetic(p) && !is_pcode_integral(p);
    if (is_pcode_bitfield(p) || (floating && !post && is_rd_opcode(p->opcode)))
        return do_step_as_assignment(p, f.find("INC") != std::string::npos ? '+' : '-', post);
    pcode_t* n;
    if (is_pcode_pointer(p)) {
        static const char* const kSteps[] = {nullptr, "8RAM", "16RAM", "16ROM", "24ROM"};
        n = new_pcode(find_iopcode(std::string("I_") + family + kSteps[get_pcode_pointer_type(p)]), p, nullptr,
                      p->lineno);
        // A word pointer into program memory steps in words, as in p + 1.
        const unsigned size = _element_size(p);
        const bool words = get_pcode_pointer_type(p) == ROM16_POINTER;
        if (words && size % 2)
            yyerror("elements of odd size in program memory cannot be reached through a word pointer");
        n->increment_size = words ? size / 2 : size;
    } else {
        // The floating forms end in F (I_PREINCF), unlike the arithmetic ones (I_FADD).
        const std::string suffix = arithmetic_opcode_suffix(p->basetype);
        n = new_pcode(find_iopcode(std::string("I_") + family + suffix), p, nullptr, p->lineno);
        n->increment_size = 1;
    }
    copy_pcode_type(n, p);
    return n;
}

// ---------------------------------------------------------------------------
// && and ||.

struct logical_rule {
    int op;              // LOGICAL_AND or LOGICAL_OR
    bool decided_value;  // the value a constant left operand decides the result with
};

const logical_rule kAnd = {LOGICAL_AND, false}, kOr = {LOGICAL_OR, true};

pcode_t* _emit_label(symbol_t* label, unsigned lineno) {
    pcode_t* n = new_pcode(I_LABEL, nullptr, nullptr, lineno);
    n->label = label;
    label->destination = n;
    intEmitTree(n);
    return n;
}

void _emit_jump(iopcode_t op, pcode_t* test, symbol_t* label, unsigned lineno) {
    pcode_t* n = new_pcode(op, test, nullptr, lineno);
    n->destination = label;
    n->origin = ORIGIN_GOTO;
    intEmitTree(n);
}

void _emit_store_truth(pcode_t* reg, int value, unsigned lineno) {
    pcode_t* n = new_pcode(I_MOV8, reg, _constant(new_unsigned_constant(value), lineno), lineno);
    n->basetype = UNSIGNED_CHAR_TYPE;
    intEmitTree(n);
}

pcode_t* _logical_leftside(const logical_rule& rule, pcode_t* p, logical_t* data, unsigned lineno) {
    *data = logical_t{};
    p = _decay(p);
    if (!is_pcode_scalar(p)) {
        // Go on as if the operand left the result open.
        post_error(1080);
        _free_tree(p);
        p = _constant(new_unsigned_constant(rule.decided_value ? 0 : 1), lineno);
    }
    if (_is_arith_constant(p) || _is_int_constant(p)) {
        data->is_constant_flag = 1;
        const bool value = const_is_true(p->value.constant);
        _free_tree(p);
        if (value == rule.decided_value) {
            data->resultnode = _constant(new_unsigned_constant(value ? 1 : 0), lineno);
            dead_marks.push_back(begin_dead_operand());
        }
        return data->resultnode;
    }
    p = _float_truth(p);
    data->leftcondition = p;
    // && jumps past the right operand when the left is false, || when it is
    // true; the destination is set once the right operand is known.
    pcode_t* test = rule.op == LOGICAL_AND ? _invert_condition(p) : p;
    data->leftifnode = new_pcode(I_IF, test, nullptr, lineno);
    intEmitTree(data->leftifnode);
    return nullptr;
}

pcode_t* _logical_rightside(const logical_rule& rule, pcode_t* p, logical_t* data, unsigned lineno) {
    p = _decay(p);
    if (!is_pcode_scalar(p)) {
        post_error(1080);
        _free_tree(p);
        p = _constant(new_unsigned_constant(0), lineno);
    }
    if (data->is_constant_flag) {
        if (data->resultnode) {
            pcode_t* mark = dead_marks.back();
            dead_marks.pop_back();
            end_dead_operand(mark, p);
            return data->resultnode;
        }
        // 1 && x and 0 || x are x as a truth value.
        pcode_t* zero =
            is_pcode_arithmetic(p) ? _zero_of(p->basetype, lineno) : _constant(new_unsigned_constant(0), lineno);
        data->resultnode = do_equality_expression(p, zero, NOT_EQUAL, lineno);
        return data->resultnode;
    }

    pcode_t* left = data->leftcondition;
    if (_last_tree() == data->leftifnode) {
        // The right operand emitted nothing: one node evaluates both.
        intRemoveTree(data->leftifnode);
        pcode_t* test = data->leftifnode->left;
        data->leftifnode->left = nullptr;
        _free_tree(data->leftifnode);
        data->leftifnode = nullptr;
        if (rule.op == LOGICAL_AND) left = _revert_condition(test, left);
        p = _float_truth(p);
        data->resultnode = _binary_node(rule.op == LOGICAL_AND ? I_LAND : I_LOR, left, p,
                                        const_result_type(rule.op, left->basetype, p->basetype), lineno);
        return data->resultnode;
    }

    // Control flow: the temporary gets 1 or 0.
    //   &&:  IF !left -> F; right's trees; IF right -> T; F: t = 0; GOTO E; T: t = 1; E:
    //   ||:  IF left -> T;  right's trees; IF right -> T;    t = 0; GOTO E; T: t = 1; E:
    pcode_t* alloc = intAllocTemp(1);
    data->allocreg = alloc;
    data->reg = alloc->left;
    data->reg->basetype = const_result_type(rule.op, left->basetype, p->basetype);
    symbol_t* t = newtemp_label(nullptr);
    symbol_t* e = newtemp_label(nullptr);
    _emit_jump(I_IF, _float_truth(p), t, lineno);
    if (rule.op == LOGICAL_AND) {
        data->leftifnode->destination = newtemp_label(nullptr);
        _emit_label(data->leftifnode->destination, lineno);
    } else {
        data->leftifnode->destination = t;
    }
    _emit_store_truth(data->reg, 0, lineno);
    _emit_jump(I_GOTO, nullptr, e, lineno);
    _emit_label(t, lineno);
    _emit_store_truth(data->reg, 1, lineno);
    _emit_label(e, lineno);
    // The left operand lives on inside the jump's test.
    data->resultnode = data->reg;
    return data->resultnode;
}

}  // namespace

// ---------------------------------------------------------------------------
// Dead operands.

pcode_t* begin_dead_operand() {
    pcode_t* mark = _last_tree();
    ++dead_depth;
    intSetIgnoreExpressionFlag(1);
    const_begin_unevaluated();
    return mark;
}

void end_dead_operand(pcode_t* mark, pcode_t* value) {
    const_end_unevaluated();
    // Outer dead operands keep the flag up.
    if (dead_depth > 0) --dead_depth;
    intSetIgnoreExpressionFlag(dead_depth > 0);
    list_t* l = intGetCodeList();
    std::vector<pcode_t*> dropped;
    std::unordered_set<pcode_t*> kept;
    if (l) {
        // Walk back to the mark.  Allocations of temporaries stay, as the
        // statement's end frees every temporary it allocated; so do labels,
        // which the function's labels still name (nothing jumps to them).
        for (auto** slot = static_cast<pcode_t**>(list_last(l)); slot && *slot != mark;) {
            auto** prev = static_cast<pcode_t**>(list_prev(slot));
            pcode_t* tree = *slot;
            if (tree->opcode >= I_ALLOCREG8 && tree->opcode <= I_ALLOCREG32) {
                kept.insert(tree->left);
            } else if (tree->opcode == I_LABEL) {
            } else {
                dropped.push_back(tree);
                list_remove(l, slot);
            }
            slot = prev;
        }
    }
    for (pcode_t* tree : dropped) _free_dropped(tree, kept);
    _free_dropped(value, kept);
}

// ---------------------------------------------------------------------------
// Binary operators.

pcode_t* do_multiplicative_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno) {
    op1 = _decay(op1);
    op2 = _decay(op2);
    if (!is_pcode_arithmetic(op1) || !is_pcode_arithmetic(op2)) {
        post_error(1070, op);
        return _refuse(op1, op2);
    }
    if (op == '%' && (!is_pcode_integral(op1) || !is_pcode_integral(op2))) {
        post_error(1072, op);
        return _refuse(op1, op2);
    }
    // The operands are converted first, so that x * 1.0 is a floating value
    // and c * 1L a long even when the identity is dropped.
    const basetype_t t = do_usual_arithmetic_conversions(&op1, &op2);
    if (_constant_equals(op2, 1)) {
        if (op != '%') {
            _free_tree(op2);
            return op1;
        }
        if (is_pcode_free_of_side_effects(op1)) {
            _free_tree(op1);
            _free_tree(op2);
            return _zero_of(t, lineno);
        }
    }
    if (_constant_equals(op2, 0)) {
        if (op == '*') {
            if (is_pcode_free_of_side_effects(op1)) {
                _free_tree(op1);
                _free_tree(op2);
                return _zero_of(t, lineno);
            }
        } else {
            _report_live(1017);
            return _refuse(op1, op2);
        }
    }
    if (is_pcode_constant(op1) && is_pcode_constant(op2)) return _fold(op1, op2, const_multiplicative_expr, op, lineno);
    const char* family = op == '*' ? "MUL" : op == '/' ? "DIV" : "MOD";
    return _binary_node(arithmetic_opcode(family, t), op1, op2, const_result_type(op, t, t), lineno);
}

pcode_t* do_additive_expression(pcode_t* op1, pcode_t* op2, int op, int no_size_promotion_flag, unsigned lineno) {
    op1 = _decay(op1);
    op2 = _decay(op2);
    const bool ptr1 = is_pcode_pointer(op1), ptr2 = is_pcode_pointer(op2);
    const bool arith1 = is_pcode_arithmetic(op1), arith2 = is_pcode_arithmetic(op2);

    if (arith1 && arith2) {
        const basetype_t t = do_usual_arithmetic_conversions(&op1, &op2);
        if (_constant_equals(op2, 0)) {
            _free_tree(op2);
            return op1;
        }
        if (is_pcode_constant(op1) && is_pcode_constant(op2)) return _fold(op1, op2, const_additive_expr, op, lineno);
        return _binary_node(arithmetic_opcode(op == '+' ? "ADD" : "SUB", t), op1, op2, const_result_type(op, t, t),
                            lineno);
    }
    // Pointer arithmetic needs the size of what is pointed at.
    if ((ptr1 && (is_pcode_void_pointer(op1) || is_pcode_function_pointer(op1))) ||
        (ptr2 && (is_pcode_void_pointer(op2) || is_pcode_function_pointer(op2)))) {
        post_error(1003);
        return _refuse(op1, op2);
    }
    if (op == '+') {
        if (ptr1 && is_pcode_integral(op2)) return _pointer_offset(op1, op2, '+', no_size_promotion_flag, lineno);
        if (ptr2 && is_pcode_integral(op1)) return _pointer_offset(op2, op1, '+', no_size_promotion_flag, lineno);
        post_error(ptr1 || ptr2 ? 1038 : 1003);
        return _refuse(op1, op2);
    }
    if (ptr1 && ptr2) {
        if (!are_pointers_compatible(op1, op2)) {
            post_error(1097, describe_pcode_type(op1).c_str(), describe_pcode_type(op2).c_str());
            return _refuse(op1, op2);
        }
        return _pointer_difference(op1, op2, lineno);
    }
    if (ptr1 && is_pcode_integral(op2)) return _pointer_offset(op1, op2, '-', no_size_promotion_flag, lineno);
    post_error(ptr1 ? 1038 : 1002);
    return _refuse(op1, op2);
}

pcode_t* do_shift_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno) {
    op1 = _decay(op1);
    op2 = _decay(op2);
    if (is_pcode_constant(op1) && is_pcode_constant(op2) && is_pcode_arithmetic(op1) && is_pcode_arithmetic(op2))
        return _fold(op1, op2, const_shift_expr, op, lineno);
    if (!is_pcode_integral(op1) || !is_pcode_integral(op2)) {
        post_error(1038);
        return _refuse(op1, op2);
    }
    const basetype_t t = const_result_type(op, op1->basetype, op2->basetype);
    if (_is_int_constant(op2)) {
        // A constant count is judged as the folder judges it, by its full
        // value: casting 256 to a count of 0 would keep the operand.
        const int64_t count = op2->basetype == UNSIGNED_LONG_TYPE
                                  ? static_cast<int64_t>(get_integral_constant_value(op2->value.constant))
                                  : get_signed_constant_value(op2->value.constant);
        if (count < 0) {
            if (!intGetIgnoreExpressionFlag()) post_error(1086);
            return _refuse(op1, op2);
        }
        if (count == 0) {
            _report_live(2001);
            return _refuse(op1, op2);
        }
        if (count > static_cast<int64_t>(nbits_in_type(op1->basetype))) {
            _report_live(2002);
            // A signed value shifted right keeps its sign in every bit: the
            // count is cut to the width below rather than the value to 0.
            const bool sign_fill = (op == SHIFT_RIGHT || op == SHR_ASSIGN) &&
                                   (t == CHAR_TYPE || t == INT_TYPE || t == SHORT_TYPE || t == LONG_TYPE);
            if (!sign_fill && is_pcode_free_of_side_effects(op1)) {
                _free_tree(op1);
                _free_tree(op2);
                return _zero_of(t, lineno);
            }
            _free_tree(op2);
            op2 = _constant(new_unsigned_constant(nbits_in_type(op1->basetype)), lineno);
        }
    }
    if (op2->basetype != CHAR_TYPE && op2->basetype != UNSIGNED_CHAR_TYPE)
        op2 = do_cast_arithmetic_expression(op2, UNSIGNED_CHAR_TYPE);
    const unsigned bits = nbits_in_type(op1->basetype);
    const std::string name =
        std::string(op == SHIFT_LEFT || op == SHL_ASSIGN ? "I_SHL" : "I_SHR") + std::to_string(bits);
    pcode_t* n = _binary_node(find_iopcode(name), op1, op2, t, lineno);
    return n;
}

int can_compare_pcode(const pcode_t* p1, const pcode_t* p2) {
    if (is_pcode_arithmetic(p1) && is_pcode_arithmetic(p2)) return 1;
    return is_pcode_pointer(p1) && is_pcode_pointer(p2) && are_pointers_compatible(p1, p2);
}

int can_compare_pcode_for_equality(const pcode_t* p1, const pcode_t* p2) {
    if (can_compare_pcode(p1, p2)) return 1;
    if (is_pcode_pointer(p1) && is_pcode_pointer(p2)) {
        return (is_pcode_void_pointer(p1) || is_pcode_void_pointer(p2)) &&
               get_pcode_pointer_type(p1) == get_pcode_pointer_type(p2) && p1->location == p2->location &&
               p1->range == p2->range;
    }
    return (is_pcode_pointer(p1) && is_pcode_null_constant(p2)) || (is_pcode_pointer(p2) && is_pcode_null_constant(p1));
}

pcode_t* do_relational_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno) {
    op1 = _decay(op1);
    op2 = _decay(op2);
    if (!can_compare_pcode(op1, op2)) {
        post_error(1097, describe_pcode_type(op1).c_str(), describe_pcode_type(op2).c_str());
        return _refuse(op1, op2);
    }
    static const char* const kFamily[] = {"LT", "GT", "LTE", "GTE"};
    const int f = op == '<' ? 0 : op == '>' ? 1 : op == LESS_EQUAL ? 2 : 3;
    if (is_pcode_constant(op1) && is_pcode_constant(op2)) return _fold(op1, op2, const_relational_expr, op, lineno);
    iopcode_t code;
    basetype_t t;
    if (is_pcode_arithmetic(op1)) {
        t = do_usual_arithmetic_conversions(&op1, &op2);
        code = arithmetic_opcode(kFamily[f], t);
    } else {
        // Addresses compare unsigned.
        static const char* const kWidth[] = {nullptr, "8U", "16U", "16U", "24"};
        t = UNSIGNED_CHAR_TYPE;
        code = find_iopcode(std::string("I_") + kFamily[f] + kWidth[get_pcode_pointer_type(op1)]);
    }
    return _binary_node(code, op1, op2, const_result_type(op, t, t), lineno);
}

pcode_t* do_equality_expression(pcode_t* op1, pcode_t* op2, int op, unsigned lineno) {
    op1 = _decay(op1);
    op2 = _decay(op2);
    if (!can_compare_pcode_for_equality(op1, op2)) {
        post_error(1097, describe_pcode_type(op1).c_str(), describe_pcode_type(op2).c_str());
        return _refuse(op1, op2);
    }
    if (is_pcode_constant(op1) && is_pcode_constant(op2)) return _fold(op1, op2, const_equality_expr, op, lineno);
    const char* family = op == EQUAL ? "EQ" : "NE";
    // x == 0 is !x.
    if (op == EQUAL && (_is_int_constant(op1) || _is_int_constant(op2)) &&
        (_constant_equals(op1, 0) || _constant_equals(op2, 0))) {
        pcode_t* zero = _is_int_constant(op2) && _constant_equals(op2, 0) ? op2 : op1;
        pcode_t* other = zero == op2 ? op1 : op2;
        _free_tree(zero);
        return _logical_not_node(other);
    }
    // A one-bit field compared with its set value (1, or -1 for a field
    // declared signed) is the bit itself.
    auto set_value = [](const pcode_t* f) { return f->basetype == CHAR_TYPE ? -1 : 1; };
    pcode_t* bit = nullptr;
    pcode_t* one = nullptr;
    if (is_pcode_bitfield(op1) && op1->bit_field.number_of_bits == 1 && _is_int_constant(op2) &&
        _constant_equals(op2, set_value(op1)))
        bit = op1, one = op2;
    else if (is_pcode_bitfield(op2) && op2->bit_field.number_of_bits == 1 && _is_int_constant(op1) &&
             _constant_equals(op1, set_value(op2)))
        bit = op2, one = op1;
    if (bit) {
        _free_tree(one);
        return op == EQUAL ? bit : _logical_not_node(bit);
    }
    if (is_pcode_arithmetic(op1) && is_pcode_arithmetic(op2)) {
        const basetype_t t = do_usual_arithmetic_conversions(&op1, &op2);
        return _binary_node(arithmetic_opcode(family, t), op1, op2, const_result_type(op, t, t), lineno);
    }
    // Pointers: a null constant takes the other operand's pointer type.
    if (!is_pcode_pointer(op1) || !is_pcode_pointer(op2)) {
        pcode_t*& null = is_pcode_pointer(op1) ? op2 : op1;
        const pcode_t* ptr = is_pcode_pointer(op1) ? op1 : op2;
        type_t pt;
        get_pcode_type(&pt, ptr);
        null = explicit_cast_expression(&pt, null);
        free_type(&pt);
    }
    static const char* const kWidth[] = {"8U", "16U", "24", "32U"};
    const unsigned size = SizeofExpression(op1);
    TAV_ASSERT(size >= 1 && size <= 4);
    return _binary_node(find_iopcode(std::string("I_") + family + kWidth[size - 1]), op1, op2,
                        const_result_type(op, NO_TYPE, NO_TYPE), lineno);
}

pcode_t* do_binary_bitwise_expression(pcode_t* op1, pcode_t* op2, int op) {
    op1 = _decay(op1);
    op2 = _decay(op2);
    const unsigned lineno = op1->lineno;
    if (!is_pcode_integral(op1) || !is_pcode_integral(op2)) {
        post_error(1038);
        return _refuse(op1, op2);
    }
    const basetype_t t = do_usual_arithmetic_conversions(&op1, &op2);
    if (is_pcode_constant(op1) && is_pcode_constant(op2)) {
        auto fn = op == '&' ? const_AND_expr : op == '|' ? const_inclusive_OR_expr : const_exclusive_OR_expr;
        return _fold(op1, op2, fn, op, lineno);
    }
    const char* family = op == '&' ? "I_AND" : op == '|' ? "I_OR" : "I_XOR";
    return _binary_node(find_iopcode(family + std::to_string(nbits_in_type(t))), op1, op2, const_result_type(op, t, t),
                        lineno);
}

// ---------------------------------------------------------------------------
// Unary operators.

// "&" of an array or function that has already decayed as an operand: a
// function's address is the function pointer itself; an array's is its
// first element's address typed as a pointer to the whole array.
pcode_t* _address_of_designator(pcode_t* p) {
    p->decayed_flag = 0;
    if (is_pcode_function_pointer(p)) return p;
    if (is_reference_opcode(p->opcode) && p->left && is_pcode_array(p->left)) {
        // A named array: its own node still has the array's type.
        pcode_t* array = p->left;
        p->left = nullptr;
        _free_tree(p);
        return reference_object(array);
    }
    // A row or an array member reached through a pointer: the same address,
    // retyped, converted where the whole array takes another pointer kind.
    const pointer_type_t before = get_pcode_pointer_type(p);
    type_t t;
    get_pcode_type(&t, p);
    declarator_t* own = get_first_declarator(t.declarator_list);
    TAV_ASSERT(own != nullptr && own->type == POINTER_DECLARATOR);
    auto* row = static_cast<declarator_t*>(list_insert_after(t.declarator_list, own));
    if (!row) post_error(100);
    *row = declarator_t{};
    row->type = ARRAY_DECLARATOR;
    row->ecount = own->ecount;
    row->qualifier = own->qualifier;
    row->location = own->location;
    row->range = own->range;
    own->ecount = 0;
    const pointer_type_t after = get_type_pointer_type(&t);
    const iopcode_t op = get_pointer_to_pointer_opcode(before, after);
    if (op != I_NOP) p = new_pcode(op, p, nullptr, p->lineno);
    set_pcode_type(&t, p);
    free_type(&t);
    p->lvalue_flag = 0;
    return p;
}

pcode_t* make_truth_test(pcode_t* p) { return _float_truth(p); }

pcode_t* do_unary_expression(pcode_t* p, int op) {
    const unsigned lineno = p->lineno;
    if (op != '&' && op != '*') p = _decay(p);
    // A typed integer constant is negated below, as a variable of its type
    // is, so that folding computes what the run-time code would.
    const bool typed_negation = op == '-' && is_pcode_integral(p) && !p->literal_flag;
    if ((op == '+' || op == '-' || op == '~' || op == '!') && is_pcode_constant(p) &&
        (is_pcode_arithmetic(p) || op == '!') && !typed_negation) {
        constant_t c = const_unary_expr(p->value.constant, op);
        // A negated literal is how the source writes a negative number, and
        // stays typed by its value: - -128 is 128.
        const bool literal = op == '-' && p->literal_flag;
        _free_tree(p);
        pcode_t* n = _constant(c, lineno);
        n->literal_flag = literal;
        return n;
    }
    switch (op) {
    case '&':
        if (p->decayed_flag) return _address_of_designator(p);
        if (is_pcode_function(p) || is_pcode_array(p) || p->structure_reference_flag ||
            (p->lvalue_flag && !is_pcode_bitfield(p)))
            return reference_object(p);
        post_error(1044);
        return p;
    case '*':
        p = _decay(p);
        if (is_pcode_pointer(p)) return right_dereference_pointer(p, lineno);
        post_error(1058);
        return p;
    case '+':
        if (!is_pcode_arithmetic(p)) post_error(1002);
        p->lvalue_flag = 0;
        return p;
    case '-':
        if (!is_pcode_arithmetic(p)) {
            post_error(1002);
            return p;
        }
        if (is_pcode_constant(p)) {
            // Negating a typed constant wraps in its type on purpose
            // (-(unsigned)5 is 65531): the product by -1 that computes it
            // is no overflow to report.
            const_begin_unevaluated();
            p = do_multiplicative_expression(p, _constant(new_signed_constant(-1), lineno), '*', lineno);
            const_end_unevaluated();
            return p;
        }
        return do_multiplicative_expression(p, _constant(new_signed_constant(-1), lineno), '*', lineno);
    case '~': {
        if (!is_pcode_integral(p)) {
            post_error(1038);
            return p;
        }
        pcode_t* n = new_pcode(find_iopcode("I_NOT" + std::to_string(nbits_in_type(p->basetype))), p, nullptr, lineno);
        copy_pcode_type(n, p);
        n->basetype = const_result_type('~', p->basetype, NO_TYPE);
        return n;
    }
    case '!':
        if (!is_pcode_scalar(p)) {
            post_error(1080);
            return p;
        }
        if (_is_comparison(p)) {
            p->opcode = _opposite_comparison(p->opcode);
            // The value is the "!"'s, an unsigned char like every other
            // logical not's (and as the folder gives it): an ordering's
            // own char would widen 1 << 7 to 0xFF80.
            p->basetype = UNSIGNED_CHAR_TYPE;
            return p;
        }
        return _logical_not_node(p);
    default: post_error(999, "invalid unary operator"); return p;
    }
}

pcode_t* do_preincrement_operator(pcode_t* p) { return _step(p, "PREINC"); }
pcode_t* do_postincrement_operator(pcode_t* p) { return _step(p, "PSTINC"); }
pcode_t* do_predecrement_operator(pcode_t* p) { return _step(p, "PREDEC"); }
pcode_t* do_postdecrement_operator(pcode_t* p) { return _step(p, "PSTDEC"); }

unsigned decayed_array_size(const pcode_t* p) {
    const declarator_t* own = get_first_declarator(p->declarator_list);
    if (!own || own->type != POINTER_DECLARATOR) return SizeofExpression(p);
    type_t element = get_pcode_pointee_type(p);
    const unsigned size = own->ecount * SizeofType(&element);
    free_type(&element);
    return size;
}

pcode_t* reference_object(pcode_t* p) {
    if (is_pcode_function_pointer(p) && is_reference_opcode(p->opcode)) return p;
    if (is_rd_opcode(p->opcode)) {
        // The address of what a pointer reads is the pointer.
        pcode_t* address = p->left;
        p->left = nullptr;
        p->x.next = nullptr;
        free_pcode_list(p);
        return address;
    }
    if (p->structure_reference_flag) {
        // A dereferenced structure pointer already is the structure's address
        // (a value: the structure was the lvalue).
        p->structure_reference_flag = 0;
        p->lvalue_flag = 0;
        return p;
    }

    iopcode_t op;
    if (is_pcode_function(p)) {
        op = I_REF_ROM16;
    } else {
        switch (get_pcode_location(p)) {
        case RAM_LOCATION: op = get_pcode_range(p) == FAR_RANGE ? I_REF_RAM16 : I_REF_RAM8; break;
        case ROM_LOCATION:
            op = SizeofExpression(p) == 1 ? I_REF_ROM24 : I_REF_ROM16;
            // A word address of the high half of a word would be the word
            // before: refused rather than pointing at the wrong bytes.
            if (op == I_REF_ROM16 && p->opcode == I_VARIABLE && (p->value.offset & 1))
                yyerror(
                    "an object at an odd offset in program memory cannot be reached through a word "
                    "pointer");
            break;
        default: post_error(999, "object pcode w/o a location specifier found"); return p;
        }
    }

    pcode_t* r = new_pcode(op, p, nullptr, p->lineno);
    copy_pcode_type(r, p);
    // A function named as an operand is its address.
    r->decayed_flag = is_pcode_function(p);
    declarator_t* d;
    bool pointers_only = true;
    for (declarator_t* e = get_first_declarator(r->declarator_list); e; e = static_cast<declarator_t*>(list_next(e)))
        if (e->type != POINTER_DECLARATOR) pointers_only = false;
    if (!r->declarator_list) {
        r->declarator_list = list_create(sizeof(declarator_t));
        if (!r->declarator_list) post_error(100);
    }
    d = static_cast<declarator_t*>(pointers_only ? list_append(r->declarator_list) : list_insert(r->declarator_list));
    if (!d) post_error(100);
    d->type = POINTER_DECLARATOR;
    d->location = get_pcode_location(p);
    d->range = get_pcode_range(p);
    d->qualifier = get_pcode_qualifier(p);
    r->lvalue_flag = 0;
    return r;
}

// ---------------------------------------------------------------------------
// && and ||.

pcode_t* do_logical_and_leftside(pcode_t* p, logical_t* data, unsigned lineno) {
    return _logical_leftside(kAnd, p, data, lineno);
}
pcode_t* do_logical_and_rightside(pcode_t* p, logical_t* data, unsigned lineno) {
    return _logical_rightside(kAnd, p, data, lineno);
}
pcode_t* do_logical_or_leftside(pcode_t* p, logical_t* data, unsigned lineno) {
    return _logical_leftside(kOr, p, data, lineno);
}
pcode_t* do_logical_or_rightside(pcode_t* p, logical_t* data, unsigned lineno) {
    return _logical_rightside(kOr, p, data, lineno);
}

// ---------------------------------------------------------------------------
// Constant expressions and function helpers.

constant_t constant_expression(pcode_t* p) {
    if (!p) return new_unsigned_constant(1);
    constant_t c;
    if (is_pcode_constant(p)) {
        c = p->value.constant;
    } else {
        post_error(1013);
        c = new_unsigned_constant(1);
    }
    _free_tree(p);
    return c;
}

int function_has_return_value(const symbol_t* fsym) {
    type_t t;
    get_function_return_type(&t, fsym);
    const int has = !is_type_void(&t);
    free_type(&t);
    return has;
}

void get_params_from_args(list_t* param_list, list_t* arg_list) {
    if (!param_list || !arg_list) return;
    for (auto** slot = static_cast<pcode_t**>(list_first(arg_list)); slot;
         slot = static_cast<pcode_t**>(list_next(slot))) {
        auto* sym = static_cast<symbol_t*>(list_append(param_list));
        if (!sym) {
            post_error(100);
            return;
        }
        char* name = newtempparamname();
        symCopyName(sym->name, name);
        free(name);
        sym->type = BASIC_SYM_TYPE;
        type_t t;
        get_pcode_type(&t, *slot);
        // A constant is kept in the fewest bytes that hold it and belongs to
        // no memory, but its type in C is int (or wider): later(500, 7)
        // declares two int parameters in RAM, as the definition that follows
        // will.
        if (is_pcode_constant(*slot)) {
            if (t.basetype == CHAR_TYPE || t.basetype == UNSIGNED_CHAR_TYPE) t.basetype = INT_TYPE;
            t.location = RAM_LOCATION;
            t.range = intGetDefaultRamRange();
            t.qualifier = NO_SQUAL;
        }
        t.storage_class = intAreLocalsStatic() ? STATIC_CLASS : AUTO_CLASS;
        set_symbol_type(&t, sym);
        free_type(&t);
    }
}

void inter_reset() {
    dead_marks.clear();
    dead_depth = 0;
}
