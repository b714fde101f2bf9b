// 16-bit data movement and arithmetic.  A 16-bit value in registers
// (wreg16) has its low byte in WREG and its high byte in FSR1.
#include <cstdio>

#include "codegen/genarith.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/types.h"
#include "instruction-set/instset.h"
#include "instruction-set/proctbl.h"
#include "driver/cerror.h"

namespace {

symbol_t* _x(const genargs_t* a) { return genKidSym(a->kids[0]); }
int32_t _xo(const genargs_t* a) { return genKidOffset(a->kids[0]); }

uint16_t _const16(const genargs_t* a) {
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == I_CONSTANT8 || a->pat[i]->opcode == I_CONSTANT16 || a->pat[i]->opcode == I_CONSTANT32)
            return static_cast<uint16_t>(genConstantValue(a->pat[i]));
    TAV_ASSERT(!"constant operand");
    return 0;
}

bool _is_subtract(int op) { return op == I_SUB16S || op == I_SUB16U || op == I_SUB16RAM || op == I_SUB16ROM; }

// wreg16 = x (any location kind).
void _load16(symbol_t* x, int32_t off, const char* comment = nullptr) {
    if (x->storage_class != AUTO_CLASS && get_symbol_location(x) != ROM_LOCATION) {
        genMovfp(x, off, WREGsym, comment);
        genMovfp(x, off + 1, FSR1sym);
        return;
    }
    genLoadByte(x, off + 1, comment);
    genMovpf(WREGsym, FSR1sym, 0);
    genLoadByte(x, off);
}

// The two halves of a byte-wise result in WREG: into dst when the rule
// gives one; otherwise the low byte waits in PRODL while the high byte is
// computed, and the pair ends in wreg16.
void _low_result(const genargs_t* a) {
    if (a->dst)
        genFileOp1(MOVWF, a->dst, a->dst_offset);
    else
        genFileOp1(MOVWF, PRODLsym, 0);
}

void _high_result(const genargs_t* a) {
    if (a->dst) {
        genFileOp1(MOVWF, a->dst, a->dst_offset + 1);
    } else {
        genFileOp1(MOVWF, FSR1sym, 0);
        genMovfp(PRODLsym, 0, WREGsym);
    }
}

// The byte-wise operation of a location x with wreg16.  Subtraction is
// x - wreg16 in both bytes: the high byte needs x+1 as the file operand and
// FSR1 in WREG, so the low result is parked first.  The result stays in
// wreg16, or goes to dst when the rule gives one.
void _binary16(const genargs_t* a, inst_type_t low_op, inst_type_t high_op, const char* comment) {
    symbol_t* x = _x(a);
    const int32_t xo = _xo(a);
    genFileOp(low_op, x, xo, 0, comment);
    _low_result(a);
    // MOVFP leaves the carry alone.
    genMovfp(FSR1sym, 0, WREGsym);
    genFileOp(high_op, x, xo + 1, 0);
    _high_result(a);
}

// Byte-wise operation of x with a constant; the carry of the low byte goes
// into the high byte for additions.
void _constant16(const genargs_t* a, inst_type_t low_op, inst_type_t high_op, uint16_t k, const char* comment) {
    symbol_t* x = _x(a);
    const int32_t xo = _xo(a);
    genLiteralOp(MOVLW, k & 0xFF, comment);
    genFileOp(low_op, x, xo, 0);
    _low_result(a);
    genLiteralOp(MOVLW, k >> 8);
    genFileOp(high_op, x, xo + 1, 0);
    _high_result(a);
}

// The result of a wreg16 computation into the rule's location, if any.
void _wreg16_to_dst(const genargs_t* a) {
    if (!a->dst) return;
    genStoreByte(a->dst, a->dst_offset);
    genMovfp(FSR1sym, 0, WREGsym);
    genStoreByte(a->dst, a->dst_offset + 1);
}

}  // namespace

void genLoadWREG16(const genargs_t* a) {
    if (a->nkids == 0) {
        // The old value of a post-increment of the pattern's variable.
        const pcode_t* v = a->pat[1];
        TAV_ASSERT(v && v->opcode == I_VARIABLE);
        _load16(v->value.symbol, v->value.offset);
        return;
    }
    _load16(_x(a), _xo(a));
}

void genStoreWREG16(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    symbol_t* d = a->dst;
    if (d->storage_class == AUTO_CLASS) {
        genFileOp1(MOVWF, PRODLsym, 0, "Store WREG to an auto variable");
        genLoadStackVariable(d, a->dst_offset);
        genMovpf(PRODLsym, INDF0sym, 0);
        genFileOp(INCF, FSR0sym, 0, 1);
        genMovpf(FSR1sym, INDF0sym, 0);
        genMovfp(PRODLsym, 0, WREGsym);
        return;
    }
    if (get_symbol_location(d) == ROM_LOCATION) {
        genStoreByte(d, a->dst_offset, "Store WREG16 to a ram variable");
        genFileOp1(MOVWF, PRODHsym, 0);
        genMovfp(FSR1sym, 0, WREGsym);
        genStoreByte(d, a->dst_offset + 1);
        genMovfp(PRODHsym, 0, WREGsym);
        return;
    }
    genFileOp1(MOVWF, d, a->dst_offset, "Store WREG16 to a ram variable");
    genMovpf(FSR1sym, d, a->dst_offset + 1);
}

void genMov16bit(const genargs_t* a) {
    if (a->nkids == 0) {
        // A variable staged as the first operand of a library routine:
        // byte 0 in AARGB1, byte 1 in AARGB0.
        const pcode_t* v = a->pat[0];
        genMovfp(v->value.symbol, v->value.offset, WREGsym, "16-bit assignment");
        genStoreByte(genMathRegister("AARGB1"), 0);
        genMovfp(v->value.symbol, v->value.offset + 1, WREGsym);
        genStoreByte(genMathRegister("AARGB0"), 0);
        return;
    }
    TAV_ASSERT(a->dst != nullptr);
    genMoveBytes(a->dst, a->dst_offset, _x(a), _xo(a), 2, "16-bit assignment");
}

void genLoadConstant16bit(const genargs_t* a) {
    const uint16_t k = _const16(a);
    if (a->dst) {
        genSetBytes(a->dst, a->dst_offset, k, 2);
        return;
    }
    const uint8_t high = static_cast<uint8_t>(k >> 8);
    if (high == 0)
        genFileOp(CLRF, FSR1sym, 0, 1, "Load WREG16 with a constant");
    else if (high == 0xFF)
        genFileOp(SETF, FSR1sym, 0, 1, "Load WREG16 with a constant");
    else {
        genLiteralOp(MOVLW, high, "Load WREG16 with a constant");
        genFileOp1(MOVWF, FSR1sym, 0);
    }
    genLiteralOp(MOVLW, k & 0xFF);
}

void genAdd16bit(const genargs_t* a) { _binary16(a, ADDWF, ADDWFC, "16-bit add"); }
void genSub16bit(const genargs_t* a) { _binary16(a, SUBWF, SUBWFB, "16-bit subtract"); }
void genAnd16bit(const genargs_t* a) { _binary16(a, ANDWF, ANDWF, "16-bit and"); }
void genOr16bit(const genargs_t* a) { _binary16(a, IORWF, IORWF, "16-bit or"); }
void genXor16bit(const genargs_t* a) { _binary16(a, XORWF, XORWF, "16-bit xor"); }

void genAdd16bitConstant(const genargs_t* a) {
    // x - k is x + (65536 - k) in sixteen bits.
    const uint16_t k = static_cast<uint16_t>(_is_subtract(a->node->opcode) ? 0u - _const16(a) : _const16(a));
    if (k == 1 && !a->dst) {
        _load16(_x(a), _xo(a), "16-bit add constant");
        genFileOp(INFSNZ, WREGsym, 0, 1);
        genFileOp(INCF, FSR1sym, 0, 1);
        return;
    }
    _constant16(a, ADDWF, ADDWFC, k, "16-bit add constant");
}
void genAnd16bitConst(const genargs_t* a) { _constant16(a, ANDWF, ANDWF, _const16(a), "16-bit and"); }
void genOr16bitConst(const genargs_t* a) { _constant16(a, IORWF, IORWF, _const16(a), "16-bit or"); }
void genXor16bitConst(const genargs_t* a) { _constant16(a, XORWF, XORWF, _const16(a), "16-bit xor"); }

void genAdd16bitWREG16Constant(const genargs_t* a) {
    const uint16_t k = static_cast<uint16_t>(_is_subtract(a->node->opcode) ? 0u - _const16(a) : _const16(a));
    if (k == 1) {
        genFileOp(INFSNZ, WREGsym, 0, 1, "16-bit add constant");
        genFileOp(INCF, FSR1sym, 0, 1);
        return;
    }
    // ADDLW leaves the carry for the high byte; MOVWF and MOVLW keep it.
    genLiteralOp(ADDLW, k & 0xFF, "16-bit add constant");
    genFileOp1(MOVWF, PRODLsym, 0);
    genLiteralOp(MOVLW, k >> 8);
    genFileOp(ADDWFC, FSR1sym, 0, 1);
    genMovfp(PRODLsym, 0, WREGsym);
}

void genAdd16bit8bit(const genargs_t* a) {
    // The byte's extension is formed in FSR1 first: 0, or 0xFF for a
    // negative signed char, which must reach the high byte.
    const int ext = a->pat[1]->opcode;
    genFileOp(CLRF, FSR1sym, 0, 1, "16-bit add to 8-bit");
    if (ext == I_I8STOI16S || ext == I_I8STOI16U || ext == I_I8STOROM16) {
        genBitOp(BTFSC, WREGsym, 0, 7);
        genFileOp(SETF, FSR1sym, 0, 1);
    }
    symbol_t* x = _x(a);
    const int32_t xo = _xo(a);
    genFileOp(ADDWF, x, xo, 0);
    if (a->dst)
        genFileOp1(MOVWF, a->dst, a->dst_offset);
    else
        genFileOp1(MOVWF, PRODLsym, 0);
    genMovfp(x, xo + 1, WREGsym);
    if (a->dst) {
        genFileOp(ADDWFC, FSR1sym, 0, 0);
        genFileOp1(MOVWF, a->dst, a->dst_offset + 1);
    } else {
        genFileOp(ADDWFC, FSR1sym, 0, 1);
        genMovfp(PRODLsym, 0, WREGsym);
    }
}

void genNot16bit(const genargs_t* a) {
    if (a->nkids == 0) {
        // x = ~x in place.
        const pcode_t* v = a->pat[1];
        genFileOp(COMF, v->value.symbol, v->value.offset, 1, "negate a 16-bit location");
        genFileOp(COMF, v->value.symbol, v->value.offset + 1, 1);
        return;
    }
    if (genKidIs(a->kids[0], "wreg16")) {
        genFileOp(COMF, WREGsym, 0, 1, "negate wreg16:");
        genFileOp(COMF, FSR1sym, 0, 1);
        return;
    }
    genFileOp(COMF, _x(a), _xo(a) + 1, 0, "negate wreg16:");
    genFileOp1(MOVWF, FSR1sym, 0);
    genFileOp(COMF, _x(a), _xo(a), 0);
}

void genNeg16bit(const genargs_t* a) {
    if (genKidIs(a->kids[0], "wreg16")) {
        genFileOp(COMF, WREGsym, 0, 1, "negate wreg16:");
        genFileOp(COMF, FSR1sym, 0, 1);
    } else {
        genFileOp(COMF, _x(a), _xo(a) + 1, 0, "negate wreg16:");
        genFileOp1(MOVWF, FSR1sym, 0);
        genFileOp(COMF, _x(a), _xo(a), 0);
    }
    genFileOp(INFSNZ, WREGsym, 0, 1);
    genFileOp(INCF, FSR1sym, 0, 1);
    _wreg16_to_dst(a);
}

// Increments and decrements of a static 16-bit variable named by the
// pattern; a post form with a value loads the old value first.
static void _step16(const genargs_t* a, bool increment) {
    const pcode_t* v = a->pat[1];
    TAV_ASSERT(v && v->opcode == I_VARIABLE);
    symbol_t* x = v->value.symbol;
    const int32_t xo = v->value.offset;
    uint16_t step = static_cast<uint16_t>(a->node->increment_size);
    if (a->node->opcode == I_MOV16) {
        step = _const16(a);
        increment = true;
    }
    TAV_ASSERT(step != 0);
    if (genIsPostOpcode(a->node->opcode) && genChosenRule(a->node, genNonterminal("wreg16")) == a->rule) _load16(x, xo);
    const char* comment = increment ? "Increment 16-bit object by 1" : "Decrement 16-bit object by 1";
    if (step == 1) {
        if (increment) {
            genFileOp(INFSNZ, x, xo, 1, comment);
            genFileOp(INCF, x, xo + 1, 1, nullptr, false);
        } else {
            // The high byte borrows when the low byte was 0.
            genFileOp(DECF, x, xo, 1, comment);
            genBitOp(BTFSS, ALUSTAsym, 0, 0);
            genFileOp(DECF, x, xo + 1, 1, nullptr, false);
        }
        return;
    }
    // A post form's old value stays in wreg16: park it while WREG is used.
    const bool keep = genIsPostOpcode(a->node->opcode) && genChosenRule(a->node, genNonterminal("wreg16")) == a->rule;
    if (keep) genFileOp1(MOVWF, PRODHsym, 0);
    genLiteralOp(MOVLW, step & 0xFF);
    genFileOp(increment ? ADDWF : SUBWF, x, xo, 1);
    genLiteralOp(MOVLW, step >> 8);
    genFileOp(increment ? ADDWFC : SUBWFB, x, xo + 1, 1);
    if (keep) genMovfp(PRODHsym, 0, WREGsym);
}

void genInc16bit(const genargs_t* a) { _step16(a, true); }
void genDec16bit(const genargs_t* a) { _step16(a, false); }

// x = x op y, x = y op x or x = x op k on a static variable of 1, 2 or 4
// bytes (the pattern: the assignment, x, the operation, its operands), done
// in place byte by byte: MOVFP y,WREG (or MOVLW k) then op x,F.  The carry
// runs from byte to byte: MOVFP, MOVLW and bank selection leave it alone.
// A zero-extended byte operand arrives in WREG: its carry goes into the
// high byte.
void genInPlace(const genargs_t* a) {
    const pcode_t* x = a->pat[1];
    const pcode_t* op = a->pat[2];
    TAV_ASSERT(x->opcode == I_VARIABLE);
    symbol_t* xs = x->value.symbol;
    const int32_t xo = x->value.offset;
    const int size = a->node->opcode == I_MOV8 ? 1 : a->node->opcode == I_MOV16 ? 2 : 4;
    if (a->nkids == 1) {
        TAV_ASSERT(size == 2);
        genFileOp(ADDWF, xs, xo, 1, "add a byte in place");
        genBitOp(BTFSC, ALUSTAsym, 0, 0);
        genFileOp(INCF, xs, xo + 1, 1, nullptr, false);
        return;
    }
    // The other operand: a variable, or the constant.
    const pcode_t* y = nullptr;
    bool has_k = false;
    uint32_t k = 0;
    for (int i = 3; i < a->npat; ++i) {
        const pcode_t* p = a->pat[i];
        if (p->opcode == I_CONSTANT8 || p->opcode == I_CONSTANT16 || p->opcode == I_CONSTANT32) {
            k = static_cast<uint32_t>(genConstantValue(p));
            has_k = true;
        } else if (p->opcode == I_VARIABLE && (p->value.symbol != xs || p->value.offset != xo)) {
            y = p;
        }
    }
    if (size < 4) k &= (1u << (8 * size)) - 1;
    // x = x op x: both operands are the pattern's x.
    if (!has_k && !y) y = x;
    const int o = op->opcode;
    const bool subtract =
        o == I_SUB8S || o == I_SUB8U || o == I_SUB16S || o == I_SUB16U || o == I_SUB32S || o == I_SUB32U;
    const bool carry =
        subtract || o == I_ADD8S || o == I_ADD8U || o == I_ADD16S || o == I_ADD16U || o == I_ADD32S || o == I_ADD32U;
    inst_type_t logic = ANDWF;
    if (op->opcode == I_OR8 || op->opcode == I_OR16 || op->opcode == I_OR32) logic = IORWF;
    if (op->opcode == I_XOR8 || op->opcode == I_XOR16 || op->opcode == I_XOR32) logic = XORWF;
    const char* comment = "in place";
    if (has_k && carry && size == 2 && (subtract ? 0x10000 - k : k) == 1) {
        genFileOp(INFSNZ, xs, xo, 1, "increment 16-bit in place");
        genFileOp(INCF, xs, xo + 1, 1, nullptr, false);
        return;
    }
    bool chained = false;  // a carry or borrow runs in from the byte below
    for (int i = 0; i < size; ++i) {
        const uint8_t kb = static_cast<uint8_t>(k >> (8 * i));
        if (has_k) {
            if (carry && !chained && kb == 0) continue;  // adds nothing, no carry yet
            if (!carry) {
                // x & 0xFF, x | 0, x ^ 0 keep the byte; x & 0 clears it, x | 0xFF sets it.
                if ((logic == ANDWF && kb == 0xFF) || (logic != ANDWF && kb == 0)) continue;
                if (logic == ANDWF && kb == 0) {
                    genFileOp(CLRF, xs, xo + i, 1, comment);
                    comment = nullptr;
                    continue;
                }
                if (logic == IORWF && kb == 0xFF) {
                    genFileOp(SETF, xs, xo + i, 1, comment);
                    comment = nullptr;
                    continue;
                }
            }
            genLiteralOp(MOVLW, kb, comment);
        } else {
            genMovfp(y->value.symbol, y->value.offset + i, WREGsym, comment);
        }
        comment = nullptr;
        inst_type_t f = logic;
        if (carry) f = subtract ? (chained ? SUBWFB : SUBWF) : (chained ? ADDWFC : ADDWF);
        genFileOp(f, xs, xo + i, 1);
        chained = carry;
    }
}

// x = k for a static 16-bit variable: each byte set straight (CLRF, SETF or
// MOVLW/MOVWF), not through wreg16.
void genStoreConstant16bit(const genargs_t* a) {
    const pcode_t* x = a->pat[1];
    TAV_ASSERT(x->opcode == I_VARIABLE);
    genSetBytes(x->value.symbol, x->value.offset, _const16(a), 2, "16-bit constant in place");
}

// --- the library: multiplication, division, remainder ------------------------

namespace {

// x into AARGB0:AARGB1 and wreg16 into BARGB0:BARGB1 (top byte in B0).
void _stage16(const genargs_t* a) {
    genMovpf(WREGsym, genMathRegister("BARGB1"), 0);
    genMovpf(FSR1sym, genMathRegister("BARGB0"), 0);
    genMovfp(_x(a), _xo(a), WREGsym);
    genMovpf(WREGsym, genMathRegister("AARGB1"), 0);
    genMovfp(_x(a), _xo(a) + 1, WREGsym);
    genMovpf(WREGsym, genMathRegister("AARGB0"), 0);
}

void _library16(const genargs_t* a, const char* routine, const char* comment, const char* low, const char* high) {
    _stage16(a);
    char name[16];
    snprintf(name, sizeof name, "%s%c", routine, genIsSignedOpcode(a->node->opcode) ? 'S' : 'U');
    genCallMathRoutine(name, comment);
    genMovfp(genMathRegister(high), 0, FSR1sym);
    genMovfp(genMathRegister(low), 0, WREGsym);
}

}  // namespace

void genMul16bit(const genargs_t* a) { _library16(a, "FXM1616", "call 16/16 multiply routine", "AARGB3", "AARGB2"); }
void genDiv16bit(const genargs_t* a) { _library16(a, "FXD1616", "call 16/16 divide routine", "AARGB1", "AARGB0"); }
void genMod16bit(const genargs_t* a) { _library16(a, "FXD1616", "call 16/16 modulus routine", "REMB1", "REMB0"); }

// --- shifts -------------------------------------------------------------------

namespace {

// The carry that a right shift brings into bit 15: zero, or for an
// arithmetic shift the sign bit (BTFSC then a one-word BSF).
void _shift16_carry_in(bool arithmetic, const char* comment = nullptr) {
    genBitOp(BCF, ALUSTAsym, 0, 0, comment);
    if (arithmetic) {
        genBitOp(BTFSC, FSR1sym, 0, 7, "Check sign bit");
        genBitOp(BSF, ALUSTAsym, 0, 0);
    }
}

// wreg16 shifted by the count in PRODL; a zero count skips the loop.
void _shift16_loop(bool left, bool arithmetic = false) {
    const int body = arithmetic ? 7 : 5;  // carry set-up to the jump back
    genFileOp1(TSTFSZ, PRODLsym, 0);
    genRelativeGoto(2);
    genRelativeGoto(body + 1);
    if (left) {
        genBitOp(BCF, ALUSTAsym, 0, 0);
        genFileOp(RLCF, WREGsym, 0, 1);
        genFileOp(RLCF, FSR1sym, 0, 1);
    } else {
        _shift16_carry_in(arithmetic);
        genFileOp(RRCF, FSR1sym, 0, 1);
        genFileOp(RRCF, WREGsym, 0, 1);
    }
    genFileOp(DECFSZ, PRODLsym, 0, 1);
    genRelativeGoto(-(body - 1));
}

// The value to shift: the rule's first kid, a location or wreg16.
void _load_shift_operand(const genargs_t* a) {
    if (!genKidIs(a->kids[0], "wreg16")) _load16(_x(a), _xo(a));
}

void _shift16_constant(const genargs_t* a, bool left) {
    uint32_t n = _const16(a);
    const bool arithmetic = !left && genIsSignedShift(a->node);
    // A signed value shifted by its width or more is all sign bits.
    if (arithmetic && n > 15) n = 15;
    if (n >= 16) {
        genFileOp(CLRF, FSR1sym, 0, 1);
        genFileOp(CLRF, WREGsym, 0, 1);
        return;
    }
    if (n == 8 && !genKidIs(a->kids[0], "wreg16")) {
        if (left) {
            genMovfp(_x(a), _xo(a), FSR1sym, "16-bit Shift left by 8 bits");
            genFileOp(CLRF, WREGsym, 0, 1, "Clear low byte");
        } else {
            genMovfp(_x(a), _xo(a) + 1, WREGsym, "Optimized divide by 256");
            genFileOp(CLRF, FSR1sym, 0, 1, "Clear high byte");
            if (arithmetic) {
                genBitOp(BTFSC, WREGsym, 0, 7, "Check sign bit");
                genFileOp(SETF, FSR1sym, 0, 1, nullptr, false);
            }
        }
        return;
    }
    _load_shift_operand(a);
    // Whole bytes move, and the byte left over shifts in WREG.
    if (n >= 8) {
        if (left) {
            genShiftWREG8(true, false, n - 8);
            genFileOp1(MOVWF, FSR1sym, 0);
            genFileOp(CLRF, WREGsym, 0, 1);
            return;
        }
        genMovfp(FSR1sym, 0, WREGsym);
        genShiftWREG8(false, arithmetic, n - 8);
        genFileOp(CLRF, FSR1sym, 0, 1);
        if (arithmetic) {
            genBitOp(BTFSC, WREGsym, 0, 7, "Check sign bit");
            genFileOp(SETF, FSR1sym, 0, 1, nullptr, false);
        }
        return;
    }
    // By 7: a bit the other way, and the bytes move.
    if (n == 7) {
        if (left) {
            genFileOp(RRCF, FSR1sym, 0, 1, "16-bit left shift by 7");
            genFileOp(RRCF, WREGsym, 0, 1);
            genFileOp1(MOVWF, FSR1sym, 0);
            genFileOp(CLRF, WREGsym, 0, 1);
            genFileOp(RRCF, WREGsym, 0, 1);
        } else {
            // The carry ends as the top bit of the high byte: the sign.
            genFileOp(RLCF, WREGsym, 0, 1, "16-bit right shift by 7");
            genFileOp(RLCF, FSR1sym, 0, 1);
            genMovfp(FSR1sym, 0, WREGsym);
            genFileOp(CLRF, FSR1sym, 0, 1);
            if (arithmetic) {
                genBitOp(BTFSC, ALUSTAsym, 0, 0);
                genFileOp(SETF, FSR1sym, 0, 1, nullptr, false);
            } else {
                genFileOp(RLCF, FSR1sym, 0, 1);
            }
        }
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (left) {
            genBitOp(BCF, ALUSTAsym, 0, 0, "Clear carry bit");
            genFileOp(RLCF, WREGsym, 0, 1, "16-bit left shift by a constant");
            genFileOp(RLCF, FSR1sym, 0, 1);
        } else {
            _shift16_carry_in(arithmetic, "Clear carry bit");
            genFileOp(RRCF, FSR1sym, 0, 1);
            genFileOp(RRCF, WREGsym, 0, 1);
        }
    }
}

}  // namespace

void genShiftLeft16bit(const genargs_t* a) {
    // Count in WREG (for a multiplication by 2^n, the bit number loaded
    // just before); the value is the rule's first kid.
    genFileOp1(MOVWF, PRODLsym, 0, "Shift a 16-bit value to the left");
    _load_shift_operand(a);
    _shift16_loop(true);
}

void genShiftRight16bit(const genargs_t* a) {
    genFileOp1(MOVWF, PRODLsym, 0);
    _load_shift_operand(a);
    _shift16_loop(false, genIsSignedShift(a->node));
}

void genShiftLeft16bitConstant(const genargs_t* a) { _shift16_constant(a, true); }
void genShiftRight16bitConstant(const genargs_t* a) { _shift16_constant(a, false); }

// --- multiplication and division by a constant ----------------------------------

namespace {

// wreg16 = k.
void _wreg16_constant(uint16_t k) {
    genLiteralOp(MOVLW, k >> 8);
    genFileOp1(MOVWF, FSR1sym, 0);
    genLiteralOp(MOVLW, k & 0xFF);
}

// Shifts of wreg16 by n single bits through carry.
void _shift_bits(bool left, int n, const char* comment) {
    for (int i = 0; i < n; ++i) {
        genBitOp(BCF, ALUSTAsym, 0, 0, i == 0 ? comment : nullptr);
        if (left) {
            genFileOp(RLCF, WREGsym, 0, 1);
            genFileOp(RLCF, FSR1sym, 0, 1);
        } else {
            genFileOp(RRCF, FSR1sym, 0, 1);
            genFileOp(RRCF, WREGsym, 0, 1);
        }
    }
}

}  // namespace

void genMul16Constant(const genargs_t* a) {
    const uint16_t k = _const16(a);
    if (k == 0) {
        genFileOp(CLRF, WREGsym, 0, 1, "16-bit Multiply by zero");
        genFileOp(CLRF, FSR1sym, 0, 1);
        return;
    }
    if (k == 256) {
        genMovfp(_x(a), _xo(a), FSR1sym, "Optimized multiply by 256");
        genFileOp(CLRF, WREGsym, 0, 1);
        return;
    }
    if (is_power_of_two(k) && k < 256) {
        _load16(_x(a), _xo(a));
        _shift_bits(true, log_base_two(k), "Multiply 16-bit quantity by 2");
        return;
    }
    if (getProcModel(intGetProcessor())->multiplier) {
        genMul16bitInline(a);
        return;
    }
    _wreg16_constant(k);
    _library16(a, "FXM1616", "call 16/16 multiply routine", "AARGB3", "AARGB2");
}

// The low 16 bits of x * y on the multiplier, into wreg16: the same for
// signed and unsigned operands.  x is a location; y a location, a constant
// or a zero-extended byte in WREG.  The high byte adds up in FSR1:
// lo(xL*yH) + lo(xH*yL) + hi(xL*yL); the low byte is lo(xL*yL).  MULWF and
// MULLW leave the flags alone; ADDWF needs no carry in.
void genMul16bitInline(const genargs_t* a) {
    symbol_t* x = _x(a);
    const int32_t xo = _xo(a);
    const char* comment = "16-bit multiply";
    if (a->nkids == 2 && genKidIs(a->kids[1], "wreg")) {
        // y is a byte in WREG: yH is 0.
        genFileOp1(MULWF, x, xo + 1, comment);
        genMovfp(PRODLsym, 0, FSR1sym);
        genFileOp1(MULWF, x, xo);
        genMovfp(PRODHsym, 0, WREGsym);
        genFileOp(ADDWF, FSR1sym, 0, 1);
        genMovfp(PRODLsym, 0, WREGsym);
        return;
    }
    const bool constant = a->nkids == 1;
    symbol_t* y = constant ? nullptr : genKidSym(a->kids[1]);
    const int32_t yo = constant ? 0 : genKidOffset(a->kids[1]);
    const uint16_t k = constant ? _const16(a) : 0;
    // W = x's byte i, then multiply by y's byte j: PROD = x[i] * y[j].
    auto multiply = [&](int i, int j) {
        if (constant) {
            genLiteralOp(MOVLW, j ? k >> 8 : k & 0xFF, comment);
            genFileOp1(MULWF, x, xo + i);
        } else {
            genMovfp(x, xo + i, WREGsym, comment);
            genFileOp1(MULWF, y, yo + j);
        }
        comment = nullptr;
    };
    const bool high_k = !constant || (k >> 8) != 0;
    if (high_k) {
        multiply(0, 1);
        genMovfp(PRODLsym, 0, FSR1sym);
        multiply(1, 0);
        genMovfp(PRODLsym, 0, WREGsym);
        genFileOp(ADDWF, FSR1sym, 0, 1);
    } else {
        multiply(1, 0);
        genMovfp(PRODLsym, 0, FSR1sym);
    }
    multiply(0, 0);
    genMovfp(PRODHsym, 0, WREGsym);
    genFileOp(ADDWF, FSR1sym, 0, 1);
    genMovfp(PRODLsym, 0, WREGsym);
}

void genDiv16Constant(const genargs_t* a) {
    const uint16_t k = _const16(a);
    // Unsigned powers of two shift; a signed quotient truncates toward zero,
    // which a shift does not do for negative values, so those go to the
    // library with every other divisor.
    if (a->node->opcode == I_DIV16U && is_power_of_two(k)) {
        if (k == 256) {
            genMovfp(_x(a), _xo(a) + 1, WREGsym, "16-bit divide by a constant");
            genFileOp(CLRF, FSR1sym, 0, 1);
            return;
        }
        _load16(_x(a), _xo(a), "16-bit divide by a constant");
        _shift_bits(false, log_base_two(k), nullptr);
        return;
    }
    _wreg16_constant(k);
    _library16(a, "FXD1616", "call 16/16 divide routine", "AARGB1", "AARGB0");
}
