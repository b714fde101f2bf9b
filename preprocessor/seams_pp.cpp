// Seam: stand-ins for modules the preprocessor calls that have not landed yet.
#include "preprocessor/seams_pp.h"

#include "preprocessor/cpp.h"
#include "preprocessor/scan.h"

// Seam: no symbol is known until the symbol tables land.
struct tag_symbol* intLookupSymbol(const char*) { return nullptr; }
bool pp_symbol_is_typedef(const struct tag_symbol*) { return false; }
void pp_set_symbol_bank(struct tag_symbol*, unsigned, bank_t) {}
struct tag_symbol* intGetCurrentFunction() { return nullptr; }

// Seam: the intermediate layer keeps the banks the data-section pragmas choose.
static int idata_bank = -1, udata_bank = -1;
static bank_t idata_bank_type = UNKNOWN_BANK, udata_bank_type = UNKNOWN_BANK;
void intSetCurrentIDataBank(int bank) { idata_bank = bank; }
void intSetCurrentUDataBank(int bank) { udata_bank = bank; }
void intSetCurrentIDataBankType(bank_t type) { idata_bank_type = type; }
void intSetCurrentUDataBankType(bank_t type) { udata_bank_type = type; }
int intGetCurrentIDataBank() { return idata_bank; }
int intGetCurrentUDataBank() { return udata_bank; }
bank_t intGetCurrentIDataBankType() { return idata_bank_type; }
bank_t intGetCurrentUDataBankType() { return udata_bank_type; }

// Seam: until the intermediate layer keeps the processor, the default model.
const char* pp_processor_name() { return "ZK121"; }

// Seam: the code generator's temporary area does not exist yet.
struct tag_symbol* genGetTempSym() { return nullptr; }

// Seam: the object layer records sections and listing marks; until it lands
// every selection succeeds and nothing is recorded.
bool objSection(const char*, section_type_t, int, int, int, unsigned, unsigned* errorCode) {
    if (errorCode) *errorCode = 0;
    return true;
}
void objListing(int, int) {}

// Seam: the function module records these.
void setInterruptFunction(const char*) {}
void set_nocontext_flag(int) {}

// Seam: until the inline-assembly reader lands, a block is read up to its
// closer and dropped, so that its words do not reach the parser.
struct list_tag* asmInstructionBlock() {
    for (;;) {
        int t = get_current_token();
        if (t == ASM_END || t <= 0) break;
        advance();
    }
    resetlookahead();
    return nullptr;
}
