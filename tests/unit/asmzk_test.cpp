// Inline-assembly blocks through the front end: the records each statement
// makes, their operands and relocations, and the labels.
#include "asm_support.h"

namespace {

// One accepted form: the text of an _asm block, and the listing its records must give, joined by
// "; " as listing produces it.
struct Case {
    const char* text;
    const char* records;
};

TEST_F(Asm, EveryFormMakesItsRecordsAndOperands) {
    // block() wraps each text in a function declared after the globals x, tbl[4] and g. It expects
    // no reports and exactly one block. Operands print as name, offset, "@" and relocation number,
    // and a label name in brackets follows when one is set. For example, "tbl+3-1" folds to the
    // offset +2, and a missing f-form destination is listed as 1.
    const Case cases[] = {
        // Forms without operands, in both spellings.
        {"nop\nCLRWDT\nsleep retfie return log pause stop", "NOP; CLRWDT; SLEEP; RETFIE; RETURN; LOG; PAUSE; STOP"},
        // Literals, folded with C's operators and precedence.
        {"movlw 0x12", "MOVLW 18"},
        {"addlw 1+2*3 andlw (1+2)*3 iorlw 1<<3|1 xorlw ~0&0x0F sublw 17%5-1 mullw -2 retlw 'A'",
         "ADDLW 7; ANDLW 9; IORLW 9; XORLW 15; SUBLW 1; MULLW -2; RETLW 65"},
        {"movlw high 0x1234\nmovlw low 0x1234\nmovlw HIGH 0x1234", "MOVLW 18; MOVLW 4660; MOVLW 18"},
        // C variables and registers by name, with offsets.
        {"movwf x\ncpfseq x+1\nmulwf 2+x\ntstfsz tbl+3-1\nmovwf tbl-1",
         "MOVWF x@10; CPFSEQ x+1@10; MULWF x+2@10; TSTFSZ tbl+2@10; MOVWF tbl-1@10"},
        {"movlw high tbl\nmovlw low tbl+1\nlcall g", "MOVLW tbl@3; MOVLW tbl+1@4; LCALL g@1"},
        // f[,d]: the destination defaults to the file register.
        {"addwf x\naddwf x,0\nincf x,1\nswapf x,1-1", "ADDWF x@10, 1; ADDWF x@10, 0; INCF x@10, 1; SWAPF x@10, 0"},
        {"addwfc x andwf x clrf x comf x daw x dcfsnz x decf x decfsz x incfsz x infsnz x",
         "ADDWFC x@10, 1; ANDWF x@10, 1; CLRF x@10, 1; COMF x@10, 1; DAW x@10, 1; DCFSNZ x@10, 1; "
         "DECF x@10, 1; DECFSZ x@10, 1; INCFSZ x@10, 1; INFSNZ x@10, 1"},
        {"iorwf x,0 negw x rlcf x rlncf x rrcf x rrncf x setf x subwf x subwfb x xorwf x,0",
         "IORWF x@10, 0; NEGW x@10, 1; RLCF x@10, 1; RLNCF x@10, 1; RRCF x@10, 1; RRNCF x@10, 1; "
         "SETF x@10, 1; SUBWF x@10, 1; SUBWFB x@10, 1; XORWF x@10, 0"},
        // Bit numbers.
        {"bcf x,0\nbsf x,7\nbtfsc x,3 btfss x,1+1 btg x,6",
         "BCF x@10, 0; BSF x@10, 7; BTFSC x@10, 3; BTFSS x@10, 2; BTG x@10, 6"},
        // Peripheral moves and table words.
        {"movfp x,3\nmovfp x\nmovpf 31,x\nmovpf 4\nmovfp x,x+1",
         "MOVFP x@10, 3; MOVFP x@10; MOVPF 31, x@10; MOVPF 4; MOVFP x@10, x+1@5"},
        {"tablrd 0,1,x\ntablwt 1,0\ntablrd 1\ntlrd 1,x\ntlwt 0",
         "TABLRD 0, 1, x@10; TABLWT 1, 0; TABLRD 1; TLRD 1, x@10; TLWT 0"},
        // Banks and pseudo-instructions.
        {"movlb 3\nmovlb x\nmovlr x+0\nbanksel x\npagesel g",
         "MOVLB 3; MOVLB x@13; MOVLR x@12; BANKSEL x@6; PAGESEL g@7"},
        // Jumps and calls: labels by name, before and after their place.
        {"goto done\ncall g\nloop: decfsz x\ngoto loop\ndone: nop",
         "GOTO done@2[done]; CALL g@1; loop:; DECFSZ x@10, 1; GOTO loop@2[loop]; done:; NOP"},
        {"goto $+2\ngoto $\ncall $-1", "GOTO $+2@2; GOTO $@2; CALL $-1@1"},
    };
    // block() reads blocks.back() and expects the size to be 1. Without this clear, the second
    // case would already find two blocks.
    for (const Case& c : cases) {
        drop_blocks();
        EXPECT_EQ(block(c.text), c.records) << c.text;
    }
}

TEST_F(Asm, RecordsAreUserAssemblyAtTheirLine) {
    parse(head() + " {\n_asm\nmovlw 1\n\nloop: goto loop\n_endasm\n}\n");
    ASSERT_EQ(blocks.size(), 1u);
    std::vector<const instruction_t*> r;
    for (auto* i = static_cast<const instruction_t*>(list_first(blocks[0])); i;
         i = static_cast<const instruction_t*>(list_next(i)))
        r.push_back(i);
    ASSERT_EQ(r.size(), 3u);
    const uint32_t lines[] = {3, 5, 5};
    for (size_t k = 0; k < r.size(); ++k) {
        EXPECT_EQ(r[k]->user_assembly_flag, 1u) << k;
        EXPECT_EQ(r[k]->lineno, lines[k]) << k;
    }
    // Only the two instruction records are checked for the comment. r[1] is a label record, which
    // carries data.label instead of an instruction.
    EXPECT_STREQ(r[0]->data.ins.comment, "USER ASSEMBLY");
    EXPECT_STREQ(r[2]->data.ins.comment, "USER ASSEMBLY");
    ASSERT_EQ(r[1]->type, LABEL);
    symbol_t* loop = r[1]->data.label;
    EXPECT_EQ(loop->asm_label_flag, 1);
    EXPECT_EQ(loop->basetype, LABEL_TYPE);
    // The jump's operand must point to the very symbol that the label record defines, not to a
    // second symbol of the same name.
    EXPECT_EQ(r[2]->data.ins.operand[0].data.variable.symbol, loop) << "the jump names the label defined";
}

TEST_F(Asm, BlocksInBothSpellingsAndTheCodeAroundThemGoOn) {
    // Both block spellings are used, one across lines with #asm and one inline with _asm. C
    // statements come before and after each. Exactly two blocks must be recorded, in source order.
    std::vector<std::string> msgs =
        parse("unsigned char x;\n" + head() + " {\n#asm\nmovwf x\n#endasm\nx = 2;\n_asm nop _endasm\nx = 3;\n}\n");
    EXPECT_TRUE(msgs.empty()) << out;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(listing(blocks[0]), "MOVWF x@10");
    EXPECT_EQ(listing(blocks[1]), "NOP");
}

TEST_F(Asm, OutsideAFunctionTheBlockIsReadAndRefused) {
    // observe only sees the forests of functions, so a file-scope block yields one report and no
    // records. The lookup of asm_after shows that the declaration after the block was still
    // parsed.
    std::vector<std::string> msgs = parse("_asm movlw 1 foo: goto foo _endasm\nint asm_after;\n");
    EXPECT_EQ(msgs, std::vector<std::string>{"1036: inline assembly must be within a function body"}) << out;
    EXPECT_NE(intLookupGlobal("asm_after"), nullptr) << "the declaration after the block is read";
    EXPECT_TRUE(blocks.empty());
}

TEST_F(Asm, ABlockLeftOpenEndsAtTheEndOfTheFile) {
    // Neither _endasm nor the function's closing brace appears. Only the first report is checked.
    std::vector<std::string> msgs = parse(head() + " {\n_asm\nnop\n");
    ASSERT_FALSE(msgs.empty()) << out;
    EXPECT_EQ(msgs[0], "0: inline assembly block not closed before the end of the file");
}

}  // namespace
