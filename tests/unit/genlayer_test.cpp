// The instruction list and code-generation layer, driven the way the
// selector's actions drive it, checked through the instruction listing.
//
// Listings are compared with golden files in unit/golden/genlayer/.  After a
// deliberate change, refresh them with
//     bash scripts/refresh-golden.sh
// and read the diff before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "golden.h"
#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "codegen/genzk-x.h"
#include "codegen/mathzk.h"
#include "driver/cerror.h"
#include "driver/list.h"
#include "driver/main.h"
#include "preprocessor/scan.h"
#include "driver/pipeline.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/size.h"
#include "frontend_fixtures.h"
#include "instruction-set/instset.h"

namespace {

// Forwards to the shared golden comparison under the "genlayer" directory, so each test passes
// only the listing's own name and text.
void expect_golden(const std::string& name, const std::string& text) { expect_golden_listing("genlayer", name, text); }

class GenLayer : public ::testing::Test {
protected:
    // Set by SetUp to the global "_stack", found by lookup or created as a far unsigned char
    // extern in RAM when the lookup returns null.
    symbol_t* stack = nullptr;

    void SetUp() override {
        yyfilename = "t.c";
        intSetProcessor(ZK121);
        initialize_globalsyms();
        intEnterFunctionScope();  // labels live in a function's scope
        stack = intLookupGlobal("_stack");
        if (!stack) stack = new_extern_var("_stack", UNSIGNED_CHAR_TYPE, NO_SQUAL, FAR_RANGE, RAM_LOCATION);
        genCreateInstructionList();
        genlineno = 10;
    }
    void TearDown() override {
        // The list is freed while the function scope is still open, and the scope is ended before
        // tavcc_reset runs.
        genFreeInstructionList();
        intEndFunctionScope();
        // Label numbers and symbols start afresh for the next test's golden text.
        tavcc_reset();
        // The lists are freed with a null destructor and the vector is emptied, because the static
        // vector outlives the fixture object and would otherwise hand freed pointers to the next
        // test.
        for (list_t* l : parameter_lists) list_free(l, nullptr);
        parameter_lists.clear();
    }

    // Parameter lists built here rather than by the parser, which would have
    // the reset free them: the test frees its own.
    static inline std::vector<list_t*> parameter_lists;

    // A file-scope variable of unknown bank.
    static symbol_t* var(const char* name, basetype_t bt = UNSIGNED_CHAR_TYPE, srange_t range = NEAR_RANGE) {
        // No declarators and RAM location, with the caller's range; the storage class is then
        // forced to static, giving a file-scope object.
        type_t t = fx::make_type(bt, {}, RAM_LOCATION, range);
        t.storage_class = STATIC_CLASS;
        symbol_t* s = intVariable(name, &t, 1, 0);
        free_type(&t);
        // Clearing the known-bank flag and marking the bank unknown is what makes load() emit a
        // BANKSEL for it, as the listing test shows with "BANKSEL high( x )".
        s->knowBank = 0;
        s->bank_type = UNKNOWN_BANK;
        return s;
    }
    // Builds on var() and then pins the bank: a GPR kind is selected with MOVLR and an SFR kind
    // with MOVLB, as bank_body's notes record.
    static symbol_t* banked(const char* name, bank_t kind, unsigned bank) {
        symbol_t* s = var(name);
        s->knowBank = 1;
        s->bank_type = kind;
        s->bankNum = bank;
        return s;
    }

    // One parameter for function(): its name, its base type, and an optional static object that
    // stands for it.
    struct param_spec {
        const char* name;
        basetype_t bt;
        symbol_t* alias;  // static parameter object, or null
    };
    // A function symbol returning `ret`, with these parameters.
    static symbol_t* function(const char* name, basetype_t ret, std::vector<param_spec> params = {}) {
        // The type has a single function declarator; its argument list is created only when
        // parameters are given, so a function without parameters keeps whatever make_type put
        // there.
        type_t t = fx::make_type(ret, {fx::fn()});
        auto* d = get_first_declarator(t.declarator_list);
        if (!params.empty()) {
            d->arguments = list_create(sizeof(symbol_t));
            // Recorded before it is filled, so TearDown frees it even if a later step fails.
            parameter_lists.push_back(d->arguments);
            for (const param_spec& p : params) {
                auto* s = static_cast<symbol_t*>(list_append(d->arguments));
                symCopyName(s->name, p.name);
                type_t pt = fx::make_type(p.bt);
                set_symbol_type(&pt, s);
                free_type(&pt);
                // The alias flag is set exactly when an alias symbol is supplied; the "s" case of
                // the parameter test passes null to get an automatic parameter on the stack.
                s->parameter_alias_flag = p.alias != nullptr;
                s->alias = p.alias;
            }
        }
        symbol_t* f = intVariable(name, &t, 1, 1);
        free_type(&t);
        return f;
    }
    static symbol_t* label(const char* name) { return intLabel(name); }

    // What an emitter does to read a variable into WREG.
    static void load(symbol_t* sym, int32_t offset = 0) {
        genBankSelect(sym);
        instruction_t* r = add_instruction(MOVFP, nullptr);
        set_variable_operand(r, 0, sym, offset, RELOCT_F);
        set_variable_operand(r, 1, WREGsym, 0, RELOCT_P);
    }
    // Emits one instruction whose only operand is the target; the target may be null with a bare
    // offset, which the completion-pass test uses for relative jumps.
    static instruction_t* jump(inst_type_t opcode, symbol_t* target, int32_t offset, int32_t reloc) {
        instruction_t* r = add_instruction(opcode, nullptr);
        set_variable_operand(r, 0, target, offset, reloc);
        return r;
    }

    // s_dump_assembly prints to standard output, so the listing is read by capturing stdout around
    // the call.
    static std::string listing() {
        testing::internal::CaptureStdout();
        s_dump_assembly(genGetInstructionList());
        return testing::internal::GetCapturedStdout();
    }
    // One body of accesses, listed for every kind of model.
    void bank_body() {
        symbol_t* f = function("banks", VOID_TYPE);
        symbol_t* near1 = var("near1", UNSIGNED_CHAR_TYPE, NEAR_RANGE);
        symbol_t* far1 = var("far1", UNSIGNED_CHAR_TYPE, FAR_RANGE);
        symbol_t* g2a = banked("g2a", GPR_BANK, 2);
        symbol_t* g2b = banked("g2b", GPR_BANK, 2);
        symbol_t* g3 = banked("g3", GPR_BANK, 3);
        symbol_t* s1 = banked("s1", SFR_BANK, 1);
        // The prologue comes first because it discards the bank state, so the first banked access
        // always starts from an unknown bank.
        genPrologue(f, 0);
        load(PRODLsym);  // registers of the core area: never a selection
        load(WREGsym);
        load(g2a);  // MOVLR 2
        load(g2b);  // same bank: nothing
        load(s1);   // MOVLB 1
        load(g2a);  // only the SFR half changed: nothing
        genLabel(label("again"));
        load(g2b);    // after a label: MOVLR 2 again
        load(g3);     // MOVLR 3
        load(s1);     // MOVLB 1: the label made both halves unknown
        load(near1);  // near data of unknown bank: BANKSEL, twice in a row
        load(near1);
        load(g3);  // the GPR half is unknown after BANKSEL
        load(far1);
        load(s1);  // the SFR half survives BANKSEL
        genEpilogue(f, 0);
    }

    // Walks the list in order and includes every record kind: labels, declarations and block
    // markers as well as instructions.
    static std::vector<instruction_t*> records() {
        std::vector<instruction_t*> v;
        for (auto* r = static_cast<instruction_t*>(list_first(genGetInstructionList())); r;
             r = static_cast<instruction_t*>(list_next(r)))
            v.push_back(r);
        return v;
    }
};

// ---------------------------------------------------------------------------
// The listing's own format.

TEST_F(GenLayer, ListingPrintsEveryOperandKindInItsFormat) {
    // Uses the raw begin and block markers rather than genPrologue, so no frame code appears. The
    // expected text shows that function begin and end print nothing, that declarations print
    // nothing, and that only instructions are numbered 0 to 8.
    symbol_t* tbl = var("tbl");
    symbol_t* x = var("x");
    symbol_t* f = function("fmt", VOID_TYPE);
    add_functionbegin(f);
    add_blockbegin();
    set_literal_operand(add_instruction(MOVLW, "a constant"), 0, 0x12);
    instruction_t* r = add_instruction(MOVLW, nullptr);
    set_variable_operand(r, 0, tbl, 2, RELOCT_HIGH);
    jump(GOTO, f, 0, RELOCT_GOTO);
    load(x, 1);
    r = add_instruction(INCF, nullptr);
    set_variable_operand(r, 0, x, 0, RELOCT_F);
    set_literal_operand(r, 1, 1);
    // Only records added after this show 1234; the earlier ones keep 10.
    genlineno = 1234;
    r = add_instruction(TLRD, nullptr);
    set_literal_operand(r, 0, 0);
    set_variable_operand(r, 1, x, 3, RELOCT_F);
    genLabel(label("here"));
    // Printed as 0xfffffffe, the 32-bit two's-complement pattern of -2.
    set_literal_operand(add_instruction(ADDLW, nullptr), 0, -2);
    add_declaration(x, nullptr);
    add_blockend();
    add_instruction(RETURN, nullptr);
    add_functionend(f);

    EXPECT_EQ(listing(),
              "BEGIN BLOCK\n"
              "     0(  10):\tMOVLW \t0x12\t\t\t; a constant\n"
              "     1(  10):\tMOVLW \thigh( tbl ) + 2\t\t\n"
              "     2(  10):\tGOTO  \tfmt + 0\t\t\n"
              "     3(  10):\tBANKSEL\thigh( x )\t\t\n"
              "     4(  10):\tMOVFP \tx + 1,\tWREG\t\n"
              "     5(  10):\tINCF  \tx,\t0x1\t\n"
              "     6(1234):\tTLRD  \t0x0,\tx + 3\t\n"
              "here:\n"
              "     7(1234):\tADDLW \t0xfffffffe\t\t\n"
              "END BLOCK\n"
              "     8(1234):\tRETURN\t\t\t\n");
}

// ---------------------------------------------------------------------------
// Records and offsets.

TEST_F(GenLayer, OnlyInstructionsAdvanceTheOffset) {
    // Records, in order: begin at 0; the NOP takes word 0, so the count becomes 1; the label,
    // declaration and block all record 1 without advancing; the second NOP sits at 1; the end
    // records 2 and then resets the count to 0.
    symbol_t* f = function("offs", VOID_TYPE);
    symbol_t* l = label("l1");
    symbol_t* x = var("ox");
    instruction_t* begin = add_functionbegin(f);
    add_instruction(NOP, nullptr);
    instruction_t* lab = add_label(l, nullptr);
    instruction_t* decl = add_declaration(x, nullptr);
    instruction_t* block = add_blockbegin();
    instruction_t* ins = add_instruction(NOP, nullptr);
    instruction_t* end = add_functionend(f);

    EXPECT_EQ(begin->offset, 0u);
    EXPECT_EQ(lab->offset, 1u);
    EXPECT_EQ(l->offset, 1) << "a label's symbol records where it stands";
    EXPECT_EQ(decl->offset, 1u);
    EXPECT_EQ(block->offset, 1u);
    EXPECT_EQ(ins->offset, 1u);
    EXPECT_EQ(end->offset, 2u);
    EXPECT_EQ(genGetNextOffset(), 0u) << "the function's end starts the count again";
    // Every record not made by add_instruction has the user-assembly flag set; the plain
    // instruction does not.
    for (instruction_t* r : {begin, lab, decl, block, end}) EXPECT_EQ(r->user_assembly_flag, 1u);
    EXPECT_EQ(ins->user_assembly_flag, 0u);
    EXPECT_EQ(ins->lineno, 10u);
    EXPECT_EQ(genGetLastInstruction(), end);
}

// The buffer is overwritten after the call; the record still reads "original", so add_instruction
// stored its own copy. A null comment stays null.
TEST_F(GenLayer, AnInstructionOwnsACopyOfItsComment) {
    char text[] = "original";
    instruction_t* r = add_instruction(NOP, text);
    strcpy(text, "changed!");
    EXPECT_STREQ(r->data.ins.comment, "original");
    EXPECT_EQ(add_instruction(NOP, nullptr)->data.ins.comment, nullptr);
}

TEST_F(GenLayer, InsertedLabelTakesThePlaceOfTheRecordBeforeIt) {
    add_instruction(NOP, nullptr);
    genlineno = 20;
    instruction_t* second = add_instruction(NOP, nullptr);
    genlineno = 30;
    add_instruction(NOP, nullptr);
    symbol_t* l = label("split");
    instruction_t* lab = insert_label(second, l);

    std::vector<instruction_t*> v = records();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[2], lab);
    EXPECT_EQ(lab->offset, 1u);
    EXPECT_EQ(lab->lineno, 20u);
    EXPECT_EQ(l->offset, 1);
    EXPECT_EQ(genGetNextOffset(), 3u) << "a label takes no word";
}

// ---------------------------------------------------------------------------
// Bank selection.

struct bank_case {
    // The processor model to switch to, and the golden file its listing must match.
    proc_type_t model;
    const char* golden;
};

class GenLayerBanks : public GenLayer, public ::testing::WithParamInterface<bank_case> {};

TEST_P(GenLayerBanks, ListingOfTheBankSelections) {
    intSetProcessor(GetParam().model);
    bank_body();
    expect_golden(GetParam().golden, listing());
}

// Test names are the models' processor names from getDvsProcName, so a failure names the model.
INSTANTIATE_TEST_SUITE_P(Models, GenLayerBanks,
                         ::testing::Values(bank_case{ZK121, "banks"}, bank_case{ZK101, "banks-no-gpr-banks"},
                                           bank_case{ZK102, "banks-no-gpr-banks"}),
                         [](const auto& info) { return std::string(getDvsProcName(info.param.model)); });

// With the GPR bank marked unknown (-1), selecting bank 4 emits an instruction and records 4.
// Selecting it again emits nothing, and so does FSR0sym. An unknown-bank variable emits a BANKSEL
// and sets the GPR bank back to -1. Two selection records in all.
TEST_F(GenLayer, BankSelectionSaysWhetherItAddedAnInstruction) {
    symbol_t* g = banked("bs_g", GPR_BANK, 4);
    genSetCurrentGPRbank(-1);
    EXPECT_TRUE(genBankSelect(g));
    EXPECT_EQ(genGetCurrentGPRbank(), 4);
    EXPECT_FALSE(genBankSelect(g));
    EXPECT_FALSE(genBankSelect(FSR0sym));
    EXPECT_TRUE(genBankSelect(var("bs_u")));
    EXPECT_EQ(genGetCurrentGPRbank(), -1);
    EXPECT_EQ(records().size(), 2u);
}

// Bank 1 is marked current beforehand, yet the load after the prologue still emits MOVLR as the
// second record, so the prologue must have dropped the remembered banks.
TEST_F(GenLayer, AFunctionStartsWithNothingKnownOfTheBanks) {
    symbol_t* g = banked("entry_g", GPR_BANK, 1);
    genSetCurrentGPRbank(1);  // as the previous function left it
    genSetCurrentSFRbank(0);
    genPrologue(function("entry", VOID_TYPE), 0);
    load(g);
    std::vector<instruction_t*> v = records();
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v[1]->data.ins.opcode, MOVLR) << "a caller may have any bank selected";
}

// The source block mimics what a reader produces: a MOVWF with its own heap strings, then a label,
// both numbered 999. That numbering must be replaced by the list's own count.
TEST_F(GenLayer, InlineAssemblyIsCopiedAtTheCurrentOffsetAndForgetsTheBanks) {
    symbol_t* x = var("asm_x");
    symbol_t* l = label("asm_l");
    list_t* block = list_create(sizeof(instruction_t));
    auto* a = static_cast<instruction_t*>(list_append(block));
    a->type = INSTRUCTION;
    a->data.ins.opcode = MOVWF;
    a->data.ins.comment = strdup("user text");
    a->data.ins.operand[0].type = VARIABLE_OPERAND;
    a->data.ins.operand[0].data.variable.symbol = x;
    a->data.ins.operand[0].data.variable.label_name = strdup("asm_x");
    a->data.ins.operand[0].data.variable.reloc = RELOCT_F;
    a->lineno = 77;
    a->offset = 999;  // whatever the reader numbered it
    auto* b = static_cast<instruction_t*>(list_append(block));
    b->type = LABEL;
    b->data.label = l;
    b->offset = 999;

    add_instruction(NOP, nullptr);
    // Both halves are set to known banks so the test can see genInlineAsm reset each one to -1.
    genSetCurrentGPRbank(2);
    genSetCurrentSFRbank(1);
    genInlineAsm(block);

    std::vector<instruction_t*> v = records();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1]->offset, 1u);
    EXPECT_EQ(v[1]->lineno, 77u);
    EXPECT_EQ(v[1]->data.ins.opcode, MOVWF);
    EXPECT_NE(v[1]->data.ins.comment, a->data.ins.comment) << "the list owns its own copy";
    EXPECT_STREQ(v[1]->data.ins.comment, "user text");
    EXPECT_EQ(v[2]->type, LABEL);
    EXPECT_EQ(v[2]->offset, 2u);
    EXPECT_EQ(l->offset, 2);
    EXPECT_EQ(genGetCurrentGPRbank(), -1);
    EXPECT_EQ(genGetCurrentSFRbank(), -1);

    // The source block still owns its own strdup'd strings, so they are freed by hand before the
    // list itself.
    free(a->data.ins.comment);
    free(a->data.ins.operand[0].data.variable.label_name);
    list_free(block, nullptr);
}

// ---------------------------------------------------------------------------
// Frames.

struct frame_case {
    // A function name, its result type, and the frame size passed to both prologue and epilogue.
    const char* name;
    basetype_t ret;
    int varoffset;
};

// Every case in one golden file, so the cases read side by side.
TEST_F(GenLayer, PrologueAndEpilogueForEachFrameAndResultSize) {
    const frame_case cases[] = {
        {"f_int_0", INT_TYPE, 0},    // no stack code; the epilogue is a lone RETURN
        {"f_int_1", INT_TYPE, 1},    // INCF/DECF, WREG untouched
        {"f_void_5", VOID_TYPE, 5},  // no result: WREG not saved
        {"f_char_5", CHAR_TYPE, 5},  // WREG kept in PRODL
        {"f_int_5", INT_TYPE, 5},    // high byte in FSR1 is not touched
        {"f_long_5", LONG_TYPE, 5},  // PRODL is the third byte: WREG kept in FSR0
    };
    std::string all;
    for (const frame_case& c : cases) {
        // A fresh list per case, so each listing holds one function under its "; name" header.
        genCreateInstructionList();
        symbol_t* f = function(c.name, c.ret);
        genPrologue(f, c.varoffset);
        // The frame size is readable between prologue and epilogue; cleanup is reported exactly
        // when the frame is non-empty, and the epilogue resets the size to 0.
        EXPECT_EQ(genGetCurrentFunctionVaroffset(), c.varoffset);
        EXPECT_EQ(genCurrentFunctionNeedsStackCleanup() != 0, c.varoffset > 0) << c.name;
        add_instruction(NOP, "body");
        genEpilogue(f, c.varoffset);
        EXPECT_EQ(genGetCurrentFunctionVaroffset(), 0);
        all += std::string("; ") + c.name + "\n" + listing();
    }
    expect_golden("frames", all);
}

// Four functions that differ only in their first parameter: a char aliased to a GPR-bank-1 object,
// an int alias, a long alias, and an automatic int. Each is followed by the same automatic char
// "b", and all are listed into one golden file.
TEST_F(GenLayer, FirstParameterArrivesInPROD) {
    symbol_t* a1 = banked("p_param0", GPR_BANK, 1);
    symbol_t* a2 = var("q_param0", INT_TYPE);
    symbol_t* a4 = var("r_param0", LONG_TYPE);
    struct {
        const char* fname;
        param_spec first;
    } cases[] = {
        {"p", {"a", CHAR_TYPE, a1}},
        {"q", {"a", INT_TYPE, a2}},
        {"r", {"a", LONG_TYPE, a4}},      // four bytes: stored by the caller itself
        {"s", {"a", INT_TYPE, nullptr}},  // automatic: on the stack
    };
    std::string all;
    for (const auto& c : cases) {
        genCreateInstructionList();
        symbol_t* f = function(c.fname, VOID_TYPE, {c.first, {"b", CHAR_TYPE, nullptr}});
        genPrologue(f, 0);
        genEpilogue(f, 0);
        all += std::string("; ") + c.fname + "\n" + listing();
    }
    expect_golden("params", all);
}

TEST_F(GenLayer, StackVariablesAreReachedBelowTheStackPointer) {
    // Frame of 4 bytes: locals at 0..3; parameters below, counted from -1.
    type_t t = fx::make_type(INT_TYPE);
    // Helper-made symbols outside the scope, so the test frees them itself at the end.
    symbol_t* local0 = fx::make_symbol("l0", t);
    symbol_t* local2 = fx::make_symbol("l2", t);
    symbol_t* param = fx::make_symbol("pa", t);
    free_type(&t);
    local0->offset = 0;
    local2->offset = 2;
    param->offset = -3;  // an int, the first parameter
    symbol_t* f = function("stk", VOID_TYPE);
    genPrologue(f, 4);
    genLoadStackVariable(local0, 0);  // k = -4
    genLoadStackVariable(local2, 1);  // k = -1
    genLoadStackVariable(param, 1);   // k = -3 + 1 - 4 + 1 = -5: the byte just below the frame
    genEpilogue(f, 4);
    std::string all = "; frame 4\n" + listing();
    // A frame of 3 with the last byte of a local at its top: k = 0, no ADDLW.
    genCreateInstructionList();
    genPrologue(f, 3);
    genLoadStackVariable(local2, 1);
    genEpilogue(f, 3);
    expect_golden("stack", all + "; frame 3\n" + listing());
    fx::free_symbol(local0);
    fx::free_symbol(local2);
    fx::free_symbol(param);
}

// A 256-byte frame is refused: the error count rises by exactly one, and the message naming the
// function and the size goes to stdout.
TEST_F(GenLayer, FrameLargerThanTheStackPointerCanStepIsAnError) {
    symbol_t* f = function("huge", VOID_TYPE);
    unsigned before = get_error_count();
    testing::internal::CaptureStdout();
    genPrologue(f, 256);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(get_error_count(), before + 1);
    EXPECT_NE(out.find("'huge' need 256 bytes"), std::string::npos) << out;
    // The epilogue still runs with the same size, pairing the prologue as in every other test.
    genEpilogue(f, 256);
}

// ---------------------------------------------------------------------------
// Interrupt functions.

TEST_F(GenLayer, InterruptFunctionSavesTheContextAndReturnsWithRETFIE) {
    // The name is registered before the function symbol and prologue exist; the 2-byte frame needs
    // cleanup until the epilogue clears it.
    setInterruptFunction("isr");
    symbol_t* f = function("isr", VOID_TYPE);
    symbol_t* counter = banked("ticks", GPR_BANK, 2);
    genPrologue(f, 2);
    EXPECT_TRUE(genCurrentFunctionNeedsStackCleanup());
    load(counter);
    genEpilogue(f, 2);
    EXPECT_FALSE(genCurrentFunctionNeedsStackCleanup());
    expect_golden("interrupt", listing());

    std::vector<instruction_t*> v = records();
    // The context array is declared as "<function>_context", and its reference flag is left at 0.
    auto decl = std::find_if(v.begin(), v.end(), [](instruction_t* r) { return r->type == DECLARATION; });
    ASSERT_NE(decl, v.end()) << "the context array is declared with the function";
    EXPECT_STREQ((*decl)->data.decl.symbol->name, "isr_context");
    EXPECT_EQ((*decl)->data.decl.symbol->reference_flag, 0);
}

// The warning is counted across the epilogue alone, so it is raised there after the body's CALL to
// helper has been seen.
TEST_F(GenLayer, InterruptFunctionThatCallsOutIsWarnedAbout) {
    setInterruptFunction("isr_calls");
    symbol_t* f = function("isr_calls", VOID_TYPE);
    symbol_t* g = function("helper", VOID_TYPE);
    genPrologue(f, 0);
    jump(CALL, g, 0, RELOCT_CALL);
    unsigned before = get_warning_count();
    testing::internal::CaptureStdout();
    genEpilogue(f, 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(get_warning_count(), before + 1);
    EXPECT_NE(out.find("interrupt function 'isr_calls' calls other code"), std::string::npos) << out;
}

// The library registers an interrupt function saves: the register operand
// of each MOVFP reg, WREG after its RETFIE, in order, and of each MOVWF reg
// before it.  Also the context array's size.
struct library_moves {
    // saved: the math registers read back after RETFIE; restored: those written before it.
    // context_bytes: the element count of the declared context array. prologue_jumps_to_save:
    // whether the label targeted by the first GOTO appears after RETFIE.
    std::vector<std::string> saved, restored;
    uint32_t context_bytes = 0;
    bool prologue_jumps_to_save = false;
};

TEST_F(GenLayer, InterruptFunctionThatCallsTheMathLibrarySavesAllItsRegisters) {
    // Builds one interrupt function that either calls a multiply routine or names the single
    // register BARGB1, then scans its records. Neither form may add a warning.
    auto moves = [this](const char* name, bool call) {
        setInterruptFunction(name);
        symbol_t* f = function(name, VOID_TYPE);
        genPrologue(f, 0);
        if (call)
            genCallMathRoutine("FXM1616U", nullptr);
        else
            genMovpf(WREGsym, genMathRegister("BARGB1"), 0);  // names one register only
        testing::internal::CaptureStdout();
        const unsigned warnings = get_warning_count();
        genEpilogue(f, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(get_warning_count(), warnings) << "library calls are no calls to warn about: " << out;

        library_moves m;
        bool after_retfie = false;
        symbol_t* save_label = nullptr;
        for (instruction_t* r : records()) {
            if (r->type == DECLARATION) {
                m.context_bytes = get_first_declarator(r->data.decl.symbol->declarator_list)->ecount;
                continue;
            }
            // Checked before the non-instruction skip, because labels are not INSTRUCTION records.
            if (r->type == LABEL && r->data.label == save_label) m.prologue_jumps_to_save = after_retfie;
            if (r->type != INSTRUCTION) continue;
            const auto& ins = r->data.ins;
            // Only the first GOTO is taken as the prologue's jump.
            if (!save_label && ins.opcode == GOTO) save_label = ins.operand[0].data.variable.symbol;
            if (ins.opcode == RETFIE) after_retfie = true;
            const operand_t& op = ins.operand[0];
            // Operands that are literals, have no symbol, or are not math registers (index below
            // 0) are ignored.
            if (op.type != VARIABLE_OPERAND || !op.data.variable.symbol ||
                mathRegisterIndex(op.data.variable.symbol->name) < 0)
                continue;
            if (after_retfie && ins.opcode == MOVFP) m.saved.push_back(op.data.variable.symbol->name);
            if (!after_retfie && ins.opcode == MOVWF) m.restored.push_back(op.data.variable.symbol->name);
        }
        return m;
    };

    // A routine may change any of the library's registers.
    library_moves all = moves("isr_mul", true);
    std::vector<std::string> every;
    // With a library call, every register is expected in index order on both sides, and the
    // context grows by the register count.
    for (int i = 0; i < mathRegisterCount(); ++i) every.push_back(mathRegisterName(i));
    EXPECT_TRUE(all.prologue_jumps_to_save);
    EXPECT_EQ(all.saved, every);
    EXPECT_EQ(all.restored, every);
    EXPECT_EQ(all.context_bytes, static_cast<uint32_t>(GEN_INTERRUPT_CONTEXT_SIZE + mathRegisterCount()));

    // A new list, so the second function's scan sees only its own records.
    genCreateInstructionList();
    // Without a call, only the registers the body names.
    library_moves one = moves("isr_one", false);
    EXPECT_TRUE(one.prologue_jumps_to_save);
    EXPECT_EQ(one.saved, std::vector<std::string>{"BARGB1"});
    EXPECT_EQ(one.restored, std::vector<std::string>{"BARGB1"});
    EXPECT_EQ(one.context_bytes, static_cast<uint32_t>(GEN_INTERRUPT_CONTEXT_SIZE + 1));
}

TEST_F(GenLayer, InterruptFunctionRestoresPCLATHFromItsShadow) {
    setInterruptFunction("isr_far");
    symbol_t* f = function("isr_far", VOID_TYPE);
    genPrologue(f, 0);
    genCallMathRoutine("FXD0808U", nullptr);  // writes the shadow itself
    genEpilogue(f, 0);
    // No PCLATH is read at entry (the vector's jump has changed it); the
    // shadow is kept in the context around the function's own writes, and
    // PCLATH comes back from the shadow.
    std::vector<std::string> pclath;
    // Keeps the moves whose destination is PCLATH+0 or _intsave+3, or whose source is _intsave+3,
    // rendered as "opcode source destination" in list order.
    for (instruction_t* r : records()) {
        if (r->type != INSTRUCTION) continue;
        const auto& ins = r->data.ins;
        auto name = [&](int i) -> std::string {
            const operand_t& o = ins.operand[i];
            if (o.type != VARIABLE_OPERAND || !o.data.variable.symbol) return "";
            return std::string(o.data.variable.symbol->name) + "+" + std::to_string(o.data.variable.offset);
        };
        const std::string to = name(1);
        if (to == "PCLATH+0" || to == "_intsave+3" || name(0) == "_intsave+3")
            pclath.push_back(std::string(getInstName(ins.opcode)) + " " + name(0) + " " + to);
    }
    EXPECT_EQ(pclath, (std::vector<std::string>{
                          "MOVPF _intsave+3 isr_far_context+8",  // entry: keep the shadow
                          "MOVFP WREG+0 _intsave+3",             // the call: shadow first
                          "MOVFP WREG+0 PCLATH+0",
                          "MOVFP isr_far_context+8 _intsave+3",  // exit: the shadow back
                          "MOVFP _intsave+3 PCLATH+0",           // and PCLATH from it
                      }));
}

// ---------------------------------------------------------------------------
// Completion pass.

TEST_F(GenLayer, JumpsToGeneratedLabelsBecomeJumpsIntoTheFunction) {
    // Jumps to labels whose names begin "##", and target-less jumps, must be rewritten as the
    // function symbol plus a word offset; the named label "out" must stay as it is.
    symbol_t* f = function("jumps", VOID_TYPE);
    symbol_t* gen = label("##label_end");
    symbol_t* user = label("out");
    genPrologue(f, 0);
    instruction_t* forward = jump(GOTO, gen, 0, RELOCT_GOTO);   // word 0
    // A null target with offset 3 at word 1 is expected to become jumps+4 (1 + 3). The CALL at
    // word 3 with -2 becomes jumps+1 (3 - 2).
    instruction_t* skip = jump(GOTO, nullptr, 3, RELOCT_GOTO);  // word 1: three words on
    instruction_t* to_user = jump(GOTO, user, 0, RELOCT_GOTO);
    instruction_t* back = jump(CALL, nullptr, -2, RELOCT_CALL);  // word 3
    while (genGetNextOffset() < 17) add_instruction(NOP, nullptr);
    genLabel(gen);
    genLabel(user);
    genEpilogue(f, 0);
    genPatchInstructionList(f);

    const auto& target = [](instruction_t* r) { return r->data.ins.operand[0].data.variable; };
    EXPECT_EQ(target(forward).symbol, f);
    EXPECT_EQ(target(forward).offset, 17);
    EXPECT_EQ(target(skip).symbol, f);
    EXPECT_EQ(target(skip).offset, 4);
    EXPECT_EQ(target(to_user).symbol, user) << "named labels reach the object file";
    EXPECT_EQ(target(back).symbol, f);
    EXPECT_EQ(target(back).offset, 1);
    // Only the target changes; the relocation kind is kept.
    EXPECT_EQ(target(forward).reloc, RELOCT_GOTO);
    expect_golden("patched", listing());
}

// ---------------------------------------------------------------------------
// Predefined symbols and failures.

TEST_F(GenLayer, PredefinedRegistersAreKnownExternals) {
    // Each predefined register is expected to be an extern in a known SFR bank, and to be the same
    // symbol that get_globalsym returns for its name.
    for (symbol_t* s : {INDF0sym, PCLsym, WREGsym, TBLPTRsym, PRODsym, PRODHsym}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->storage_class, EXTERN_CLASS) << s->name;
        EXPECT_TRUE(s->knowBank && s->bank_type == SFR_BANK) << s->name;
        EXPECT_EQ(get_globalsym(s->name), s);
    }
    EXPECT_EQ(SizeofSymbol(TBLPTRsym), 2u);
    EXPECT_EQ(SizeofSymbol(PRODLsym), 1u);
    EXPECT_EQ(PCLsym->qualifier, VOLATILE_SQUAL);
    EXPECT_EQ(FSR0sym->qualifier, NO_SQUAL);
    // "main" is expected among the initialised globals, as a function symbol.
    symbol_t* m = get_globalsym("main");
    EXPECT_TRUE(is_symbol_function(m));
}

// An unknown system global throws compile_abort_tag, after printing an internal error numbered 999
// to stdout.
TEST_F(GenLayer, AMissingSystemGlobalIsAnInternalError) {
    testing::internal::CaptureStdout();
    EXPECT_THROW(get_globalsym("_no_such_thing"), compile_abort_tag);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("999: -internal- system global '_no_such_thing' not resolved"), std::string::npos) << out;
}

using GenLayerDeath = GenLayer;

TEST_F(GenLayerDeath, InconsistenciesStopWithTheirCondition) {
    // The threadsafe style runs each death statement in a re-executed child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Diagnostics go to the console; the death test reads the error stream.
    const auto dies = [](auto f) {
        dup2(2, 1);
        f();
    };
    // Three inconsistencies, each expected to exit with code 1: a null label, a prologue for a
    // non-function symbol, and an inline block whose record is a DECLARATION, which fails the
    // LABEL check.
    EXPECT_EXIT(dies([] { genLabel(nullptr); }), ::testing::ExitedWithCode(1), "Assertion failed: lsym != nullptr");
    symbol_t* not_a_function = var("plain");
    EXPECT_EXIT(dies([&] { genPrologue(not_a_function, 0); }), ::testing::ExitedWithCode(1),
                "Assertion failed: decl && decl->type == FUNCTION_DECLARATOR");
    list_t* block = list_create(sizeof(instruction_t));
    static_cast<instruction_t*>(list_append(block))->type = DECLARATION;
    EXPECT_EXIT(dies([&] { genInlineAsm(block); }), ::testing::ExitedWithCode(1),
                "Assertion failed: src->type == LABEL");
    // The block was only read by the child processes; the parent still owns it and frees it.
    list_free(block, nullptr);
}

}  // namespace
