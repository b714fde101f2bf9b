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

// Instruction types come from the instruction-set library.  Its enumerators
// (GOTO, RETURN, ...) collide with the parser's token names, so only the
// type is named here; include instruction-set/instset.h for the values.
enum inst_type_t : unsigned char;

// What a record of the list stands for.
enum instruction_kind_t : unsigned char {
    INSTRUCTION = 0,
    LABEL = 1,
    FUNCTION_BEGIN = 2,
    FUNCTION_END = 3,
    DECLARATION = 4,
    BLOCK_BEGIN = 5,  // scope marks for debug information
    BLOCK_END = 6,
    BRANCH = 7,  // the optimiser's jump to another record
};

enum operand_type_t : unsigned char {
    NO_OPERAND = 0,
    LITERAL_OPERAND = 1,
    VARIABLE_OPERAND = 2,
};

// Relocation types, numbered as the object format numbers them.
enum : int32_t {
    RELOCT_CALL = 1,     // target of CALL and LCALL
    RELOCT_GOTO = 2,     // target of GOTO and of jump-table entries
    RELOCT_HIGH = 3,     // high byte of an address as a literal; BANKSEL's symbol
    RELOCT_LOW = 4,      // low byte of an address
    RELOCT_P = 5,        // the 5-bit p field of MOVFP/MOVPF
    RELOCT_BANKSEL = 6,  // a placeholder word the linker turns into a bank selection
    // A placeholder word for the page selection of the symbol's address,
    // filled by the linker (nothing to select while the symbol lies in the
    // placeholder's own 8K-word page).  Only inline assembly's PAGESEL asks
    // for it; generated code never does: GOTO and CALL reach the whole page,
    // and far calls and computed jumps load PCLATH themselves.
    RELOCT_PAGESEL = 7,
    RELOCT_F = 10,       // the 8-bit file-register field of an ordinary operand
    // The literal low byte of a near address that becomes a pointer value:
    // near pointers reach the software stack's bank, so the linker checks
    // the object lies there.
    RELOCT_NEAR = 11,
    RELOCT_MOVLR = 12,   // bank literal of MOVLR naming a symbol (inline assembly)
    RELOCT_MOVLB = 13,   // bank literal of MOVLB naming a symbol (inline assembly)
};

typedef struct operand_tag {
    operand_type_t type;
    union {
        int32_t literal;
        struct {
            char* label_name;  // inline assembly's label text; owned by the record
            symbol_t* symbol;  // null: this function (see genPatchInstructionList)
            int32_t offset;    // added to the symbol's address
            int32_t reloc;     // relocation type written for this operand
        } variable;
    } data;
} operand_t;

enum { INSTRUCTION_OPERANDS = 3 };

typedef struct instruction_tag {
    instruction_kind_t type;
    union {
        struct {
            inst_type_t opcode;
            // Used from index 0 upwards, in the order of the assembler syntax.
            operand_t operand[INSTRUCTION_OPERANDS];
            char* comment;  // private copy or null; carried into listings
        } ins;                   // INSTRUCTION
        symbol_t* label;         // LABEL
        struct {
            symbol_t* symbol;
        } decl;                  // DECLARATION
        struct {
            symbol_t* fsym;
        } func;                  // FUNCTION_BEGIN, FUNCTION_END
        struct {
            struct instruction_tag* label;
        } branch;                // BRANCH
    } data;
    uint32_t lineno;              // source line current when the record was made
    uint32_t offset;              // in words from the function's start
    uint32_t user_assembly_flag;  // 1 on every non-instruction record of this layer
    uint32_t redundant_flag;      // the optimiser's mark for removal
    uint32_t index;               // free for the optimiser's numbering
} instruction_t;

// Internal assertions of the code generator: the condition text is given as
// the diagnostics show it.
#define GEN_ASSERT(cond, text) \
    ((cond) ? static_cast<void>(0) : frontend_assertion_failed(text, __FILE__, __LINE__))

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

// Operands are set left to right after add_instruction.
void set_literal_operand(instruction_t* ins, int i, int32_t literal);
void set_variable_operand(instruction_t* ins, int i, symbol_t* variable, int32_t offset,
                          int32_t reloc);

// ---------------------------------------------------------------------------
// The list and the shared state.

// The list holds instruction_t records; freeing it frees what they own.
void genCreateInstructionList();
void genFreeInstructionList();
// What one record owns (its comment and label names): the callback for
// list_free of any list of instruction_t records.
void genFreeInstructionRecord(void* element);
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
symbol_t* new_extern_var(const char* name, basetype_t basetype, squalifier_t qualifier,
                         srange_t range, slocation_t location);
symbol_t* new_extern_function(const char* name);
// A file-scope symbol the compiler relies on; message 999 when it is absent.
symbol_t* get_globalsym(const char* name);

#include "codegen/genzk-x.h"

// The code-generation layer back to its start for a new compilation in the
// same process: an instruction list left by an abandoned function released,
// the flags and the banks at their defaults.
void genlayer_reset();
