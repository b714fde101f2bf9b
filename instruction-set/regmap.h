#pragma once
// The ZK16 register map: the core registers every model has, at their
// fixed data addresses, and the layout of data memory around them.  The
// compiler declares these registers, the linker defines them and the
// simulator implements them, all from this one list.

// Data addresses of the core registers.  A two-byte register shares its
// address with its low byte.
enum zk16_address_t : unsigned short {
    ZK16_INDF0 = 0x00,
    ZK16_FSR0 = 0x01,
    ZK16_PCL = 0x02,
    ZK16_PCLATH = 0x03,
    ZK16_ALUSTA = 0x04,
    ZK16_T0STA = 0x05,
    ZK16_CPUSTA = 0x06,
    ZK16_INTSTA = 0x07,
    ZK16_INDF1 = 0x08,
    ZK16_FSR1 = 0x09,
    ZK16_WREG = 0x0A,
    ZK16_TMR0L = 0x0B,
    ZK16_TMR0H = 0x0C,
    ZK16_TBLPTRL = 0x0D,
    ZK16_TBLPTRH = 0x0E,
    ZK16_BSR = 0x0F,
    ZK16_PRODL = 0x18,
    ZK16_PRODH = 0x19,
};

// Data-memory layout, by the low byte of an address: 0x00-0x1F is reached
// without banking (registers, then general-purpose RAM shared by all banks
// from 0x1A); 0x20-0xFF is general-purpose RAM of the selected GPR bank.
enum : unsigned {
    ZK16_SHARED_GPR_FIRST = 0x1A,
    ZK16_BANKED_GPR_FIRST = 0x20,
    ZK16_BANK_SIZE = 0x100,
};

// How a data section is cut between banks, the rule the compiler and the
// linker share.  A section that fits one bank's GPR bytes lies whole in one
// bank.  A larger one is cut into runs in offset order: a run takes the
// section's objects while they fit one bank, and each run lies whole in one
// bank.  So the compiler, placing objects one by one, knows which of them
// share a bank before it knows the section's final size: those of one run.
enum : unsigned { ZK16_BANK_RUN_BYTES = ZK16_BANK_SIZE - ZK16_BANKED_GPR_FIRST };

// Whether the object at [start, end) of a section begins a new run, the
// current run beginning at `runStart` (start >= runStart).
constexpr bool zk16StartsBankRun(unsigned runStart, unsigned start, unsigned end) {
    return start > runStart && end - runStart > ZK16_BANK_RUN_BYTES;
}

// One named register.
typedef struct zk16_register_tag {
    const char* name;
    unsigned short address;
    unsigned char size;    // bytes: 1, or 2 for a pair named as one
    bool hardwareChanged;  // the machine changes it on its own (flags, timer, PC)
} zk16_register_t;

// The named registers, in the order the compiler declares them; i from 0
// to getRegisterCount_ZK16() - 1.
int getRegisterCount_ZK16();
const zk16_register_t* getRegister_ZK16(int i);
