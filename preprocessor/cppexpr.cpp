// Recursive descent over the tokens of an #if line; the arithmetic is the
// compiler's own constant folding, so #if computes in the target's types.
#include "preprocessor/cppexpr.h"

#include "driver/cerror.h"
#include "frontend/conexpr.h"
#include "preprocessor/cpp.h"
#include "preprocessor/macro.h"
#include "preprocessor/scan.h"

static constant_t _zero() { return make_integral_constant(UNSIGNED_CHAR_TYPE, 0); }

// Parentheses and prefix operators nest by recursion; a deeper expression is
// refused rather than run the compiler out of stack.
static const int kNestingMax = 200;
static int nesting = 0;
static bool too_deep = false;

struct _nesting_guard {
    bool refused;
    _nesting_guard() : refused(nesting >= kNestingMax) {
        nesting++;
        if (refused && !too_deep) {
            too_deep = true;
            yyerror("#if expression nested too deeply (more than %d levels)", kNestingMax);
        }
        // The rest of the line is dropped, so every open level ends at once.
        if (refused) skip_directive_line();
    }
    ~_nesting_guard() { nesting--; }
};

// One left-associative binary level.
static void _binary_level(constant_t* result, void (*next)(constant_t*), const int* ops,
                          constant_t (*combine)(constant_t, constant_t, int)) {
    next(result);
    for (;;) {
        int t = get_current_token();
        bool found = false;
        for (const int* op = ops; *op; ++op) found = found || *op == t;
        if (!found) return;
        advance();
        // The right side of a decided "&&" or "||" is never evaluated, so its
        // arithmetic (a division by an undefined macro's 0) reports nothing.
        bool decided = (t == LOGICAL_AND && !const_is_true(*result)) || (t == LOGICAL_OR && const_is_true(*result));
        if (decided) const_begin_unevaluated();
        constant_t right;
        next(&right);
        if (decided) const_end_unevaluated();
        *result = combine(*result, right, t);
    }
}

void const_logical_OR_expression(constant_t* result) {
    static const int ops[] = {LOGICAL_OR, 0};
    _binary_level(result, const_logical_AND_expression, ops, const_logical_OR_expr);
}

void const_logical_AND_expression(constant_t* result) {
    static const int ops[] = {LOGICAL_AND, 0};
    _binary_level(result, const_inclusive_OR_expression, ops, const_logical_AND_expr);
}

void const_inclusive_OR_expression(constant_t* result) {
    static const int ops[] = {'|', 0};
    _binary_level(result, const_exclusive_OR_expression, ops, const_inclusive_OR_expr);
}

void const_exclusive_OR_expression(constant_t* result) {
    static const int ops[] = {'^', 0};
    _binary_level(result, const_AND_expression, ops, const_exclusive_OR_expr);
}

void const_AND_expression(constant_t* result) {
    static const int ops[] = {'&', 0};
    _binary_level(result, const_equality_expression, ops, const_AND_expr);
}

void const_equality_expression(constant_t* result) {
    static const int ops[] = {EQUAL, NOT_EQUAL, 0};
    _binary_level(result, const_relational_expression, ops, const_equality_expr);
}

void const_relational_expression(constant_t* result) {
    static const int ops[] = {'<', '>', LESS_EQUAL, GREATER_EQUAL, 0};
    _binary_level(result, const_shift_expression, ops, const_relational_expr);
}

void const_shift_expression(constant_t* result) {
    static const int ops[] = {SHIFT_LEFT, SHIFT_RIGHT, 0};
    _binary_level(result, const_additive_expression, ops, const_shift_expr);
}

void const_additive_expression(constant_t* result) {
    static const int ops[] = {'+', '-', 0};
    _binary_level(result, const_multiplicative_expression, ops, const_additive_expr);
}

void const_multiplicative_expression(constant_t* result) {
    static const int ops[] = {'*', '/', '%', 0};
    _binary_level(result, const_cast_expression, ops, const_multiplicative_expr);
}

void const_cast_expression(constant_t* result) { const_unary_expression(result); }

void const_unary_expression(constant_t* result) {
    _nesting_guard guard;
    if (guard.refused) {
        *result = _zero();
        return;
    }
    int t = get_current_token();
    if (t == '+' || t == '-' || t == '~' || t == '!') {
        advance();
        const_unary_expression(result);
        *result = const_unary_expr(*result, t);
        return;
    }
    const_postfix_expression(result);
}

void const_postfix_expression(constant_t* result) { const_primary_expression(result); }

void const_primary_expression(constant_t* result) {
    int t = get_current_token();
    if (t == '(') {
        advance();
        const_logical_OR_expression(result);
        if (get_current_token() != ')') {
            if (!too_deep) post_error(1014);
            return;
        }
        advance();
        return;
    }
    if (t == DEFINED) {
        // The name after "defined" is read unexpanded.
        advance();
        bool paren = get_current_token() == '(';
        if (paren) advance();
        *result = _zero();
        if (get_current_token() != IDENTIFIER) {
            no_macro_expand_flag = 0;
            post_error(1029);
            return;
        }
        if (is_macro(macrotable, get_current_value()->identifier.name))
            *result = make_integral_constant(UNSIGNED_CHAR_TYPE, 1);
        no_macro_expand_flag = 0;
        advance();
        if (paren) {
            if (get_current_token() != ')') {
                post_error(1014);
                return;
            }
            advance();
        }
        return;
    }
    constant(result);
}

void constant(constant_t* result) {
    int t = get_current_token();
    if (t == INTEGER_CONSTANT || t == FLOAT_CONSTANT) {
        *result = get_current_value()->constant;
        advance();
        return;
    }
    *result = _zero();
    // A name that is not a macro counts as 0.  Anything else (an empty line,
    // a keyword) gives 0 as well and is left for the end of the line.
    if (t == IDENTIFIER || t == TYPEDEF_NAME) advance();
}

void cpp_constant_expression(constant_t* result) {
    too_deep = false;
    const_logical_OR_expression(result);
    skip_directive_line();
    resetlookahead();
}

bool cpp_if_condition() {
    constant_t value;
    cpp_constant_expression(&value);
    return get_integral_constant_value(convert_constant_operand(value, UNSIGNED_LONG_TYPE)) != 0;
}

void cppexpr_reset() {
    nesting = 0;
    too_deep = false;
}
