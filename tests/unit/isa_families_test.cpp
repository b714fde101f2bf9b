// Family-independent names, the dispatch by family, and what the families
// without an encoding table still answer.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instset.h"

namespace {

// Splits on any run of whitespace, so the long mnemonic lists below can span several literals; an
// empty text gives an empty vector.
std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Word n-1 is the expected name of type n, so type 1 is ADDLW and the last two words, types 97 and
// 98, are the pseudo names BANKSEL and PAGESEL.
const char* kAllNames =
    "ADDLW ADDWF ADDWFC ANDLW ANDWF BC BCF BN BNC BNN BNOV BNZ BOV BRA BSF BTFSC BTFSS BTG BZ "
    "CALL CLRF CLRW CLRWDT COMF CPFSEQ CPFSGT CPFSLT DAW DCFSNZ DECF DECFSZ GOTO HALT INCF "
    "INCFSZ INFSNZ IORLW IORWF LCALL LFSR LOG MOVF MOVFF MOVFP MOVLB MOVLR MOVLW MOVPF MOVWF "
    "MULLW MULWF NEGF NEGW NOP OPTION PAUSE POP PUSH RCALL RESET RETFIE RETLW RETURN RLCF RLF "
    "RLNCF RRCF RRF RRNCF SETF SLEEP STOP SUBFWB SUBLW SUBWF SUBWFB SWAPF TABLRD TABLWT TBLRD "
    "TBLRDPOSTDEC TBLRDPOSTINC TBLRDPREINC TBLWT TBLWTPOSTDEC TBLWTPOSTINC TBLWTPREINC TLRD "
    "TLWT TRAP TRET TRIS TSTFSZ WORD2 XORLW XORWF BANKSEL PAGESEL";

// One instruction family: its set value, the module whose file name its internal errors must
// carry, and the mnemonics mnemonic2type must accept for it.
struct Family {
    inst_set_t set;
    const char* module;
    const char* mnemonics;
};

// The order matters, because MnemonicListsAndSecondWords pairs these rows by index with its counts
// 37, 33 and 82.
const Family kFamilies[] = {
    {_ZK14, "instzk14",
     "ADDLW ADDWF ANDLW ANDWF BCF BSF BTFSC BTFSS CALL CLRF CLRW CLRWDT COMF DECF DECFSZ GOTO "
     "INCF INCFSZ IORLW IORWF MOVF MOVLW MOVWF NOP OPTION RETFIE RETLW RETURN RLF RRF SLEEP "
     "SUBLW SUBWF SWAPF TRIS XORLW XORWF"},
    {_ZK12, "instzk12",
     "ADDWF ANDLW ANDWF BCF BSF BTFSC BTFSS CALL CLRF CLRW CLRWDT COMF DECF DECFSZ GOTO INCF "
     "INCFSZ IORLW IORWF MOVF MOVLW MOVWF NOP OPTION RETLW RLF RRF SLEEP SUBWF SWAPF TRIS XORLW "
     "XORWF"},
    {_ZK16E, "instzk16e",
     "ADDLW ADDWF ADDWFC ANDLW ANDWF BC BCF BN BNC BNN BNOV BNZ BOV BRA BSF BTFSC BTFSS BTG BZ "
     "CALL CLRF CLRWDT COMF CPFSEQ CPFSGT CPFSLT DAW DCFSNZ DECF DECFSZ GOTO HALT INCF INCFSZ "
     "INFSNZ IORLW IORWF LFSR LOG MOVF MOVFF MOVLB MOVLW MOVWF MULLW MULWF NEGF NOP PAUSE POP "
     "PUSH RCALL RESET RETFIE RETLW RETURN RLCF RLNCF RRCF RRNCF SETF SLEEP STOP SUBFWB SUBLW "
     "SUBWF SUBWFB SWAPF TBLRD TBLRDPOSTDEC TBLRDPOSTINC TBLRDPREINC TBLWT TBLWTPOSTDEC "
     "TBLWTPOSTINC TBLWTPREINC TRAP TRET TSTFSZ WORD2 XORLW XORWF"},
};

TEST(InstNames, AllNinetyEightInOrder) {
    std::vector<std::string> names = words(kAllNames);
    ASSERT_EQ(names.size(), 98u);
    // The type number goes into the failure message, so a mismatch shows which type is wrong.
    for (int t = 1; t <= 98; t++) EXPECT_EQ(getInstName((inst_type_t)t), names[t - 1]) << t;
    EXPECT_EQ(BANKSEL, 97);
    EXPECT_EQ(PAGESEL, 98);
}

TEST(Families, MnemonicListsAndSecondWords) {
    // The mnemonic counts of kFamilies, in the same order; a list that changes must keep its count
    // in step.
    const size_t counts[] = {37, 33, 82};
    for (size_t f = 0; f < 3; f++) {
        const Family& family = kFamilies[f];
        std::vector<std::string> list = words(family.mnemonics);
        ASSERT_EQ(list.size(), counts[f]);
        std::set<std::string> members(list.begin(), list.end());
        for (int t = 1; t <= 98; t++) {
            std::string name = getInstName((inst_type_t)t);
            std::string lower;
            // The lookup gets the lowercase name, so a pass also shows it ignores case; the
            // unsigned char cast keeps tolower defined for every char value.
            for (char c : name) lower += (char)std::tolower((unsigned char)c);
            inst_type_t found = NOP;
            // For a name outside the family, only the return value 0 is checked, not what happens
            // to found.
            bool member = members.count(name) != 0;
            EXPECT_EQ(mnemonic2type(lower.c_str(), &found, family.set), member ? 1 : 0) << family.module << " " << name;
            if (member) {
                EXPECT_EQ(found, t);
                // CALL, GOTO, LFSR and MOVFF are expected to take a second word only in _ZK16E;
                // every other member of every family must answer 0.
                bool two = family.set == _ZK16E && (t == CALL || t == GOTO || t == LFSR || t == MOVFF);
                EXPECT_EQ(hasWord2((inst_type_t)t, family.set), two ? 1 : 0) << name;
            }
        }
    }
}

// The other families carry no encoding table: anything that needs it is an
// internal error of the family's own module.
TEST(FamiliesDeathTest, RequestsNeedingTheEncodingTableStop) {
    for (const Family& family : kFamilies) {
        // EXPECT_DEATH treats the message as a regular expression, hence the escaped dot; any line
        // number matches, so edits inside the module don't break this test.
        std::string where = std::string("file ") + family.module + "\\.cpp, line [0-9]+";
        unsigned short word = 0;
        int used;
        EXPECT_DEATH(getInstType(0, family.set), where);
        EXPECT_DEATH(setInstType(&word, NOP, family.set), where);
        EXPECT_DEATH(setOperandOne(&word, 1, family.set), where);
        EXPECT_DEATH(getOperand(0, family.set, 1), where);
        EXPECT_DEATH(hasOperandOne(NOP, family.set), where);
        EXPECT_DEATH(isOpcodeValid(0, family.set), where);
        EXPECT_DEATH(disasm(0, 0, 0, &used, family.set), where);
        EXPECT_DEATH(getOperandOneReloct(NOP, family.set), where);
        EXPECT_DEATH(hasWord2(BANKSEL, family.set), where);  // in no family
    }
}

TEST(FamiliesDeathTest, UnknownFamilyAndTypeStop) {
    const char* where = "file instset\\.cpp, line [0-9]+";
    unsigned short word = 0;
    int used;
    // Family numbers treated as unknown; here the dispatcher in instset.cpp, not a family module,
    // must stop the program.
    for (int family : {0, 5, 255}) {
        inst_set_t set = (inst_set_t)family;
        EXPECT_DEATH(getInstType(0, set), where);
        EXPECT_DEATH(setInstType(&word, NOP, set), where);
        EXPECT_DEATH(disasm(0, 0, 0, &used, set), where);
        EXPECT_DEATH(mnemonic2type("NOP", nullptr, set), where);
        EXPECT_DEATH(getWord2Arg(NOP, set), where);
    }
    // Type numbers just outside 1..98 stop getInstName.
    EXPECT_DEATH(getInstName((inst_type_t)0), where);
    EXPECT_DEATH(getInstName((inst_type_t)99), where);
}

}  // namespace
