#pragma once
// Helpers shared by the modules of the instruction-set library; not part of
// its interface.
#include "instset.h"

// Stops the program with an assertion message naming the module and line.
// Always active: a bad request from the compiler must never pass silently.
[[noreturn]] void _isaFail(const char* what, const char* module, int line);

#define ISA_ASSERT(cond) ((cond) ? (void)0 : _isaFail(#cond, __FILE_NAME__, __LINE__))
#define ISA_FAIL(what) _isaFail(what, __FILE_NAME__, __LINE__)

// The family-neutral entry points' answer to a family outside 1 to 4.
[[noreturn]] void _isaUnknownFamily(inst_set_t instSet, const char* module, int line);

// ASCII comparison ignoring case; false when either string is null.
bool_t _isaSameNameNoCase(const char* a, const char* b);

// Finds mnemonic among the types 1 to 96 for which isMember answers true.
bool_t _isaLookupMnemonic(const char* mnemonic, bool_t (*isMember)(inst_type_t), inst_type_t* instType);
