#pragma once
// Inline assembly: blocks of target instructions inside functions, read by
// the scanner's assembly mode into a list of instruction_t records that the
// code-generation layer copies into the function (genInlineAsm).  Every
// record is marked as user assembly so that no optimiser touches it.
//
// codegen/asmzk.cpp holds what needs the instruction types; asmzkex.cpp
// holds what needs the parser's token codes (the two sets of names clash).
#include <cstdint>

#include "codegen/instrec.h"
#include "frontend/types.h"

// ---------------------------------------------------------------------------
// Expression trees of operands.

enum asmop_t : unsigned char {
    ASM_ADD = 0,
    ASM_SUB = 1,
    ASM_MUL = 2,
    ASM_DIV = 3,
    ASM_MOD = 4,
    ASM_LS = 5,
    ASM_RS = 6,
    ASM_AND = 7,
    ASM_XOR = 8,
    ASM_IOR = 9,
    ASM_NEG = 10,
    ASM_COMP = 11,
    ASM_LABEL = 12,  // a code label by name, or (no symbol) this instruction's place
    ASM_SYM = 13,    // a C variable, function or register by name
    ASM_CONST = 14,
};

typedef struct tree_tag {
    asmop_t oper;         // "operator" is a C++ keyword
    constant_t constant;  // ASM_CONST
    symbol_t* sym;        // ASM_SYM, ASM_LABEL
    char* label_name;     // ASM_LABEL: the text written; owned
    struct tree_tag* left;
    struct tree_tag* right;
} tree_t;

tree_t* new_tree(asmop_t oper);
tree_t* copy_tree(const tree_t* tree);
void free_tree(tree_t* tree);
// A constant, a symbol, a label, or a symbol/label plus or minus a constant;
// anything else is message 1041 (false).
bool check_tree(const tree_t* tree);

// Set while the operand of GOTO or CALL is read: an unknown name is a label.
extern int need_label_flag;

// ---------------------------------------------------------------------------
// The block and its statements.

// Reads one block up to its closing word; returns its instruction list (null
// only when no list could be made).
list_t* asmInstructionBlock();
// One statement; true at the block's closer (or the end of the input).
bool instruction(list_t* inst_list);
void do_asm_label(list_t* inst_list);

// Frees a block's list and what its records own.
void asmFreeInstructionList(list_t* inst_list);

// Record builders: the comment is copied; the record is user assembly at the
// scanner's current line.
instruction_t* asmAddInstruction(list_t* inst_list, inst_type_t opcode, const char* comment);
instruction_t* asmAddLabel(list_t* inst_list, symbol_t* sym, const char* comment);
// The text every user-assembly instruction carries into listings.
const char* asm_user_assembly_comment();

// ---------------------------------------------------------------------------
// Mnemonics: each form names the operands the mnemonic reads.

enum asm_form_t : unsigned char {
    ASM_FORM_NONE,     // no operand
    ASM_FORM_K,        // 8-bit literal
    ASM_FORM_F,        // file register
    ASM_FORM_FD,       // f[,d]; d is 1 when omitted
    ASM_FORM_FB,       // f,b
    ASM_FORM_FP,       // f[,p]
    ASM_FORM_PF,       // p[,f]
    ASM_FORM_TIF,      // t[,i[,f]]
    ASM_FORM_TF,       // t[,f]
    ASM_FORM_MOVLB,    // bank literal
    ASM_FORM_MOVLR,    // bank literal
    ASM_FORM_GOTO,     // jump target
    ASM_FORM_CALL,     // call target
    ASM_FORM_BANKSEL,  // symbol
    ASM_FORM_PAGESEL,  // symbol
};

// Every mnemonic of the assembly vocabulary with its form.
#define ASM_MNEMONICS(X)                                                                                              \
    X(ADDLW, K)                                                                                                       \
    X(ADDWF, FD) X(ADDWFC, FD) X(ANDLW, K) X(ANDWF, FD) X(BCF, FB) X(BSF, FB) X(BTFSC, FB) X(BTFSS, FB) X(BTG, FB)    \
        X(CALL, CALL) X(CLRF, FD) X(CLRWDT, NONE) X(COMF, FD) X(CPFSEQ, F) X(CPFSGT, F) X(CPFSLT, F) X(DAW, FD)       \
            X(DCFSNZ, FD) X(DECF, FD) X(DECFSZ, FD) X(GOTO, GOTO) X(INCF, FD) X(INCFSZ, FD) X(INFSNZ, FD) X(IORLW, K) \
                X(IORWF, FD) X(LCALL, K) X(LOG, NONE) X(MOVFP, FP) X(MOVLB, MOVLB) X(MOVLR, MOVLR) X(MOVLW, K)        \
                    X(MOVPF, PF) X(MOVWF, F) X(MULLW, K) X(MULWF, F) X(NEGW, FD) X(NOP, NONE) X(PAUSE, NONE)          \
                        X(RETFIE, NONE) X(RETLW, K) X(RETURN, NONE) X(RLCF, FD) X(RLNCF, FD) X(RRCF, FD) X(RRNCF, FD) \
                            X(SETF, FD) X(SLEEP, NONE) X(STOP, NONE) X(SUBLW, K) X(SUBWF, FD) X(SUBWFB, FD)           \
                                X(SWAPF, FD) X(TABLRD, TIF) X(TABLWT, TIF) X(TLRD, TF) X(TLWT, TF) X(TSTFSZ, F)       \
                                    X(XORLW, K) X(XORWF, FD) X(BANKSEL, BANKSEL) X(PAGESEL, PAGESEL)

// One reader per mnemonic, called with the mnemonic as the current token.
#define ASM_DECLARE_READER(m, f) void m##_instruction(list_t* inst_list);
ASM_MNEMONICS(ASM_DECLARE_READER)
#undef ASM_DECLARE_READER

// What every reader does: the record, then the operands of its form.
void asm_read_form(list_t* inst_list, inst_type_t opcode, asm_form_t form);
// Whether the opcode is LCALL (the token side cannot name the instruction
// types: the parser's tokens share their names).
bool asm_is_long_call(inst_type_t opcode);

// ---------------------------------------------------------------------------
// Operands, each read after its mnemonic or comma has been consumed.

void operand_8bit(instruction_t* inst, int order);
void operand_5bit(instruction_t* inst, int order);
void operand_3bit(instruction_t* inst, int order);
void operand_1bit(instruction_t* inst, int order);
void operand_LB(instruction_t* inst, int order);
void operand_LR(instruction_t* inst, int order);
void operand_GOTO(instruction_t* inst, int order);
void operand_CALL(instruction_t* inst, int order);
void set_operand(instruction_t* inst, const tree_t* tree, int32_t reloc, int order);

// ---------------------------------------------------------------------------
// Expressions, with C's operators and precedence; constants fold.

tree_t* asm_expression();
tree_t* asm_inclusive_OR_expression();
tree_t* asm_exclusive_OR_expression();
tree_t* asm_AND_expression();
tree_t* asm_shift_expression();
tree_t* asm_additive_expression();
tree_t* asm_multiplicative_expression();
tree_t* asm_unary_expression();
tree_t* asm_primary_expression();

// Each takes both operands (freeing them) and returns a folded constant or
// an operator node; `op` is the operator's token.
tree_t* asm_inclusive_OR_expr(tree_t* left, tree_t* right);
tree_t* asm_exclusive_OR_expr(tree_t* left, tree_t* right);
tree_t* asm_AND_expr(tree_t* left, tree_t* right);
tree_t* asm_shift_expr(tree_t* left, tree_t* right, int op);
tree_t* asm_additive_expr(tree_t* left, tree_t* right, int op);
tree_t* asm_multiplicative_expr(tree_t* left, tree_t* right, int op);
tree_t* asm_unary_expr(tree_t* operand, int op);
