// Integer widening: 8 to 16 and 32 bits, 16 to 32, 24 to 32, and 8 or 16
// bits to a 24-bit ROM pointer.  Narrowing and changes of signedness emit
// nothing: their rules reuse the value's location or register.
//
// Whether a widening sign-extends depends on the source alone: I_I8S... and
// I_I16S... are signed integers; unsigned integers and pointers zero-fill.
#include <cstring>

#include "codegen/genconvert.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "frontend/pcode.h"
#include "instruction-set/instset.h"
#include "driver/cerror.h"

namespace {

bool _source_is_signed(const genargs_t* a) {
    const char* n = get_iopcode_name(a->node->opcode);
    return strncmp(n, "I_I8S", 5) == 0 || strncmp(n, "I_I16S", 6) == 0;
}

bool _kid_in_wreg(const genargs_t* a) {
    return a->nkids > 0 && (genKidIs(a->kids[0], "wreg") || genKidIs(a->kids[0], "wreg16"));
}

// The kid computed straight into the node's location (left_here).
bool _kid_in_place(const genargs_t* a) { return a->kids[0]->x.loc == a->dst && a->kids[0]->x.offset == a->dst_offset; }

// Bytes from..to-1 of dst = copies of bit 7 of byte from-1 (signed) or 0.
// The sign is read from dst itself, so the skip and the instruction it
// skips name the same bank.
void _extend(symbol_t* dst, int32_t off, int from, int to, bool is_signed, const char* comment,
             const char* sign_comment = nullptr) {
    if (!is_signed) {
        for (int i = from; i < to; ++i) genFileOp(CLRF, dst, off + i, 1, i == from ? comment : nullptr);
        return;
    }
    if (to - from == 1) {
        genFileOp(CLRF, dst, off + from, 1, comment);
        genBitOp(BTFSC, dst, off + from - 1, 7);
        genFileOp(SETF, dst, off + from, 1, nullptr, false);
        return;
    }
    genFileOp(CLRF, WREGsym, 0, 1, sign_comment ? sign_comment : comment);
    genBitOp(BTFSC, dst, off + from - 1, 7, "Check sign bit");
    genFileOp(SETF, WREGsym, 0, 1, "Need to propagate a set sign bit.", false);
    for (int i = from; i < to; ++i) genFileOp1(MOVWF, dst, off + i);
}

// The low byte or two of the value into dst, from WREG (and FSR1) or from
// the kid's location, unless the kid computed into dst already.
void _place_low(const genargs_t* a, int bytes, const char* comment) {
    if (_kid_in_wreg(a)) {
        genFileOp1(MOVWF, a->dst, a->dst_offset, comment);
        if (bytes == 2) genMovpf(FSR1sym, a->dst, a->dst_offset + 1);
        return;
    }
    if (_kid_in_place(a)) return;
    genMoveBytes(a->dst, a->dst_offset, genKidSym(a->kids[0]), genKidOffset(a->kids[0]), bytes, comment);
}

// A near pointer's value is an address in the software stack's bank: made
// far, that bank is its high byte.
void _stack_bank_into_wreg() {
    instruction_t* r = add_instruction(MOVLW, nullptr);
    set_variable_operand(r, 0, get_globalsym("_stack"), 0, RELOCT_HIGH);
}

void _near_to_far(const genargs_t* a) {
    if (strncmp(genRuleText(a->rule), "wreg16:", 7) == 0) {
        // WREG keeps the address; the bank reaches FSR1 by exchange, as no
        // literal goes anywhere but WREG.
        genFileOp1(MOVWF, FSR1sym, 0, "A near pointer made far: the stack's bank");
        _stack_bank_into_wreg();
        genFileOp(XORWF, FSR1sym, 0, 1);
        genFileOp(XORWF, FSR1sym, 0, 0);
        genFileOp(XORWF, FSR1sym, 0, 1);
        return;
    }
    TAV_ASSERT(a->dst != nullptr);
    _place_low(a, 1, "A near pointer made far: the stack's bank");
    _stack_bank_into_wreg();
    genFileOp1(MOVWF, a->dst, a->dst_offset + 1);
}

}  // namespace

void genCvt8to16(const genargs_t* a) {
    const bool is_signed = _source_is_signed(a);
    if (a->node->opcode == I_RAM8TORAM16) {
        _near_to_far(a);
        return;
    }
    if (strncmp(genRuleText(a->rule), "wreg16:", 7) == 0) {
        // The value stays in WREG, the high byte goes to FSR1.
        genFileOp(CLRF, FSR1sym, 0, 1, "Converting an 8-bit value to 16 in WREG16");
        if (is_signed) {
            genBitOp(BTFSC, WREGsym, 0, 7);
            genFileOp(SETF, FSR1sym, 0, 1, nullptr, false);
        }
        return;
    }
    TAV_ASSERT(a->dst != nullptr);
    _place_low(a, 1, nullptr);
    _extend(a->dst, a->dst_offset, 1, 2, is_signed, nullptr);
}

void genCvt8to32(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    const bool is_signed = _source_is_signed(a);
    _place_low(a, 1, is_signed ? "Convert an 8-bit signed quantity to 32-bit" : nullptr);
    _extend(a->dst, a->dst_offset, 1, 4, is_signed, nullptr, "Assume a postive number");
}

void genCvt16to32(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    const bool is_signed = _source_is_signed(a);
    _place_low(a, 2, "Convert 16-bit to 32-bit");
    _extend(a->dst, a->dst_offset, 2, 4, is_signed, nullptr, "sign-extend a 16->32 bit conversion");
}

// A 24-bit ROM pointer widened to a long: the address has no sign.
void genCvt24to32(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    _place_low(a, 3, nullptr);
    genFileOp(CLRF, a->dst, a->dst_offset + 3, 1);
}

void genCvt8toROM24(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    _place_low(a, 1, nullptr);
    _extend(a->dst, a->dst_offset, 1, 2, _source_is_signed(a), nullptr);
    genFileOp(CLRF, a->dst, a->dst_offset + 2, 1);
}

void genCvt16toROM24(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    _place_low(a, 2, nullptr);
    genFileOp(CLRF, a->dst, a->dst_offset + 2, 1);
}
