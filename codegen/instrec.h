#pragma once
// The instruction record: one record of a function's instruction list, made
// by the code generator and by the inline assembler, read by the optimisers,
// the listing and the object layer.
#include <cstdint>

#include "driver/list.h"
#include "frontend/symtbl.h"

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
    RELOCT_F = 10,  // the 8-bit file-register field of an ordinary operand
    // The literal low byte of a near address that becomes a pointer value:
    // near pointers reach the software stack's bank, so the linker checks
    // the object lies there.
    RELOCT_NEAR = 11,
    RELOCT_MOVLR = 12,  // bank literal of MOVLR naming a symbol (inline assembly)
    RELOCT_MOVLB = 13,  // bank literal of MOVLB naming a symbol (inline assembly)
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
        } ins;              // INSTRUCTION
        symbol_t* label;    // LABEL
        struct {
            symbol_t* symbol;
        } decl;  // DECLARATION
        struct {
            symbol_t* fsym;
        } func;  // FUNCTION_BEGIN, FUNCTION_END
        struct {
            struct instruction_tag* label;
        } branch;  // BRANCH
    } data;
    uint32_t lineno;              // source line current when the record was made
    uint32_t offset;              // in words from the function's start
    uint32_t user_assembly_flag;  // 1 on every non-instruction record of this layer
    uint32_t redundant_flag;      // the optimiser's mark for removal
    uint32_t index;               // free for the optimiser's numbering
} instruction_t;

// Operands are set left to right after the record is made.
void set_literal_operand(instruction_t* ins, int i, int32_t literal);
void set_variable_operand(instruction_t* ins, int i, symbol_t* variable, int32_t offset, int32_t reloc);

// What one record owns (its comment and label names): the callback for
// list_free of any list of instruction_t records.
void genFreeInstructionRecord(void* element);
