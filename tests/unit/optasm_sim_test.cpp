// The assembly-level branch and bank-load optimiser, on small instruction
// lists written in assembler syntax: golden listings before and after
// (unit/golden/optasm/), and the same lists executed on the simulator core
// before and after, which must end in the same state.
//
// After a deliberate change, refresh the listings with
//     bash scripts/refresh-golden.sh
// and read the diff before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "golden.h"
#include "codegen/genbranch.h"
#include "codegen/genlayer.h"
#include "codegen/genzk.h"
#include "driver/cerror.h"
#include "driver/main.h"
#include "preprocessor/scan.h"
#include "driver/pipeline.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "instruction-set/instset.h"
#include "optimiser/optasm.h"
#include "simcore.h"
#include "tests/unit/frontend_fixtures.h"

namespace {

// Tests the assembly-level optimiser on small functions written as assembler text. The OptAsm
// fixture declares a function, a callee and some data symbols, and builds instruction lists from
// text through make, assemble and operand. It then optimises a list with chosen option flags and
// checks the opcodes left and a golden listing. Sim encodes the same list for a simulated core,
// adds a callee and a caller stub, and runs it so that the results before and after optimising can
// be compared. TearDown clears the global option flags and the label numbering, so each test
// starts from the same state.
void expect_golden(const std::string& name, const std::string& text) { expect_golden_listing("optasm", name, text); }

// Walks every enumeration value from ADDLW through PAGESEL and compares its printed name. An
// unknown name records a non-fatal failure and yields NOP, so the rest of the list still gets
// built.
inst_type_t opcode_named(const std::string& name) {
    for (int t = ADDLW; t <= PAGESEL; ++t)
        if (name == getInstName(static_cast<inst_type_t>(t))) return static_cast<inst_type_t>(t);
    ADD_FAILURE() << "no instruction " << name;
    return NOP;
}

// The two global option switches that optimise sets; zero means off, so a default value turns both
// off.
struct flags_t {
    int branches = 0;
    int unreachable = 0;
};

class OptAsm : public ::testing::Test {
protected:
    // Both function symbols are looked up or declared in SetUp; fsym is the function that every
    // list is built as.
    symbol_t* fsym = nullptr;
    symbol_t* callee = nullptr;
    // Data symbols by name, used both to resolve operands and by Sim to lay out data memory.
    std::map<std::string, symbol_t*> vars;

    void SetUp() override {
        yyfilename = "t.c";
        // TearDown sets ZK121 again because several cases switch to ZK101.
        intSetProcessor(ZK121);
        intEnterFunctionScope();
        init_codegen();
        fsym = function("f");
        callee = function("callee");
        // Data of unknown bank, of a known GPR bank, and one placed among
        // the core registers by a section pragma.
        for (const char* n : {"x", "y", "z", "out", "done", "count"}) vars[n] = var(n);
        // A variable whose bank is known to be GPR bank 2, used by the case where the single-bank
        // processor drops GPR BANKSELs.
        vars["g2"] = var("g2", true, GPR_BANK, 2);
        vars["core"] = var("core", true, SFR_BANK, 0);
        // A list has to exist before the first make, which frees the current list before creating
        // a new one.
        genCreateInstructionList();
        genlineno = 1;
    }
    void TearDown() override {
        genFreeInstructionList();
        // The flags are global, so clearing them stops one test's options from affecting the next
        // test.
        set_branch_optimizations_flag(0);
        set_remove_unreachable_code_flag(0);
        intSetProcessor(ZK121);
        intEndFunctionScope();
        // Label numbers and symbols start afresh for the next test's golden text.
        tavcc_reset();
    }

    // Reuses an existing global of that name, so calling it twice declares nothing new; otherwise
    // it declares a void function and frees the temporary type.
    static symbol_t* function(const char* name) {
        symbol_t* s = intLookupGlobal(name);
        if (s) return s;
        type_t t = fx::make_type(VOID_TYPE, {fx::fn()});
        s = intVariable(name, &t, 1, 1);
        free_type(&t);
        return s;
    }
    // An existing global is reused, but its bank fields are always overwritten. A later call with
    // other bank details therefore changes the symbol for every user.
    static symbol_t* var(const char* name, bool know = false, bank_t kind = UNKNOWN_BANK, unsigned bank = 0) {
        symbol_t* s = intLookupGlobal(name);
        if (!s) {
            type_t t = fx::make_type(UNSIGNED_CHAR_TYPE, {}, RAM_LOCATION, NEAR_RANGE);
            t.storage_class = STATIC_CLASS;
            s = intVariable(name, &t, 1, 0);
            free_type(&t);
        }
        s->knowBank = know;
        s->bank_type = kind;
        s->bankNum = bank;
        return s;
    }

    // Resolution order is f, then callee, then the fixture's variables, then any other global such
    // as BSR or WREG, and last a label of that name. A name like "L1" therefore becomes a label
    // operand.
    symbol_t* name_to_symbol(const std::string& n) {
        if (n == "f") return fsym;
        if (n == "callee") return callee;
        auto v = vars.find(n);
        if (v != vars.end()) return v->second;
        if (symbol_t* g = intLookupGlobal(n.c_str())) return g;  // a core register
        return intLabel(n.c_str());
    }

    // One operand: a number, "$+k" (words from this instruction), or a name
    // with an optional "+k".
    void operand(instruction_t* r, int i, std::string text) {
        const inst_type_t op = r->data.ins.opcode;
        // GOTO gets a jump relocation, CALL and LCALL a call relocation, and every other opcode a
        // file-register relocation; a "$" or named operand carries it.
        const int32_t reloc = op == GOTO ? RELOCT_GOTO : op == CALL || op == LCALL ? RELOCT_CALL : RELOCT_F;
        // A leading digit or minus sign makes a literal, and strtol with base 0 accepts both "5"
        // and "0x0C". "$-2" starts with '$', so it is not taken as a literal.
        if (isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-') {
            set_literal_operand(r, i, static_cast<int32_t>(strtol(text.c_str(), nullptr, 0)));
            return;
        }
        int32_t off = 0;
        // The search starts at index 1 so that a sign in the first position is not taken as an
        // offset. For example, "L1+1" gives offset 1 and name "L1", "$-2" gives offset -2 and name
        // "$", and "FSR1+1" gives FSR1 with offset 1.
        const size_t plus = text.find_first_of("+-", 1);
        if (plus != std::string::npos) {
            off = static_cast<int32_t>(strtol(text.c_str() + plus, nullptr, 0));
            text = text.substr(0, plus);
        }
        // A null symbol means relative to this instruction; Sim::address uses the instruction's
        // own offset as the base for it.
        if (text == "$")
            set_variable_operand(r, i, nullptr, off, reloc);
        else if (text == "hi")  // the high byte of the callee's address
            set_variable_operand(r, i, callee, off, RELOCT_HIGH);
        else
            set_variable_operand(r, i, name_to_symbol(text), off, reloc);
    }

    // Appends the lines of `code` to the list: "name:" is a label, "asm"
    // before an instruction marks it as inline assembly.
    void assemble(const std::string& code) {
        // Each line is split into words; blank lines are skipped and a trailing colon makes a
        // label. For example, "BTFSC x, 3" gives operand 0 as variable x and operand 1 as literal
        // 3.
        std::istringstream lines(code);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word;
            if (!(words >> word)) continue;
            if (word.back() == ':') {
                add_label(intLabel(word.substr(0, word.size() - 1).c_str()), nullptr);
                continue;
            }
            bool user = false;
            if (word == "asm") {
                user = true;
                // The word after "asm" is the opcode, so "asm MOVLW 5" yields a MOVLW flagged as
                // user assembly.
                words >> word;
            }
            instruction_t* r = add_instruction(opcode_named(word), nullptr);
            r->user_assembly_flag = user;
            std::string rest;
            std::getline(words, rest);
            std::istringstream ops(rest);
            int i = 0;
            // Operands are split on commas and trimmed, and pieces left empty are dropped, so
            // operand numbers count only the non-empty pieces.
            for (std::string o; std::getline(ops, o, ',');) {
                o.erase(0, o.find_first_not_of(" \t"));
                // For a piece that was all blanks, the first erase already cleared it, and this
                // erase with npos plus one (zero) leaves it empty.
                o.erase(o.find_last_not_of(" \t") + 1);
                if (!o.empty()) operand(r, i++, o);
            }
        }
    }

    // A whole function: begin, the code, end, patched as the code
    // generator leaves it.
    void make(const std::string& code) {
        // The old list is discarded, so each call builds a complete function on its own.
        genFreeInstructionList();
        genCreateInstructionList();
        // The function-begin entry comes first; optimise reads fsym from this first entry.
        add_functionbegin(fsym);
        assemble(code);
        add_functionend(fsym);
        // Patching runs last, leaving the list as the code generator leaves a function, before any
        // listing, optimising or simulation.
        genPatchInstructionList(fsym);
    }

    static std::string listing() {
        // s_dump_assembly prints to stdout; the captured text is what goes into the golden
        // listings.
        testing::internal::CaptureStdout();
        s_dump_assembly(genGetInstructionList());
        return testing::internal::GetCapturedStdout();
    }

    // Both flags are set before the call because the optimiser reads them globally. An empty list
    // passes a null function.
    static void optimise(flags_t fl) {
        set_branch_optimizations_flag(fl.branches);
        set_remove_unreachable_code_flag(fl.unreachable);
        genOptimizeAssembly(genGetInstructionList()
                                ? static_cast<instruction_t*>(list_first(genGetInstructionList()))->data.func.fsym
                                : nullptr);
    }

    // The k-th instruction of the list.
    static instruction_t* nth(unsigned k) {
        // Only INSTRUCTION entries count, so labels and function markers are skipped; k is
        // zero-based, and running out records a failure and returns null.
        for (auto* r = static_cast<instruction_t*>(list_first(genGetInstructionList())); r;
             r = static_cast<instruction_t*>(list_next(r)))
            if (r->type == INSTRUCTION && k-- == 0) return r;
        ADD_FAILURE() << "too few instructions";
        return nullptr;
    }

    // Opcode names in list order, ignoring labels; most cases compare this sequence rather than
    // operands.
    static std::vector<std::string> opcodes() {
        std::vector<std::string> v;
        for (auto* r = static_cast<instruction_t*>(list_first(genGetInstructionList())); r;
             r = static_cast<instruction_t*>(list_next(r)))
            if (r->type == INSTRUCTION) v.push_back(getInstName(r->data.ins.opcode));
        return v;
    }
};

// ---------------------------------------------------------------------------
// Before and after, side by side in one golden file.

struct edge_t {
    // Names the case, both in failure messages and as a comment line in the golden text.
    const char* name;
    flags_t flags;
    // The processor to set before building; ZK101 is used where the case needs a single GPR bank.
    proc_type_t proc;
    const char* code;
    std::vector<std::string> after;  // the opcodes left
};

// kLoads turns both flags off, kBranches turns on only branch optimisation, kUnreachable turns on
// only unreachable-code removal, and kAll turns on both.
const flags_t kLoads{};
const flags_t kBranches{1, 0};
const flags_t kUnreachable{0, 1};
const flags_t kAll{1, 1};

// The cases run in this order within one test, and each adds a section to a single golden file, so
// reordering or renaming them changes that file.
const std::vector<edge_t> kEdges = {
    {"the same literal twice: the second goes; after a label it stays",
     kLoads,
     ZK121,
     "MOVLW 5\nMOVLW 5\nMOVWF x\nL1:\nMOVLW 5\nMOVWF y\nRETURN",
     {"MOVLW", "MOVWF", "MOVLW", "MOVWF", "RETURN"}},
    {"arithmetic on a known WREG",
     kLoads,
     ZK121,
     "MOVLW 5\nADDLW 1\nMOVLW 6\nMOVWF x\nSUBLW 10\nMOVLW 4\nANDLW 0x0C\nMOVLW 5\nRETURN",
     {"MOVLW", "ADDLW", "MOVWF", "SUBLW", "ANDLW", "MOVLW", "RETURN"}},
    {"bits of BSR: known as 0x01, MOVLB 1 goes, MOVLB 0x0F stays",
     kLoads,
     ZK121,
     "CLRF BSR, 1\nBSF BSR, 0\nMOVLB 1\nMOVLB 0x0F\nRETURN",
     {"CLRF", "BSF", "MOVLB", "RETURN"}},
    {"the halves of BSR are tracked apart",
     kLoads,
     ZK121,
     "MOVLR 3\nMOVLB 1\nMOVLR 3\nMOVLB 2\nRETURN",
     {"MOVLR", "MOVLB", "MOVLB", "RETURN"}},
    {"one GPR bank: every MOVLR and GPR BANKSEL goes, other selections stay",
     kLoads,
     ZK101,
     "MOVLR 2\nBANKSEL g2\nBANKSEL x\nMOVLB 1\nRETURN",
     {"BANKSEL", "MOVLB", "RETURN"}},
    {"BANKSEL of the same variable twice; a MOVLR between keeps both",
     kLoads,
     ZK121,
     "BANKSEL x\nBANKSEL x\nMOVWF x\nMOVLR 0\nBANKSEL x\nBANKSEL y\nRETURN",
     {"BANKSEL", "MOVWF", "MOVLR", "BANKSEL", "BANKSEL", "RETURN"}},
    {"what a register loses: calls, indirect writes, writes by address",
     kLoads,
     ZK121,
     "MOVLW 5\nCALL callee\nMOVLW 5\nMOVWF INDF0\nMOVLW 5\nMOVLB 1\nMOVPF x, 0x0F\nMOVLB 1\n"
     "MOVLW 7\nCLRF FSR1+1, 1\nMOVLW 7\nMOVWF core\nMOVLW 7\nMOVLB 2\nBTG BSR, 0\nMOVLB 2\n"
     "MOVLW 9\nINCF WREG, 1\nMOVLW 9\nMOVLW 9\nMOVWF x\nMOVPF WREG, y\nADDWF x, 1\nMOVLW 9\nRETURN",
     {"MOVLW", "CALL",  "MOVLW", "MOVWF", "MOVLW", "MOVLB", "MOVPF", "MOVLB", "MOVLW", "CLRF",  "MOVLW", "MOVWF",
      "MOVLW", "MOVLB", "BTG",   "MOVLB", "MOVLW", "INCF",  "MOVLW", "MOVWF", "MOVPF", "ADDWF", "RETURN"}},
    {"a CLRF that also clears WREG stays unless WREG is 0 as well",
     kLoads,
     ZK121,
     "MOVLB 0\nMOVLR 0\nCLRF BSR, 0\nCLRF BSR, 0\nMOVLW 3\nCLRF x, 0\nCLRF WREG, 1\nSETF WREG, 1\nSETF WREG, 0\nRETURN",
     {"MOVLB", "MOVLR", "CLRF", "MOVLW", "CLRF", "SETF", "RETURN"}},
    {"the instruction after a skip is never deleted",
     kLoads,
     ZK101,
     "BTFSC x, 0\nMOVLR 1\nMOVWF y\nMOVLR 1\nRETURN",
     {"BTFSC", "MOVLR", "MOVWF", "RETURN"}},
    {"inline assembly is never deleted",
     kLoads,
     ZK121,
     "MOVLW 5\nasm MOVLW 5\nMOVLW 5\nRETURN",
     {"MOVLW", "MOVLW", "RETURN"}},
    {"a bit test over a short jump is inverted",
     kBranches,
     ZK121,
     "BTFSC x, 3\nGOTO $+2\nINCF y, 1\nBTFSS x, 4\nGOTO $+2\nDECF y, 1\nRETURN",
     {"BTFSS", "INCF", "BTFSC", "DECF", "RETURN"}},
    {"no inversion when a skip passes over the test or something jumps to the GOTO",
     kBranches,
     ZK121,
     "CPFSEQ z\nBTFSC x, 3\nGOTO $+2\nINCF y, 1\nBTFSC x, 2\nL1:\nGOTO $+2\nINCF y, 1\nDECFSZ z, 1\nGOTO L1\nRETURN",
     {"CPFSEQ", "BTFSC", "GOTO", "INCF", "BTFSC", "GOTO", "INCF", "DECFSZ", "GOTO", "RETURN"}},
    {"jumps to returns become returns, jumps to jumps are shortened",
     kBranches,
     ZK121,
     "BTFSC x, 0\nGOTO L1\nBTFSC x, 1\nGOTO L2\nGOTO L3\nL1:\nRETURN\nL2:\nRETLW 4\nL3:\nGOTO L4\nL4:\nGOTO L5\n"
     "L5:\nGOTO L6\nL6:\nINCF y, 1\nRETURN",
     {"BTFSC", "RETURN", "BTFSC", "RETLW", "GOTO", "RETURN", "RETLW", "GOTO", "GOTO", "GOTO", "INCF", "RETURN"}},
    {"a jump of inline assembly keeps its target",
     kBranches,
     ZK121,
     "asm GOTO L1\nNOP\nL1:\nRETURN",
     {"GOTO", "NOP", "RETURN"}},
    {"unreachable code goes, its labels stay; a dead chain goes one block a round",
     kUnreachable,
     ZK121,
     "GOTO L3\nMOVLW 1\nGOTO L1\nL1:\nMOVLW 2\nGOTO L2\nL2:\nMOVWF y\nRETURN\nL3:\nRETURN\nasm NOP\nRETURN",
     {"GOTO", "RETURN", "NOP"}},
    {"a dead loop keeps its code", kUnreachable, ZK121, "RETURN\nL1:\nINCF x, 1\nGOTO L1", {"RETURN", "INCF", "GOTO"}},
    {"every jump-table entry stays, PCL named or addressed",
     kUnreachable,
     ZK121,
     "MOVFP x, WREG\nADDLW 3\nADDWF PCL, 0\nBTFSC ALUSTA, 0\nINCF PCLATH, 1\nMOVWF PCL\nGOTO L0\nGOTO L1\n"
     "GOTO L2\nL0:\nINCF y, 1\nL1:\nINCF y, 1\nL2:\nMOVFP x, WREG\nADDWF 2, 1\nRETLW 1\nRETLW 2\nRETLW 3\n"
     "NOP",
     {"MOVFP", "ADDLW", "ADDWF", "BTFSC", "INCF", "MOVWF", "GOTO", "GOTO", "GOTO", "INCF", "INCF", "MOVFP", "ADDWF",
      "RETLW", "RETLW", "RETLW"}},
    {"a table entry stays a jump, even to a return; it may skip a jump",
     kAll,
     ZK121,
     "MOVFP x, WREG\nMOVWF PCL\nGOTO L0\nGOTO L1\nL0:\nRETLW 1\nL1:\nGOTO L2\nL2:\nRETLW 2",
     {"MOVFP", "MOVWF", "GOTO", "GOTO", "RETLW", "GOTO", "RETLW"}},
    {"the indirect-call stub survives, and its CALL names a label",
     kAll,
     ZK121,
     "MOVLR 0\nMOVWF x\nMOVLR 0\nMOVFP y, WREG\nGOTO $+3\nMOVFP FSR1, PCLATH\nMOVWF PCL\nCALL $-2\nMOVWF z\n"
     "RETURN",
     {"MOVLR", "MOVWF", "MOVFP", "GOTO", "MOVFP", "MOVWF", "CALL", "MOVWF", "RETURN"}},
};

// The register addresses the optimiser reasons with are the machine's.
TEST_F(OptAsm, PredefinedRegistersSitAtTheMachinesAddresses) {
    // TBLPTR and PROD are expected at the same addresses as their low bytes, TBLPTRL and PRODL.
    const std::pair<symbol_t*, int> regs[] = {
        {INDF0sym, SIM_INDF0},   {FSR0sym, SIM_FSR0},      {PCLsym, SIM_PCL},         {PCLATHsym, SIM_PCLATH},
        {ALUSTAsym, SIM_ALUSTA}, {T0STAsym, SIM_T0STA},    {CPUSTAsym, SIM_CPUSTA},   {INTSTAsym, SIM_INTSTA},
        {INDF1sym, SIM_INDF1},   {FSR1sym, SIM_FSR1},      {WREGsym, SIM_WREG},       {TMR0Lsym, SIM_TMR0L},
        {TMR0Hsym, SIM_TMR0H},   {TBLPTRsym, SIM_TBLPTRL}, {TBLPTRLsym, SIM_TBLPTRL}, {TBLPTRHsym, SIM_TBLPTRH},
        {BSRsym, SIM_BSR},       {PRODsym, SIM_PRODL},     {PRODLsym, SIM_PRODL},     {PRODHsym, SIM_PRODH},
    };
    for (const auto& [sym, address] : regs) {
        // ASSERT ends the test before sym->name would be read through a null symbol.
        ASSERT_NE(sym, nullptr);
        EXPECT_EQ(genRegisterAddress(sym), address) << sym->name;
    }
    // A variable placed in the core area by a pragma is not one of them.
    EXPECT_EQ(genRegisterAddress(vars["core"]), -1);
    // Neither an ordinary variable nor a null symbol has a register address; both give -1.
    EXPECT_EQ(genRegisterAddress(vars["x"]), -1);
    EXPECT_EQ(genRegisterAddress(nullptr), -1);
}

TEST_F(OptAsm, EdgeCasesBeforeAndAfter) {
    // The before and after listings of every case are collected and compared with the golden file
    // once, at the end.
    std::string all;
    for (const edge_t& e : kEdges) {
        // The processor is set before make so that the case is built for it; TearDown restores
        // ZK121 afterwards.
        intSetProcessor(e.proc);
        make(e.code);
        const std::string before = listing();
        optimise(e.flags);
        EXPECT_EQ(opcodes(), e.after) << e.name;
        // Each section holds the case name, "before", the listing, "after" and the new listing,
        // each prefixed by "; ".
        all += std::string("; ") + e.name + "\n; before\n" + before + "; after\n" + listing() + "\n";
    }
    expect_golden("edges", all);
}

TEST_F(OptAsm, BranchesAndUnreachableCodeStayWithoutTheirOptions) {
    // Branches and unreachable code are left alone unless asked for.
    make("BTFSC x, 3\nGOTO $+2\nINCF y, 1\nGOTO L1\nMOVLW 1\nL1:\nRETURN");
    // The whole listing must match, including the GOTO $+2 and the MOVLW that stands after GOTO
    // L1.
    const std::string before = listing();
    optimise(kLoads);
    EXPECT_EQ(listing(), before);
}

// On ZK101 every MOVLR 1 is deleted. The words were MOVLR 0, GOTO 1, MOVLR 2, L1: MOVLR 3, NOP 4,
// GOTO L1+1 5, GOTO L1 6, RETURN 7, and they become GOTO 0, NOP 1, GOTO 2, GOTO 3, RETURN 4. A
// target that named a deleted word moves to the next surviving word.
TEST_F(OptAsm, DeletionsMoveJumpTargetsAndLabels) {
    // A target before and after each deletion, on the function and on a
    // label; the first instruction of the function goes too.
    intSetProcessor(ZK101);
    make("MOVLR 1\nGOTO $+3\nMOVLR 1\nL1:\nMOVLR 1\nNOP\nGOTO L1+1\nGOTO L1\nRETURN");
    optimise(kLoads);
    EXPECT_EQ(opcodes(), (std::vector<std::string>{"GOTO", "NOP", "GOTO", "GOTO", "RETURN"}));
    const operand_t& first = nth(0)->data.ins.operand[0];
    // The "$" operand of the first GOTO is expected to have been rewritten relative to the
    // function, with offset 1, which is the NOP's new word.
    EXPECT_EQ(first.data.variable.symbol, fsym);
    EXPECT_EQ(first.data.variable.offset, 1) << "GOTO $+3 from word 1 reached the NOP";
    symbol_t* l1 = intLabel("L1");
    // L1 stood on the deleted MOVLR at word 3 and now stands on the NOP at word 1.
    EXPECT_EQ(l1->offset, 1);
    const operand_t& third = nth(2)->data.ins.operand[0];
    EXPECT_EQ(third.data.variable.symbol, l1);
    EXPECT_EQ(third.data.variable.offset, 0) << "L1+1 was the NOP, now at L1";
    EXPECT_EQ(nth(3)->data.ins.operand[0].data.variable.offset, 0);
    // The function-end entry follows RETURN at word 4, so its offset is 5.
    EXPECT_EQ(static_cast<instruction_t*>(list_last(genGetInstructionList()))->offset, 5u) << "the end";
}

TEST_F(OptAsm, AJumpToALabelMissingFromTheListIsReported) {
    // The label is created but never added to the list, so the GOTO names a label that has no
    // place in it.
    symbol_t* elsewhere = intLabel("elsewhere");
    make("BTFSC x, 0\nGOTO elsewhere\nRETURN");
    elsewhere->offset = 0;
    // An internal message: the compilation stops.
    testing::internal::CaptureStdout();
    // The optimiser is expected to abort by throwing compile_abort_tag; stdout is captured so that
    // the printed message can be checked.
    EXPECT_THROW(optimise(kBranches), compile_abort_tag);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("unable to resolve label"), std::string::npos) << out;
}

// The clean-up that runs whenever the optimiser does, without options.
TEST_F(OptAsm, TidyJumpsWithoutOptions) {
    // Only the name, code and expected opcodes are used here; the loop calls genTidyJumps directly
    // and sets neither the processor nor the flags.
    const std::vector<edge_t> cases = {
        {"a return after a return goes: a label nothing names is no way in",
         kLoads,
         ZK121,
         "INCF x, 1\nRETURN\nLret:\nRETURN",
         {"INCF", "RETURN"}},
        {"code after a jump goes up to a place something reaches; the jump is then to the next instruction",
         kLoads,
         ZK121,
         "GOTO L1\nMOVLW 1\nMOVWF y\nL1:\nRETURN",
         {"RETURN"}},
        {"a skip before a jump keeps what follows the jump",
         kLoads,
         ZK121,
         "BTFSC x, 0\nGOTO L1\nINCF y, 1\nINCF w, 1\nL1:\nINCF z, 1\nRETURN",
         {"BTFSC", "GOTO", "INCF", "INCF", "INCF", "RETURN"}},
        {"a skip over a jump past one instruction skips it with the opposite test",
         kLoads,
         ZK121,
         "BTFSC x, 0\nGOTO L1\nINCF y, 1\nL1:\nDECFSZ z, 1\nGOTO L2\nCLRF w, 1\nL2:\nINCF y, 1\nRETURN",
         {"BTFSS", "INCF", "DCFSNZ", "CLRF", "INCF", "RETURN"}},
        {"not when a skip stands before the test: it would skip the other test",
         kLoads,
         ZK121,
         "BTFSC q, 1\nBTFSS x, 0\nGOTO L1\nINCF y, 1\nL1:\nINCF z, 1\nRETURN",
         {"BTFSC", "BTFSS", "GOTO", "INCF", "INCF", "RETURN"}},
        {"a skip before a jump to the next instruction keeps the jump",
         kLoads,
         ZK121,
         "BTFSC x, 0\nGOTO L1\nL1:\nINCF y, 1\nRETURN",
         {"BTFSC", "GOTO", "INCF", "RETURN"}},
        // The loop of two jumps becomes a loop of one: the first went to
        // the next instruction.
        {"jumps to jumps take the last target, a jump to a return becomes it, a loop of jumps stays one",
         kLoads,
         ZK121,
         "BTFSC x, 0\nGOTO L1\nBTFSC x, 1\nGOTO L3\nBTFSC x, 2\nGOTO L4\nINCF y, 1\nL1:\nGOTO L2\nL3:\n"
         "RETLW 4\nL2:\nINCF z, 1\nRETURN\nL4:\nGOTO L5\nL5:\nGOTO L4",
         {"BTFSC", "GOTO", "BTFSC", "RETLW", "BTFSC", "GOTO", "INCF", "INCF", "RETURN", "GOTO"}},
        {"a jump table's entries stay, and every transfer after them",
         kLoads,
         ZK121,
         "MOVFP x, WREG\nMOVWF PCL\nGOTO L0\nGOTO L1\nL0:\nRETLW 1\nL1:\nRETLW 2\nRETURN",
         {"MOVFP", "MOVWF", "GOTO", "GOTO", "RETLW", "RETLW", "RETURN"}},
        {"a function with inline assembly is left as it is",
         kLoads,
         ZK121,
         "RETURN\nasm NOP\nRETURN\nRETURN",
         {"RETURN", "NOP", "RETURN", "RETURN"}},
    };
    for (const edge_t& e : cases) {
        make(e.code);
        // genTidyJumps runs on its own, without the option flags that optimise sets.
        genTidyJumps(fsym);
        EXPECT_EQ(opcodes(), e.after) << e.name;
    }
    // The jump that stays in the chain case goes straight to L2 (INCF z).
    make("BTFSC x, 0\nGOTO L1\nINCF y, 1\nINCF w, 1\nL1:\nGOTO L2\nNOP\nL2:\nINCF z, 1\nRETURN");
    genTidyJumps(fsym);
    ASSERT_EQ(opcodes(), (std::vector<std::string>{"BTFSC", "GOTO", "INCF", "INCF", "INCF", "RETURN"}));
    EXPECT_EQ(nth(1)->data.ins.operand[0].data.variable.symbol, fsym);
    EXPECT_EQ(nth(1)->data.ins.operand[0].data.variable.offset, 4);
}

// ---------------------------------------------------------------------------
// Executed before and after.

// Encodes the list at address 0 with data in bank 0 and the callee at
// 0x100, runs it from a CALL at 0x200 to a STOP, and returns the bytes of
// the named variables.
class Sim {
public:
    // Data addresses are given out from 0x20 in the map's name order, one byte each. For the
    // fixture's names that puts core at 0x20, count at 0x21, done at 0x22, g2 at 0x23, out at
    // 0x24, x at 0x25, y at 0x26 and z at 0x27.
    Sim(symbol_t* fsym, symbol_t* callee, const std::map<std::string, symbol_t*>& vars)
        : fsym(fsym), callee(callee), vars(vars), m(simNewMachine(simFindModel("ZK121"))) {
        unsigned a = 0x20;
        for (const auto& v : vars) data[v.second] = a++;
    }

    // A literal is used as it is. For a symbol, the base is chosen first: the instruction's own
    // offset for "$", 0 for the function, 0x100 for the callee, the data address for a variable,
    // the offset for a label, and otherwise the core table. The operand offset is then added. For
    // example, GOTO $+3 at word 1 gives 4, and "hi" gives 0x100 shifted right by 8, which is 1.
    unsigned address(const instruction_t* r, int i) {
        const operand_t& o = r->data.ins.operand[i];
        if (o.type == LITERAL_OPERAND) return static_cast<unsigned>(o.data.literal);
        const auto& v = o.data.variable;
        unsigned base;
        if (!v.symbol)
            base = r->offset;
        else if (v.symbol == fsym)
            base = 0;
        else if (v.symbol == callee)
            base = 0x100;
        else if (data.count(v.symbol))
            base = data[v.symbol];
        else if (v.symbol->type == LABEL_SYM_TYPE)
            base = static_cast<unsigned>(v.symbol->offset);
        else
            base = core(v.symbol->name);
        const unsigned a = base + static_cast<unsigned>(v.offset);
        return v.reloc == RELOCT_HIGH ? a >> 8 : a;
    }
    // A fixed table of core register addresses for the simulator; an unknown name records a
    // failure and yields 0.
    static unsigned core(const std::string& n) {
        static const std::map<std::string, unsigned> regs = {
            {"INDF0", 0x00}, {"FSR0", 0x01}, {"PCL", 0x02}, {"PCLATH", 0x03}, {"ALUSTA", 0x04},  {"INDF1", 0x08},
            {"FSR1", 0x09},  {"WREG", 0x0A}, {"BSR", 0x0F}, {"PRODL", 0x18},  {"_intsave", 0x1A}};
        auto it = regs.find(n);
        EXPECT_NE(it, regs.end()) << n;
        return it == regs.end() ? 0 : it->second;
    }
    // Builds one instruction word for the _ZK16 set, opcode first and then the operands in order;
    // at most three operands fit the setter table.
    static unsigned short word(inst_type_t op, std::vector<unsigned> ops = {}) {
        unsigned short w = 0;
        setInstType(&w, op, _ZK16);
        void (*set[])(unsigned short*, unsigned short, inst_set_t) = {setOperandOne, setOperandTwo, setOperandThree};
        for (size_t i = 0; i < ops.size(); ++i) set[i](&w, static_cast<unsigned short>(ops[i]), _ZK16);
        return w;
    }

    // `inputs` by variable name; WREG holds `w` on entry.
    std::map<std::string, unsigned> run(const std::map<std::string, unsigned>& inputs, unsigned w = 0) {
        // The machine is reset at the start of each run, so every run starts from the same state
        // apart from its inputs.
        simReset(m.get());
        unsigned pc = 0;
        for (auto* r = static_cast<instruction_t*>(list_first(genGetInstructionList())); r;
             r = static_cast<instruction_t*>(list_next(r))) {
            if (r->type != INSTRUCTION) continue;
            // The offsets from patching or optimising must match consecutive encoding from word 0;
            // otherwise targets computed from offsets would point at the wrong words.
            EXPECT_EQ(r->offset, pc);
            std::vector<unsigned> ops;
            for (int i = 0; i < INSTRUCTION_OPERANDS; ++i)
                if (r->data.ins.operand[i].type != NO_OPERAND) ops.push_back(address(r, i));
            const inst_type_t op = r->data.ins.opcode;
            // A BANKSEL becomes MOVLR 0 because every variable is placed in bank 0 here.
            simSetWord(m.get(), pc++, op == BANKSEL ? word(MOVLR, {0}) : word(op, ops));
        }
        // The callee counts its calls.
        simSetWord(m.get(), 0x100, word(INCF, {data[vars.at("count")], 1}));
        simSetWord(m.get(), 0x101, word(RETURN));
        unsigned at = 0x200;
        simSetWord(m.get(), 0x1FF, word(NOP));
        // The caller stub loads the entry value of WREG, calls the function at word 0, and stops
        // at STOP when the function returns.
        simSetWord(m.get(), at++, word(MOVLW, {w}));
        simSetWord(m.get(), at++, word(CALL, {0}));
        simSetWord(m.get(), at++, word(STOP));
        // Inputs are written by name into data memory after reset; a name missing from vars throws
        // from at.
        for (const auto& in : inputs) m->data[simDataIndex(data[vars.at(in.first)])] = static_cast<uint8_t>(in.second);
        m->pc = 0x200;
        // The cycle limit ends a program that loops forever, and the run then fails the
        // SIM_STOPPED check.
        m->cycleLimit = 10000;
        simRun(m.get());
        EXPECT_EQ(m->end, SIM_STOPPED) << m->message;
        std::map<std::string, unsigned> out;
        // Every variable is read back, not only the inputs, so any changed byte counts as a
        // different outcome.
        for (const auto& v : vars) out[v.first] = m->data[simDataIndex(data[v.second])];
        return out;
    }

    symbol_t* fsym;
    symbol_t* callee;
    std::map<std::string, symbol_t*> vars;
    // The data address given to each variable by the constructor.
    std::map<const symbol_t*, unsigned> data;
    std::unique_ptr<sim_machine_t> m;
};

// Runs the current list for every input, optimises it with `fl`, runs it
// again, and expects the same outcomes; returns the outcomes.
std::vector<std::map<std::string, unsigned>> same_before_and_after(
    Sim& run, const std::vector<std::pair<std::map<std::string, unsigned>, unsigned>>& inputs,
    const std::function<void()>& optimise) {
    // Each input pairs variable values with the entry value of WREG. The outcomes before
    // optimising are kept and returned, so callers can also check them against expected values.
    std::vector<std::map<std::string, unsigned>> before;
    for (const auto& in : inputs) before.push_back(run.run(in.first, in.second));
    optimise();
    // A mismatch reports the index of the input that differs.
    for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(run.run(inputs[i].first, inputs[i].second), before[i]) << i;
    return before;
}

// The cases come from genSwitch8 and genCase8, then case i sets out to 12 + i and jumps to done,
// and the default sets 99. With entry WREG 3, for example, case 1 runs MOVLW 13.
TEST_F(OptAsm, JumpTableOfTheSwitchEmitterRunsTheSameAfterUnreachableCodeRemoval) {
    // switch (WREG) { case 2: out = 12; case 3..5 likewise; default: out = 99; }
    genFreeInstructionList();
    genCreateInstructionList();
    add_functionbegin(fsym);
    std::vector<symbol_t*> cases;
    for (int i = 0; i < 4; ++i) cases.push_back(intLabel(("##label_case" + std::to_string(i)).c_str()));
    symbol_t* deflt = intLabel("##label_default");
    symbol_t* done = intLabel("##label_done");
    genSwitch8(5, 2, nullptr, deflt, done, 1);
    for (int i = 0; i < 4; ++i) genCase8(2 + i, cases[static_cast<size_t>(i)], 1);
    for (int i = 0; i < 4; ++i) {
        add_label(cases[static_cast<size_t>(i)], nullptr);
        assemble("MOVLW " + std::to_string(12 + i) + "\nMOVLR 0\nMOVWF out\nGOTO ##label_done");
    }
    add_label(deflt, nullptr);
    assemble("MOVLW 99\nMOVLR 0\nMOVWF out");
    add_label(done, nullptr);
    assemble("RETURN");
    add_functionend(fsym);
    genPatchInstructionList(fsym);

    Sim run(fsym, callee, vars);
    std::vector<std::pair<std::map<std::string, unsigned>, unsigned>> inputs;
    // The entry values 0 to 7 cover values below, inside and above the case range.
    for (unsigned w = 0; w < 8; ++w) inputs.push_back({{}, w});
    const auto outcomes = same_before_and_after(run, inputs, [] { optimise(kAll); });
    // For w from 2 to 5 the expected out is 10 + w, which matches 12 + i for case i = w - 2; every
    // other value gives 99.
    for (unsigned w = 0; w < 8; ++w) EXPECT_EQ(outcomes[w].at("out"), w >= 2 && w <= 5 ? 10 + w : 99u) << w;
}

// If bit 0 of x is set, the path is GOTO L1, then GOTO L3, then INCF y; if it is clear, the path
// is GOTO L2 and then L4. CPFSEQ compares z with WREG, which holds x, and when they are equal it
// skips GOTO L7, so out is incremented.
TEST_F(OptAsm, TidiedJumpsRunTheSame) {
    // y counts bits 0 and 1 of x through jumps to jumps, jumps to the next
    // instruction and dead code; a skip before a jump keeps the jump.
    make(
        "CLRF y, 1\nBTFSC x, 0\nGOTO L1\nGOTO L2\nMOVLW 7\nL1:\nGOTO L3\nL3:\nINCF y, 1\nL2:\nGOTO L4\n"
        "MOVWF out\nL4:\nBTFSS x, 1\nGOTO L5\nINCF y, 1\nL5:\nGOTO L6\nL6:\nMOVFP x, WREG\nCPFSEQ z\n"
        "GOTO L7\nINCF out, 1\nL7:\nRETURN\nL8:\nRETURN");
    Sim run(fsym, callee, vars);
    std::vector<std::pair<std::map<std::string, unsigned>, unsigned>> inputs;
    for (unsigned x : {0u, 1u, 2u, 3u})
        for (unsigned z : {x, 0x40u}) inputs.push_back({{{"x", x}, {"z", z}, {"out", 0}}, 0});
    const auto outcomes = same_before_and_after(run, inputs, [this] { genTidyJumps(fsym); });
    for (size_t i = 0; i < inputs.size(); ++i) {
        const unsigned x = inputs[i].first.at("x");
        EXPECT_EQ(outcomes[i].at("y"), (x & 1) + ((x >> 1) & 1)) << i;
        EXPECT_EQ(outcomes[i].at("out"), inputs[i].first.at("z") == x ? 1u : 0u) << i;
    }
    // The source has 19 instructions, so at least two must be removed.
    EXPECT_LT(opcodes().size(), 18u) << "the dead code and the jumps to next went";
}

// Unlike the previous switch test, a GOTO to the default follows the table, the default also jumps
// to done, and done has two RETURNs; tidying alone runs here.
TEST_F(OptAsm, JumpTableOfTheSwitchEmitterRunsTheSameAfterTidying) {
    genFreeInstructionList();
    genCreateInstructionList();
    add_functionbegin(fsym);
    std::vector<symbol_t*> cases;
    for (int i = 0; i < 4; ++i) cases.push_back(intLabel(("##label_tcase" + std::to_string(i)).c_str()));
    symbol_t* deflt = intLabel("##label_tdefault");
    symbol_t* done = intLabel("##label_tdone");
    genSwitch8(5, 2, nullptr, deflt, done, 1);
    for (int i = 0; i < 4; ++i) genCase8(2 + i, cases[static_cast<size_t>(i)], 1);
    // An explicit jump to the default after the case entries.
    genGoto(deflt, 0, nullptr);
    for (int i = 0; i < 4; ++i) {
        add_label(cases[static_cast<size_t>(i)], nullptr);
        assemble("MOVLW " + std::to_string(12 + i) + "\nMOVLR 0\nMOVWF out\nGOTO ##label_tdone");
    }
    add_label(deflt, nullptr);
    assemble("MOVLW 99\nMOVLR 0\nMOVWF out\nGOTO ##label_tdone");
    add_label(done, nullptr);
    assemble("RETURN\nRETURN");
    add_functionend(fsym);
    genPatchInstructionList(fsym);

    Sim run(fsym, callee, vars);
    std::vector<std::pair<std::map<std::string, unsigned>, unsigned>> inputs;
    for (unsigned w = 0; w < 8; ++w) inputs.push_back({{}, w});
    const auto outcomes = same_before_and_after(run, inputs, [this] { genTidyJumps(fsym); });
    for (unsigned w = 0; w < 8; ++w) EXPECT_EQ(outcomes[w].at("out"), w >= 2 && w <= 5 ? 10 + w : 99u) << w;
}

// The source words are MOVLR 0, CLRF 1, MOVLR 2, MOVLW hi 3, MOVWF FSR1 4, MOVLW 0 5, GOTO $+3 6,
// MOVFP 7, MOVWF PCL 8, CALL $-2 9, MOVLR 10, INCF 11, RETURN 12. The CALL at word 9 targets word
// 7, which loads PCLATH from FSR1 and jumps to the callee at 0x100.
TEST_F(OptAsm, IndirectCallLandsOnItsStubAfterABankSelectionBeforeItGoes) {
    // The callee's address in FSR1:WREG; a selection repeated before the
    // stub is deleted, which moves the stub one word nearer the start.
    make(
        "MOVLR 0\nCLRF done, 1\nMOVLR 0\nMOVLW hi\nMOVWF FSR1\nMOVLW 0\nGOTO $+3\nMOVFP FSR1, PCLATH\n"
        "MOVWF PCL\nCALL $-2\nMOVLR 0\nINCF done, 1\nRETURN");
    Sim run(fsym, callee, vars);
    const auto outcomes = same_before_and_after(run, {{{}, 0}}, [] { optimise(kAll); });
    // A count of one means the callee was reached exactly once, both before and after.
    EXPECT_EQ(outcomes[0].at("count"), 1u);
    EXPECT_EQ(outcomes[0].at("done"), 1u);
    // The source has 13 instructions; deleting the second MOVLR 0 makes 12.
    EXPECT_LT(opcodes().size(), 13u) << "the repeated selection is gone";
}

// If bit 3 of x is set, the GOTO at word 2 reaches INCF y at word 4; if it is clear, the GOTO at
// word 3 skips it. If bit 4 is set, BTFSS skips GOTO $+2 and y is incremented. The CPFSEQ before
// BTFSC x, 0 means that pair must not be inverted.
TEST_F(OptAsm, InvertedBitTestsRunTheSame) {
    // y counts the set bits 3 and 4 of x; a skip before a test keeps the
    // GOTO after it.
    make(
        "CLRF y, 1\nBTFSC x, 3\nGOTO $+2\nGOTO $+2\nINCF y, 1\nBTFSS x, 4\nGOTO $+2\nINCF y, 1\n"
        "MOVFP x, WREG\nCPFSEQ z\nBTFSC x, 0\nGOTO $+2\nINCF out, 1\nRETURN");
    Sim run(fsym, callee, vars);
    std::vector<std::pair<std::map<std::string, unsigned>, unsigned>> inputs;
    // The x values cover bits 3 and 4 alone and together, with and without bit 0. z equals x or
    // differs from it, so CPFSEQ both skips and does not skip.
    for (unsigned x : {0x00u, 0x08u, 0x10u, 0x18u, 0x01u, 0x19u})
        for (unsigned z : {x, 0x40u}) inputs.push_back({{{"x", x}, {"z", z}, {"out", 0}}, 0});
    const auto outcomes = same_before_and_after(run, inputs, [] { optimise(kBranches); });
    for (size_t i = 0; i < inputs.size(); ++i) {
        const unsigned x = inputs[i].first.at("x");
        // Only y is checked against a formula; out is checked only for being the same before and
        // after.
        EXPECT_EQ(outcomes[i].at("y"), ((x >> 3) & 1) + ((x >> 4) & 1)) << i;
    }
}

}  // namespace
