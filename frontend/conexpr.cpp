// Constant folding on typed constants.
#include "frontend/conexpr.h"

#include <cmath>

#include "driver/cerror.h"
#include "frontend/cparse.tab.h"  // the parser's operator token codes
#include "frontend/size.h"

namespace {

bool _is_float_type(basetype_t t) { return t == FLOAT_TYPE || t == DOUBLE_TYPE || t == LONG_DOUBLE_TYPE; }

bool _is_integral_type(basetype_t t) { return t >= CHAR_TYPE && t <= UNSIGNED_LONG_TYPE; }

bool _is_signed_type(basetype_t t) { return t == CHAR_TYPE || t == INT_TYPE || t == SHORT_TYPE || t == LONG_TYPE; }

// The integer value of a non-floating constant, extended by its signedness.
int64_t _int_value(const constant_t& c) {
    switch (c.type) {
    case CHAR_TYPE: return c.value.int8;
    case UNSIGNED_CHAR_TYPE: return c.value.uint8;
    case INT_TYPE:
    case SHORT_TYPE: return c.value.int16;
    case UNSIGNED_TYPE:
    case UNSIGNED_SHORT_TYPE: return c.value.uint16;
    case LONG_TYPE: return c.value.int32;
    default: return c.value.uint32;
    }
}

// Truncation toward zero; values beyond 64 bits saturate before the caller
// keeps the low bits, and NaN has no integer value at all.
int64_t _float_to_int(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 9223372036854775807.0f) return INT64_MAX;
    if (f <= -9223372036854775808.0f) return INT64_MIN;
    return static_cast<int64_t>(f);
}

constant_t _make_int(basetype_t t, int64_t v) {
    constant_t c{};
    c.type = t;
    uint64_t bits = static_cast<uint64_t>(v);
    switch (nbits_in_type(t)) {
    case 8: c.value.uint8 = static_cast<uint8_t>(bits); break;
    case 16: c.value.uint16 = static_cast<uint16_t>(bits); break;
    default: c.value.uint32 = static_cast<uint32_t>(bits); break;
    }
    return c;
}

constant_t _make_float(basetype_t t, float f) {
    constant_t c{};
    c.type = t;
    c.value.float32 = f;
    return c;
}

constant_t _truth(basetype_t t, bool b) { return _make_int(t, b ? 1 : 0); }

// Compound assignments fold like their operator.
int _plain_operator(int op) {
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
    default: return op;
    }
}

const char* _basetype_name(basetype_t t) {
    switch (t) {
    case CHAR_TYPE: return "char";
    case UNSIGNED_CHAR_TYPE: return "unsigned char";
    case INT_TYPE: return "int";
    case SHORT_TYPE: return "short";
    case UNSIGNED_TYPE: return "unsigned int";
    case UNSIGNED_SHORT_TYPE: return "unsigned short";
    case LONG_TYPE: return "long";
    default: return "unsigned long";
    }
}

// Operands that are never evaluated (the right side of a decided "&&" or
// "||") are folded for their value alone: what they would report is not.
int unevaluated_depth = 0;

template <typename... A>
void _report(unsigned id, A... args) {
    if (unevaluated_depth == 0) post_error(id, args...);
}

// The exact value of an integer operation against what its type keeps.  Only
// a value whose bits do not fit the width at all is reported: 100 + 100 in
// char is -56, but its bits are those of 200, which an unsigned char reader
// means; 200 + 100 has lost a bit either way.
constant_t _kept(basetype_t t, int64_t exact, bool overflowed = false) {
    constant_t c = _make_int(t, exact);
    const unsigned bits = nbits_in_type(t);
    if (overflowed || exact < -(int64_t{1} << (bits - 1)) || exact > (int64_t{1} << bits) - 1)
        _report(2100, _basetype_name(t), static_cast<long long>(_int_value(c)));
    return c;
}

// A caller passed an operator the function does not fold: a fault in the
// compiler, not in the source.
constant_t _bad_operator(constant_t op1) {
    post_error(999, "invalid operator in constant expression");
    return op1;
}

}  // namespace

void const_begin_unevaluated() { unevaluated_depth++; }
void const_end_unevaluated() {
    if (unevaluated_depth > 0) unevaluated_depth--;
}

constant_t make_integral_constant(basetype_t basetype, int64_t value) { return _make_int(basetype, value); }

constant_t make_float_constant(basetype_t basetype, float value) { return _make_float(basetype, value); }

constant_t do_convert_constant_type(constant_t constant, basetype_t basetype) {
    if (constant.type == basetype) return constant;
    if (_is_float_type(constant.type)) {
        float f = constant.value.float32;
        if (_is_float_type(basetype)) return _make_float(basetype, f);
        return _make_int(basetype, _float_to_int(f));
    }
    int64_t v = _int_value(constant);
    if (_is_float_type(basetype)) return _make_float(basetype, static_cast<float>(v));
    return _make_int(basetype, v);
}

constant_t convert_constant_operand(constant_t constant, basetype_t basetype) {
    return do_convert_constant_type(constant, basetype);
}

basetype_t convert_constant_arithmetic_operands(constant_t* op1, constant_t* op2) {
    if (op1->type < op2->type)
        *op1 = do_convert_constant_type(*op1, op2->type);
    else if (op2->type < op1->type)
        *op2 = do_convert_constant_type(*op2, op1->type);
    return op1->type;
}

basetype_t const_result_type(int op, basetype_t left, basetype_t right) {
    switch (_plain_operator(op)) {
    case SHIFT_LEFT:
    case SHIFT_RIGHT: return left;
    case '<':
    case '>':
    case LESS_EQUAL:
    case GREATER_EQUAL: return CHAR_TYPE;
    case EQUAL:
    case NOT_EQUAL:
    case LOGICAL_AND:
    case LOGICAL_OR:
    case '!': return UNSIGNED_CHAR_TYPE;
    case '~': return left;
    default:
        // * / % + - & | ^: the later type wins.  A prefix + or - passes
        // NO_TYPE as the right type, which never wins.
        return left < right ? right : left;
    }
}

constant_t const_multiplicative_expr(constant_t op1, constant_t op2, int op) {
    op = _plain_operator(op);
    if (op != '*' && op != '/' && op != '%') return _bad_operator(op1);
    if (op == '%' && (_is_float_type(op1.type) || _is_float_type(op2.type))) {
        _report(1072, '%');
        return op1;
    }
    basetype_t t = convert_constant_arithmetic_operands(&op1, &op2);
    if (_is_float_type(t)) {
        float a = op1.value.float32, b = op2.value.float32;
        if (op == '*') return _make_float(t, a * b);
        if (b == 0.0f) {
            _report(1016);
            return op1;
        }
        return _make_float(t, a / b);
    }
    // Operands of at most 32 bits.  The product of two unsigned longs does not
    // fit a signed 64-bit value, so it is formed in unsigned arithmetic; its low
    // bits are the target's wrap-around either way.
    int64_t a = _int_value(op1), b = _int_value(op2);
    if (op == '*') {
        // Two unsigned longs can overflow 64 signed bits: their product is
        // formed unsigned, and its overflow of 32 bits is found by division.
        if (t == UNSIGNED_LONG_TYPE)
            return _kept(t, static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)),
                         a != 0 && b > 0xFFFFFFFFLL / a);
        return _kept(t, a * b);
    }
    if (b == 0) {
        _report(1016);
        return op1;
    }
    // Division truncates toward zero and the remainder takes the sign of the
    // dividend, so that (a/b)*b + a%b is a.  The 64-bit quotient of two values
    // of at most 32 bits cannot overflow.
    if (op == '/') return _make_int(t, a / b);
    return _make_int(t, a % b);
}

constant_t const_additive_expr(constant_t op1, constant_t op2, int op) {
    op = _plain_operator(op);
    if (op != '+' && op != '-') return _bad_operator(op1);
    basetype_t t = convert_constant_arithmetic_operands(&op1, &op2);
    if (_is_float_type(t)) {
        float a = op1.value.float32, b = op2.value.float32;
        return _make_float(t, op == '+' ? a + b : a - b);
    }
    int64_t a = _int_value(op1), b = _int_value(op2);
    return _kept(t, op == '+' ? a + b : a - b);
}

constant_t const_shift_expr(constant_t op1, constant_t op2, int op) {
    op = _plain_operator(op);
    if (op != SHIFT_LEFT && op != SHIFT_RIGHT) return _bad_operator(op1);
    if (_is_float_type(op1.type) || _is_float_type(op2.type)) {
        _report(1038);
        return op1;
    }
    // The count is taken by its full value, so that 1 << 256 is recognised as
    // too far rather than cut to a count of 0.
    int64_t count = _int_value(op2);
    if (count < 0) {
        _report(1086);
        return op1;
    }
    if (count == 0) {
        _report(2001);
        return op1;
    }
    basetype_t t = const_result_type(op, op1.type, op2.type);
    if (count > static_cast<int64_t>(nbits_in_type(t))) {
        _report(2002);
        // Every bit is shifted out; a signed value shifted right leaves its
        // sign in every bit, as the generated code does.
        if (op == SHIFT_RIGHT && _is_signed_type(t) && _int_value(op1) < 0) return _make_int(t, -1);
        return _make_int(t, 0);
    }
    // A count equal to the width shifts every bit out: 0, or -1 for a
    // negative signed value shifted right.
    int64_t a = _int_value(op1);
    if (op == SHIFT_LEFT) return _make_int(t, static_cast<int64_t>(static_cast<uint64_t>(a) << count));
    return _make_int(t, a >> count);  // arithmetic for signed, zero-extended for unsigned
}

constant_t const_relational_expr(constant_t op1, constant_t op2, int op) {
    if (op != '<' && op != '>' && op != LESS_EQUAL && op != GREATER_EQUAL) return _bad_operator(op1);
    basetype_t t = convert_constant_arithmetic_operands(&op1, &op2);
    // A floating comparison with NaN is false for every operator.
    auto compare = [op](auto a, auto b) {
        return op == '<' ? a < b : op == '>' ? a > b : op == LESS_EQUAL ? a <= b : a >= b;
    };
    bool r =
        _is_float_type(t) ? compare(op1.value.float32, op2.value.float32) : compare(_int_value(op1), _int_value(op2));
    return _truth(const_result_type(op, t, t), r);
}

constant_t const_equality_expr(constant_t op1, constant_t op2, int op) {
    if (op != EQUAL && op != NOT_EQUAL) return _bad_operator(op1);
    basetype_t t = convert_constant_arithmetic_operands(&op1, &op2);
    bool eq = _is_float_type(t) ? op1.value.float32 == op2.value.float32 : _int_value(op1) == _int_value(op2);
    return _truth(const_result_type(op, t, t), op == EQUAL ? eq : !eq);
}

namespace {

constant_t _bitwise(constant_t op1, constant_t op2, char op) {
    if (_is_float_type(op1.type) || _is_float_type(op2.type)) {
        _report(1038);
        return op1;
    }
    basetype_t t = convert_constant_arithmetic_operands(&op1, &op2);
    int64_t a = _int_value(op1), b = _int_value(op2);
    return _make_int(t, op == '&' ? (a & b) : op == '|' ? (a | b) : (a ^ b));
}

// The signed type of each width, narrowest first.
const basetype_t kSignedByWidth[] = {CHAR_TYPE, INT_TYPE, LONG_TYPE};

int _width_rank(basetype_t t) { return nbits_in_type(t) == 8 ? 0 : nbits_in_type(t) == 16 ? 1 : 2; }

bool _fits(basetype_t t, int64_t v) {
    unsigned bits = nbits_in_type(t);
    int64_t lo = -(int64_t{1} << (bits - 1)), hi = (int64_t{1} << (bits - 1)) - 1;
    return v >= lo && v <= hi;
}

// Negating an integer constant gives the negative number, not its bits in the
// operand's width: a literal such as 200 is unsigned char only because its
// value is too large for char, and -200 must stay -200.  The result is the
// operand's own type when the value fits it, otherwise the narrowest signed
// type, no narrower than the operand, that holds it.  An unsigned value that
// a signed type of its width could hold (5U, a cast) wraps in its own width,
// as the negation of an unsigned variable does, and so does a value that no
// type holds.
constant_t _negate_integer(constant_t c) {
    int64_t v = -_int_value(c);
    basetype_t t = c.type;
    if (_is_signed_type(t)) {
        if (_fits(t, v)) return _make_int(t, v);
    } else if (_int_value(c) <= (int64_t{1} << (nbits_in_type(t) - 1)) - 1) {
        return _make_int(t, v);
    }
    for (int r = _width_rank(t); r < 3; ++r)
        if (_fits(kSignedByWidth[r], v)) return _make_int(kSignedByWidth[r], v);
    return _make_int(t, v);
}

}  // namespace

constant_t const_AND_expr(constant_t op1, constant_t op2, int op) {
    if (_plain_operator(op) != '&') return _bad_operator(op1);
    return _bitwise(op1, op2, '&');
}

constant_t const_inclusive_OR_expr(constant_t op1, constant_t op2, int op) {
    if (_plain_operator(op) != '|') return _bad_operator(op1);
    return _bitwise(op1, op2, '|');
}

constant_t const_exclusive_OR_expr(constant_t op1, constant_t op2, int op) {
    if (_plain_operator(op) != '^') return _bad_operator(op1);
    return _bitwise(op1, op2, '^');
}

constant_t const_logical_AND_expr(constant_t op1, constant_t op2, int op) {
    if (op != LOGICAL_AND) return _bad_operator(op1);
    return _truth(const_result_type(op, op1.type, op2.type), const_is_true(op1) && const_is_true(op2));
}

constant_t const_logical_OR_expr(constant_t op1, constant_t op2, int op) {
    if (op != LOGICAL_OR) return _bad_operator(op1);
    return _truth(const_result_type(op, op1.type, op2.type), const_is_true(op1) || const_is_true(op2));
}

constant_t const_unary_expr(constant_t op1, int op) {
    switch (op) {
    case '+': return op1;
    case '-':
        if (_is_float_type(op1.type)) return _make_float(op1.type, -op1.value.float32);
        return _negate_integer(op1);
    case '~':
        if (_is_float_type(op1.type)) {
            _report(1038);
            return op1;
        }
        return _make_int(op1.type, ~_int_value(op1));
    case '!': return _truth(const_result_type('!', op1.type, NO_TYPE), !const_is_true(op1));
    default: return _bad_operator(op1);
    }
}

bool const_is_true(constant_t constant) {
    if (_is_float_type(constant.type)) return constant.value.float32 != 0.0f;
    return _int_value(constant) != 0;
}

bool is_integral_constant(constant_t constant) { return _is_integral_type(constant.type); }

bool is_float_constant(constant_t constant) { return _is_float_type(constant.type); }

uint32_t get_integral_constant_value(constant_t constant) {
    return do_convert_constant_type(constant, UNSIGNED_LONG_TYPE).value.uint32;
}

int32_t get_signed_constant_value(constant_t constant) {
    return do_convert_constant_type(constant, LONG_TYPE).value.int32;
}

float get_float_constant_value(constant_t constant) {
    return do_convert_constant_type(constant, FLOAT_TYPE).value.float32;
}

void conexpr_reset() { unevaluated_depth = 0; }
