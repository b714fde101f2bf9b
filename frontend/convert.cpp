// Conversions between arithmetic types.
#include "frontend/convert.h"

#include <array>
#include <unordered_map>

#include "frontend/conexpr.h"
#include "driver/cerror.h"

iopcode_t find_iopcode(const std::string& name) {
    static const std::unordered_map<std::string, iopcode_t> by_name = [] {
        std::unordered_map<std::string, iopcode_t> m;
        for (int op = I_NOP; op < I_OPCODE_ENDVAL; ++op) m.emplace(get_iopcode_name(op), static_cast<iopcode_t>(op));
        return m;
    }();
    auto it = by_name.find(name);
    TAV_ASSERT(it != by_name.end());
    return it->second;
}

// INT and SHORT share "16S" and UNSIGNED and UNSIGNED_SHORT share "16U", so conversions between
// each pair need no node; any other type fails the assertion.
const char* arithmetic_opcode_suffix(basetype_t basetype) {
    switch (basetype) {
    case CHAR_TYPE: return "8S";
    case UNSIGNED_CHAR_TYPE: return "8U";
    case INT_TYPE:
    case SHORT_TYPE: return "16S";
    case UNSIGNED_TYPE:
    case UNSIGNED_SHORT_TYPE: return "16U";
    case LONG_TYPE: return "32S";
    case UNSIGNED_LONG_TYPE: return "32U";
    case FLOAT_TYPE:
    case DOUBLE_TYPE:
    case LONG_DOUBLE_TYPE: return "F";
    default: TAV_ASSERT(!"non-arithmetic type in an arithmetic opcode");
    }
}

// Floating types drop the suffix and put "F" before the family: "ADD" with UNSIGNED_TYPE gives
// "I_ADD16U", with DOUBLE_TYPE "I_FADD".
iopcode_t arithmetic_opcode(const char* family, basetype_t basetype) {
    const std::string suffix = arithmetic_opcode_suffix(basetype);
    if (suffix == "F") return find_iopcode(std::string("I_F") + family);
    return find_iopcode(std::string("I_") + family + suffix);
}

namespace {

// One entry of the conversion table, by the rule: no node between types of
// one width and sign, from or to NO_TYPE, or between floating types;
// I_I<w><s>TOI<w><s> between integers, I_I<w><s>TOF and I_FTOI<w><s> between
// an integer and a floating type.
iopcode_t _conversion_rule(basetype_t from, basetype_t to) {
    // NO_TYPE is checked before the suffix lookup, which would otherwise fail its assertion.
    if (from == NO_TYPE || to == NO_TYPE) return I_NOP;
    const std::string f = arithmetic_opcode_suffix(from), t = arithmetic_opcode_suffix(to);
    // Equal spellings give no node, as for INT to SHORT or FLOAT to LONG_DOUBLE.
    if (f == t) return I_NOP;
    if (f == "F") return find_iopcode("I_FTOI" + t);
    if (t == "F") return find_iopcode("I_I" + f + "TOF");
    // CHAR_TYPE to UNSIGNED_LONG_TYPE composes "I_I8STOI32U".
    return find_iopcode("I_I" + f + "TOI" + t);
}

constexpr int kArithmeticTypes = LONG_DOUBLE_TYPE + 1;  // NO_TYPE to LONG_DOUBLE_TYPE

using conversion_table_t = std::array<std::array<iopcode_t, kArithmeticTypes>, kArithmeticTypes>;

const conversion_table_t& _conversion_table() {
    // Built once on first use; every cell runs the rule, so a composed name that is not an opcode
    // stops the first lookup of any conversion.
    static const conversion_table_t table = [] {
        conversion_table_t t{};
        for (int from = 0; from < kArithmeticTypes; ++from)
            for (int to = 0; to < kArithmeticTypes; ++to)
                t[from][to] = _conversion_rule(static_cast<basetype_t>(from), static_cast<basetype_t>(to));
        return t;
    }();
    return table;
}

bool _is_arithmetic_type(basetype_t t) { return t >= CHAR_TYPE && t <= LONG_DOUBLE_TYPE; }

}  // namespace

iopcode_t get_conversion_opcode(basetype_t from, basetype_t to) {
    // Only the upper bound is checked; the basetype indexes the table directly.
    TAV_ASSERT(from < kArithmeticTypes && to < kArithmeticTypes);
    return _conversion_table()[from][to];
}

pcode_t* do_cast_arithmetic_expression(pcode_t* p, basetype_t type) {
    TAV_ASSERT(is_pcode_arithmetic(p) && _is_arithmetic_type(type));
    iopcode_t op = get_conversion_opcode(p->basetype, type);
    if (op == I_NOP) return p;
    // A constant is folded into a new constant node carrying the old line number, and the old node
    // is cut from its x.next link before it is freed.
    if (p->opcode == I_CONSTANT8 || p->opcode == I_CONSTANT16 || p->opcode == I_CONSTANT32) {
        pcode_t* c = new_constant_pcode(do_convert_constant_type(p->value.constant, type), p->lineno);
        p->x.next = nullptr;
        free_pcode_list(p);
        return c;
    }
    pcode_t* n = new_pcode(op, p, nullptr, p->lineno);
    n->basetype = type;
    // The new node is marked as an implicit conversion the source did not write.
    n->implicit_flag = 1;
    return n;
}

pcode_t* do_convert_arithmetic_operand(basetype_t dst, pcode_t* src) { return do_cast_arithmetic_expression(src, dst); }

basetype_t do_usual_arithmetic_conversions(pcode_t** p1, pcode_t** p2) {
    basetype_t t1 = (*p1)->basetype, t2 = (*p2)->basetype;
    // Relies on basetype order: with INT and LONG operands the INT one gets I_I16STOI32S and the
    // result type is LONG_DOUBLE only if either side is.
    if (t1 < t2)
        *p1 = do_cast_arithmetic_expression(*p1, t2);
    else if (t2 < t1)
        *p2 = do_cast_arithmetic_expression(*p2, t1);
    // With equal types neither operand changes and t1 is returned.
    return t1 < t2 ? t2 : t1;
}
