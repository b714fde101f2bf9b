#pragma once
// Tree-pattern instruction selector: labels each pcode tree bottom-up with
// the cheapest rule per nonterminal, gives every value that needs memory a
// location, and reduces the cover rule by rule through the emitters.
#include <cstdint>

#include "driver/list.h"
#include "frontend/pcode.h"
#include "frontend/symtbl.h"

extern int debug_lburg_flag;  // trace the selector's reduction

// A cost function's own cost for operands that do not fit its rule: the rule
// is then not used for the node.
enum { GEN_NOFIT = 10000 };

// What a cost function sees: the rule being tried and the opcode nodes of its
// pattern in preorder (pat[0] is the node being labelled).
typedef struct genmatch_tag {
    int rule;
    int npat;
    const pcode_t* pat[8];
} genmatch_t;

// What a rule's action hands an emitter.
typedef struct genargs_tag {
    int rule;
    pcode_t* node;
    int nkids;
    pcode_t* kids[4];  // the pattern's nonterminal leaves, left to right, already reduced
    int npat;
    pcode_t* pat[8];  // the pattern's opcode nodes, preorder
    symbol_t* dst;    // the node's own location, or null when its value lives in registers
    int32_t dst_offset;
    int bit;  // bit number of the pattern's constant mask (rules that test or set one bit)
} genargs_t;

void init_codegen();
void uninit_codegen();
// The module's temporary areas, which uninit_codegen places itself.
bool genIsTemporaryArea(const struct tag_symbol* sym);

// Labels, assigns storage to and reduces one tree with goal stmt.
void generate_code(pcode_t* tree, symbol_t* return_label);
// The first two steps alone: the cover and the locations, no code.
void genCoverTree(pcode_t* tree);

// Called once per function before its first tree: clears the temporary map
// and finds the register variables whose lifetime spans a call.  With
// automatic locals it moves them into the function's frame (the forest's
// frame size grows), so that each activation keeps its own.
void genBeginFunctionTemporaries(list_t* forest);

symbol_t* genGetReturnLabel();
// The temporary area's symbol, for the emitters and the varlocate pragma.
struct tag_symbol* genGetTempSym();
// An interrupt function substitutes its own area for its body; null restores
// the module-wide one.  Returns the area in force before the call.
symbol_t* genSetTempSym(symbol_t* sym);
int genGetFuncAllocation();
int genGetMaxAllocation();
// The area that holds values live across a call, and its size so far.
symbol_t* genGetSaveSym();
int genGetSaveAllocation();
// Called at the start of every call sequence; emits nothing: values live
// across a call are kept where no callee's temporaries can reach them.
void genSaveTempStorage();

extern unsigned genlineno;  // source line of the node being reduced

bool is_power_of_two(uint32_t v);
int log_base_two(uint32_t v);

// Helpers for the rules' actions and cost functions.
int32_t genConstantValue(const pcode_t* p);
uint32_t genPatternMask(const genargs_t* a);
int genCurrentRule();  // the rule being reduced, 0 outside a reduction

// The rule chosen for (node, nonterminal) by the last labelling; 0 when none.
int genChosenRule(const pcode_t* p, int nt);
// Its cost, 32767 when the node cannot be reduced to it.
int genChosenCost(const pcode_t* p, int nt);
int genNonterminal(const char* name);  // its number, 0 when unknown
const char* genRuleText(int rule);

// Cost functions of the selector's rules.
int ShiftLeft16bitConstantCost(const genmatch_t* m, int a, int b);
int genShiftRight16bitConstantCost(const genmatch_t* m, int a, int b);

// The selector's state, and the debug flag, back to their start for a new
// compilation in the same process (init_codegen sets up the rest).
void genzk_reset();
