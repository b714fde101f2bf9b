// Statements and control flow: structured statements lowered to a flat list
// of labels, jumps and conditional jumps in the function's tree list, the
// break, continue and switch stacks, returns, and the conditional operator.
#include "frontend/control.h"

#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "driver/cerror.h"
#include "driver/label.h"
#include "frontend/compare.h"
#include "frontend/conexpr.h"
#include "frontend/convert.h"
#include "frontend/cparse.tab.h"  // whilestmt_t
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/inter.h"
#include "frontend/size.h"

namespace {

// ---------------------------------------------------------------------------
// Stacks.

struct switch_entry {
    std::vector<switch_case_t> cases;
    symbol_t* default_label = nullptr;
    std::vector<pcode_t*> value_temporaries;  // set aside over the body
};

std::vector<pcode_t*> break_stack;     // I_LABEL nodes, innermost last
std::vector<pcode_t*> continue_stack;  // I_LABEL nodes, innermost last
std::vector<switch_entry> switch_stack;
void _clear_loops();  // the open while and for loops, below

// ---------------------------------------------------------------------------
// Helpers.

void _free_tree(pcode_t* p) {
    if (!p) return;
    p->x.next = nullptr;
    free_pcode_list(p);
}

// A new generated label and its node, linked both ways; not yet emitted.
pcode_t* _new_label(unsigned lineno) {
    symbol_t* sym = newtemp_label(nullptr);
    pcode_t* n = new_pcode(I_LABEL, nullptr, nullptr, lineno);
    n->label = sym;
    if (sym) sym->destination = n;
    return n;
}

pcode_t* _emit_new_label(unsigned lineno) {
    pcode_t* n = _new_label(lineno);
    intEmitTree(n);
    return n;
}

// A label node that was made but will never be emitted.
void _drop_label(pcode_t* label) {
    if (!label) return;
    if (label->label && label->label->destination == label) label->label->destination = nullptr;
    _free_tree(label);
}

symbol_t* _symbol_of(const pcode_t* label) { return label ? label->label : nullptr; }

pcode_t* _jump(iopcode_t op, pcode_t* test, symbol_t* destination, goto_origin_t origin, unsigned lineno) {
    pcode_t* n = new_pcode(op, test, nullptr, lineno);
    n->destination = destination;
    n->origin = origin;
    intEmitTree(n);
    return n;
}

pcode_t* _last_tree() {
    list_t* l = intGetCodeList();
    if (!l) return nullptr;
    auto** slot = static_cast<pcode_t**>(list_last(l));
    return slot ? *slot : nullptr;
}

bool _is_constant_condition(const pcode_t* p) { return is_pcode_constant(p) && is_pcode_arithmetic(p); }

// A condition fit for a test: arrays decay, and an operand that is not
// scalar is reported and taken as true so that the parse goes on.
pcode_t* _condition(pcode_t* p, unsigned lineno) {
    if (is_pcode_array(p)) p = convert_array_to_pointer(p);
    // "if (x = 5)": a store of a constant tested for its value is always
    // the same test, and almost always a mistyped comparison.
    const bool store = (p->opcode >= I_MOV8 && p->opcode <= I_MOV32) ||
                       (p->opcode >= I_SETBITF && p->opcode <= I_SETBITF_RAM16) ||
                       is_rd_opcode(p->opcode - (I_LD8_RAM8 - I_RD8_RAM8));
    if (store && p->right && is_pcode_constant(p->right)) post_error(2102);
    if (!is_pcode_scalar(p)) {
        post_error(1080);
        _free_tree(p);
        return new_constant_pcode(new_unsigned_constant(1), lineno);
    }
    return p;
}

// Case values are compared in 64 bits, each read in its own type.
int64_t _case_value(constant_t c) {
    const basetype_t t = c.type;
    if (t == UNSIGNED_CHAR_TYPE || t == UNSIGNED_TYPE || t == UNSIGNED_SHORT_TYPE || t == UNSIGNED_LONG_TYPE)
        return static_cast<int64_t>(get_integral_constant_value(c));
    return get_signed_constant_value(c);
}

}  // namespace

// ---------------------------------------------------------------------------
// Stacks.

void push_break_destination(pcode_t* label) { break_stack.push_back(label); }
void pop_break_destination() {
    if (!break_stack.empty()) break_stack.pop_back();
}
pcode_t* get_break_destination() { return break_stack.empty() ? nullptr : break_stack.back(); }
void push_continue_destination(pcode_t* label) { continue_stack.push_back(label); }
void pop_continue_destination() {
    if (!continue_stack.empty()) continue_stack.pop_back();
}
pcode_t* get_continue_destination() { return continue_stack.empty() ? nullptr : continue_stack.back(); }
void push_switch_statement() { switch_stack.emplace_back(); }
void pop_switch_statement() {
    if (!switch_stack.empty()) switch_stack.pop_back();
}
const std::vector<switch_case_t>* get_switch_label_list() {
    return switch_stack.empty() ? nullptr : &switch_stack.back().cases;
}
void set_switch_default(symbol_t* label) {
    if (!switch_stack.empty()) switch_stack.back().default_label = label;
}
symbol_t* get_switch_default() { return switch_stack.empty() ? nullptr : switch_stack.back().default_label; }
void reset_control_stacks() {
    _clear_loops();
    break_stack.clear();
    continue_stack.clear();
    switch_stack.clear();
}

// ---------------------------------------------------------------------------
// Conditions.

pcode_t* do_if_opcode_inversion(pcode_t* p) {
    if (p->opcode == I_LNOTF) {
        // !x of a float: the jump is taken when x is not zero, by the float's
        // own test (-0.0 is zero), not by its bytes.
        pcode_t* n = new_pcode(I_LNOT8, p, nullptr, p->lineno);
        n->basetype = UNSIGNED_CHAR_TYPE;
        return n;
    }
    if (p->opcode >= I_LNOT8 && p->opcode <= I_LNOTF) {
        pcode_t* operand = p->left;
        p->left = nullptr;
        _free_tree(p);
        return operand;
    }
    if (p->opcode == I_LT24 || p->opcode == I_GT24 || p->opcode == I_LTE24 || p->opcode == I_GTE24) {
        // The code generator tests the 24-bit orderings one way only.
        pcode_t* n = new_pcode(I_LNOT8, p, nullptr, p->lineno);
        n->basetype = UNSIGNED_CHAR_TYPE;
        return n;
    }
    // Comparisons turn into their opposites, constants fold, and anything
    // else gets the logical not of its own width.
    return do_unary_expression(p, '!');
}

// ---------------------------------------------------------------------------
// If and else.

pcode_t* do_if_statement_header(pcode_t* condition, unsigned lineno) {
    condition = _condition(condition, lineno);
    return _jump(I_IF, do_if_opcode_inversion(condition), nullptr, ORIGIN_GOTO, lineno);
}

pcode_t* do_else_clause_header(pcode_t* ifnode, unsigned lineno) {
    pcode_t* done = _jump(I_GOTO, nullptr, nullptr, ORIGIN_GOTO, lineno);
    pcode_t* label = _emit_new_label(lineno);
    if (ifnode) ifnode->destination = label->label;
    return done;
}

void do_if_statement(pcode_t* ifnode, unsigned lineno) {
    pcode_t* label = _emit_new_label(lineno);
    if (ifnode) ifnode->destination = label->label;
}

void do_else_clause(pcode_t* donenode, unsigned lineno) { do_if_statement(donenode, lineno); }

// ---------------------------------------------------------------------------
// Loops.
//
// while and for test at the bottom, so that a pass costs one conditional
// jump:
//   while:  GOTO C; B: body; C: condition; IF c -> B; E:
//   for:    init; GOTO T; B: body; C: increment; T: condition; IF c -> B; E:
// The condition and the increment are parsed before the body, so the trees
// they emit (argument stores, && and ?: code, the increment itself) are taken
// out of the list then and put back after the body.  The entry jump is left
// out when the first test is known to pass: a constant true condition, or a
// for whose initial store and bound are constants that pass it.  continue
// goes to C, break to E.

namespace {

struct loop_t {
    pcode_t* key = nullptr;       // the node the parser hands back: while's C, for's T
    pcode_t* mark = nullptr;      // the last tree before the condition's trees
    pcode_t* init = nullptr;      // for: the initial store, when it is a tree of its own
    pcode_t* body = nullptr;      // B
    pcode_t* next = nullptr;      // C
    pcode_t* entry = nullptr;     // the entry jump, or null
    pcode_t* test = nullptr;      // the bottom test's condition (true: go round again); null: none
    bool always = false;          // no test: always round again
    std::vector<pcode_t*> cond;   // the condition's own trees
    std::vector<pcode_t*> incr;   // for: the increment's trees
    std::vector<pcode_t*> outer;  // temporaries pending before the loop, set aside meanwhile
    std::vector<pcode_t*> temps;  // the condition's and the increment's temporaries
    unsigned lineno = 0;          // the header's line: the test's code keeps it
};

std::vector<loop_t> loop_stack;

void _clear_loops() { loop_stack.clear(); }

loop_t* _loop(const pcode_t* key) {
    for (size_t k = loop_stack.size(); k-- > 0;)
        if (loop_stack[k].key == key || loop_stack[k].next == key) {
            // Loops above it were abandoned by error recovery.
            loop_stack.resize(k + 1);
            return &loop_stack[k];
        }
    return nullptr;
}

// The trees emitted after `mark`, taken out of the list in order.  The
// function's first tree is never taken.
std::vector<pcode_t*> _take_trees_after(const pcode_t* mark) {
    std::vector<pcode_t*> taken;
    list_t* l = intGetCodeList();
    if (!l) return taken;
    for (auto** slot = static_cast<pcode_t**>(list_last(l)); slot && *slot != mark;) {
        auto** prev = static_cast<pcode_t**>(list_prev(slot));
        if (!prev || (*slot && (*slot)->opcode == I_BEGINFUNCTION)) break;
        taken.push_back(*slot);
        list_remove(l, slot);
        slot = prev;
    }
    return {taken.rbegin(), taken.rend()};
}

void _emit_trees(const std::vector<pcode_t*>& trees) {
    for (pcode_t* t : trees) intEmitTree(t);
}

void _append(std::vector<pcode_t*>& to, const std::vector<pcode_t*>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

pcode_t* _inclusive(pcode_t* test);

// The bottom test: `test` is true when the loop goes round again; a
// constant condition decides at compile time (`always`, or no test at all).
void _set_test(loop_t& lp, pcode_t* condition, unsigned lineno) {
    if (!condition) {  // for (;;)
        lp.always = true;
        return;
    }
    condition = _condition(condition, lineno);
    if (_is_constant_condition(condition)) {
        lp.always = const_is_true(condition->value.constant);
        _free_tree(condition);
        return;
    }
    lp.test = _inclusive(make_truth_test(condition));
}

// The operator token of an 8-, 16- or 32-bit relational or equality
// opcode; 0 for anything else.
int _relational_token(iopcode_t op) {
    const std::string name = get_iopcode_name(op);
    static const struct {
        const char* prefix;
        int token;
    } kOps[] = {{"I_LTE", LESS_EQUAL}, {"I_GTE", GREATER_EQUAL}, {"I_LT", '<'},
                {"I_GT", '>'},         {"I_EQ", EQUAL},          {"I_NE", NOT_EQUAL}};
    for (const auto& k : kOps) {
        const size_t n = strlen(k.prefix);
        if (name.compare(0, n, k.prefix) == 0 && n < name.size() && isdigit(static_cast<unsigned char>(name[n])))
            return name.back() == 'U' || name.back() == 'S' ? k.token : 0;
    }
    return 0;
}

// A comparison with a constant that jumps when true is one instruction
// shorter in its inclusive form: v < k becomes v <= k-1 and v > k becomes
// v >= k+1, when k-1 or k+1 is a value of the type.
pcode_t* _inclusive(pcode_t* test) {
    const int token = test ? _relational_token(test->opcode) : 0;
    if ((token != '<' && token != '>') || !test->right || !is_pcode_constant(test->right) ||
        !is_pcode_integral(test->right))
        return test;
    const std::string name = get_iopcode_name(test->opcode);
    const bool is_signed = name.back() == 'S';
    const basetype_t t = test->right->basetype;
    const unsigned bits = nbits_in_type(t);
    // The constant has the comparison's own width and signedness.
    const bool unsigned_type =
        t == UNSIGNED_CHAR_TYPE || t == UNSIGNED_TYPE || t == UNSIGNED_SHORT_TYPE || t == UNSIGNED_LONG_TYPE;
    const unsigned width = static_cast<unsigned>(atoi(name.c_str() + 4));
    if (bits != width || is_signed == unsigned_type || (bits != 8 && bits != 16 && bits != 32)) return test;
    const int64_t k = is_signed ? get_signed_constant_value(test->right->value.constant)
                                : static_cast<int64_t>(get_integral_constant_value(test->right->value.constant));
    const int64_t lowest = is_signed ? -(int64_t{1} << (bits - 1)) : 0;
    const int64_t highest = is_signed ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
    if ((token == '<' && k <= lowest) || (token == '>' && k >= highest)) return test;
    const iopcode_t op = find_iopcode(std::string(token == '<' ? "I_LTE" : "I_GTE") + name.substr(4));
    pcode_t* bound = new_constant_pcode(make_integral_constant(t, token == '<' ? k - 1 : k + 1), test->right->lineno);
    if (!bound) return test;
    copy_pcode_type(bound, test->right);
    // The old leaf is left to the end of the compilation (pcode_reset): a
    // constant may be shared with another tree.
    test->right = bound;
    test->opcode = op;
    return test;
}

// Whether the first test of `for (v = k; v OP bound; ...)` passes: the
// initial store is of a constant to an integral variable, and the condition
// compares that variable itself, with no tree of its own, to a constant.
bool _first_test_passes(const loop_t& lp) {
    const pcode_t* init = lp.init;
    const pcode_t* c = lp.test;
    if (!init || !c || !lp.cond.empty()) return false;
    if (init->opcode < I_MOV8 || init->opcode > I_MOV32) return false;
    const pcode_t* v = init->left;
    const pcode_t* k = init->right;
    if (!v || !k || v->opcode != I_VARIABLE || !is_pcode_constant(k) || !is_pcode_integral(v) ||
        get_pcode_qualifier(v) == VOLATILE_SQUAL || !v->value.symbol)
        return false;
    const int token = _relational_token(c->opcode);
    if (!token || !c->left || !c->right || c->left->opcode != I_VARIABLE || c->left->value.symbol != v->value.symbol ||
        c->left->value.offset != v->value.offset || c->left->basetype != v->basetype || !is_pcode_constant(c->right) ||
        !is_pcode_integral(c->right))
        return false;
    const basetype_t t = v->basetype;
    const constant_t first = do_convert_constant_type(k->value.constant, t);
    const constant_t bound = do_convert_constant_type(c->right->value.constant, t);
    const constant_t r = token == EQUAL || token == NOT_EQUAL ? const_equality_expr(first, bound, token)
                                                              : const_relational_expr(first, bound, token);
    return const_is_true(r);
}

// After the condition (and for a for, the increment) is parsed: the entry
// jump when the first test is not known to pass, then the body's label.
void _open_body(loop_t& lp, pcode_t* entry_target, unsigned lineno) {
    const bool passes = lp.cond.empty() && (lp.always || _first_test_passes(lp));
    if (!passes) lp.entry = _jump(I_GOTO, nullptr, _symbol_of(entry_target), ORIGIN_GOTO, lineno);
    lp.body = _emit_new_label(lineno);
}

// After the body: C, the increment, T (when the entry jump goes there), the
// condition and the test, E.  Returns whether T was placed.
bool _close_loop(loop_t& lp, pcode_t* test_label, pcode_t* done) {
    list_t* l = intGetCodeList();
    if (lp.entry && l && lp.incr.empty() && _last_tree() == lp.body) {
        // An empty body and no increment: the entry jump would go to the
        // next tree.
        auto** last = static_cast<pcode_t**>(list_last(l));
        auto** prev = last ? static_cast<pcode_t**>(list_prev(last)) : nullptr;
        if (prev && *prev == lp.entry) {
            list_remove(l, prev);
            _free_tree(lp.entry);
            lp.entry = nullptr;
        }
    }
    intEmitTree(lp.next);
    _emit_trees(lp.incr);
    const bool placed = test_label && lp.entry;
    if (placed) intEmitTree(test_label);
    _emit_trees(lp.cond);
    if (lp.test)
        _jump(I_IF, lp.test, _symbol_of(lp.body), ORIGIN_GOTO, lp.lineno);
    else if (lp.always)
        _jump(I_GOTO, nullptr, _symbol_of(lp.body), ORIGIN_GOTO, lp.lineno);
    intEmitTree(done);
    // Freed at the statement's end, after the trees that use them.
    intTakeBackTemporaries(lp.temps);
    return placed;
}

}  // namespace

pcode_t* do_while_header(unsigned lineno) {
    loop_t lp;
    lp.mark = _last_tree();
    lp.next = _new_label(lineno);
    lp.key = lp.next;
    lp.lineno = lineno;
    lp.outer = intSetAsideTemporaries();
    loop_stack.push_back(std::move(lp));
    return loop_stack.back().key;
}

void do_while_condition(whilestmt_t* data, pcode_t* top, pcode_t* condition, unsigned lineno) {
    data->donenode = _new_label(lineno);
    loop_t* lp = _loop(top);
    if (!lp) {
        _free_tree(condition);
        push_continue_destination(top);
        push_break_destination(data->donenode);
        return;
    }
    lp->cond = _take_trees_after(lp->mark);
    _set_test(*lp, condition, lineno);
    lp->temps = intSetAsideTemporaries();
    intTakeBackTemporaries(lp->outer);
    lp->outer.clear();
    _open_body(*lp, lp->next, lineno);
    data->testnode = lp->body;
    push_continue_destination(lp->next);
    push_break_destination(data->donenode);
}

void do_while_statement(whilestmt_t* data, unsigned) {
    pop_break_destination();
    pop_continue_destination();
    loop_t* lp = _loop(data->loopnode);
    if (!lp) return;
    _close_loop(*lp, nullptr, data->donenode);
    loop_stack.pop_back();
}

pcode_t* do_dowhile_header(pcode_t** pdonenode, pcode_t** ptestnode, unsigned lineno) {
    pcode_t* top = _emit_new_label(lineno);
    *pdonenode = _new_label(lineno);
    *ptestnode = _new_label(lineno);
    push_break_destination(*pdonenode);
    push_continue_destination(*ptestnode);
    return top;
}

void do_dowhile_continue_label(pcode_t* testnode, unsigned) {
    // Before the condition is parsed: whatever trees the condition emits
    // (argument stores, && and ?: code) run on every continue too.
    if (testnode) intEmitTree(testnode);
}

void do_dowhile_statement(pcode_t* loopnode, pcode_t* donenode, pcode_t*, pcode_t* condition, unsigned lineno) {
    condition = _condition(condition, lineno);
    if (_is_constant_condition(condition)) {
        const bool again = const_is_true(condition->value.constant);
        _free_tree(condition);
        if (again) _jump(I_GOTO, nullptr, _symbol_of(loopnode), ORIGIN_GOTO, lineno);
    } else {
        _jump(I_IF, _inclusive(make_truth_test(condition)), _symbol_of(loopnode), ORIGIN_GOTO, lineno);
    }
    intEmitTree(donenode);
    pop_break_destination();
    pop_continue_destination();
}

pcode_t* do_for_header(pcode_t* init, unsigned lineno) {
    if (init) intEmitTree(init);
    loop_t lp;
    lp.mark = _last_tree();
    lp.init = init;
    lp.key = _new_label(lineno);  // T
    lp.lineno = lineno;
    lp.outer = intSetAsideTemporaries();
    loop_stack.push_back(std::move(lp));
    return loop_stack.back().key;
}

pcode_t* do_for_condition(pcode_t* condition, pcode_t** pdonenode, pcode_t** pbody, unsigned lineno) {
    *pdonenode = _new_label(lineno);
    loop_t* lp = loop_stack.empty() ? nullptr : &loop_stack.back();
    pcode_t* next = _new_label(lineno);
    push_break_destination(*pdonenode);
    push_continue_destination(next);
    *pbody = nullptr;
    if (!lp) {
        _free_tree(condition);
        return next;
    }
    lp->next = next;
    lp->cond = _take_trees_after(lp->mark);
    _set_test(*lp, condition, lineno);
    lp->temps = intSetAsideTemporaries();
    lp->mark = _last_tree();
    return next;
}

void do_for_trailer(pcode_t* trailer, pcode_t* loopnode, pcode_t*, unsigned lineno) {
    loop_t* lp = _loop(loopnode);
    if (!lp) {
        _free_tree(trailer);
        return;
    }
    lp->incr = _take_trees_after(lp->mark);
    if (trailer) lp->incr.push_back(trailer);
    _append(lp->temps, intSetAsideTemporaries());
    intTakeBackTemporaries(lp->outer);
    lp->outer.clear();
    _open_body(*lp, lp->key, lineno);
}

void do_for_statement(pcode_t* donenode, pcode_t* postnode, unsigned) {
    pop_break_destination();
    pop_continue_destination();
    loop_t* lp = _loop(postnode);
    if (!lp) {
        intEmitTree(donenode);
        return;
    }
    if (!_close_loop(*lp, lp->key, donenode)) _drop_label(lp->key);
    loop_stack.pop_back();
}

// ---------------------------------------------------------------------------
// Jumps and labels.

void do_break_statement(unsigned lineno) {
    pcode_t* target = get_break_destination();
    if (!target) {
        post_error(1048);
        return;
    }
    _jump(I_GOTO, nullptr, _symbol_of(target), ORIGIN_BREAK, lineno);
}

void do_continue_statement(unsigned lineno) {
    pcode_t* target = get_continue_destination();
    if (!target) {
        post_error(1049);
        return;
    }
    _jump(I_GOTO, nullptr, _symbol_of(target), ORIGIN_CONTINUE, lineno);
}

namespace {

symbol_t* _user_label(const char* name) {
    if (symbol_t* label = intLookupLabel(name)) return label;
    symbol_t* label = intLabel(name);
    // The function's label list is checked for labels never placed when the
    // function ends.
    if (label)
        if (auto** slot = static_cast<symbol_t**>(list_append(get_function_label_list()))) *slot = label;
    return label;
}

}  // namespace

void do_goto_statement(const char* name, unsigned lineno) {
    symbol_t* label = _user_label(name);
    if (!label) return;
    _jump(I_GOTO, nullptr, label, ORIGIN_GOTO, lineno);
}

void do_add_label(const char* name, unsigned lineno) {
    symbol_t* label = _user_label(name);
    if (!label) return;
    if (label->destination) {
        // The jumps already made keep going to the first definition.
        post_error(1021, name);
        return;
    }
    pcode_t* n = new_pcode(I_LABEL, nullptr, nullptr, lineno);
    n->label = label;
    label->destination = n;
    label->lineno = lineno;
    intEmitTree(n);
}

// ---------------------------------------------------------------------------
// Switch.

pcode_t* do_switch_header(pcode_t** pdonenode, unsigned lineno) {
    push_switch_statement();
    // The value (parsed already) is read by the dispatch after the body.
    switch_stack.back().value_temporaries = intSetAsideTemporaries();
    pcode_t* header = _jump(I_GOTO, nullptr, nullptr, ORIGIN_GOTO, lineno);
    *pdonenode = _new_label(lineno);
    push_break_destination(*pdonenode);
    return header;
}

void do_case_label(constant_t value, unsigned lineno) {
    if (switch_stack.empty()) {
        yyerror("case label detected outside of switch statement");
        return;
    }
    switch_entry& sw = switch_stack.back();
    const int64_t v = _case_value(value);
    for (const switch_case_t& c : sw.cases)
        if (_case_value(c.value) == v) {
            post_error(1019, static_cast<int>(v));
            return;
        }
    pcode_t* label = _emit_new_label(lineno);
    sw.cases.push_back({value, label->label});
}

void do_default_label(unsigned lineno) {
    if (switch_stack.empty()) {
        yyerror("default label detected outside of switch statement");
        return;
    }
    if (get_switch_default()) {
        post_error(1026);
        return;
    }
    set_switch_default(_emit_new_label(lineno)->label);
}

void do_switch_statement(pcode_t* header, pcode_t* donenode, pcode_t* expression, unsigned lineno) {
    if (switch_stack.empty()) {
        _free_tree(expression);
        return;
    }
    const switch_entry sw = switch_stack.back();
    pop_switch_statement();
    intTakeBackTemporaries(sw.value_temporaries);
    pop_break_destination();
    symbol_t* done = _symbol_of(donenode);

    // The last case falls out of the switch; the dispatch follows the body.
    _jump(I_GOTO, nullptr, done, ORIGIN_GOTO, lineno);
    pcode_t* dispatch = _emit_new_label(lineno);
    if (header) header->destination = dispatch->label;

    if (expression && is_pcode_array(expression)) expression = convert_array_to_pointer(expression);
    if (expression && !is_pcode_integral(expression)) {
        post_error(1038);
        _free_tree(expression);
        expression = nullptr;
    }
    int64_t lowest = 0, highest = 0;
    bool contiguous = !sw.cases.empty();
    for (size_t k = 0; k < sw.cases.size(); ++k) {
        const int64_t v = _case_value(sw.cases[k].value);
        if (k == 0 || v < lowest) lowest = v;
        if (k == 0 || v > highest) highest = v;
        if (v < 0 || (k > 0 && v != _case_value(sw.cases[k - 1].value) + 1)) contiguous = false;
    }
    const bool unsigned_range = lowest >= 0 && highest <= 255;
    const bool signed_range = lowest >= -128 && highest <= 127;
    if (!expression || (!unsigned_range && !signed_range)) {
        if (expression) post_error(1090);
        _free_tree(expression);
        intEmitTree(donenode);
        return;
    }

    // The dispatch compares one byte.  A wider value whose other bytes do not
    // belong to a byte-sized case value goes to the default (or out of the
    // switch): v + bias, read unsigned, must not exceed 255.
    const unsigned size = SizeofExpression(expression);
    pcode_t* selector = expression;
    if (size > 1 && !sw.cases.empty()) {
        pcode_t* value = expression;
        pcode_t* again;
        if (expression->opcode == I_VARIABLE && is_pcode_free_of_side_effects(expression) &&
            get_pcode_qualifier(expression) != VOLATILE_SQUAL) {
            again = copy_pcode(expression, lineno);
        } else {
            pcode_t* reg = intAllocTemp(size)->left;
            copy_pcode_type(reg, expression);
            reg->lvalue_flag = 0;
            pcode_t* store = new_pcode(find_iopcode("I_MOV" + std::to_string(size * 8)), reg, expression, lineno);
            copy_pcode_type(store, expression);
            intEmitTree(store);
            value = reg;
            again = reg;
        }
        const basetype_t t = expression->basetype;
        const basetype_t ut = nbits_in_type(t) == 16 ? UNSIGNED_TYPE : UNSIGNED_LONG_TYPE;
        pcode_t* wide = do_cast_arithmetic_expression(again, ut);
        // Modular arithmetic makes the bias right for unsigned values too: a
        // case -1 of an unsigned switch is the all-ones value.
        const bool bias = !unsigned_range;
        if (bias)
            wide = do_additive_expression(
                wide, new_constant_pcode(do_convert_constant_type(new_unsigned_constant(128), ut), lineno), '+', 0,
                lineno);
        pcode_t* limit = new_constant_pcode(do_convert_constant_type(new_unsigned_constant(255), ut), lineno);
        pcode_t* outside = do_relational_expression(wide, limit, '>', lineno);
        _jump(I_IF, outside, sw.default_label ? sw.default_label : done, ORIGIN_GOTO, lineno);
        selector = value;
    }
    type_t byte{};
    byte.basetype = UNSIGNED_CHAR_TYPE;
    byte.location = RAM_LOCATION;
    byte.range = NEAR_RANGE;
    selector = explicit_cast_expression(&byte, selector);

    const int flag = contiguous && sw.cases.size() > 6 ? 1 : 0;
    pcode_t* table = _new_label(lineno);
    pcode_t* s = new_pcode(I_SWITCH8, selector, nullptr, lineno);
    s->sw.is_contiguous_flag = flag;
    s->sw.defaultlabel = sw.default_label;
    s->sw.donelabel = done;
    s->sw.casetable = table->label;
    s->sw.maxval = static_cast<int>(highest);
    s->sw.firstval = sw.cases.empty() ? 0 : static_cast<int>(_case_value(sw.cases.front().value));
    intEmitTree(s);
    intEmitTree(table);
    for (const switch_case_t& c : sw.cases) {
        pcode_t* n = new_pcode(I_CASE8, new_constant_pcode(c.value, lineno), nullptr, lineno);
        n->destination = c.label;
        n->sw.is_contiguous_flag = flag;
        intEmitTree(n);
    }
    if (sw.default_label) _jump(I_GOTO, nullptr, sw.default_label, ORIGIN_GOTO, lineno);
    donenode->lineno = lineno;
    intEmitTree(donenode);
}

// ---------------------------------------------------------------------------
// Return.

void do_return_statement(pcode_t* p, unsigned lineno) {
    symbol_t* fsym = intGetCurrentFunction();
    if (!fsym) {
        // Only after a refused function head: its body is parsed for errors.
        _free_tree(p);
        return;
    }
    type_t rtype;
    get_function_return_type(&rtype, fsym);
    const bool is_void = is_type_void(&rtype);
    pcode_t* value = nullptr;
    iopcode_t op = I_RET;
    if (is_void && p) {
        yywarning("return of value in 'void' function");
        _free_tree(p);
    } else if (!is_void && !p) {
        yywarning("value expected for 'return'");
    } else if (p) {
        if (is_pcode_array(p)) p = convert_array_to_pointer(p);
        const unsigned size = SizeofType(&rtype);
        if (!can_assign_pcode_to_type(&rtype, p, 0)) {
            post_error(1097, describe_pcode_type(p).c_str(), describe_type(&rtype).c_str());
            _free_tree(p);
        } else if (size < 1 || size > 4) {
            post_error(1062);
            _free_tree(p);
        } else {
            value = do_operand_conversion_for_assignment(&rtype, p);
            static const iopcode_t kReturns[] = {I_RET8, I_RET16, I_RET24, I_RET32};
            op = kReturns[size - 1];
        }
    }
    free_type(&rtype);
    if (!value) {
        value = new_pcode(I_NOP, nullptr, nullptr, lineno);
        value->basetype = VOID_TYPE;
        op = I_RET;
    }
    pcode_t* r = new_pcode(op, value, nullptr, lineno);
    if (op != I_RET) copy_pcode_type(r, value);
    intEmitTree(r);
}

// ---------------------------------------------------------------------------
// The conditional operator.
//
//   IF !c -> F; t = a; GOTO E; F: t = b; E:      and the value is t.
// A constant condition emits nothing and the value is the chosen operand; the
// other operand is dead, and whatever trees it emitted are dropped.

namespace {

const iopcode_t kMoves[] = {I_MOV8, I_MOV16, I_MOV24, I_MOV32};
const iopcode_t kRegs[] = {I_REG8, I_REG16, I_REG24, I_REG32};
const iopcode_t kAllocs[] = {I_ALLOCREG8, I_ALLOCREG16, I_ALLOCREG24, I_ALLOCREG32};

pcode_t* _void_value(unsigned lineno) {
    pcode_t* n = new_pcode(I_NOP, nullptr, nullptr, lineno);
    n->basetype = VOID_TYPE;
    return n;
}

pcode_t* _cast_to_type_of(pcode_t* p, const pcode_t* like) {
    type_t t;
    get_pcode_type(&t, like);
    p = explicit_cast_expression(&t, p);
    free_type(&t);
    return p;
}

// Brings the two options to one type, converting either in place.  Returns
// the option whose type is the common one, or null after a report.
const pcode_t* _reconcile(pcode_t** a, pcode_t** b, bool* ok) {
    *ok = true;
    *a = (*a && is_pcode_array(*a)) ? convert_array_to_pointer(*a) : *a;
    *b = is_pcode_array(*b) ? convert_array_to_pointer(*b) : *b;
    pcode_t*& x = *a;
    pcode_t*& y = *b;
    if (is_pcode_arithmetic(x) && is_pcode_arithmetic(y)) {
        do_usual_arithmetic_conversions(a, b);
        return x;
    }
    if (is_pcode_void(x) && is_pcode_void(y)) return x;
    if (is_pcode_suedef(x) && !is_pcode_pointer(x) && is_pcode_suedef(y) && !is_pcode_pointer(y) &&
        (is_pcode_structure(x) || is_pcode_union(x)) && x->SUE_def == y->SUE_def)
        return x;
    if (is_pcode_pointer(x) && is_pcode_pointer(y)) {
        if (are_pointers_compatible(x, y)) return x;
        if (is_pcode_void_pointer(x)) {
            y = _cast_to_type_of(y, x);
            return x;
        }
        if (is_pcode_void_pointer(y)) {
            x = _cast_to_type_of(x, y);
            return y;
        }
    }
    if (is_pcode_pointer(x) && is_pcode_null_constant(y)) {
        y = _cast_to_type_of(y, x);
        return x;
    }
    if (is_pcode_pointer(y) && is_pcode_null_constant(x)) {
        x = _cast_to_type_of(x, y);
        return y;
    }
    post_error(1097, describe_pcode_type(x).c_str(), describe_pcode_type(y).c_str());
    // Go on with the first option's type, so that its user reports nothing more.
    *ok = false;
    return x;
}

}  // namespace

pcode_t* do_conditional_header(pcode_t* p, int* constant_selection, pcode_t** pareg, pcode_t** preg, unsigned lineno) {
    *pareg = nullptr;
    *preg = nullptr;
    *constant_selection = 0;
    if (is_pcode_array(p)) p = convert_array_to_pointer(p);
    const bool scalar = is_pcode_scalar(p);
    if (!scalar) {
        post_error(1080);
        _free_tree(p);
        p = new_constant_pcode(new_unsigned_constant(1), lineno);
    }
    if (_is_constant_condition(p)) {
        const bool chosen = const_is_true(p->value.constant);
        _free_tree(p);
        if (scalar) yymessage("condition is always %s in ?:", chosen ? "true" : "false");
        *constant_selection = chosen ? 1 : 0;
        // The first option is dead: the mark of where its trees begin.
        return chosen ? nullptr : begin_dead_operand();
    }
    pcode_t* alloc = intAllocTemp(1);
    *pareg = alloc;
    *preg = alloc->left;
    pcode_t* f = _new_label(lineno);
    pcode_t* test = _jump(I_IF, do_if_opcode_inversion(p), f->label, ORIGIN_GOTO, lineno);
    return test;
}

pcode_t* do_conditional_option_one(pcode_t* ifnode, pcode_t* p, pcode_t* reg, pcode_t** op1mov,
                                   constant_t* constant_value, unsigned lineno) {
    *op1mov = nullptr;
    if (!reg) {
        // Constant condition: keep the first value.  A dead one is dropped
        // with the trees it emitted; a node of its type stands in for it
        // when the common type is worked out.
        if (const_is_true(*constant_value)) {
            *op1mov = p;
            return begin_dead_operand();
        }
        pcode_t* stand_in = new_pcode(I_NOP, nullptr, nullptr, lineno);
        copy_pcode_type(stand_in, p);
        stand_in->value.constant = p->value.constant;
        if (is_pcode_constant(p)) stand_in->opcode = p->opcode;  // a null pointer stays one
        *op1mov = stand_in;
        end_dead_operand(ifnode, p);
        return nullptr;
    }
    if (is_pcode_array(p)) p = convert_array_to_pointer(p);
    if (is_pcode_void(p)) {
        intEmitTree(p);
        *op1mov = p;
    } else {
        const unsigned size = SizeofExpression(p);
        if (size < 1 || size > 4) {
            post_error(1062);
            _free_tree(p);
        } else {
            pcode_t* mov = new_pcode(kMoves[size - 1], reg, p, lineno);
            copy_pcode_type(mov, p);
            mov->lvalue_flag = 0;
            intEmitTree(mov);
            *op1mov = mov;
        }
    }
    pcode_t* gotodone = _jump(I_GOTO, nullptr, nullptr, ORIGIN_GOTO, lineno);
    // The false side starts here.
    if (ifnode && ifnode->destination && ifnode->destination->destination)
        intEmitTree(ifnode->destination->destination);
    return gotodone;
}

pcode_t* do_conditional_option_two(pcode_t* gotodone, pcode_t* b, pcode_t* first, pcode_t* reg, pcode_t* allocreg,
                                   int constant_selection, unsigned lineno) {
    if (!reg) {
        // Constant condition: `first` is the first option's value.
        pcode_t* a = first;
        bool ok = false;
        const pcode_t* common = a ? _reconcile(&a, &b, &ok) : nullptr;
        pcode_t* result;
        pcode_t* other;
        if (constant_selection)
            result = a, other = b;
        else
            result = b, other = a;
        if (!common || is_pcode_void(common)) {
            _free_tree(result);
            result = _void_value(lineno);
        }
        if (constant_selection)
            end_dead_operand(gotodone, other);
        else
            _free_tree(other);
        result->lvalue_flag = 0;
        result->decayed_flag = 0;
        return result;
    }

    // The first option's value lives in the store (or is the void tree).
    const bool first_is_store = first && first->opcode >= I_MOV8 && first->opcode <= I_MOV32;
    pcode_t* a = first_is_store ? first->right : first;
    bool ok = false;
    const pcode_t* common = a ? _reconcile(&a, &b, &ok) : nullptr;
    if (first_is_store) first->right = a;  // the converted operand is what is stored

    pcode_t* result;
    if (!common || is_pcode_void(common)) {
        if (common)
            intEmitTree(b);
        else
            _free_tree(b);
        result = _void_value(lineno);
    } else {
        const unsigned size = SizeofExpression(common);
        if (size < 1 || size > 4) {
            post_error(1062);
            _free_tree(b);
            result = _void_value(lineno);
        } else {
            // The temporary was made before the options' type was known.
            type_t t;
            get_pcode_type(&t, common);
            if (first_is_store) {
                first->opcode = kMoves[size - 1];
                set_pcode_type(&t, first);
            }
            reg->opcode = kRegs[size - 1];
            set_pcode_type(&t, reg);
            reg->lvalue_flag = 0;
            if (allocreg) {
                allocreg->opcode = kAllocs[size - 1];
                set_pcode_type(&t, allocreg);
            }
            if (ok) {
                b = explicit_cast_expression(&t, b);
                pcode_t* mov = new_pcode(kMoves[size - 1], reg, b, lineno);
                copy_pcode_type(mov, reg);
                intEmitTree(mov);
            } else {
                _free_tree(b);
            }
            free_type(&t);
            result = reg;
        }
    }
    pcode_t* e = _emit_new_label(lineno);
    if (gotodone) gotodone->destination = e->label;
    return result;
}
