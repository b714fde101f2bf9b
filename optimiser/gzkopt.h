#pragma once
// Function-level optimiser: works on a finished function's instruction list
// with a graph of basic blocks.  It shortens chains of jumps, removes blocks
// nothing reaches and deletes bank selections that select a bank already
// selected on every path.  Jumps within the function are first turned into
// BRANCH records that point at label records, so that deleting instructions
// never moves a jump's target; at the end every BRANCH becomes a GOTO to a
// fresh internal label ("##asm_label_N").
#include <memory>
#include <vector>

#include "codegen/genlayer.h"

// What is known of the selected bank.  All zero: nothing is known.
struct bankdata_t {
    unsigned knowSymbol : 1;
    unsigned knowSection : 1;
    unsigned knowBank : 1;
    bank_t bankType;
    symbol_t* sym;        // the variable whose bank is selected
    const char* scnName;  // the section that holds it
    unsigned bankNum;
};

typedef struct bblock {
    instruction_t* bblock;  // first record (inclusive)
    instruction_t* eblock;  // last record (inclusive)
    bool isImmutable;       // never removed
    std::vector<struct bblock*> succ;
    std::vector<struct bblock*> pred;
    unsigned livePreds;  // predecessors not removed as unreachable
    bankdata_t entryBank;
    bankdata_t exitBank;
    unsigned isBankOptimized : 1;  // processed with its current entryBank
    bool removed;                  // left the graph as unreachable
} bblock_t;

// The blocks of one function in ascending order of their first record.
typedef std::vector<std::unique_ptr<bblock_t>> blocklist_t;

// The whole optimiser for one function's list (the list the code-generation
// layer holds).  Does nothing unless register optimisation is on.
void gzkOptimize(list_t* ocode);

// ---------------------------------------------------------------------------
// Steps, exposed for the tests.  They work on the code-generation layer's
// current list.

// GOTOs within the function become BRANCH records; in-function call targets
// get labels of their own.
void sConvertLiteralBranches(list_t* list);
// Numbers every record in list order (`index`).
void sEnumerate(list_t* list);
blocklist_t sCalculateBasicBlocks(instruction_t* bfunct, instruction_t* efunct);
bool sUnreachableCodeRemoval(blocklist_t& blocks);
bool sBranchOptimizations(instruction_t* bfunct, instruction_t* efunct);
void sOptimizeBankSelection(blocklist_t& blocks);
// Every BRANCH becomes a GOTO to a named label.
void sResolveBranches(list_t* list);

// Starts the internal label names from 0 again (a new compilation).
void gzkResetLabelCounter();

// Once the function is written its internal labels are needed no more: their
// records leave the file scope's label table, which would otherwise grow (and
// slow every look-up) with each function.  A label for which `still_needed`
// answers true (the object layer still waits for it) stays.
void gzkFreeLabels(bool (*still_needed)(const symbol_t*));
