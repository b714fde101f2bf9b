// The function-level optimiser: basic blocks of hand-built functions, and
// listings before and after the optimiser for the cases it must get right.
//
// Listings are compared with golden files in unit/golden/gzkopt/.  After a
// deliberate change, refresh them with
//     bash scripts/refresh-golden.sh
// and read the diff before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/genlayer.h"
#include "driver/cerror.h"
#include "preprocessor/scan.h"
#include "driver/pipeline.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/symtbl.h"
#include "instruction-set/instset.h"
#include "optimiser/gzkopt.h"
#include "optimiser/optasm.h"
#include "tests/unit/frontend_fixtures.h"
#include "tests/unit/golden.h"

namespace {

void expect_golden(const std::string& name, const std::string& text) { expect_golden_listing("gzkopt", name, text); }

class GzkOpt : public ::testing::Test {
public:  // the builders are used from the cases' lambdas
    symbol_t* f = nullptr;

    void SetUp() override {
        yyfilename = "t.c";
        intSetProcessor(ZK121);
        initialize_globalsyms();
        intEnterFunctionScope();
        genCreateInstructionList();
        genlineno = 10;
        gzkResetLabelCounter();
        set_register_optimization_flag(1);
        set_branch_optimizations_flag(0);
        set_remove_unreachable_code_flag(0);
        f = function("fn");
        add_functionbegin(f);
    }
    void TearDown() override {
        genFreeInstructionList();
        intEndFunctionScope();
        set_branch_optimizations_flag(0);
        set_remove_unreachable_code_flag(0);
    }

    static symbol_t* function(const char* name) {
        type_t t = fx::make_type(VOID_TYPE, {fx::fn()});
        symbol_t* s = intVariable(name, &t, 1, 1);
        free_type(&t);
        return s;
    }
    // A variable whose bank is known (`kind` UNKNOWN_BANK: not known).
    static symbol_t* var(const char* name, bank_t kind = UNKNOWN_BANK, unsigned bank = 0) {
        type_t t = fx::make_type(UNSIGNED_CHAR_TYPE, {}, RAM_LOCATION, NEAR_RANGE);
        t.storage_class = STATIC_CLASS;
        symbol_t* s = intVariable(name, &t, 1, 0);
        free_type(&t);
        s->knowBank = kind != UNKNOWN_BANK;
        s->bank_type = kind;
        s->bankNum = bank;
        return s;
    }

    // --- builders: each appends one instruction -------------------------------
    static instruction_t* ins(inst_type_t op) { return add_instruction(op, nullptr); }
    static instruction_t* lit(inst_type_t op, int32_t k) {
        instruction_t* r = ins(op);
        set_literal_operand(r, 0, k);
        return r;
    }
    static instruction_t* fileop(inst_type_t op, symbol_t* s, int32_t second = -1) {
        instruction_t* r = ins(op);
        set_variable_operand(r, 0, s, 0, RELOCT_F);
        if (second >= 0) set_literal_operand(r, 1, second);
        return r;
    }
    static instruction_t* banksel(symbol_t* s) {
        instruction_t* r = ins(BANKSEL);
        set_variable_operand(r, 0, s, 0, RELOCT_HIGH);
        return r;
    }
    static instruction_t* skip(symbol_t* s) {  // BTFSC s,0
        instruction_t* r = ins(BTFSC);
        set_variable_operand(r, 0, s, 0, RELOCT_F);
        set_literal_operand(r, 1, 0);
        return r;
    }
    // A jump within the function as the code generator leaves it after
    // patching: the function symbol plus a word offset.  Forward jumps are
    // aimed later with `land`.
    instruction_t* go(inst_type_t op = GOTO, int32_t offset = 0) {
        instruction_t* r = ins(op);
        set_variable_operand(r, 0, f, offset, op == GOTO ? RELOCT_GOTO : RELOCT_CALL);
        return r;
    }
    static void land(instruction_t* jump) {
        jump->data.ins.operand[0].data.variable.offset = static_cast<int32_t>(genGetNextOffset());
    }
    static instruction_t* ret() { return ins(RETURN); }
    void end() { add_functionend(f); }

    static std::string listing() {
        testing::internal::CaptureStdout();
        s_dump_assembly(genGetInstructionList());
        return testing::internal::GetCapturedStdout();
    }
    // The listing before and after the optimiser, for a golden file.
    static std::string before_after() {
        std::string text = "; before\n" + listing();
        gzkOptimize(genGetInstructionList());
        return text + "; after\n" + listing();
    }
    static instruction_t* first() { return static_cast<instruction_t*>(list_first(genGetInstructionList())); }
    static instruction_t* last() { return static_cast<instruction_t*>(list_last(genGetInstructionList())); }

    static std::vector<std::string> opcodes() {
        std::vector<std::string> v;
        for (auto* r = first(); r; r = static_cast<instruction_t*>(list_next(r)))
            if (r->type == INSTRUCTION) v.push_back(getInstName(r->data.ins.opcode));
        return v;
    }
};

// --- basic blocks ----------------------------------------------------------------

// Blocks as "first-last:successors" by the offset of each block's first and
// last instruction ("-" where it has none), successors by block number.
std::string describe(const blocklist_t& blocks) {
    std::string out;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const bblock_t* b = blocks[i].get();
        int lo = -1, hi = -1;
        for (instruction_t* r = b->bblock;; r = static_cast<instruction_t*>(list_next(r))) {
            if (r->type == INSTRUCTION || r->type == BRANCH) {
                if (lo < 0) lo = static_cast<int>(r->offset);
                hi = static_cast<int>(r->offset);
            }
            if (r == b->eblock) break;
        }
        out += i ? " " : "";
        out += lo < 0 ? std::string("-") : std::to_string(lo) + "-" + std::to_string(hi);
        out += b->isImmutable ? "!" : "";
        out += ":";
        std::vector<size_t> succ;
        for (const bblock_t* s : b->succ)
            for (size_t j = 0; j < blocks.size(); ++j)
                if (blocks[j].get() == s) succ.push_back(j);
        std::sort(succ.begin(), succ.end());
        for (size_t k = 0; k < succ.size(); ++k) out += (k ? "," : "") + std::to_string(succ[k]);
    }
    return out;
}

TEST_F(GzkOpt, BasicBlocksSplitAtJumpsTargetsSkipsReturnsAndComputedJumps) {
    symbol_t* x = var("x");
    symbol_t* pcl = intLookupGlobal("PCL");
    ASSERT_NE(pcl, nullptr);
    struct block_case {
        const char* name;
        std::function<void(GzkOpt&)> body;
        const char* blocks;
    };
    // Block 0 starts with the function's begin record; the last block holds
    // its end record alone when a return comes before it.
    const std::vector<block_case> cases = {
        {"straight line",
         [](GzkOpt& t) {
             t.ins(NOP);
             t.ins(NOP);
             t.ret();
         },
         "0-2!:1 -!:"},
        {"jump forward over one instruction",
         [](GzkOpt& t) {
             instruction_t* j = t.go();
             t.ins(NOP);
             t.land(j);
             t.ret();
         },
         "0-0!:2 1-1:2 2-2:3 -!:"},
        {"backward jump makes a loop",
         [](GzkOpt& t) {
             t.ins(NOP);
             t.ins(NOP);
             t.go(GOTO, 1);
             t.ret();
         },
         "0-0!:1 1-2:1 3-3:3 -!:"},
        {"skip reaches the instruction after the next, and the next",
         [x](GzkOpt& t) {
             t.skip(x);
             t.ins(NOP);
             t.ins(NOP);
             t.ret();
         },
         "0-0!:1,2 1-1:2 2-3:3 -!:"},
        {"write to PCL reaches every entry of the table after it",
         [pcl](GzkOpt& t) {
             t.fileop(MOVWF, pcl);
             instruction_t* e0 = t.go();
             instruction_t* e1 = t.go();
             instruction_t* e2 = t.go();
             t.land(e0);
             t.land(e1);
             t.land(e2);
             t.ret();
         },
         "0-0!:1,2,3 1-1:4 2-2:4 3-3:4 4-4:5 -!:"},
        {"call within the function reaches its target",
         [](GzkOpt& t) {
             instruction_t* over = t.go();
             t.ins(NOP);  // the stub
             t.ins(RETURN);
             t.land(over);
             t.go(CALL, 1);
             t.ret();
         },
         "0-0!:2 1-2:4 3-3:1,3 4-4:4 -!:"},
    };
    for (const block_case& c : cases) {
        SCOPED_TRACE(c.name);
        genCreateInstructionList();
        add_functionbegin(f);
        c.body(*this);
        end();
        sConvertLiteralBranches(genGetInstructionList());
        sEnumerate(genGetInstructionList());
        blocklist_t blocks = sCalculateBasicBlocks(first(), last());
        EXPECT_EQ(describe(blocks), c.blocks);
    }
}

// --- golden listings ---------------------------------------------------------------

TEST_F(GzkOpt, SecondReturnOfAVoidFunctionIsDropped) {
    set_remove_unreachable_code_flag(1);
    add_blockbegin();
    ins(NOP);
    add_blockend();
    ret();
    ret();
    end();
    expect_golden("double-return", before_after());
    EXPECT_EQ(opcodes(), (std::vector<std::string>{"NOP", "RETURN"}));
}

TEST_F(GzkOpt, UnreachableCodeGoesButInlineAssemblyAndScopeMarksStay) {
    set_remove_unreachable_code_flag(1);
    symbol_t* x = var("x");
    instruction_t* j = go();
    add_blockbegin();
    fileop(INCF, x, 1);  // nothing reaches these two; the scope marks stay
    add_blockend();
    ret();
    add_blockbegin();
    fileop(DECF, x, 1)->user_assembly_flag = 1;  // nothing reaches it, but inline assembly stays
    add_blockend();
    fileop(CLRF, x);  // in the inline assembly's block
    land(j);
    ret();
    end();
    expect_golden("unreachable", before_after());
    EXPECT_EQ(opcodes(), (std::vector<std::string>{"GOTO", "DECF", "CLRF", "RETURN"}));
}

// Dead code after a jump, led by different records: it goes unless
// something may still reach it without a jump of this function.
TEST_F(GzkOpt, WhichDeadBlocksStay) {
    struct dead_case {
        const char* name;
        std::function<void(GzkOpt&)> lead;
        bool stays;
    };
    symbol_t* x = var("x");
    const std::vector<dead_case> cases = {
        {"nothing", [](GzkOpt&) {}, false},
        {"a generated label no operand names",
         [](GzkOpt&) { add_label(intLabel("##label_90"), nullptr)->data.label->internal_flag = 1; }, false},
        {"a label of the source", [](GzkOpt&) { add_label(intLabel("again"), nullptr); }, true},
        {"a generated label whose address is loaded (before the jump, in live code)",
         [](GzkOpt&) {
             symbol_t* l = intLabel("##label_91");
             l->internal_flag = 1;
             add_label(l, nullptr);
         },
         true},
        {"a declaration (the record stays, the code goes)", [x](GzkOpt&) { add_declaration(x, nullptr); }, false},
    };
    set_remove_unreachable_code_flag(1);
    for (const dead_case& c : cases) {
        SCOPED_TRACE(c.name);
        genCreateInstructionList();
        add_functionbegin(f);
        symbol_t* loaded = intLabel("##label_91");
        instruction_t* r = ins(MOVLW);
        set_variable_operand(r, 0, loaded, 0, RELOCT_LOW);
        instruction_t* j = go();
        c.lead(*this);
        fileop(INCF, x, 1);
        land(j);
        ret();
        end();
        gzkOptimize(genGetInstructionList());
        const std::vector<std::string> want_dead = {"MOVLW", "GOTO", "RETURN"};
        const std::vector<std::string> want_kept = {"MOVLW", "GOTO", "INCF", "RETURN"};
        EXPECT_EQ(opcodes(), c.stays ? want_kept : want_dead);
    }
}

TEST_F(GzkOpt, JumpTableEntriesAndTheCallStubSurvive) {
    set_remove_unreachable_code_flag(1);
    symbol_t* pcl = intLookupGlobal("PCL");
    symbol_t* pclath = intLookupGlobal("PCLATH");
    symbol_t* x = var("x");
    // switch: the computed jump, then one GOTO per case.
    fileop(MOVWF, pcl);
    instruction_t* e0 = go();
    instruction_t* e1 = go();
    instruction_t* e2 = go();
    land(e0);
    lit(MOVLW, 10);
    instruction_t* out0 = go();
    land(e1);
    lit(MOVLW, 11);
    instruction_t* out1 = go();
    land(e2);
    lit(MOVLW, 12);
    land(out0);
    land(out1);
    // A call through a pointer: jump over the stub, which the CALL reaches.
    instruction_t* over = go();
    const int32_t stub = static_cast<int32_t>(genGetNextOffset());
    instruction_t* hi = fileop(MOVFP, x);
    set_variable_operand(hi, 1, pclath, 0, RELOCT_P);
    instruction_t* lo = fileop(MOVFP, x);
    set_variable_operand(lo, 1, pcl, 0, RELOCT_P);
    land(over);
    go(CALL, stub);
    ret();
    end();
    const std::vector<std::string> kept = opcodes();
    expect_golden("tables", before_after());
    EXPECT_EQ(opcodes(), kept);
    // The call names a label placed at the stub.
    for (auto* r = first(); r; r = static_cast<instruction_t*>(list_next(r))) {
        if (r->type != INSTRUCTION || r->data.ins.opcode != CALL) continue;
        symbol_t* target = r->data.ins.operand[0].data.variable.symbol;
        ASSERT_NE(target, f);
        EXPECT_EQ(std::string(target->name).rfind("##asm_label_", 0), 0u);
    }
}

// A jump table's page is MOVLW high(fn + k), k the word after the read of
// PCL.  The optimiser deletes a bank selection before it: the literal must
// still name that word, or a table near a page's end jumps a page off.
TEST_F(GzkOpt, AJumpTablesPageFollowsItsWordWhenCodeBeforeItGoes) {
    symbol_t* pcl = intLookupGlobal("PCL");
    symbol_t* wreg = intLookupGlobal("WREG");
    lit(MOVLB, 1);
    lit(MOVLB, 1);  // redundant: goes
    instruction_t* page = ins(MOVLW);
    lit(MOVLW, 2);
    fileop(ADDWF, pcl, 0);  // reads PCL: the table counts from the next word
    const int32_t after_read = static_cast<int32_t>(genGetNextOffset());
    set_variable_operand(page, 0, f, after_read, RELOCT_HIGH);
    instruction_t* word = ins(NOP);
    instruction_t* load = fileop(MOVFP, wreg);
    set_variable_operand(load, 1, pcl, 0, RELOCT_P);
    ret();
    end();
    gzkOptimize(genGetInstructionList());
    ASSERT_EQ(opcodes(), (std::vector<std::string>{"MOVLB", "MOVLW", "MOVLW", "ADDWF", "NOP", "MOVFP", "RETURN"}));
    const auto& v = page->data.ins.operand[0].data.variable;
    ASSERT_NE(v.symbol, nullptr);
    const int32_t named = (v.symbol == f ? 0 : v.symbol->offset) + v.offset;
    EXPECT_EQ(named, static_cast<int32_t>(word->offset));
    EXPECT_EQ(page->data.ins.operand[0].data.variable.reloc, RELOCT_HIGH);
}

TEST_F(GzkOpt, BankSelectionsWithinABlock) {
    symbol_t* x = var("x");
    symbol_t* y = var("y", GPR_BANK, 2);
    symbol_t* bsr = intLookupGlobal("BSR");
    symbol_t* g = function("g");
    lit(MOVLR, 2);
    fileop(INCF, y, 1);
    lit(MOVLR, 2);  // same bank: goes
    banksel(y);     // y lies in GPR bank 2: goes
    lit(MOVLB, 1);
    lit(MOVLR, 2);  // only the latest selection is known: stays
    lit(MOVLB, 1);  // stays
    banksel(x);
    instruction_t* c = ins(CALL);
    set_variable_operand(c, 0, g, 0, RELOCT_CALL);
    banksel(x);  // after a call: stays
    banksel(x);  // goes
    fileop(CLRF, bsr);
    banksel(x);  // after a write to BSR: stays
    ret();
    end();
    expect_golden("banks-in-block", before_after());
    EXPECT_EQ(opcodes(), (std::vector<std::string>{"MOVLR", "INCF", "MOVLB", "MOVLR", "MOVLB", "BANKSEL", "CALL",
                                                   "BANKSEL", "CLRF", "BANKSEL", "RETURN"}));
}

TEST_F(GzkOpt, BankSelectionsAcrossBlocksAndLoops) {
    symbol_t* x = var("x");
    // Two paths that agree (bank 2) and two that do not (2 and 3).
    skip(x);
    instruction_t* j = go();
    lit(MOVLR, 2);
    instruction_t* k = go();
    land(j);
    lit(MOVLR, 2);
    land(k);
    lit(MOVLR, 2);  // both paths selected bank 2: goes
    skip(x);
    lit(MOVLR, 2);  // redundant, but the test skips it: deleting it would make the test skip the next one
    skip(x);
    lit(MOVLR, 3);
    lit(MOVLR, 3);  // bank 2 or 3: stays
    // A loop that keeps to one bank: the selection at its head goes.
    const int32_t head = static_cast<int32_t>(genGetNextOffset());
    lit(MOVLR, 3);
    fileop(DECFSZ, x, 1);
    go(GOTO, head);
    ret();
    end();
    expect_golden("banks-across-blocks", before_after());
    EXPECT_EQ(opcodes(), (std::vector<std::string>{"BTFSC", "GOTO", "MOVLR", "GOTO", "MOVLR", "BTFSC", "MOVLR", "BTFSC",
                                                   "MOVLR", "MOVLR", "DECFSZ", "GOTO", "RETURN"}));
}

TEST_F(GzkOpt, ASelectionForAnOffsetIntoAnObjectTellsNothing) {
    symbol_t* x = var("x", GPR_BANK, 1);
    banksel(x);
    set_variable_operand(banksel(x), 0, x, 300, RELOCT_HIGH);  // may lie in another bank: stays
    banksel(x);                                                // stays
    banksel(x);                                                // goes
    ret();
    end();
    gzkOptimize(genGetInstructionList());
    EXPECT_EQ(opcodes(), (std::vector<std::string>{"BANKSEL", "BANKSEL", "BANKSEL", "RETURN"}));
}

TEST_F(GzkOpt, SelectionsWithinAComputedJumpsSpanStay) {
    symbol_t* pcl = intLookupGlobal("PCL");
    symbol_t* wreg = intLookupGlobal("WREG");
    lit(MOVLB, 1);
    instruction_t* r = fileop(MOVFP, pcl);  // the span is counted from here
    set_variable_operand(r, 1, wreg, 0, RELOCT_P);
    lit(MOVLB, 1);  // redundant, but deleting it would shorten the span
    fileop(MOVWF, pcl);
    ret();
    lit(MOVLB, 1);  // after the span: nothing known, stays
    lit(MOVLB, 1);  // goes
    ret();
    end();
    gzkOptimize(genGetInstructionList());
    EXPECT_EQ(opcodes(), (std::vector<std::string>{"MOVLB", "MOVFP", "MOVLB", "MOVWF", "RETURN", "MOVLB", "RETURN"}));
}

TEST_F(GzkOpt, ALoopThatChangesTheBankKeepsItsSelection) {
    const int32_t head = static_cast<int32_t>(genGetNextOffset());
    lit(MOVLR, 2);
    lit(MOVLR, 3);
    go(GOTO, head);
    end();
    gzkOptimize(genGetInstructionList());
    EXPECT_EQ(opcodes(), (std::vector<std::string>{"MOVLR", "MOVLR", "GOTO"}));
}

TEST_F(GzkOpt, ChainsOfJumpsCollapseWhenBranchOptimisationIsOn) {
    set_branch_optimizations_flag(1);
    instruction_t* a = go();
    ins(NOP);
    land(a);
    instruction_t* b = go();
    ins(NOP);
    land(b);
    instruction_t* c = go();
    ins(NOP);
    land(c);
    ret();
    const int32_t self = static_cast<int32_t>(genGetNextOffset());
    go(GOTO, self);  // a jump to itself stays
    end();
    expect_golden("chains", before_after());
}

TEST_F(GzkOpt, NoBranchRecordRemainsAndEveryJumpNamesAnInternalLabel) {
    instruction_t* a = go();
    ins(NOP);
    land(a);
    go(GOTO, 0);
    ret();
    end();
    gzkOptimize(genGetInstructionList());
    int gotos = 0;
    for (auto* r = first(); r; r = static_cast<instruction_t*>(list_next(r))) {
        ASSERT_NE(r->type, BRANCH);
        if (r->type != INSTRUCTION || r->data.ins.opcode != GOTO) continue;
        ++gotos;
        const symbol_t* target = r->data.ins.operand[0].data.variable.symbol;
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->internal_flag);
        EXPECT_EQ(std::string(target->name).rfind("##asm_label_", 0), 0u) << target->name;
        EXPECT_EQ(r->data.ins.operand[0].data.variable.reloc, RELOCT_GOTO);
    }
    EXPECT_EQ(gotos, 2);
}

// The internal labels of a written function leave the file scope's label
// table, except one the caller still needs; the next function's labels go on
// with the next numbers.
TEST_F(GzkOpt, AWrittenFunctionsInternalLabelsAreFreed) {
    instruction_t* a = go();
    ins(NOP);
    land(a);
    instruction_t* b = go();
    ins(NOP);
    land(b);
    ret();
    end();
    gzkOptimize(genGetInstructionList());
    symtable_t* file = get_global_symtbl();
    ASSERT_NE(symLookupLabel(file, "##asm_label_0"), nullptr);
    ASSERT_NE(symLookupLabel(file, "##asm_label_1"), nullptr);
    const symbol_t* kept = symLookupLabel(file, "##asm_label_1");
    static const symbol_t* wanted;
    wanted = kept;
    gzkFreeLabels([](const symbol_t* sym) { return sym == wanted; });
    EXPECT_EQ(symLookupLabel(file, "##asm_label_0"), nullptr);
    EXPECT_EQ(symLookupLabel(file, "##asm_label_1"), kept);

    genFreeInstructionList();
    genCreateInstructionList();
    add_functionbegin(f);
    instruction_t* c = go();
    ins(NOP);
    land(c);
    ret();
    end();
    gzkOptimize(genGetInstructionList());
    EXPECT_NE(symLookupLabel(file, "##asm_label_2"), nullptr);
    gzkFreeLabels(nullptr);
    EXPECT_EQ(symLookupLabel(file, "##asm_label_2"), nullptr);
    EXPECT_EQ(symLookupLabel(file, "##asm_label_1"), kept);  // freed by nobody since
}

TEST_F(GzkOpt, NothingChangesWithRegisterOptimisationOff) {
    set_register_optimization_flag(0);
    lit(MOVLR, 2);
    lit(MOVLR, 2);
    go(GOTO, 0);
    end();
    const std::string was = listing();
    gzkOptimize(genGetInstructionList());
    set_register_optimization_flag(1);
    EXPECT_EQ(listing(), was);
}

}  // namespace
