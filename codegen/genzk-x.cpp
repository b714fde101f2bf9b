#include "codegen/genzk-x.h"

#include <cstdio>
#include <vector>

#include "codegen/genbranch.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "codegen/mathzk.h"
#include "driver/label.h"
#include "driver/cerror.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/size.h"
#include "instruction-set/instset.h"

namespace {

int current_function_varoffset = 0;
type_t current_function_return_type{};
bool current_function_is_interrupt = false;
// An interrupt function's prologue jumps to code placed after its RETFIE
// that saves the math library's registers, for a body that turns out to use
// the library; the jump becomes a NOP when it does not.
instruction_t* library_save_jump = nullptr;
symbol_t* library_save_label = nullptr;
symbol_t* library_body_label = nullptr;

// Small builders for the shapes this module emits.  `f` operands are file
// registers (8-bit field), `p` operands the 5-bit field of MOVFP/MOVPF.
void _f(instruction_t* r, int i, symbol_t* sym, int32_t offset = 0) {
    set_variable_operand(r, i, sym, offset, RELOCT_F);
}
void _p(instruction_t* r, int i, symbol_t* sym, int32_t offset = 0) {
    set_variable_operand(r, i, sym, offset, RELOCT_P);
}

// MOVFP f, p: p = f, no flags touched.
void _movfp(symbol_t* f, int32_t foff, symbol_t* p, int32_t poff, const char* comment = nullptr) {
    instruction_t* r = add_instruction(MOVFP, comment);
    _f(r, 0, f, foff);
    _p(r, 1, p, poff);
}
// MOVPF p, f: f = p.
void _movpf(symbol_t* p, int32_t poff, symbol_t* f, int32_t foff) {
    instruction_t* r = add_instruction(MOVPF, nullptr);
    _p(r, 0, p, poff);
    _f(r, 1, f, foff);
}
void _movwf(symbol_t* f) { _f(add_instruction(MOVWF, nullptr), 0, f); }
void _addlw(int32_t k) { set_literal_operand(add_instruction(ADDLW, nullptr), 0, k); }
// INCF/DECF f, 1.
void _step(inst_type_t opcode, symbol_t* f) {
    instruction_t* r = add_instruction(opcode, nullptr);
    _f(r, 0, f);
    set_literal_operand(r, 1, 1);
}
// TLRD/TLWT t, f: one half of the table latch.
void _latch(inst_type_t opcode, int half, symbol_t* f, int32_t foff) {
    instruction_t* r = add_instruction(opcode, nullptr);
    set_literal_operand(r, 0, half);
    _f(r, 1, f, foff);
}

// _stack += delta (delta is +-varoffset, never 0), its bank selected.
void _adjust_stack(symbol_t* stack, int delta) {
    if (delta == 1 || delta == -1) {
        _step(delta > 0 ? INCF : DECF, stack);
        return;
    }
    _movfp(stack, 0, WREGsym, 0);
    _addlw(delta);
    _movwf(stack);
}

// The registers an interrupt function saves after WREG, ALUSTA and BSR, in
// the order of their context bytes; the next two context bytes hold the
// table latch (low half, high half), the last one the PCLATH shadow, which
// the function's own calls and jumps write.
symbol_t** const kContextRegisters[] = {&FSR0sym, &FSR1sym, &PRODLsym, &PRODHsym, &TBLPTRLsym, &TBLPTRHsym};
const int kLatchByte = 6;
const int kShadowByte = 8;
static_assert(sizeof kContextRegisters / sizeof kContextRegisters[0] + 3 == GEN_INTERRUPT_CONTEXT_SIZE);

// An array of `count` bytes of RAM at file scope.
symbol_t* _byte_array(const char* name, sclass_t sclass, srange_t range, uint32_t count, int reference_flag) {
    type_t t{};
    t.storage_class = sclass;
    t.basetype = UNSIGNED_CHAR_TYPE;
    t.location = RAM_LOCATION;
    t.range = range;
    t.declarator_list = list_create(sizeof(declarator_t));
    if (!t.declarator_list) post_error(100);
    auto* d = static_cast<declarator_t*>(list_append(t.declarator_list));
    if (!d) post_error(100);
    d->type = ARRAY_DECLARATOR;
    d->ecount = count;
    d->location = RAM_LOCATION;
    d->range = range;
    symbol_t* sym = intVariable(name, &t, 1, reference_flag);
    free_type(&t);
    return sym;
}

symbol_t* _interrupt_save_symbol() {
    symbol_t* sym = intLookupGlobal(GEN_INTERRUPT_SAVE_NAME);
    if (!sym) sym = _byte_array(GEN_INTERRUPT_SAVE_NAME, EXTERN_CLASS, NEAR_RANGE, GEN_INTERRUPT_SAVE_SIZE, 1);
    return sym;
}

void _context_name(char name[SYMBOL_NAME_SIZE], const symbol_t* fsym) {
    snprintf(name, SYMBOL_NAME_SIZE, "%.*s%s",
             SYMBOL_NAME_SIGNIFICANT - static_cast<int>(sizeof GEN_INTERRUPT_CONTEXT_SUFFIX - 1), fsym->name,
             GEN_INTERRUPT_CONTEXT_SUFFIX);
}

// The function's own context array, declared in its list so that it reaches
// the object file with the function.
symbol_t* _interrupt_context_symbol(const symbol_t* fsym) {
    char name[SYMBOL_NAME_SIZE];
    _context_name(name, fsym);
    return _byte_array(name, STATIC_CLASS, intGetDefaultRamRange(), GEN_INTERRUPT_CONTEXT_SIZE, 0);
}

// Nothing of the interrupted code may change before it is saved: WREG,
// ALUSTA and BSR go by MOVFP (no flags) into unbanked bytes, before BSR is
// touched; the rest then into the banked context array.  PCLATH itself is
// not saved: the vector's jump has already changed it, and its shadow holds
// what the interrupted code needs.
void _save_interrupt_context(symbol_t* fsym) {
    symbol_t* save = _interrupt_save_symbol();
    _movfp(WREGsym, 0, save, 0, "Save the interrupted context");
    _movfp(ALUSTAsym, 0, save, 1);
    _movfp(BSRsym, 0, save, 2);
    symbol_t* context = _interrupt_context_symbol(fsym);
    genDeclaration(context);
    genBankSelect(context);
    int byte = 0;
    for (symbol_t** reg : kContextRegisters) _movpf(*reg, 0, context, byte++);
    _latch(TLRD, 0, context, kLatchByte);
    _latch(TLRD, 1, context, kLatchByte + 1);
    _movpf(save, GEN_PCLATH_SHADOW, context, kShadowByte);
}

void _restore_interrupt_context(symbol_t* fsym) {
    char name[SYMBOL_NAME_SIZE];
    _context_name(name, fsym);
    symbol_t* context = get_globalsym(name);
    symbol_t* save = get_globalsym(GEN_INTERRUPT_SAVE_NAME);
    genBankSelect(context);
    _latch(TLWT, 0, context, kLatchByte);
    _latch(TLWT, 1, context, kLatchByte + 1);
    int byte = 0;
    for (symbol_t** reg : kContextRegisters) _movfp(context, byte++, *reg, 0);
    _movfp(context, kShadowByte, save, GEN_PCLATH_SHADOW);
    _movfp(save, GEN_PCLATH_SHADOW, PCLATHsym, 0);
    _movfp(save, 2, BSRsym, 0);
    _movfp(save, 1, ALUSTAsym, 0);
    _movfp(save, 0, WREGsym, 0);
}

// The math-library registers the interrupt function's body may change: the
// ones it names, and all of them once it calls a routine (a routine may
// change any).  Returns whether there is any.
bool _library_registers_used(std::vector<bool>* used) {
    used->assign(static_cast<size_t>(mathRegisterCount()), false);
    bool any = false;
    for (auto* r = static_cast<const instruction_t*>(list_first(genGetInstructionList())); r;
         r = static_cast<const instruction_t*>(list_next(r))) {
        if (r->type != INSTRUCTION) continue;
        for (const operand_t& op : r->data.ins.operand) {
            if (op.type != VARIABLE_OPERAND || !op.data.variable.symbol) continue;
            const char* name = op.data.variable.symbol->name;
            if (mathIsRoutine(name)) {
                used->assign(used->size(), true);
                return true;
            }
            const int i = mathRegisterIndex(name);
            if (i >= 0) (*used)[static_cast<size_t>(i)] = any = true;
        }
    }
    return any;
}

// Library registers go through WREG into the context array after its
// first GEN_INTERRUPT_CONTEXT_SIZE bytes, which grows to hold them.
void _move_library_registers(symbol_t* context, const std::vector<bool>& used, bool save) {
    int byte = GEN_INTERRUPT_CONTEXT_SIZE;
    for (int i = 0; i < mathRegisterCount(); ++i) {
        if (!used[static_cast<size_t>(i)]) continue;
        symbol_t* reg = genMathRegister(mathRegisterName(i));
        symbol_t* from = save ? reg : context;
        symbol_t* to = save ? context : reg;
        genBankSelect(from);
        _movfp(from, save ? 0 : byte, WREGsym, 0,
               byte == GEN_INTERRUPT_CONTEXT_SIZE
                   ? (save ? "Save the math library's registers" : "Restore the math library's registers")
                   : nullptr);
        genBankSelect(to);
        _f(add_instruction(MOVWF, nullptr), 0, to, save ? byte : 0);
        ++byte;
    }
}

// Calls out of an interrupt function reach code whose temporaries and
// argument registers the interrupted code shares; the math library's
// routines are the exception, their registers being saved.
void _warn_on_calls_from_interrupt(const symbol_t* fsym) {
    for (auto* r = static_cast<const instruction_t*>(list_first(genGetInstructionList())); r;
         r = static_cast<const instruction_t*>(list_next(r))) {
        if (r->type == INSTRUCTION && (r->data.ins.opcode == CALL || r->data.ins.opcode == LCALL)) {
            const operand_t& target = r->data.ins.operand[0];
            if (target.type == VARIABLE_OPERAND && target.data.variable.symbol &&
                mathIsRoutine(target.data.variable.symbol->name))
                continue;
            yywarning("interrupt function '%s' calls other code, whose temporaries are not saved", fsym->name);
            return;
        }
    }
}

}  // namespace

symbol_t* genInterruptSaveSymbol() { return _interrupt_save_symbol(); }

instruction_t* genShadowPclath(symbol_t* f, int32_t foff) {
    instruction_t* r = add_instruction(MOVFP, nullptr);
    _f(r, 0, f, foff);
    _p(r, 1, _interrupt_save_symbol(), GEN_PCLATH_SHADOW);
    return r;
}

int genGetCurrentFunctionVaroffset() { return current_function_varoffset; }
const type_t* genGetCurrentFunctionReturnType() { return &current_function_return_type; }
int genCurrentFunctionNeedsStackCleanup() { return current_function_varoffset > 0 || current_function_is_interrupt; }

void genPrologue(symbol_t* fsym, int varoffset) {
    declarator_t* decl = symSymbolFirstDeclarator(fsym);
    TAV_ASSERT(decl && decl->type == FUNCTION_DECLARATOR);
    add_functionbegin(fsym);
    current_function_varoffset = varoffset;
    free_type(&current_function_return_type);
    get_function_return_type(&current_function_return_type, fsym);
    // A function is entered from anywhere: nothing is known of the banks.
    genSetCurrentSFRbank(-1);
    genSetCurrentGPRbank(-1);

    if (varoffset > GEN_MAX_FRAME_SIZE)
        yyerror("local variables of '%s' need %d bytes of stack, more than %d", fsym->name, varoffset,
                GEN_MAX_FRAME_SIZE);

    current_function_is_interrupt = isInterruptFunction(fsym->name);
    if (current_function_is_interrupt) {
        _save_interrupt_context(fsym);
        library_save_label = newtemp_label(nullptr);
        library_body_label = newtemp_label(nullptr);
        library_save_jump = genGoto(library_save_label, 0, nullptr);
        genLabel(library_body_label);
    }

    // The first argument, when it has one or two bytes, arrives in PRODL
    // (low) and PRODH (high).
    symbol_t* param = symDeclaratorFirstArgument(decl);
    if (param && param->parameter_alias_flag && param->alias) {
        symbol_t* alias = param->alias;
        const unsigned size = SizeofSymbol(alias);
        if (size == 1 || size == 2) {
            genBankSelect(alias);
            _movpf(PRODLsym, 0, alias, 0);
            if (size == 2) _movpf(PRODHsym, 0, alias, 1);
        }
    }

    if (varoffset != 0) {
        symbol_t* stack = get_globalsym("_stack");
        genBankSelect(stack);
        _adjust_stack(stack, varoffset);
    }
}

void genEpilogue(symbol_t* fsym, int varoffset) {
    current_function_varoffset = 0;
    if (varoffset != 0) {
        symbol_t* stack = get_globalsym("_stack");
        const unsigned result_size =
            is_type_void(&current_function_return_type) ? 0 : SizeofType(&current_function_return_type);
        // The result's low byte is in WREG, which the adjustment needs.  PRODL
        // holds it while the result has at most two bytes; a larger result
        // has its third and fourth bytes in PRODL and PRODH, and FSR0, which
        // no result uses, holds it instead.
        symbol_t* slot = result_size > 2 ? FSR0sym : PRODLsym;
        const bool keep_wreg = result_size > 0 && varoffset != 1;
        genBankSelect(stack);  // a bank selection never touches WREG
        if (keep_wreg) _movwf(slot);
        _adjust_stack(stack, -varoffset);
        if (keep_wreg) _movfp(slot, 0, WREGsym, 0);
    }
    if (current_function_is_interrupt) {
        std::vector<bool> used;
        const bool uses_library = _library_registers_used(&used);
        char name[SYMBOL_NAME_SIZE];
        _context_name(name, fsym);
        symbol_t* context = get_globalsym(name);
        if (uses_library) {
            int saved = 0;
            for (bool u : used) saved += u;
            symSymbolFirstDeclarator(context)->ecount = GEN_INTERRUPT_CONTEXT_SIZE + saved;
            _move_library_registers(context, used, false);
        } else {
            // Nothing to save: the jump to the save code becomes a NOP.
            library_save_jump->data.ins.opcode = NOP;
            library_save_jump->data.ins.operand[0].type = NO_OPERAND;
        }
        _warn_on_calls_from_interrupt(fsym);
        _restore_interrupt_context(fsym);
        add_instruction(RETFIE, nullptr);
        if (uses_library) {
            genLabel(library_save_label);
            _move_library_registers(context, used, true);
            genGoto(library_body_label, 0, nullptr);
        }
        library_save_jump = nullptr;
    } else {
        add_instruction(RETURN, nullptr);
    }
    current_function_is_interrupt = false;
    add_functionend(fsym);
}

int genStackOffset(const symbol_t* sym, int symoff) {
    // Parameters lie below the frame, their offsets counted from -1.
    int k = sym->offset + symoff - current_function_varoffset;
    if (sym->offset < 0) k += 1;
    // Arguments already pushed for a call being built moved the pointer up.
    return k - genGetCurrentArgSize();
}

void genLoadStackVariable(symbol_t* sym, int symoff) {
    symbol_t* stack = get_globalsym("_stack");
    genBankSelect(stack);
    _movfp(stack, 0, WREGsym, 0, "Load a variable from the stack into wreg16");
    const int k = genStackOffset(sym, symoff);
    if (k != 0) _addlw(k);
    _movfp(WREGsym, 0, FSR0sym, 0);
}

void genx_reset() {
    current_function_varoffset = 0;
    free_type(&current_function_return_type);
    current_function_return_type = type_t{};
    current_function_is_interrupt = false;
    library_save_jump = nullptr;
}
