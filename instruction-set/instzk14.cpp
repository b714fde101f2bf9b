// The ZK14 family (14-bit program words).  Only its list of mnemonics
// is carried, not its encoding table: it answers which mnemonics it has and
// which of them take a second word, and treats every request that needs the
// encoding as an internal error.
#include "instset.h"
#include "isaprivate.h"

// Every request that needs the encoding expands to this one call, so the family's failure message
// is written once; the program stops with it rather than returning a made-up answer.
#define NO_TABLE() ISA_FAIL("the ZK14 encoding table is not carried")

namespace {

// Membership in the ZK14 mnemonic list: 1 for the 37 types named below and 0 for any other value,
// including 0, WORD2, BANKSEL, PAGESEL and types only other families have, such as ADDWFC or BRA.
bool_t _isMember(inst_type_t type) {
    switch (type) {
    case ADDLW:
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
    case RETFIE:
    case RETLW:
    case RETURN:
    case RLF:
    case RRF:
    case SLEEP:
    case SUBLW:
    case SUBWF:
    case SWAPF:
    case TRIS:
    case XORLW:
    case XORWF: return 1;
    default: return 0;
    }
}

}  // namespace

// No ZK14 type takes a second word, so each member answers 0; the assertion turns a type outside
// the list into an internal error instead of a quiet 0.
bool_t hasWord2_ZK14(inst_type_t type) {
    ISA_ASSERT(_isMember(type));
    return 0;
}

// The shared lookup gets _isMember as its filter, so a mnemonic that names a type of another
// family, such as ADDWFC, gives 0 here.
bool_t mnemonic2type_ZK14(const char* mnemonic, inst_type_t* instType) {
    return _isaLookupMnemonic(mnemonic, _isMember, instType);
}

// From here on each function ignores its arguments and only stops the program. Callers that may
// meet ZK14 should keep to mnemonic2type and hasWord2, the two requests answered above.
inst_type_t getInstType_ZK14(unsigned short) { NO_TABLE(); }

void setInstType_ZK14(unsigned short*, inst_type_t) { NO_TABLE(); }

void setOperandOne_ZK14(unsigned short*, unsigned short) { NO_TABLE(); }

void setOperandTwo_ZK14(unsigned short*, unsigned short) { NO_TABLE(); }

void setOperandThree_ZK14(unsigned short*, unsigned short) { NO_TABLE(); }

unsigned short getOperandOne_ZK14(unsigned short) { NO_TABLE(); }

unsigned short getOperandTwo_ZK14(unsigned short) { NO_TABLE(); }

unsigned short getOperand_ZK14(unsigned short, int) { NO_TABLE(); }

bool_t hasOperandOne_ZK14(inst_type_t) { NO_TABLE(); }

bool_t hasOperandTwo_ZK14(inst_type_t) { NO_TABLE(); }

bool_t hasOperandThree_ZK14(inst_type_t) { NO_TABLE(); }

bool_t hasOperand_ZK14(unsigned short, int) { NO_TABLE(); }

aux_type_t getOperandOneReloct_ZK14(inst_type_t) { NO_TABLE(); }

aux_type_t getOperandTwoReloct_ZK14(inst_type_t) { NO_TABLE(); }

aux_type_t getOperandThreeReloct_ZK14(inst_type_t) { NO_TABLE(); }

aux_type_t getWord2Reloct_ZK14(inst_type_t) { NO_TABLE(); }

aux_type_t getOperandReloct_ZK14(unsigned short, int) { NO_TABLE(); }

aux_type_t getWord2Arg_ZK14(inst_type_t) { NO_TABLE(); }

bool_t isOpcodeValid_ZK14(unsigned short) { NO_TABLE(); }

const char* disasm_ZK14(unsigned long, unsigned short, unsigned short, int*) { NO_TABLE(); }
