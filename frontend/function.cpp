#include "frontend/function.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "driver/cerror.h"
#include "driver/hash.h"
#include "driver/label.h"
#include "frontend/assign.h"
#include "frontend/cparse.h"
#include "frontend/callgraph.h"
#include "frontend/ilayer.h"
#include "frontend/inter.h"
#include "frontend/pcode.h"
#include "frontend/size.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"

namespace {

int no_function_context_flag = 0;

// Names are kept as fixed records so the table owns its copies.
const unsigned kNameSize = 72;
struct ifunc_name_t {
    char name[kNameSize];
};
htable_t* ifuncTable = nullptr;

int _compare_names(const void* key, const void* element, unsigned keysize) {
    return strncmp(static_cast<const char*>(key), static_cast<const char*>(element), keysize);
}

unsigned _hash_name(const void* key, unsigned) { return hash_string_pjw(static_cast<const char*>(key)); }

ifunc_name_t _record_of(const char* name) {
    ifunc_name_t r{};
    const size_t n = strnlen(name, kNameSize - 1);
    memcpy(r.name, name, n);
    return r;
}

}  // namespace

void set_nocontext_flag(int flag) { no_function_context_flag = flag; }

namespace {
// The names in the order the pragmas gave them, for the check at the end.
std::vector<std::string> ifunc_order;

// The definition of the function called name, when one has begun.
bool _function_defined(const char* name) {
    const symbol_t* sym = intLookupGlobal(name);
    if (!sym || !is_symbol_function(sym)) return false;
    const declarator_t* d = get_first_declarator(sym->declarator_list);
    return d && d->defined_flag;
}
}  // namespace

void setInterruptFunction(const char* name) {
    // A function is made an interrupt handler when its code is generated:
    // after its definition the pragma can no longer change it (its own body
    // is still in time).
    const symbol_t* current = intGetCurrentFunction();
    if (_function_defined(name) && !(current && symSameName(current->name, name))) {
        post_error(2030, name);
        return;
    }
    if (!isInterruptFunction(name)) ifunc_order.emplace_back(name);
    if (!ifuncTable) {
        ifuncTable = hash_create(sizeof(ifunc_name_t), kNameSize, 32);
        if (!ifuncTable) post_error(100);
        hash_set_compare(ifuncTable, _compare_names);
        hash_set_hash(ifuncTable, _hash_name);
    }
    ifunc_name_t r = _record_of(name);
    if (!hash_find(ifuncTable, &r) && !hash_add(ifuncTable, &r)) post_error(100);
}

bool isInterruptFunction(const char* name) {
    if (!ifuncTable) return false;
    ifunc_name_t r = _record_of(name);
    return hash_find(ifuncTable, &r) != nullptr;
}

void check_interrupt_functions() {
    for (const std::string& name : ifunc_order)
        if (!_function_defined(name.c_str())) post_error(2031, name.c_str());
}

namespace {

// The return type of the function being defined.
type_t current_return_type{};

// Labels named in the current function (symbol_t*).
list_t* function_label_list = nullptr;

// The function declarator of a pointer-to-function node: the one after the
// pointer.
declarator_t* _called_declarator(const pcode_t* p) {
    declarator_t* first = get_first_declarator(p->declarator_list);
    return first ? static_cast<declarator_t*>(list_next(first)) : nullptr;
}

unsigned _count_arguments(const declarator_t* d) {
    unsigned n = 0;
    for (symbol_t* a = d ? symDeclaratorFirstArgument(d) : nullptr; a; a = symDeclaratorNextArgument(a)) n++;
    return n;
}

// The function a call names directly (f(...) rather than (*fp)(...)).
symbol_t* _direct_callee(const pcode_t* p) {
    if (p->opcode != I_REF_ROM16 || !p->left || p->left->opcode != I_VARIABLE) return nullptr;
    symbol_t* s = p->left->value.symbol;
    return s && is_symbol_function(s) ? s : nullptr;
}

// The file-level object that holds a static parameter: "%s_param%d".
void _give_parameter_object(symbol_t* fsym, symbol_t* param, int index) {
    if (param->alias) {
        param->parameter_alias_flag = 1;
        return;
    }
    char name[SYMBOL_NAME_SIZE + 16];
    snprintf(name, sizeof name, "%s_param%d", fsym->name, index);
    type_t t;
    get_symbol_type(&t, param);
    t.storage_class = fsym->storage_class == STATIC_CLASS ? STATIC_CLASS : EXTERN_CLASS;
    symbol_t* alias = intVariable(name, &t, 1, 1);
    free_type(&t);
    if (!alias) return;
    alias->type = BASIC_SYM_TYPE;
    alias->lineno = param->lineno;
    alias->reference_flag = fsym->reference_flag;
    param->alias = alias;
    param->parameter_alias_flag = 1;
}

// Argument trees of a refused call.  They may hold the temporary of an
// inner call, which the statement's end still frees, so they are kept
// rather than freed.
std::vector<pcode_t*>& dropped_arguments = *new std::vector<pcode_t*>;

void _drop(pcode_t* p) {
    if (p) dropped_arguments.push_back(p);
}

void _free_argument_list(list_t* args) {
    if (!args) return;
    for (auto** a = static_cast<pcode_t**>(list_first(args)); a; a = static_cast<pcode_t**>(list_next(a))) _drop(*a);
    list_free(args, nullptr);
}

const iopcode_t kArgOpcodes[] = {I_ARG8, I_ARG16, I_ARG24, I_ARG32};
const iopcode_t kMovOpcodes[] = {I_MOV8, I_MOV16, I_MOV24, I_MOV32};

}  // namespace

// ---------------------------------------------------------------------------
// Return type and labels of the current function.

void set_current_function_return_type(const type_t* type) {
    free_type(&current_return_type);
    copy_type(&current_return_type, type);
}

void get_current_function_return_type(type_t* type) { copy_type(type, &current_return_type); }

void create_function_label_list() {
    free_function_label_list();
    function_label_list = list_create(sizeof(symbol_t*));
    if (!function_label_list) post_error(100);
}

list_t* get_function_label_list() {
    if (!function_label_list) create_function_label_list();
    return function_label_list;
}

void free_function_label_list() {
    if (function_label_list) list_free(function_label_list, nullptr);
    function_label_list = nullptr;
}

void check_for_unresolved_labels() {
    if (!function_label_list) return;
    for (auto** l = static_cast<symbol_t**>(list_first(function_label_list)); l;
         l = static_cast<symbol_t**>(list_next(l))) {
        const symbol_t* label = *l;
        if (!label || label->destination) continue;
        // A jump in an assembly block to a name defined nowhere is the
        // block's own unknown name, not a fault of the compiler's: without
        // this the optimiser would stop on it as an internal error.
        if (label->asm_label_flag)
            yyerror("Undefined symbol '%s'", label->name);
        else
            post_error(1105, label->name);
    }
}

int get_function_arg_count(const symbol_t* fsym) {
    return static_cast<int>(_count_arguments(symSymbolFirstDeclarator(fsym)));
}

// ---------------------------------------------------------------------------
// Calls.

pcode_t* do_function_call(pcode_t* p, list_t* arg_list) {
    if (!is_pcode_function_pointer(p)) {
        post_error(1007);
        _free_argument_list(arg_list);
        return p;
    }
    const unsigned lineno = p->lineno;
    declarator_t* fdecl = _called_declarator(p);
    symbol_t* callee = _direct_callee(p);
    note_function_call(intGetCurrentFunction(), callee, lineno);
    pcode_t* call = new_pcode(I_CALL, p, nullptr, lineno);
    if (!call) {
        _free_argument_list(arg_list);
        return p;
    }
    copy_pcode_type(call, p);
    pop_pcode_declarator(call);  // the pointer
    pop_pcode_declarator(call);  // the function
    call->lvalue_flag = 0;
    if (is_pcode_array(call)) post_error(1009);

    unsigned nargs = 0;
    for (void* a = arg_list ? list_first(arg_list) : nullptr; a; a = list_next(a)) nargs++;
    if (_count_arguments(fdecl) != nargs) {
        post_error(1000);
        _free_argument_list(arg_list);
        arg_list = nullptr;
    }

    // The argument trees, first to last.
    std::vector<pcode_t*> trees;
    int i = 0;
    auto** a = arg_list ? static_cast<pcode_t**>(list_first(arg_list)) : nullptr;
    for (symbol_t* param = fdecl ? symDeclaratorFirstArgument(fdecl) : nullptr; param && a;
         param = symDeclaratorNextArgument(param), a = static_cast<pcode_t**>(list_next(a)), i++) {
        pcode_t* arg = *a;
        *a = nullptr;
        type_t ptype = symbol_type_view(param);
        if (!can_assign_pcode_to_type(&ptype, arg, 0)) {
            post_error(1001, i + 1, describe_pcode_type(arg).c_str(), describe_type(&ptype).c_str());
            _drop(arg);
            for (pcode_t* t : trees) _drop(t);
            _free_argument_list(arg_list);
            call->left = nullptr;
            _drop(call);
            return p;
        }
        pcode_t* value = do_operand_conversion_for_assignment(&ptype, arg);
        const unsigned size = SizeofType(&ptype);
        if (size < 1 || size > 4) {
            post_error(1062);
            _drop(value);
            for (pcode_t* t : trees) _drop(t);
            trees.clear();
            break;
        }
        // A static parameter is stored straight into the callee's own
        // object.  Through a pointer nothing says which object that is, and
        // the callee reads no stack, so no argument can reach it.
        if (param->storage_class != AUTO_CLASS && !param->parameter_alias_flag) {
            if (callee) {
                _give_parameter_object(callee, param, i);
            } else {
                yyerror(
                    "argument %d cannot be passed through a function pointer while locals are "
                    "static",
                    i + 1);
                _drop(value);
                for (pcode_t* t : trees) _drop(t);
                trees.clear();
                break;
            }
        }
        pcode_t* node = new_pcode(kArgOpcodes[size - 1], value, nullptr, lineno);
        if (!node) break;
        copy_pcode_type(node, value);
        node->arg.argsym = param;
        node->arg.argnum = i;
        trees.push_back(node);
    }
    if (arg_list) list_free(arg_list, nullptr);

    // The stores into the parameters and the call stay together: anything
    // the enclosing expression evaluates between them could overwrite a
    // parameter.  The expression gets the result in a temporary.
    for (auto t = trees.rbegin(); t != trees.rend(); ++t) intEmitTree(*t);
    const unsigned rsize = is_pcode_void(call) ? 0 : SizeofExpression(call);
    if (rsize == 0 || rsize > 4) {
        intEmitTree(call);
        pcode_t* none = new_pcode(I_NOP, nullptr, nullptr, lineno);
        if (none) {
            copy_pcode_type(none, call);
            none->lvalue_flag = 0;
        }
        return none;
    }
    pcode_t* alloc = intAllocTemp(rsize);
    if (!alloc) return call;
    pcode_t* reg = alloc->left;
    copy_pcode_type(reg, call);
    reg->lvalue_flag = 0;
    pcode_t* store = new_pcode(kMovOpcodes[rsize - 1], reg, call, lineno);
    if (store) copy_pcode_type(store, call);
    intEmitTree(store);
    return reg;
}

// ---------------------------------------------------------------------------
// Parameters.

void process_function_parameters(symbol_t* fsym) {
    const bool defining = intGetCurrentFunction() == fsym;
    int offset = -1;
    int i = 0;
    for (symbol_t* param = symDeclaratorFirstArgument(symSymbolFirstDeclarator(fsym)); param;
         param = symDeclaratorNextArgument(param), i++) {
        if (param->storage_class != AUTO_CLASS && param->storage_class != STATIC_CLASS) {
            post_error(1043, i);
            return;
        }
        if (param->storage_class == AUTO_CLASS) {
            offset -= static_cast<int>(SizeofSymbol(param));
            param->offset = offset;
        } else {
            _give_parameter_object(fsym, param, i);
        }
        if (!defining) continue;
        symbol_t* local = nullptr;
        if (!param->internal_flag) {
            type_t view = symbol_type_view(param);
            local = intVariable(param->name, &view, 0, 0);
            if (local) {
                local->lineno = param->lineno;
                local->type = BASIC_SYM_TYPE;
                local->offset = param->offset;
            }
        }
        if (param->storage_class == STATIC_CLASS && param->alias) {
            // The definition owns the object, whatever an earlier prototype
            // said of it.
            param->alias->reference_flag = fsym->reference_flag;
            if (local) {
                local->alias = param->alias;
                local->parameter_alias_flag = 1;
            }
            yyget_backend()->data(param->alias, nullptr);
        }
    }
}

void update_prototype_parameter_aliases(symbol_t* psym, declarator_t* ndec) {
    // The new declaration's parameters take the prototype's place in the
    // symbol, but the argument trees of calls made before still name the
    // prototype's parameters: they are kept for the run.
    static std::vector<list_t*>& replaced_parameters = *new std::vector<list_t*>;
    const declarator_t* old = symSymbolFirstDeclarator(psym);
    if (old && old->arguments && (!ndec || ndec->arguments != old->arguments))
        replaced_parameters.push_back(old->arguments);
    symbol_t* from = symDeclaratorFirstArgument(symSymbolFirstDeclarator(psym));
    symbol_t* to = ndec ? symDeclaratorFirstArgument(ndec) : nullptr;
    // Lists of different lengths have been reported as a mismatch of the
    // two declarations; there is nothing to pair then.
    if (_count_arguments(symSymbolFirstDeclarator(psym)) != _count_arguments(ndec)) return;
    for (; from && to; from = symDeclaratorNextArgument(from), to = symDeclaratorNextArgument(to)) {
        to->parameter_alias_flag = from->parameter_alias_flag;
        to->alias = from->alias;
    }
}

// ---------------------------------------------------------------------------
// The finished function.

namespace {

void _set_forest_ends(list_t* plist, symbol_t* fsym, int varoffset) {
    auto** first = static_cast<pcode_t**>(list_first(plist));
    auto** last = static_cast<pcode_t**>(list_last(plist));
    for (auto** slot : {first, last}) {
        if (!slot || !*slot) continue;
        (*slot)->varoffset = varoffset;
        (*slot)->value.symbol = fsym;
    }
}

}  // namespace

namespace {
int front_end_only_flag = 0;

// For the recursion check at the end of the file.
void _note_definition(const symbol_t* fsym) {
    if (!fsym) return;
    note_function_defined(fsym);
    for (symbol_t* param = symDeclaratorFirstArgument(symSymbolFirstDeclarator(fsym)); param;
         param = symDeclaratorNextArgument(param))
        if (param->storage_class != AUTO_CLASS) note_static_storage(fsym);
}
}  // namespace

void set_front_end_only(int flag) { front_end_only_flag = flag; }

namespace {

// Whether control can reach the function's closing brace: a walk over
// the trees in order, where a label is reached by falling into it or by a
// jump from a reached tree, repeated until no label is newly reached (a
// backward jump reaches its label only on the next walk).  Inline assembly,
// or a jump whose label is unknown, could go anywhere: then the answer is no,
// so that nothing is reported on a guess.
bool _end_is_reachable(list_t* plist) {
    std::unordered_set<const symbol_t*> reached;
    bool again = true, end = false;
    while (again) {
        again = false;
        bool live = true;
        auto reach = [&](const symbol_t* label) {
            if (label && reached.insert(label).second) again = true;
        };
        for (auto** slot = static_cast<pcode_t**>(list_first(plist)); slot;
             slot = static_cast<pcode_t**>(list_next(slot))) {
            const pcode_t* t = *slot;
            if (!t) continue;
            if (t->opcode == I_LABEL && reached.count(t->label)) live = true;
            if (!live) continue;
            switch (t->opcode) {
            case I_ASM: return false;
            case I_GOTO:
                if (!t->destination) return false;
                reach(t->destination);
                live = false;
                break;
            case I_IF:
            case I_CASE8:
                if (!t->destination) return false;
                reach(t->destination);
                break;
            case I_SWITCH8: reach(t->sw.defaultlabel ? t->sw.defaultlabel : t->sw.donelabel); break;
            case I_RET:
                // The function's own closing return has no value node.
                if (!t->left) end = true;
                live = false;
                break;
            case I_RET8:
            case I_RET16:
            case I_RET24:
            case I_RET32: live = false; break;
            default: break;
            }
        }
    }
    return end;
}

}  // namespace

void process_function_definition(symbol_t* fsym, list_t* plist, list_t* symlist, int varoffset, unsigned, unsigned,
                                 symbol_t* epilogue_label) {
    _note_definition(fsym);
    check_for_unresolved_labels();
    free_function_label_list();
    if (fsym && plist) {
        type_t rtype;
        get_function_return_type(&rtype, fsym);
        if (!is_type_void(&rtype) && _end_is_reachable(plist)) post_error(2103, fsym->name);
        free_type(&rtype);
    }
    // After the first error no more code is made; the parse goes on to find
    // further errors.
    if (get_error_count() != 0 || !fsym || !plist || front_end_only_flag) {
        no_function_context_flag = 0;
        return;
    }
    _set_forest_ends(plist, fsym, varoffset);
    yyget_backend()->function(fsym, plist, symlist, varoffset, epilogue_label);
    no_function_context_flag = 0;
}

void function_reset() {
    no_function_context_flag = 0;
    front_end_only_flag = 0;
    free_type(&current_return_type);
    current_return_type = type_t{};
    free_function_label_list();
    dropped_arguments.clear();
    if (ifuncTable) hash_free(ifuncTable, nullptr);
    ifuncTable = nullptr;
    ifunc_order.clear();
    callgraph_reset();
}
