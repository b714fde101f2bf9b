// The preprocessor's calls into the symbol tables and the intermediate layer.
#include "preprocessor/ppsymbols.h"

#include "frontend/ilayer.h"
#include "frontend/symtbl.h"
#include "instruction-set/proctbl.h"

struct tag_symbol* pp_lookup_symbol(const char* name) { return intLookupSymbol(name); }

// A null symbol is no typedef.
bool pp_symbol_is_typedef(const struct tag_symbol* sym) { return sym && sym->storage_class == TYPEDEF_CLASS; }

// Sets knowBank along with the bank number and type.
void pp_set_symbol_bank(struct tag_symbol* sym, unsigned bank, int bank_type) {
    sym->knowBank = 1;
    sym->bankNum = bank;
    sym->bank_type = static_cast<bank_t>(bank_type);
}

// True when the intermediate layer has a current function.
bool pp_inside_function() { return intGetCurrentFunction() != nullptr; }

void pp_set_data_bank(bool udata, int bank, int bank_type) {
    if (udata) {
        intSetCurrentUDataBank(bank);
        // A bank of -1 clears the section's bank and leaves its bank type as it was.
        if (bank >= 0) intSetCurrentUDataBankType(static_cast<bank_t>(bank_type));
    } else {
        intSetCurrentIDataBank(bank);
        if (bank >= 0) intSetCurrentIDataBankType(static_cast<bank_t>(bank_type));
    }
}

const char* pp_processor_name() { return getDvsProcName(intGetProcessor()); }
