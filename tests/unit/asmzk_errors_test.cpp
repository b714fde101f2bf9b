// Inline-assembly faults: each has its message, and reading goes on.
#include "asm_support.h"

namespace {

// One fault case. text is the body of an _asm block. messages lists the exact reports expected, in
// order, with the "NNNN: " prefix that parse keeps, or free text. records is the listing the block
// must still produce after the fault.
struct Bad {
    const char* text;
    std::vector<std::string> messages;
    const char* records;  // what the block still holds
};

TEST_F(Asm, EveryFaultHasItsMessageAndReadingGoesOn) {
    // Each case gives a different fault. The expected records pin down what survives it. A missing
    // or non-constant operand is dropped, as in "bcf x" giving "BCF x@10". A rejected line loses
    // its whole record, as in "int" or "movff x,y". The values kept for oversized operands differ
    // by form: 9 in a 3-bit field is listed as 1, 2 in a 1-bit field as 0, while MOVLW keeps 300.
    // A duplicate label still appears twice in the listing.
    const Bad cases[] = {
        {"bcf x\nnop", {"1059: syntax error: Expecting second parameter"}, "BCF x@10; NOP"},
        {"movlb high x\nnop", {"1028: 'high' and 'low' are not valid in this context"}, "MOVLB x@13; NOP"},
        {"goto low x", {"1028: 'high' and 'low' are not valid in this context"}, "GOTO x@2"},
        {"movpf high 3", {"1028: 'high' and 'low' are not valid in this context"}, "MOVPF 3"},
        {"bsf x,low 1", {"1028: 'high' and 'low' are not valid in this context"}, "BSF x@10, 1"},
        {"bsf x,y\nnop", {"1056: must have constant operand for 3-bit quantity"}, "BSF x@10; NOP"},
        {"addwf x,y", {"1055: must have constant operand for 1-bit quantity"}, "ADDWF x@10"},
        {"movlw 3-x", {"Not sure if we can do this one"}, "MOVLW"},
        {"movlw x*2\nnop", {"1041: invalid expression in assembly statement"}, "MOVLW; NOP"},
        {"movlw -x", {"1041: invalid expression in assembly statement"}, "MOVLW"},
        {"movlw\nnop", {"1041: invalid expression in assembly statement"}, "MOVLW; NOP"},
        {"banksel 3\nnop", {"1041: invalid expression in assembly statement"}, "BANKSEL; NOP"},
        {"movlw (1+2\nnop", {"1014: ')' expected"}, "MOVLW 3; NOP"},
        {"movwf nowhere\nnop", {"0: Undefined symbol 'nowhere'"}, "MOVWF 0; NOP"},
        {"banksel nowhere", {"0: Undefined symbol 'nowhere'"}, "BANKSEL"},
        // A jump's unknown name is a label of the function; one placed nowhere
        // is reported when the function ends, not left to stop the optimiser.
        {"goto nowhere\nnop", {"0: Undefined symbol 'nowhere'"}, "GOTO nowhere@2[nowhere]; NOP"},
        {"call later\nlater: nop", {}, "CALL later@1[later]; later:; NOP"},
        // Wrong operand counts, stray tokens and words that are no mnemonic.
        {"addlw 1, 2\nnop", {"1065: invalid assembly instruction"}, "ADDLW 1; NOP"},
        {"nop 3 4\nclrwdt", {"1065: invalid assembly instruction"}, "NOP; CLRWDT"},
        {"Movlw 5\nfoo: nop", {"1065: invalid assembly instruction"}, "foo:; NOP"},
        {"movf x\nmovwf x", {"1065: invalid assembly instruction"}, "MOVWF x@10"},
        {"movff x,y\nnop", {"1065: invalid assembly instruction"}, "NOP"},
        {"loop movlw 5", {"1065: invalid assembly instruction"}, "MOVLW 5"},
        {"int\nnop", {"1065: invalid assembly instruction"}, "NOP"},
        {"loop: nop\nloop: nop", {"1021: duplicate label 'loop'"}, "loop:; NOP; loop:; NOP"},
        // Values their fields cannot hold.
        {"movlw 300", {"operand 300 does not fit in 8 bits"}, "MOVLW 300"},
        {"bsf x,9", {"operand 9 does not fit in 3 bits"}, "BSF x@10, 1"},
        {"tlrd 2", {"operand 2 does not fit in 1 bits"}, "TLRD 0"},
    };
    // All cases run inside one fixture, and observe appends to blocks on every parse. Clearing the
    // view first makes blocks[0] this case's block, not the first case's.
    for (const Bad& c : cases) {
        drop_blocks();
        // x and y are declared so that y is a known symbol that is not a constant. The C statement
        // after _endasm gives the parser something to read past the block.
        std::vector<std::string> msgs =
            parse("unsigned char x, y;\n" + head() + " {\n_asm\n" + std::string(c.text) + "\n_endasm\nx = 1;\n}\n");
        EXPECT_EQ(msgs, c.messages) << c.text << "\n" << out;
        // ASSERT stops the test before listing reads blocks[0] when no block was recorded. Because
        // it returns from the whole test, one such failure also skips every later case.
        ASSERT_EQ(blocks.size(), 1u) << c.text;
        EXPECT_EQ(listing(blocks[0]), c.records) << c.text;
    }
}

}  // namespace
