// Stand-ins for front-end operations that the parser calls but whose own
// modules are still being written.  Each is deleted as its real definition
// lands.  Until then they keep the parse going soundly: an operation gives
// an I_NOP node that holds its operands and carries a plausible type, so
// that later checks see typed trees but no code generator can take such a
// node for real code.  Trees handed over are kept, never freed: they may
// share nodes (temporaries among them) with trees already emitted.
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

namespace {

// A placeholder node over the operands, typed like `like` (or untyped).
pcode_t* _unbuilt(pcode_t* left, pcode_t* right, const pcode_t* like, unsigned lineno) {
    pcode_t* n = new_pcode(I_NOP, left, right, lineno);
    if (!n) return left;
    if (like) copy_pcode_type(n, like);
    n->lvalue_flag = 0;
    return n;
}

// What the stand-ins were handed and nothing consumes yet, in a container
// that is never destroyed.
std::vector<void*>& kept = *new std::vector<void*>;

void _free_args(list_t* args) {
    if (args) kept.push_back(args);
}

}  // namespace

// ---------------------------------------------------------------------------
// Seam: functions and initialisers (issue 13) replace everything in this
// section.

pcode_t* do_function_call(pcode_t* p, list_t* arg_list) {
    if (!is_pcode_function_pointer(p)) {
        post_error(1007);
        _free_args(arg_list);
        return p;
    }
    pcode_t* n = _unbuilt(p, nullptr, p, p->lineno);
    if (n != p) {
        pop_pcode_declarator(n);  // the pointer
        pop_pcode_declarator(n);  // the function
    }
    _free_args(arg_list);
    return n;
}

// Declares a definition's parameters in the body's scope, so that the body
// can name them; nothing is done for a prototype.
void process_function_parameters(symbol_t* fsym) {
    if (intGetCurrentFunction() != fsym) return;
    for (symbol_t* arg = symDeclaratorFirstArgument(symSymbolFirstDeclarator(fsym)); arg;
         arg = symDeclaratorNextArgument(arg)) {
        type_t view = symbol_type_view(arg);
        if (symbol_t* s = intVariable(arg->name, &view, 0, 0)) {
            s->lineno = arg->lineno;
            s->type = arg->type;
        }
    }
}

void update_prototype_parameter_aliases(symbol_t*, declarator_t*) {}

void process_function_definition(symbol_t*, list_t* plist, list_t*, int, unsigned, unsigned,
                                 symbol_t*) {
    if (plist) kept.push_back(plist);
}

void create_function_label_list() {}
void set_current_function_return_type(const type_t*) {}
void process_global_initializer(symbol_t*) {}
void process_local_initializer(symbol_t*, unsigned) {}
