#include "optimiser/optasm.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/cerror.h"
#include "driver/label.h"
#include "driver/list.h"
#include "frontend/ilayer.h"
#include "frontend/types.h"
#include "instruction-set/instset.h"
#include "instruction-set/regmap.h"
#include "driver/ptrmap.h"

int do_branch_optimizations_flag = 0;
int remove_unreachable_code_flag = 0;

void set_branch_optimizations_flag(int flag) { do_branch_optimizations_flag = flag; }
int get_branch_optimizations_flag() { return do_branch_optimizations_flag; }
void set_remove_unreachable_code_flag(int flag) { remove_unreachable_code_flag = flag; }
int get_remove_unreachable_code_flag() { return remove_unreachable_code_flag; }

namespace {
int context_optimization_flag = 1;
int register_optimization_flag = 1;
}  // namespace

void set_context_optimization_flag(int flag) { context_optimization_flag = flag; }
int get_context_optimization_flag() { return context_optimization_flag; }
void set_register_optimization_flag(int flag) { register_optimization_flag = flag; }
int get_register_optimization_flag() { return register_optimization_flag; }

namespace {

constexpr int kINDF0 = ZK16_INDF0;
constexpr int kPCL = ZK16_PCL;
constexpr int kINDF1 = ZK16_INDF1;
constexpr int kWREG = ZK16_WREG;
constexpr int kBSR = ZK16_BSR;

bool _is_fd(inst_type_t op) {
    switch (op) {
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
    case XORWF: return true;
    default: return false;
    }
}

// f,s: the register always, WREG too when s is 0.
bool _is_fs(inst_type_t op) { return op == CLRF || op == SETF || op == NEGW || op == DAW; }

bool _is_skip(inst_type_t op) {
    switch (op) {
    case BTFSC:
    case BTFSS:
    case CPFSEQ:
    case CPFSGT:
    case CPFSLT:
    case DECFSZ:
    case DCFSNZ:
    case INCFSZ:
    case INFSNZ:
    case TSTFSZ: return true;
    default: return false;
    }
}

// The one-bit d or s operand as the word encodes it: a missing operand
// leaves the bit 0; anything but a literal is unknown (-1).
int _bit(const operand_t& o) {
    if (o.type == NO_OPERAND) return 0;
    if (o.type == LITERAL_OPERAND) return o.data.literal & 1;
    return -1;
}

bool _is_instruction(const instruction_t* r) { return r && r->type == INSTRUCTION; }

// The predefined register a symbol is (genRegisterAddress), remembered while
// one function is optimised: the same few symbols come up at nearly every
// instruction.  Nothing makes or frees a symbol while the memory is on, so a
// pointer cannot come to stand for another symbol.
struct address_memo_t {
    static constexpr size_t kSize = 64;
    bool on = false;
    std::array<const symbol_t*, kSize> key{};
    std::array<int, kSize> address{};

    void start() {
        key.fill(nullptr);
        on = true;
    }
    void stop() { on = false; }

    // On for a scope, and off again however the scope is left.
    struct scope_t {
        address_memo_t& memo;
        explicit scope_t(address_memo_t& m) : memo(m) { memo.start(); }
        ~scope_t() { memo.stop(); }
        scope_t(const scope_t&) = delete;
        scope_t& operator=(const scope_t&) = delete;
    };

    int lookup(const symbol_t* sym) {
        if (!on || !sym) return genRegisterAddress(sym);
        const size_t h = static_cast<size_t>((reinterpret_cast<uintptr_t>(sym) >> 3) * 0x9E3779B97F4A7C15ull >> 58);
        if (key[h] != sym) {
            key[h] = sym;
            address[h] = genRegisterAddress(sym);
        }
        return address[h];
    }
};
address_memo_t address_memo;

}  // namespace

// ---------------------------------------------------------------------------
// Shared rules.

int optRegisterAddress(const operand_t* o, bool p_field) {
    if (!o) return -1;
    if (o->type == LITERAL_OPERAND) {
        const int a = o->data.literal & (p_field ? 0x1F : 0xFF);
        return a < 0x20 ? a : -1;
    }
    if (o->type != VARIABLE_OPERAND) return -1;
    const int base = address_memo.lookup(o->data.variable.symbol);
    if (base < 0) return -1;
    const int a = base + o->data.variable.offset;
    return a >= 0 && a < 0x20 ? a : -1;
}

bool is_operand_BSR(const operand_t* o) { return optRegisterAddress(o, false) == kBSR; }
bool is_operand_WREG(const operand_t* o) { return optRegisterAddress(o, false) == kWREG; }

const operand_t* optWrittenOperand(const instruction_t* r, bool* p_field) {
    if (p_field) *p_field = false;
    if (!_is_instruction(r)) return nullptr;
    const auto& in = r->data.ins;
    const operand_t* o = nullptr;
    bool p = false;
    if (_is_fd(in.opcode)) {
        if (_bit(in.operand[1]) != 0) o = &in.operand[0];
    } else {
        switch (in.opcode) {
        case CLRF:
        case SETF:
        case NEGW:
        case DAW:
        case MOVWF:
        case BCF:
        case BSF:
        case BTG: o = &in.operand[0]; break;
        case MOVFP:
            o = &in.operand[1];
            p = true;
            break;
        case MOVPF:
        case TLRD: o = &in.operand[1]; break;
        case TABLRD: o = &in.operand[2]; break;
        default: break;
        }
    }
    if (!o || o->type == NO_OPERAND) return nullptr;
    if (p_field) *p_field = p;
    return o;
}

bool is_computed_jump(const instruction_t* r) {
    bool p = false;
    const operand_t* o = optWrittenOperand(r, &p);
    return o && optRegisterAddress(o, p) == kPCL;
}

bool optIsJumpTableEntry(const instruction_t* r) {
    if (!_is_instruction(r)) return false;
    const inst_type_t op = r->data.ins.opcode;
    return op == GOTO || op == RETLW || op == RETURN || op == RETFIE;
}

bool optReadsPCL(const instruction_t* r) {
    if (!_is_instruction(r)) return false;
    const auto& in = r->data.ins;
    const inst_type_t op = in.opcode;
    const operand_t* src = nullptr;
    bool p = false;
    if (_is_fd(op) || _is_skip(op) || op == BCF || op == BSF || op == BTG || op == MULWF || op == MOVFP) {
        src = &in.operand[0];
    } else if (op == MOVPF) {
        src = &in.operand[0];
        p = true;
    } else if (op == TLWT) {
        src = &in.operand[1];
    } else if (op == TABLWT) {
        src = &in.operand[2];
    }
    return src && optRegisterAddress(src, p) == kPCL;
}

namespace {

// ---------------------------------------------------------------------------
// The function's instructions by position.

// Jumps already reported as naming a label that is not in the list.
std::unordered_set<const instruction_t*> unresolved_reported;

// What the control flow at an instruction depends on, worked out once per
// collection rather than at every question: each answer looks its operand's
// symbol up among the predefined registers.
enum : uint8_t {
    kComputedJump = 1,  // is_computed_jump
    kReadsPCL = 2,      // optReadsPCL
    kBranch = 4,        // may transfer control: a computed jump, skip, call, return or GOTO
    kConditional = 8,   // may also go on to the next instruction: a skip or a call
    kCall = 16,         // CALL
};

uint8_t _props_of(const instruction_t* r) {
    if (!_is_instruction(r)) return 0;
    const bool computed = is_computed_jump(r);
    uint8_t p = computed ? kComputedJump : 0;
    if (optReadsPCL(r)) p |= kReadsPCL;
    const inst_type_t op = r->data.ins.opcode;
    const bool conditional = _is_skip(op) || op == CALL || op == LCALL;
    if (computed || conditional || op == RETFIE || op == RETURN || op == RETLW || op == GOTO) p |= kBranch;
    if (!computed && conditional) p |= kConditional;
    if (op == CALL) p |= kCall;
    return p;
}

struct code_t {
    symbol_t* fsym = nullptr;
    std::vector<instruction_t*> records;  // every record, in list order
    std::vector<instruction_t*> ins;      // INSTRUCTION records by offset
    std::vector<char> label_before;       // by offset, up to n: a LABEL record comes just before
    std::vector<uint8_t> props;           // _props_of each, by offset
    ptr_map_t<int> labels;                // label symbol -> its record's offset
    size_t marks = 0;                     // instructions marked for deletion (redundant_flag)
    bool valid = false;                   // describes the list as it is
};

// The function being optimised, by position.  It is collected from the list
// once and stays valid while the list keeps its records and offsets: a pass
// that only marks records leaves it so, one that rewrites instructions
// refreshes the properties, and the deletion pass renumbers it as it
// renumbers the list.
code_t code;

void _refresh_props(code_t& c) {
    c.props.resize(c.ins.size());
    for (size_t i = 0; i < c.ins.size(); ++i) c.props[i] = _props_of(c.ins[i]);
}

void _collect(code_t& c, list_t* ilist) {
    c.marks = 0;
    c.records.clear();
    c.ins.clear();
    c.props.clear();
    c.label_before.clear();
    c.labels.clear();
    char label = 0;
    for (auto* r = static_cast<instruction_t*>(list_first(ilist)); r; r = static_cast<instruction_t*>(list_next(r))) {
        c.records.push_back(r);
        if (r->type == INSTRUCTION) {
            TAV_ASSERT(r->offset == c.ins.size());
            c.ins.push_back(r);
            c.props.push_back(_props_of(r));
            if (r->redundant_flag) ++c.marks;
            c.label_before.push_back(label);
            label = 0;
        } else if (r->type == LABEL) {
            label = 1;
            // The next instruction's offset: labels the function-level optimiser
            // made carry none of their own.
            if (r->data.label) c.labels.set(r->data.label, static_cast<int>(c.ins.size()));
        }
    }
    c.label_before.push_back(label);
    c.valid = true;
}

// The current function's code, collected again only after the list changed.
code_t& _code(list_t* ilist) {
    if (!code.valid) _collect(code, ilist);
    return code;
}

void _release_code() {
    std::vector<instruction_t*>().swap(code.records);
    std::vector<instruction_t*>().swap(code.ins);
    std::vector<char>().swap(code.label_before);
    std::vector<uint8_t>().swap(code.props);
    code.labels.release();
    code.valid = false;
    code.fsym = nullptr;
}

int _count(const code_t& c) { return static_cast<int>(c.ins.size()); }

// Marks an instruction of the code for deletion.  Only this file marks, so
// the count tells the deletion pass whether there is anything to do without
// looking at every instruction.
void _mark(code_t& c, instruction_t* r) {
    if (r->redundant_flag) return;
    r->redundant_flag = 1;
    ++c.marks;
}

// Words from instruction i to where control may go; 0 when there is no known
// target.
int get_branch_offset(const code_t& c, int i) {
    const instruction_t* r = c.ins[static_cast<size_t>(i)];
    const uint8_t props = c.props[static_cast<size_t>(i)];
    TAV_ASSERT((props & kBranch) != 0);
    if (props & kComputedJump) return 0;
    const inst_type_t op = r->data.ins.opcode;
    if (_is_skip(op)) return 2;
    if (op == LCALL) return 1;
    if (op == RETFIE || op == RETURN || op == RETLW) return 0;
    const int none = op == CALL ? 1 : 0;
    const operand_t& o = r->data.ins.operand[0];
    if (o.type != VARIABLE_OPERAND) return none;
    const symbol_t* sym = o.data.variable.symbol;
    if (!sym) return o.data.variable.offset;  // relative, not yet patched
    if (sym == c.fsym) return o.data.variable.offset - i;
    if (const int* at = c.labels.find(sym)) return *at + o.data.variable.offset - i;
    if (is_symbol_function(sym)) return none;
    if (unresolved_reported.insert(r).second) post_error(999, "unable to resolve label");
    return none;
}

// The table entries a computed jump at i may reach: the next instruction,
// then each one-word transfer that follows one.
void _table_entries(const code_t& c, int i, std::vector<int>& out) {
    const int n = _count(c);
    if (i + 1 >= n) return;
    out.push_back(i + 1);
    for (int j = i + 2; j < n && optIsJumpTableEntry(c.ins[j]) && optIsJumpTableEntry(c.ins[j - 1]); ++j)
        out.push_back(j);
}

// Where control may go from instruction i other than by falling through a
// non-branch: the target of a branch, the next instruction after a
// conditional branch, the entries of a computed jump.
void _successors(const code_t& c, int i, std::vector<int>& out) {
    out.clear();
    const uint8_t props = c.props[static_cast<size_t>(i)];
    if (!(props & kBranch)) return;
    if (props & kComputedJump) {
        _table_entries(c, i, out);
        return;
    }
    const int n = _count(c);
    const int d = get_branch_offset(c, i);
    if (d != 0 && i + d >= 0 && i + d < n) out.push_back(i + d);
    if ((props & kConditional) && i + 1 < n) out.push_back(i + 1);
}

// Nothing may be deleted from a span counted in words: from an instruction
// that reads PCL to the computed jump after it and that jump's table.
std::vector<char> _fixed_spans(const code_t& c) {
    const int n = _count(c);
    std::vector<char> fixed(static_cast<size_t>(n), 0);
    std::vector<int> entries;
    auto jump = [&](int i) { return (c.props[static_cast<size_t>(i)] & kComputedJump) != 0; };
    for (int i = 0; i < n; ++i) {
        if (!(c.props[static_cast<size_t>(i)] & kReadsPCL) && !jump(i)) continue;
        int j = i;
        while (j < n && !jump(j)) fixed[static_cast<size_t>(j++)] = 1;
        if (j == n) break;  // no jump follows: everything after the read stays
        fixed[static_cast<size_t>(j)] = 1;
        entries.clear();
        _table_entries(c, j, entries);
        for (int e : entries) fixed[static_cast<size_t>(e)] = 1;
        i = entries.empty() ? j : entries.back();
    }
    return fixed;
}

void _free_operand(operand_t& o) {
    if (o.type == VARIABLE_OPERAND) {
        free(o.data.variable.label_name);
        o.data.variable.label_name = nullptr;
    }
    o.type = NO_OPERAND;
}

void _copy_operand(operand_t& to, const operand_t& from) {
    _free_operand(to);
    to = from;
    if (to.type == VARIABLE_OPERAND && from.data.variable.label_name) {
        to.data.variable.label_name = strdup(from.data.variable.label_name);
        if (!to.data.variable.label_name) post_error(100);
    }
}

// ---------------------------------------------------------------------------
// Removing marked instructions.

// Every operand that points into the function follows the code it points
// at: jumps and calls on the function symbol or on a label of the list, and
// the page of a jump table.  newpos[o] is the new offset of what was at o
// (of the next kept instruction when that one goes).
void update_goto_offsets(const code_t& c, const std::vector<uint32_t>& newpos) {
    const int n = _count(c);
    auto pos = [&](int o) { return static_cast<int32_t>(newpos[static_cast<size_t>(o)]); };
    for (int i = 0; i < n; ++i) {
        instruction_t* r = c.ins[static_cast<size_t>(i)];
        for (operand_t& o : r->data.ins.operand) {
            if (o.type != VARIABLE_OPERAND) continue;
            auto& v = o.data.variable;
            if (!v.symbol) {
                const int t = i + v.offset;
                if (t >= 0 && t <= n) v.offset = pos(t) - pos(i);
            } else if (v.symbol == c.fsym) {
                if (v.offset >= 0 && v.offset <= n) v.offset = pos(v.offset);
            } else if (const int* at = c.labels.find(v.symbol)) {
                TAV_ASSERT(*at >= 0);
                const int t = *at + v.offset;
                if (t >= 0 && t <= n) v.offset = pos(t) - pos(*at);
            }
        }
    }
}

// Deletes the marked instructions (never one of inline assembly, nor one in
// a fixed-length span) and renumbers the rest, in one walk.
void update_instruction_list(list_t* list) {
    code_t& c = _code(list);
    const int n = _count(c);
    if (c.marks == 0) return;
    c.marks = 0;  // every mark is acted on or taken back below
    const std::vector<char> fixed = _fixed_spans(c);
    std::vector<uint32_t> newpos(static_cast<size_t>(n) + 1);
    uint32_t kept = 0;
    for (int i = 0; i < n; ++i) {
        instruction_t* r = c.ins[static_cast<size_t>(i)];
        newpos[static_cast<size_t>(i)] = kept;
        if (r->redundant_flag && (r->user_assembly_flag || fixed[static_cast<size_t>(i)])) r->redundant_flag = 0;
        if (!r->redundant_flag) ++kept;
    }
    newpos[static_cast<size_t>(n)] = kept;
    if (kept == static_cast<uint32_t>(n)) return;

    update_goto_offsets(c, newpos);
    // One walk over the records in list order: the marked instructions go,
    // the rest are renumbered, and the code by position follows (the kept
    // instructions close up; the labels are taken again at their new
    // offsets).  An instruction's old offset is its old position.
    c.labels.clear(c.labels.size());
    size_t kept_records = 0;
    char label = 0;
    for (instruction_t* r : c.records) {
        if (r->type == INSTRUCTION && r->redundant_flag) {
            free(r->data.ins.comment);
            for (operand_t& o : r->data.ins.operand) _free_operand(o);
            list_remove(list, r);
            continue;
        }
        const uint32_t old = r->offset < static_cast<uint32_t>(n) ? r->offset : static_cast<uint32_t>(n);
        r->offset = newpos[old];
        if (r->type == INSTRUCTION) {
            c.ins[r->offset] = r;
            c.props[r->offset] = c.props[old];
            c.label_before[r->offset] = label;
            label = 0;
        } else if (r->type == LABEL) {
            label = 1;
            if (r->data.label) {
                r->data.label->offset = static_cast<int>(r->offset);
                c.labels.set(r->data.label, static_cast<int>(r->offset));
            }
        }
        c.records[kept_records++] = r;
    }
    c.records.resize(kept_records);
    c.ins.resize(kept);
    c.props.resize(kept);
    c.label_before[kept] = label;
    c.label_before.resize(size_t{kept} + 1);
}

// ---------------------------------------------------------------------------
// Branches.

void optimize_branches(list_t* ilist) {
    code_t& c = _code(ilist);
    const int n = _count(c);
    const symbol_t* fsym = c.fsym;
    // Places something may jump to other than by going on from the
    // instruction before: a deleted jump there would send that control
    // elsewhere.  Labels count, since anything may jump to a label.
    std::vector<char> targeted(static_cast<size_t>(n) + 1, 0);
    // Entries of a jump table stay jumps (they may take another jump's
    // target), so that whatever reads the table later finds its entries as
    // the jumps the code generator made.
    std::vector<char> entry(static_cast<size_t>(n), 0);
    std::vector<int> entries;
    auto mark = [&](int t) {
        if (t >= 0 && t <= n) targeted[static_cast<size_t>(t)] = 1;
    };
    for (int i = 0; i < n; ++i) {
        const instruction_t* r = c.ins[static_cast<size_t>(i)];
        const uint8_t props = c.props[static_cast<size_t>(i)];
        if (props & kComputedJump) {
            entries.clear();
            _table_entries(c, i, entries);
            for (int t : entries) {
                mark(t);
                entry[static_cast<size_t>(t)] = 1;
            }
        } else if (props & kBranch) {
            const int d = get_branch_offset(c, i);
            if (d != 0) mark(i + d);
        }
        for (const operand_t& o : r->data.ins.operand)
            if (o.type == VARIABLE_OPERAND && o.data.variable.symbol == fsym) mark(o.data.variable.offset);
    }
    c.labels.forEach([&](const void*, int at) { mark(at); });

    // An instruction is rewritten only when the walk reaches it, so the
    // properties taken at the collection hold for each one until then.
    for (int i = 0; i < n; ++i) {
        instruction_t* r = c.ins[static_cast<size_t>(i)];
        auto& in = r->data.ins;
        if (r->redundant_flag) continue;
        if (in.opcode == GOTO && !r->user_assembly_flag) {
            const int d = get_branch_offset(c, i);
            if (d == 0 || i + d < 0 || i + d >= n) continue;
            const instruction_t* t = c.ins[static_cast<size_t>(i + d)];
            const inst_type_t top = t->data.ins.opcode;
            if (top == GOTO) {
                _copy_operand(in.operand[0], t->data.ins.operand[0]);
            } else if ((top == RETURN || top == RETLW) && !entry[static_cast<size_t>(i)]) {
                for (operand_t& o : in.operand) _free_operand(o);
                in.opcode = top;
                if (top == RETLW) _copy_operand(in.operand[0], t->data.ins.operand[0]);
            }
            continue;
        }
        if ((in.opcode == BTFSC || in.opcode == BTFSS) && !r->user_assembly_flag && i + 1 < n) {
            instruction_t* g = c.ins[static_cast<size_t>(i + 1)];
            if (g->data.ins.opcode != GOTO || g->user_assembly_flag || get_branch_offset(c, i + 1) != 2) continue;
            // The jump goes only if nothing else reaches it; a skip just
            // before the test reaches it too.
            if (targeted[static_cast<size_t>(i + 1)]) continue;
            in.opcode = in.opcode == BTFSC ? BTFSS : BTFSC;
            _mark(c, g);
            ++i;
        }
    }
    _refresh_props(c);
}

// ---------------------------------------------------------------------------
// Blocks and unreachable code.

// The basic blocks of the code: leader[i] says instruction i starts one (the
// first always does); edges are the (from, to) instruction pairs of every
// branch, in instruction order.  A block's records run from its leader to
// the next leader; records before the first instruction belong to the first
// block, and those after an instruction to that instruction's block.
void _find_blocks(const code_t& c, std::vector<char>& leader, std::vector<std::pair<int, int>>& edges) {
    const int n = _count(c);
    leader.assign(static_cast<size_t>(n), 0);
    edges.clear();
    if (n == 0) return;
    leader[0] = 1;
    std::vector<int> succ;
    for (int i = 0; i < n; ++i) {
        if (!(c.props[static_cast<size_t>(i)] & kBranch)) continue;
        if (i + 1 < n) leader[static_cast<size_t>(i + 1)] = 1;
        _successors(c, i, succ);
        for (int t : succ) {
            leader[static_cast<size_t>(t)] = 1;
            edges.emplace_back(i, t);
        }
    }
}

// Marks the instructions of every block other than the first that no block
// has an edge to.  A block reached only from dead blocks keeps its code this
// round, so a chain of dead blocks loses one block per round.
int remove_unreachable_code(code_t& c) {
    const int n = _count(c);
    std::vector<char> leader;
    std::vector<std::pair<int, int>> edges;
    _find_blocks(c, leader, edges);
    std::vector<int> blockof(static_cast<size_t>(n));
    int id = -1;
    for (int i = 0; i < n; ++i) {
        if (leader[static_cast<size_t>(i)]) ++id;
        blockof[static_cast<size_t>(i)] = id;
    }
    std::vector<int> preds(static_cast<size_t>(id + 1), 0);
    for (const auto& e : edges) ++preds[static_cast<size_t>(blockof[static_cast<size_t>(e.second)])];
    int marked = 0;
    for (int i = 0; i < n; ++i) {
        const int b = blockof[static_cast<size_t>(i)];
        if (b == 0 || preds[static_cast<size_t>(b)] != 0) continue;
        _mark(c, c.ins[static_cast<size_t>(i)]);
        ++marked;
    }
    return marked;
}

void optimize_assembly(list_t* ilist) {
    if (!remove_unreachable_code_flag) return;
    for (int round = 0; round < 6; ++round) {
        const unsigned length = ilist->count;
        remove_unreachable_code(_code(ilist));
        update_instruction_list(ilist);
        if (ilist->count >= length) break;
    }
}

// ---------------------------------------------------------------------------
// Known values of WREG and BSR.

// Literal bits (value, with mask saying which are known) or the bank of a
// variable as BANKSEL selects it.
struct rvalue_t {
    int type;  // 0 literal bits, 1 address of a variable
    uint8_t value;
    uint8_t mask;
    const symbol_t* var;
    int32_t offset;
};

std::array<rvalue_t, 32> regmap{};

void clear_value(int address) { regmap[static_cast<size_t>(address)] = rvalue_t{}; }
void clear_all_values() { regmap.fill(rvalue_t{}); }
rvalue_t get_current_value(int address) { return regmap[static_cast<size_t>(address)]; }

void set_current_value(int address, const symbol_t* var, int32_t offset, uint8_t value, uint8_t mask) {
    rvalue_t& e = regmap[static_cast<size_t>(address)];
    if (var) {
        e = rvalue_t{1, 0, 0, var, offset};
        return;
    }
    if (e.type != 0) e = rvalue_t{};
    e.value = static_cast<uint8_t>((e.value & ~mask) | (value & mask));
    e.mask = static_cast<uint8_t>(e.mask | mask);
}

// 0 when v1 already tells everything v2 tells.
int rvaluecmp(const rvalue_t& v1, const rvalue_t& v2) {
    if (v1.type == 0 && v2.type == 0)
        return (v2.mask & ~v1.mask) == 0 && ((v1.value ^ v2.value) & v2.mask) == 0 ? 0 : 1;
    if (v1.type == 1 && v2.type == 1) return v1.var == v2.var && v1.offset == v2.offset ? 0 : 1;
    return 1;
}

// Records what an instruction puts into dst; true when the register already
// held it.
bool value_update(int dst, const symbol_t* var, int32_t offset, uint8_t value, uint8_t mask) {
    TAV_ASSERT(dst >= 0);
    if (dst != kWREG && dst != kBSR) return false;
    const rvalue_t old = get_current_value(dst);
    set_current_value(dst, var, offset, value, mask);
    const rvalue_t now = var ? rvalue_t{1, 0, 0, var, offset} : rvalue_t{0, value, mask, nullptr, 0};
    return rvaluecmp(old, now) == 0;
}

// A register written by address: WREG and BSR lose what is known of them.
// A write through INDF0/INDF1, or to a variable placed among the core
// registers, may reach either.
void _clobber(const operand_t* o, bool p_field) {
    const int a = optRegisterAddress(o, p_field);
    if (a == kWREG || a == kBSR) {
        clear_value(a);
        return;
    }
    bool unknown = a == kINDF0 || a == kINDF1;
    if (a < 0 && o->type == VARIABLE_OPERAND) {
        const symbol_t* s = o->data.variable.symbol;
        unknown = s && s->knowBank && s->bank_type == SFR_BANK && address_memo.lookup(s) < 0;
    }
    if (unknown) {
        clear_value(kWREG);
        clear_value(kBSR);
    }
}

bool _single_gpr_bank() { return getProcModel(intGetProcessor())->gprBanks == 1; }

bool _known_zk16(inst_type_t op) {
    switch (op) {
    case ADDLW:
    case ADDWF:
    case ADDWFC:
    case ANDLW:
    case ANDWF:
    case BCF:
    case BSF:
    case BTFSC:
    case BTFSS:
    case BTG:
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
    case INCF:
    case INCFSZ:
    case INFSNZ:
    case IORLW:
    case IORWF:
    case LCALL:
    case LOG:
    case MOVFP:
    case MOVLB:
    case MOVLR:
    case MOVLW:
    case MOVPF:
    case MOVWF:
    case MULLW:
    case MULWF:
    case NEGW:
    case NOP:
    case PAUSE:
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
    case SUBLW:
    case SUBWF:
    case SUBWFB:
    case SWAPF:
    case TABLRD:
    case TABLWT:
    case TLRD:
    case TLWT:
    case TSTFSZ:
    case XORLW:
    case XORWF:
    case BANKSEL: return true;
    default: return false;
    }
}

// Tracks one instruction; true when it loads a value its register holds
// already (and has no other effect).
bool process_instruction(const instruction_t* r) {
    const auto& in = r->data.ins;
    const inst_type_t op = in.opcode;
    const operand_t& o0 = in.operand[0];
    const bool lit = o0.type == LITERAL_OPERAND;
    const uint8_t k = static_cast<uint8_t>(lit ? o0.data.literal : 0);
    switch (op) {
    case MOVLW:
        if (lit) return value_update(kWREG, nullptr, 0, k, 0xFF);
        clear_value(kWREG);
        return false;
    case ADDLW:
    case SUBLW:
    case ANDLW:
    case IORLW:
    case XORLW: {
        const rvalue_t w = get_current_value(kWREG);
        if (!lit || w.type != 0 || w.mask != 0xFF) {
            clear_value(kWREG);
            return false;
        }
        uint8_t v = w.value;
        switch (op) {
        case ADDLW: v = static_cast<uint8_t>(v + k); break;
        case SUBLW: v = static_cast<uint8_t>(k - v); break;
        case ANDLW: v &= k; break;
        case IORLW: v |= k; break;
        default: v ^= k; break;
        }
        set_current_value(kWREG, nullptr, 0, v, 0xFF);
        return false;
    }
    case MOVLB:
        if (lit) return value_update(kBSR, nullptr, 0, k & 0x0F, 0x0F);
        clear_value(kBSR);
        return false;
    case MOVLR:
        if (lit && _single_gpr_bank()) return true;  // one GPR bank: nothing to select
        if (lit) return value_update(kBSR, nullptr, 0, static_cast<uint8_t>((k & 0x0F) << 4), 0xF0);
        clear_value(kBSR);
        return false;
    case BANKSEL: {
        if (o0.type != VARIABLE_OPERAND || !o0.data.variable.symbol) {
            clear_value(kBSR);
            return false;
        }
        const symbol_t* sym = o0.data.variable.symbol;
        if (address_memo.lookup(sym) >= 0) return false;  // the linker leaves a NOP
        if (sym->knowBank && sym->bank_type == GPR_BANK) {
            if (_single_gpr_bank()) return true;
            return value_update(kBSR, nullptr, 0, static_cast<uint8_t>((sym->bankNum & 0x0F) << 4), 0xF0);
        }
        // The bank is the linker's, and an SFR-bank symbol may lie where
        // the linker leaves a NOP: only a repeat of this very selection
        // is known to change nothing.
        return value_update(kBSR, sym, o0.data.variable.offset, 0, 0);
    }
    case CLRF:
    case SETF: {
        const uint8_t v = op == CLRF ? 0x00 : 0xFF;
        const int f = optRegisterAddress(&o0, false);
        const bool w_too = _bit(in.operand[1]) != 1;
        bool redundant = false;
        if (f == kWREG || f == kBSR)
            redundant = value_update(f, nullptr, 0, v, 0xFF);
        else
            _clobber(&o0, false);
        if (w_too) redundant = value_update(kWREG, nullptr, 0, v, 0xFF) && redundant;
        return redundant;
    }
    case BCF:
    case BSF: {
        const int f = optRegisterAddress(&o0, false);
        if (f != kWREG && f != kBSR) {
            _clobber(&o0, false);
            return false;
        }
        if (in.operand[1].type != LITERAL_OPERAND) {
            clear_value(f);
            return false;
        }
        const uint8_t bit = static_cast<uint8_t>(1u << (in.operand[1].data.literal & 7));
        return value_update(f, nullptr, 0, op == BSF ? bit : 0, bit);
    }
    case CALL:
    case LCALL: clear_all_values(); return false;
    default: break;
    }
    if (!_known_zk16(op)) {
        clear_all_values();
        return false;
    }
    bool p = false;
    if (const operand_t* dst = optWrittenOperand(r, &p)) _clobber(dst, p);
    const bool w_too =
        (_is_fd(op) && _bit(in.operand[1]) != 1) || (_is_fs(op) && _bit(in.operand[1]) != 1) || op == RETLW;
    if (w_too) clear_value(kWREG);
    return false;
}

// Block by block, in the order of the code: the register map starts empty
// at each block and is emptied again at every label, since anything may jump
// to a label.  An instruction directly after a skip is never deleted: the
// skip would then pass over the next one.
void optimize_bank_loads(code_t& c) {
    std::vector<char> leader;
    std::vector<std::pair<int, int>> edges;
    _find_blocks(c, leader, edges);
    const size_t n = c.ins.size();
    for (size_t i = 0; i < n; ++i) {
        if (leader[i] || c.label_before[i]) clear_all_values();
        instruction_t* r = c.ins[i];
        const bool redundant = process_instruction(r);
        const bool after_skip = i > 0 && _is_skip(c.ins[i - 1]->data.ins.opcode);
        if (redundant && !after_skip) _mark(c, r);
    }
}

// ---------------------------------------------------------------------------
// Calls within the function.

// The label that marks `target`, made when there is none.
symbol_t* _label_before(instruction_t* target) {
    for (auto* p = static_cast<instruction_t*>(list_prev(target)); p && p->type != INSTRUCTION;
         p = static_cast<instruction_t*>(list_prev(p)))
        if (p->type == LABEL && p->data.label) return p->data.label;
    auto* prev = static_cast<instruction_t*>(list_prev(target));
    TAV_ASSERT(prev != nullptr);
    symbol_t* label = newtemp_label(nullptr);
    if (!label) return nullptr;
    instruction_t* rec = insert_label(prev, label);
    rec->offset = target->offset;
    label->offset = static_cast<int>(target->offset);
    return label;
}

// A call on the function symbol plus a word offset would land elsewhere
// once anything before its target is deleted by a later pass: it names a
// label at the target instead, which moves with the code.
void _label_call_targets(symbol_t* fsym, list_t* list) {
    const code_t& c = _code(list);
    const int n = _count(c);
    for (int i = 0; i < n; ++i) {
        if (!(c.props[static_cast<size_t>(i)] & kCall)) continue;
        instruction_t* r = c.ins[static_cast<size_t>(i)];
        operand_t& o = r->data.ins.operand[0];
        if (o.type != VARIABLE_OPERAND || o.data.variable.symbol != fsym) continue;
        const int k = o.data.variable.offset;
        if (k < 0 || k >= n) continue;
        symbol_t* label = _label_before(c.ins[static_cast<size_t>(k)]);
        if (!label) continue;
        o.data.variable.symbol = label;
        o.data.variable.offset = 0;
    }
}

// ---------------------------------------------------------------------------
// Jumps to jumps, jumps to the next instruction and code after a return:
// the clean-up that runs whenever the optimiser does, whatever the options.

bool _is_transfer(inst_type_t op) { return op == GOTO || op == RETURN || op == RETLW || op == RETFIE; }

// Where the GOTO at i lands at last, following jumps to jumps (a jump in a
// loop of jumps keeps its own target): final[i] for every GOTO, worked out
// once each, so chains of any length cost their length.
std::vector<int> _final_targets(const code_t& c) {
    const int n = _count(c);
    std::vector<int> target(static_cast<size_t>(n), -1), final(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const instruction_t* r = c.ins[static_cast<size_t>(i)];
        if (r->data.ins.opcode != GOTO || !(c.props[static_cast<size_t>(i)] & kBranch) ||
            (c.props[static_cast<size_t>(i)] & kComputedJump))
            continue;
        const int d = get_branch_offset(c, i);
        if (d != 0 && i + d >= 0 && i + d < n) target[static_cast<size_t>(i)] = i + d;
    }
    std::vector<char> state(static_cast<size_t>(n), 0);  // 1: on the path being followed, 2: done
    std::vector<int> path;
    for (int i = 0; i < n; ++i) {
        if (target[static_cast<size_t>(i)] < 0 || state[static_cast<size_t>(i)]) continue;
        path.clear();
        int j = i, end = -1;
        for (;;) {
            if (target[static_cast<size_t>(j)] < 0) {  // not a known jump: the chain ends here
                end = j;
                break;
            }
            if (state[static_cast<size_t>(j)] == 2) {
                end = final[static_cast<size_t>(j)];
                break;
            }
            if (state[static_cast<size_t>(j)] == 1) {  // a loop of jumps
                end = -1;
                break;
            }
            state[static_cast<size_t>(j)] = 1;
            path.push_back(j);
            j = target[static_cast<size_t>(j)];
        }
        for (int k : path) {
            state[static_cast<size_t>(k)] = 2;
            final[static_cast<size_t>(k)] = end >= 0 ? end : target[static_cast<size_t>(k)];
        }
    }
    return final;
}

// How the function uses each variable byte, for the count-loop rewrite: a
// variable qualifies when nothing but CLRF, the one INCF of its loop and
// reads touch it.
enum : char { kOnlyReads = 0, kCleared = 1, kOther = 2 };

bool _reads_only(const instruction_t* r, const operand_t& o) {
    const auto& in = r->data.ins;
    if (&o != &in.operand[0]) return false;
    switch (in.opcode) {
    case BANKSEL:
    case MOVFP:
    case BTFSC:
    case BTFSS:
    case CPFSEQ:
    case CPFSGT:
    case CPFSLT:
    case TSTFSZ: return true;
    default: return _is_fd(in.opcode) && _bit(in.operand[1]) == 0;
    }
}

// A loop counted by a byte from 0 up to a power of two, "INCF i / MOVLW 2^b-1
// / CPFSGT i / GOTO top", tests bit b instead: "INCF i / BTFSS i,b / GOTO
// top", a word and a cycle less each pass.  The two tests agree on every
// value from 0 to 2^b, and i holds no other value when only CLRF and this
// INCF write it: no other write names i, and the function makes no call and
// no write through INDF, either of which could reach it unseen.
template <class Plain>
void _count_to_power_of_two(code_t& c, std::vector<char>& gone, const std::vector<char>& targeted, Plain plain) {
    const int n = _count(c);
    std::unordered_map<const symbol_t*, char> use;
    std::vector<int> loops;  // the INCF of each candidate
    auto var_of = [&](const operand_t& o) -> const symbol_t* {
        if (o.type != VARIABLE_OPERAND || !o.data.variable.symbol) return nullptr;
        const symbol_t* s = o.data.variable.symbol;
        if (s == c.fsym || c.labels.find(s) || is_symbol_function(s)) return nullptr;
        return s;
    };
    for (int i = 0; i < n; ++i) {
        const instruction_t* r = c.ins[static_cast<size_t>(i)];
        const auto& in = r->data.ins;
        if (in.opcode == CALL || in.opcode == LCALL || (c.props[static_cast<size_t>(i)] & kComputedJump)) return;
        bool p = false;
        const operand_t* w = optWrittenOperand(r, &p);
        if (w) {
            const int a = optRegisterAddress(w, p);
            if (a == kINDF0 || a == kINDF1) return;
        }
        for (const operand_t& o : in.operand) {
            const symbol_t* s = var_of(o);
            if (!s) continue;
            char& u = use[s];
            if (o.data.variable.offset != 0 || optRegisterAddress(&o, false) >= 0 ||
                (s->qualifier & VOLATILE_SQUAL)) {
                u = kOther;
            } else if (&o == w) {
                if (in.opcode == CLRF)
                    u = std::max(u, static_cast<char>(kCleared));
                else if (in.opcode != INCF)
                    u = kOther;
            } else if (!_reads_only(r, o)) {
                u = kOther;
            }
        }
        if (in.opcode == INCF && w == &in.operand[0] && i + 3 < n) loops.push_back(i);
    }
    std::unordered_map<const symbol_t*, int> incs;  // INCF writes of each variable
    for (int i = 0; i < n; ++i) {
        const auto& in = c.ins[static_cast<size_t>(i)]->data.ins;
        if (in.opcode != INCF) continue;
        if (const symbol_t* s = var_of(in.operand[0]); s && optWrittenOperand(c.ins[static_cast<size_t>(i)], nullptr))
            ++incs[s];
    }
    for (int i : loops) {
        const auto& inc = c.ins[static_cast<size_t>(i)]->data.ins;
        const symbol_t* s = var_of(inc.operand[0]);
        if (!s || use[s] != kCleared || incs[s] != 1) continue;
        instruction_t* movlw = c.ins[static_cast<size_t>(i) + 1];
        instruction_t* cmp = c.ins[static_cast<size_t>(i) + 2];
        const int g = i + 3;
        if (!plain(i) || !plain(i + 1) || !plain(i + 2) || !plain(g) || targeted[static_cast<size_t>(i) + 1] ||
            targeted[static_cast<size_t>(i) + 2] || targeted[static_cast<size_t>(g)])
            continue;
        const auto& ml = movlw->data.ins;
        if (ml.opcode != MOVLW || ml.operand[0].type != LITERAL_OPERAND) continue;
        const int32_t k = ml.operand[0].data.literal;
        if (k < 0 || k >= 255 || ((k + 1) & k) != 0) continue;
        auto& cin = cmp->data.ins;
        if (cin.opcode != CPFSGT || var_of(cin.operand[0]) != s) continue;
        if (c.ins[static_cast<size_t>(g)]->data.ins.opcode != GOTO || get_branch_offset(c, g) >= 0) continue;
        int b = 0;
        while ((1 << b) != k + 1) ++b;
        cin.opcode = BTFSS;
        _free_operand(cin.operand[1]);
        cin.operand[1] = operand_t{};
        cin.operand[1].type = LITERAL_OPERAND;
        cin.operand[1].data.literal = b;
        gone[static_cast<size_t>(i) + 1] = 1;
    }
}

void tidy_jumps(list_t* ilist) {
    code_t& c = _code(ilist);
    const int n = _count(c);
    for (const instruction_t* r : c.ins)
        if (r->user_assembly_flag) return;  // inline assembly may jump in ways not written down
    const std::vector<char> fixed = _fixed_spans(c);
    std::vector<char> entry(static_cast<size_t>(n), 0);
    std::vector<int> entries;
    for (int i = 0; i < n; ++i)
        if (c.props[static_cast<size_t>(i)] & kComputedJump) {
            entries.clear();
            _table_entries(c, i, entries);
            for (int t : entries) entry[static_cast<size_t>(t)] = 1;
        }

    // 1. A jump to a jump goes to the last one's target; a jump to a return
    // becomes the return (not in a jump table, whose entries stay jumps).
    const std::vector<int> final = _final_targets(c);
    for (int i = 0; i < n; ++i) {
        const int t = final[static_cast<size_t>(i)];
        if (t < 0) continue;
        auto& in = c.ins[static_cast<size_t>(i)]->data.ins;
        const auto& tin = c.ins[static_cast<size_t>(t)]->data.ins;
        if ((tin.opcode == RETURN || tin.opcode == RETLW) && !entry[static_cast<size_t>(i)]) {
            for (operand_t& o : in.operand) _free_operand(o);
            in.opcode = tin.opcode;
            if (tin.opcode == RETLW) _copy_operand(in.operand[0], tin.operand[0]);
        } else if (t != i + get_branch_offset(c, i)) {
            operand_t o{};
            o.type = VARIABLE_OPERAND;
            o.data.variable.symbol = c.fsym;
            o.data.variable.offset = t;
            o.data.variable.reloc = in.operand[0].data.variable.reloc;
            _free_operand(in.operand[0]);
            in.operand[0] = o;
        }
    }
    _refresh_props(c);

    // Places control may reach other than from the instruction before:
    // targets of branches, the function symbol plus an offset named by any
    // operand, and labels that an operand names.  A label nothing names (the
    // epilogue's when no return jumps there) is no way in.
    std::vector<char> targeted(static_cast<size_t>(n) + 1, 0);
    auto mark = [&](int t) {
        if (t >= 0 && t <= n) targeted[static_cast<size_t>(t)] = 1;
    };
    std::vector<int> succ;
    for (int i = 0; i < n; ++i) {
        _successors(c, i, succ);
        const bool falls = (c.props[static_cast<size_t>(i)] & kConditional) != 0;
        for (int t : succ)
            if (!falls || t != i + 1) mark(t);  // going on to the next is coming from the one before
        for (const operand_t& o : c.ins[static_cast<size_t>(i)]->data.ins.operand) {
            if (o.type != VARIABLE_OPERAND || !o.data.variable.symbol) continue;
            if (o.data.variable.symbol == c.fsym)
                mark(o.data.variable.offset);
            else if (const int* at = c.labels.find(o.data.variable.symbol))
                mark(*at + o.data.variable.offset);
        }
    }

    // 2. Code after a return or a jump that nothing skips over, up to the next
    // place something reaches, is dead.
    std::vector<char> gone(static_cast<size_t>(n), 0);
    auto removable = [&](int i) {
        return !fixed[static_cast<size_t>(i)] && !entry[static_cast<size_t>(i)] &&
               !c.ins[static_cast<size_t>(i)]->redundant_flag;
    };
    int prev = -1, before_prev = -1;  // the last two instructions kept
    for (int i = 0; i < n; ++i) {
        const bool after_transfer =
            prev >= 0 && _is_transfer(c.ins[static_cast<size_t>(prev)]->data.ins.opcode) &&
            !(c.props[static_cast<size_t>(prev)] & kComputedJump) &&
            !(before_prev >= 0 && _is_skip(c.ins[static_cast<size_t>(before_prev)]->data.ins.opcode));
        if (after_transfer && !targeted[static_cast<size_t>(i)] && removable(i)) {
            gone[static_cast<size_t>(i)] = 1;
            continue;
        }
        before_prev = prev;
        prev = i;
    }

    // 3. A jump to the next instruction kept goes, unless a skip before it
    // would then skip something else.  Walked backwards, so that the next
    // instruction kept is known.
    std::vector<int> next_kept(static_cast<size_t>(n) + 1, n);
    std::vector<int> prev_kept(static_cast<size_t>(n), -1);
    for (int i = 0, p = -1; i < n; ++i) {
        prev_kept[static_cast<size_t>(i)] = p;
        if (!gone[static_cast<size_t>(i)]) p = i;
    }
    for (int i = n - 1; i >= 0; --i) {
        next_kept[static_cast<size_t>(i)] = gone[static_cast<size_t>(i)] ? next_kept[static_cast<size_t>(i) + 1] : i;
        const instruction_t* r = c.ins[static_cast<size_t>(i)];
        if (gone[static_cast<size_t>(i)] || r->data.ins.opcode != GOTO || !removable(i)) continue;
        const int d = get_branch_offset(c, i);
        if (d <= 0 || i + d > n) continue;
        if (next_kept[static_cast<size_t>(i + d)] != next_kept[static_cast<size_t>(i) + 1]) continue;
        const int p = prev_kept[static_cast<size_t>(i)];
        if (p >= 0 && _is_skip(c.ins[static_cast<size_t>(p)]->data.ins.opcode)) continue;
        gone[static_cast<size_t>(i)] = 1;
        next_kept[static_cast<size_t>(i)] = next_kept[static_cast<size_t>(i) + 1];
    }

    // 4. A skip over a jump past one instruction ("BTFSS f,b / GOTO L / I /
    // L:") skips that instruction itself with the opposite test ("BTFSC f,b
    // / I"): a word and a cycle less on either path.  Not when a skip stands
    // before the test (it would then skip the other test), nor when anything
    // jumps to the GOTO.
    for (int i = 0, p = -1; i < n; ++i) {
        prev_kept[static_cast<size_t>(i)] = p;
        if (!gone[static_cast<size_t>(i)]) p = i;
    }
    auto opposite = [](inst_type_t op) {
        switch (op) {
        case BTFSC: return BTFSS;
        case BTFSS: return BTFSC;
        case DECFSZ: return DCFSNZ;
        case DCFSNZ: return DECFSZ;
        case INCFSZ: return INFSNZ;
        case INFSNZ: return INCFSZ;
        default: return static_cast<inst_type_t>(0);
        }
    };
    auto plain = [&](int k) {  // kept, free to change, and no transfer of control
        return k < n && !gone[static_cast<size_t>(k)] && !fixed[static_cast<size_t>(k)] &&
               !entry[static_cast<size_t>(k)] && !c.ins[static_cast<size_t>(k)]->redundant_flag;
    };
    for (int i = 0; i < n; ++i) {
        if (!plain(i) || !opposite(c.ins[static_cast<size_t>(i)]->data.ins.opcode)) continue;
        const int p = prev_kept[static_cast<size_t>(i)];
        if (p >= 0 && _is_skip(c.ins[static_cast<size_t>(p)]->data.ins.opcode)) continue;
        const int g = next_kept[static_cast<size_t>(i) + 1];
        if (!plain(g) || targeted[static_cast<size_t>(g)] || c.ins[static_cast<size_t>(g)]->data.ins.opcode != GOTO)
            continue;
        const int j = next_kept[static_cast<size_t>(g) + 1];
        if (!plain(j) || (c.props[static_cast<size_t>(j)] & (kBranch | kReadsPCL)) ||
            c.ins[static_cast<size_t>(j)]->data.ins.opcode == LCALL)
            continue;
        const int d = get_branch_offset(c, g);
        if (d <= 0 || g + d > n || next_kept[static_cast<size_t>(g + d)] != next_kept[static_cast<size_t>(j) + 1])
            continue;
        auto& in = c.ins[static_cast<size_t>(i)]->data.ins;
        in.opcode = opposite(in.opcode);
        gone[static_cast<size_t>(g)] = 1;
    }

    _count_to_power_of_two(c, gone, targeted, plain);
    for (int i = 0; i < n; ++i)
        if (gone[static_cast<size_t>(i)]) _mark(c, c.ins[static_cast<size_t>(i)]);
    update_instruction_list(ilist);
}

}  // namespace

void genOptimizeAssembly(symbol_t* fsym) {
    list_t* list = genGetInstructionList();
    if (!list || list->count <= 1) return;
    _release_code();
    code.fsym = fsym;
    unresolved_reported.clear();
    {
        const address_memo_t::scope_t memo(address_memo);  // labels are made only after it
        for (int pass = 0; pass < 2; ++pass) {
            if (do_branch_optimizations_flag) optimize_branches(list);
            update_instruction_list(list);
            optimize_assembly(list);
            update_instruction_list(list);
            optimize_bank_loads(_code(list));
            update_instruction_list(list);
        }
    }
    _label_call_targets(fsym, list);
    _release_code();
    unresolved_reported.clear();
}

void genTidyJumps(symbol_t* fsym) {
    list_t* list = genGetInstructionList();
    if (!list || list->count <= 1) return;
    _release_code();
    code.fsym = fsym;
    unresolved_reported.clear();
    {
        const address_memo_t::scope_t memo(address_memo);
        tidy_jumps(list);
    }
    _release_code();
    unresolved_reported.clear();
}

void optasm_reset() {
    do_branch_optimizations_flag = 0;
    remove_unreachable_code_flag = 0;
    context_optimization_flag = 1;
    register_optimization_flag = 1;
    _release_code();
    address_memo.stop();
    unresolved_reported.clear();
}
