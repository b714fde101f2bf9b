/*
 * Keeps the instruction list of the function being compiled and the state every emitter shares.
 * Each record goes through _append, which stamps it with the current source line and word offset;
 * only add_instruction advances that offset, and function begin and end restart it at zero.
 * genBankSelect caches the banks last selected and emits a selection only on a change, while
 * labels and inline assembly make both unknown. When the function is complete,
 * genPatchInstructionList turns relative and generated-label jumps into offsets from the function
 * symbol.
 */
#include "codegen/genlayer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "codegen/genbranch.h"
#include "codegen/genzk.h"
#include "driver/cerror.h"
#include "frontend/ilayer.h"
#include "instruction-set/instset.h"
#include "instruction-set/regmap.h"

int rampointergpronly_flag = 0;
unsigned genlineno = 0;

symbol_t* INDF0sym = nullptr;
symbol_t* FSR0sym = nullptr;
symbol_t* PCLsym = nullptr;
symbol_t* PCLATHsym = nullptr;
symbol_t* ALUSTAsym = nullptr;
symbol_t* T0STAsym = nullptr;
symbol_t* CPUSTAsym = nullptr;
symbol_t* INTSTAsym = nullptr;
symbol_t* INDF1sym = nullptr;
symbol_t* FSR1sym = nullptr;
symbol_t* WREGsym = nullptr;
symbol_t* TMR0Lsym = nullptr;
symbol_t* TMR0Hsym = nullptr;
symbol_t* TBLPTRsym = nullptr;
symbol_t* TBLPTRLsym = nullptr;
symbol_t* TBLPTRHsym = nullptr;
symbol_t* BSRsym = nullptr;
symbol_t* PRODsym = nullptr;
symbol_t* PRODLsym = nullptr;
symbol_t* PRODHsym = nullptr;

namespace {

// The current function's records; null outside genCreateInstructionList and
// genFreeInstructionList, and _append asserts it is set.
list_t* ilist = nullptr;
// Word offset of the next instruction within the current function; only add_instruction advances
// it, so labels, declarations and block records share the offset of the instruction that follows
// them.
uint32_t nextoffset = 0;
// Banks believed selected in BSR; -1 is unknown and makes the next genBankSelect for that kind
// emit a selection.
int current_sfr_bank = -1;
int current_gpr_bank = -1;

// Where the compiler keeps the symbol of each register of the machine's
// register map, in the map's order.  Every one of them lies in the unbanked
// core area (0x00-0x1F), so none needs a bank selection.
struct sfr_holder_t {
    const char* name;
    symbol_t** holder;
};
// Index i must name the register map's register i: initialize_globalsyms asserts the count and
// each name, and genRegisterAddress reads the address by the same index.
const sfr_holder_t kSfrs[] = {
    {"INDF0", &INDF0sym},   {"FSR0", &FSR0sym},     {"PCL", &PCLsym},         {"PCLATH", &PCLATHsym},
    {"ALUSTA", &ALUSTAsym}, {"T0STA", &T0STAsym},   {"CPUSTA", &CPUSTAsym},   {"INTSTA", &INTSTAsym},
    {"INDF1", &INDF1sym},   {"FSR1", &FSR1sym},     {"WREG", &WREGsym},       {"TMR0L", &TMR0Lsym},
    {"TMR0H", &TMR0Hsym},   {"TBLPTR", &TBLPTRsym}, {"TBLPTRL", &TBLPTRLsym}, {"TBLPTRH", &TBLPTRHsym},
    {"BSR", &BSRsym},       {"PROD", &PRODsym},     {"PRODL", &PRODLsym},     {"PRODH", &PRODHsym},
};
constexpr int kSfrCount = static_cast<int>(sizeof kSfrs / sizeof kSfrs[0]);

char* _copy_text(const char* text) {
    if (!text) return nullptr;
    char* copy = strdup(text);
    if (!copy) post_error(100);
    return copy;
}

// The offset is stamped before add_instruction advances it, so an instruction carries its own
// offset; every record kind but INSTRUCTION is flagged as user assembly.
instruction_t* _append(instruction_kind_t type) {
    TAV_ASSERT(ilist != nullptr);
    auto* r = static_cast<instruction_t*>(list_append(ilist));
    if (!r) post_error(100);
    r->type = type;
    r->lineno = genlineno;
    r->offset = nextoffset;
    r->user_assembly_flag = type == INSTRUCTION ? 0 : 1;
    return r;
}

void _banks_unknown() {
    current_sfr_bank = -1;
    current_gpr_bank = -1;
}

// On a model with a single GPR bank selecting one is a no-op.
bool _has_gpr_banks() { return getProcModel(intGetProcessor())->gprBanks > 1; }

// Predefined registers are reached without banking.
bool _is_unbanked(const symbol_t* sym) { return genRegisterAddress(sym) >= 0; }

instruction_t* _bank_literal(inst_type_t opcode, unsigned bank) {
    instruction_t* r = add_instruction(opcode, nullptr);
    set_literal_operand(r, 0, static_cast<int32_t>(bank));
    return r;
}

bool _starts_with_generated_label(const symbol_t* sym) { return sym && strncmp(sym->name, "##label", 7) == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Record builders.

instruction_t* add_instruction(inst_type_t opcode, const char* comment) {
    instruction_t* r = _append(INSTRUCTION);
    r->data.ins.opcode = opcode;
    r->data.ins.comment = _copy_text(comment);
    // E.g. after add_functionbegin the first instruction is stamped 0 and leaves the offset at 1.
    nextoffset++;
    return r;
}

instruction_t* add_label(symbol_t* label, const char* comment) {
    (void)comment;  // labels carry no text into listings
    instruction_t* r = _append(LABEL);
    r->data.label = label;
    // The symbol keeps the label's word offset; genPatchInstructionList adds it to GOTO and CALL
    // operands aimed at generated labels.
    if (label) label->offset = static_cast<int>(r->offset);
    return r;
}

// Takes prev's line and offset instead of nextoffset and advances nothing, so the offsets of
// records already made stay right.
instruction_t* insert_label(instruction_t* prev, symbol_t* label) {
    TAV_ASSERT(ilist != nullptr);
    auto* r = static_cast<instruction_t*>(list_insert_after(ilist, prev));
    if (!r) post_error(100);
    r->type = LABEL;
    r->data.label = label;
    r->lineno = prev->lineno;
    r->offset = prev->offset;
    r->user_assembly_flag = 1;
    if (label) label->offset = static_cast<int>(r->offset);
    return r;
}

instruction_t* add_declaration(symbol_t* sym, const char* comment) {
    (void)comment;
    instruction_t* r = _append(DECLARATION);
    r->data.decl.symbol = sym;
    return r;
}

instruction_t* add_functionbegin(symbol_t* fsym) {
    // Restarted before the record is stamped, so FUNCTION_BEGIN and the function's first
    // instruction both sit at offset 0.
    nextoffset = 0;
    instruction_t* r = _append(FUNCTION_BEGIN);
    r->data.func.fsym = fsym;
    return r;
}

instruction_t* add_functionend(symbol_t* fsym) {
    instruction_t* r = _append(FUNCTION_END);
    r->data.func.fsym = fsym;
    // Restarted after stamping, so FUNCTION_END carries the count of instructions added since the
    // function began.
    nextoffset = 0;
    return r;
}

instruction_t* add_blockbegin() { return _append(BLOCK_BEGIN); }
instruction_t* add_blockend() { return _append(BLOCK_END); }

// ---------------------------------------------------------------------------
// The list and the shared state.

void genCreateInstructionList() {
    // Any earlier list is released first, so calling this again does not leave one behind.
    genFreeInstructionList();
    nextoffset = 0;
    ilist = list_create(sizeof(instruction_t));
    if (!ilist) post_error(100);
    TAV_ASSERT(ilist != nullptr);
}

void genFreeInstructionList() {
    list_free(ilist, genFreeInstructionRecord);
    ilist = nullptr;
}

list_t* genGetInstructionList() { return ilist; }

instruction_t* genGetLastInstruction() { return ilist ? static_cast<instruction_t*>(list_last(ilist)) : nullptr; }

uint32_t genGetNextOffset() { return nextoffset; }

void genSetCurrentSFRbank(int bank) { current_sfr_bank = bank; }
void genSetCurrentGPRbank(int bank) { current_gpr_bank = bank; }
int genGetCurrentSFRbank() { return current_sfr_bank; }
int genGetCurrentGPRbank() { return current_gpr_bank; }

void genSetRamPointerGPRonlyFlag(int flag) { rampointergpronly_flag = flag; }
int genGetRamPointerGPRonlyFlag() { return rampointergpronly_flag; }

// ---------------------------------------------------------------------------
// Labels, blocks, declarations, bank selection.

void genLabel(symbol_t* lsym) {
    TAV_ASSERT(lsym != nullptr);
    add_label(lsym, nullptr);
    // Jumps may reach a label with either bank selected, so both cached banks become unknown.
    _banks_unknown();
}

void genBeginBlock() { add_blockbegin(); }
void genEndBlock() { add_blockend(); }
void genDeclaration(symbol_t* sym) { add_declaration(sym, nullptr); }

// Each source record is first appended as a NOP or a label, so it gets this list's offset and
// advances the count as its kind does; the whole record is then copied over it and only the offset
// restored.
void genInlineAsm(list_t* list) {
    if (list) {
        for (auto* src = static_cast<const instruction_t*>(list_first(list)); src;
             src = static_cast<const instruction_t*>(list_next(src))) {
            instruction_t* r;
            if (src->type == INSTRUCTION) {
                r = add_instruction(NOP, nullptr);
            } else {
                TAV_ASSERT(src->type == LABEL);
                r = add_label(src->data.label, nullptr);
            }
            const uint32_t offset = r->offset;
            *r = *src;
            r->offset = offset;
            if (r->type == INSTRUCTION) {
                // The copy owns its texts, like every record of the list.
                r->data.ins.comment = _copy_text(src->data.ins.comment);
                for (operand_t& o : r->data.ins.operand)
                    if (o.type == VARIABLE_OPERAND) o.data.variable.label_name = _copy_text(o.data.variable.label_name);
            }
        }
    }
    _banks_unknown();
}

// Known SFR banks get MOVLB even on a one-bank model; known GPR banks get MOVLR; anything else
// gets BANKSEL. E.g. two accesses to a symbol known in GPR bank 2 on a multi-bank model: the first
// emits MOVLR 2 and returns true, the second returns false.
bool genBankSelect(symbol_t* sym) {
    // Near data is not unbanked: it has an 8-bit address within its own bank,
    // and BANKSEL or a far pointer may have selected another bank since.
    // Only the core registers are reached the same from every bank.
    if (_is_unbanked(sym)) return false;
    if (sym->knowBank && sym->bank_type == SFR_BANK) {
        if (static_cast<int>(sym->bankNum) == current_sfr_bank) return false;
        current_sfr_bank = static_cast<int>(sym->bankNum);
        _bank_literal(MOVLB, sym->bankNum);
        return true;
    }
    // On a single-GPR-bank model this also returns false for a symbol whose bank is unknown, so no
    // BANKSEL is made.
    if (!_has_gpr_banks()) return false;
    if (sym->knowBank && sym->bank_type == GPR_BANK) {
        if (static_cast<int>(sym->bankNum) == current_gpr_bank) return false;
        current_gpr_bank = static_cast<int>(sym->bankNum);
        _bank_literal(MOVLR, sym->bankNum);
        return true;
    }
    // The linker knows the bank: it turns this into the selection.
    current_gpr_bank = -1;
    instruction_t* r = add_instruction(BANKSEL, nullptr);
    set_variable_operand(r, 0, sym, 0, RELOCT_HIGH);
    return true;
}

// Only operand 0 of each instruction is examined; an offset relative to the instruction gains the
// instruction's own offset, e.g. +2 at offset 10 becomes fsym+12.
void genPatchInstructionList(symbol_t* fsym) {
    if (!ilist) return;
    for (auto* r = static_cast<instruction_t*>(list_first(ilist)); r; r = static_cast<instruction_t*>(list_next(r))) {
        if (r->type != INSTRUCTION) continue;
        operand_t& o = r->data.ins.operand[0];
        if (o.type != VARIABLE_OPERAND) continue;
        if (!o.data.variable.symbol) {
            // Relative to this instruction: skips and short jumps.
            o.data.variable.symbol = fsym;
            o.data.variable.offset += static_cast<int32_t>(r->offset);
        } else if ((r->data.ins.opcode == GOTO || r->data.ins.opcode == CALL) &&
                   _starts_with_generated_label(o.data.variable.symbol)) {
            // Generated labels never reach the object file.
            o.data.variable.offset += o.data.variable.symbol->offset;
            // Done after the offset line, which still reads the label's stored offset through the
            // old symbol.
            o.data.variable.symbol = fsym;
        }
    }
}

// varoffset is unused; a null forest still starts the temporaries. Trees genSkipsTree names are
// skipped, and the loop stops after the first tree that raises the error count.
void genGenerateForestCode(list_t* forest, int varoffset, symbol_t* epilogue_label) {
    (void)varoffset;
    // The function's temporaries start empty; values live across its calls
    // get a region of their own.
    genBeginFunctionTemporaries(forest);
    if (!forest) return;
    genPlanSwitchTables(forest);
    // After an error (a tree out of temporary storage) no more code is made:
    // the trees after it may use values the failed one never placed.
    const unsigned errors = get_error_count();
    for (auto** slot = static_cast<pcode_t**>(list_first(forest)); slot && get_error_count() == errors;
         slot = static_cast<pcode_t**>(list_next(slot)))
        if (*slot && !genSkipsTree(*slot)) generate_code(*slot, epilogue_label);
    genPlanSwitchTables(nullptr);
}

// ---------------------------------------------------------------------------
// Predefined target symbols.

symbol_t* new_extern_var(const char* name, basetype_t basetype, squalifier_t qualifier, srange_t range,
                         slocation_t location) {
    // The attributes go on the type and again onto the symbol intVariable returns, when it returns
    // one.
    type_t t{};
    t.storage_class = EXTERN_CLASS;
    t.basetype = basetype;
    t.qualifier = qualifier;
    t.range = range;
    t.location = location;
    symbol_t* sym = intVariable(name, &t, 1, 1);
    if (sym) {
        sym->storage_class = EXTERN_CLASS;
        sym->basetype = basetype;
        sym->qualifier = qualifier;
        sym->range = range;
        sym->location = location;
    }
    return sym;
}

// A prototyped function declarator placed in ROM with the default ROM range; the temporary type is
// released with free_type after intVariable uses it.
symbol_t* new_extern_function(const char* name) {
    type_t t{};
    t.storage_class = EXTERN_CLASS;
    t.basetype = VOID_TYPE;
    t.qualifier = NO_SQUAL;
    t.location = RAM_LOCATION;
    t.range = intGetDefaultRamRange();
    t.declarator_list = list_create(sizeof(declarator_t));
    if (!t.declarator_list) post_error(100);
    auto* d = static_cast<declarator_t*>(list_append(t.declarator_list));
    if (!d) post_error(100);
    d->type = FUNCTION_DECLARATOR;
    d->prototype_flag = 1;
    d->location = ROM_LOCATION;
    d->range = intGetDefaultRomRange();
    symbol_t* sym = intVariable(name, &t, 1, 1);
    free_type(&t);
    return sym;
}

symbol_t* get_globalsym(const char* name) {
    symbol_t* sym = intLookupGlobal(name);
    if (!sym) {
        char text[SYMBOL_NAME_SIZE + 64];
        snprintf(text, sizeof text, "system global '%s' not resolved", name);
        post_error(999, text);
    }
    return sym;
}

int genRegisterAddress(const symbol_t* sym) {
    // The null check matters: before initialize_globalsyms, and after genlayer_reset, every holder
    // is null and a null sym would match the first entry.
    if (!sym) return -1;
    for (int i = 0; i < kSfrCount; ++i)
        if (*kSfrs[i].holder == sym) return getRegister_ZK16(i)->address;
    return -1;
}

void initialize_globalsyms() {
    TAV_ASSERT(getRegisterCount_ZK16() == kSfrCount);
    for (int i = 0; i < kSfrCount; ++i) {
        const zk16_register_t* r = getRegister_ZK16(i);
        TAV_ASSERT(strcmp(r->name, kSfrs[i].name) == 0);
        // Two-byte registers are unsigned, one-byte ones unsigned char; registers the hardware
        // changes are volatile.
        symbol_t* sym = new_extern_var(r->name, r->size == 2 ? UNSIGNED_TYPE : UNSIGNED_CHAR_TYPE,
                                       r->hardwareChanged ? VOLATILE_SQUAL : NO_SQUAL, NEAR_RANGE, RAM_LOCATION);
        if (sym) {
            // Known SFR bank 0, though genBankSelect returns early for them because
            // genRegisterAddress finds each one.
            sym->knowBank = 1;
            sym->bank_type = SFR_BANK;
            sym->bankNum = 0;
        }
        *kSfrs[i].holder = sym;
    }
    new_extern_function("main");
}

// The register symbols go back to null, so initialize_globalsyms must run again before they are
// recognised.
void genlayer_reset() {
    genFreeInstructionList();
    nextoffset = 0;
    genlineno = 0;
    rampointergpronly_flag = 0;
    current_sfr_bank = -1;
    current_gpr_bank = -1;
    for (const sfr_holder_t& d : kSfrs) *d.holder = nullptr;
}
