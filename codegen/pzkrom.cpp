// Program-memory data: ROM variables and the reads and writes through the
// table pointer, 16-bit ROM pointers (word addresses, offsets in words) and
// 24-bit ROM pointers (a word address in bytes 0-1, the byte within the word
// in byte 2: 0 low half, 1 high half; offsets in bytes).
#include "codegen/genarith.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "frontend/pcode.h"
#include "frontend/types.h"
#include "instruction-set/instset.h"
#include "driver/cerror.h"

namespace {

const pcode_t* _pattern(const genargs_t* a, int opcode) {
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == opcode) return a->pat[i];
    return nullptr;
}

bool _is_signed(const pcode_t* p) {
    return p->basetype == CHAR_TYPE || p->basetype == INT_TYPE || p->basetype == SHORT_TYPE || p->basetype == LONG_TYPE;
}

// Whether a byte offset counts backwards when its top bit is set: a signed
// value, or a signed char or int made unsigned for pointer arithmetic
// (which keeps its sign bits).  Offsets reach 32K bytes either way.
bool _signed_offset(const pcode_t* k) {
    return _is_signed(k) || k->opcode == I_I8STOI16U || k->opcode == I_I8STOI16S || k->opcode == I_I16STOI16U;
}

// Whether `sym` is reached directly through the file-register field.
bool _static_ram(const symbol_t* sym) {
    return sym->storage_class != AUTO_CLASS && get_symbol_location(sym) == RAM_LOCATION;
}

// The half of the first addressed word in which a read starts: a named ROM
// object may start in the high half (a member at an odd offset); a word
// address taken from a pointer always starts in the low half.
int _start_half(const pcode_t* ref) { return ref->opcode == I_VARIABLE ? ref->value.offset & 1 : 0; }

// MOVLW of the low (relocation 4) or high (relocation 3) byte of the word
// address holding byte `off` of a ROM object.
void _movlw_address(symbol_t* sym, int32_t off, int32_t reloc, const char* comment = nullptr) {
    instruction_t* r = add_instruction(MOVLW, comment);
    set_variable_operand(r, 0, sym, off / 2, reloc);
}

// The word address of byte `off` of a ROM object into the rule's location,
// low byte first.
void _store_address(const genargs_t* a, symbol_t* sym, int32_t off, const char* comment) {
    _movlw_address(sym, off, RELOCT_LOW, comment);
    genStoreByte(a->dst, a->dst_offset);
    _movlw_address(sym, off, RELOCT_HIGH);
    genStoreByte(a->dst, a->dst_offset + 1);
}

// A ROM object read in place: the table pointer at its first byte.
void _point_in_place(const genargs_t* a) {
    const pcode_t* v = a->pat[0];
    TAV_ASSERT(v->opcode == I_VARIABLE && get_symbol_location(v->value.symbol) == ROM_LOCATION);
    genPointAtRomByte(v->value.symbol, v->value.offset);
}

// A half of the table latch into byte `off` of dst.
void _latch_to(int half, symbol_t* dst, int32_t off) {
    if (genIsCoreRegister(dst) || _static_ram(dst)) {
        genTableOp(TLRD, half, 0, dst, off);
        return;
    }
    // The stack is reached through FSR0 and PRODL: neither touches the latch.
    TAV_ASSERT(get_symbol_location(dst) == RAM_LOCATION);
    genTableOp(TLRD, half, 0, WREGsym);
    genStoreByte(dst, off);
}

// n bytes of program memory from the table pointer on, the first in half
// `half` of the addressed word, into dst; with dst null, two bytes into
// wreg16.  Every word but the last is latched with a post-increment.
void _read_rom(int n, int half, symbol_t* dst, int32_t doff, const char* comment) {
    const int words = (half + n + 1) / 2;
    if (!dst) {
        TAV_ASSERT(n == 2);
        genTableOp(TABLRD, 0, words > 1 ? 1 : 0, WREGsym, 0, comment);
        if (half == 0) {
            genTableOp(TLRD, 1, 0, FSR1sym);
            genTableOp(TLRD, 0, 0, WREGsym);
            return;
        }
        // Latching the next word writes WREG: the low byte waits in PRODL.
        genTableOp(TLRD, 1, 0, PRODLsym);
        genTableOp(TABLRD, 0, 0, WREGsym);
        genTableOp(TLRD, 0, 0, FSR1sym);
        genMovfp(PRODLsym, 0, WREGsym);
        return;
    }
    int word = 1;
    genTableOp(TABLRD, 0, words > 1 ? 1 : 0, WREGsym, 0, comment);
    for (int j = 0; j < n; ++j) {
        const int h = (half + j) & 1;
        if (j > 0 && h == 0) {
            ++word;
            genTableOp(TABLRD, 0, word < words ? 1 : 0, WREGsym);
        }
        _latch_to(h, dst, doff + j);
    }
}

// Whether the rule being reduced yields nonterminal `nt`.
bool _yields(const genargs_t* a, const char* nt) { return genChosenRule(a->node, genNonterminal(nt)) == a->rule; }

// The value of a rule that keeps it in wreg16 or a location (the rloc forms).
void _wreg16_to(const genargs_t* a) {
    if (!a->dst) return;
    genStoreByte(a->dst, a->dst_offset);
    genMovfp(FSR1sym, 0, WREGsym);
    genStoreByte(a->dst, a->dst_offset + 1);
}

}  // namespace

// --- ROM variables and the table pointer ---------------------------------------

void genRomLoad(const genargs_t* a) {
    // The pointer's word address (bytes 0 and 1, also of a 24-bit pointer).
    symbol_t* x = genKidSym(a->kids[0]);
    const int32_t xo = genKidOffset(a->kids[0]);
    genMovfp(x, xo, TBLPTRLsym, "Load table pointer from a ROM pointer");
    genMovfp(x, xo + 1, TBLPTRHsym);
}

void genRomLoadWREG(const genargs_t*) {
    genFileOp1(MOVWF, TBLPTRLsym, 0, "Load table pointer from WREG16");
    genMovfp(FSR1sym, 0, TBLPTRHsym);
}

void genLoadRomVariable(const genargs_t* a) {
    const pcode_t* v = a->pat[0];
    TAV_ASSERT(v->opcode == I_VARIABLE && get_symbol_location(v->value.symbol) == ROM_LOCATION);
    const bool byte = _yields(a, "wreg") || _yields(a, "rloc8");
    if (byte) {
        genLoadByte(v->value.symbol, v->value.offset, "Load a ROM variable");
        if (a->dst) genStoreByte(a->dst, a->dst_offset);
        return;
    }
    genPointAtRomByte(v->value.symbol, v->value.offset);
    _read_rom(4, v->value.offset & 1, a->dst, a->dst_offset, "Load a ROM variable");
}

void genLoad16IndirectROM(const genargs_t* a) {
    _read_rom(2, _start_half(a->kids[0]), a->dst, a->dst_offset, "Load 16-bit object from ROM");
}

void genLoad24IndirectROM(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    _read_rom(3, _start_half(a->kids[0]), a->dst, a->dst_offset, "Load 24-bit object from ROM");
}

void genLoad32IndirectROM(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    _read_rom(4, _start_half(a->kids[0]), a->dst, a->dst_offset, "Load 32-bit object from ROM");
}

// --- 16-bit ROM pointers ------------------------------------------------------------

void genRom16Ref(const genargs_t* a) {
    const pcode_t* ref = _pattern(a, I_REF_ROM16);
    if (!ref) {
        _point_in_place(a);
        return;
    }
    const pcode_t* v = ref->left;
    symbol_t* sym = v->value.symbol;
    const int32_t off = v->value.offset;
    if (a->dst) {
        _store_address(a, sym, off, "Address of a ROM object");
        return;
    }
    _movlw_address(sym, off, RELOCT_HIGH, "Address of a ROM object");
    genFileOp1(MOVWF, FSR1sym, 0);
    _movlw_address(sym, off, RELOCT_LOW);
}

void genRom16Store16bit(const genargs_t*) {
    // The table pointer is set; the value stays in wreg16.
    genTableOp(TLWT, 0, 0, WREGsym, 0, "Store WREG16 through a ROM pointer");
    genTableOp(TABLWT, 1, 0, FSR1sym);
}

void genRom16Store24bit(const genargs_t* a) {
    // Bytes 0 and 1 fill the addressed word; byte 2 goes into the low half
    // of the next one, whose high half the latch keeps.
    symbol_t* v = genKidSym(a->kids[1]);
    const int32_t vo = genKidOffset(a->kids[1]);
    genTableOp(TLWT, 0, 0, v, vo, "Store 24-bit object through a ROM pointer");
    genTableOp(TABLWT, 1, 1, v, vo + 1);
    genTableOp(TABLRD, 0, 0, WREGsym);
    genTableOp(TABLWT, 0, 0, v, vo + 2);
}

// Word pointers step by words: the arithmetic is that of 16-bit integers.
void genAdd16bitRom(const genargs_t* a) { genAdd16bit(a); }
void genSub16bitRom(const genargs_t* a) { genSub16bit(a); }
void genAdd16bitRomConstant(const genargs_t* a) { genAdd16bitWREG16Constant(a); }
void genSub16bitRomConstant(const genargs_t* a) { genAdd16bitWREG16Constant(a); }
// A char offset is extended by its own sign into the high byte.
void genAdd16bitRom8bit(const genargs_t* a) { genAdd16bit8bit(a); }

namespace {

// &var[k] for a 16-bit ROM pointer: the object's word address plus the word
// offset in wreg16 (low byte in WREG, high in FSR1), summed in PRODL:FSR1 so
// that the carry passes from the low byte to the high one.  The result is
// left in wreg16, and stored when the rule has a location for it.
void _index16(const genargs_t* a, const char* comment) {
    const pcode_t* v = _pattern(a, I_VARIABLE);
    TAV_ASSERT(v != nullptr);
    symbol_t* sym = v->value.symbol;
    const int32_t off = v->value.offset;
    genFileOp1(MOVWF, PRODLsym, 0, comment);
    _movlw_address(sym, off, RELOCT_LOW);
    genFileOp(ADDWF, PRODLsym, 0, 1);
    _movlw_address(sym, off, RELOCT_HIGH);
    genFileOp(ADDWFC, FSR1sym, 0, 1);
    genMovfp(PRODLsym, 0, WREGsym);
    if (a->dst) {
        genStoreByte(a->dst, a->dst_offset);
        genMovfp(FSR1sym, 0, WREGsym);
        genStoreByte(a->dst, a->dst_offset + 1);
    }
}

}  // namespace

void genIndex16bit(const genargs_t* a) { _index16(a, "Index a ROM object"); }

void genIndex16bitBy8bit(const genargs_t* a) {
    // The char offset widened first: by its sign when it is signed.
    genFileOp(CLRF, FSR1sym, 0, 1, "Index a ROM object by a char");
    if (_pattern(a, I_I8STOI16U)) {
        genBitOp(BTFSC, WREGsym, 0, 7);
        genFileOp(SETF, FSR1sym, 0, 1);
    }
    _index16(a, nullptr);
}

// --- 24-bit ROM pointers ----------------------------------------------------------

void genRom24Ref(const genargs_t* a) {
    const pcode_t* ref = _pattern(a, I_REF_ROM24);
    if (!ref) {
        _point_in_place(a);
        return;
    }
    TAV_ASSERT(a->dst != nullptr);
    const pcode_t* v = ref->left;
    _store_address(a, v->value.symbol, v->value.offset, "Address of a ROM byte");
    genSetByte(a->dst, a->dst_offset + 2, static_cast<uint8_t>(v->value.offset & 1));
}

void genRom24Load8bit(const genargs_t* a) {
    // The table pointer is at the object's word.
    const int half = genKidIs(a->kids[0], "ref8romH") ? 1 : 0;
    genTableOp(TABLRD, 0, 0, WREGsym, 0, "Read a ROM byte");
    if (a->dst)
        _latch_to(half, a->dst, a->dst_offset);
    else
        genTableOp(TLRD, half, 0, WREGsym);
}

void genRom24Load8bitIndirect(const genargs_t* a) {
    // The table pointer holds the pointer's word; its byte 2 picks the half.
    symbol_t* p = genKidSym(a->kids[0]);
    const int32_t po = genKidOffset(a->kids[0]);
    genTableOp(TABLRD, 0, 0, WREGsym, 0, "Read a byte through a ROM pointer");
    genTableOp(TLRD, 0, 0, WREGsym);
    genBitOp(BTFSC, p, po + 2, 0);
    genTableOp(TLRD, 1, 0, WREGsym);
    if (a->dst) genStoreByte(a->dst, a->dst_offset);
}

void genRom24Store8bit(const genargs_t* a) {
    // Pointer in kid 0, value in WREG (kept).  The latch is filled with the
    // addressed word first so that the other half is written back unchanged.
    symbol_t* p = genKidSym(a->kids[0]);
    const int32_t po = genKidOffset(a->kids[0]);
    genFileOp1(MOVWF, PRODLsym, 0, "Store a byte through a ROM pointer");
    genMovfp(p, po, TBLPTRLsym);
    genMovfp(p, po + 1, TBLPTRHsym);
    genTableOp(TABLRD, 0, 0, WREGsym);
    genBitOp(BTFSS, p, po + 2, 0);
    genTableOp(TABLWT, 0, 0, PRODLsym);
    genBitOp(BTFSC, p, po + 2, 0);
    genTableOp(TABLWT, 1, 0, PRODLsym);
    genMovfp(PRODLsym, 0, WREGsym);
}

namespace {

// The byte offset in wreg16 (one more with `plus_one`) into PRODH:PRODL,
// halved: afterwards PRODH:PRODL hold the offset in words and bit 0 of FSR1
// its odd byte.  A signed offset keeps its sign.
void _split_offset(bool is_signed, bool plus_one) {
    genFileOp1(MOVWF, PRODLsym, 0);
    genMovfp(FSR1sym, 0, PRODHsym);
    if (plus_one) {
        // A base in the high half of its word: one byte more from the low half.
        genFileOp(INFSNZ, PRODLsym, 0, 1);
        genFileOp(INCF, PRODHsym, 0, 1);
    }
    genMovfp(PRODLsym, 0, FSR1sym);  // bit 0: the odd byte
    genBitOp(BCF, ALUSTAsym, 0, 0);
    if (is_signed) {
        genBitOp(BTFSC, PRODHsym, 0, 7);
        genBitOp(BSF, ALUSTAsym, 0, 0);
    }
    genFileOp(RRCF, PRODHsym, 0, 1);
    genFileOp(RRCF, PRODLsym, 0, 1);
}

// A 24-bit pointer from PRODH:PRODL (the word) and bit 0 of FSR1 (the half)
// into dst.
void _store_pointer(symbol_t* dst, int32_t doff) {
    genMovfp(PRODLsym, 0, WREGsym);
    genStoreByte(dst, doff);
    genMovfp(PRODHsym, 0, WREGsym);
    genStoreByte(dst, doff + 1);
    genMovfp(FSR1sym, 0, WREGsym);
    genLiteralOp(ANDLW, 1);
    genStoreByte(dst, doff + 2);
}

// The named ROM object's word address plus the word offset in PRODH:PRODL.
void _index_words(const pcode_t* v) {
    _movlw_address(v->value.symbol, v->value.offset, RELOCT_LOW);
    genFileOp(ADDWF, PRODLsym, 0, 1);
    _movlw_address(v->value.symbol, v->value.offset, RELOCT_HIGH);
    genFileOp(ADDWFC, PRODHsym, 0, 1);
}

// The pattern's conversion of a char offset (the node under the add).
int _char_offset_node(const genargs_t* a) {
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == I_I8UTOI16U || a->pat[i]->opcode == I_I8STOI16U) return i;
    TAV_ASSERT(!"char offset conversion");
    return 0;
}

// p + k or p - k, p a 24-bit pointer (location) and k a byte offset in
// wreg16 or, zero-extended, WREG.
void _add24(const genargs_t* a, bool subtract, bool from_wreg16, const char* comment) {
    TAV_ASSERT(a->dst != nullptr);
    symbol_t* p = genKidSym(a->kids[0]);
    const int32_t po = genKidOffset(a->kids[0]);
    // A char offset is extended by the conversion in the pattern.
    const pcode_t* ext = from_wreg16 ? nullptr : a->pat[_char_offset_node(a)];
    const bool is_signed = from_wreg16 ? _signed_offset(a->kids[1]) : _signed_offset(ext);
    genFileOp1(MOVWF, PRODLsym, 0, comment);
    if (from_wreg16) {
        genMovfp(FSR1sym, 0, PRODHsym);
    } else {
        genFileOp(CLRF, PRODHsym, 0, 1);
        if (is_signed) {
            genBitOp(BTFSC, WREGsym, 0, 7);
            genFileOp(SETF, PRODHsym, 0, 1);
        }
    }
    genBitOp(BCF, ALUSTAsym, 0, 0);
    if (is_signed) {
        genBitOp(BTFSC, PRODHsym, 0, 7);
        genBitOp(BSF, ALUSTAsym, 0, 0);
    }
    genFileOp(RRCF, PRODHsym, 0, 1);
    genFileOp(RRCF, PRODLsym, 0, 1);  // carry: the odd byte of the offset
    if (!subtract) {
        // half + odd byte is 0, 1 or 2: bit 1 carries into the word.
        genLiteralOp(MOVLW, 0);
        genFileOp(ADDWFC, p, po + 2, 0);
        genFileOp1(MOVWF, FSR1sym, 0);
        genBitOp(BCF, ALUSTAsym, 0, 0);
        genBitOp(BTFSC, FSR1sym, 0, 1);
        genBitOp(BSF, ALUSTAsym, 0, 0);
        genMovfp(p, po, WREGsym);
        genFileOp(ADDWFC, PRODLsym, 0, 1);
        genMovfp(p, po + 1, WREGsym);
        genFileOp(ADDWFC, PRODHsym, 0, 1);
    } else {
        // half - odd byte borrows from the word; every byte is p - k.
        genLiteralOp(MOVLW, 0);
        genBitOp(BTFSC, ALUSTAsym, 0, 0);
        genLiteralOp(MOVLW, 1);
        genFileOp(SUBWF, p, po + 2, 0);
        genFileOp1(MOVWF, FSR1sym, 0);
        genMovfp(PRODLsym, 0, WREGsym);
        genFileOp(SUBWFB, p, po, 0);
        genFileOp1(MOVWF, PRODLsym, 0);
        genMovfp(PRODHsym, 0, WREGsym);
        genFileOp(SUBWFB, p, po + 1, 0);
        genFileOp1(MOVWF, PRODHsym, 0);
    }
    _store_pointer(a->dst, a->dst_offset);
}

// Byte `i` (0, 1: the word; 2: the half) of a 24-bit pointer that is either
// a static variable or, `indirect`, reached through FSR0 (bytes 0) and FSR1
// (bytes 1 and 2, FSR1 moved between them).
struct ptr24_t {
    bool indirect;
    symbol_t* sym;
    int32_t off;
};

void _at(const ptr24_t& p, int i, symbol_t** sym, int32_t* off) {
    if (!p.indirect) {
        *sym = p.sym;
        *off = p.off + i;
        return;
    }
    *sym = i == 0 ? INDF0sym : INDF1sym;
    *off = 0;
}

// p += k or p -= k bytes, k a constant; the value is not kept.
void _step24(const ptr24_t& p, uint32_t k, bool increment, const char* comment) {
    symbol_t* s;
    int32_t o;
    const uint32_t words = k >> 1;
    if (p.indirect) {
        genMovfp(FSR0sym, 0, FSR1sym, comment);
        comment = nullptr;
        genFileOp(INCF, FSR1sym, 0, 1);
        genFileOp(INCF, FSR1sym, 0, 1);
    }
    // The half first: PRODL keeps whether it carried (bit 1: 2) or borrowed
    // (bit 1: 0xFF) into the word.
    _at(p, 2, &s, &o);
    genLiteralOp(MOVLW, static_cast<int32_t>(k & 1), comment);
    genFileOp(increment ? ADDWF : SUBWF, s, o, 0);
    genFileOp1(MOVWF, PRODLsym, 0);
    genLiteralOp(ANDLW, 1);
    genFileOp1(MOVWF, s, o);
    if (p.indirect) genFileOp(DECF, FSR1sym, 0, 1);
    // Carry (no borrow) from bit 1 of PRODL.
    genBitOp(increment ? BCF : BSF, ALUSTAsym, 0, 0);
    genBitOp(BTFSC, PRODLsym, 0, 1);
    genBitOp(increment ? BSF : BCF, ALUSTAsym, 0, 0);
    _at(p, 0, &s, &o);
    genLiteralOp(MOVLW, static_cast<int32_t>(words & 0xFF));
    genFileOp(increment ? ADDWFC : SUBWFB, s, o, 1);
    _at(p, 1, &s, &o);
    genLiteralOp(MOVLW, static_cast<int32_t>((words >> 8) & 0xFF));
    genFileOp(increment ? ADDWFC : SUBWFB, s, o, 1);
}

uint32_t _step_size(const genargs_t* a) {
    const uint32_t k = a->node->increment_size;
    TAV_ASSERT(k != 0);
    return k;
}

void _step24_static(const genargs_t* a, bool increment) {
    const pcode_t* v = a->pat[1];
    TAV_ASSERT(v && v->opcode == I_VARIABLE);
    _step24({false, v->value.symbol, v->value.offset}, _step_size(a), increment,
            increment ? "Increment 24-bit pointer" : "Decrement 24-bit pointer");
}

void _step24_indirect(const genargs_t* a, bool increment) {
    // FSR0 points at the pointer (the kid's reference).
    _step24({true, nullptr, 0}, _step_size(a), increment,
            increment ? "Increment 24-bit pointer through a pointer" : "Decrement 24-bit pointer through a pointer");
}

// The value of a 24-bit pointer stepped through FSR0 (automatic, or reached
// through a pointer): `post` keeps the old value, else the new one, and
// puts it into the node's location.  _step24 takes WREG, PRODL and FSR1, so
// the old value waits in the other core registers; FSR0 is back at byte 0
// before the step.
void _step24_indirect_value(const genargs_t* a, bool increment, bool post) {
    TAV_ASSERT(a->dst != nullptr);
    symbol_t* const keep[3] = {PRODHsym, TBLPTRLsym, TBLPTRHsym};
    auto gather = [&](const char* comment) {
        for (int i = 0; i < 3; ++i) {
            if (i > 0) genFileOp(INCF, FSR0sym, 0, 1);
            genMovfp(INDF0sym, 0, keep[i], i == 0 ? comment : nullptr);
        }
    };
    if (post) {
        gather(increment ? "Post-increment 24-bit pointer through a pointer"
                         : "Post-decrement 24-bit pointer through a pointer");
        genFileOp(DECF, FSR0sym, 0, 1);
        genFileOp(DECF, FSR0sym, 0, 1);
    }
    _step24_indirect(a, increment);
    if (!post) {
        // _step24 leaves FSR0 at byte 0.
        gather(nullptr);
    }
    for (int i = 0; i < 3; ++i) {
        if (a->dst->storage_class == AUTO_CLASS) {
            genMovfp(keep[i], 0, WREGsym);
            genStoreByte(a->dst, a->dst_offset + i);
        } else {
            genMovpf(keep[i], a->dst, a->dst_offset + i);
        }
    }
}

}  // namespace

void genPostInc24bitIndir(const genargs_t* a) { _step24_indirect_value(a, true, true); }
void genPostDec24bitIndir(const genargs_t* a) { _step24_indirect_value(a, false, true); }
void genPreInc24bitIndir(const genargs_t* a) { _step24_indirect_value(a, true, false); }
void genPreDec24bitIndir(const genargs_t* a) { _step24_indirect_value(a, false, false); }

void genAdd24bit(const genargs_t* a) { _add24(a, false, true, "24-bit pointer add"); }
void genSub24bit(const genargs_t* a) { _add24(a, true, true, "24-bit pointer subtract"); }
void genAdd24bit8bit(const genargs_t* a) { _add24(a, false, false, "24-bit pointer add 8-bit"); }
void genSub24bit8bit(const genargs_t* a) { _add24(a, true, false, "24-bit pointer subtract 8-bit"); }

void genIndex24bit(const genargs_t* a) {
    // &var[k]: the object's byte address plus the byte offset in wreg16.
    TAV_ASSERT(a->dst != nullptr);
    const pcode_t* v = _pattern(a, I_VARIABLE);
    _split_offset(_signed_offset(a->kids[0]), v->value.offset & 1);
    _index_words(v);
    _store_pointer(a->dst, a->dst_offset);
}

void genReadIndex24bitWREG16(const genargs_t* a) {
    // var[k] read at once: the table pointer at the word, FSR1 bit 0 the half.
    const pcode_t* v = _pattern(a, I_VARIABLE);
    _split_offset(_signed_offset(a->kids[0]), v->value.offset & 1);
    _index_words(v);
    genMovfp(PRODLsym, 0, TBLPTRLsym);
    genMovfp(PRODHsym, 0, TBLPTRHsym);
    genTableOp(TABLRD, 0, 0, WREGsym, 0, "Read an indexed ROM byte");
    genTableOp(TLRD, 0, 0, WREGsym);
    genBitOp(BTFSC, FSR1sym, 0, 0);
    genTableOp(TLRD, 1, 0, WREGsym);
    if (a->dst) genStoreByte(a->dst, a->dst_offset);
}

void genReadIndex24bitByte(const genargs_t* a) {
    // var[k], k an unsigned byte in WREG and var at an even offset: the word
    // is var's plus k / 2, which fits a byte, so the table pointer is formed
    // in place; bit 0 of k (kept in FSR1) picks the half.
    const pcode_t* v = _pattern(a, I_VARIABLE);
    TAV_ASSERT((v->value.offset & 1) == 0);
    genFileOp1(MOVWF, FSR1sym, 0, "Read a ROM byte indexed by a byte");
    genFileOp(RRNCF, FSR1sym, 0, 0);
    genLiteralOp(ANDLW, 0x7F);
    genFileOp1(MOVWF, TBLPTRLsym, 0);
    _movlw_address(v->value.symbol, v->value.offset, RELOCT_LOW);
    genFileOp(ADDWF, TBLPTRLsym, 0, 1);
    genFileOp(CLRF, TBLPTRHsym, 0, 1);
    _movlw_address(v->value.symbol, v->value.offset, RELOCT_HIGH);
    genFileOp(ADDWFC, TBLPTRHsym, 0, 1);
    genTableOp(TABLRD, 0, 0, WREGsym);
    genTableOp(TLRD, 0, 0, WREGsym);
    genBitOp(BTFSC, FSR1sym, 0, 0);
    genTableOp(TLRD, 1, 0, WREGsym);
    if (a->dst) genStoreByte(a->dst, a->dst_offset);
}

void genDiff24bit(const genargs_t* a) {
    // (2 * word + half) of the left minus that of the right, in wreg16.
    symbol_t* x = genKidSym(a->kids[0]);
    symbol_t* y = genKidSym(a->kids[1]);
    const int32_t xo = genKidOffset(a->kids[0]), yo = genKidOffset(a->kids[1]);
    genMovfp(y, yo, WREGsym, "24-bit pointer difference");
    genFileOp(SUBWF, x, xo, 0);
    genFileOp1(MOVWF, PRODLsym, 0);
    genMovfp(y, yo + 1, WREGsym);
    genFileOp(SUBWFB, x, xo + 1, 0);
    genFileOp1(MOVWF, FSR1sym, 0);
    genBitOp(BCF, ALUSTAsym, 0, 0);
    genFileOp(RLCF, PRODLsym, 0, 1);
    genFileOp(RLCF, FSR1sym, 0, 1);
    genMovfp(x, xo + 2, WREGsym);
    genFileOp(ADDWF, PRODLsym, 0, 1);
    genLiteralOp(MOVLW, 0);
    genFileOp(ADDWFC, FSR1sym, 0, 1);
    genMovfp(y, yo + 2, WREGsym);
    genFileOp(SUBWF, PRODLsym, 0, 1);
    genLiteralOp(MOVLW, 0);
    genFileOp(SUBWFB, FSR1sym, 0, 1);
    genMovfp(PRODLsym, 0, WREGsym);
    _wreg16_to(a);
}

void genInc24bit(const genargs_t* a) { _step24_static(a, true); }
void genDec24bit(const genargs_t* a) { _step24_static(a, false); }
void genInc24bitIndir(const genargs_t* a) { _step24_indirect(a, true); }
void genDec24bitIndir(const genargs_t* a) { _step24_indirect(a, false); }

void genMov24bit(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    symbol_t* src;
    int32_t off;
    if (a->nkids > 0) {
        // The value is the last kid (a store's value, or the moved value).
        src = genKidSym(a->kids[a->nkids - 1]);
        off = genKidOffset(a->kids[a->nkids - 1]);
    } else {
        // The old value of a post-increment of the pattern's variable.
        const pcode_t* v = _pattern(a, I_VARIABLE);
        TAV_ASSERT(v != nullptr);
        src = v->value.symbol;
        off = v->value.offset;
    }
    if (src == a->dst && off == a->dst_offset) return;
    genMoveBytes(a->dst, a->dst_offset, src, off, 3, "24-bit assignment");
}

void genLoadConstant24bit(const genargs_t* a) {
    TAV_ASSERT(a->dst != nullptr);
    const pcode_t* k = _pattern(a, I_CONSTANT32);
    if (!k) k = _pattern(a, I_CONSTANT16);
    TAV_ASSERT(k != nullptr);
    genSetBytes(a->dst, a->dst_offset, static_cast<uint32_t>(genConstantValue(k)), 3);
}
