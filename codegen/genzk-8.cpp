// 8-bit data movement and arithmetic, and the data-movement primitives the
// other emitter modules share (codegen/genzk-8.h).
#include "codegen/genzk-8.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "codegen/genarith.h"
#include "codegen/genzk-x.h"
#include "codegen/genlayer.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/types.h"
#include "instruction-set/instset.h"
#include "instruction-set/proctbl.h"
#include "driver/cerror.h"

// --- primitives -------------------------------------------------------------

namespace {

bool _is_auto(const symbol_t* sym) { return sym->storage_class == AUTO_CLASS; }
bool _is_rom(const symbol_t* sym) { return get_symbol_location(sym) == ROM_LOCATION; }

// Table pointer at the program word holding byte `off` of a ROM object.
void _point_at_rom_byte(symbol_t* sym, int32_t off) {
    instruction_t* r = add_instruction(MOVLW, nullptr);
    set_variable_operand(r, 0, sym, off / 2, RELOCT_LOW);
    genFileOp1(MOVWF, TBLPTRLsym, 0);
    r = add_instruction(MOVLW, nullptr);
    set_variable_operand(r, 0, sym, off / 2, RELOCT_HIGH);
    genFileOp1(MOVWF, TBLPTRHsym, 0);
}

void _table(inst_type_t opcode, int half, int inc, symbol_t* f, const char* comment = nullptr) {
    genTableOp(opcode, half, inc, f, 0, comment);
}

}  // namespace

void genPointAtRomByte(symbol_t* sym, int32_t off) { _point_at_rom_byte(sym, off); }

instruction_t* genTableOp(inst_type_t opcode, int half, int inc, symbol_t* f, int32_t foff, const char* comment) {
    genBankSelect(f);
    instruction_t* r = add_instruction(opcode, comment);
    set_literal_operand(r, 0, half);
    int i = 1;
    if (opcode == TABLRD || opcode == TABLWT) set_literal_operand(r, i++, inc);
    set_variable_operand(r, i, f, foff, RELOCT_F);
    return r;
}

bool genIsCoreRegister(const symbol_t* sym) { return genRegisterAddress(sym) >= 0; }

symbol_t* genScratchRegister(int i) {
    symbol_t* const regs[GEN_SCRATCH_REGISTERS] = {PRODLsym, PRODHsym, TBLPTRLsym, TBLPTRHsym};
    TAV_ASSERT(i >= 0 && i < GEN_SCRATCH_REGISTERS);
    return regs[i];
}

symbol_t* genNearPointee(const pcode_t* pointer) {
    for (const pcode_t* p = pointer; p != nullptr;) {
        switch (p->opcode) {
        case I_REF_RAM8: {
            const pcode_t* v = p->left;
            if (v == nullptr || v->opcode != I_VARIABLE || v->value.symbol == nullptr) return nullptr;
            symbol_t* sym = v->value.symbol;
            if (sym->alias) sym = sym->alias;
            if (sym->storage_class == AUTO_CLASS || get_symbol_location(sym) != RAM_LOCATION) return nullptr;
            return sym;
        }
        case I_ADD8U:
        case I_SUB8U:
            // Pointer arithmetic keeps the pointer on the left; an index
            // added to or taken from it stays within the object.
            if (p->left == nullptr || !is_pcode_pointer(p->left)) return nullptr;
            p = p->left;
            break;
        default: return nullptr;
        }
    }
    return nullptr;
}

namespace {

// Per I_REF_RAM8 node of the tree being reduced: how many parents use it,
// and how many of them as the base of a read or store through it.
struct near_ref_uses_t {
    int uses = 0;
    int as_base = 0;
};
std::unordered_map<const pcode_t*, near_ref_uses_t> near_refs;

// A read or store through a near pointer: its left kid is the pointer.
bool _is_near_access(int opcode) {
    const char* n = get_iopcode_name(opcode);
    const size_t len = strlen(n);
    if (len < 5 || strcmp(n + len - 5, "_RAM8") != 0) return false;
    return strncmp(n, "I_RD", 4) == 0 || strncmp(n, "I_LD", 4) == 0 || strncmp(n, "I_GETBITF", 9) == 0 ||
           strncmp(n, "I_SETBITF", 9) == 0;
}

void _count_near_refs(const pcode_t* p, bool as_base) {
    if (p == nullptr) return;
    if (p->opcode == I_REF_RAM8) {
        near_ref_uses_t& u = near_refs[p];
        ++u.uses;
        if (as_base) ++u.as_base;
        return;
    }
    if (as_base && (p->opcode == I_ADD8U || p->opcode == I_SUB8U) && p->left && is_pcode_pointer(p->left)) {
        _count_near_refs(p->left, true);
        _count_near_refs(p->right, false);
        return;
    }
    const bool access = _is_near_access(p->opcode);
    _count_near_refs(p->left, access);
    _count_near_refs(p->right, false);
}

}  // namespace

void genFindNearPointerBases(const pcode_t* tree) {
    near_refs.clear();
    _count_near_refs(tree, false);
}

bool genIsNearPointerBase(const pcode_t* ref) {
    auto it = near_refs.find(ref);
    return it != near_refs.end() && it->second.uses == it->second.as_base;
}

void genSelectNearPointerBank(const pcode_t* pointer) {
    symbol_t* pointee = genNearPointee(pointer);
    genBankSelect(pointee ? pointee : get_globalsym("_stack"));
}

symbol_t* genKidSym(const pcode_t* kid) {
    TAV_ASSERT(kid->x.loc != nullptr);
    return kid->x.loc;
}
int32_t genKidOffset(const pcode_t* kid) { return kid->x.offset; }

bool genKidIs(const pcode_t* kid, const char* nonterminal) { return kid->x.inst == genNonterminal(nonterminal); }

instruction_t* genFileOp(inst_type_t opcode, symbol_t* f, int32_t off, int d, const char* comment, bool select) {
    if (select) genBankSelect(f);
    instruction_t* r = add_instruction(opcode, comment);
    set_variable_operand(r, 0, f, off, RELOCT_F);
    set_literal_operand(r, 1, d);
    return r;
}

instruction_t* genFileOp1(inst_type_t opcode, symbol_t* f, int32_t off, const char* comment) {
    genBankSelect(f);
    instruction_t* r = add_instruction(opcode, comment);
    set_variable_operand(r, 0, f, off, RELOCT_F);
    return r;
}

instruction_t* genLiteralOp(inst_type_t opcode, int32_t k, const char* comment) {
    instruction_t* r = add_instruction(opcode, comment);
    set_literal_operand(r, 0, k);
    return r;
}

instruction_t* genBitOp(inst_type_t opcode, symbol_t* f, int32_t off, int bit, const char* comment) {
    genBankSelect(f);
    instruction_t* r = add_instruction(opcode, comment);
    set_variable_operand(r, 0, f, off, RELOCT_F);
    set_literal_operand(r, 1, bit);
    return r;
}

instruction_t* genRelativeGoto(int32_t words, const char* comment) {
    instruction_t* r = add_instruction(GOTO, comment);
    set_variable_operand(r, 0, nullptr, words, RELOCT_GOTO);
    return r;
}

instruction_t* genMovfp(symbol_t* f, int32_t foff, symbol_t* p, const char* comment) {
    TAV_ASSERT(genIsCoreRegister(p));
    genBankSelect(f);
    instruction_t* r = add_instruction(MOVFP, comment);
    set_variable_operand(r, 0, f, foff, RELOCT_F);
    set_variable_operand(r, 1, p, 0, RELOCT_P);
    return r;
}

instruction_t* genMovpf(symbol_t* p, symbol_t* f, int32_t foff, const char* comment) {
    TAV_ASSERT(genIsCoreRegister(p));
    genBankSelect(f);
    instruction_t* r = add_instruction(MOVPF, comment);
    set_variable_operand(r, 0, p, 0, RELOCT_P);
    set_variable_operand(r, 1, f, foff, RELOCT_F);
    return r;
}

void genLoadByte(symbol_t* sym, int32_t off, const char* comment) {
    if (_is_rom(sym)) {
        _point_at_rom_byte(sym, off);
        _table(TABLRD, 0, 0, WREGsym);
        _table(TLRD, off & 1, 0, WREGsym, comment);
        return;
    }
    if (_is_auto(sym)) {
        genLoadStackVariable(sym, off);
        genMovfp(INDF0sym, 0, WREGsym, comment);
        return;
    }
    genMovfp(sym, off, WREGsym, comment);
}

void genStoreByte(symbol_t* sym, int32_t off, const char* comment) {
    if (_is_rom(sym)) {
        // The latch keeps the other half of the word.
        genFileOp1(MOVWF, PRODLsym, 0, comment);
        _point_at_rom_byte(sym, off);
        _table(TABLRD, 0, 0, WREGsym);
        _table(TABLWT, off & 1, 0, PRODLsym);
        genMovfp(PRODLsym, 0, WREGsym);
        return;
    }
    if (_is_auto(sym)) {
        genFileOp1(MOVWF, PRODLsym, 0, comment);
        genLoadStackVariable(sym, off);
        genMovpf(PRODLsym, INDF0sym, 0);
        genMovfp(PRODLsym, 0, WREGsym);
        return;
    }
    genFileOp1(MOVWF, sym, off, comment);
}

void genSetByte(symbol_t* sym, int32_t off, uint8_t k, const char* comment) {
    TAV_ASSERT(!_is_rom(sym));
    if (_is_auto(sym)) {
        genLoadStackVariable(sym, off);
        sym = INDF0sym;
        off = 0;
    }
    if (k == 0) {
        genFileOp(CLRF, sym, off, 1, comment);
    } else if (k == 0xFF) {
        genFileOp(SETF, sym, off, 1, comment);
    } else {
        genLiteralOp(MOVLW, k, comment);
        genFileOp1(MOVWF, sym, off);
    }
}

void genMoveBytes(symbol_t* dst, int32_t doff, symbol_t* src, int32_t soff, int n, const char* comment) {
    TAV_ASSERT(!_is_auto(src) && !_is_rom(src));
    if (_is_auto(dst)) {
        // Selecting the source's bank would move INDF0 off the stack's
        // bank: the bytes wait in core registers, four at a time.
        for (int base = 0; base < n; base += GEN_SCRATCH_REGISTERS) {
            const int m = n - base < GEN_SCRATCH_REGISTERS ? n - base : GEN_SCRATCH_REGISTERS;
            for (int i = 0; i < m; ++i)
                genMovfp(src, soff + base + i, genScratchRegister(i), base + i == 0 ? comment : nullptr);
            genLoadStackVariable(dst, doff + base);
            for (int i = 0; i < m; ++i) {
                if (i > 0) genFileOp(INCF, FSR0sym, 0, 1);
                genMovpf(genScratchRegister(i), INDF0sym, 0);
            }
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const char* c = i == 0 ? comment : nullptr;
        if (genIsCoreRegister(src) && !_is_rom(dst)) {
            genMovpf(src, dst, doff + i, c);
        } else if (genIsCoreRegister(dst)) {
            genMovfp(src, soff + i, dst, c);
        } else {
            genMovfp(src, soff + i, WREGsym, c);
            genStoreByte(dst, doff + i);
        }
    }
}

void genSetBytes(symbol_t* dst, int32_t doff, uint32_t value, int n, const char* comment) {
    for (int i = 0; i < n; ++i)
        genSetByte(dst, doff + i, static_cast<uint8_t>(value >> (8 * i)), i == 0 ? comment : nullptr);
}

symbol_t* genMathRegister(const char* name) {
    symbol_t* sym = intLookupGlobal(name);
    if (!sym) sym = new_extern_var(name, UNSIGNED_CHAR_TYPE, NO_SQUAL, FAR_RANGE, RAM_LOCATION);
    return sym;
}

void genCallMathRoutine(const char* routine, const char* comment) {
    symbol_t* fsym = intLookupGlobal(routine);
    if (!fsym) fsym = new_extern_function(routine);
    instruction_t* r = add_instruction(MOVLW, comment);
    set_variable_operand(r, 0, fsym, 0, RELOCT_HIGH);
    genShadowPclath(WREGsym, 0);
    genMovfp(WREGsym, 0, PCLATHsym);
    r = add_instruction(LCALL, nullptr);
    set_variable_operand(r, 0, fsym, 0, RELOCT_CALL);
    // The routine may have moved the bank selection.
    genSetCurrentGPRbank(-1);
    genSetCurrentSFRbank(-1);
}

bool genIsSignedOpcode(int opcode) {
    const char* n = get_iopcode_name(opcode);
    const size_t len = strlen(n);
    return len > 0 && n[len - 1] == 'S';
}

bool genIsPostOpcode(int opcode) { return strncmp(get_iopcode_name(opcode), "I_PST", 5) == 0; }

// --- the 8-bit family ---------------------------------------------------------

namespace {

uint8_t _const8(const genargs_t* a) {
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == I_CONSTANT8 || a->pat[i]->opcode == I_CONSTANT16 || a->pat[i]->opcode == I_CONSTANT32)
            return static_cast<uint8_t>(genConstantValue(a->pat[i]));
    TAV_ASSERT(!"constant operand");
    return 0;
}

const pcode_t* _pattern_variable(const genargs_t* a) {
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == I_VARIABLE) return a->pat[i];
    return nullptr;
}

// The location of the pattern's variable leaf.
void _pattern_location(const genargs_t* a, symbol_t** sym, int32_t* off) {
    const pcode_t* v = _pattern_variable(a);
    TAV_ASSERT(v != nullptr);
    *sym = v->value.symbol;
    *off = v->value.offset;
}

// The loc8 operand of a rule: its first kid.
symbol_t* _x(const genargs_t* a) { return genKidSym(a->kids[0]); }
int32_t _xo(const genargs_t* a) { return genKidOffset(a->kids[0]); }

void _file_wreg(const genargs_t* a, inst_type_t opcode) { genFileOp(opcode, _x(a), _xo(a), 0); }

}  // namespace

void genLoadWREG(const genargs_t* a) {
    const pcode_t* k = a->kids[0];
    if (genKidIs(k, "prod")) {
        genMovfp(PRODLsym, 0, WREGsym, "Load WREG from a symbol");
    } else if (genKidIs(k, "ref8nram") || genKidIs(k, "ref8fram")) {
        genMovfp(INDF0sym, 0, WREGsym, "Load WREG from a symbol");
    } else {
        genLoadByte(genKidSym(k), genKidOffset(k), "Load WREG from a symbol");
    }
}

void genStoreWREG(const genargs_t* a) {
    // Storing the node's value into its temporary is the loc8 rule; the
    // pointer rules reuse this emitter with other meanings.
    const bool to_location = genChosenRule(a->node, genNonterminal("loc8")) == a->rule;
    if (is_rd_opcode(a->node->opcode) && !to_location) {
        // A near RAM pointer computed in WREG: point FSR0 at the object.
        // (A read's value stored by the chain rule into a temporary has no
        // pattern of its own and is stored as any other value.)
        genFileOp1(MOVWF, FSR0sym, 0);
        genSelectNearPointerBank(a->node->left);
        return;
    }
    if (a->node->opcode == I_LD8_RAM8 && !to_location) {
        // A store through a near pointer already in FSR0; WREG keeps the value.
        genFileOp1(MOVWF, INDF0sym, 0, "store the value");
        return;
    }
    TAV_ASSERT(a->dst != nullptr);
    genStoreByte(a->dst, a->dst_offset);
}

void genMov8bit(const genargs_t* a) {
    if (a->npat == 0) {
        // The byte operand of a library routine (the chain rule aarg8:
        // wreg), whatever node left the byte in WREG: a read through a
        // pointer or a bit-field store among them.
        genStoreByte(genMathRegister("AARGB0"), 0, "8-bit assignment");
        return;
    }
    if (a->node->opcode == I_SETBITF_RAM16) {
        // The value in WREG waits in PRODH while the far pointer is loaded,
        // which takes WREG: the rule moves it there before the load and
        // back after it.
        static const pcode_t* saved_for = nullptr;
        if (saved_for != a->node) {
            genFileOp1(MOVWF, PRODHsym, 0, "keep the field's value");
            saved_for = a->node;
        } else {
            genMovfp(PRODHsym, 0, WREGsym);
            saved_for = nullptr;
        }
        return;
    }
    if (is_rd_opcode(a->node->opcode)) {
        // A near pointer held in the byte FSR0 points at.
        genMovfp(INDF0sym, 0, FSR0sym, "8-bit assignment");
        genSelectNearPointerBank(a->node->left);
        return;
    }
    TAV_ASSERT(a->dst != nullptr);
    genMoveBytes(a->dst, a->dst_offset, _x(a), _xo(a), 1, "8-bit assignment");
}

void genLoadConstant8bit(const genargs_t* a) {
    // Also the count operand of a shift rule, which gives the bit number.
    if (a->npat > 0 && a->pat[0]->opcode == I_CONSTANT8) {
        genLiteralOp(MOVLW, static_cast<uint8_t>(genConstantValue(a->pat[0])));
    } else {
        genLiteralOp(MOVLW, a->bit);
    }
}

void genSet8bitRAM(const genargs_t* a) {
    symbol_t* sym;
    int32_t off;
    if (a->dst) {
        sym = a->dst;
        off = a->dst_offset;
    } else {
        _pattern_location(a, &sym, &off);
    }
    TAV_ASSERT(get_symbol_location(sym) == RAM_LOCATION);
    genSetByte(sym, off, _const8(a));
}

void genAdd8bitWREG(const genargs_t* a) { _file_wreg(a, ADDWF); }
void genSub8bitWREG(const genargs_t* a) { _file_wreg(a, SUBWF); }
void genAnd8bitWREG(const genargs_t* a) { _file_wreg(a, ANDWF); }
void genOr8bitWREG(const genargs_t* a) { _file_wreg(a, IORWF); }
void genXor8bitWREG(const genargs_t* a) { _file_wreg(a, XORWF); }
void genOp8bitWREGVariable(const genargs_t* a) {
    inst_type_t opcode = ADDWF;
    bool negate = false;
    switch (a->node->opcode) {
    case I_AND8: opcode = ANDWF; break;
    case I_OR8: opcode = IORWF; break;
    case I_XOR8: opcode = XORWF; break;
    case I_SUB8S:
    case I_SUB8U:
        // W - v is -(v - W): SUBWF gives v - W, NEGW turns it round.
        opcode = SUBWF;
        negate = true;
        break;
    default: TAV_ASSERT(a->node->opcode == I_ADD8S || a->node->opcode == I_ADD8U);
    }
    const pcode_t* v = a->kids[1];
    genFileOp(opcode, genKidSym(v), genKidOffset(v), 0);
    if (negate) {
        instruction_t* r = add_instruction(NEGW, nullptr);
        set_variable_operand(r, 0, WREGsym, 0, RELOCT_F);
        set_literal_operand(r, 1, 1);
    }
}

void genAdd8bitWREGConstant(const genargs_t* a) { genLiteralOp(ADDLW, _const8(a)); }
void genAnd8bitWREGConstant(const genargs_t* a) { genLiteralOp(ANDLW, _const8(a)); }
void genOr8bitWREGConstant(const genargs_t* a) { genLiteralOp(IORLW, _const8(a)); }
void genXor8bitWREGConstant(const genargs_t* a) { genLiteralOp(XORLW, _const8(a)); }

void genAdd8bitConstant(const genargs_t* a) {
    const int op = a->node->opcode;
    const bool subtract = op == I_SUB8S || op == I_SUB8U;
    // x - k is x + (256 - k) in eight bits.
    const uint8_t k = static_cast<uint8_t>(subtract ? 0u - _const8(a) : _const8(a));
    if (k == 1) {
        genFileOp(INCF, _x(a), _xo(a), 0);
    } else if (k == 0xFF) {
        genFileOp(DECF, _x(a), _xo(a), 0);
    } else {
        genLiteralOp(MOVLW, k);
        genFileOp(ADDWF, _x(a), _xo(a), 0);
    }
}

void genNot8bit(const genargs_t* a) {
    if (genKidIs(a->kids[0], "wreg"))
        genFileOp(COMF, WREGsym, 0, 1);
    else
        genFileOp(COMF, _x(a), _xo(a), 0);
}

void genNeg8bit(const genargs_t* a) {
    if (a->dst) {
        // f = -W, and WREG keeps the operand: the value lives in f.
        genBankSelect(a->dst);
        instruction_t* r = add_instruction(NEGW, nullptr);
        set_variable_operand(r, 0, a->dst, a->dst_offset, RELOCT_F);
        set_literal_operand(r, 1, 1);
        return;
    }
    instruction_t* r = add_instruction(NEGW, nullptr);
    set_variable_operand(r, 0, WREGsym, 0, RELOCT_F);
    set_literal_operand(r, 1, 1);
}

// Increments and decrements of one byte: a static variable named by the
// pattern, a kid reached through FSR0, or the low byte of a RAM pointer.
static void _step8(const genargs_t* a, bool increment) {
    symbol_t* sym;
    int32_t off;
    if (a->nkids > 0 && (genKidIs(a->kids[0], "ref8nram") || genKidIs(a->kids[0], "ref8fram"))) {
        sym = INDF0sym;
        off = 0;
    } else {
        _pattern_location(a, &sym, &off);
    }
    uint32_t step = a->node->increment_size;
    if (a->node->opcode == I_MOV16) {
        // x = x + k on a RAM pointer variable.
        step = _const8(a);
        increment = true;
    }
    TAV_ASSERT(step != 0);
    // A post form whose value is wanted in WREG leaves the old value there
    // (the wreg16 rules load it before).
    const bool old_in_wreg =
        genIsPostOpcode(a->node->opcode) && genChosenRule(a->node, genNonterminal("wreg")) == a->rule;
    if (step == 1) {
        if (old_in_wreg) genMovfp(sym, off, WREGsym);
        genFileOp(increment ? INCF : DECF, sym, off, 1, increment ? "Increment 8-bit value" : "Decrement 8-bit value");
        return;
    }
    // The wreg16 rules of a far pointer's post-increment load the old value
    // first; MOVLW must not lose its low byte.
    const bool keep_wreg16 =
        genIsPostOpcode(a->node->opcode) && genChosenRule(a->node, genNonterminal("wreg16")) == a->rule;
    if (old_in_wreg) genMovfp(sym, off, PRODLsym);
    if (keep_wreg16) genFileOp1(MOVWF, PRODLsym, 0);
    genLiteralOp(MOVLW, static_cast<uint8_t>(step));
    genFileOp(increment ? ADDWF : SUBWF, sym, off, 1);
    if (old_in_wreg || keep_wreg16) genMovfp(PRODLsym, 0, WREGsym);
}

void genInc8bit(const genargs_t* a) { _step8(a, true); }
void genDec8bit(const genargs_t* a) { _step8(a, false); }

void genMul8bit(const genargs_t* a) {
    if (!getProcModel(intGetProcessor())->multiplier) {
        // No multiplier: add WREG x times.  The counter starts one high so
        // that x = 0 leaves the loop at once; the extra addition is taken
        // back at the end.  Only the low byte of the product is formed.
        genMovfp(_x(a), _xo(a), FSR1sym);
        genFileOp(INCF, FSR1sym, 0, 1);
        genFileOp(CLRF, PRODLsym, 0, 1);
        genFileOp(ADDWF, PRODLsym, 0, 1);
        genFileOp(DECFSZ, FSR1sym, 0, 1);
        genRelativeGoto(-2);
        genFileOp(SUBWF, PRODLsym, 0, 1);
        return;
    }
    genFileOp1(MULWF, _x(a), _xo(a));
}

// WREG times a constant; the low byte of the product is PRODL.
void genMul8bitConstant(const genargs_t* a) { genLiteralOp(MULLW, _const8(a), "8-bit multiply by a constant"); }

void genDiv8bitByThree(const genargs_t* a) {
    TAV_ASSERT(a->node->opcode == I_DIV8U);
    genLiteralOp(MULLW, 85);
    genLiteralOp(MOVLW, 171);
    genFileOp1(CPFSLT, PRODLsym, 0);
    genFileOp(INCF, PRODHsym, 0, 1);
    if (a->dst)
        genMovpf(PRODHsym, a->dst, a->dst_offset);
    else
        genMovpf(PRODHsym, WREGsym, 0);
}

static void _divide8(const genargs_t* a, const char* result) {
    symbol_t* b0 = genMathRegister("BARGB0");
    symbol_t* a0 = genMathRegister("AARGB0");
    genMovpf(WREGsym, b0, 0);
    genMovfp(_x(a), _xo(a), WREGsym);
    genMovpf(WREGsym, a0, 0);
    genCallMathRoutine(genIsSignedOpcode(a->node->opcode) ? "FXD0808S" : "FXD0808U", "call 8/8 divide routine");
    genMovfp(genMathRegister(result), 0, WREGsym);
}

void genDiv8bit(const genargs_t* a) { _divide8(a, "AARGB0"); }
void genMod8bit(const genargs_t* a) { _divide8(a, "REMB0"); }

// --- shifts -----------------------------------------------------------------

namespace {

void _rotate_wreg(inst_type_t opcode, int times, const char* comment) {
    for (int i = 0; i < times; ++i) genFileOp(opcode, WREGsym, 0, 1, i == 0 ? comment : nullptr);
}

}  // namespace

bool genIsSignedShift(const pcode_t* node) {
    const basetype_t t = node->basetype;
    return t == CHAR_TYPE || t == INT_TYPE || t == SHORT_TYPE || t == LONG_TYPE;
}

static void _shift_right_wreg(uint32_t n, bool arithmetic) {
    // A signed value shifted by its width or more is all sign bits: the
    // shift by 7 then the sign fill give 0 or -1.
    if (arithmetic && n > 7) n = 7;
    char comment[48];
    snprintf(comment, sizeof comment, "shift right 8-bit by %u", n);
    switch (n) {
    case 0: return;
    case 1:
    case 2:
    case 3: _rotate_wreg(RRNCF, static_cast<int>(n), comment); break;
    case 4: genFileOp(SWAPF, WREGsym, 0, 1, comment); break;
    case 5:
        genFileOp(SWAPF, WREGsym, 0, 1, comment);
        genFileOp(RRNCF, WREGsym, 0, 1);
        break;
    case 6:
    case 7: _rotate_wreg(RLNCF, static_cast<int>(8 - n), comment); break;
    default: genLiteralOp(MOVLW, 0, comment); return;
    }
    genLiteralOp(ANDLW, 0xFF >> n);
    if (arithmetic) {
        // The old sign bit now stands at bit 7 - n: copy it into the
        // vacated high bits.
        genBitOp(BTFSC, WREGsym, 0, static_cast<int>(7 - n), "propagate the sign bit");
        genLiteralOp(IORLW, (0xFF << (8 - n)) & 0xFF);
    }
}

static void _shift_left_wreg(uint32_t n) {
    char comment[48];
    snprintf(comment, sizeof comment, "shift left 8-bit register by %u", n);
    switch (n) {
    case 0: return;
    case 1:
    case 2:
        for (uint32_t i = 0; i < n; ++i) genFileOp(ADDWF, WREGsym, 0, 1, i == 0 ? comment : nullptr);
        return;
    case 3:
        genFileOp(SWAPF, WREGsym, 0, 1, comment);
        genFileOp(RRNCF, WREGsym, 0, 1);
        break;
    case 4: genFileOp(SWAPF, WREGsym, 0, 1, comment); break;
    case 5:
        genFileOp(SWAPF, WREGsym, 0, 1, comment);
        genFileOp(RLNCF, WREGsym, 0, 1);
        break;
    case 6:
    case 7: _rotate_wreg(RRNCF, static_cast<int>(8 - n), comment); break;
    default: genLiteralOp(MOVLW, 0, comment); return;
    }
    genLiteralOp(ANDLW, (0xFF << n) & 0xFF);
}

// WREG shifted by a constant count, in WREG.
void genShiftWREG8(bool left, bool arithmetic, uint32_t n) {
    if (left)
        _shift_left_wreg(n);
    else
        _shift_right_wreg(n, arithmetic);
}

void genShiftRight8bitConstant(const genargs_t* a) { _shift_right_wreg(_const8(a), genIsSignedShift(a->node)); }
void genShiftLeft8bitConstant(const genargs_t* a) { _shift_left_wreg(_const8(a)); }

// x = x >> n or x << n on the pattern's static variable of 1 or 2 bytes:
// one or two passes through the carry in place (left from the low byte up,
// right from the high byte down); a longer shift of a byte goes through
// WREG.
void genShiftInPlace(const genargs_t* a) {
    const pcode_t* x = a->pat[1];
    const pcode_t* shift = a->pat[2];
    TAV_ASSERT(x->opcode == I_VARIABLE);
    symbol_t* xs = x->value.symbol;
    const int32_t xo = x->value.offset;
    const int size = a->node->opcode == I_MOV16 ? 2 : 1;
    const bool left = shift->opcode == I_SHL8 || shift->opcode == I_SHL16;
    const bool arithmetic = !left && genIsSignedShift(shift);
    const uint32_t n = _const8(a);
    if (n == 0) return;
    if (n <= 2) {
        for (uint32_t i = 0; i < n; ++i) {
            const char* comment = i == 0 ? "shift in place" : nullptr;
            if (arithmetic)
                genFileOp(RLCF, xs, xo + size - 1, 0, comment);
            else
                genBitOp(BCF, ALUSTAsym, 0, 0, comment);
            for (int b = 0; b < size; ++b) genFileOp(left ? RLCF : RRCF, xs, xo + (left ? b : size - 1 - b), 1);
        }
        return;
    }
    TAV_ASSERT(size == 1);
    genMovfp(xs, xo, WREGsym);
    genShiftWREG8(left, arithmetic, n);
    genFileOp1(MOVWF, xs, xo);
}

// (x << n) | (x >> (8 - n)) of the pattern's variable, into WREG.
void genRotate8bitConstant(const genargs_t* a) {
    const pcode_t* x = nullptr;
    uint32_t n = 0;
    for (int i = 0; i < a->npat; ++i) {
        const pcode_t* p = a->pat[i];
        if (p->opcode == I_VARIABLE) x = p;
        if (p->opcode == I_SHL8) n = static_cast<uint32_t>(genConstantValue(p->right)) & 7;
    }
    TAV_ASSERT(x != nullptr);
    genMovfp(x->value.symbol, x->value.offset, WREGsym, "rotate 8-bit by a constant");
    if (n == 4) {
        genFileOp(SWAPF, WREGsym, 0, 1);
        return;
    }
    if (n < 4)
        _rotate_wreg(RLNCF, static_cast<int>(n), nullptr);
    else
        _rotate_wreg(RRNCF, static_cast<int>(8 - n), nullptr);
}

// Value x, count in WREG; a zero count skips the loop.  An arithmetic shift
// rotates the sign bit in through the carry instead of a zero.
static void _shift8_loop(const genargs_t* a, inst_type_t rotate, bool arithmetic) {
    const int body = arithmetic ? 6 : 4;  // carry set-up to the jump back
    genMovfp(_x(a), _xo(a), FSR1sym);
    genFileOp1(TSTFSZ, WREGsym, 0);
    genRelativeGoto(2);
    genRelativeGoto(body + 1);
    genBitOp(BCF, ALUSTAsym, 0, 0);
    if (arithmetic) {
        genBitOp(BTFSC, FSR1sym, 0, 7);
        genBitOp(BSF, ALUSTAsym, 0, 0);
    }
    genFileOp(rotate, FSR1sym, 0, 1);
    genFileOp(DECFSZ, WREGsym, 0, 1);
    genRelativeGoto(-(body - 1));
    genMovfp(FSR1sym, 0, WREGsym);
}

void genShiftRight8bit(const genargs_t* a) { _shift8_loop(a, RRCF, genIsSignedShift(a->node)); }
void genShiftLeft8bit(const genargs_t* a) { _shift8_loop(a, RLCF, false); }
