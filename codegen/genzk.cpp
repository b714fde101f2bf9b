// Tree-pattern instruction selector.
//
// Labelling runs bottom-up and records, per node and nonterminal, the
// cheapest rule; a storage pass then gives every value that needs memory a
// location (a slot of the temporary area, or a place its parent dictates);
// the reduction walks the chosen cover and runs the rules' actions.  The
// rule tables come from the grammar file zk16.rules through rulegen.
#include "codegen/genzk.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "codegen/genarith.h"
#include "codegen/genbranch.h"
#include "codegen/genzk-8.h"
#include "codegen/genconvert.h"
#include "codegen/genlayer.h"
#include "driver/cerror.h"
#include "frontend/conexpr.h"
#include "frontend/ilayer.h"
#include "instruction-set/proctbl.h"
#include "frontend/size.h"
#include "frontend/types.h"
#include "object/objlayer.h"
#include "preprocessor/scan.h"

int debug_lburg_flag = 0;

namespace {

// A leaf whose nonterminal cannot be reached: large enough that no sum of
// reachable costs gets there, small enough that sums do not overflow.
constexpr int COST_UNREACHED = 1 << 20;
constexpr int TMP_AREA_SIZE = 256;
constexpr int TMP_WARN_END = 128;
constexpr int32_t PINNED = 0x3fffffff;

// One temporary area: a byte map and the symbol the slots are offsets of.
struct tmp_area_t {
    unsigned char map[TMP_AREA_SIZE];
    symbol_t* sym;
    int base;  // offset of this function's region within the symbol
};

tmp_area_t shared_area;  // temporaries not live across a call
tmp_area_t save_area;    // temporaries live across a call: a region per function
symbol_t* module_tmpsym;
int max_allocation;
int func_allocation;
int save_allocation;  // end of the save area over the module
symbol_t* return_label;
int current_rule;
int reduce_depth;

// Storage pass state.  The first (dry) pass of a tree only follows the
// lifetimes of the slots; a slot taken before a call and released after it
// goes to the save area in the real pass.
bool dry_run;
bool storage_exhausted;  // the tree's values found no room in the temporary area
int calls_seen;
std::unordered_map<const pcode_t*, int> alloc_calls;        // dry: calls seen when the slot was taken
std::unordered_map<const pcode_t*, const pcode_t*> origin;  // dry: the node that took a slot passed on by left_slot
std::unordered_set<const pcode_t*> live_across;             // slots to place in the save area

// With automatic locals a function may be re-entered while one of its
// activations waits in a call; its register variables live across a call
// then sit in its frame, one set per activation.  Their symbols are the
// compiler's own, kept until the next function.
std::vector<symbol_t*> frame_temporaries;

// The cost functions of a node's rules ask the same few questions of the
// same variable, a dozen rules each: while one node is matched, the answers
// for the last operand asked about are kept.  Outside a match nothing is
// kept, so no answer outlives its node.
struct operand_memo_t {
    const pcode_t* node;
    bool has_size, has_location, has_far;
    int size;
    slocation_t location;
    bool far;
};
bool memo_on;
operand_memo_t operand_memo;

// The rule-usage record of the test suite: with TAVCC_RULE_LOG naming a
// file, the numbers of the rules that reductions used in this compilation
// are appended to it as one line when the code generator closes.  Off, it
// costs one test per reduction.
const char* rule_log_path;
std::vector<bool> rules_used;

}  // namespace

#include "codegen/genzk_rules.inc"  // generated from zk16.rules

// Whether cost `c`, or any higher one, could still be recorded for `nt`.
static inline bool _may_improve(const struct _state* s, int nt, int c) {
    return c < COST_UNREACHED && (c > 32766 ? 32766 : c) < s->cost[nt];
}

// Inline at each rule of the matcher: most candidates lose at the first test.
static inline void _record(struct _state* s, int nt, int c, int rule) {
    if (c >= COST_UNREACHED) return;
    if (c > 32766) c = 32766;
    if (c >= s->cost[nt]) return;
    s->cost[nt] = static_cast<int16_t>(c);
    _set_rule_index(s, nt, static_cast<unsigned>(_local[rule]));
    _closure[nt](s, c);
}

static int _leaf_cost(const pcode_t* p, int nt) {
    const int c = p->x.state->cost[nt];
    return c >= 32767 ? COST_UNREACHED : c;
}

namespace {

int _rule_of(const pcode_t* p, int nt) {
    if (!p || !p->x.state || nt < 1 || nt > _NT_COUNT) return 0;
    const unsigned k = _get_rule_index(p->x.state, nt);
    return k ? _decode[nt][k] : 0;
}

// Every cost unreached, no rule chosen.
const struct _state _unlabelled = [] {
    struct _state s;
    memset(&s, 0, sizeof s);
    for (int16_t& c : s.cost) c = 32767;
    return s;
}();

// While generate_code covers a tree, the nodes' states come from blocks
// kept from tree to tree, and are let go (the nodes' pointers cleared) when
// the tree's code is out; a cover asked for alone (genCoverTree) leaves
// each node a state of its own, freed with the node.
constexpr size_t STATE_BLOCK = 256;
bool states_pooled;
// The blocks go at exit too, for a program that never calls uninit_codegen.
struct state_blocks_t : std::vector<struct _state*> {
    ~state_blocks_t() {
        for (struct _state* b : *this) free(b);
    }
};
state_blocks_t state_blocks;
size_t states_used;
std::vector<pcode_t*> pooled_nodes;  // the nodes holding a pooled state

struct _state* _pooled_state() {
    const size_t block = states_used / STATE_BLOCK;
    if (block == state_blocks.size()) {
        auto* b = static_cast<struct _state*>(malloc(STATE_BLOCK * sizeof(struct _state)));
        if (!b) post_error(100);
        state_blocks.push_back(b);
    }
    return &state_blocks[block][states_used++ % STATE_BLOCK];
}

void _release_pooled_states() {
    for (pcode_t* p : pooled_nodes) p->x.state = nullptr;
    pooled_nodes.clear();
    states_used = 0;
}

void _free_state_blocks() {
    _release_pooled_states();
    for (struct _state* b : state_blocks) free(b);
    state_blocks.clear();
    state_blocks.shrink_to_fit();
    pooled_nodes.shrink_to_fit();
}

void _label(pcode_t* p) {
    if (!p) fatal("_label", "Null tree");
    if (!p->x.state) {
        if (states_pooled) {
            pooled_nodes.push_back(p);
            p->x.state = _pooled_state();
        } else {
            p->x.state = static_cast<struct _state*>(malloc(sizeof(struct _state)));
            if (!p->x.state) post_error(100);
        }
    }
    *p->x.state = _unlabelled;
    if (p->left) _label(p->left);
    if (p->right) _label(p->right);
    operand_memo.node = nullptr;
    memo_on = true;
    const bool matched = _match(p, p->x.state);
    memo_on = false;
    if (!matched) {
        const int op = static_cast<int>(p->opcode);
        const std::string shown = op >= 99 ? std::string(get_iopcode_name(op)) : std::to_string(op);
        fatal_in_source("Bad terminal %s", shown.c_str());
    }
}

// --- temporaries ------------------------------------------------------------

void _set_location(pcode_t* p, symbol_t* sym, int32_t offset) {
    p->x.loc = sym;
    p->x.offset = offset;
}

// The variable a leaf names: an I_VARIABLE, or a register variable's slot.
void _leaf_variable(const pcode_t* v, symbol_t** sym, int32_t* offset) {
    if (v->opcode >= I_REG8 && v->opcode <= I_REG32 && v->x.loc) {
        *sym = v->x.loc;
        *offset = v->x.offset;
    } else {
        *sym = v->value.symbol;
        *offset = v->value.offset;
    }
}

void _get_tmp_storage(pcode_t* p, int n) {
    if (dry_run) {
        alloc_calls[p] = calls_seen;
        origin[p] = p;
        return;
    }
    if (++p->x.usage_count > 1) return;
    const bool across = live_across.count(p) != 0;
    tmp_area_t& area = across ? save_area : shared_area;
    const int limit = TMP_AREA_SIZE - area.base;
    int run = 0, start = -1;
    for (int i = 0; i < limit; ++i) {
        if (area.map[i]) {
            run = 0;
            continue;
        }
        if (++run == n) {
            start = i - n + 1;
            break;
        }
    }
    // Reported at the node's own line, once per tree: the tree is not
    // reduced then (generate_code), as its values have no place.
    if (start < 0) {
        p->x.usage_count = 0;
        if (!storage_exhausted) {
            const int saved_line = error_set_line(static_cast<int>(p->lineno));
            yyerror("out of temporary storage evaluating expression");
            error_set_line(saved_line);
        }
        storage_exhausted = true;
        return;
    }
    memset(area.map + start, 1, static_cast<size_t>(n));
    _set_location(p, area.sym, area.base + start);
    p->x.size = n;
    const int end = area.base + start + n;
    if (across) {
        if (end > save_allocation) save_allocation = end;
    } else {
        if (end > max_allocation) max_allocation = end;
        if (end > func_allocation) func_allocation = end;
    }
    if (end > TMP_WARN_END) {
        const int saved_line = error_set_line(static_cast<int>(p->lineno));
        yywarning("use of large amount of temporary storage detected");
        error_set_line(saved_line);
    }
}

tmp_area_t* _area_of(const pcode_t* p) {
    if (!p->x.loc) return nullptr;
    if (p->x.loc == shared_area.sym) return &shared_area;
    if (p->x.loc == save_area.sym) return &save_area;
    return nullptr;
}

void _clear_slot(const pcode_t* p, tmp_area_t* area) {
    for (int i = 0; i < p->x.size; ++i) {
        const int k = p->x.offset - area->base + i;
        TAV_ASSERT(k >= 0 && k < TMP_AREA_SIZE);
        TAV_ASSERT(area->map[k]);
        area->map[k] = 0;
    }
}

void _free_tmp_storage(pcode_t* p) {
    if (dry_run) {
        auto o = origin.find(p);
        if (o != origin.end() && calls_seen > alloc_calls[o->second]) live_across.insert(o->second);
        return;
    }
    tmp_area_t* area = _area_of(p);
    if (!area) return;
    if (--p->x.usage_count > 0) return;
    _clear_slot(p, area);
}

// Whether the value of `p` reduced to `nt` holds a slot of its own: a rule
// that takes a temporary, or one that took over its left kid's.
bool _owns_slot(const pcode_t* p, int nt) {
    const int rule = _rule_of(p, nt);
    if (!rule) return false;
    if (_param[rule] > 0) return true;
    if (_param[rule] != GEN_LEFT_SLOT) return false;
    pcode_t* kids[4];
    const int n = _kids(const_cast<pcode_t*>(p), rule, kids);
    return n > 0 && kids[0] == p->left && _owns_slot(p->left, _nts[rule][0]);
}

// Declared on first use, as the emitters that stage library operands do.
symbol_t* _library_register(const char* name) { return genMathRegister(name); }

[[noreturn]] void _cannot_reduce(const pcode_t* p) {
    printf("Cannot reduce tree: %s(%u)\n", yyfilename ? yyfilename : "", p->lineno);
    dump_tree(p, 0);
    fflush(stdout);
    fatal("tmpalloc", "Assertion failed: %s, file %s, line %d", "rulenum != 0", "codegen/genzk.cpp", __LINE__);
}

void _tmpalloc(pcode_t* p, int goal) {
    const int rule = _rule_of(p, goal);
    if (!rule) _cannot_reduce(p);
    const int param = _param[rule];
    if (!dry_run) {
        symbol_t* sym;
        int32_t off;
        switch (param) {
        case GEN_INTO_VAR:
            _leaf_variable(p->left, &sym, &off);
            // A register variable already has its slot, which holds the
            // value: it is copied, not moved.
            if (p->right->opcode < I_REG8 || p->right->opcode > I_REG32) _set_location(p->right, sym, off);
            _set_location(p, sym, off);
            break;
        case GEN_AT_VAR:
            _leaf_variable(p->left, &sym, &off);
            _set_location(p, sym, off);
            break;
        case GEN_OWN_VAR: _set_location(p, p->value.symbol, p->value.offset); break;
        case GEN_LEFT_HERE: _set_location(p->left, p->x.loc, p->x.offset); break;
        case GEN_RIGHT_HERE: _set_location(p->right, p->x.loc, p->x.offset); break;
        case GEN_PARAM: {
            symbol_t* param_sym = p->arg.argsym;
            if (param_sym && param_sym->alias) param_sym = param_sym->alias;
            _set_location(p->left, param_sym, 0);
            break;
        }
        case GEN_REG_FREE: {
            pcode_t* reg = p->left;
            tmp_area_t* area = _area_of(reg);
            if (area && reg->x.size > 0) {
                _clear_slot(reg, area);
                reg->x.usage_count = 0;
            }
            break;
        }
        default:
            if (const char* reg = _directive_register(param)) _set_location(p, _library_register(reg), 0);
            break;
        }
    }

    pcode_t* kids[4];
    const int n = _kids(p, rule, kids);
    // A chain rule without storage of its own (rlocF: mathFresult) moves the
    // value from where its kid rule leaves it, a library register, into the
    // place the parent gave the node (a parameter, a variable): the kid's
    // directive must not take that place away.
    symbol_t* const given_loc = p->x.loc;
    const int32_t given_offset = p->x.offset;
    const bool keeps_given = !dry_run && param == 0 && n == 1 && kids[0] == p && given_loc &&
                             _directive_register(_param[_rule_of(p, _nts[rule][0])]) != nullptr;
    for (int i = 0; i < n; ++i) _tmpalloc(kids[i], _nts[rule][i]);
    if (keeps_given) _set_location(p, given_loc, given_offset);

    if (param == GEN_REG_ALLOC) {
        if (!dry_run) {
            pcode_t* reg = kids[0];
            reg->x.usage_count = PINNED;
            reg->value.symbol = reg->x.loc;
            reg->value.offset = reg->x.offset;
        }
        return;
    }
    if (param != GEN_LEFT_SLOT)
        for (int i = 0; i < n; ++i)
            if (_owns_slot(kids[i], _nts[rule][i])) _free_tmp_storage(kids[i]);
    // The call itself happens here: after its operands are used, before its
    // result is stored.
    if (dry_run && (p->opcode == I_CALL || p->opcode == I_ICALL)) ++calls_seen;
    if (param > 0) {
        _get_tmp_storage(p, param);
    } else if (param == GEN_LEFT_SLOT) {
        if (dry_run) {
            auto o = origin.find(p->left);
            if (o != origin.end()) origin[p] = o->second;
        } else if (p->left->opcode == I_VARIABLE && !p->left->x.loc) {
            // An assignment's value is the variable itself.  A variable
            // reduced as a kid has its location already: a ROM or stack
            // variable read into a temporary is not its own location.
            symbol_t* sym;
            int32_t off;
            _leaf_variable(p->left, &sym, &off);
            _set_location(p, sym, off);
        } else {
            _set_location(p, p->left->x.loc, p->left->x.offset);
            p->x.size = p->left->x.size;
        }
    }
}

// --- reduction --------------------------------------------------------------

// `owner_stores`: p is reduced for a chain rule of the same node whose
// temporary is p's location (loc16: wreg16, t2); the value goes there only
// after this rule, so this rule must leave it where its nonterminal says.
void _reduce(pcode_t* p, int goal, bool owner_stores = false) {
    const int rule = _rule_of(p, goal);
    TAV_ASSERT(rule != 0);  // "erulenum != 0"
    if (debug_lburg_flag) printf("%4u:%*s%s\n", p->lineno, 4 * reduce_depth, "", _string[rule]);
    if (rule_log_path) {
        if (static_cast<size_t>(rule) >= rules_used.size()) rules_used.resize(rule + 1);
        rules_used[rule] = true;
    }
    ++reduce_depth;
    genargs_t a{};
    a.rule = rule;
    a.node = p;
    a.nkids = _kids(p, rule, a.kids);
    if (a.nkids < 0) fatal("_kids", "Bad rule number %d", rule);
    for (int i = 0; i < a.nkids; ++i)
        if (!a.kids[i]) fatal("_kids", "Null kids");
    _pattern_nodes(p, rule, &a);

    if (a.nkids > 0) _reduce(a.kids[0], _nts[rule][0], a.kids[0] == p && _param[rule] > 0);
    current_rule = rule;
    genlineno = p->lineno;
    _mid_action(p, rule, &a);
    for (int i = 1; i < a.nkids; ++i) _reduce(a.kids[i], _nts[rule][i]);

    genlineno = p->lineno;
    current_rule = rule;
    const bool in_registers = owner_stores && _param[rule] == 0;
    a.dst = in_registers ? nullptr : p->x.loc;
    a.dst_offset = in_registers ? 0 : p->x.offset;
    // An assignment whose value the chain rule then copies to its temporary
    // (loc16: wreg16 over m = (g = x)) still stores into the assigned
    // variable: the node's location is the temporary by now.
    if (owner_stores && _param[rule] == GEN_AT_VAR) {
        symbol_t* sym;
        int32_t off;
        _leaf_variable(p->left, &sym, &off);
        a.dst = sym;
        a.dst_offset = off;
    }
    _action(p, rule, &a);
    current_rule = 0;
    p->x.inst = goal;
    --reduce_depth;
}

bool _contains_call(const pcode_t* p) {
    if (!p) return false;
    if (p->opcode == I_CALL || p->opcode == I_ICALL) return true;
    return _contains_call(p->left) || _contains_call(p->right);
}

// Removes from `regs` every register node that `p` names.
void _forget_named_regs(const pcode_t* p, std::unordered_set<const pcode_t*>* regs) {
    std::vector<const pcode_t*> stack{p};
    while (!stack.empty()) {
        const pcode_t* n = stack.back();
        stack.pop_back();
        if (!n) continue;
        regs->erase(n);
        stack.push_back(n->left);
        stack.push_back(n->right);
    }
}

std::string _module_base_name() {
    std::string name = yyfilename ? yyfilename : "";
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// An unsigned char array in RAM of unknown length.
symbol_t* _make_array_symbol(const std::string& name, sclass_t sclass, srange_t range, int reference) {
    type_t type{};
    type.storage_class = sclass;
    type.location = RAM_LOCATION;
    type.range = range;
    type.basetype = UNSIGNED_CHAR_TYPE;
    type.declarator_list = list_create(sizeof(declarator_t));
    if (!type.declarator_list) post_error(100);
    declarator_t* d = add_unary_declarator_to_declarator_list(type.declarator_list);
    d->type = ARRAY_DECLARATOR;
    d->ecount = 0;
    symbol_t* sym = intVariable(name.c_str(), &type, 1, reference);
    free_type(&type);
    return sym;
}

// A module-wide temporary area, its length fixed when the module ends.
symbol_t* _make_area_symbol(const std::string& name) {
    symbol_t* sym = _make_array_symbol(name, STATIC_CLASS, intGetDefaultRamRange(), 0);
    if (sym) sym->internal_flag = 1;
    return sym;
}

void _set_area_length(symbol_t* sym, int length) {
    if (!sym) return;
    declarator_t* d = get_first_declarator(sym->declarator_list);
    if (d && d->type == ARRAY_DECLARATOR) d->ecount = static_cast<uint32_t>(length);
}

void _free_frame_temporaries() {
    for (symbol_t* sym : frame_temporaries) {
        free_declarator_list(sym->declarator_list);
        free(sym);
    }
    frame_temporaries.clear();
}

}  // namespace

// --- interface --------------------------------------------------------------

void init_codegen() {
    rule_log_path = getenv("TAVCC_RULE_LOG");
    if (rule_log_path && !*rule_log_path) rule_log_path = nullptr;
    rules_used.clear();
    // The software stack (its first byte is the stack pointer) and its size.
    for (const char* name : {"_stack", "_stksiz"}) _make_array_symbol(name, EXTERN_CLASS, FAR_RANGE, 1);
    if (intGetProcessor() == ZK101) intSetDefaultRamRange(NEAR_RANGE);
    const std::string base = _module_base_name();
    module_tmpsym = _make_area_symbol(base + "_tmpvar");
    save_area.sym = _make_area_symbol(base + "_tmpsave");
    shared_area.sym = module_tmpsym;
    shared_area.base = 0;
    save_area.base = 0;
    max_allocation = func_allocation = save_allocation = 0;
    memset(shared_area.map, 0, sizeof shared_area.map);
    memset(save_area.map, 0, sizeof save_area.map);
    return_label = nullptr;
    initialize_globalsyms();
}

// Appends the rules used to the rule-usage record, one line, in one write
// so that compilations running side by side do not mix their lines.
static void _write_rule_log() {
    if (!rule_log_path) return;
    std::string line;
    for (size_t r = 0; r < rules_used.size(); ++r)
        if (rules_used[r]) line += std::to_string(r) + ' ';
    rules_used.clear();
    if (line.empty()) return;
    line.back() = '\n';
    FILE* f = fopen(rule_log_path, "a");
    if (!f) return;
    setvbuf(f, nullptr, _IOFBF, line.size() + 1);
    fwrite(line.data(), 1, line.size(), f);
    fclose(f);
}

void uninit_codegen() {
    _write_rule_log();
    _free_frame_temporaries();
    _free_state_blocks();
    _set_area_length(module_tmpsym, max_allocation);
    _set_area_length(save_area.sym, save_allocation);
    // The areas go to a section of their own; an area no function used takes
    // no room, so a unit without code keeps only its default sections.
    bool opened = false;
    for (auto [sym, length] : {std::pair{module_tmpsym, max_allocation}, std::pair{save_area.sym, save_allocation}}) {
        if (!sym || length <= 0) continue;
        unsigned error = 0;
        if (!opened && !objSection("_tmpstore", SCN_UDATA, 0, 0, 0, 0, &error)) {
            if (error) post_error(static_cast<int>(error));
            return;
        }
        opened = true;
        sym->reference_flag = 0;
        objVariable(sym, nullptr);
        sym->emitted_flag = 1;
    }
    unsigned error = 0;
    if (opened) objSection(nullptr, SCN_UDATA, 0, 0, 0, 0, &error);
}

bool genIsTemporaryArea(const symbol_t* sym) {
    return sym && (sym == module_tmpsym || sym == save_area.sym || sym == shared_area.sym);
}

namespace {

int _register_size(const pcode_t* reg) { return static_cast<int>(reg->opcode - I_REG8) + 1; }

// An automatic array of `size` bytes at `offset` of the frame.
symbol_t* _frame_temporary(int offset, int size) {
    auto* sym = static_cast<symbol_t*>(calloc(1, sizeof(symbol_t)));
    if (!sym) post_error(100);
    frame_temporaries.push_back(sym);
    snprintf(sym->name, sizeof sym->name, "_frame_tmp%d", offset);
    sym->internal_flag = 1;
    sym->type = BASIC_SYM_TYPE;
    sym->storage_class = AUTO_CLASS;
    sym->location = RAM_LOCATION;
    sym->range = intGetDefaultRamRange();
    sym->basetype = UNSIGNED_CHAR_TYPE;
    sym->offset = offset;
    sym->declarator_list = list_create(sizeof(declarator_t));
    if (!sym->declarator_list) post_error(100);
    declarator_t* d = add_unary_declarator_to_declarator_list(sym->declarator_list);
    d->type = ARRAY_DECLARATOR;
    d->ecount = static_cast<uint32_t>(size);
    d->location = RAM_LOCATION;
    d->range = sym->range;
    return sym;
}

// Moves the register variables live across a call into the function's
// frame, above its locals: each becomes an automatic variable, and its
// allocation and release trees do nothing.  Registers whose lifetimes do
// not overlap share bytes.
void _move_live_across_to_frame(list_t* forest) {
    auto** first = static_cast<pcode_t**>(list_first(forest));
    auto** last = static_cast<pcode_t**>(list_last(forest));
    if (!first || !last || !*first || !*last || (*first)->opcode != I_BEGINFUNCTION || (*last)->opcode != I_ENDFUNCTION)
        return;
    const int locals = (*first)->varoffset;
    std::vector<unsigned char> used;                                // the bytes above the locals
    std::unordered_map<const pcode_t*, std::pair<int, int>> slots;  // start and size
    int extension = 0;
    for (auto** slot = first; slot; slot = static_cast<pcode_t**>(list_next(slot))) {
        pcode_t* t = *slot;
        if (!t || !t->left || !live_across.count(t->left)) continue;
        pcode_t* reg = t->left;
        if (t->opcode >= I_ALLOCREG8 && t->opcode <= I_ALLOCREG32 && !slots.count(reg)) {
            const int n = _register_size(reg);
            int run = 0, at = -1;
            for (int i = 0; at < 0; ++i) {
                if (i == static_cast<int>(used.size())) used.push_back(0);
                run = used[static_cast<size_t>(i)] ? 0 : run + 1;
                if (run == n) at = i - n + 1;
            }
            std::fill(used.begin() + at, used.begin() + at + n, 1);
            extension = std::max(extension, at + n);
            slots[reg] = {at, n};
            reg->opcode = I_VARIABLE;
            reg->value.symbol = _frame_temporary(locals + at, n);
            reg->value.offset = 0;
            t->opcode = I_NOP;
        } else if (t->opcode >= I_FREEREG8 && t->opcode <= I_FREEREG32 && slots.count(reg)) {
            const auto [at, n] = slots[reg];
            std::fill(used.begin() + at, used.begin() + at + n, 0);
            t->opcode = I_NOP;
        }
    }
    // A register is one node that every tree naming it shares.  As a stack
    // variable, a parent may give the node the place its value is read into
    // (a 32-bit operand staged for a library call, say): with one shared node
    // the last tree's place would be every tree's, and an earlier tree would
    // read its value where another temporary lives.  So each use gets a node
    // of its own.
    if (!slots.empty()) {
        std::unordered_set<const pcode_t*> seen;
        std::vector<pcode_t*> stack;
        for (auto** slot = first; slot; slot = static_cast<pcode_t**>(list_next(slot))) {
            if (!*slot || (*slot)->opcode == I_NOP) continue;
            stack.push_back(*slot);
            while (!stack.empty()) {
                pcode_t* p = stack.back();
                stack.pop_back();
                if (!seen.insert(p).second) continue;
                for (pcode_t** kid : {&p->left, &p->right}) {
                    if (!*kid) continue;
                    if (slots.count(*kid))
                        *kid = copy_pcode(*kid, (*kid)->lineno);
                    else
                        stack.push_back(*kid);
                }
            }
        }
    }
    // A moved register is an ordinary variable now: a temporary that holds
    // its value is not live across a call.
    for (const auto& moved : slots) live_across.erase(moved.first);
    (*first)->varoffset = locals + extension;
    (*last)->varoffset = locals + extension;
}

}  // namespace

void genBeginFunctionTemporaries(list_t* forest) {
    _free_frame_temporaries();
    memset(shared_area.map, 0, sizeof shared_area.map);
    memset(save_area.map, 0, sizeof save_area.map);
    func_allocation = 0;
    // Each function's values live across calls get a region of the save
    // area that no other function uses.
    save_area.base = save_allocation;
    live_across.clear();
    if (!forest) return;
    // A register variable whose lifetime spans a tree with a call is live
    // across that call; but a call's result stored into a register that no
    // tree has named yet is not, else every call with a result would take
    // bytes of the save area, and a module of a few hundred calls would run
    // out of it.
    // Only the live registers not yet known to live across a call are kept
    // to be looked at (`pending`): each register moves to `live_across` once,
    // so deeply nested calls cost time in proportion to their number, not
    // its square.
    std::unordered_set<const pcode_t*> pending, fresh_regs;
    for (auto** slot = static_cast<pcode_t**>(list_first(forest)); slot;
         slot = static_cast<pcode_t**>(list_next(slot))) {
        const pcode_t* t = *slot;
        if (!t) continue;
        if (t->opcode >= I_ALLOCREG8 && t->opcode <= I_ALLOCREG32 && t->left) {
            if (!live_across.count(t->left)) pending.insert(t->left);
            fresh_regs.insert(t->left);
        } else if (t->opcode >= I_FREEREG8 && t->opcode <= I_FREEREG32) {
            pending.erase(t->left);
            fresh_regs.erase(t->left);
        } else {
            const pcode_t* set = nullptr;
            if (t->opcode >= I_MOV8 && t->opcode <= I_MOV32 && fresh_regs.count(t->left)) set = t->left;
            if (!pending.empty() && _contains_call(t)) {
                const bool keep = set && pending.count(set);
                for (const pcode_t* r : pending)
                    if (r != set) live_across.insert(r);
                pending.clear();
                if (keep) pending.insert(set);
            }
            if (!fresh_regs.empty()) _forget_named_regs(t, &fresh_regs);
        }
    }
    if (!intAreLocalsStatic()) _move_live_across_to_frame(forest);
}

void genCoverTree(pcode_t* tree) {
    _label(tree);
    // First pass: find the slots that live across a call.
    dry_run = true;
    calls_seen = 0;
    alloc_calls.clear();
    origin.clear();
    _tmpalloc(tree, _stmt_NT);
    dry_run = false;
    storage_exhausted = false;
    _tmpalloc(tree, _stmt_NT);
}

void generate_code(pcode_t* tree, symbol_t* label) {
    // The states go however the tree's generation ends.
    struct pooled_states {
        pooled_states() { states_pooled = true; }
        ~pooled_states() {
            states_pooled = false;
            _release_pooled_states();
        }
    } pool;
    return_label = label;
    genCoverTree(tree);
    // Out of temporary storage (reported): the emitters would find values
    // without a place.  No code is made after an error anyway.
    if (storage_exhausted) {
        return_label = nullptr;
        return;
    }
    reduce_depth = 0;
    genFindNearPointerBases(tree);
    _reduce(tree, _stmt_NT);
    genFindNearPointerBases(nullptr);
    return_label = nullptr;
}

symbol_t* genGetReturnLabel() { return return_label; }
struct tag_symbol* genGetTempSym() {
    return shared_area.sym;
}

symbol_t* genSetTempSym(symbol_t* sym) {
    symbol_t* old = shared_area.sym;
    shared_area.sym = sym ? sym : module_tmpsym;
    return old;
}

int genGetFuncAllocation() { return func_allocation; }
int genGetMaxAllocation() { return max_allocation; }
symbol_t* genGetSaveSym() { return save_area.sym; }
int genGetSaveAllocation() { return save_allocation; }
void genSaveTempStorage() {}

bool is_power_of_two(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

int log_base_two(uint32_t v) {
    if (!is_power_of_two(v)) return 0;
    int n = 0;
    while (v >>= 1) ++n;
    return n;
}

int genCurrentRule() { return current_rule; }
int genChosenRule(const pcode_t* p, int nt) { return _rule_of(p, nt); }
int genChosenCost(const pcode_t* p, int nt) {
    return p && p->x.state && nt >= 1 && nt <= _NT_COUNT ? p->x.state->cost[nt] : 32767;
}
const char* genRuleText(int rule) { return rule >= 1 && rule <= _MAX_RULE ? _string[rule] : nullptr; }

int genNonterminal(const char* name) {
    for (int i = 1; i <= _NT_COUNT; ++i)
        if (strcmp(_ntname[i], name) == 0) return i;
    return 0;
}

// --- operand properties for the cost functions -------------------------------

namespace {

unsigned _width_of_constant(const pcode_t* k) {
    switch (k->opcode) {
    case I_CONSTANT8: return 8;
    case I_CONSTANT16: return 16;
    default: return 32;
    }
}

// The constant's whole value within its operand width.
uint32_t _constant_bits(const pcode_t* k) {
    const uint32_t v = static_cast<uint32_t>(get_signed_constant_value(k->value.constant));
    const unsigned w = _width_of_constant(k);
    return w >= 32 ? v : v & ((1u << w) - 1);
}

bool _is_constant(const pcode_t* p) {
    return p->opcode == I_CONSTANT8 || p->opcode == I_CONSTANT16 || p->opcode == I_CONSTANT32;
}

const pcode_t* _find(const genmatch_t* m, bool (*pred)(const pcode_t*), int nth = 0) {
    for (int i = 0; i < m->npat; ++i)
        if (pred(m->pat[i]) && nth-- == 0) return m->pat[i];
    return nullptr;
}

bool _is_variable(const pcode_t* p) { return p->opcode == I_VARIABLE; }
bool _is_target(const pcode_t* p) { return p->opcode == I_VARIABLE || (p->opcode >= I_REG8 && p->opcode <= I_REG32); }
bool _is_getbitf(const pcode_t* p) { return p->opcode == I_GETBITF; }
bool _is_setbitf(const pcode_t* p) { return p->opcode == I_SETBITF; }

const pcode_t* _var(const genmatch_t* m, int nth = 0) { return _find(m, _is_variable, nth); }
const pcode_t* _konst(const genmatch_t* m) { return _find(m, _is_constant); }

bool _is_auto(const pcode_t* v) { return v->value.symbol && v->value.symbol->storage_class == AUTO_CLASS; }
// The memo for `v`, or null outside a match.
operand_memo_t* _memo(const pcode_t* v) {
    if (!memo_on) return nullptr;
    if (operand_memo.node != v) operand_memo = operand_memo_t{v, false, false, false, 0, RAM_LOCATION, false};
    return &operand_memo;
}

slocation_t _location_of(const pcode_t* v) {
    return v->value.symbol ? get_symbol_location(v->value.symbol) : RAM_LOCATION;
}
// `compute(v)`, worked out once per operand while a node is matched.
template <typename T>
T _memoised(const pcode_t* v, bool operand_memo_t::*known, T operand_memo_t::*value, T (*compute)(const pcode_t*)) {
    operand_memo_t* m = _memo(v);
    if (!m) return compute(v);
    if (!(m->*known)) {
        m->*value = compute(v);
        m->*known = true;
    }
    return m->*value;
}
slocation_t _location(const pcode_t* v) {
    return _memoised(v, &operand_memo_t::has_location, &operand_memo_t::location, _location_of);
}
bool _in_ram(const pcode_t* v) { return _location(v) != ROM_LOCATION; }
bool _is_far_of(const pcode_t* v) { return v->value.symbol && get_symbol_range(v->value.symbol) == FAR_RANGE; }
bool _is_far(const pcode_t* v) { return _memoised(v, &operand_memo_t::has_far, &operand_memo_t::far, _is_far_of); }
// A void value (a call without result) has no size.
int _size_of(const pcode_t* v) {
    if (v->basetype == VOID_TYPE && !get_first_declarator(v->declarator_list)) return 0;
    return static_cast<int>(SizeofExpression(v));
}
int _size(const pcode_t* v) { return _memoised(v, &operand_memo_t::has_size, &operand_memo_t::size, _size_of); }
bool _static_ram(const pcode_t* v) { return v && !_is_auto(v) && _in_ram(v); }

bool _same_variable(const pcode_t* a, const pcode_t* b) {
    return a && b && a->value.symbol == b->value.symbol && a->value.offset == b->value.offset;
}

// The callee's reach and the call's result size.
int _call_cost(const genmatch_t* m, srange_t want, int size) {
    const pcode_t* f = _var(m);
    if (!f || !f->value.symbol) return GEN_NOFIT;
    if (get_function_symbol_range(f->value.symbol) != want) return GEN_NOFIT;
    if (size && _size(m->pat[0]) != size) return GEN_NOFIT;
    if (size >= 3) return 3;
    return want == NEAR_RANGE ? 1 : 3;
}

}  // namespace

int32_t genConstantValue(const pcode_t* p) { return get_signed_constant_value(p->value.constant); }

// The mask of a bit rule: the constant, complemented within its width when
// it clears a bit (an AND under an assignment).
uint32_t genPatternMask(const genargs_t* a) {
    const pcode_t* k = nullptr;
    bool clears = false;
    for (int i = 0; i < a->npat; ++i) {
        if (_is_constant(a->pat[i])) k = a->pat[i];
        if (i > 0 && (a->pat[i]->opcode == I_AND8 || a->pat[i]->opcode == I_AND16 || a->pat[i]->opcode == I_AND32))
            clears = true;
    }
    if (!k) return 0;
    uint32_t v = _constant_bits(k);
    if (clears) {
        const unsigned w = _width_of_constant(k);
        v = ~v & (w >= 32 ? 0xffffffffu : (1u << w) - 1);
    }
    return v;
}

// --- cost functions -----------------------------------------------------------
// Each returns the rule's own cost, or GEN_NOFIT when the operands lack a
// property that the rule's emitter needs.

// A store of WREG: one instruction more for a far variable.
int store_range(const genmatch_t* m, int, int) { return _is_far(_var(m)) ? 2 : 1; }

// A store of WREG that keeps the value: one more for an automatic variable.
int store_keep_range(const genmatch_t* m, int, int) {
    const pcode_t* v = _var(m);
    return (_is_auto(v) ? 1 : 0) + (_is_far(v) ? 2 : 1);
}

// The value goes straight into a static variable in RAM.
int static_ram(const genmatch_t* m, int cost, int) { return _static_ram(_var(m)) ? cost : GEN_NOFIT; }

// An automatic variable of the pattern: reached through FSR0 only.
int auto_var(const genmatch_t* m, int cost, int) {
    const pcode_t* v = _var(m);
    return v && _is_auto(v) ? cost : GEN_NOFIT;
}

// A single CLRF or SETF: the constant is 0 or 255 and the target is in RAM.
int clr_or_set(const genmatch_t* m, int cost, int) {
    const pcode_t* t = _find(m, _is_target);
    const uint32_t v = _constant_bits(_konst(m));
    if (v != 0 && v != 255) return GEN_NOFIT;
    if (t->opcode == I_VARIABLE && !_in_ram(t)) return GEN_NOFIT;
    return cost;
}

// Adding 1 is one instruction; any other constant costs more.
int one_cheaper(const genmatch_t* m, int one, int other) { return _constant_bits(_konst(m)) == 1 ? one : other; }

// INCF for 1, DECF for 255 (plus 1 or minus 1), MOVLW/ADDWF otherwise.
int inc_dec_cheaper(const genmatch_t* m, int cheap, int other) {
    const uint32_t v = _constant_bits(_konst(m));
    return v == 1 || v == 255 ? cheap : other;
}

// The constant has exactly the value `want` within its width.
int value_is(const genmatch_t* m, int cost, int want) {
    const pcode_t* k = _konst(m);
    const unsigned w = _width_of_constant(k);
    const uint32_t bits = static_cast<uint32_t>(want) & (w >= 32 ? 0xffffffffu : (1u << w) - 1);
    return _constant_bits(k) == bits ? cost : GEN_NOFIT;
}

// Division by three through the multiplier holds for unsigned bytes only.
int unsigned_div3(const genmatch_t* m, int cost, int) {
    if (m->pat[0]->opcode != I_DIV8U) return GEN_NOFIT;
    return _constant_bits(_konst(m)) == 3 ? cost : GEN_NOFIT;
}

// The same pure address: a variable, a constant, or a sum of them (a field
// of the structure a pointer variable points at).
bool _same_address(const pcode_t* a, const pcode_t* b) {
    if (!a || !b || a->opcode != b->opcode) return false;
    switch (a->opcode) {
    case I_VARIABLE: return _same_variable(a, b);
    case I_CONSTANT8: return _constant_bits(a) == _constant_bits(b);
    case I_ADD8U: return _same_address(a->left, b->left) && _same_address(a->right, b->right);
    default: return false;
    }
}

// *p = *p op x in place through the pointer: the store and the read of the
// object (a plain read, nothing stepped) have the same address, and x is a
// constant or a static variable in RAM, whose reading leaves FSR0 alone.
int ptr_update(const genmatch_t* m, int cost, int) {
    const pcode_t* st = m->pat[0];
    const pcode_t* op = st->right;
    const pcode_t* rd = op->left;
    if (rd->opcode != (st->opcode == I_LD8_RAM8 ? I_RD8_RAM8 : I_RD16_RAM8)) return GEN_NOFIT;
    if (!_same_address(st->left, rd->left)) return GEN_NOFIT;
    const pcode_t* x = op->right;
    return _is_constant(x) || (x->opcode == I_VARIABLE && _static_ram(x)) ? cost : GEN_NOFIT;
}

// A ROM object at an even offset (its byte 0 in a word's low half).
int rom_even(const genmatch_t* m, int cost, int) {
    const pcode_t* v = _var(m);
    return v && (v->value.offset & 1) == 0 ? cost : GEN_NOFIT;
}

// The value stored is a static variable in RAM: reading it leaves WREG's
// address (and FSR0) alone.
int static_value(const genmatch_t* m, int cost, int) {
    const pcode_t* x = m->pat[0]->right;
    return x->opcode == I_VARIABLE && _static_ram(x) ? cost : GEN_NOFIT;
}

// *dst++ = *src++ through two static far pointers that are not the same.
int far_copy_vars(const genmatch_t* m, int cost, int) {
    const pcode_t* dst = _var(m, 0);
    const pcode_t* src = _var(m, 1);
    if (!dst || !src || !_static_ram(dst) || !_static_ram(src)) return GEN_NOFIT;
    if (dst->value.symbol == src->value.symbol && std::abs(dst->value.offset - src->value.offset) < 2) return GEN_NOFIT;
    return cost;
}

// An increment or decrement in place: a static variable in RAM.
int static_var(const genmatch_t* m, int cost, int) { return _static_ram(_var(m)) ? cost : GEN_NOFIT; }

// The argument computes straight into the callee's parameter: a static one.
int static_param(const genmatch_t* m, int cost, int) {
    const symbol_t* s = m->pat[0]->arg.argsym;
    if (!s) return GEN_NOFIT;
    if (s->alias) s = s->alias;
    if (s->storage_class == AUTO_CLASS || get_symbol_location(s) == ROM_LOCATION) return GEN_NOFIT;
    return cost;
}

// The address of a RAM variable as a near pointer: MOVLW for a static one,
// the stack pointer plus the offset for an automatic one.
int ram8_ref(const genmatch_t* m, int extra, int) {
    const pcode_t* v = _var(m);
    if (!_in_ram(v)) return GEN_NOFIT;
    return (_is_auto(v) ? 2 : 1) + extra;
}

int pow2(const genmatch_t* m, int cost, int) { return is_power_of_two(_constant_bits(_konst(m))) ? cost : GEN_NOFIT; }

// A one-bit mask whose bit lies in byte `byte` of the operand.
int pow2_in_byte(const genmatch_t* m, int cost, int byte) {
    const uint32_t v = _constant_bits(_konst(m));
    if (!is_power_of_two(v) || log_base_two(v) / 8 != byte) return GEN_NOFIT;
    return cost;
}

// Known only once storage is assigned, after labelling: the rule is never
// taken, and the other forms of the node cover it.
int same_location(const genmatch_t*, int, int) { return GEN_NOFIT; }

// A 16-bit kid computing straight into the 8-bit location of its parent
// would write the byte after it: the kid is given a location of its own by
// the other forms of the node.
int wider_kid_refused(const genmatch_t*, int, int) { return GEN_NOFIT; }

// x = op(x, ...) on one static variable in RAM.
int same_static_var(const genmatch_t* m, int cost, int) {
    const pcode_t* a = _var(m, 0);
    const pcode_t* b = _var(m, 1);
    return _same_variable(a, b) && _static_ram(a) ? cost : GEN_NOFIT;
}

// x = x | 2^n, x ^ 2^n, x & ~2^n on a static variable, the bit in byte `byte`.
int same_var_bit(const genmatch_t* m, int cost, int byte) {
    if (same_static_var(m, 0, 0) == GEN_NOFIT) return GEN_NOFIT;
    genargs_t a{};
    a.npat = m->npat;
    for (int i = 0; i < m->npat; ++i) a.pat[i] = const_cast<pcode_t*>(m->pat[i]);
    const uint32_t mask = genPatternMask(&a);
    if (!is_power_of_two(mask) || log_base_two(mask) / 8 != byte) return GEN_NOFIT;
    return cost;
}

// x = x op y (which = 1) or x = y op x (which = 2) on static variables in
// RAM, done byte by byte into x.  A y that shares x's symbol at another
// offset could be overwritten before it is read: refused.  With a constant
// or a WREG operand instead of y, only x is looked at.
int in_place(const genmatch_t* m, int cost, int which) {
    const pcode_t* x = _var(m, 0);
    if (!_static_ram(x) || !_same_variable(x, _var(m, which))) return GEN_NOFIT;
    const pcode_t* y = _var(m, 3 - which);
    if (!y) return cost;
    if (!_static_ram(y)) return GEN_NOFIT;
    if (y->value.symbol == x->value.symbol && y->value.offset != x->value.offset) return GEN_NOFIT;
    return cost;
}

// x = x shifted by a constant count of 1 to `most` bits, in place.
int in_place_bits(const genmatch_t* m, int cost, int most) {
    const uint32_t n = _constant_bits(_konst(m));
    if (n < 1 || n > static_cast<uint32_t>(most)) return GEN_NOFIT;
    return in_place(m, cost * static_cast<int>(n), 1);
}

// The model multiplies in hardware (MULWF, MULLW).
int multiplier(const genmatch_t*, int cost, int) {
    return getProcModel(intGetProcessor())->multiplier ? cost : GEN_NOFIT;
}

// (x << n) | (x >> (width - n)) of one static variable, either order, the
// right shift a logical one: a rotation.  The pattern: the OR, then each
// shift with its variable and constant.
int rotate(const genmatch_t* m, int cost, int width) {
    if (m->npat != 7) return GEN_NOFIT;
    const pcode_t* s1 = m->pat[1];
    const pcode_t* s2 = m->pat[4];
    const pcode_t* shr = s1->opcode == I_SHR8 || s1->opcode == I_SHR16 || s1->opcode == I_SHR32 ? s1 : s2;
    if (genIsSignedShift(shr)) return GEN_NOFIT;
    if (!_same_variable(m->pat[2], m->pat[5]) || !_static_ram(m->pat[2])) return GEN_NOFIT;
    const uint32_t n1 = _constant_bits(m->pat[3]), n2 = _constant_bits(m->pat[6]);
    if (n1 == 0 || n2 == 0 || n1 + n2 != static_cast<uint32_t>(width)) return GEN_NOFIT;
    return cost;
}

// A 32-bit shift by a constant, straight-line: the words it takes (whole
// bytes move, then a pass of 1 + the live bytes for each remaining bit).
// Up to 4 passes it is kept under the count loop's cost (16) even where it
// takes more words: the loop runs many times longer.
int shift32_constant(const genmatch_t* m, int, int) {
    const uint32_t n = _constant_bits(_konst(m));
    if (n >= 31) return 7;
    const uint32_t q = n / 8, r = n % 8;
    const int words = static_cast<int>(8 + r * (5 - q));
    return r <= 4 && words > 15 ? 15 : words;
}

int near_call(const genmatch_t* m, int, int) { return _call_cost(m, NEAR_RANGE, 0); }
int far_call(const genmatch_t* m, int, int) { return _call_cost(m, FAR_RANGE, 0); }
int near_call_size(const genmatch_t* m, int size, int) { return _call_cost(m, NEAR_RANGE, size); }
int far_call_size(const genmatch_t* m, int size, int) { return _call_cost(m, FAR_RANGE, size); }

// An indirect call whose result has the nonterminal's size.
int call_size(const genmatch_t* m, int size, int) { return _size(m->pat[0]) == size ? 4 : GEN_NOFIT; }

// A jump table for contiguous cases, a compare chain otherwise.
int switch_cases(const genmatch_t* m, int, int) { return m->pat[0]->sw.is_contiguous_flag ? 12 : 3; }

// Every bit field of the pattern is one bit wide.
int one_bit_field(const genmatch_t* m, int cost, int) {
    int found = 0;
    for (int i = 0; i < m->npat; ++i) {
        const pcode_t* p = m->pat[i];
        if (p->opcode == I_GETBITF || p->opcode == I_SETBITF) {
            if (p->bit_field.number_of_bits != 1) return GEN_NOFIT;
            ++found;
        }
    }
    return found ? cost : GEN_NOFIT;
}

// A one-bit field of a static variable in RAM (every variable of the pattern).
int static_one_bit(const genmatch_t* m, int cost, int) {
    if (one_bit_field(m, cost, 0) == GEN_NOFIT) return GEN_NOFIT;
    for (int i = 0; const pcode_t* v = _var(m, i); ++i)
        if (!_static_ram(v)) return GEN_NOFIT;
    return cost;
}

// A one-bit field set from its own complement: one BTG.
int same_static_bit(const genmatch_t* m, int cost, int) {
    if (static_one_bit(m, cost, 0) == GEN_NOFIT || same_static_var(m, 0, 0) == GEN_NOFIT) return GEN_NOFIT;
    const pcode_t* set = _find(m, _is_setbitf);
    const pcode_t* get = _find(m, _is_getbitf);
    if (!set || !get || set->bit_field.start_bit != get->bit_field.start_bit) return GEN_NOFIT;
    return cost;
}

// A variable leaf that is its own location: static, in RAM, of the size.
int static_ram_size(const genmatch_t* m, int cost, int size) {
    const pcode_t* v = m->pat[0];
    return _static_ram(v) && _size(v) == size ? cost : GEN_NOFIT;
}

// An automatic variable reached through FSR0, near or far stack; size 0
// accepts any size.
int auto_near(const genmatch_t* m, int cost, int size) {
    const pcode_t* v = m->pat[0];
    if (!_is_auto(v) || _is_far(v) || (size && _size(v) != size)) return GEN_NOFIT;
    return cost;
}

int auto_far(const genmatch_t* m, int cost, int size) {
    const pcode_t* v = m->pat[0];
    if (!_is_auto(v) || !_is_far(v) || (size && _size(v) != size)) return GEN_NOFIT;
    return cost;
}

// A variable in program memory of the size.
int rom_size(const genmatch_t* m, int cost, int size) {
    const pcode_t* v = m->pat[0];
    return !_is_auto(v) && !_in_ram(v) && _size(v) == size ? cost : GEN_NOFIT;
}

// A byte in program memory in the low (even offset) or high half of a word.
int rom_byte_even(const genmatch_t* m, int cost, int) {
    const pcode_t* v = m->pat[0];
    return !_is_auto(v) && !_in_ram(v) && _size(v) == 1 && v->value.offset % 2 == 0 ? cost : GEN_NOFIT;
}

int rom_byte_odd(const genmatch_t* m, int cost, int) {
    const pcode_t* v = m->pat[0];
    return !_is_auto(v) && !_in_ram(v) && _size(v) == 1 && v->value.offset % 2 != 0 ? cost : GEN_NOFIT;
}

// A 4-byte RAM variable of any storage class, copied from the math registers.
int ram_var32(const genmatch_t* m, int cost, int) {
    const pcode_t* v = _var(m);
    if (!_in_ram(v) || _size(v) != 4) return GEN_NOFIT;
    return cost + (_is_auto(v) ? 2 : 0);
}

// A 32-bit constant read as three bytes (a ROM pointer, a truth value
// tested byte by byte) must lose nothing in its top byte.
int fits24(const genmatch_t* m, int cost, int) {
    return (_constant_bits(_konst(m)) & 0xFF000000u) == 0 ? cost : GEN_NOFIT;
}

// 16-bit shifts by a constant n.  Straight-line code for every count: a
// pass a bit up to 6 (kept under the count loop's cost, which is as long
// for 4 to 6 bits but runs far longer), 7 as a bit the other way, and from
// 8 on a byte move with a shift in WREG.
static int _shift16_straight(uint32_t n) {
    if (n < 7) return 12;
    if (n == 7) return 7;
    if (n < 16) return 9;
    return 2;
}

int ShiftLeft16bitConstantCost(const genmatch_t* m, int, int) {
    const uint32_t n = _constant_bits(_konst(m));
    if (n == 0) return 3;
    if (n == 1) return 4;
    if (n == 2 || n == 3) return static_cast<int>(3 * n + 3);
    if (n == 8) return 6;
    return _shift16_straight(n);
}

int genShiftRight16bitConstantCost(const genmatch_t* m, int, int) {
    const uint32_t n = _constant_bits(_konst(m));
    if (n == 0) return 4;
    if (n == 1) return 3;
    if (n == 2 || n == 3) return static_cast<int>(3 * n + 3);
    if (n == 8) return 5;
    return _shift16_straight(n);
}

void genzk_reset() {
    debug_lburg_flag = 0;
    rule_log_path = nullptr;
    rules_used.clear();
    current_rule = 0;
    reduce_depth = 0;
    dry_run = false;
    calls_seen = 0;
    alloc_calls.clear();
    origin.clear();
    live_across.clear();
    memo_on = false;
    operand_memo.node = nullptr;
    states_pooled = false;
    _free_state_blocks();
    _free_frame_temporaries();
    module_tmpsym = nullptr;
    save_area.sym = shared_area.sym = nullptr;
    return_label = nullptr;
    max_allocation = func_allocation = save_allocation = 0;
}
