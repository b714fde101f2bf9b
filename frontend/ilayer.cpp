// The intermediate layer between the parser and the code generator.
#include "frontend/ilayer.h"

#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "driver/cerror.h"
#include "frontend/size.h"

// Internal inconsistencies stop the compiler whatever the build type.
namespace {

// Scope stack, innermost first, and the parallel stack of symbol lists.
list_t* symtbl_list;   // of symtable_t*
list_t* symlist_list;  // of list_t* (each of symbol_t*)
symtable_t* function_symtbl;
int function_symtbl_flag;
// Every scope ever opened, so that popped scopes (whose records trees and the
// object layer still use) stay owned for the whole compilation.
list_t* all_symtbls;   // of symtable_t*
list_t* all_symlists;  // of list_t*
// The block scopes opened since the last function was written, in the order
// they were opened: once the function's code and object entries are out,
// nothing names their records any more and they go.
struct block_scope_t {
    symtable_t* tbl;
    list_t* symlist;
};
std::vector<block_scope_t> function_blocks;

symbol_t* current_function;
pcode_t* function_begin_node;
list_t* pcode_list;  // of pcode_t*
// Trees emitted outside any function (by file-scope initialisers): never
// generated, and possibly sharing nodes with the initialiser's own tree, so
// they are kept rather than freed.
list_t* file_scope_trees;  // of pcode_t*
list_t* label_list;        // of symbol_t*, newest first
list_t* temp_list;         // of pcode_t*, newest first

int current_block_var_offset;
int current_block_var_size;
int max_block_var_offset;
int last_frame_size;  // frame size of the function ended last

proc_type_t processor_type = ZK121;
srange_t default_ram_range = NEAR_RANGE;
srange_t default_rom_range = NEAR_RANGE;
int all_locals_static_flag = 1;
int ignore_expression_flag;
int current_idata_bank = -1;
int current_udata_bank = -1;
bank_t current_idata_bank_type = UNKNOWN_BANK;
bank_t current_udata_bank_type = UNKNOWN_BANK;

void _out_of_memory() { post_error(100); }

// A new list, reporting when memory runs out.
list_t* _new_list(unsigned esize) {
    list_t* l = list_create(esize);
    if (!l) _out_of_memory();
    return l;
}

template <typename T>
void _push_front(list_t* l, T value) {
    T* slot = static_cast<T*>(list_insert(l));
    if (!slot) {
        _out_of_memory();
        return;
    }
    *slot = value;
}

template <typename T>
void _push_back(list_t* l, T value) {
    T* slot = static_cast<T*>(list_append(l));
    if (!slot) {
        _out_of_memory();
        return;
    }
    *slot = value;
}

template <typename T>
T _first(const list_t* l) {
    if (!l) return nullptr;
    T* slot = static_cast<T*>(list_first(l));
    return slot ? *slot : nullptr;
}

template <typename T>
T _last(const list_t* l) {
    if (!l) return nullptr;
    T* slot = static_cast<T*>(list_last(l));
    return slot ? *slot : nullptr;
}

// The first declaration of a file, or anything else that needs a scope
// before one exists, opens the file scope.
void _ensure_file_scope() {
    if (!symtbl_list || symtbl_list->count == 0) push_symtbl();
}

bool _at_file_scope() { return !symtbl_list || symtbl_list->count <= 1; }

// Trees made without a line of their own take the line of the latest tree.
unsigned _current_lineno() {
    pcode_t* last = _last<pcode_t*>(pcode_list);
    return last ? last->lineno : 0;
}

bool _has_members(const SUEdef_t* def) { return def->symbols && def->symbols->count > 0; }

// Bytes touched by a run of `bits` bits packed from the start of a byte.
unsigned _bytes_for_bits(unsigned bits) { return (bits + 7) / 8; }

// Structures: members one after the other with no padding; bit fields packed
// into bytes.  A field that does not fit into what is left of the current
// byte starts the next byte, and a field wider than a byte starts at a fresh
// byte rather than wasting one (whatever it spans is skipped afterwards, so
// fields never overlap).  Unions: every member at offset 0.
void _layout_members(SUEdef_t* def) {
    unsigned offset = 0, bits = 0, largest = 0;
    const bool is_union = def->type == SUE_UNION_TYPE;
    for (auto* m = static_cast<symbol_t*>(list_first(def->symbols)); m; m = static_cast<symbol_t*>(list_next(m))) {
        if (get_symbol_location(m) == NO_LOCATION) set_symbol_location(m, RAM_LOCATION);
        if (is_symbol_function(m)) yyerror("function prototypes not allowed in structures");
        const bool bitfield = m->type == BITFIELD_SYM_TYPE;
        if (is_union) {
            // A bit field counts as its declared type, like any member.
            m->offset = 0;
            if (bitfield) m->bit_field.start_bit = 0;
            unsigned size = SizeofSymbol(m);
            if (size > largest) largest = size;
            continue;
        }
        if (bitfield) {
            const unsigned width = m->bit_field.number_of_bits;
            if (bits > 0 && bits + width > 8) {
                offset += _bytes_for_bits(bits);
                bits = 0;
            }
            m->offset = static_cast<int>(offset);
            m->bit_field.start_bit = bits;
            bits += width;
        } else {
            if (bits > 0) {
                offset += _bytes_for_bits(bits);
                bits = 0;
            }
            m->offset = static_cast<int>(offset);
            offset += SizeofSymbol(m);
        }
    }
    def->size = is_union ? largest : offset + _bytes_for_bits(bits);
}

int _same_pointer(const void* element, const void* key) { return *static_cast<void* const*>(element) == key ? 0 : 1; }

}  // namespace

// ---------------------------------------------------------------------------
// Scopes.

symtable_t* push_symtbl() {
    if (!symtbl_list) {
        symtbl_list = _new_list(sizeof(symtable_t*));
        symlist_list = _new_list(sizeof(list_t*));
        all_symtbls = _new_list(sizeof(symtable_t*));
        all_symlists = _new_list(sizeof(list_t*));
        if (!symtbl_list || !symlist_list || !all_symtbls || !all_symlists) return nullptr;
    }
    symtable_t* tbl = symCreateSymbolTable();
    if (!tbl) {
        _out_of_memory();
        return nullptr;
    }
    list_t* symlist = _new_list(sizeof(symbol_t*));
    if (!symlist) return nullptr;
    _push_back(all_symtbls, tbl);
    _push_back(all_symlists, symlist);
    _push_front(symtbl_list, tbl);
    _push_front(symlist_list, symlist);
    if (symtbl_list->count == 2) function_symtbl = tbl;
    return tbl;
}

void pop_symtbl() {
    TAV_ASSERT(symtbl_list && symtbl_list->count > 0);
    list_pop(symtbl_list);
    list_pop(symlist_list);
}

symtable_t* get_current_symtbl() { return _first<symtable_t*>(symtbl_list); }
list_t* get_current_symlist() { return _first<list_t*>(symlist_list); }
symtable_t* get_global_symtbl() { return _last<symtable_t*>(symtbl_list); }
list_t* get_global_symlist() { return _last<list_t*>(symlist_list); }
list_t* intGetGlobalSymList() { return get_global_symlist(); }
symtable_t* get_function_symtbl() { return function_symtbl; }
pcode_t* get_function_begin_node() { return function_begin_node; }

void intEnterFunctionScope() {
    // A prototype may be the first thing in a file: its parameter scope must
    // not become the file scope.
    _ensure_file_scope();
    function_symtbl_flag = 1;
    push_symtbl();
}

void intEndFunctionScope() {
    if (function_symtbl_flag) {
        function_symtbl_flag = 0;
        pop_symtbl();
    }
}

void intBeginBlock(unsigned lineno) {
    pcode_t* p = new_pcode(I_BEGINBLOCK, nullptr, nullptr, lineno);
    intEmitTree(p);
    if (function_symtbl_flag) {
        // The body shares the parameter scope.
        function_symtbl_flag = 0;
    } else {
        _ensure_file_scope();
        if (push_symtbl()) function_blocks.push_back({get_current_symtbl(), get_current_symlist()});
    }
    if (p) {
        p->block.symtbl = get_current_symtbl();
        p->block.symlist = get_current_symlist();
    }
    current_block_var_size = 0;
}

void intEndBlock(unsigned lineno) {
    intEmitTree(new_pcode(I_ENDBLOCK, nullptr, nullptr, lineno));
    pop_symtbl();
    if (current_block_var_offset > max_block_var_offset) max_block_var_offset = current_block_var_offset;
    current_block_var_offset -= current_block_var_size;
    current_block_var_size = 0;
}

// ---------------------------------------------------------------------------
// Declarations.

symbol_t* intVariable(const char* name, const type_t* type, int global_flag, int reference_flag) {
    _ensure_file_scope();
    symtable_t* tbl = global_flag ? get_global_symtbl() : get_current_symtbl();
    list_t* symlist = global_flag ? get_global_symlist() : get_current_symlist();
    if (!tbl || !symlist) return nullptr;
    const bool file_scope = tbl == get_global_symtbl();

    sclass_t sclass = NO_CLASS;
    if (type) {
        sclass = type->storage_class;
        if (is_type_function(type)) {
            if (sclass == NO_CLASS) sclass = EXTERN_CLASS;
            reference_flag = 1;
        } else if (sclass == NO_CLASS) {
            // A symbol going to the file scope from inside a function is
            // still a file-scope symbol.
            sclass = file_scope ? EXTERN_CLASS : intGetDefaultStorageClass();
        }
        if (sclass == TYPEDEF_CLASS) reference_flag = 1;
    }

    if (symbol_t* old = symLookupSymbol(tbl, name)) {
        if (file_scope) {
            if (type && is_symbol_array(old)) {
                if (is_type_array(type)) {
                    declarator_t* od = get_first_declarator(old->declarator_list);
                    const declarator_t* nd = get_first_declarator(type->declarator_list);
                    if (od->ecount == 0) {
                        od->ecount = nd->ecount;
                        od->isIncompleteArrayType = nd->isIncompleteArrayType;
                    }
                } else {
                    post_error(1079, old->name);
                }
            }
            // A definition after extern declarations defines the object
            // they named, with or without an initialiser.
            if (type && !reference_flag && old->reference_flag && !is_symbol_function(old)) old->reference_flag = 0;
        } else if (!reference_flag && !old->reference_flag) {
            post_error(1091, old->name);
        }
        return old;
    }

    symbol_t* sym = symInsertSymbol(tbl, name);
    if (!sym) {
        _out_of_memory();
        return nullptr;
    }
    _push_back(symlist, sym);

    if (type) {
        set_symbol_type(type, sym);
        sym->storage_class = sclass;
        if (!sym->declarator_list && sym->SUE_def && sym->SUE_def->type != SUE_ENUM_TYPE &&
            !_has_members(sym->SUE_def) && sclass != TYPEDEF_CLASS)
            yyerror("declaration of a symbol of incomplete type");
    }
    sym->reference_flag = reference_flag ? 1 : 0;

    if (current_function) {
        // Parameters live in the function's own scope and have their slots
        // below the frame; a local of an inner block that shadows one is an
        // ordinary local and needs its slot.
        const bool is_parameter = tbl == function_symtbl && is_symbol_function_parameter(current_function, sym->name);
        if (sym->storage_class == AUTO_CLASS && !is_parameter) {
            const int size = static_cast<int>(SizeofSymbol(sym));
            sym->offset = current_block_var_offset;
            current_block_var_offset += size;
            current_block_var_size += size;
        }
        if (!sym->reference_flag && sym->storage_class != TYPEDEF_CLASS) {
            pcode_t* p = new_pcode(I_DECLARATION, nullptr, nullptr, sym->lineno ? sym->lineno : _current_lineno());
            if (p) {
                p->value.symbol = sym;
                intEmitTree(p);
            }
        }
    }
    return sym;
}

symbol_t* intLabel(const char* name) {
    if (!function_symtbl) _ensure_file_scope();
    symtable_t* tbl = function_symtbl ? function_symtbl : get_current_symtbl();
    if (!tbl) return nullptr;
    symbol_t* label = symLookupLabel(tbl, name);
    const bool is_new = label == nullptr;
    if (is_new) {
        label = symInsertLabel(tbl, name);
        if (!label) {
            _out_of_memory();
            return nullptr;
        }
    }
    label->type = LABEL_SYM_TYPE;
    label->basetype = LABEL_TYPE;
    if (is_new) {
        if (!label_list) label_list = _new_list(sizeof(symbol_t*));
        if (label_list) _push_front(label_list, label);
    }
    return label;
}

SUEdef_t* intSUEdef(const char* name, SUE_type_t type, list_t* symbols) {
    _ensure_file_scope();
    symtable_t* tbl = get_current_symtbl();
    if (!tbl) return nullptr;
    SUEdef_t* def = symLookupSUEdef(tbl, name);
    if (def && _has_members(def)) {
        post_error(1020, def->name);
        return def;
    }
    if (!def) {
        def = symInsertSUEdef(tbl, name);
        if (!def) {
            _out_of_memory();
            return nullptr;
        }
        def->type = type;
    } else if (def->type != type) {
        post_error(1098, def->name);
        return def;
    }
    if (!symbols) return def;  // a forward declaration

    def->symbols = symbols;
    if (type == SUE_ENUM_TYPE)
        def->size = SizeofSUEdef(def);
    else
        _layout_members(def);
    return def;
}

symbol_t* intLookupSymbol(const char* name) {
    if (!symtbl_list) return nullptr;
    for (auto** t = static_cast<symtable_t**>(list_first(symtbl_list)); t; t = static_cast<symtable_t**>(list_next(t)))
        if (symbol_t* sym = symLookupSymbol(*t, name)) return sym;
    return nullptr;
}

SUEdef_t* intLookupSUEdef(const char* name) {
    if (!symtbl_list) return nullptr;
    for (auto** t = static_cast<symtable_t**>(list_first(symtbl_list)); t; t = static_cast<symtable_t**>(list_next(t)))
        if (SUEdef_t* def = symLookupSUEdef(*t, name)) return def;
    return nullptr;
}

symbol_t* intLookupInnerSymbol(const char* name) {
    symtable_t* tbl = get_current_symtbl();
    return tbl ? symLookupSymbol(tbl, name) : nullptr;
}

symbol_t* intLookupGlobal(const char* name) {
    symtable_t* tbl = get_global_symtbl();
    return tbl ? symLookupSymbol(tbl, name) : nullptr;
}

symbol_t* intLookupLabel(const char* name) { return function_symtbl ? symLookupLabel(function_symtbl, name) : nullptr; }

void intRemoveGlobal(const char* name) {
    symtable_t* tbl = get_global_symtbl();
    if (!tbl) return;
    symbol_t* sym = symLookupSymbol(tbl, name);
    if (!sym) return;
    // The symbol list must not keep the address of a freed record.
    list_t* symlist = get_global_symlist();
    if (void* slot = list_find(symlist, sym, _same_pointer)) list_remove(symlist, slot);
    symRemoveSymbol(tbl, name);
}

sclass_t intGetDefaultStorageClass() {
    if (_at_file_scope()) return EXTERN_CLASS;
    return all_locals_static_flag ? STATIC_CLASS : AUTO_CLASS;
}

int is_symbol_function_parameter(const symbol_t* fsym, const char* name) {
    const declarator_t* decl = symSymbolFirstDeclarator(fsym);
    if (!decl || decl->type != FUNCTION_DECLARATOR) return 0;
    for (symbol_t* arg = symDeclaratorFirstArgument(decl); arg; arg = symDeclaratorNextArgument(arg))
        if (symSameName(arg->name, name)) return 1;
    return 0;
}

// ---------------------------------------------------------------------------
// The function being compiled.

void intBeginFunction(symbol_t* fsym, unsigned lineno) {
    // Neither trees made outside any function nor temporaries left from them
    // carry over into the function.
    pcode_list = _new_list(sizeof(pcode_t*));
    if (label_list) list_free(label_list, nullptr);
    label_list = _new_list(sizeof(symbol_t*));
    if (temp_list) list_clear(temp_list, nullptr);

    current_function = fsym;
    current_block_var_offset = 0;
    current_block_var_size = 0;
    max_block_var_offset = 0;

    pcode_t* p = new_pcode(I_BEGINFUNCTION, nullptr, nullptr, lineno);
    if (p) p->value.symbol = fsym;
    intEmitTree(p);
    function_begin_node = p;
}

namespace {

// The code generator walks trees recursively; deeper ones are refused here,
// where every tree passes, with an error (which stops code generation).
// Far above real expressions (ISO asks for 63 nested parentheses), and a
// walk this deep stays well within the default stack, with room for the
// larger frames of an instrumented build.
const unsigned kMaxTreeDepth = 3000;

// The depth of a tree, walked without recursion.
unsigned _tree_depth(const pcode_t* p) {
    std::vector<std::pair<const pcode_t*, unsigned>> stack{{p, 1}};
    unsigned deepest = 0;
    while (!stack.empty()) {
        auto [n, d] = stack.back();
        stack.pop_back();
        if (d > deepest) deepest = d;
        if (d > kMaxTreeDepth) break;
        if (n->left) stack.emplace_back(n->left, d + 1);
        if (n->right) stack.emplace_back(n->right, d + 1);
    }
    return deepest;
}

}  // namespace

void intEmitTree(pcode_t* p) {
    if (!p) return;
    if (_tree_depth(p) > kMaxTreeDepth) post_error(1108, kMaxTreeDepth);
    if (!pcode_list) {
        if (!file_scope_trees) file_scope_trees = _new_list(sizeof(pcode_t*));
        pcode_list = file_scope_trees;
    }
    if (pcode_list) _push_back(pcode_list, p);
}

void intRemoveTree(pcode_t* p) {
    if (!pcode_list || !p) return;
    // The tree to remove is nearly always one of the latest.
    for (auto** slot = static_cast<pcode_t**>(list_last(pcode_list)); slot;
         slot = static_cast<pcode_t**>(list_prev(slot))) {
        if (*slot == p) {
            list_remove(pcode_list, slot);
            return;
        }
    }
}

list_t* intGetCodeList() { return pcode_list; }

list_t* intEndFunction(unsigned lineno) {
    pcode_t* p = new_pcode(I_ENDFUNCTION, nullptr, nullptr, lineno);
    if (p) {
        p->value.symbol = current_function;
        p->varoffset = max_block_var_offset;
    }
    intEmitTree(p);
    if (function_begin_node) function_begin_node->varoffset = max_block_var_offset;
    last_frame_size = max_block_var_offset;
    current_function = nullptr;
    // The forest now belongs to the caller.
    list_t* forest = pcode_list;
    pcode_list = nullptr;
    function_begin_node = nullptr;
    return forest;
}

int intGetVarOffset() { return function_begin_node ? function_begin_node->varoffset : last_frame_size; }

symbol_t* intGetCurrentFunction() { return current_function; }

// ---------------------------------------------------------------------------
// Temporaries.

pcode_t* intAllocTemp(unsigned size) {
    TAV_ASSERT(size >= 1 && size <= 4);
    static const iopcode_t reg_ops[] = {I_REG8, I_REG16, I_REG24, I_REG32};
    static const iopcode_t alloc_ops[] = {I_ALLOCREG8, I_ALLOCREG16, I_ALLOCREG24, I_ALLOCREG32};
    static const basetype_t types[] = {UNSIGNED_CHAR_TYPE, UNSIGNED_TYPE, VOID_TYPE, UNSIGNED_LONG_TYPE};
    const unsigned lineno = _current_lineno();
    pcode_t* reg = new_pcode(reg_ops[size - 1], nullptr, nullptr, lineno);
    pcode_t* alloc = new_pcode(alloc_ops[size - 1], reg, nullptr, lineno);
    if (!reg || !alloc) return nullptr;
    alloc->basetype = types[size - 1];
    intEmitTree(alloc);
    if (!temp_list) temp_list = _new_list(sizeof(pcode_t*));
    if (temp_list) _push_front(temp_list, reg);
    return alloc;
}

int intHasPendingTemporaries() { return temp_list && list_first(temp_list) != nullptr; }

std::vector<pcode_t*> intSetAsideTemporaries() {
    std::vector<pcode_t*> regs;
    if (!temp_list) return regs;
    while (pcode_t* reg = _first<pcode_t*>(temp_list)) {
        list_pop(temp_list);
        regs.push_back(reg);
    }
    return regs;
}

void intTakeBackTemporaries(const std::vector<pcode_t*>& regs) {
    if (regs.empty()) return;
    if (!temp_list) temp_list = _new_list(sizeof(pcode_t*));
    if (!temp_list) return;
    // Older than any pending now: freed after them.
    for (pcode_t* reg : regs) {
        auto* slot = static_cast<pcode_t**>(list_append(temp_list));
        if (!slot) {
            _out_of_memory();
            return;
        }
        *slot = reg;
    }
}

void intFreeTempStorage() {
    if (!temp_list) return;
    const unsigned lineno = _current_lineno();
    while (pcode_t* reg = _first<pcode_t*>(temp_list)) {
        list_pop(temp_list);
        // The register's width may have been corrected since it was made.
        TAV_ASSERT(reg->opcode >= I_REG8 && reg->opcode <= I_REG32);
        const auto op = static_cast<iopcode_t>(I_FREEREG8 + (reg->opcode - I_REG8));
        intEmitTree(new_pcode(op, reg, nullptr, lineno));
    }
}

// ---------------------------------------------------------------------------
// Settings.

void intSetProcessor(proc_type_t processor) { processor_type = processor; }
proc_type_t intGetProcessor() { return processor_type; }
void intSetDefaultRamRange(srange_t range) { default_ram_range = range; }
srange_t intGetDefaultRamRange() { return default_ram_range; }
void intSetDefaultRomRange(srange_t range) { default_rom_range = range; }
srange_t intGetDefaultRomRange() { return default_rom_range; }
void intSetLocalsStaticFlag(int flag) { all_locals_static_flag = flag; }
int intAreLocalsStatic() { return all_locals_static_flag; }
void intSetIgnoreExpressionFlag(int flag) { ignore_expression_flag = flag; }
int intGetIgnoreExpressionFlag() { return ignore_expression_flag; }
void intSetCurrentIDataBank(int bank) { current_idata_bank = bank; }
int intGetCurrentIDataBank() { return current_idata_bank; }
void intSetCurrentUDataBank(int bank) { current_udata_bank = bank; }
int intGetCurrentUDataBank() { return current_udata_bank; }
void intSetCurrentIDataBankType(bank_t type) { current_idata_bank_type = type; }
bank_t intGetCurrentIDataBankType() { return current_idata_bank_type; }
void intSetCurrentUDataBankType(bank_t type) { current_udata_bank_type = type; }
bank_t intGetCurrentUDataBankType() { return current_udata_bank_type; }

// ---------------------------------------------------------------------------
// Reset.

namespace {

// The lists of a parsed initialiser; its trees go with every other node.
void _free_initializer_lists(list_t* l) {
    if (!l) return;
    for (auto* i = static_cast<initializer_t*>(list_first(l)); i; i = static_cast<initializer_t*>(list_next(i)))
        _free_initializer_lists(i->list);
    list_free(l, nullptr);
}

void _free_symbol_record(void* element) {
    auto* sym = static_cast<symbol_t*>(element);
    _free_initializer_lists(sym->initializer.list);
    sym->initializer = initializer_t{};
    free_declarator_list(sym->declarator_list);
    sym->declarator_list = nullptr;
    if (sym->initvalue_list) list_free(sym->initvalue_list, nullptr);
    sym->initvalue_list = nullptr;
}

void _free_SUEdef_record(void* element) {
    auto* def = static_cast<SUEdef_t*>(element);
    if (def->symbols) list_free(def->symbols, _free_symbol_record);
    def->symbols = nullptr;
}

void _free_list_of_lists(list_t* lists) {
    if (!lists) return;
    for (auto** l = static_cast<list_t**>(list_first(lists)); l; l = static_cast<list_t**>(list_next(l)))
        list_free(*l, nullptr);
    list_free(lists, nullptr);
}

void _free_symtable(symtable_t* t) {
    hash_free(t->sym_table, _free_symbol_record);
    hash_free(t->SUEdef_table, _free_SUEdef_record);
    hash_free(t->label_table, _free_symbol_record);
    free(t);
}

bool _on_scope_stack(const symtable_t* t) {
    for (auto** s = static_cast<symtable_t**>(list_first(symtbl_list)); s; s = static_cast<symtable_t**>(list_next(s)))
        if (*s == t) return true;
    return false;
}

int _symbol_needed(const void* element, const void* context) {
    using still_needed_fn = bool (*)(const symbol_t*);
    const still_needed_fn still_needed = *static_cast<const still_needed_fn*>(context);
    return still_needed(static_cast<const symbol_t*>(element)) ? 1 : 0;
}

}  // namespace

void intFreeBlockScopes(bool (*still_needed)(const symbol_t*)) {
    std::vector<block_scope_t> going;
    for (const block_scope_t& b : function_blocks) {
        if (_on_scope_stack(b.tbl)) continue;
        const void* context = &still_needed;
        if (still_needed && (hash_any(b.tbl->sym_table, _symbol_needed, context) ||
                             hash_any(b.tbl->label_table, _symbol_needed, context)))
            continue;  // stays, like every other scope, until the reset
        going.push_back(b);
    }
    function_blocks.clear();
    if (going.empty()) return;
    // The scopes were opened in this order, after every scope that stays
    // before them: a walk back from the newest entry meets each in turn and
    // goes no further back than this function's first block.
    size_t left = going.size();
    auto** t = static_cast<symtable_t**>(list_last(all_symtbls));
    auto** l = static_cast<list_t**>(list_last(all_symlists));
    while (t && l && left > 0) {
        auto** tp = static_cast<symtable_t**>(list_prev(t));
        auto** lp = static_cast<list_t**>(list_prev(l));
        const block_scope_t& b = going[left - 1];
        if (*t == b.tbl) {
            TAV_ASSERT(*l == b.symlist);
            if (function_symtbl == b.tbl) function_symtbl = nullptr;
            _free_symtable(b.tbl);
            list_free(b.symlist, nullptr);
            list_remove(all_symtbls, t);
            list_remove(all_symlists, l);
            --left;
        }
        t = tp;
        l = lp;
    }
    TAV_ASSERT(left == 0);
}

void intKeepBlockScopes() { function_blocks.clear(); }

void intReset() {
    function_blocks.clear();
    if (all_symtbls) {
        for (auto** t = static_cast<symtable_t**>(list_first(all_symtbls)); t;
             t = static_cast<symtable_t**>(list_next(t)))
            _free_symtable(*t);
        list_free(all_symtbls, nullptr);
    }
    _free_list_of_lists(all_symlists);
    for (list_t** l : {&symtbl_list, &symlist_list, &label_list, &temp_list}) {
        if (*l) list_free(*l, nullptr);
        *l = nullptr;
    }
    all_symtbls = all_symlists = nullptr;
    // The lists only: their trees go with every other node (pcode_reset).
    if (pcode_list && pcode_list != file_scope_trees) list_free(pcode_list, nullptr);
    if (file_scope_trees) list_free(file_scope_trees, nullptr);
    file_scope_trees = nullptr;
    pcode_list = nullptr;
    function_symtbl = nullptr;
    function_symtbl_flag = 0;
    current_function = nullptr;
    function_begin_node = nullptr;
    current_block_var_offset = current_block_var_size = max_block_var_offset = last_frame_size = 0;
    processor_type = ZK121;
    default_ram_range = NEAR_RANGE;
    default_rom_range = NEAR_RANGE;
    all_locals_static_flag = 1;
    ignore_expression_flag = 0;
    current_idata_bank = current_udata_bank = -1;
    current_idata_bank_type = current_udata_bank_type = UNKNOWN_BANK;
}
