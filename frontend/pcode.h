#pragma once
// Pcode trees: the nodes that carry expressions and statements from the
// front end to the code generator, and the intermediate opcodes.
#include <cstdint>

#include "driver/list.h"
#include "frontend/types.h"

struct tag_symbol;       // frontend/symtbl.h
struct tag_symtable;     // frontend/symtbl.h: one scope
struct instruction_tag;  // the code generator's instruction record
struct _state;           // the instruction selector's labelling state

// Every opcode after I_OPCODE_STARTVAL, in value order.  The enumeration and
// the name table are both generated from this one list.
// (rulegen reads the list as it stands: clang-format leaves it.)
// clang-format off
#define IOPCODE_LIST(X) \
    X(I_NOP) X(I_LABEL) X(I_MUL8U) X(I_MUL16U) X(I_MUL32U) X(I_DIV8U) X(I_DIV16U) X(I_DIV32U) \
    X(I_MOD8U) X(I_MOD16U) X(I_MOD32U) X(I_ADD8U) X(I_ADD16U) X(I_ADD32U) X(I_ADD16RAM) \
    X(I_ADD16ROM) X(I_ADD24ROM) X(I_SUB8U) X(I_SUB16U) X(I_SUB32U) X(I_SUB16RAM) X(I_SUB16ROM) \
    X(I_SUB24ROM) X(I_DIFF24ROM) X(I_PREINC8U) X(I_PREINC8S) X(I_PREINC16U) X(I_PREINC16S) \
    X(I_PREINC32U) X(I_PREINC32S) X(I_PREINC8RAM) X(I_PREINC16RAM) X(I_PREINC16ROM) \
    X(I_PREINC24ROM) X(I_PREINCF) X(I_PSTINC8U) X(I_PSTINC8S) X(I_PSTINC16U) X(I_PSTINC16S) \
    X(I_PSTINC32U) X(I_PSTINC32S) X(I_PSTINCF) X(I_PSTINC8RAM) X(I_PSTINC16RAM) X(I_PSTINC16ROM) \
    X(I_PSTINC24ROM) X(I_PREDEC8U) X(I_PREDEC8S) X(I_PREDEC16U) X(I_PREDEC16S) X(I_PREDEC32U) \
    X(I_PREDEC32S) X(I_PREDEC8RAM) X(I_PREDEC16RAM) X(I_PREDEC16ROM) X(I_PREDEC24ROM) \
    X(I_PREDECF) X(I_PSTDEC8U) X(I_PSTDEC8S) X(I_PSTDEC16U) X(I_PSTDEC16S) X(I_PSTDEC32U) \
    X(I_PSTDEC32S) X(I_PSTDEC8RAM) X(I_PSTDEC16RAM) X(I_PSTDEC16ROM) X(I_PSTDEC24ROM) \
    X(I_PSTDECF) X(I_MUL8S) X(I_MUL16S) X(I_MUL32S) X(I_DIV8S) X(I_DIV16S) X(I_DIV32S) X(I_MOD8S) \
    X(I_MOD16S) X(I_MOD32S) X(I_ADD8S) X(I_ADD16S) X(I_ADD32S) X(I_SUB8S) X(I_SUB16S) X(I_SUB32S) \
    X(I_FMUL) X(I_FDIV) X(I_FADD) X(I_FSUB) X(I_LT8U) X(I_LT16U) X(I_LT24) X(I_LT32U) X(I_GT8U) \
    X(I_GT16U) X(I_GT24) X(I_GT32U) X(I_EQ8U) X(I_EQ16U) X(I_EQ24) X(I_EQ32U) X(I_NE8U) \
    X(I_NE16U) X(I_NE24) X(I_NE32U) X(I_LTE8U) X(I_LTE16U) X(I_LTE24) X(I_LTE32U) X(I_GTE8U) \
    X(I_GTE16U) X(I_GTE24) X(I_GTE32U) X(I_LT8S) X(I_LT16S) X(I_LT32S) X(I_GT8S) X(I_GT16S) \
    X(I_GT32S) X(I_EQ8S) X(I_EQ16S) X(I_EQ32S) X(I_NE8S) X(I_NE16S) X(I_NE32S) X(I_LTE8S) \
    X(I_LTE16S) X(I_LTE32S) X(I_GTE8S) X(I_GTE16S) X(I_GTE32S) X(I_FLT) X(I_FGT) X(I_FEQ) \
    X(I_FNE) X(I_FLTE) X(I_FGTE) X(I_AND8) X(I_AND16) X(I_AND32) X(I_OR8) X(I_OR16) X(I_OR32) \
    X(I_XOR8) X(I_XOR16) X(I_XOR32) X(I_LNOT8) X(I_LNOT16) X(I_LNOT32) X(I_LNOT24) X(I_LNOTF) \
    X(I_LOR) X(I_LAND) X(I_NOT8) X(I_NOT16) X(I_NOT32) X(I_SHL8) X(I_SHL16) X(I_SHL32) X(I_SHR8) \
    X(I_SHR16) X(I_SHR32) X(I_I8UTOF) X(I_I16UTOF) X(I_I32UTOF) X(I_I8UTOI16U) X(I_I8STOI16U) \
    X(I_I8UTOI32U) X(I_I8STOI32U) X(I_I16UTOI32U) X(I_I16STOI32U) X(I_I16UTOI8U) X(I_I16UTOI8S) \
    X(I_I16STOI8U) X(I_I16STOI8S) X(I_I32UTOI16U) X(I_I32UTOI16S) X(I_I32STOI16U) X(I_I32STOI16S) \
    X(I_I32UTOI8U) X(I_I32UTOI8S) X(I_I32STOI8U) X(I_I32STOI8S) X(I_FTOI8U) X(I_FTOI8S) \
    X(I_FTOI16U) X(I_FTOI16S) X(I_FTOI32U) X(I_FTOI32S) X(I_I8STOF) X(I_I16STOF) X(I_I32STOF) \
    X(I_I8UTOI16S) X(I_I8STOI16S) X(I_I8UTOI32S) X(I_I8STOI32S) X(I_I16UTOI32S) X(I_I16STOI32S) \
    X(I_I8UTOI8S) X(I_I8STOI8U) X(I_I16UTOI16S) X(I_I16STOI16U) X(I_I32UTOI32S) X(I_I32STOI32U) \
    X(I_MOV8) X(I_MOV16) X(I_MOV24) X(I_MOV32) X(I_ARG8) X(I_ARG16) X(I_ARG24) X(I_ARG32) \
    X(I_CALL) X(I_ICALL) X(I_RET) X(I_RET8) X(I_RET16) X(I_RET24) X(I_RET32) X(I_IF) X(I_SWITCH8) \
    X(I_SWITCH16) X(I_SWITCH32) X(I_CASE8) X(I_CASE16) X(I_CASE32) X(I_GOTO) X(I_GETBITF) \
    X(I_GETBITF_RAM8) X(I_GETBITF_RAM16) X(I_SETBITF) X(I_SETBITF_RAM8) X(I_SETBITF_RAM16) \
    X(I_REF_RAM8) X(I_REF_RAM16) X(I_REF_ROM16) X(I_REF_ROM24) X(I_RD8_RAM8) X(I_RD8_RAM16) \
    X(I_RD8_ROM24) X(I_RD16_RAM8) X(I_RD16_RAM16) X(I_RD16_ROM16) X(I_RD24_RAM8) X(I_RD24_RAM16) \
    X(I_RD24_ROM16) X(I_RD32_RAM8) X(I_RD32_RAM16) X(I_RD32_ROM16) X(I_LD8_RAM8) X(I_LD8_RAM16) \
    X(I_LD8_ROM24) X(I_LD16_RAM8) X(I_LD16_RAM16) X(I_LD16_ROM16) X(I_LD24_RAM8) X(I_LD24_RAM16) \
    X(I_LD24_ROM16) X(I_LD32_RAM8) X(I_LD32_RAM16) X(I_LD32_ROM16) X(I_I8UTORAM8) X(I_I8STORAM8) \
    X(I_I16UTORAM8) X(I_I16STORAM8) X(I_I32UTORAM8) X(I_I32STORAM8) X(I_I8UTORAM16) \
    X(I_I8STORAM16) X(I_I16UTORAM16) X(I_I16STORAM16) X(I_I32UTORAM16) X(I_I32STORAM16) \
    X(I_I8UTOROM16) X(I_I8STOROM16) X(I_I16UTOROM16) X(I_I16STOROM16) X(I_I32UTOROM16) \
    X(I_I32STOROM16) X(I_I8UTOROM24) X(I_I8STOROM24) X(I_I16UTOROM24) X(I_I16STOROM24) \
    X(I_I32UTOROM24) X(I_I32STOROM24) X(I_RAM8TOI8U) X(I_RAM8TOI8S) X(I_RAM8TOI16U) \
    X(I_RAM8TOI16S) X(I_RAM8TOI32U) X(I_RAM8TOI32S) X(I_RAM16TOI8U) X(I_RAM16TOI8S) \
    X(I_RAM16TOI16U) X(I_RAM16TOI16S) X(I_RAM16TOI32U) X(I_RAM16TOI32S) X(I_ROM16TOI8U) \
    X(I_ROM16TOI8S) X(I_ROM16TOI16U) X(I_ROM16TOI16S) X(I_ROM16TOI32U) X(I_ROM16TOI32S) \
    X(I_ROM24TOI8U) X(I_ROM24TOI8S) X(I_ROM24TOI16U) X(I_ROM24TOI16S) X(I_ROM24TOI32U) \
    X(I_ROM24TOI32S) X(I_RAM8TORAM16) X(I_RAM16TORAM8) X(I_ROM16TOROM24) X(I_ROM24TOROM16) \
    X(I_CVT8_TO_RAM8) X(I_CVT16_TO_RAM8) X(I_CVT24_TO_RAM8) X(I_CVT32_TO_RAM8) X(I_CVT8_TO_RAM16) \
    X(I_CVT16_TO_RAM16) X(I_CVT24_TO_RAM16) X(I_CVT32_TO_RAM16) X(I_CVT8_TO_ROM16) \
    X(I_CVT16_TO_ROM16) X(I_CVT24_TO_ROM16) X(I_CVT32_TO_ROM16) X(I_CVT8_TO_ROM24) \
    X(I_CVT16_TO_ROM24) X(I_CVT24_TO_ROM24) X(I_CVT32_TO_ROM24) X(I_CONSTANT8) X(I_CONSTANT16) \
    X(I_CONSTANT32) X(I_CONSTANTF) X(I_VARIABLE) X(I_BLKCPY) X(I_BEGINBLOCK) X(I_ENDBLOCK) \
    X(I_BEGINFUNCTION) X(I_ENDFUNCTION) X(I_DECLARATION) X(I_ASM) X(I_ALLOCREG8) X(I_ALLOCREG16) \
    X(I_ALLOCREG24) X(I_ALLOCREG32) X(I_REG8) X(I_REG16) X(I_REG24) X(I_REG32) X(I_FREEREG8) \
    X(I_FREEREG16) X(I_FREEREG24) X(I_FREEREG32) X(I_OPCODE_ENDVAL)
// clang-format on

enum iopcode_t : uint16_t {
    I_OPCODE_STARTVAL = 99,
#define X(name) name,
    IOPCODE_LIST(X)
#undef X
};

static_assert(I_NOP == 100 && I_FREEREG32 == 450 && I_OPCODE_ENDVAL == 451, "opcode numbering is fixed");
// Reads and stores of one width and pointer kind are twelve apart.
static_assert(I_LD8_RAM8 - I_RD8_RAM8 == 12 && I_LD32_ROM16 - I_RD32_ROM16 == 12,
              "I_LD... must follow I_RD... at a distance of 12");

enum goto_origin_t : unsigned char {
    ORIGIN_GOTO = 0,
    ORIGIN_BREAK = 1,
    ORIGIN_CONTINUE = 2,
};

typedef struct pcode_tag {
    iopcode_t opcode;
    int lvalue_flag;    // designates an assignable object
    int implicit_flag;  // inserted by the compiler
    // An integer constant as the source wrote it, typed by the size of its
    // value: 200 is unsigned char only because char cannot hold it, so -200
    // is the number -200.  Any other constant (a cast, a folded result) has
    // the type it names, and negating it wraps in that type.
    int literal_flag;
    int varoffset;  // I_BEGINFUNCTION/I_ENDFUNCTION: automatic frame size
    struct {
        struct tag_symtable* symtbl;
        list_t* symlist;
    } block;  // I_BEGINBLOCK
    struct {
        struct tag_symbol* argsym;  // parameter that receives the argument
        int argnum;                 // position, from 0
    } arg;                          // I_ARG...
    struct {
        int is_contiguous_flag;
        struct tag_symbol* defaultlabel;
        struct tag_symbol* donelabel;
        struct tag_symbol* casetable;
        int maxval;
        int firstval;
    } sw;              // I_SWITCH8, I_CASE8
    list_t* asm_list;  // I_ASM: inline-assembly records; not freed with the node
    struct {
        uint32_t start_bit;
        uint32_t number_of_bits;
    } bit_field;
    unsigned increment_size;  // step of increments and decrements

    // The node's type.
    basetype_t basetype;
    list_t* declarator_list;         // of declarator_t, owned
    SUEdef_t* SUE_def;               // shared
    struct tag_symbol* typedef_def;  // shared
    char* dest_name;                 // private copy, freed with the node
    struct tag_symbol* destination;  // label a jump goes to
    goto_origin_t origin;
    squalifier_t qualifier;
    srange_t range;
    slocation_t location;

    int structure_reference_flag;  // a structure's address standing for the structure
    // The value of an array or a function named as an operand: the address
    // its designator decayed to.  The operands of sizeof and of "&" are not
    // converted, so they look through it to the array or the function.
    // Operations that hand the same node on as a new value clear it.
    int decayed_flag;
    struct tag_symbol* label;  // I_LABEL: the label defined
    unsigned lineno;
    struct {
        constant_t constant;
        struct tag_symbol* symbol;  // variable or function named
        int offset;                 // bytes added to the symbol's address
        char name[72];
    } value;
    struct pcode_tag* left;
    struct pcode_tag* right;

    // Scratch of the code generator; zero whenever the front end makes a node.
    struct {
        struct _state* state;  // labelling state, malloc'd; freed with the node
        int32_t usage_count;
        int inst;
        list_t* instruction_list;  // the list is freed with the node, not what its records own
        struct tag_symbol* loc;
        int32_t offset;
        int32_t size;
        struct instruction_tag* leftgoto;
        struct pcode_tag* kids[2];
        struct pcode_tag* prev;
        struct pcode_tag* next;  // next tree of a forest
    } x;
} pcode_t;

// Node makers.
pcode_t* new_pcode(iopcode_t opcode, pcode_t* left, pcode_t* right, unsigned lineno);
pcode_t* new_variable_pcode(struct tag_symbol* sym, unsigned lineno);
pcode_t* new_constant_pcode(constant_t constant, unsigned lineno);
constant_t new_signed_constant(int32_t v);
constant_t new_unsigned_constant(uint32_t v);

pcode_t* copy_pcode(const pcode_t* p, unsigned lineno);
void copy_pcode_type(pcode_t* dst, const pcode_t* src);
void pop_pcode_declarator(pcode_t* p);
void free_pcode_list(pcode_t* p);  // a forest linked through x.next
// A function's forest (a list of pcode_t*): every node once, the assembly
// blocks of its I_ASM nodes, and the list.
void free_pcode_forest(list_t* forest);
// Frees every node still alive, kept or abandoned, each once: for a new
// compilation in the same process, after nothing refers to them any more.
void pcode_reset();
// Whether `p` is a node made here and not freed yet.
bool pcode_is_live(const void* p);
// One value tree that is dropped; temporary register nodes are left to the
// statement's temporaries, which still hold them.
void free_pcode_value(pcode_t* p);

const char* get_iopcode_name(int op);
void dump_tree(const pcode_t* p, int depth);

// Opcode families.
int is_cast_opcode(int op);
int is_reference_opcode(int op);
int is_rd_opcode(int op);
int is_additive_opcode(int op);
