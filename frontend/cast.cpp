// Explicit casts.
#include "frontend/cast.h"

#include <array>
#include <string>

#include "driver/cerror.h"
#include "frontend/conexpr.h"
#include "frontend/convert.h"
#include "frontend/pointers.h"
#include "frontend/size.h"

namespace {

constexpr int kKinds = ROM24_POINTER + 1;               // NOT_A_POINTER to ROM24_POINTER
constexpr int kArithmeticTypes = LONG_DOUBLE_TYPE + 1;  // NO_TYPE to LONG_DOUBLE_TYPE

const char* const kKindNames[kKinds] = {nullptr, "RAM8", "RAM16", "ROM16", "ROM24"};

bool _is_rom(int kind) { return kind == ROM16_POINTER || kind == ROM24_POINTER; }

// Integer opcode spelling of an arithmetic type; a floating value crosses to
// and from a pointer as an unsigned long.
std::string _integer_suffix(basetype_t t) {
    std::string s = arithmetic_opcode_suffix(t);
    return s == "F" ? "32U" : s;
}

// The rules.  Within one memory a pointer of the other size needs a node
// (I_RAM8TORAM16, I_ROM24TOROM16, ...); across memories nothing can be done
// and the cast is refused before a node is looked for.
iopcode_t _pointer_rule(int from, int to) {
    if (from == NOT_A_POINTER || to == NOT_A_POINTER || from == to) return I_NOP;
    if (_is_rom(from) != _is_rom(to)) return I_NOP;
    return find_iopcode(std::string("I_") + kKindNames[from] + "TO" + kKindNames[to]);
}

iopcode_t _to_arithmetic_rule(int from, int to) {
    if (from == NOT_A_POINTER || to == NO_TYPE) return I_NOP;
    return find_iopcode(std::string("I_") + kKindNames[from] + "TOI" + _integer_suffix(static_cast<basetype_t>(to)));
}

iopcode_t _to_pointer_rule(int from, int to) {
    if (from == NO_TYPE || to == NOT_A_POINTER) return I_NOP;
    return find_iopcode("I_I" + _integer_suffix(static_cast<basetype_t>(from)) + "TO" + kKindNames[to]);
}

template <int R, int C>
using table_t = std::array<std::array<iopcode_t, C>, R>;

template <int R, int C>
table_t<R, C> _generate(iopcode_t (*rule)(int, int)) {
    table_t<R, C> t{};
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) t[r][c] = rule(r, c);
    return t;
}

bool _is_float(basetype_t t) { return t >= FLOAT_TYPE && t <= LONG_DOUBLE_TYPE; }

pcode_t* _convert_node(iopcode_t op, pcode_t* p, basetype_t basetype) {
    pcode_t* n = new_pcode(op, p, nullptr, p->lineno);
    n->basetype = basetype;
    return n;
}

// The result takes the cast's type: declarators copied, definition shared.
pcode_t* _take_type(pcode_t* p, const type_t* type) {
    // A variable read in place stays where it lives: only its type changes,
    // not its own memory and reach.
    const bool object = p->opcode == I_VARIABLE;
    const slocation_t location = get_pcode_location(p);
    const srange_t range = get_pcode_range(p);
    set_pcode_type(type, p);
    if (object) {
        type_t view = pcode_type_view(p);
        set_type_location(&view, location);
        set_type_range(&view, range);
        p->location = view.location;
        p->range = view.range;
    }
    // A constant keeps its own type equal to the node's.
    if (is_pcode_constant(p) && is_type_arithmetic(type)) p->value.constant.type = type->basetype;
    p->lvalue_flag = 0;
    p->structure_reference_flag = 0;
    p->decayed_flag = 0;  // a cast's value, no longer the array or function
    p->literal_flag = 0;  // the type is now the one written
    return p;
}

}  // namespace

iopcode_t get_pointer_to_pointer_opcode(pointer_type_t from, pointer_type_t to) {
    static const auto table = _generate<kKinds, kKinds>(_pointer_rule);
    return table[from][to];
}

iopcode_t get_pointer_to_arithmetic_opcode(pointer_type_t from, basetype_t to) {
    static const auto table = _generate<kKinds, kArithmeticTypes>(_to_arithmetic_rule);
    TAV_ASSERT(to < kArithmeticTypes);
    return table[from][to];
}

iopcode_t get_arithmetic_to_pointer_opcode(basetype_t from, pointer_type_t to) {
    static const auto table = _generate<kArithmeticTypes, kKinds>(_to_pointer_rule);
    TAV_ASSERT(from < kArithmeticTypes);
    return table[from][to];
}

pcode_t* explicit_cast_expression(const type_t* type, pcode_t* p) {
    if (is_pcode_array(p)) p = convert_array_to_pointer(p);
    const bool to_arith = is_type_arithmetic(type), from_arith = is_pcode_arithmetic(p);

    // A structure or union and an arithmetic type of the same size stand for
    // each other.
    if (((is_pcode_suedef(p) && !is_pcode_arithmetic(p) && to_arith) ||
         (from_arith && is_type_suedef(type) && !to_arith)) &&
        SizeofExpression(p) == SizeofType(type))
        return _take_type(p, type);

    if (is_type_void(type)) return _take_type(p, type);
    if (!is_type_scalar(type) || is_type_array(type)) {
        post_error(1039);
        return p;
    }
    if (!is_pcode_scalar(p)) {
        post_error(1080);
        return p;
    }

    const pointer_type_t to_kind = get_type_pointer_type(type);
    if (is_pcode_pointer(p) && to_kind != NOT_A_POINTER) {
        pointer_type_t from_kind = get_pcode_pointer_type(p);
        if (_is_rom(from_kind) != _is_rom(to_kind)) {
            post_error(1074);
            return _take_type(p, type);
        }
        iopcode_t op = get_pointer_to_pointer_opcode(from_kind, to_kind);
        if (op != I_NOP) p = _convert_node(op, p, type->basetype);
        return _take_type(p, type);
    }
    if (is_pcode_pointer(p)) {
        // Pointer to arithmetic; a floating target goes through unsigned long.
        iopcode_t op = get_pointer_to_arithmetic_opcode(get_pcode_pointer_type(p), type->basetype);
        if (_is_float(type->basetype)) {
            p = _convert_node(op, p, UNSIGNED_LONG_TYPE);
            return _take_type(do_cast_arithmetic_expression(p, type->basetype), type);
        }
        return _take_type(_convert_node(op, p, type->basetype), type);
    }
    if (to_kind != NOT_A_POINTER) {
        if (p->opcode == I_CONSTANT8 || p->opcode == I_CONSTANT16 || p->opcode == I_CONSTANT32) {
            // An address constant: the value in the pointer's width.
            unsigned size = SizeofType(type);
            basetype_t bt = size == 1 ? UNSIGNED_CHAR_TYPE : size == 2 ? UNSIGNED_TYPE : UNSIGNED_LONG_TYPE;
            pcode_t* c = new_constant_pcode(do_convert_constant_type(p->value.constant, bt), p->lineno);
            free_pcode_list(p);
            return _take_type(c, type);
        }
        // A floating value becomes an address through unsigned long.
        if (_is_float(p->basetype)) p = do_cast_arithmetic_expression(p, UNSIGNED_LONG_TYPE);
        iopcode_t op = get_arithmetic_to_pointer_opcode(p->basetype, to_kind);
        return _take_type(_convert_node(op, p, type->basetype), type);
    }
    return _take_type(do_cast_arithmetic_expression(p, type->basetype), type);
}
