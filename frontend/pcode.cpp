// Pcode nodes: makers, copies, freeing of forests, opcode names and families.
#include "frontend/pcode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "codegen/asmzk.h"
#include "driver/cerror.h"
#include "driver/ptrmap.h"
#include "frontend/symtbl.h"

static const char* const _iopcode_names[] = {"I_OPCODE_STARTVAL",
#define X(name) #name,
                                             IOPCODE_LIST(X)
#undef X
};
static_assert(sizeof _iopcode_names / sizeof _iopcode_names[0] == I_OPCODE_ENDVAL - I_OPCODE_STARTVAL + 1,
              "one name per opcode");

const char* get_iopcode_name(int op) {
    if (op < I_OPCODE_STARTVAL || op > I_OPCODE_ENDVAL) return "I_UNKNOWN";
    return _iopcode_names[op - I_OPCODE_STARTVAL];
}

// ---------------------------------------------------------------------------
// Makers.

// Every node alive.  Trees given up during error recovery may share nodes
// and so are kept rather than freed; pcode_reset releases them, and whatever
// an abandoned compilation left, each node once.
static ptr_set_t& _live_nodes() {
    static auto& live = *new ptr_set_t;
    return live;
}

static pcode_t* _alloc_pcode() {
    auto* p = static_cast<pcode_t*>(calloc(1, sizeof(pcode_t)));
    if (!p) post_error(100);
    if (p) _live_nodes().insert(p);
    return p;
}

pcode_t* new_pcode(iopcode_t opcode, pcode_t* left, pcode_t* right, unsigned lineno) {
    pcode_t* p = _alloc_pcode();
    if (!p) return nullptr;
    p->opcode = opcode;
    p->left = left;
    p->right = right;
    p->lineno = lineno;
    return p;
}

pcode_t* new_variable_pcode(symbol_t* sym, unsigned lineno) {
    pcode_t* p = new_pcode(I_VARIABLE, nullptr, nullptr, lineno);
    if (!p) return nullptr;
    p->value.symbol = sym;
    snprintf(p->value.name, sizeof p->value.name, "%s", sym->name);
    p->basetype = sym->type == ENUM_SYM_TYPE ? INT_TYPE : sym->basetype;
    p->declarator_list = copy_declarator_list(sym->declarator_list);
    p->SUE_def = sym->SUE_def;
    p->typedef_def = sym->typedef_def;
    p->qualifier = sym->qualifier;
    p->range = sym->range;
    p->location = sym->location;
    p->lvalue_flag = !is_symbol_array(sym) && !is_symbol_function(sym);
    return p;
}

pcode_t* new_constant_pcode(constant_t constant, unsigned lineno) {
    iopcode_t op;
    switch (constant.type) {
    case CHAR_TYPE:
    case UNSIGNED_CHAR_TYPE: op = I_CONSTANT8; break;
    case INT_TYPE:
    case SHORT_TYPE:
    case UNSIGNED_TYPE:
    case UNSIGNED_SHORT_TYPE: op = I_CONSTANT16; break;
    case LONG_TYPE:
    case UNSIGNED_LONG_TYPE: op = I_CONSTANT32; break;
    case FLOAT_TYPE:
    case DOUBLE_TYPE:
    case LONG_DOUBLE_TYPE: op = I_CONSTANTF; break;
    default: TAV_ASSERT(!"constant of a non-arithmetic type");
    }
    pcode_t* p = new_pcode(op, nullptr, nullptr, lineno);
    if (!p) return nullptr;
    p->value.constant = constant;
    p->basetype = constant.type;
    p->qualifier = CONST_SQUAL;
    return p;
}

// The smallest types are chosen with one value to spare at each end, so a
// constant can be negated or stepped without leaving its type.
constant_t new_signed_constant(int32_t v) {
    constant_t c{};
    if (v >= -127 && v <= 126) {
        c.type = CHAR_TYPE;
        c.value.int8 = static_cast<int8_t>(v);
    } else if (v >= -32767 && v <= 32766) {
        c.type = INT_TYPE;
        c.value.int16 = static_cast<int16_t>(v);
    } else {
        c.type = LONG_TYPE;
        c.value.int32 = v;
    }
    return c;
}

constant_t new_unsigned_constant(uint32_t v) {
    constant_t c{};
    if (v < 256) {
        c.type = UNSIGNED_CHAR_TYPE;
        c.value.uint8 = static_cast<uint8_t>(v);
    } else if (v < 65536) {
        c.type = UNSIGNED_TYPE;
        c.value.uint16 = static_cast<uint16_t>(v);
    } else {
        c.type = UNSIGNED_LONG_TYPE;
        c.value.uint32 = v;
    }
    return c;
}

// ---------------------------------------------------------------------------
// Copies.

static char* _dup_string(const char* s) {
    if (!s) return nullptr;
    char* d = strdup(s);
    if (!d) post_error(100);
    return d;
}

pcode_t* copy_pcode(const pcode_t* p, unsigned lineno) {
    if (!p) return nullptr;
    pcode_t* n = _alloc_pcode();
    if (!n) return nullptr;
    *n = *p;
    n->declarator_list = nullptr;
    n->dest_name = nullptr;
    n->left = n->right = nullptr;
    memset(&n->x, 0, sizeof n->x);
    n->lineno = lineno;
    n->declarator_list = copy_declarator_list(p->declarator_list);
    n->dest_name = _dup_string(p->dest_name);
    n->left = copy_pcode(p->left, lineno);
    n->right = copy_pcode(p->right, lineno);
    return n;
}

void copy_pcode_type(pcode_t* dst, const pcode_t* src) {
    if (!src || dst == src) return;
    list_t* old = dst->declarator_list;
    dst->declarator_list = copy_declarator_list(src->declarator_list);
    free_declarator_list(old);
    dst->basetype = src->basetype;
    dst->SUE_def = src->SUE_def;
    dst->typedef_def = src->typedef_def;
    dst->qualifier = src->qualifier;
    dst->range = src->range;
    dst->location = src->location;
}

void pop_pcode_declarator(pcode_t* p) {
    p->structure_reference_flag = 0;
    TAV_ASSERT(p->declarator_list != nullptr && p->declarator_list->count > 0);
    list_pop(p->declarator_list);
    if (p->declarator_list->count == 0) {
        list_free(p->declarator_list, nullptr);
        p->declarator_list = nullptr;
    }
    if (is_pcode_function_pointer(p)) p->location = ROM_LOCATION;
}

// ---------------------------------------------------------------------------
// Freeing.

static void _release_node(pcode_t* p) {
    free_declarator_list(p->declarator_list);
    free(p->dest_name);
    if (p->x.instruction_list) list_free(p->x.instruction_list, nullptr);
    free(p->x.state);
    free(p);
}

static void _free_node(pcode_t* p) {
    _live_nodes().erase(p);
    _release_node(p);
}

bool pcode_is_live(const void* p) { return _live_nodes().contains(p); }

void pcode_reset() {
    std::vector<pcode_t*> nodes;
    nodes.reserve(_live_nodes().size());
    _live_nodes().forEach([&](const void* p) { nodes.push_back(static_cast<pcode_t*>(const_cast<void*>(p))); });
    _live_nodes().release();
    // An assembly statement's instructions go with its node, as they do when
    // a forest is freed (a copied node would share them: each list once).
    std::unordered_set<list_t*> asm_lists;
    for (pcode_t* p : nodes)
        if (p->opcode == I_ASM && p->asm_list && asm_lists.insert(p->asm_list).second)
            asmFreeInstructionList(p->asm_list);
    for (pcode_t* p : nodes) _release_node(p);
}

void free_pcode_list(pcode_t* p) {
    // Trees may share subtrees, so every node is collected once before any
    // is freed; the walk keeps its own stack, as trees can be deep.
    std::unordered_set<pcode_t*> seen, roots;
    std::vector<pcode_t*> order, stack;
    for (pcode_t* tree = p; tree; tree = tree->x.next) {
        if (!roots.insert(tree).second) break;  // a forest that loops back on itself
        stack.push_back(tree);
        while (!stack.empty()) {
            pcode_t* n = stack.back();
            stack.pop_back();
            if (!seen.insert(n).second) continue;
            // A temporary's register belongs to the tree that allocated it,
            // already in the function's forest, and to the list of pending
            // temporaries: a dropped expression that holds it (a call's
            // result under a refused operator, say) must leave it to them.
            if (n->opcode >= I_REG8 && n->opcode <= I_REG32) continue;
            order.push_back(n);
            if (n->left) stack.push_back(n->left);
            if (n->right) stack.push_back(n->right);
        }
    }
    for (pcode_t* n : order) _free_node(n);
}

void free_pcode_forest(list_t* forest) {
    if (!forest) return;
    // Taking a node out of the set of live ones marks it as collected, so a
    // shared subtree is collected once without a set of its own.
    auto& live = _live_nodes();
    std::vector<pcode_t*> order, stack;
    for (auto** slot = static_cast<pcode_t**>(list_first(forest)); slot;
         slot = static_cast<pcode_t**>(list_next(slot))) {
        stack.push_back(*slot);
        while (!stack.empty()) {
            pcode_t* n = stack.back();
            stack.pop_back();
            if (!n || live.erase(n) == 0) continue;
            order.push_back(n);
            stack.push_back(n->left);
            stack.push_back(n->right);
        }
    }
    for (pcode_t* n : order) {
        if (n->opcode == I_ASM && n->asm_list) asmFreeInstructionList(n->asm_list);
        _release_node(n);
    }
    list_free(forest, nullptr);
}

void free_pcode_value(pcode_t* p) {
    if (!p) return;
    // A temporary register node also sits in the statement's allocation tree
    // and in the list of temporaries freed when the statement ends: it is
    // theirs, so a discarded value lets go of everything else only.
    std::unordered_set<pcode_t*> seen;
    std::vector<pcode_t*> order, stack{p};
    while (!stack.empty()) {
        pcode_t* n = stack.back();
        stack.pop_back();
        if (n->opcode >= I_REG8 && n->opcode <= I_REG32) continue;
        if (!seen.insert(n).second) continue;
        order.push_back(n);
        if (n->left) stack.push_back(n->left);
        if (n->right) stack.push_back(n->right);
    }
    for (pcode_t* n : order) _free_node(n);
}

// ---------------------------------------------------------------------------
// Debugging aid.

void dump_tree(const pcode_t* p, int depth) {
    if (!p) return;
    printf("%*s%s\n", depth, "", get_iopcode_name(p->opcode));
    dump_tree(p->left, depth + 1);
    dump_tree(p->right, depth + 1);
}

// ---------------------------------------------------------------------------
// Families.

int is_cast_opcode(int op) {
    return (op >= I_I8UTOF && op <= I_I32STOI32U) || (op >= I_I8UTORAM8 && op <= I_ROM24TOROM16);
}

int is_reference_opcode(int op) { return op >= I_REF_RAM8 && op <= I_REF_ROM24; }

int is_rd_opcode(int op) { return op >= I_RD8_RAM8 && op <= I_RD32_ROM16; }

int is_additive_opcode(int op) { return (op >= I_ADD8U && op <= I_SUB24ROM) || (op >= I_ADD8S && op <= I_SUB32S); }
