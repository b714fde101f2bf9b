// Accesses through RAM pointers: taking the address of a RAM object, loading
// a pointer into FSR0 (and, for a far pointer, its bank into BSR), reading
// and writing the object it points at, increments through the pointer, and
// pointer arithmetic.
//
// A near pointer is one byte, an address in the bank of the object the
// expression names, or else of the software stack (genSelectNearPointerBank).
// A far pointer is two bytes: the address, then the bank.
// Once FSR0 is loaded, nothing may select another bank before the object is
// reached through INDF0, so the bytes of a value that lives in a banked
// location are first gathered in core registers (WREG, FSR1, PRODL, PRODH,
// TBLPTRL, TBLPTRH), which every bank reaches.
#include <cstring>

#include "codegen/float.h"
#include "codegen/genarith.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "frontend/conexpr.h"
#include "frontend/pcode.h"
#include "frontend/types.h"
#include "instruction-set/instset.h"
#include "driver/cerror.h"

namespace {

symbol_t* _scratch(int i) { return genScratchRegister(i); }

bool _is_auto(const symbol_t* sym) { return sym->storage_class == AUTO_CLASS; }

// Whether the rule leaves the node's value in the nonterminal named.
bool _value_in(const genargs_t* a, const char* nonterminal) {
    return genChosenRule(a->node, genNonterminal(nonterminal)) == a->rule;
}

// The width in bytes of the object an LD/RD opcode moves.
int _object_size(int opcode) {
    const char* n = get_iopcode_name(opcode);
    if (strstr(n, "32")) return 4;
    if (strstr(n, "24")) return 3;
    if (strstr(n, "16_") || strstr(n, "D16")) return 2;
    return 1;
}

// A far (two-byte) pointer opcode: its name ends in RAM16.
bool _is_far(int opcode) {
    const char* n = get_iopcode_name(opcode);
    const size_t len = strlen(n);
    return len >= 5 && strcmp(n + len - 5, "RAM16") == 0;
}

const pcode_t* _pattern_node(const genargs_t* a, int opcode) {
    for (int i = 0; i < a->npat; ++i)
        if (a->pat[i]->opcode == opcode) return a->pat[i];
    return nullptr;
}

// BSR = the bank byte at (hi, off), in both halves, or in the GPR half only
// under /Op.  The tracked banks are unknown afterwards.
void _select_pointer_bank(symbol_t* hi, int32_t off) {
    if (genGetRamPointerGPRonlyFlag()) {
        genMovfp(hi, off, BSRsym);
        genFileOp(SWAPF, BSRsym, 0, 1);
    } else {
        genMovfp(hi, off, WREGsym);
        genFileOp(SWAPF, WREGsym, 0, 1);
        genFileOp(IORWF, hi, off, 0, nullptr, false);
        genFileOp1(MOVWF, BSRsym, 0);
    }
    genSetCurrentGPRbank(-1);
    genSetCurrentSFRbank(-1);
}

// FSR0 (and BSR) from the pointer operand of the rule's read or store: a
// location, or WREG / wreg16.
void _point(const genargs_t* a, bool far) {
    const pcode_t* kid = a->kids[0];
    const bool in_registers = genKidIs(kid, "wreg") || genKidIs(kid, "wreg16");
    if (in_registers)
        genFileOp1(MOVWF, FSR0sym, 0);
    else
        genMovfp(genKidSym(kid), genKidOffset(kid), FSR0sym);
    if (!far) {
        genSelectNearPointerBank(a->node->left);
        return;
    }
    if (in_registers)
        _select_pointer_bank(FSR1sym, 0);
    else
        _select_pointer_bank(genKidSym(kid), genKidOffset(kid) + 1);
}

// The n bytes of a static location into the scratch registers.
void _gather(symbol_t* src, int32_t off, int n, const char* comment) {
    TAV_ASSERT(!_is_auto(src) && get_symbol_location(src) == RAM_LOCATION);
    for (int i = 0; i < n; ++i) genMovfp(src, off + i, _scratch(i), i == 0 ? comment : nullptr);
}

// The scratch registers through FSR0, byte 0 first.
void _scatter_indirect(int n) {
    for (int i = 0; i < n; ++i) {
        if (i > 0) genFileOp(INCF, FSR0sym, 0, 1);
        genMovpf(_scratch(i), INDF0sym, 0);
    }
}

// n bytes read through FSR0 into the scratch registers.
void _gather_indirect(int n, const char* comment) {
    for (int i = 0; i < n; ++i) {
        if (i > 0) genFileOp(INCF, FSR0sym, 0, 1);
        genMovfp(INDF0sym, 0, _scratch(i), i == 0 ? comment : nullptr);
    }
}

// The scratch registers into a location: static, automatic or a library
// register block.
void _scatter(symbol_t* dst, int32_t off, int n) {
    TAV_ASSERT(get_symbol_location(dst) == RAM_LOCATION);
    if (_is_auto(dst)) {
        genLoadStackVariable(dst, off);
        _scatter_indirect(n);
        return;
    }
    for (int i = 0; i < n; ++i) genMovpf(_scratch(i), dst, off + i);
}

// n bytes of the object FSR0 points at into the node's location.
void _load_to_location(const genargs_t* a, int n, const char* comment) {
    TAV_ASSERT(a->dst != nullptr);
    _gather_indirect(n, comment);
    _scatter(a->dst, a->dst_offset, n);
}

// The n low bytes of k through FSR0; WREG ends as the last byte stored when
// `keep_value` asks for the value.
void _set_indirect(uint32_t k, int n, bool keep_value) {
    for (int i = 0; i < n; ++i) {
        const uint8_t b = static_cast<uint8_t>(k >> (8 * i));
        const char* c = i == 0 ? "Store a constant to a pointer" : nullptr;
        if (i > 0) genFileOp(INCF, FSR0sym, 0, 1);
        if (b == 0 && !keep_value)
            genFileOp(CLRF, INDF0sym, 0, 1, c);
        else if (b == 0xFF && !keep_value)
            genFileOp(SETF, INDF0sym, 0, 1, c);
        else {
            genLiteralOp(MOVLW, b, c);
            genFileOp1(MOVWF, INDF0sym, 0);
        }
    }
}

uint32_t _constant_bits(const genargs_t* a) {
    for (int i = 0; i < a->npat; ++i) {
        const pcode_t* p = a->pat[i];
        if (p->opcode == I_CONSTANTF) return floatIEEE754toTVRN32(get_float_constant_value(p->value.constant));
        if (p->opcode == I_CONSTANT8 || p->opcode == I_CONSTANT16 || p->opcode == I_CONSTANT32)
            return static_cast<uint32_t>(genConstantValue(p));
    }
    TAV_ASSERT(!"constant operand");
    return 0;
}

// A value stored through a pointer from a location (the right kid).
void _store_location(const genargs_t* a, bool far) {
    const int n = _object_size(a->node->opcode);
    const pcode_t* v = a->kids[1];
    symbol_t* src = genKidSym(v);
    if (_is_auto(src)) {
        // On the stack (the value of an assignment to an automatic, say):
        // read through FSR0, which the stack address takes from WREG, so a
        // near pointer waiting in WREG waits in FSR1 meanwhile.
        const pcode_t* ptr = a->kids[0];
        const bool in_wreg = genKidIs(ptr, "wreg");
        TAV_ASSERT(!genKidIs(ptr, "wreg16"));  // a pointer in wreg16 with an automatic value
        if (in_wreg) genFileOp1(MOVWF, FSR1sym, 0);
        genLoadStackVariable(src, genKidOffset(v));
        _gather_indirect(n, "store the value");
        if (in_wreg) {
            genMovfp(FSR1sym, 0, FSR0sym);
            if (!far) {
                genSelectNearPointerBank(a->node->left);
            } else {
                // A far pointer in WREG alone has no bank byte to select.
                TAV_ASSERT(!"far pointer in wreg");
            }
        } else {
            _point(a, far);
        }
        _scatter_indirect(n);
        return;
    }
    _gather(src, genKidOffset(v), n, "store the value");
    _point(a, far);
    _scatter_indirect(n);
}

// The address of the pattern's variable: its low byte into WREG.  `near`:
// a near address that may become a pointer value.
void _address_low(const pcode_t* var, bool near = false) {
    symbol_t* sym = var->value.symbol;
    if (_is_auto(sym)) {
        symbol_t* stack = get_globalsym("_stack");
        genMovfp(stack, 0, WREGsym);
        const int k = genStackOffset(sym, var->value.offset);
        if (k != 0) genLiteralOp(ADDLW, static_cast<uint8_t>(k));
        return;
    }
    instruction_t* r = add_instruction(MOVLW, nullptr);
    set_variable_operand(r, 0, sym, var->value.offset, near ? RELOCT_NEAR : RELOCT_LOW);
}

// Its bank, the high byte of a far address, into WREG.
void _address_bank(const pcode_t* var) {
    symbol_t* sym = var->value.symbol;
    if (_is_auto(sym)) sym = get_globalsym("_stack");
    instruction_t* r = add_instruction(MOVLW, nullptr);
    set_variable_operand(r, 0, sym, _is_auto(var->value.symbol) ? 0 : var->value.offset, RELOCT_HIGH);
}

// Increments and decrements of a 16-bit object FSR0 points at; FSR1 reaches
// its high byte.  The value wanted (old for the post forms) ends in wreg16.
void _step16_indirect(const genargs_t* a, bool increment, bool post) {
    const uint16_t k = static_cast<uint16_t>(a->node->increment_size);
    TAV_ASSERT(k != 0);
    const bool wanted = _value_in(a, "wreg16");
    genMovpf(FSR0sym, FSR1sym, 0,
             increment ? "Increment 16-bit object through a pointer" : "Decrement 16-bit object through a pointer");
    genFileOp(INCF, FSR1sym, 0, 1);
    if (post && wanted) {
        genMovfp(INDF0sym, 0, PRODLsym);
        genMovfp(INDF1sym, 0, PRODHsym);
    }
    if (increment && k == 1) {
        genFileOp(INFSNZ, INDF0sym, 0, 1);
        genFileOp(INCF, INDF1sym, 0, 1);
    } else {
        genLiteralOp(MOVLW, k & 0xFF);
        genFileOp(increment ? ADDWF : SUBWF, INDF0sym, 0, 1);
        genLiteralOp(MOVLW, k >> 8);
        genFileOp(increment ? ADDWFC : SUBWFB, INDF1sym, 0, 1);
    }
    if (!wanted) return;
    if (post) {
        genMovfp(PRODLsym, 0, WREGsym);
        genMovfp(PRODHsym, 0, FSR1sym);
    } else {
        // WREG first: reading INDF1 needs FSR1.
        genMovfp(INDF0sym, 0, WREGsym);
        genMovfp(INDF1sym, 0, FSR1sym);
    }
}

// The same for a 32-bit object: FSR0 walks the four bytes, the carry or
// borrow running upwards.  The value wanted goes to the node's location.
void _step32_indirect(const genargs_t* a, bool increment, bool post) {
    const uint32_t k = a->node->increment_size;
    TAV_ASSERT(k != 0);
    const bool wanted = a->dst != nullptr && !_value_in(a, "stmt");
    const char* comment = post ? (increment ? "Post-increment a 32-bit value through a pointer"
                                            : "Post-decrement a 32-bit value through a pointer")
                               : (increment ? "Pre-increment a 32-bit value through a pointer"
                                            : "Pre-decrement a 32-bit value through a pointer");
    // FSR1 keeps the object's address for the second pass.
    genMovpf(FSR0sym, FSR1sym, 0, comment);
    if (post && wanted) {
        _gather_indirect(4, nullptr);
        genMovfp(FSR1sym, 0, FSR0sym);
    }
    for (int i = 0; i < 4; ++i) {
        // INCF would clear the carry between the bytes; INCFSZ leaves the
        // flags alone and never skips, as no object ends at address 0xFF.
        if (i > 0) genFileOp(INCFSZ, FSR0sym, 0, 1);
        genLiteralOp(MOVLW, static_cast<uint8_t>(k >> (8 * i)));
        genFileOp(i == 0 ? (increment ? ADDWF : SUBWF) : (increment ? ADDWFC : SUBWFB), INDF0sym, 0, 1);
    }
    if (!wanted) return;
    if (!post) {
        genMovfp(FSR1sym, 0, FSR0sym);
        _gather_indirect(4, nullptr);
    }
    _scatter(a->dst, a->dst_offset, 4);
}

}  // namespace

// --- pointer loads --------------------------------------------------------------

void genRam8Load(const genargs_t* a) { _point(a, false); }

void genRam16Load(const genargs_t* a) { _point(a, true); }

void genRam16LoadWREG(const genargs_t* a) { _point(a, true); }

// --- addresses -------------------------------------------------------------------

void genRam8Ref(const genargs_t* a) {
    const pcode_t* v = _pattern_node(a, I_VARIABLE);
    TAV_ASSERT(v != nullptr);
    _address_low(v, !genIsNearPointerBase(a->node));
    if (!_value_in(a, "wreg")) {
        TAV_ASSERT(a->dst != nullptr);
        genStoreByte(a->dst, a->dst_offset);
    }
}

void genRam16Ref(const genargs_t* a) {
    const pcode_t* v = _pattern_node(a, I_VARIABLE);
    TAV_ASSERT(v != nullptr);
    if (_value_in(a, "wreg16")) {
        _address_bank(v);
        genFileOp1(MOVWF, FSR1sym, 0);
        _address_low(v);
        return;
    }
    TAV_ASSERT(a->dst != nullptr);
    _address_low(v);
    genStoreByte(a->dst, a->dst_offset);
    _address_bank(v);
    genStoreByte(a->dst, a->dst_offset + 1);
}

// &var + k, var static and k a byte location: the address as a literal
// added to k, with no temporary for either.
void genRam8RefIndex(const genargs_t* a) {
    const pcode_t* ref = _pattern_node(a, I_REF_RAM8);
    const pcode_t* v = _pattern_node(a, I_VARIABLE);
    TAV_ASSERT(ref != nullptr && v != nullptr);
    _address_low(v, !genIsNearPointerBase(ref));
    genFileOp(ADDWF, genKidSym(a->kids[0]), genKidOffset(a->kids[0]), 0, "Index a static array");
}

// --- stores through a pointer --------------------------------------------------------

// A store through a near pointer computed in WREG of a static location:
// FSR0, which every bank reaches, takes the address at once; the value
// then goes through WREG (and FSR1).
void genRam8StoreAtWREG(const genargs_t* a) {
    const int n = _object_size(a->node->opcode);
    const pcode_t* v = a->kids[1];
    genFileOp1(MOVWF, FSR0sym, 0);
    genMovfp(genKidSym(v), genKidOffset(v), WREGsym, "store the value");
    if (n > 1) genMovfp(genKidSym(v), genKidOffset(v) + 1, FSR1sym);
    genSelectNearPointerBank(a->node->left);
    genFileOp1(MOVWF, INDF0sym, 0);
    if (n > 1) {
        genFileOp(INCF, FSR0sym, 0, 1);
        genMovpf(FSR1sym, INDF0sym, 0);
    }
}

void genRam8Store8bit(const genargs_t* a) { _store_location(a, false); }
void genRam8Store24bit(const genargs_t* a) { _store_location(a, false); }
void genRam8Store32bit(const genargs_t* a) { _store_location(a, false); }
void genRam16Store24bit(const genargs_t* a) { _store_location(a, _is_far(a->node->opcode)); }
void genRam16Store32bit(const genargs_t* a) { _store_location(a, _is_far(a->node->opcode)); }

void genRam8Store16bit(const genargs_t* a) {
    if (!genKidIs(a->kids[1], "wreg16")) {
        _store_location(a, false);
        return;
    }
    // The value stays in wreg16.
    _point(a, false);
    genFileOp1(MOVWF, INDF0sym, 0, "store the value");
    genFileOp(INCF, FSR0sym, 0, 1);
    genMovpf(FSR1sym, INDF0sym, 0);
}

// Loading BSR through WREG would lose the value: it waits in PRODL.
void genRam16Store8bit(const genargs_t* a) {
    genFileOp1(MOVWF, PRODLsym, 0, "store the value");
    _point(a, true);
    genMovpf(PRODLsym, INDF0sym, 0);
    if (_value_in(a, "wreg")) genMovfp(PRODLsym, 0, WREGsym);
}

void genRam16Store16bit(const genargs_t* a) {
    genFileOp1(MOVWF, PRODLsym, 0, "store the value");
    _point(a, true);
    genMovpf(PRODLsym, INDF0sym, 0);
    genFileOp(INCF, FSR0sym, 0, 1);
    genMovpf(FSR1sym, INDF0sym, 0);
    if (_value_in(a, "wreg16")) genMovfp(PRODLsym, 0, WREGsym);
}

void genRam8StoreConstant(const genargs_t* a) {
    _point(a, false);
    _set_indirect(_constant_bits(a), _object_size(a->node->opcode), _value_in(a, "wreg"));
}

void genRam16StoreConstant(const genargs_t* a) {
    _point(a, _is_far(a->node->opcode));
    _set_indirect(_constant_bits(a), _object_size(a->node->opcode), _value_in(a, "wreg"));
}

void genRam8StoreFloatConstant(const genargs_t* a) {
    _point(a, false);
    _set_indirect(_constant_bits(a), 4, false);
}

// --- updates in place through a near pointer ------------------------------------------

// *p = *p op x: the read kid has pointed FSR0 at the object and selected its
// bank; x is the pattern's constant or a static location (the second kid).
// A location's bytes wait in WREG and FSR1, core registers, while the
// object's bank is selected again.  INCFSZ steps FSR0 and keeps the carry;
// it never skips, as no object ends at address 0xFF.
void genRamUpdateIndirect(const genargs_t* a) {
    const int n = _object_size(a->node->opcode);
    inst_type_t low = ADDWF, high = ADDWFC;
    switch (a->node->right->opcode) {
    case I_ADD8S:
    case I_ADD8U:
    case I_ADD16S:
    case I_ADD16U: break;
    case I_SUB8S:
    case I_SUB8U:
    case I_SUB16S:
    case I_SUB16U: low = SUBWF, high = SUBWFB; break;
    case I_AND8:
    case I_AND16: low = high = ANDWF; break;
    case I_OR8:
    case I_OR16: low = high = IORWF; break;
    case I_XOR8:
    case I_XOR16: low = high = XORWF; break;
    default: TAV_ASSERT(!"update operator"); return;
    }
    const char* comment = "Update the object a pointer reaches";
    // The operand's constant: the address may hold one too (a field offset).
    const bool konst = a->nkids < 2;
    const uint32_t k = konst ? static_cast<uint32_t>(genConstantValue(a->node->right->right)) : 0;
    if (!konst) {
        const pcode_t* x = a->kids[1];
        genMovfp(genKidSym(x), genKidOffset(x), WREGsym, comment);
        if (n > 1) genMovfp(genKidSym(x), genKidOffset(x) + 1, FSR1sym);
        genSelectNearPointerBank(a->node->left);
    } else if (n == 1 && (k & 0xff) == 1 && (low == ADDWF || low == SUBWF)) {
        genFileOp(low == ADDWF ? INCF : DECF, INDF0sym, 0, 1, comment);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            if (konst)
                genLiteralOp(MOVLW, static_cast<uint8_t>(k >> (8 * i)));
            else
                genMovfp(FSR1sym, 0, WREGsym);
            genFileOp(INCFSZ, FSR0sym, 0, 1);
        } else if (konst) {
            genLiteralOp(MOVLW, static_cast<uint8_t>(k), comment);
        }
        genFileOp(i == 0 ? low : high, INDF0sym, 0, 1);
    }
}

// *dst++ = *src++, a byte through two static far pointers: each pointer
// goes into FSR0 and steps while its own bank is still selected, then its
// bank byte selects the object's bank; the byte waits in PRODL.
void genFarCopyByte(const genargs_t* a) {
    const pcode_t* src = a->pat[5];
    const pcode_t* dst = a->pat[2];
    const auto point_and_step = [](const pcode_t* step, const pcode_t* v, const char* comment) {
        symbol_t* p = v->value.symbol;
        const int32_t off = v->value.offset;
        genMovfp(p, off, FSR0sym, comment);
        if (step->increment_size == 1) {
            genFileOp(INCF, p, off, 1);
        } else {
            genLiteralOp(MOVLW, static_cast<uint8_t>(step->increment_size));
            genFileOp(ADDWF, p, off, 1);
        }
        _select_pointer_bank(p, off + 1);
    };
    point_and_step(a->pat[4], src, "Copy a byte between far pointers");
    genMovfp(INDF0sym, 0, PRODLsym);
    point_and_step(a->pat[1], dst, nullptr);
    genMovpf(PRODLsym, INDF0sym, 0);
}

// --- loads of the object a pointer reaches -------------------------------------------

void genLoadWREG16IndirectRAM(const genargs_t*) {
    genMovfp(INDF0sym, 0, WREGsym, "Load WREG16 from a pointer");
    genFileOp(INCF, FSR0sym, 0, 1);
    genMovfp(INDF0sym, 0, FSR1sym);
}

void genLoad16IndirectRAM(const genargs_t* a) { _load_to_location(a, 2, "Load 16-bit object via near ram ptr"); }
void genLoad24IndirectRAM(const genargs_t* a) { _load_to_location(a, 3, "Load a 24-bit value from a pointer"); }
void genLoad32IndirectRAM(const genargs_t* a) { _load_to_location(a, 4, "Load a 32-bit value from a pointer"); }
void genRam8Load32bit(const genargs_t* a) { _load_to_location(a, 4, "Load 4-byte object from ram ptr"); }

// --- increments through a pointer ----------------------------------------------------

void genPreInc16bitIndirectRam(const genargs_t* a) { _step16_indirect(a, true, false); }
void genPreDec16bitIndirectRam(const genargs_t* a) { _step16_indirect(a, false, false); }
void genPostInc16bitIndirectRam(const genargs_t* a) { _step16_indirect(a, true, true); }
void genPostDec16bitIndirectRam(const genargs_t* a) { _step16_indirect(a, false, true); }
void genPreInc32bitIndirectRam(const genargs_t* a) { _step32_indirect(a, true, false); }
void genPreDec32bitIndirectRam(const genargs_t* a) { _step32_indirect(a, false, false); }
void genPostInc32bitIndirectRam(const genargs_t* a) { _step32_indirect(a, true, true); }
void genPostDec32bitIndirectRam(const genargs_t* a) { _step32_indirect(a, false, true); }

// --- far pointer arithmetic ------------------------------------------------------------
// A far pointer steps within its bank: the offset changes the address
// byte, and the bank byte is carried over unchanged.

// ptr (loc16) + WREG.
void genAdd16bitRamWREG(const genargs_t* a) {
    symbol_t* p = genKidSym(a->kids[0]);
    const int32_t off = genKidOffset(a->kids[0]);
    genFileOp(ADDWF, p, off, 0, "Add to a far ram pointer");
    genMovfp(p, off + 1, FSR1sym);
}

// offset (loc8) + ptr (wreg16).
void genAdd16bitRamWREG16(const genargs_t* a) {
    genFileOp(ADDWF, genKidSym(a->kids[0]), genKidOffset(a->kids[0]), 0, "Add to a far ram pointer");
}

void genAdd16bitRamConstant(const genargs_t* a) {
    genLiteralOp(ADDLW, static_cast<uint8_t>(_constant_bits(a)), "Add to a far ram pointer");
}

// ptr (loc16) - WREG.
void genSub16bitRamWREG(const genargs_t* a) {
    symbol_t* p = genKidSym(a->kids[0]);
    const int32_t off = genKidOffset(a->kids[0]);
    genFileOp(SUBWF, p, off, 0, "Subtract from a far ram pointer");
    genMovfp(p, off + 1, FSR1sym);
}

void genSub16bitRamConstant(const genargs_t* a) {
    genLiteralOp(ADDLW, static_cast<uint8_t>(0u - _constant_bits(a)), "Subtract from a far ram pointer");
}
