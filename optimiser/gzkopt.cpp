#include "optimiser/gzkopt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "driver/cerror.h"
#include "frontend/ilayer.h"
#include "instruction-set/instset.h"
#include "instruction-set/regmap.h"
#include "optimiser/optasm.h"
#include "driver/ptrmap.h"

namespace {

// Internal label names grow over the whole compilation, so that they are
// unique in the object file.
int label_counter = 0;
std::vector<symbol_t*> made_labels;  // by s_name_label, since the last gzkFreeLabels

// The list being optimised.
list_t* cur_list = nullptr;

// A GOTO's comment while the record is a BRANCH (whose data has no room for
// it); given back when the BRANCH becomes a GOTO again.
std::unordered_map<instruction_t*, char*>& branch_comments = *new std::unordered_map<instruction_t*, char*>;

// A cap on fixed-point loops that must converge anyway: an optimiser that
// stops early leaves correct code, one that never stops hangs the compiler.
constexpr int kMaxRounds = 10000;

instruction_t* s_next(const instruction_t* r) { return static_cast<instruction_t*>(list_next(r)); }
instruction_t* s_prev(const instruction_t* r) { return static_cast<instruction_t*>(list_prev(r)); }

bool s_is_real(const instruction_t* r) { return r->type == INSTRUCTION || r->type == BRANCH; }

bool s_is_op(const instruction_t* r, inst_type_t op) { return r->type == INSTRUCTION && r->data.ins.opcode == op; }

bool sIsSkipConditional(const instruction_t* r) {
    if (r->type != INSTRUCTION) return false;
    switch (r->data.ins.opcode) {
    case TSTFSZ:
    case CPFSLT:
    case CPFSGT:
    case CPFSEQ:
    case BTFSC:
    case BTFSS:
    case DECFSZ:
    case DCFSNZ:
    case INFSNZ:
    case INCFSZ: return true;
    default: return false;
    }
}

bool sIsReturn(const instruction_t* r) { return s_is_op(r, RETURN) || s_is_op(r, RETFIE) || s_is_op(r, RETLW); }

bool s_is_bank_selection(const instruction_t* r) {
    return s_is_op(r, MOVLB) || s_is_op(r, MOVLR) || s_is_op(r, BANKSEL);
}

// A register named by its three-letter name: compared in line, as the
// question comes for nearly every operand.
bool s_is_register(const operand_t& o, int32_t address, const char (&name)[4]) {
    if (o.type == LITERAL_OPERAND) return o.data.literal == address;
    if (o.type != VARIABLE_OPERAND || !o.data.variable.symbol) return false;
    const char* n = o.data.variable.symbol->name;
    return n[0] == name[0] && n[1] == name[1] && n[2] == name[2] && n[3] == '\0';
}

bool is_operand_BSR(const operand_t& o) { return s_is_register(o, ZK16_BSR, "BSR"); }
bool s_is_operand_PCL(const operand_t& o) { return s_is_register(o, ZK16_PCL, "PCL"); }

// The operand naming the register an instruction writes, or null.  Taken
// whatever the destination bit says: a wrong guess only costs knowledge.
const operand_t* s_written_operand(const instruction_t* r) {
    if (r->type != INSTRUCTION) return nullptr;
    switch (r->data.ins.opcode) {
    case ADDWF:
    case ADDWFC:
    case ANDWF:
    case BCF:
    case BSF:
    case BTG:
    case CLRF:
    case COMF:
    case DCFSNZ:
    case DECF:
    case DECFSZ:
    case INCF:
    case INCFSZ:
    case INFSNZ:
    case IORWF:
    case MOVWF:
    case NEGW:
    case RLCF:
    case RLNCF:
    case RRCF:
    case RRNCF:
    case SETF:
    case SUBWF:
    case SUBWFB:
    case SWAPF:
    case XORWF: return &r->data.ins.operand[0];
    case MOVFP:
    case MOVPF:
    case TLRD: return &r->data.ins.operand[1];
    case TABLRD: return &r->data.ins.operand[2];
    default: return nullptr;
    }
}

bool sIsBSRTarget(const instruction_t* r) {
    TAV_ASSERT(!s_is_op(r, MOVLB));
    TAV_ASSERT(!s_is_op(r, MOVLR));
    TAV_ASSERT(!s_is_op(r, BANKSEL));
    const operand_t* o = s_written_operand(r);
    return o && is_operand_BSR(*o);
}

// A write to the program counter's low byte is a computed jump: to the
// next instruction and to every entry of the jump table that follows it.
bool s_writes_PCL(const instruction_t* r) {
    const operand_t* o = s_written_operand(r);
    if (!o || !s_is_operand_PCL(*o)) return false;
    // With a destination of 0 the result goes to WREG: PCL is only read.
    switch (r->data.ins.opcode) {
    case ADDWF:
    case ADDWFC:
    case ANDWF:
    case COMF:
    case DCFSNZ:
    case DECF:
    case DECFSZ:
    case INCF:
    case INCFSZ:
    case INFSNZ:
    case IORWF:
    case RLCF:
    case RLNCF:
    case RRCF:
    case RRNCF:
    case SUBWF:
    case SUBWFB:
    case SWAPF:
    case XORWF: {
        const operand_t& d = r->data.ins.operand[1];
        return !(d.type == LITERAL_OPERAND && d.data.literal == 0);
    }
    default: return true;
    }
}

// Whether an instruction reads or writes PCL (a literal operand is a
// register address only where the instruction writes it).
bool s_names_PCL(const instruction_t* r) {
    if (r->type != INSTRUCTION) return false;
    for (const operand_t& o : r->data.ins.operand)
        if (o.type == VARIABLE_OPERAND && s_is_operand_PCL(o)) return true;
    const operand_t* w = s_written_operand(r);
    return w && s_is_operand_PCL(*w);
}

// The first record at or after `p` that is an instruction, a BRANCH or the
// function's end.
instruction_t* sGetRealInstruction(instruction_t* p) {
    while (p && !s_is_real(p) && p->type != FUNCTION_END) p = s_next(p);
    TAV_ASSERT(p != nullptr);
    return p;
}

// Where a BRANCH or a skip goes when taken.
instruction_t* sGetBranchTarget(instruction_t* r) {
    if (r->type == BRANCH) {
        TAV_ASSERT(r->data.branch.label && r->data.branch.label->type == LABEL);
        return r->data.branch.label;
    }
    TAV_ASSERT(sIsSkipConditional(r));
    instruction_t* skipped = s_next(r);
    while (skipped && !s_is_real(skipped)) {
        TAV_ASSERT(skipped->type != FUNCTION_END);
        skipped = s_next(skipped);
    }
    TAV_ASSERT(skipped != nullptr);
    instruction_t* tgt = s_next(skipped);
    TAV_ASSERT(tgt != nullptr);
    return tgt;
}

void s_free_contents(instruction_t* r) {
    if (r->type == INSTRUCTION) {
        free(r->data.ins.comment);
        r->data.ins.comment = nullptr;
        for (operand_t& o : r->data.ins.operand)
            if (o.type == VARIABLE_OPERAND) {
                free(o.data.variable.label_name);
                o.data.variable.label_name = nullptr;
            }
    } else if (r->type == BRANCH) {
        auto it = branch_comments.find(r);
        if (it != branch_comments.end()) {
            free(it->second);
            branch_comments.erase(it);
        }
    }
}

// While gzkOptimize works, every record of the list by its index, null
// once removed: the passes read ranges of records from here instead of
// following the list from record to record.  The list is numbered with even
// indices in one walk; a label the conversion adds before a record takes the
// odd index just below it (s_label_before), so the numbering stays in list
// order.  Afterwards records are only removed, all through
// sRemoveInstruction.
struct indexed_records_t {
    bool on = false;
    bool complete = false;  // every record of the list is here, in order
    std::vector<instruction_t*> at;

    // Whether the records from `from` to `to` can be read from here.
    bool covers(const instruction_t* from, const instruction_t* to) const {
        return on && complete && from->index <= to->index && to->index < at.size() && at[from->index] == from &&
               at[to->index] == to;
    }

    struct scope_t {
        indexed_records_t& records;
        explicit scope_t(indexed_records_t& r) : records(r) { records.on = true; }
        ~scope_t() {
            records.on = false;
            records.complete = false;
            std::vector<instruction_t*>().swap(records.at);
        }
        scope_t(const scope_t&) = delete;
        scope_t& operator=(const scope_t&) = delete;
    };
};
indexed_records_t indexed;

void sRemoveInstruction(instruction_t* r) {
    if (indexed.on && r->index < indexed.at.size() && indexed.at[r->index] == r) indexed.at[r->index] = nullptr;
    s_free_contents(r);
    list_remove(cur_list, r);
}

// Calls f(r, r == to) for every record from `from` to `to`, both included,
// in list order.
template <typename F>
void s_each(instruction_t* from, instruction_t* to, F f) {
    if (indexed.covers(from, to)) {
        const uint32_t last = to->index;
        for (uint32_t i = from->index; i <= last; ++i)
            if (instruction_t* r = indexed.at[i]) f(r, i == last);
        return;
    }
    for (instruction_t* r = from;; r = s_next(r)) {
        const bool is_to = r == to;
        f(r, is_to);
        if (is_to) break;
    }
}

// An anonymous label directly before `at`.
instruction_t* s_label_before(instruction_t* at) {
    instruction_t* before = s_prev(at);
    TAV_ASSERT(before != nullptr);
    auto* r = static_cast<instruction_t*>(list_insert_after(cur_list, before));
    if (!r) post_error(100);
    r->type = LABEL;
    r->data.label = nullptr;
    r->lineno = at->lineno;
    r->offset = at->offset;
    r->user_assembly_flag = 1;
    if (indexed.complete) {
        const uint32_t i = at->index;
        if (i % 2 == 0 && i > 0 && i < indexed.at.size() && indexed.at[i] == at && !indexed.at[i - 1]) {
            r->index = i - 1;
            indexed.at[i - 1] = r;
        } else {
            indexed.complete = false;  // numbered again after the conversion
        }
    }
    return r;
}

// A fresh internal label symbol, "##asm_label_N", for a label record.
symbol_t* s_name_label(instruction_t* label) {
    if (label->data.label) return label->data.label;
    char name[SYMBOL_NAME_SIZE];
    snprintf(name, sizeof name, "##asm_label_%d", label_counter++);
    symtable_t* tbl = get_global_symtbl();
    TAV_ASSERT(tbl != nullptr);
    symbol_t* sym = symLookupLabel(tbl, name);
    if (!sym) sym = symInsertLabel(tbl, name);
    if (!sym) {
        post_error(100);
        return nullptr;
    }
    sym->type = LABEL_SYM_TYPE;
    sym->basetype = LABEL_TYPE;
    sym->internal_flag = 1;
    sym->offset = static_cast<int>(label->offset);
    label->data.label = sym;
    made_labels.push_back(sym);
    return sym;
}

// The functions of the list: spans from a FUNCTION_BEGIN to the next
// FUNCTION_END.
struct funct_iter_t {
    instruction_t* bfunct;
    instruction_t* efunct;
};

bool s_find_funct(funct_iter_t* fi, instruction_t* from) {
    instruction_t* b = from;
    while (b && b->type != FUNCTION_BEGIN) b = s_next(b);
    if (!b) return false;
    instruction_t* e = s_next(b);
    while (e && e->type != FUNCTION_END) e = s_next(e);
    TAV_ASSERT(e != nullptr);
    fi->bfunct = b;
    fi->efunct = e;
    return true;
}

bool sFirstFunct(funct_iter_t* fi, list_t* ocode) {
    return s_find_funct(fi, static_cast<instruction_t*>(list_first(ocode)));
}

bool sNextFunct(funct_iter_t* fi) { return s_find_funct(fi, s_next(fi->efunct)); }

// The label records of a function, by their symbol (the first, should two
// name one).
typedef ptr_map_t<instruction_t*> label_records_t;

// The label record a call within the function goes to, or null when the
// call leaves the function.
instruction_t* s_call_target(const instruction_t* r, const label_records_t& labels) {
    if (!s_is_op(r, CALL) && !s_is_op(r, LCALL)) return nullptr;
    const operand_t& o = r->data.ins.operand[0];
    if (o.type != VARIABLE_OPERAND || !o.data.variable.symbol || o.data.variable.offset != 0) return nullptr;
    instruction_t* const* at = labels.find(o.data.variable.symbol);
    return at ? *at : nullptr;
}

void s_convert_function(instruction_t* bfunct, instruction_t* efunct) {
    symbol_t* fsym = bfunct->data.func.fsym;
    // The instruction at each word offset, before any label is added (the
    // first, should two share one); offsets count from the function's start.
    std::vector<instruction_t*> at_offset;
    label_records_t labels;
    uint32_t end_offset = 0;
    std::vector<instruction_t*> jumps;
    std::vector<instruction_t*> words;  // other references into the function
    // One label per target, shared by every jump to it.
    ptr_map_t<instruction_t*> label_at;
    s_each(bfunct, efunct, [&](instruction_t* r, bool is_end) {
        if (r == bfunct || is_end) return;
        if (r->type == LABEL && r->data.label) labels.insert(r->data.label, r);
        if (r->type != INSTRUCTION) return;
        if (r->offset == at_offset.size())
            at_offset.push_back(nullptr);  // the usual next offset
        else if (r->offset > at_offset.size())
            at_offset.resize(size_t{r->offset} + 1, nullptr);
        if (!at_offset[r->offset]) at_offset[r->offset] = r;
        end_offset = std::max(end_offset, r->offset + 1);
        const inst_type_t op = r->data.ins.opcode;
        const operand_t& o = r->data.ins.operand[0];
        if ((op == GOTO || op == CALL || op == LCALL) && o.type == VARIABLE_OPERAND)
            jumps.push_back(r);
        else if (o.type == VARIABLE_OPERAND && o.data.variable.symbol == fsym)
            words.push_back(r);
    });
    // Any other word that names an address within the function (a jump
    // table's page, MOVLW high(fn + k)) names a label at that word instead,
    // so that deleting code before it cannot leave it pointing one page off.
    for (instruction_t* r : words) {
        operand_t& o = r->data.ins.operand[0];
        const int64_t target = o.data.variable.offset;
        if (target < 0 || target >= static_cast<int64_t>(end_offset)) continue;
        instruction_t* t = at_offset[static_cast<size_t>(target)];
        if (!t) continue;
        instruction_t* label = nullptr;
        if (instruction_t* const* made = label_at.find(t)) label = *made;
        if (!label) {
            label = s_label_before(t);
            label_at.set(t, label);
        }
        free(o.data.variable.label_name);
        o.data.variable.label_name = nullptr;
        o.data.variable.symbol = s_name_label(label);
        o.data.variable.offset = 0;
    }
    for (instruction_t* r : jumps) {
        operand_t& o = r->data.ins.operand[0];
        symbol_t* sym = o.data.variable.symbol;
        int64_t target;
        instruction_t* named = nullptr;  // the label the jump names, when it names one exactly
        if (!sym) {
            target = static_cast<int64_t>(r->offset) + o.data.variable.offset;  // not patched: from here
        } else if (sym == fsym) {
            target = o.data.variable.offset;
        } else if (instruction_t* const* at = labels.find(sym)) {
            target = static_cast<int64_t>((*at)->offset) + o.data.variable.offset;
            if (o.data.variable.offset == 0 && (*at)->user_assembly_flag) named = *at;
        } else {
            continue;  // leaves the function
        }
        instruction_t* t = nullptr;
        if (target >= 0 && target < static_cast<int64_t>(end_offset)) {
            t = at_offset[static_cast<size_t>(target)];
        } else if (target == static_cast<int64_t>(end_offset) && r->data.ins.opcode == GOTO) {
            t = efunct;
        }
        // A target outside the function stays as it was written: nothing
        // here can say where it lands.
        if (!t) continue;
        instruction_t* label = nullptr;
        if (instruction_t* const* made = label_at.find(t)) label = *made;
        // A jump to a label written in an assembly block keeps that label, so
        // the object still names it as the programmer wrote it.
        if (!label) {
            label = named ? named : s_label_before(t);
            label_at.set(t, label);
        }
        free(o.data.variable.label_name);
        o.data.variable.label_name = nullptr;
        if (r->data.ins.opcode == GOTO) {
            for (int i = 1; i < INSTRUCTION_OPERANDS; ++i)
                if (r->data.ins.operand[i].type == VARIABLE_OPERAND)
                    free(r->data.ins.operand[i].data.variable.label_name);
            if (r->data.ins.comment) branch_comments[r] = r->data.ins.comment;
            r->type = BRANCH;
            r->data.branch.label = label;
        } else {
            // A call within the function names its target by a label, so
            // that deleting code before the target cannot shift it.
            o.data.variable.symbol = s_name_label(label);
            o.data.variable.offset = 0;
        }
    }
}

// --- basic blocks --------------------------------------------------------------

// Callers add each edge once.
void sAddAdjacency(bblock_t* from, bblock_t* to) {
    TAV_ASSERT(from != nullptr && to != nullptr);
    from->succ.push_back(to);
    to->pred.push_back(from);
    to->livePreds++;
}

// Records that stop a block from being removed even when nothing jumps to
// it: inline assembly, and labels whose address something else may take
// (labels of the source or of inline assembly, and labels named by an
// operand other than a jump's).
bool s_makes_immutable(const instruction_t* r, const ptr_set_t& named) {
    if (s_is_real(r)) return r->user_assembly_flag != 0;
    if (r->type != LABEL || !r->data.label) return false;
    return !r->data.label->internal_flag || named.contains(r->data.label);
}

// --- bank knowledge ------------------------------------------------------------

bool s_same_bank(const bankdata_t& a, const bankdata_t& b) {
    if (a.knowSymbol != b.knowSymbol || a.knowSection != b.knowSection || a.knowBank != b.knowBank) return false;
    if (a.knowSymbol && a.sym != b.sym) return false;
    if (a.knowSection && strcmp(a.scnName, b.scnName) != 0) return false;
    if (a.knowBank && (a.bankType != b.bankType || a.bankNum != b.bankNum)) return false;
    return true;
}

// What holds on both paths.
bankdata_t s_meet(const bankdata_t& a, const bankdata_t& b) {
    bankdata_t m{};
    if (a.knowSymbol && b.knowSymbol && a.sym == b.sym) {
        m.knowSymbol = 1;
        m.sym = a.sym;
    }
    if (a.knowSection && b.knowSection && strcmp(a.scnName, b.scnName) == 0) {
        m.knowSection = 1;
        m.scnName = a.scnName;
    }
    if (a.knowBank && b.knowBank && a.bankType == b.bankType && a.bankNum == b.bankNum) {
        m.knowBank = 1;
        m.bankType = a.bankType;
        m.bankNum = a.bankNum;
    }
    return m;
}

void s_add(bankdata_t* cur, const bankdata_t& tells) {
    if (tells.knowSymbol) {
        cur->knowSymbol = 1;
        cur->sym = tells.sym;
    }
    if (tells.knowSection) {
        cur->knowSection = 1;
        cur->scnName = tells.scnName;
    }
    if (tells.knowBank) {
        cur->knowBank = 1;
        cur->bankType = tells.bankType;
        cur->bankNum = tells.bankNum;
    }
}

bool sIsInBank(unsigned bankNum, bank_t bankType, const bankdata_t& bank) {
    return bank.knowBank && bank.bankType == bankType && bank.bankNum == bankNum;
}

bool sIsSymInBank(const symbol_t* sym, const bankdata_t& bank) {
    if (bank.knowSymbol && bank.sym == sym) return true;
    if (bank.knowSection && sym->knowSection && sym->scnName && strcmp(bank.scnName, sym->scnName) == 0) return true;
    return bank.knowBank && sym->knowBank && sIsInBank(sym->bankNum, sym->bank_type, bank);
}

// What a bank selection selects (`*redundant`: whether `cur` says it is
// selected already).
bankdata_t s_selection(const instruction_t* r, const bankdata_t& cur, bool* redundant) {
    bankdata_t tells{};
    *redundant = false;
    const operand_t& o = r->data.ins.operand[0];
    const inst_type_t op = r->data.ins.opcode;
    const bank_t half = op == MOVLR ? GPR_BANK : SFR_BANK;
    if (op == BANKSEL) {
        // A selection for another offset of an object may fall in another
        // bank: it tells nothing.
        if (o.type != VARIABLE_OPERAND || !o.data.variable.symbol || o.data.variable.offset != 0) return tells;
        symbol_t* sym = o.data.variable.symbol;
        tells.knowSymbol = 1;
        tells.sym = sym;
        *redundant = sIsSymInBank(sym, cur);
        if (sym->knowSection && sym->scnName) {
            tells.knowSection = 1;
            tells.scnName = sym->scnName;
        }
        if (sym->knowBank) {
            tells.knowBank = 1;
            tells.bankNum = sym->bankNum;
        }
        tells.bankType = sym->bank_type;
        return tells;
    }
    if (o.type == LITERAL_OPERAND) {
        tells.knowBank = 1;
        tells.bankType = half;
        tells.bankNum = static_cast<unsigned>(o.data.literal);
    } else if (o.type == VARIABLE_OPERAND && o.data.variable.symbol && o.data.variable.symbol->knowBank) {
        // The bank number of a symbol, into the half the opcode names.
        tells.knowBank = 1;
        tells.bankType = half;
        tells.bankNum = o.data.variable.symbol->bankNum;
    } else {
        return tells;
    }
    *redundant = sIsInBank(tells.bankNum, half, cur);
    return tells;
}

// Bank selections that must stay where they are: the instruction a skip
// skips (deleting it would make the skip jump over the next one), and any
// selection within a computed jump's fixed-length span.
typedef ptr_set_t pinned_t;

void s_pinned_selections(instruction_t* bfunct, instruction_t* efunct, pinned_t& pinned) {
    pinned.clear();
    const instruction_t* last_real = nullptr;
    bool in_pcl_span = false;
    s_each(bfunct, efunct, [&](instruction_t* r, bool is_end) {
        if (is_end || !s_is_real(r)) return;
        if (s_is_bank_selection(r) && (in_pcl_span || (last_real && sIsSkipConditional(last_real)))) pinned.insert(r);
        if (s_writes_PCL(r))
            in_pcl_span = false;
        else if (s_names_PCL(r))
            in_pcl_span = true;
        last_real = r;
    });
}

// Walks one block from `entry`; with `apply`, deletes the selections found
// redundant.  Returns what is known at the block's end.
// Whether a record can change what is known of the bank: a call, a bank
// selection or an instruction that writes BSR.  The walk passes over any
// other record.
bool s_touches_bank(const instruction_t* r) {
    if (r->type != INSTRUCTION) return false;
    return s_is_op(r, CALL) || s_is_op(r, LCALL) || s_is_bank_selection(r) || sIsBSRTarget(r);
}

// One record of a block's walk; `last`: r is the block's last record.
void s_bank_step(bblock_t* block, instruction_t* r, bool last, bankdata_t& cur, bool apply, const pinned_t* pinned) {
    if (r->type != INSTRUCTION) return;
    if (s_is_op(r, CALL) || s_is_op(r, LCALL)) {
        cur = bankdata_t{};
    } else if (s_is_bank_selection(r)) {
        bool redundant = false;
        const bankdata_t tells = s_selection(r, cur, &redundant);
        if (!redundant) {
            cur = tells;
        } else {
            s_add(&cur, tells);
            const bool alone = block->bblock == block->eblock;
            if (apply && !alone && !r->user_assembly_flag && !pinned->contains(r)) {
                if (r == block->bblock) block->bblock = last ? nullptr : s_next(r);
                if (r == block->eblock) block->eblock = s_prev(r);
                sRemoveInstruction(r);
            }
        }
    } else if (sIsBSRTarget(r)) {
        cur = bankdata_t{};
    }
}

bankdata_t s_walk_block(bblock_t* block, const bankdata_t& entry, bool apply, const pinned_t* pinned) {
    bankdata_t cur = entry;
    s_each(block->bblock, block->eblock,
           [&](instruction_t* r, bool last) { s_bank_step(block, r, last, cur, apply, pinned); });
    return cur;
}

// The records of each block that s_touches_bank, in order (block i's from
// first[i] to first[i + 1]), and the pinned selections, from one pass over
// the indexed records.  False, with nothing taken, when the blocks are not
// indexed ranges in list order: the walks then follow the list.
struct bank_records_t {
    std::vector<instruction_t*> records;
    std::vector<size_t> first;
};

bool s_bank_records(const blocklist_t& blocks, bank_records_t& out, pinned_t& pinned) {
    instruction_t* const from = blocks.front()->bblock;
    instruction_t* const to = blocks.back()->eblock;
    if (!indexed.covers(from, to)) return false;
    bool any = false;
    uint32_t end = 0;
    for (const auto& b : blocks) {
        if (b->removed) continue;
        if (!indexed.covers(b->bblock, b->eblock) || b->bblock->index < from->index || b->eblock->index > to->index ||
            (any && b->bblock->index <= end))
            return false;
        end = b->eblock->index;
        any = true;
    }
    pinned.clear();
    out.records.clear();
    out.first.assign(blocks.size() + 1, 0);
    const instruction_t* last_real = nullptr;
    bool in_pcl_span = false;
    size_t k = 0;  // the first block not yet done
    for (uint32_t i = from->index; i <= to->index; ++i) {
        instruction_t* r = indexed.at[i];
        if (!r) continue;
        // The block r belongs to, if it is one left in the graph.
        while (k < blocks.size() && (blocks[k]->removed || blocks[k]->eblock->index < i))
            out.first[++k] = out.records.size();
        if (k < blocks.size() && blocks[k]->bblock->index <= i && s_touches_bank(r)) out.records.push_back(r);
        // As s_pinned_selections.
        if (r == to || !s_is_real(r)) continue;
        if (s_is_bank_selection(r) && (in_pcl_span || (last_real && sIsSkipConditional(last_real)))) pinned.insert(r);
        if (s_writes_PCL(r))
            in_pcl_span = false;
        else if (s_names_PCL(r))
            in_pcl_span = true;
        last_real = r;
    }
    while (k < blocks.size()) out.first[++k] = out.records.size();
    return true;
}

// s_walk_block over the block's records that s_touches_bank.
bankdata_t s_walk_bank_records(bblock_t* block, instruction_t* const* from, instruction_t* const* to,
                               const bankdata_t& entry, bool apply, const pinned_t* pinned) {
    bankdata_t cur = entry;
    for (instruction_t* const* p = from; p != to; ++p) s_bank_step(block, *p, *p == block->eblock, cur, apply, pinned);
    return cur;
}

}  // namespace

// ---------------------------------------------------------------------------
// Steps.

void gzkResetLabelCounter() {
    label_counter = 0;
    made_labels.clear();  // the records went with the tables
}

void gzkFreeLabels(bool (*still_needed)(const symbol_t*)) {
    symtable_t* tbl = get_global_symtbl();
    for (symbol_t* sym : made_labels) {
        if (!tbl || (still_needed && still_needed(sym))) continue;
        // A copy: the name lives in the record being freed.
        char name[SYMBOL_NAME_SIZE];
        symCopyName(name, sym->name);
        symRemoveLabel(tbl, name);
    }
    made_labels.clear();
}

void sEnumerate(list_t* list) {
    uint32_t n = 0;
    for (auto* r = static_cast<instruction_t*>(list_first(list)); r; r = s_next(r)) r->index = n++;
}

void sConvertLiteralBranches(list_t* list) {
    cur_list = list;
    funct_iter_t fi{};
    for (bool more = sFirstFunct(&fi, list); more; more = sNextFunct(&fi)) s_convert_function(fi.bfunct, fi.efunct);
}

bool sBranchOptimizations(instruction_t* bfunct, instruction_t* efunct) {
    bool changed = false;
    for (instruction_t* p = bfunct; p != efunct; p = s_next(p)) {
        if (p->type != BRANCH) continue;
        instruction_t* t = sGetRealInstruction(p->data.branch.label);
        if (t->type != BRANCH || t == p) continue;
        // A jump to itself, or the end of a loop of jumps: nowhere better.
        if (sGetRealInstruction(t->data.branch.label) == t) continue;
        if (p->data.branch.label == t->data.branch.label) continue;
        p->data.branch.label = t->data.branch.label;
        changed = true;
    }
    return changed;
}

blocklist_t sCalculateBasicBlocks(instruction_t* bfunct, instruction_t* efunct) {
    TAV_ASSERT(bfunct != nullptr && efunct != nullptr);
    // The records from bfunct to efunct, taken in one walk of the list; the
    // later passes read them from here.
    std::vector<instruction_t*> records;
    label_records_t labels;
    s_each(bfunct, efunct, [&](instruction_t* r, bool is_end) {
        records.push_back(r);
        if (!is_end && r->type == LABEL && r->data.label) labels.insert(r->data.label, r);
    });
    // Leaders, by their records' index.
    std::vector<instruction_t*> leaders{bfunct};
    // The function's labels named by non-jump operands (only a label of the
    // function is ever asked about).
    ptr_set_t named;
    for (size_t at = 0; at + 1 < records.size(); ++at) {
        instruction_t* const r = records[at];
        instruction_t* const call_target = s_call_target(r, labels);
        if (r->type == BRANCH || sIsSkipConditional(r)) {
            leaders.push_back(sGetBranchTarget(r));
            leaders.push_back(s_next(r));
        } else if (call_target) {
            leaders.push_back(call_target);
            leaders.push_back(s_next(r));
        } else if (s_is_op(r, GOTO) || sIsReturn(r) || s_writes_PCL(r)) {
            leaders.push_back(s_next(r));
        }
        if (r->type == INSTRUCTION && !s_is_op(r, GOTO) && !call_target)
            for (const operand_t& o : r->data.ins.operand)
                if (o.type == VARIABLE_OPERAND && o.data.variable.symbol && labels.find(o.data.variable.symbol))
                    named.insert(o.data.variable.symbol);
    }
    std::sort(leaders.begin(), leaders.end(),
              [](const instruction_t* a, const instruction_t* b) { return a->index < b->index; });
    leaders.erase(std::unique(leaders.begin(), leaders.end()), leaders.end());

    blocklist_t blocks;
    blocks.reserve(leaders.size());
    for (size_t i = 0; i < leaders.size(); ++i) {
        TAV_ASSERT(leaders[i]->index >= bfunct->index && leaders[i]->index <= efunct->index);
        auto block = std::make_unique<bblock_t>();
        block->bblock = leaders[i];
        block->eblock = i + 1 < leaders.size() ? s_prev(leaders[i + 1]) : efunct;
        blocks.push_back(std::move(block));
    }
    TAV_ASSERT(!blocks.empty());
    // The leaders are in list order, first bfunct, so each block runs from
    // its leader up to the next one.
    size_t current = 0;
    for (instruction_t* r : records) {
        if (current + 1 < blocks.size() && r == blocks[current + 1]->bblock) ++current;
        if (s_makes_immutable(r, named)) blocks[current]->isImmutable = true;
    }
    blocks.front()->isImmutable = true;
    blocks.back()->isImmutable = true;

    // The block of a record of the function: the last to start at or before
    // it, by index.
    auto block_of = [&](const instruction_t* r) {
        TAV_ASSERT(r->index >= bfunct->index && r->index <= efunct->index);
        const auto after =
            std::upper_bound(blocks.begin(), blocks.end(), r->index,
                             [](uint32_t i, const std::unique_ptr<bblock_t>& b) { return i < b->bblock->index; });
        bblock_t* b = std::prev(after)->get();
        TAV_ASSERT(r->index <= b->eblock->index);
        return b;
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        bblock_t* b = blocks[i].get();
        bblock_t* next = i + 1 < blocks.size() ? blocks[i + 1].get() : nullptr;
        instruction_t* e = b->eblock;
        if (e->type == BRANCH) {
            sAddAdjacency(b, block_of(sGetBranchTarget(e)));
        } else if (sIsSkipConditional(e)) {
            sAddAdjacency(b, block_of(sGetBranchTarget(e)));
            if (next) sAddAdjacency(b, next);
        } else if (instruction_t* t = s_call_target(e, labels)) {
            bblock_t* callee = block_of(t);
            sAddAdjacency(b, callee);
            if (next && next != callee) sAddAdjacency(b, next);
        } else if (sIsReturn(e)) {
            sAddAdjacency(b, blocks.back().get());
        } else if (s_is_op(e, GOTO)) {
            // Leaves the function.
        } else if (s_writes_PCL(e)) {
            if (next) sAddAdjacency(b, next);
            // The jump table: the jumps (or the RETLWs of a table of
            // constants) that follow, one word each.
            for (instruction_t* r = s_next(e); r != efunct; r = s_next(r)) {
                if (!s_is_real(r)) continue;
                if (r->type != BRANCH && !s_is_op(r, GOTO) && !s_is_op(r, RETLW)) break;
                if (bblock_t* entry = block_of(r); entry != next) sAddAdjacency(b, entry);
            }
        } else if (next) {
            sAddAdjacency(b, next);
        }
    }
    return blocks;
}

bool sUnreachableCodeRemoval(blocklist_t& blocks) {
    bool changed = false;
    for (auto& up : blocks) {
        bblock_t* b = up.get();
        if (b->removed || b->isImmutable || b->livePreds != 0) continue;
        // sRemoveBlock: the records go, except scope marks and records that
        // must stay (inline assembly, labels, declarations).
        for (instruction_t* r = b->bblock;;) {
            const bool last = r == b->eblock;
            instruction_t* following = last ? nullptr : s_next(r);
            const bool keep = r->type == BLOCK_BEGIN || r->type == BLOCK_END || r->type == FUNCTION_BEGIN ||
                              r->type == FUNCTION_END || r->user_assembly_flag;
            if (!keep) sRemoveInstruction(r);
            if (last) break;
            r = following;
        }
        for (bblock_t* s : b->succ) {
            TAV_ASSERT(s->livePreds > 0);
            s->livePreds--;
        }
        b->removed = true;
        changed = true;
    }
    return changed;
}

void sOptimizeBankSelection(blocklist_t& blocks) {
    if (blocks.empty()) return;
    std::vector<bool> reached(blocks.size(), false);
    ptr_map_t<size_t> number;
    number.clear(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        bblock_t* b = blocks[i].get();
        b->entryBank = bankdata_t{};
        b->exitBank = bankdata_t{};
        b->isBankOptimized = 0;
        number.set(b, i);
    }
    pinned_t pinned;
    bank_records_t touching;
    const bool summarised = s_bank_records(blocks, touching, pinned);
    auto walk = [&](size_t i, const bankdata_t& entry, bool apply) {
        bblock_t* b = blocks[i].get();
        if (!summarised) return s_walk_block(b, entry, apply, &pinned);
        instruction_t* const* base = touching.records.data();
        return s_walk_bank_records(b, base + touching.first[i], base + touching.first[i + 1], entry, apply, &pinned);
    };
    auto number_of = [&](const bblock_t* p) {
        const size_t* at = number.find(p);
        TAV_ASSERT(at != nullptr);
        return *at;
    };
    // What is known on entry to each block: what every path into it agrees
    // on.  Paths not yet walked are left out, so knowledge only shrinks
    // while the walk goes round loops; the function's entry knows nothing.
    bool changed = true;
    int rounds = 0;
    while (changed) {
        if (++rounds > kMaxRounds) return;  // keep every selection
        changed = false;
        for (size_t i = 0; i < blocks.size(); ++i) {
            bblock_t* b = blocks[i].get();
            if (b->removed) continue;
            bankdata_t entry{};
            if (i != 0) {
                bool any = false;
                for (const bblock_t* p : b->pred) {
                    if (!reached[number_of(p)]) continue;
                    entry = any ? s_meet(entry, p->exitBank) : p->exitBank;
                    any = true;
                }
                if (!any) continue;
            }
            if (reached[i] && b->isBankOptimized && s_same_bank(entry, b->entryBank)) continue;
            b->entryBank = entry;
            b->exitBank = walk(i, entry, false);
            b->isBankOptimized = 1;
            reached[i] = true;
            changed = true;
        }
    }
    // The selections found redundant go.  A block no path reaches starts
    // with nothing known.
    if (!summarised) s_pinned_selections(blocks.front()->bblock, blocks.back()->eblock, pinned);
    for (size_t i = 0; i < blocks.size(); ++i) {
        bblock_t* b = blocks[i].get();
        if (b->removed) continue;
        walk(i, reached[i] ? b->entryBank : bankdata_t{}, true);
    }
}

namespace {

// A BRANCH becomes a GOTO to its label, named now if it has no name yet.
void s_resolve_branch(instruction_t* r) {
    instruction_t* label = r->data.branch.label;
    TAV_ASSERT(label && label->type == LABEL);
    symbol_t* sym = s_name_label(label);
    char* comment = nullptr;
    if (auto it = branch_comments.find(r); it != branch_comments.end()) {
        comment = it->second;
        branch_comments.erase(it);
    }
    r->type = INSTRUCTION;
    memset(&r->data.ins, 0, sizeof r->data.ins);
    r->data.ins.opcode = GOTO;
    r->data.ins.comment = comment;
    set_variable_operand(r, 0, sym, 0, RELOCT_GOTO);
}

}  // namespace

void sResolveBranches(list_t* list) {
    cur_list = list;
    for (auto* r = static_cast<instruction_t*>(list_first(list)); r; r = s_next(r))
        if (r->type == BRANCH) s_resolve_branch(r);
}

namespace {

// The last walk: every record numbered in list order (sEnumerate), every
// BRANCH made a GOTO (sResolveBranches), and word offsets again from 0 in
// each function, now that code has gone; a label takes the offset of the
// instruction it stands before.  A label named by a BRANCH after it has its
// symbol's offset from its record's new offset; one named before it gets
// the new offset when the walk reaches it.
void s_finish(list_t* list) {
    uint32_t index = 0;
    uint32_t offset = 0;
    auto finish = [&](instruction_t* r) {
        r->index = index++;
        if (r->type == BRANCH) s_resolve_branch(r);
        if (r->type == FUNCTION_BEGIN) offset = 0;
        r->offset = offset;
        if (r->type == LABEL && r->data.label) r->data.label->offset = static_cast<int>(offset);
        if (r->type == INSTRUCTION) ++offset;
    };
    if (indexed.complete) {
        for (instruction_t* r : indexed.at)
            if (r) finish(r);
        return;
    }
    for (auto* r = static_cast<instruction_t*>(list_first(list)); r; r = s_next(r)) finish(r);
}

template <typename Step>
void s_repeat(Step step) {
    for (int i = 0; i < kMaxRounds && step(); ++i) {}
}

void sOptimizeFunction(instruction_t* bfunct, instruction_t* efunct) {
    const bool branches = do_branch_optimizations_flag != 0;
    if (branches) s_repeat([&] { return sBranchOptimizations(bfunct, efunct); });
    if (remove_unreachable_code_flag) {
        blocklist_t blocks = sCalculateBasicBlocks(bfunct, efunct);
        s_repeat([&] { return sUnreachableCodeRemoval(blocks); });
    }
    if (branches) s_repeat([&] { return sBranchOptimizations(bfunct, efunct); });
    blocklist_t blocks = sCalculateBasicBlocks(bfunct, efunct);
    sOptimizeBankSelection(blocks);
}

}  // namespace

void gzkOptimize(list_t* ocode) {
    if (!get_register_optimization_flag()) return;
    TAV_ASSERT(ocode != nullptr);
    cur_list = ocode;
    for (auto& kv : branch_comments) free(kv.second);
    branch_comments.clear();
    const indexed_records_t::scope_t scope(indexed);
    // The one walk of the list: the records numbered and indexed, and the
    // functions found (each from a FUNCTION_BEGIN to the next FUNCTION_END,
    // as sFirstFunct and sNextFunct find them).  The conversion adds records
    // only within the functions and the optimisations only remove records
    // within them, never their ends.
    std::vector<funct_iter_t> functs;
    instruction_t* begin = nullptr;
    for (auto* r = static_cast<instruction_t*>(list_first(ocode)); r; r = s_next(r)) {
        r->index = static_cast<uint32_t>(indexed.at.size());
        indexed.at.push_back(r);
        indexed.at.push_back(nullptr);  // room for a label before the next record
        if (!begin && r->type == FUNCTION_BEGIN) {
            begin = r;
        } else if (begin && r->type == FUNCTION_END) {
            functs.push_back(funct_iter_t{begin, r});
            begin = nullptr;
        }
    }
    TAV_ASSERT(begin == nullptr);
    indexed.complete = true;
    for (const funct_iter_t& f : functs) s_convert_function(f.bfunct, f.efunct);
    if (!indexed.complete) {
        // A label went where the numbering had no room: numbered again.
        indexed.at.clear();
        for (auto* r = static_cast<instruction_t*>(list_first(ocode)); r; r = s_next(r)) {
            r->index = static_cast<uint32_t>(indexed.at.size());
            indexed.at.push_back(r);
        }
        indexed.complete = true;
    }
    for (const funct_iter_t& f : functs) sOptimizeFunction(f.bfunct, f.efunct);
    s_finish(ocode);
    cur_list = nullptr;
}
