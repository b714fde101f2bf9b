// The ZK16 register map as data.
#include "regmap.h"

#include "isaprivate.h"

namespace {

// The order matters because it is the order the compiler declares the registers in. The two-byte
// entries TBLPTR and PROD share the address of their low byte and come just before the byte-sized
// names, so each of those addresses is named twice.
const zk16_register_t kRegisters[] = {
    // name      address        size  changed by the hardware
    {"INDF0", ZK16_INDF0, 1, false},     {"FSR0", ZK16_FSR0, 1, false},      {"PCL", ZK16_PCL, 1, true},
    {"PCLATH", ZK16_PCLATH, 1, false},   {"ALUSTA", ZK16_ALUSTA, 1, true},   {"T0STA", ZK16_T0STA, 1, false},
    {"CPUSTA", ZK16_CPUSTA, 1, true},    {"INTSTA", ZK16_INTSTA, 1, true},   {"INDF1", ZK16_INDF1, 1, false},
    {"FSR1", ZK16_FSR1, 1, false},       {"WREG", ZK16_WREG, 1, false},      {"TMR0L", ZK16_TMR0L, 1, true},
    {"TMR0H", ZK16_TMR0H, 1, true},      {"TBLPTR", ZK16_TBLPTRL, 2, false}, {"TBLPTRL", ZK16_TBLPTRL, 1, false},
    {"TBLPTRH", ZK16_TBLPTRH, 1, false}, {"BSR", ZK16_BSR, 1, false},        {"PROD", ZK16_PRODL, 2, false},
    {"PRODL", ZK16_PRODL, 1, false},     {"PRODH", ZK16_PRODH, 1, false},
};

}  // namespace

// The count comes from the array itself, so adding an entry needs no other change.
int getRegisterCount_ZK16() { return (int)(sizeof kRegisters / sizeof kRegisters[0]); }

const zk16_register_t* getRegister_ZK16(int i) {
    // An index outside 0 to count-1 stops the program instead of reading past the array.
    ISA_ASSERT(i >= 0 && i < getRegisterCount_ZK16());
    return &kRegisters[i];
}
