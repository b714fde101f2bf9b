// Bit-field reads and writes.  A field lies within one byte; writes change
// the byte once, so that a port never shows an intermediate value.
#include "codegen/ifzk.h"
#include "driver/cerror.h"
#include "frontend/symtbl.h"

using namespace ifzk;

namespace {

const pcode_t* _find(const genargs_t* a, iopcode_t op, int nth = 0) {
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == op && nth-- == 0) return a->pat[i];
    return nullptr;
}

// The byte of a field named by an I_VARIABLE leaf: automatic variables
// through FSR0.  Reports the fields that cannot be reached; false then.
bool _field_byte(const pcode_t* v, const pcode_t* field, loc_t* x) {
    symbol_t* s = v->value.symbol;
    if (get_symbol_location(s) == ROM_LOCATION) {
        post_error(999, "bitfield detected in ROM");
        return false;
    }
    if (field->bit_field.start_bit + field->bit_field.number_of_bits > 8) {
        post_error(999, "bitfields cannot cross byte boundaries.");
        return false;
    }
    if (s->storage_class == AUTO_CLASS) {
        genLoadStackVariable(s, v->value.offset);
        *x = L(INDF0sym);
    } else {
        *x = L(s, v->value.offset);
    }
    return true;
}

// A field reached through a RAM pointer: the rule's pointer load has left
// FSR0 (and the bank) at its byte.
bool _through_pointer(const pcode_t* field) {
    const iopcode_t op = field->opcode;
    return op == I_GETBITF_RAM8 || op == I_GETBITF_RAM16 || op == I_SETBITF_RAM8 || op == I_SETBITF_RAM16;
}

// The byte of a field, named by the node's variable or reached through the
// pointer the rule loaded.
bool _field_or_pointed_byte(const pcode_t* field, loc_t* x) {
    if (!_through_pointer(field)) return _field_byte(field->left, field, x);
    if (field->bit_field.start_bit + field->bit_field.number_of_bits > 8) {
        post_error(999, "bitfields cannot cross byte boundaries.");
        return false;
    }
    *x = L(INDF0sym);
    return true;
}

void _rotate_right(int n) {
    switch (n & 7) {
    case 0: break;
    case 4: fd(SWAPF, L(WREGsym), 0); break;
    case 5:
        fd(SWAPF, L(WREGsym), 0);
        fd(RRNCF, L(WREGsym), 0);
        break;
    case 6:
        fd(RLNCF, L(WREGsym), 0);
        fd(RLNCF, L(WREGsym), 0);
        break;
    case 7: fd(RLNCF, L(WREGsym), 0); break;
    default:
        for (int i = 0; i < n; ++i) fd(RRNCF, L(WREGsym), 0);
    }
}

// A signed field's value, in the low n bits of WREG with the rest clear,
// extended by its top bit: (v ^ m) - m, m the sign bit.
void _extend_sign(const pcode_t* field, int n) {
    if (field->basetype != CHAR_TYPE || n >= 8) return;
    const int m = 1 << (n - 1);
    lit(XORLW, m);
    lit(ADDLW, (-m) & 0xFF);
}

}  // namespace

void genGetBitfield(const genargs_t* a) {
    const pcode_t* field = a->node;
    loc_t x;
    if (!_field_or_pointed_byte(field, &x)) return;
    const int start = static_cast<int>(field->bit_field.start_bit);
    const int n = static_cast<int>(field->bit_field.number_of_bits);
    if (n == 1) {
        lit(MOVLW, 0);
        sel(x.sym);
        rawfd(BTFSC, x, start);
        lit(MOVLW, field->basetype == CHAR_TYPE ? 0xFF : 1);
        return;
    }
    movfp(x, L(WREGsym));
    lit(ANDLW, ((1 << n) - 1) << start);
    _rotate_right(start);
    _extend_sign(field, n);
}

// The value in WREG goes into the field; WREG ends holding the field's new
// value (sign-extended for a signed field).  One bit is set or cleared from
// bit 0 of the value; a wider field is merged as f ^ ((f ^ v) & mask).
void genSetBitfield(const genargs_t* a) {
    const pcode_t* field = a->node;
    loc_t x;
    // Reaching the stack takes WREG: the value waits in PRODH.
    const bool on_stack = !_through_pointer(field) && field->left->value.symbol->storage_class == AUTO_CLASS;
    if (on_stack) f1(MOVWF, L(PRODHsym));
    if (!_field_or_pointed_byte(field, &x)) return;
    if (on_stack) movfp(L(PRODHsym), L(WREGsym));
    const int start = static_cast<int>(field->bit_field.start_bit);
    const int n = static_cast<int>(field->bit_field.number_of_bits);
    const int width_mask = (1 << n) - 1;
    if (n == 1) {
        sel(x.sym);
        fb(BTFSC, L(WREGsym), 0);
        rawfd(BSF, x, start);
        fb(BTFSS, L(WREGsym), 0);
        rawfd(BCF, x, start);
        lit(ANDLW, 1);
        _extend_sign(field, n);
        return;
    }
    lit(ANDLW, width_mask);
    f1(MOVWF, L(PRODLsym));
    _rotate_right(8 - start);
    sel(x.sym);
    rawfd(XORWF, x, 0);
    lit(ANDLW, width_mask << start);
    rawfd(XORWF, x, 1);
    movfp(L(PRODLsym), L(WREGsym));
    _extend_sign(field, n);
}

// x.b = k for a one-bit field, and x |= 2^n, x &= ~2^n.
void genSetBitFromConstant(const genargs_t* a) {
    const pcode_t* dst = a->node->left;
    if (const pcode_t* field = _find(a, I_SETBITF)) {
        loc_t x;
        if (!_field_byte(dst, field, &x)) return;
        const bool one = genConstantValue(a->node->right) & 1;
        fb(one ? BSF : BCF, x, static_cast<int>(field->bit_field.start_bit));
        return;
    }
    const bool clears = _find(a, I_AND8) || _find(a, I_AND16) || _find(a, I_AND32);
    fb(clears ? BCF : BSF, L(dst->value.symbol, dst->value.offset + a->bit / 8), a->bit % 8);
}

// x.b = !x.b, and x ^= 2^n.
void genToggleBit(const genargs_t* a) {
    const pcode_t* dst = a->node->left;
    if (a->node->opcode == I_SETBITF) {
        loc_t x;
        if (!_field_byte(dst, a->node, &x)) return;
        fb(BTG, x, static_cast<int>(a->node->bit_field.start_bit));
        return;
    }
    fb(BTG, L(dst->value.symbol, dst->value.offset + a->bit / 8), a->bit % 8);
}

// x.b = y.c (or its negation).  The source bit goes through WREG so that no
// bank selection falls between a skip and its store.
void genCopyBit(const genargs_t* a) {
    const pcode_t* get = _find(a, I_GETBITF);
    const bool negated = _find(a, I_LNOT8) || _find(a, I_NOT8);
    const pcode_t* src = get->left;
    loc_t from, to;
    if (!_field_byte(src, get, &from)) return;
    movfp(from, L(WREGsym));
    if (!_field_byte(a->node->left, a->node, &to)) return;
    const int sb = static_cast<int>(get->bit_field.start_bit);
    const int db = static_cast<int>(a->node->bit_field.start_bit);
    sel(to.sym);
    fb(BTFSC, L(WREGsym), sb);
    rawfd(negated ? BCF : BSF, to, db);
    fb(BTFSS, L(WREGsym), sb);
    rawfd(negated ? BSF : BCF, to, db);
}
