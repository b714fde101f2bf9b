// Jumps, logical operators, returns, calls and argument passing.
#include <algorithm>

#include "codegen/ifzk.h"
#include "codegen/genzk-8.h"
#include "codegen/genzk-x.h"
#include "driver/cerror.h"
#include "driver/label.h"
#include "frontend/symtbl.h"

using namespace ifzk;

namespace {

int current_arg_size = 0;  // bytes pushed for the call being built
int arg_peak = 0;          // the most pushed for one call of this function

symbol_t* _stack() { return get_globalsym("_stack"); }

// The value already sits in the result registers.
// True when the return label stands right here, with no instruction after
// it yet: the fall-off-the-end return that follows it.
bool _at_return_label() {
    symbol_t* label = genGetReturnLabel();
    for (auto* r = static_cast<const instruction_t*>(list_last(genGetInstructionList())); r;
         r = static_cast<const instruction_t*>(list_prev(r))) {
        if (r->type == INSTRUCTION) return false;
        if (r->type == LABEL && r->data.label == label) return true;
    }
    return false;
}

void _return_tail() {
    if (genCurrentFunctionNeedsStackCleanup()) {
        // At the return label the epilogue follows: a jump there would be a
        // jump to itself.
        if (!_at_return_label()) genGoto(genGetReturnLabel(), 0, nullptr);
    } else
        add_instruction(RETURN, nullptr);
}

// Stores the result registers into dst, bytes 0 to size-1.
void _store_result(loc_t dst, int size) {
    f1(MOVWF, dst);
    static symbol_t* const* const regs[] = {&FSR1sym, &PRODLsym, &PRODHsym};
    for (int i = 1; i < size; ++i) movpf(L(*regs[i - 1]), at(dst, i));
}

// Both banks are unknown after a call; the caller pops what it pushed and
// stores a result wanted in memory.  A 3- or 4-byte result is stored before
// the pop so that the pop may use WREG; without a destination its first
// byte waits in TBLPTRL, which no result register is.
void _after_call(const genargs_t* a) {
    genSetCurrentGPRbank(-1);
    genSetCurrentSFRbank(-1);
    const int size = size_of(a->node);
    const bool stored = size >= 3 && a->dst;
    if (stored) _store_result(L(a->dst, a->dst_offset), size);
    arg_peak = std::max(arg_peak, current_arg_size);
    if (current_arg_size > 0) {
        symbol_t* stack = _stack();
        sel(stack);
        if (current_arg_size == 1) {
            rawfd(DECF, L(stack), 1);
        } else {
            const bool keep = size > 0 && !stored;
            symbol_t* save = size >= 3 ? TBLPTRLsym : PRODLsym;
            if (keep) f1(MOVWF, L(save));
            lit(MOVLW, (-current_arg_size) & 0xff);
            rawfd(ADDWF, L(stack), 1);
            if (keep) movfp(L(save), L(WREGsym));
        }
        current_arg_size = 0;
    }
}

symbol_t* _callee(const genargs_t* a) { return a->node->left->left->value.symbol; }

// The parameter an argument goes to: its static alias, or null when it is
// passed on the software stack.
symbol_t* _alias(const genargs_t* a) {
    symbol_t* p = a->node->arg.argsym;
    return p && p->alias ? p->alias : nullptr;
}

// Pushes the bytes of `x` (null: WREG then FSR1) on the software stack.
// The pointer is advanced before any byte is written above it: every byte
// at or past the pointer is free at every instruction, so an interrupt
// function may take its frame there.
void _push(const loc_t* x, int size) {
    symbol_t* stack = _stack();
    movfp(L(stack), L(FSR0sym));
    for (int i = 0; i < size; ++i) rawfd(INCF, L(stack), 1);
    if (x && !genIsCoreRegister(x->sym)) {
        // INDF0 is banked like the variable: a variable in another bank than
        // the stack's would be written to the wrong place.  Its bytes go
        // through the scratch core registers, read in its bank and written in
        // the stack's, a few at a time.
        for (int i = 0; i < size; i += GEN_SCRATCH_REGISTERS) {
            const int n = std::min(size - i, static_cast<int>(GEN_SCRATCH_REGISTERS));
            for (int j = 0; j < n; ++j) movfp(at(*x, i + j), L(genScratchRegister(j)));
            genBankSelect(stack);
            for (int j = 0; j < n; ++j) {
                if (i + j > 0) fd(INCF, L(FSR0sym), 1);
                movfp(L(genScratchRegister(j)), L(INDF0sym));
            }
        }
        current_arg_size += size;
        return;
    }
    for (int i = 0; i < size; ++i) {
        if (i > 0) fd(INCF, L(FSR0sym), 1);
        if (x) {
            movfp(at(*x, i), L(INDF0sym));
        } else if (i == 0) {
            f1(MOVWF, L(INDF0sym));
        } else {
            movfp(L(FSR1sym), L(INDF0sym));
        }
    }
    current_arg_size += size;
}

}  // namespace

int genGetCurrentArgSize() { return current_arg_size; }

int genTakeArgPeak() {
    const int peak = arg_peak;
    arg_peak = 0;
    return peak;
}

instruction_t* genGoto(symbol_t* target, int offset, const char* comment) {
    instruction_t* r = add_instruction(GOTO, comment);
    set_variable_operand(r, 0, target, offset, RELOCT_GOTO);
    return r;
}

void genLogicalFinish(instruction_t* leftgoto, int f) {
    land(leftgoto, 1 - f);
    // Two paths meet here.
    genSetCurrentGPRbank(-1);
    genSetCurrentSFRbank(-1);
}

// --- returns -----------------------------------------------------------------

void genRet(const genargs_t* a) {
    // The function's closing return (the one with no value node) stands
    // right before the epilogue, which returns: it needs no code.
    if (!a->node->left) return;
    // The function's last return follows the epilogue's own label: it falls
    // into the epilogue (a jump there would jump to itself).
    const instruction_t* last = genGetLastInstruction();
    if (genCurrentFunctionNeedsStackCleanup() && last && last->type == LABEL && last->data.label == genGetReturnLabel())
        return;
    _return_tail();
}

void genRet8Literal(const genargs_t* a) {
    const int32_t k = genConstantValue(a->node->left) & 0xff;
    if (genCurrentFunctionNeedsStackCleanup()) {
        lit(MOVLW, k);
        _return_tail();
    } else {
        lit(RETLW, k);
    }
}

namespace {
void _ret_bytes(const genargs_t* a, int size, const char* comment) {
    const loc_t x = kid(a, 0);
    static symbol_t* const* const regs[] = {&FSR1sym, &PRODLsym, &PRODHsym};
    for (int i = size - 1; i >= 1; --i) movfp(at(x, i), L(*regs[i - 1]), i == size - 1 ? comment : nullptr);
    movfp(x, L(WREGsym));
    _return_tail();
}
}  // namespace

void genRet24(const genargs_t* a) { _ret_bytes(a, 3, nullptr); }
void genRet32(const genargs_t* a) { _ret_bytes(a, 4, "Return a 32-bit value"); }

void genRet32Literal(const genargs_t* a) {
    const uint32_t k = static_cast<uint32_t>(genConstantValue(a->node->left));
    static symbol_t* const* const regs[] = {&FSR1sym, &PRODLsym, &PRODHsym};
    for (int i = 3; i >= 1; --i) {
        lit(MOVLW, (k >> (8 * i)) & 0xff, i == 3 ? "Return a 32-bit value" : nullptr);
        f1(MOVWF, L(*regs[i - 1]));
    }
    lit(MOVLW, k & 0xff);
    _return_tail();
}

// --- calls -------------------------------------------------------------------

void genNearDirectCall(const genargs_t* a) {
    instruction_t* r = add_instruction(CALL, nullptr);
    set_variable_operand(r, 0, _callee(a), 0, RELOCT_CALL);
    _after_call(a);
}

void genFarDirectCall(const genargs_t* a) {
    symbol_t* f = _callee(a);
    set_variable_operand(add_instruction(MOVLW, nullptr), 0, f, 0, RELOCT_HIGH);
    genShadowPclath(WREGsym, 0);
    f1(MOVWF, L(PCLATHsym));
    set_variable_operand(add_instruction(LCALL, nullptr), 0, f, 0, RELOCT_CALL);
    _after_call(a);
}

// The CALL goes back to a two-instruction stub that jumps to the target with
// the return address already pushed.  The stub is labelled, so that the CALL
// names its target and nothing may shift it.
void genIndirectCall(const genargs_t* a) {
    const bool in_regs = kid_in_wreg(a);
    loc_t p{};
    if (!in_regs) {
        p = kid(a, 0);
        sel(p.sym);  // before the span: the stub runs in the bank selected here
    }
    rel_goto(4);
    symbol_t* stub = newtemp_label(nullptr);
    genLabel(stub);
    if (in_regs) {
        genShadowPclath(FSR1sym, 0);
        movfp(L(FSR1sym), L(PCLATHsym));
        f1(MOVWF, L(PCLsym));
    } else {
        genShadowPclath(p.sym, p.off + 1);
        raw1(MOVFP, at(p, 1));
        set_variable_operand(genGetLastInstruction(), 1, PCLATHsym, 0, RELOCT_P);
        raw1(MOVFP, p);
        set_variable_operand(genGetLastInstruction(), 1, PCLsym, 0, RELOCT_P);
    }
    set_variable_operand(add_instruction(CALL, nullptr), 0, stub, 0, RELOCT_CALL);
    _after_call(a);
}

// --- arguments ---------------------------------------------------------------

void genArg8(const genargs_t* a) {
    symbol_t* alias = _alias(a);
    if (!alias) {
        _push(nullptr, 1);
    } else if (a->node->arg.argnum == 0) {
        f1(MOVWF, L(PRODLsym));
    } else {
        f1(MOVWF, L(alias));
    }
}

void genArg16(const genargs_t* a) {
    symbol_t* alias = _alias(a);
    const bool in_regs = kid_in_wreg(a);
    if (!alias) {
        if (in_regs) {
            _push(nullptr, 2);
        } else {
            const loc_t x = kid(a, 0);
            _push(&x, 2);
        }
        return;
    }
    const loc_t to = a->node->arg.argnum == 0 ? L(PRODLsym) : L(alias);
    if (in_regs) {
        f1(MOVWF, to);
        movpf(L(FSR1sym), at(to, 1));
    } else {
        const loc_t x = kid(a, 0);
        for (int i = 0; i < 2; ++i) {
            if (to.sym == PRODLsym) {  // reachable through the p field
                movfp(at(x, i), at(to, i));
                continue;
            }
            movfp(at(x, i), L(WREGsym));
            f1(MOVWF, at(to, i));
        }
    }
}

namespace {
void _arg_wide(const genargs_t* a, int size) {
    symbol_t* alias = _alias(a);
    const loc_t x = kid(a, 0);
    if (!alias) {
        _push(&x, size);
        return;
    }
    if (x.sym == alias && x.off == 0) return;  // computed in place
    for (int i = 0; i < size; ++i) {
        movfp(at(x, i), L(WREGsym));
        f1(MOVWF, L(alias, i));
    }
}
}  // namespace

void genArg24(const genargs_t* a) { _arg_wide(a, 3); }
void genArg32(const genargs_t* a) { _arg_wide(a, 4); }

void genzkjmp_reset() {
    current_arg_size = 0;
    arg_peak = 0;
}
