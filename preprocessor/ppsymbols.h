#pragma once
// What the preprocessor asks of the symbol tables and the intermediate layer.
// Kept in a unit of its own that never sees the parser's token codes: those
// share names (GOTO, RETURN) with the instruction types that the
// intermediate layer's header brings in.

struct tag_symbol;

// The innermost visible symbol of that name, or null.
struct tag_symbol* pp_lookup_symbol(const char* name);
// Whether the symbol names a type (its storage class is the typedef class).
bool pp_symbol_is_typedef(const struct tag_symbol* sym);
// Fixes the data bank of a variable (#pragma varlocate); type is SFR_BANK or GPR_BANK.
void pp_set_symbol_bank(struct tag_symbol* sym, unsigned bank, int bank_type);
// Whether a function body is being parsed.
bool pp_inside_function();
// The bank of the current uninitialised-data (udata true) or initialised-data
// section; -1 for none, when the type is left as it was.
void pp_set_data_bank(bool udata, int bank, int bank_type);
// The name of the target processor, as in "ZK121".
const char* pp_processor_name();
