// Stand-ins for front-end operations that the parser calls but whose own
// modules are still being written.  Each is deleted as its real definition
// lands.  Until then they keep the parse going soundly: constants fold with
// the constant evaluator, every other operation gives an I_NOP node that
// holds its operands and carries a plausible type, so that later checks see
// typed trees but no code generator can take such a node for real code.
#include <cstdlib>
#include <vector>

#include "driver/cerror.h"
#include "driver/label.h"
#include "frontend/array.h"
#include "frontend/conexpr.h"
#include "frontend/control.h"
#include "frontend/cparse.tab.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/init.h"
#include "frontend/inter.h"
#include "frontend/pcode.h"
#include "frontend/struct.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"
#include "codegen/genlayer.h"
#include "object/objlayer.h"

namespace {

// A placeholder node over the operands, typed like `like` (or untyped).
pcode_t* _unbuilt(pcode_t* left, pcode_t* right, const pcode_t* like, unsigned lineno) {
    pcode_t* n = new_pcode(I_NOP, left, right, lineno);
    if (!n) return left;
    if (like) copy_pcode_type(n, like);
    n->lvalue_flag = 0;
    return n;
}

void _free_tree(pcode_t* p) {
    if (p) free_pcode_list(p);
}

}  // namespace

// ---------------------------------------------------------------------------
// Seam: pointers, arrays and structure access (issue 12) replace these two.

pcode_t* do_array_access(pcode_t* a, pcode_t* b, unsigned lineno) {
    pcode_t* n = _unbuilt(a, b, a, lineno);
    if (n != a && n->declarator_list) pop_pcode_declarator(n);
    n->lvalue_flag = 1;
    return n;
}

pcode_t* structure_access(pcode_t* p, const char* name, int, unsigned lineno) {
    pcode_t* n = _unbuilt(p, nullptr, nullptr, lineno);
    if (n == p) return p;
    if (symbol_t* m = symLookupSUEdefSymbol(p->SUE_def, name)) {
        type_t view = symbol_type_view(m);
        set_pcode_type(&view, n);
    } else {
        copy_pcode_type(n, p);
    }
    n->lvalue_flag = 1;
    return n;
}

// ---------------------------------------------------------------------------
// Seam: statements and control flow (issue 12) replace everything in this
// section.  They emit nothing; the trees handed to them are freed.

pcode_t* do_if_statement_header(pcode_t* condition, unsigned) {
    _free_tree(condition);
    return nullptr;
}
pcode_t* do_else_clause_header(pcode_t*, unsigned) { return nullptr; }
void do_if_statement(pcode_t*, unsigned) {}
void do_else_clause(pcode_t*, unsigned) {}
pcode_t* do_while_header(unsigned) { return nullptr; }
void do_while_condition(whilestmt_t*, pcode_t*, pcode_t* condition, unsigned) {
    _free_tree(condition);
}
void do_while_statement(whilestmt_t*, unsigned) {}
pcode_t* do_dowhile_header(pcode_t** pdonenode, pcode_t** ptestnode, unsigned) {
    *pdonenode = nullptr;
    *ptestnode = nullptr;
    return nullptr;
}
void do_dowhile_statement(pcode_t*, pcode_t*, pcode_t*, pcode_t* condition, unsigned) {
    _free_tree(condition);
}
pcode_t* do_for_header(pcode_t* init, unsigned) {
    _free_tree(init);
    return nullptr;
}
pcode_t* do_for_condition(pcode_t* condition, pcode_t** pdonenode, pcode_t** pbody, unsigned) {
    _free_tree(condition);
    *pdonenode = nullptr;
    *pbody = nullptr;
    return nullptr;
}
void do_for_trailer(pcode_t* trailer, pcode_t*, pcode_t*, unsigned) { _free_tree(trailer); }
void do_for_statement(pcode_t*, pcode_t*, unsigned) {}
void do_break_statement(unsigned) {}
void do_continue_statement(unsigned) {}
void do_goto_statement(const char*, unsigned) {}
void do_add_label(const char*, unsigned) {}
pcode_t* do_switch_header(pcode_t** pdonenode, unsigned) {
    *pdonenode = nullptr;
    return nullptr;
}
void do_case_label(constant_t, unsigned) {}
void do_default_label(unsigned) {}
void do_switch_statement(pcode_t*, pcode_t*, pcode_t* expression, unsigned) {
    _free_tree(expression);
}
void do_return_statement(pcode_t* p, unsigned) { _free_tree(p); }

pcode_t* do_conditional_header(pcode_t* p, int* constant_selection, pcode_t** pareg,
                               pcode_t** preg, unsigned) {
    *constant_selection = 0;
    *pareg = nullptr;
    *preg = nullptr;
    return p;
}
pcode_t* do_conditional_option_one(pcode_t* ifnode, pcode_t* p, pcode_t*, pcode_t** op1mov,
                                   constant_t* constant_value, unsigned lineno) {
    *op1mov = nullptr;
    *constant_value = constant_t{};
    return _unbuilt(ifnode, p, p, lineno);
}
pcode_t* do_conditional_option_two(pcode_t* gotodone, pcode_t* b, constant_t, pcode_t*, pcode_t*,
                                   int, unsigned lineno) {
    return _unbuilt(gotodone, b, gotodone, lineno);
}

// ---------------------------------------------------------------------------
// Seam: the object layer's variables arrive with the object layer's issue.

bool objVariable(symbol_t*, list_t*) { return true; }

// Seam: the object layer's function writer arrives with the object layer.
bool objFunctionBegin(symbol_t*) { return true; }
bool objFunctionEnd() { return true; }
bool objBlockBegin() { return true; }
bool objBlockEnd() { return true; }
bool objLabel(symbol_t*) { return true; }
bool objInstruction(instruction_t*) { return true; }

// ---------------------------------------------------------------------------
// Seam: the selector's temporary area arrives with the instruction selector
// (codegen/genzk), the two optimisers with their own issue.

symbol_t* tmpsym = nullptr;
int func_allocation = 0;
void genOptimizeAssembly(symbol_t*) {}
void gzkOptimize(list_t*) {}
