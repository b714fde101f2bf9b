// The ZK16E family (enhanced 16-bit program words).  Only its list of mnemonics
// is carried, not its encoding table: it answers which mnemonics it has and
// which of them take a second word, and treats every request that needs the
// encoding as an internal error.
#include "instset.h"
#include "isaprivate.h"

// Every entry point below that would need the encoding table stops the program here through
// _isaFail, which never returns, so those functions need no return statement.
#define NO_TABLE() ISA_FAIL("the ZK16E encoding table is not carried")

namespace {

// Answers 1 for each mnemonic the ZK16E family has and 0 for every other instruction type. This
// list is the only family data carried, and both hasWord2_ZK16E and the mnemonic lookup are built
// on it.
bool_t _isMember(inst_type_t type) {
    switch (type) {
    case ADDLW:
    case ADDWF:
    case ADDWFC:
    case ANDLW:
    case ANDWF:
    case BC:
    case BCF:
    case BN:
    case BNC:
    case BNN:
    case BNOV:
    case BNZ:
    case BOV:
    case BRA:
    case BSF:
    case BTFSC:
    case BTFSS:
    case BTG:
    case BZ:
    case CALL:
    case CLRF:
    case CLRWDT:
    case COMF:
    case CPFSEQ:
    case CPFSGT:
    case CPFSLT:
    case DAW:
    case DCFSNZ:
    case DECF:
    case DECFSZ:
    case GOTO:
    case HALT:
    case INCF:
    case INCFSZ:
    case INFSNZ:
    case IORLW:
    case IORWF:
    case LFSR:
    case LOG:
    case MOVF:
    case MOVFF:
    case MOVLB:
    case MOVLW:
    case MOVWF:
    case MULLW:
    case MULWF:
    case NEGF:
    case NOP:
    case PAUSE:
    case POP:
    case PUSH:
    case RCALL:
    case RESET:
    case RETFIE:
    case RETLW:
    case RETURN:
    case RLCF:
    case RLNCF:
    case RRCF:
    case RRNCF:
    case SETF:
    case SLEEP:
    case STOP:
    case SUBFWB:
    case SUBLW:
    case SUBWF:
    case SUBWFB:
    case SWAPF:
    case TBLRD:
    case TBLRDPOSTDEC:
    case TBLRDPOSTINC:
    case TBLRDPREINC:
    case TBLWT:
    case TBLWTPOSTDEC:
    case TBLWTPOSTINC:
    case TBLWTPREINC:
    case TRAP:
    case TRET:
    case TSTFSZ:
    case WORD2:
    case XORLW:
    case XORWF: return 1;
    default: return 0;
    }
}

}  // namespace

bool_t hasWord2_ZK16E(inst_type_t type) {
    // A type outside the family is an internal error rather than a plain 0, so a caller cannot
    // read a foreign mnemonic as a one-word instruction.
    ISA_ASSERT(_isMember(type));
    // Exactly four members take a second program word: CALL, GOTO, LFSR and MOVFF. Any other
    // member answers 0; ADDLW, for example, gives 0.
    return (type == CALL || type == GOTO || type == LFSR || type == MOVFF) ? 1 : 0;
}

bool_t mnemonic2type_ZK16E(const char* mnemonic, inst_type_t* instType) {
    // The shared lookup searches types 1 to 96 but accepts only those _isMember admits, so a
    // mnemonic whose type is not in the list above is not found for this family.
    return _isaLookupMnemonic(mnemonic, _isMember, instType);
}

// This function and each one after it go through NO_TABLE, so any question about an encoded word,
// an operand, a relocation or disassembly is an internal error for this family.
inst_type_t getInstType_ZK16E(unsigned short) { NO_TABLE(); }

void setInstType_ZK16E(unsigned short*, inst_type_t) { NO_TABLE(); }

void setOperandOne_ZK16E(unsigned short*, unsigned short) { NO_TABLE(); }

void setOperandTwo_ZK16E(unsigned short*, unsigned short) { NO_TABLE(); }

void setOperandThree_ZK16E(unsigned short*, unsigned short) { NO_TABLE(); }

unsigned short getOperandOne_ZK16E(unsigned short) { NO_TABLE(); }

unsigned short getOperandTwo_ZK16E(unsigned short) { NO_TABLE(); }

unsigned short getOperand_ZK16E(unsigned short, int) { NO_TABLE(); }

bool_t hasOperandOne_ZK16E(inst_type_t) { NO_TABLE(); }

bool_t hasOperandTwo_ZK16E(inst_type_t) { NO_TABLE(); }

bool_t hasOperandThree_ZK16E(inst_type_t) { NO_TABLE(); }

bool_t hasOperand_ZK16E(unsigned short, int) { NO_TABLE(); }

aux_type_t getOperandOneReloct_ZK16E(inst_type_t) { NO_TABLE(); }

aux_type_t getOperandTwoReloct_ZK16E(inst_type_t) { NO_TABLE(); }

aux_type_t getOperandThreeReloct_ZK16E(inst_type_t) { NO_TABLE(); }

aux_type_t getWord2Reloct_ZK16E(inst_type_t) { NO_TABLE(); }

aux_type_t getOperandReloct_ZK16E(unsigned short, int) { NO_TABLE(); }

aux_type_t getWord2Arg_ZK16E(inst_type_t) { NO_TABLE(); }

bool_t isOpcodeValid_ZK16E(unsigned short) { NO_TABLE(); }

const char* disasm_ZK16E(unsigned long, unsigned short, unsigned short, int*) { NO_TABLE(); }
