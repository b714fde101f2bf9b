#pragma once
// Instruction list and code-generation layer: the records of the function
// being compiled, appended to by every emitter, patched once the function is
// complete, then read by the optimisers, the listing and the object layer;
// and the bookkeeping the emitters share: the running offset, the banks
// believed selected, the target's predefined register symbols.
//
// The function frame (prologue, epilogue, software-stack access) lives in
// codegen/genzk-x.h, included at the end of this header.
#include <cstdint>

#include "driver/list.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"

#include "codegen/instrec.h"

// ---------------------------------------------------------------------------
// Record builders.  Each appends to the current list and returns the record.

instruction_t* add_instruction(inst_type_t opcode, const char* comment);
instruction_t* add_label(symbol_t* label, const char* comment);
// A label directly after `prev`, at its line and offset (the optimiser
// splitting code).
instruction_t* insert_label(instruction_t* prev, symbol_t* label);
instruction_t* add_declaration(symbol_t* sym, const char* comment);
instruction_t* add_functionbegin(symbol_t* fsym);
instruction_t* add_functionend(symbol_t* fsym);
instruction_t* add_blockbegin();
instruction_t* add_blockend();

// ---------------------------------------------------------------------------
// The list and the shared state.

// The list holds instruction_t records; freeing it frees what they own.
void genCreateInstructionList();
void genFreeInstructionList();
list_t* genGetInstructionList();
instruction_t* genGetLastInstruction();
uint32_t genGetNextOffset();

// Banks believed selected in each half of BSR; -1 is unknown.
void genSetCurrentSFRbank(int bank);
void genSetCurrentGPRbank(int bank);
int genGetCurrentSFRbank();
int genGetCurrentGPRbank();

extern int rampointergpronly_flag;  // far RAM pointers are assumed to reach GPRs only
void genSetRamPointerGPRonlyFlag(int flag);
int genGetRamPointerGPRonlyFlag();

// The function being compiled: its frame size in bytes (0 outside a
// function) and its return type.
int genGetCurrentFunctionVaroffset();
const type_t* genGetCurrentFunctionReturnType();
// Whether a return must go through the epilogue instead of being a RETURN of
// its own: the function has a frame to pop, or is an interrupt function,
// whose epilogue restores the interrupted code's registers.
int genCurrentFunctionNeedsStackCleanup();

// ---------------------------------------------------------------------------
// Labels, blocks, declarations, bank selection.

void genLabel(symbol_t* lsym);
void genBeginBlock();
void genEndBlock();
void genDeclaration(symbol_t* sym);
// Appends the records of one inline-assembly block (instruction_t records);
// afterwards both banks are unknown.
void genInlineAsm(list_t* list);
// Selects the bank of `sym` before an instruction that reaches it through
// the 8-bit file-register field; returns whether an instruction was added.
bool genBankSelect(symbol_t* sym);

// Completion pass: jumps relative to an instruction and jumps to generated
// labels become operands on the function symbol plus a word offset.
void genPatchInstructionList(symbol_t* fsym);

// Code generation of one function body: every tree of `forest` (a list of
// pcode_t*), first to last, to the instruction selector.
void genGenerateForestCode(list_t* forest, int varoffset, symbol_t* epilogue_label);

// ---------------------------------------------------------------------------
// Predefined target symbols.

// The special-function registers, made at start-up in this order.
extern symbol_t* INDF0sym;
extern symbol_t* FSR0sym;
extern symbol_t* PCLsym;
extern symbol_t* PCLATHsym;
extern symbol_t* ALUSTAsym;
extern symbol_t* T0STAsym;
extern symbol_t* CPUSTAsym;
extern symbol_t* INTSTAsym;
extern symbol_t* INDF1sym;
extern symbol_t* FSR1sym;
extern symbol_t* WREGsym;
extern symbol_t* TMR0Lsym;
extern symbol_t* TMR0Hsym;
extern symbol_t* TBLPTRsym;
extern symbol_t* TBLPTRLsym;
extern symbol_t* TBLPTRHsym;
extern symbol_t* BSRsym;
extern symbol_t* PRODsym;
extern symbol_t* PRODLsym;
extern symbol_t* PRODHsym;

// The fixed data address of a predefined register symbol; -1 for any other
// symbol.
int genRegisterAddress(const symbol_t* sym);

// Makes the register symbols and declares "main"; once, at start-up.
void initialize_globalsyms();
symbol_t* new_extern_var(const char* name, basetype_t basetype, squalifier_t qualifier, srange_t range,
                         slocation_t location);
symbol_t* new_extern_function(const char* name);
// A file-scope symbol the compiler relies on; message 999 when it is absent.
symbol_t* get_globalsym(const char* name);

#include "codegen/genzk-x.h"

// The code-generation layer back to its start for a new compilation in the
// same process: an instruction list left by an abandoned function released,
// the flags and the banks at their defaults.
void genlayer_reset();
