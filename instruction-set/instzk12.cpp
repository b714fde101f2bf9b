// The ZK12 family (12-bit program words).  Only its list of mnemonics
// is carried, not its encoding table: it answers which mnemonics it has and
// which of them take a second word, and treats every request that needs the
// encoding as an internal error.
#include "instset.h"
#include "isaprivate.h"

// Every request that needs the encoding expands to this one call, so the family's failure message
// is written once; the program stops with it rather than returning a made-up answer.
#define NO_TABLE() ISA_FAIL("the ZK12 encoding table is not carried")

namespace {

// Membership in the ZK12 mnemonic list: 1 for the 33 types named below and 0 for any other value,
// including 0, WORD2, BANKSEL, PAGESEL and the types only other families have, such as ADDLW.
bool_t _isMember(inst_type_t type) {
    switch (type) {
    case ADDWF:
    case ANDLW:
    case ANDWF:
    case BCF:
    case BSF:
    case BTFSC:
    case BTFSS:
    case CALL:
    case CLRF:
    case CLRW:
    case CLRWDT:
    case COMF:
    case DECF:
    case DECFSZ:
    case GOTO:
    case INCF:
    case INCFSZ:
    case IORLW:
    case IORWF:
    case MOVF:
    case MOVLW:
    case MOVWF:
    case NOP:
    case OPTION:
    case RETLW:
    case RLF:
    case RRF:
    case SLEEP:
    case SUBWF:
    case SWAPF:
    case TRIS:
    case XORLW:
    case XORWF: return 1;
    default: return 0;
    }
}

}  // namespace

// No ZK12 type takes a second word, so each member answers 0; the assertion turns a type outside
// the list into an internal error instead of a quiet 0.
bool_t hasWord2_ZK12(inst_type_t type) {
    ISA_ASSERT(_isMember(type));
    return 0;
}

// The shared lookup gets _isMember as its filter, so a mnemonic that names a type of another
// family, such as ADDLW, gives 0 here.
bool_t mnemonic2type_ZK12(const char* mnemonic, inst_type_t* instType) {
    return _isaLookupMnemonic(mnemonic, _isMember, instType);
}

// From here on each function ignores its arguments and only stops the program. Callers that may
// meet ZK12 should keep to mnemonic2type and hasWord2, the two requests answered above.
inst_type_t getInstType_ZK12(unsigned short) { NO_TABLE(); }

void setInstType_ZK12(unsigned short*, inst_type_t) { NO_TABLE(); }

void setOperandOne_ZK12(unsigned short*, unsigned short) { NO_TABLE(); }

void setOperandTwo_ZK12(unsigned short*, unsigned short) { NO_TABLE(); }

void setOperandThree_ZK12(unsigned short*, unsigned short) { NO_TABLE(); }

unsigned short getOperandOne_ZK12(unsigned short) { NO_TABLE(); }

unsigned short getOperandTwo_ZK12(unsigned short) { NO_TABLE(); }

unsigned short getOperand_ZK12(unsigned short, int) { NO_TABLE(); }

bool_t hasOperandOne_ZK12(inst_type_t) { NO_TABLE(); }

bool_t hasOperandTwo_ZK12(inst_type_t) { NO_TABLE(); }

bool_t hasOperandThree_ZK12(inst_type_t) { NO_TABLE(); }

bool_t hasOperand_ZK12(unsigned short, int) { NO_TABLE(); }

aux_type_t getOperandOneReloct_ZK12(inst_type_t) { NO_TABLE(); }

aux_type_t getOperandTwoReloct_ZK12(inst_type_t) { NO_TABLE(); }

aux_type_t getOperandThreeReloct_ZK12(inst_type_t) { NO_TABLE(); }

aux_type_t getWord2Reloct_ZK12(inst_type_t) { NO_TABLE(); }

aux_type_t getOperandReloct_ZK12(unsigned short, int) { NO_TABLE(); }

aux_type_t getWord2Arg_ZK12(inst_type_t) { NO_TABLE(); }

bool_t isOpcodeValid_ZK12(unsigned short) { NO_TABLE(); }

const char* disasm_ZK12(unsigned long, unsigned short, unsigned short, int*) { NO_TABLE(); }
