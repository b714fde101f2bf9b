#pragma once
// The intermediate layer: the scope stack, declarations, the tree list of the
// function being compiled, temporaries and the compilation-wide settings.
#include "driver/list.h"
#include "frontend/pcode.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"
#include "instruction-set/proctbl.h"

// ---------------------------------------------------------------------------
// Scopes.  The stack runs innermost first; the file scope is pushed by the
// first declaration and stays at the bottom.  Each scope has a symbol list
// beside its table whose elements are symbol_t* (the records themselves live
// in the table), in declaration order.

symtable_t* push_symtbl();
void pop_symtbl();  // the table and its records stay alive
symtable_t* get_current_symtbl();
list_t* get_current_symlist();
symtable_t* get_global_symtbl();
list_t* get_global_symlist();
list_t* intGetGlobalSymList();
// The parameter scope of the function being compiled; its labels live there.
symtable_t* get_function_symtbl();
pcode_t* get_function_begin_node();

void intEnterFunctionScope();
void intEndFunctionScope();
void intBeginBlock(unsigned lineno);
void intEndBlock(unsigned lineno);

// ---------------------------------------------------------------------------
// Declarations.

symbol_t* intVariable(const char* name, const type_t* type, int global_flag, int reference_flag);
symbol_t* intLabel(const char* name);
// `symbols`: the members (elements are symbol_t records), or null for a
// forward declaration.  The definition takes the list over, except when the
// tag is refused as a redeclaration (the earlier definition is returned).
SUEdef_t* intSUEdef(const char* name, SUE_type_t type, list_t* symbols);

symbol_t* intLookupSymbol(const char* name);
SUEdef_t* intLookupSUEdef(const char* name);
symbol_t* intLookupInnerSymbol(const char* name);
symbol_t* intLookupGlobal(const char* name);
symbol_t* intLookupLabel(const char* name);
void intRemoveGlobal(const char* name);
sclass_t intGetDefaultStorageClass();

// Whether `name` is one of the parameters of function `fsym`.
int is_symbol_function_parameter(const symbol_t* fsym, const char* name);

// ---------------------------------------------------------------------------
// The function being compiled.  Its tree list holds pcode_t* in emission
// order; intEndFunction hands the list over to the caller.

void intBeginFunction(symbol_t* fsym, unsigned lineno);
void intEmitTree(pcode_t* p);
void intRemoveTree(pcode_t* p);
list_t* intGetCodeList();
list_t* intEndFunction(unsigned lineno);
int intGetVarOffset();
symbol_t* intGetCurrentFunction();

// Temporaries: a register node of 1 to 4 bytes, freed at the end of the
// statement by intFreeTempStorage, last allocated first.
pcode_t* intAllocTemp(unsigned size);
void intFreeTempStorage();
// Whether temporaries wait for their statement's end.
int intHasPendingTemporaries();
// A switch value is used by the dispatch after its body: its temporaries
// are held while the body's statements free theirs, then wait again for
// the switch statement's end.
void intHoldTemporaries();
void intResumeTemporaries();

// ---------------------------------------------------------------------------
// Settings.

void intSetProcessor(proc_type_t processor);
proc_type_t intGetProcessor();
void intSetDefaultRamRange(srange_t range);
srange_t intGetDefaultRamRange();
void intSetDefaultRomRange(srange_t range);
srange_t intGetDefaultRomRange();
void intSetLocalsStaticFlag(int flag);
int intAreLocalsStatic();
void intSetIgnoreExpressionFlag(int flag);
int intGetIgnoreExpressionFlag();
void intSetCurrentIDataBank(int bank);
int intGetCurrentIDataBank();
void intSetCurrentUDataBank(int bank);
int intGetCurrentUDataBank();
void intSetCurrentIDataBankType(bank_t type);
bank_t intGetCurrentIDataBankType();
void intSetCurrentUDataBankType(bank_t type);
bank_t intGetCurrentUDataBankType();

// The scopes of the blocks opened since the last call (the blocks of the
// function just written) released with their symbols, tags and labels.  A
// scope with a record that `still_needed` answers true for stays until the
// reset, as does a scope still open.  intKeepBlockScopes leaves them all to
// the reset instead, for when trees that name their records are kept.
void intFreeBlockScopes(bool (*still_needed)(const symbol_t*));
void intKeepBlockScopes();

// Every scope ever opened released with its symbols, tags and labels, every
// list let go and the settings back at their defaults, for a new compilation
// in the same process.  Nothing of the last compilation may be used after it.
void intReset();
