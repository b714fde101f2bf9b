#pragma once
// Seam: stand-ins for the modules that the preprocessor calls but that have
// not landed yet (symbol tables, intermediate layer, object layer, code
// generator, function definitions, inline assembly).  Each one goes when its
// real module arrives.

struct tag_symbol;
struct list_tag;

// Seam: the data-bank kinds of the symbol tables.
enum bank_t : unsigned char { UNKNOWN_BANK = 0, SFR_BANK = 1, GPR_BANK = 2 };

// Seam: the section kinds of the object layer.
enum section_type_t : unsigned char {
    SCN_UNKNOWN = 0,
    SCN_CODE = 1,
    SCN_IDATA = 2,
    SCN_UDATA = 3,
    SCN_ROMDATA = 4,
};

// Seam: symbol lookup of the intermediate layer; none until it lands.
struct tag_symbol* intLookupSymbol(const char* name);
// Seam: whether the symbol's storage class is the typedef class.
bool pp_symbol_is_typedef(const struct tag_symbol* sym);
// Seam: fixes the data bank of a symbol (knowBank, bankNum, bank_type).
void pp_set_symbol_bank(struct tag_symbol* sym, unsigned bank, bank_t type);
// Seam: the function whose body is being parsed, or none.
struct tag_symbol* intGetCurrentFunction();
// Seam: banks chosen by the data-section pragmas.
void intSetCurrentIDataBank(int bank);
void intSetCurrentUDataBank(int bank);
void intSetCurrentIDataBankType(bank_t type);
void intSetCurrentUDataBankType(bank_t type);
int intGetCurrentIDataBank();
int intGetCurrentUDataBank();
bank_t intGetCurrentIDataBankType();
bank_t intGetCurrentUDataBankType();
// Seam: the name of the processor set in the intermediate layer.
const char* pp_processor_name();

// Seam: the code generator's temporary-area symbol.
struct tag_symbol* genGetTempSym();

// Seam: object-layer section selection and listing control.
bool objSection(const char* scnName, section_type_t t, int isShared, int isOverlay, int isAbs,
                unsigned absAddr, unsigned* errorCode);
void objListing(int enabled, int line);

// Seam: function-definition settings made by pragmas.
void setInterruptFunction(const char* name);
void set_nocontext_flag(int flag);

// Seam: the inline-assembly reader.
struct list_tag* asmInstructionBlock();
