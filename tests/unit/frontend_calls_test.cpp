// What the preprocessor asks of the symbol tables, the intermediate layer and
// the function module: type names, the banks of data-section pragmas,
// #pragma varlocate and #pragma interrupt.
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"
#include "pp_support.h"

namespace {

using FrontEnd = PP;

symbol_t* declare(const char* name, sclass_t sclass) {
    type_t t{};
    t.storage_class = sclass;
    t.basetype = UNSIGNED_CHAR_TYPE;
    t.location = RAM_LOCATION;
    return intVariable(name, &t, 1, 0);
}

TEST_F(FrontEnd, TypeNamesAndSymbols) {
    push_symtbl();
    declare("byte_t", TYPEDEF_CLASS);
    declare("counter", STATIC_CLASS);
    // Expected: the typedef lexes as TYPEDEF_NAME, the static as an IDENTIFIER with its symbol, an
    // undeclared name as a bare IDENTIFIER, and a macro expanding to byte_t as TYPEDEF_NAME again.
    // The #define line adds no token, so there are five tokens.
    auto toks = lex("byte_t counter other int\n#define T byte_t\nT");
    ASSERT_EQ(toks.size(), 5u);
    EXPECT_EQ(toks[0].code, TYPEDEF_NAME);
    EXPECT_TRUE(toks[0].has_symbol);
    EXPECT_EQ(toks[1].code, IDENTIFIER);
    EXPECT_TRUE(toks[1].has_symbol);
    EXPECT_EQ(toks[2].code, IDENTIFIER);
    EXPECT_FALSE(toks[2].has_symbol);
    EXPECT_EQ(toks[3].code, INT);
    EXPECT_EQ(toks[4].code, TYPEDEF_NAME);
    pop_symtbl();
}

TEST_F(FrontEnd, VarlocateFixesTheBanksOfVisibleVariables) {
    push_symtbl();
    symbol_t* a = declare("a", STATIC_CLASS);
    symbol_t* b = declare("b", STATIC_CLASS);
    EXPECT_EQ(texts("#pragma varlocate gpr 3 a, b\n#pragma varlocate sfr 1 b, missing\nz"), "z");
    EXPECT_TRUE(a->knowBank);
    EXPECT_EQ(a->bankNum, 3u);
    EXPECT_EQ(a->bank_type, GPR_BANK);
    EXPECT_EQ(b->bankNum, 1u);
    EXPECT_EQ(b->bank_type, SFR_BANK);
    EXPECT_TRUE(shown("variables must be in scope for #pragma varlocate")) << out;
    EXPECT_EQ(warnings(), 1u);
    pop_symtbl();
}

TEST_F(FrontEnd, DataSectionPragmasSetTheBanks) {
    // The expected banks follow the absolute address. 0x120 gives GPR bank 1 and 0x310 gives bank
    // 3 as SFR. 0x220 gives GPR bank 2, yet 0x21F in bank 2 is SFR, so the bank type depends on
    // where in the bank the address lies.
    lex("#pragma udata x = 0x120\n");
    EXPECT_EQ(intGetCurrentUDataBank(), 1);
    EXPECT_EQ(intGetCurrentUDataBankType(), GPR_BANK);
    lex("#pragma idata y = 0x310\n");
    EXPECT_EQ(intGetCurrentIDataBank(), 3);
    EXPECT_EQ(intGetCurrentIDataBankType(), SFR_BANK);
    lex("#pragma udata u sfr 2\n");
    EXPECT_EQ(intGetCurrentUDataBank(), 2);
    EXPECT_EQ(intGetCurrentUDataBankType(), SFR_BANK);
    lex("#pragma code c = 0x220\n");  // ROM sections use the initialised-data bank
    EXPECT_EQ(intGetCurrentIDataBank(), 2);
    EXPECT_EQ(intGetCurrentIDataBankType(), GPR_BANK);
    lex("#pragma idata y = 0x21F\n");
    EXPECT_EQ(intGetCurrentIDataBankType(), SFR_BANK);
    lex("#pragma udata\n#pragma idata named\n");
    EXPECT_EQ(intGetCurrentUDataBank(), -1);
    EXPECT_EQ(intGetCurrentIDataBank(), -1);
    EXPECT_EQ(errors(), 0u);
}

TEST_F(FrontEnd, InterruptPragmaNamesInterruptFunctions) {
    EXPECT_FALSE(isInterruptFunction("isr"));
    EXPECT_EQ(texts("#pragma interrupt isr\n#pragma interrupt timer_isr\nz"), "z");
    EXPECT_TRUE(isInterruptFunction("isr"));
    EXPECT_TRUE(isInterruptFunction("timer_isr"));
    EXPECT_FALSE(isInterruptFunction("is"));
    EXPECT_EQ(errors(), 0u);
}

}  // namespace
