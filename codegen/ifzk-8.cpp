// 8-bit tests and comparisons, and the helpers the branch emitters share.
#include <cstring>

#include "codegen/ifzk.h"
#include "driver/cerror.h"
#include "frontend/size.h"

namespace ifzk {

loc_t kid(const genargs_t* a, int i) {
    const pcode_t* k = a->kids[i];
    TAV_ASSERT(k && k->x.loc);
    return loc_t{k->x.loc, k->x.offset};
}

bool yields_nbool(const genargs_t* a) {
    const char* text = genRuleText(a->rule);
    return text && strncmp(text, "nbool:", 6) == 0;
}

int size_of(const pcode_t* p) {
    if (p->basetype == VOID_TYPE && !p->declarator_list) return 0;
    return static_cast<int>(SizeofExpression(p));
}

void sel(symbol_t* s) {
    if (s) genBankSelect(s);
}

bool kid_in_wreg(const genargs_t* a) {
    const char* text = genRuleText(a->rule);
    const char* colon = text ? strchr(text, ':') : nullptr;
    return colon && strstr(colon, "wreg") != nullptr;
}

instruction_t* raw1(inst_type_t op, loc_t x, const char* comment) {
    instruction_t* r = add_instruction(op, comment);
    set_variable_operand(r, 0, x.sym, x.off, RELOCT_F);
    return r;
}
instruction_t* rawfd(inst_type_t op, loc_t x, int d, const char* comment) {
    instruction_t* r = raw1(op, x, comment);
    set_literal_operand(r, 1, d);
    return r;
}
instruction_t* f1(inst_type_t op, loc_t x, const char* comment) {
    sel(x.sym);
    return raw1(op, x, comment);
}
instruction_t* fd(inst_type_t op, loc_t x, int d, const char* comment) {
    instruction_t* r = f1(op, x, comment);
    set_literal_operand(r, 1, d);
    return r;
}
instruction_t* fb(inst_type_t op, loc_t x, int b, const char* comment) { return fd(op, x, b, comment); }
instruction_t* lit(inst_type_t op, int32_t k, const char* comment) {
    instruction_t* r = add_instruction(op, comment);
    set_literal_operand(r, 0, k);
    return r;
}
instruction_t* movfp(loc_t f, loc_t p, const char* comment) {
    sel(f.sym);
    instruction_t* r = add_instruction(MOVFP, comment);
    set_variable_operand(r, 0, f.sym, f.off, RELOCT_F);
    set_variable_operand(r, 1, p.sym, p.off, RELOCT_P);
    return r;
}
instruction_t* movpf(loc_t p, loc_t f, const char* comment) {
    sel(f.sym);
    instruction_t* r = add_instruction(MOVPF, comment);
    set_variable_operand(r, 0, p.sym, p.off, RELOCT_P);
    set_variable_operand(r, 1, f.sym, f.off, RELOCT_F);
    return r;
}
instruction_t* rel_goto(int offset, const char* comment) { return genGoto(nullptr, offset, comment); }
void land(instruction_t* go, int words) {
    go->data.ins.operand[0].data.variable.offset = static_cast<int32_t>(genGetNextOffset() - go->offset) + words;
}

// The mark lives in the record's optimiser index, which is free until the
// optimisers number the function: a record knows itself, so no stale pointer
// can match a record of a later function.
constexpr uint32_t kFlippable = 0x5c1f;

instruction_t* flippable(instruction_t* skip) {
    skip->index = kFlippable;
    return skip;
}

void not_flippable(instruction_t* r) {
    if (r && r->index == kFlippable) r->index = 0;
}

instruction_t* last_flippable() {
    instruction_t* last = genGetLastInstruction();
    return last && last->type == INSTRUCTION && last->index == kFlippable ? last : nullptr;
}

bool flip_last_test() {
    instruction_t* last = last_flippable();
    if (!last) return false;
    inst_type_t& op = last->data.ins.opcode;
    TAV_ASSERT(op == BTFSC || op == BTFSS);
    op = op == BTFSC ? BTFSS : BTFSC;
    return true;
}

}  // namespace ifzk

using namespace ifzk;

namespace {

// The operand tested by a one-operand rule: a location, or WREG.
loc_t _tested(const genargs_t* a) { return kid_in_wreg(a) ? L(WREGsym) : kid(a, 0); }

}  // namespace

// x < w and friends, x in RAM, w in WREG.  Signed operands compare with both
// sign bits flipped, which maps the signed order onto the unsigned one.
void genCmp8bit(const genargs_t* a) {
    const iopcode_t op = a->node->opcode;
    inst_type_t ins;
    bool is_signed;
    switch (op) {
    case I_LT8U:
    case I_LT8S:
        ins = CPFSLT;
        is_signed = op == I_LT8S;
        break;
    case I_GT8U:
    case I_GT8S:
        ins = CPFSGT;
        is_signed = op == I_GT8S;
        break;
    case I_LTE8U:
    case I_LTE8S:
        ins = CPFSGT;
        is_signed = op == I_LTE8S;
        break;
    case I_GTE8U:
    case I_GTE8S:
        ins = CPFSLT;
        is_signed = op == I_GTE8S;
        break;
    default: TAV_ASSERT(!"8-bit comparison opcode"); return;
    }
    loc_t x = kid(a, 0);
    if (is_signed && (op == I_LT8S || op == I_GTE8S)) {
        // x - w: no copy, and a bit test that flips.
        fd(SUBWF, x, 0);
        less_test(a, true, op == I_LT8S);
        return;
    }
    if (is_signed) {
        movfp(x, L(PRODLsym));
        fb(BTG, L(PRODLsym), 7);
        fb(BTG, L(WREGsym), 7);
        x = L(PRODLsym);
    }
    f1(ins, x);
}

void genEq8bit(const genargs_t* a) { f1(CPFSEQ, kid(a, 0)); }
void genNeq8bit(const genargs_t* a) { f1(CPFSEQ, kid(a, 0)); }

// x != 0 skips nothing when x is non-zero: bool for x, nbool for !x and x == 0.
void genTest8bitBool(const genargs_t* a) { f1(TSTFSZ, _tested(a)); }

// BTFSC runs the next instruction when the bit is set.  The rule's sense and
// a logical not in its pattern decide which skip is wanted.
void genTestBitBool(const genargs_t* a) {
    bool want_set = !yields_nbool(a);
    int bit = a->bit;
    if (a->pat[0]->opcode == I_LNOT8) want_set = !want_set;
    const pcode_t* field = nullptr;
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == I_GETBITF) field = a->pat[i];
    loc_t x = kid(a, 0);
    if (field) {
        bit = static_cast<int>(field->bit_field.start_bit);
    } else if (a->pat[0]->opcode == I_AND16 && bit >= 8) {
        x = at(x, 1);
        bit -= 8;
    }
    flippable(fb(want_set ? BTFSC : BTFSS, x, bit));
}

// The value of x != 0 (or x == 0) as 0 or 1 in WREG, stored when the node
// has a location.
namespace {
void _test_value(const genargs_t* a, bool negated) {
    if (!kid_in_wreg(a)) {
        if (negated) {
            lit(MOVLW, 1);
            f1(TSTFSZ, kid(a, 0), "Test negated 8-bit value");
            fd(CLRF, L(WREGsym), 1);
        } else {
            fd(CLRF, L(WREGsym), 1);
            f1(TSTFSZ, kid(a, 0));
            lit(MOVLW, 1);
        }
    } else {
        movpf(L(WREGsym), L(WREGsym), negated ? "Test negated 8-bit value" : nullptr);
        fb(BTFSS, L(ALUSTAsym), 2);
        rel_goto(3);
        lit(MOVLW, negated ? 1 : 0);
        rel_goto(2);
        lit(MOVLW, negated ? 0 : 1);
    }
    if (a->dst) f1(MOVWF, L(a->dst, a->dst_offset), negated ? "Store negated result to dst" : nullptr);
}
}  // namespace

void genTest8bit(const genargs_t* a) { _test_value(a, false); }
void genTestNot8bit(const genargs_t* a) { _test_value(a, true); }
