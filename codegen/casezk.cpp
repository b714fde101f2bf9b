// switch on an 8-bit value in WREG: a jump table for contiguous case
// values, otherwise a chain of XOR tests.  A case whose code is only a
// return of a constant is answered by a RETLW in the table (or after its
// test) instead of a jump to that return.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "codegen/ifzk.h"
#include "codegen/genzk-x.h"

using namespace ifzk;

namespace {
int32_t prevcaseval = 0;  // WREG holds the switch value XOR this

// The function's cases that return a constant: label -> the byte returned.
std::unordered_map<const symbol_t*, int32_t> case_return;
// Label and return trees that only the dispatch reaches: with the RETLWs in
// the dispatch, nothing runs them.
std::unordered_set<const pcode_t*> dropped;
// Trees no path reaches whatever the function's return.
std::unordered_set<const pcode_t*> unreached;

bool _is_transfer(const pcode_t* t) {
    switch (t->opcode) {
    case I_GOTO:
    case I_RET:
    case I_RET8:
    case I_RET16:
    case I_RET24:
    case I_RET32: return true;
    default: return false;
    }
}

// A function with a frame or an interrupt's save leaves through its
// epilogue: there a case returns by a jump, as any return does.
bool _retlw_returns() { return !genCurrentFunctionNeedsStackCleanup(); }
}  // namespace

void genPlanSwitchTables(list_t* forest) {
    case_return.clear();
    dropped.clear();
    unreached.clear();
    if (!forest) return;
    std::vector<const pcode_t*> trees;
    std::unordered_map<const symbol_t*, size_t> label_at;
    std::unordered_set<const symbol_t*> jumped;  // named by a jump other than a case
    for (auto** slot = static_cast<pcode_t**>(list_first(forest)); slot;
         slot = static_cast<pcode_t**>(list_next(slot))) {
        const pcode_t* t = *slot;
        if (t && t->opcode == I_LABEL && t->label) label_at[t->label] = trees.size();
        if (t && (t->opcode == I_GOTO || t->opcode == I_IF) && t->destination) jumped.insert(t->destination);
        if (t && t->opcode == I_SWITCH8) {
            if (t->sw.defaultlabel) jumped.insert(t->sw.defaultlabel);
            if (t->sw.donelabel) jumped.insert(t->sw.donelabel);
        }
        trees.push_back(t);
    }
    const size_t n = trees.size();
    std::unordered_set<const symbol_t*> labels;
    for (size_t s = 0; s < n; ++s) {
        const pcode_t* sw = trees[s];
        if (!sw || sw->opcode != I_SWITCH8) continue;
        // The cases follow the dispatch, after the table's label.
        labels.clear();
        size_t j = s + 1;
        for (; j < n; ++j) {
            const pcode_t* t = trees[j];
            if (t && t->opcode == I_LABEL && t->label == sw->sw.casetable) continue;
            if (!t || t->opcode != I_CASE8) break;
            if (t->destination) labels.insert(t->destination);
        }
        // After a jump table, the jump to the default is never reached: the
        // range check goes there.
        if (sw->sw.is_contiguous_flag && j < n && trees[j] && trees[j]->opcode == I_GOTO &&
            trees[j]->destination == sw->sw.defaultlabel)
            unreached.insert(trees[j]);
        auto in_case = [&](size_t k) {
            return trees[k] && trees[k]->opcode == I_LABEL && labels.count(trees[k]->label);
        };
        for (const symbol_t* l : labels) {
            const auto found = label_at.find(l);
            if (found == label_at.end() || found->second > s) continue;
            // The case's labels (case 1: case 2: ...) and the return after them.
            size_t first = found->second, last = found->second;
            while (first > 0 && in_case(first - 1)) --first;
            while (last + 1 < n && in_case(last + 1)) ++last;
            const pcode_t* ret = last + 1 < n ? trees[last + 1] : nullptr;
            if (!ret || ret->opcode != I_RET8 || !ret->left || ret->left->opcode != I_CONSTANT8) continue;
            case_return[l] = genConstantValue(ret->left) & 0xff;
            // The run is dropped when nothing falls or jumps into it.
            if (dropped.count(ret)) continue;
            size_t before = first;
            while (before > 0 && trees[before - 1] &&
                   (trees[before - 1]->opcode == I_BEGINBLOCK || trees[before - 1]->opcode == I_ENDBLOCK))
                --before;
            if (before == 0 || !trees[before - 1] || !_is_transfer(trees[before - 1])) continue;
            bool named = false;
            for (size_t k = first; k <= last; ++k) named = named || jumped.count(trees[k]->label) != 0;
            if (named) continue;
            for (size_t k = first; k <= last + 1; ++k) dropped.insert(trees[k]);
        }
    }
}

bool genSkipsTree(const pcode_t* tree) { return unreached.count(tree) || (dropped.count(tree) && _retlw_returns()); }

void genSwitch8(int maxval, int firstval, symbol_t*, symbol_t* defaulttarget, symbol_t* donetarget,
                int is_contiguous_flag) {
    if (!is_contiguous_flag) {
        prevcaseval = 0;
        return;
    }
    const int span = (maxval - firstval) & 0xff;  // the highest index
    if (firstval & 0xff) lit(ADDLW, (-firstval) & 0xff, "Switch/case jump table");
    f1(MOVWF, L(FSR1sym));
    // The page is worked out in PCLATH's shadow, which an interrupt restores
    // PCLATH from, and copied into PCLATH just before the jump: the page of
    // the word after the read of PCL below, which is the word that read
    // puts in PCLATH and the offsets count from.  Its distance depends on
    // which of the range check and the first carry are needed.
    const bool check = span < 255;       // every byte is a case otherwise
    const bool carry1 = span + 4 > 255;  // the index plus 4 may carry
    instruction_t* page = add_instruction(MOVLW, nullptr);
    set_variable_operand(page, 0, nullptr, 5 + (check ? 3 : 0) + (carry1 ? 2 : 0), RELOCT_HIGH);
    genShadowPclath(WREGsym, 0);
    if (check) {
        lit(MOVLW, span + 1);
        f1(CPFSLT, L(FSR1sym));
        genGoto(defaulttarget ? defaulttarget : donetarget, 0, nullptr);
    }
    // The table lies 4 words past the word after the read of PCL.  Each of
    // the two additions may carry into the page, and each carry goes into
    // the page at once.
    lit(MOVLW, 4);
    // The shadow is unbanked: no bank selection may go into this span.
    const loc_t shadow = L(genInterruptSaveSymbol(), GEN_PCLATH_SHADOW);
    fd(ADDWF, L(FSR1sym), 0);
    if (carry1) {
        fb(BTFSC, L(ALUSTAsym), 0);
        rawfd(INCF, shadow, 1);
    }
    fd(ADDWF, L(PCLsym), 0);
    fb(BTFSC, L(ALUSTAsym), 0);
    rawfd(INCF, shadow, 1);
    raw1(MOVFP, shadow);
    set_variable_operand(genGetLastInstruction(), 1, PCLATHsym, 0, RELOCT_P);
    f1(MOVWF, L(PCLsym));
}

void genCase8(int32_t val, symbol_t* target, int is_contiguous_flag) {
    const auto known = case_return.find(target);
    const bool retlw = known != case_return.end() && _retlw_returns();
    if (!is_contiguous_flag) {
        lit(XORLW, (val ^ prevcaseval) & 0xff);
        fb(BTFSC, L(ALUSTAsym), 2);
        prevcaseval = val;
    }
    if (retlw)
        lit(RETLW, known->second);
    else
        genGoto(target, 0, nullptr);
}

void casezk_reset() {
    prevcaseval = 0;
    case_return.clear();
    dropped.clear();
    unreached.clear();
}
