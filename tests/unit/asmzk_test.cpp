// Inline-assembly blocks through the front end: the records each statement
// makes, their operands and relocations, the labels, and every message.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/asmzk.h"
#include "frontend/cparse.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/symtbl.h"
#include "pp_support.h"

// The instruction-set header cannot be included beside the parser's tokens
// (GOTO, RETURN); the one function the listing needs is declared here.
const char* getInstName(inst_type_t type);

namespace {

std::vector<list_t*> blocks;  // the I_ASM lists of every function, in order

// Symbols stay from one parse to the next: every function gets a new name.
std::string fn() {
    static int n = 0;
    return "asm_f" + std::to_string(n++);
}

// A function's prototype and head, on one line.
std::string head() {
    const std::string f = fn();
    return "void " + f + "(void); void " + f + "(void)";
}

void observe(symbol_t*, list_t* forest, list_t*) {
    for (auto** t = forest ? static_cast<pcode_t**>(list_first(forest)) : nullptr; t;
         t = static_cast<pcode_t**>(list_next(t)))
        if ((*t)->opcode == I_ASM) blocks.push_back((*t)->asm_list);
}

std::string operand_text(const operand_t& o) {
    std::ostringstream s;
    if (o.type == LITERAL_OPERAND) {
        s << o.data.literal;
    } else if (o.type == VARIABLE_OPERAND) {
        const auto& v = o.data.variable;
        s << (v.symbol ? v.symbol->name : "$");
        if (v.offset) s << (v.offset > 0 ? "+" : "") << v.offset;
        s << "@" << v.reloc;
        if (v.label_name) s << "[" << v.label_name << "]";
    }
    return s.str();
}

// One line per record: "name:" or "MNEMONIC a, b".
std::string listing(const list_t* l) {
    std::string out;
    for (auto* r = l ? static_cast<const instruction_t*>(list_first(l)) : nullptr; r;
         r = static_cast<const instruction_t*>(list_next(r))) {
        if (!out.empty()) out += "; ";
        if (r->type == LABEL) {
            out += std::string(r->data.label ? r->data.label->name : "?") + ":";
            continue;
        }
        out += getInstName(r->data.ins.opcode);
        const char* sep = " ";
        for (const operand_t& o : r->data.ins.operand) {
            if (o.type == NO_OPERAND) break;
            out += sep + operand_text(o);
            sep = ", ";
        }
    }
    return out;
}

class Asm : public PP {
protected:
    void SetUp() override {
        PP::SetUp();
        blocks.clear();
        yyset_function_observer(observe);
    }
    void TearDown() override {
        yyset_function_observer(nullptr);
        drop_blocks();
        PP::TearDown();
    }

    // Between the cases of a table.
    static void drop_blocks() {
        for (list_t* b : blocks) asmFreeInstructionList(b);
        blocks.clear();
    }

    // Parses src; returns the reports, each "NNNN: text" or the free text.
    std::vector<std::string> parse(const std::string& src) {
        testing::internal::CaptureStdout();
        if (start(src)) {
            try {
                yyparse();
            } catch (const compile_abort_tag&) {
                ADD_FAILURE() << "compilation abandoned";
            }
            stop();
        }
        out = testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            size_t at = line.find("): ");
            if (at != std::string::npos) lines.push_back(line.substr(at + 3));
        }
        return lines;
    }

    // The listing of the one block in a function over the globals below.
    std::string block(const std::string& text) {
        std::vector<std::string> msgs = parse(
            "unsigned char x; int tbl[4]; void g(void);\n" +
            head() + " { unsigned char y; y = 1;\n_asm\n" + text + "\n_endasm\n}\n");
        EXPECT_TRUE(msgs.empty()) << text << ": " << out;
        EXPECT_EQ(blocks.size(), 1u) << text;
        return blocks.empty() ? "" : listing(blocks.back());
    }
};

struct Case {
    const char* text;
    const char* records;
};

TEST_F(Asm, EveryFormMakesItsRecordsAndOperands) {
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
        {"movlw high tbl\nmovlw low tbl+1\nlcall g", "MOVLW tbl@3; MOVLW tbl+1@4; LCALL g@10"},
        // f[,d]: the destination defaults to the file register.
        {"addwf x\naddwf x,0\nincf x,1\nswapf x,1-1", "ADDWF x@10, 1; ADDWF x@10, 0; INCF x@10, 1; SWAPF x@10, 0"},
        {"addwfc x andwf x clrf x comf x daw x dcfsnz x decf x decfsz x incfsz x infsnz x",
         "ADDWFC x@10, 1; ANDWF x@10, 1; CLRF x@10, 1; COMF x@10, 1; DAW x@10, 1; DCFSNZ x@10, 1; "
         "DECF x@10, 1; DECFSZ x@10, 1; INCFSZ x@10, 1; INFSNZ x@10, 1"},
        {"iorwf x,0 negw x rlcf x rlncf x rrcf x rrncf x setf x subwf x subwfb x xorwf x,0",
         "IORWF x@10, 0; NEGW x@10, 1; RLCF x@10, 1; RLNCF x@10, 1; RRCF x@10, 1; RRNCF x@10, 1; "
         "SETF x@10, 1; SUBWF x@10, 1; SUBWFB x@10, 1; XORWF x@10, 0"},
        // Bit numbers.
        {"bcf x,0\nbsf x,7\nbtfsc x,3 btfss x,1+1 btg x,6", "BCF x@10, 0; BSF x@10, 7; BTFSC x@10, 3; BTFSS x@10, 2; BTG x@10, 6"},
        // Peripheral moves and table words.
        {"movfp x,3\nmovfp x\nmovpf 31,x\nmovpf 4\nmovfp x,x+1", "MOVFP x@10, 3; MOVFP x@10; MOVPF 31, x@10; MOVPF 4; MOVFP x@10, x+1@5"},
        {"tablrd 0,1,x\ntablwt 1,0\ntablrd 1\ntlrd 1,x\ntlwt 0",
         "TABLRD 0, 1, x@10; TABLWT 1, 0; TABLRD 1; TLRD 1, x@10; TLWT 0"},
        // Banks and pseudo-instructions.
        {"movlb 3\nmovlb x\nmovlr x+0\nbanksel x\npagesel g", "MOVLB 3; MOVLB x@13; MOVLR x@12; BANKSEL x@6; PAGESEL g@7"},
        // Jumps and calls: labels by name, before and after their place.
        {"goto done\ncall g\nloop: decfsz x\ngoto loop\ndone: nop",
         "GOTO done@2[done]; CALL g@1; loop:; DECFSZ x@10, 1; GOTO loop@2[loop]; done:; NOP"},
        {"goto $+2\ngoto $\ncall $-1", "GOTO $+2@2; GOTO $@2; CALL $-1@1"},
    };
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
    EXPECT_STREQ(r[0]->data.ins.comment, "USER ASSEMBLY");
    EXPECT_STREQ(r[2]->data.ins.comment, "USER ASSEMBLY");
    ASSERT_EQ(r[1]->type, LABEL);
    symbol_t* loop = r[1]->data.label;
    EXPECT_EQ(loop->asm_label_flag, 1);
    EXPECT_EQ(loop->basetype, LABEL_TYPE);
    EXPECT_EQ(r[2]->data.ins.operand[0].data.variable.symbol, loop) << "the jump names the label defined";
}

TEST_F(Asm, BlocksInBothSpellingsAndTheCodeAroundThemGoOn) {
    std::vector<std::string> msgs =
        parse("unsigned char x;\n" + head() + " {\n#asm\nmovwf x\n#endasm\nx = 2;\n_asm nop _endasm\nx = 3;\n}\n");
    EXPECT_TRUE(msgs.empty()) << out;
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(listing(blocks[0]), "MOVWF x@10");
    EXPECT_EQ(listing(blocks[1]), "NOP");
}

struct Bad {
    const char* text;
    std::vector<std::string> messages;
    const char* records;  // what the block still holds
};

TEST_F(Asm, EveryFaultHasItsMessageAndReadingGoesOn) {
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
        {"banksel 3\nnop", {"1041: invalid expression in assembly statement"},
         "BANKSEL; NOP"},
        {"movlw (1+2\nnop", {"1014: ')' expected"}, "MOVLW 3; NOP"},
        {"movwf nowhere\nnop", {"0: Undefined symbol 'nowhere'"}, "MOVWF 0; NOP"},
        {"banksel nowhere", {"0: Undefined symbol 'nowhere'"}, "BANKSEL"},
        // Wrong operand counts, stray tokens and words that are no mnemonic.
        {"addlw 1, 2\nnop", {"1065: invalid assembly instruction"}, "ADDLW 1; NOP"},
        {"nop 3 4\nclrwdt", {"1065: invalid assembly instruction"}, "NOP; CLRWDT"},
        {"Movlw 5\nnop", {"1065: invalid assembly instruction"}, "NOP"},
        {"loop movlw 5", {"1065: invalid assembly instruction"}, "MOVLW 5"},
        {"int\nnop", {"1065: invalid assembly instruction"}, "NOP"},
        {"loop: nop\nloop: nop", {"1021: duplicate label 'loop'"}, "loop:; NOP; loop:; NOP"},
        // Values their fields cannot hold.
        {"movlw 300", {"operand 300 does not fit in 8 bits"}, "MOVLW 300"},
        {"bsf x,9", {"operand 9 does not fit in 3 bits"}, "BSF x@10, 1"},
        {"tlrd 2", {"operand 2 does not fit in 1 bits"}, "TLRD 0"},
    };
    for (const Bad& c : cases) {
        drop_blocks();
        std::vector<std::string> msgs = parse(
            "unsigned char x, y;\n" + head() + " {\n_asm\n" + std::string(c.text) + "\n_endasm\nx = 1;\n}\n");
        EXPECT_EQ(msgs, c.messages) << c.text << "\n" << out;
        ASSERT_EQ(blocks.size(), 1u) << c.text;
        EXPECT_EQ(listing(blocks[0]), c.records) << c.text;
    }
}

TEST_F(Asm, OutsideAFunctionTheBlockIsReadAndRefused) {
    std::vector<std::string> msgs = parse("_asm movlw 1 foo: goto foo _endasm\nint asm_after;\n");
    EXPECT_EQ(msgs, std::vector<std::string>{"1036: inline assembly must be within a function body"}) << out;
    EXPECT_NE(intLookupGlobal("asm_after"), nullptr) << "the declaration after the block is read";
    EXPECT_TRUE(blocks.empty());
}

TEST_F(Asm, ABlockLeftOpenEndsAtTheEndOfTheFile) {
    std::vector<std::string> msgs = parse(head() + " {\n_asm\nnop\n");
    ASSERT_FALSE(msgs.empty()) << out;
    EXPECT_EQ(msgs[0], "0: inline assembly block not closed before the end of the file");
}

}  // namespace
