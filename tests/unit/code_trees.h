#pragma once
// Hand-built pcode trees for the code generator's unit tests, and the
// listing of what they generate.  Every node is kept and freed on its own,
// without its children, so trees may share nodes as the front end's do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "codegen/genlayer.h"
#include "codegen/genzk.h"
#include "frontend/conexpr.h"
#include "driver/pipeline.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "tests/unit/frontend_fixtures.h"

namespace fx {

class CodeTrees {
protected:
    std::vector<pcode_t*> nodes;
    std::vector<symbol_t*> syms;  // heap symbols, outside the scopes

    pcode_t* keep(pcode_t* p) {
        nodes.push_back(p);
        return p;
    }
    pcode_t* op(iopcode_t o, pcode_t* l = nullptr, pcode_t* r = nullptr, basetype_t bt = VOID_TYPE) {
        pcode_t* p = keep(new_pcode(o, l, r, 7));
        p->basetype = bt;
        return p;
    }
    // An unsigned constant of the node's width.
    pcode_t* k(iopcode_t o, int64_t v) {
        const basetype_t bt = o == I_CONSTANT8    ? UNSIGNED_CHAR_TYPE
                              : o == I_CONSTANT16 ? UNSIGNED_TYPE
                                                  : UNSIGNED_LONG_TYPE;
        pcode_t* p = op(o, nullptr, nullptr, bt);
        p->value.constant = make_integral_constant(bt, v);
        return p;
    }
    pcode_t* var(symbol_t* s) { return keep(new_variable_pcode(s, 7)); }
    pcode_t* call(symbol_t* f, basetype_t result) { return op(I_CALL, op(I_REF_ROM16, var(f)), nullptr, result); }

    // A variable that no scope holds, freed with the trees.
    symbol_t* heap_variable(const char* name, basetype_t bt, sclass_t sc = STATIC_CLASS, slocation_t l = RAM_LOCATION,
                            srange_t r = NEAR_RANGE) {
        type_t t = make_type(bt, {}, l, r);
        symbol_t* s = make_symbol(name, t);
        free_type(&t);
        s->storage_class = sc;
        syms.push_back(s);
        return s;
    }
    // A file-scope variable, entered in the symbol table and freed with it;
    // asked for again, the same one.
    static symbol_t* file_variable(const char* name, basetype_t bt, sclass_t sc = STATIC_CLASS,
                                   srange_t range = NEAR_RANGE) {
        symbol_t* s = intLookupGlobal(name);
        if (s) {
            EXPECT_EQ(s->basetype, bt) << name << " is used with two types";
            return s;
        }
        type_t t = make_type(bt, {}, RAM_LOCATION, range);
        t.storage_class = sc;
        s = intVariable(name, &t, 1, 0);
        free_type(&t);
        s->storage_class = sc;
        return s;
    }
    symbol_t* function(const char* name, basetype_t ret, srange_t r = NEAR_RANGE) {
        type_t t = make_type(ret, {fn(r)});
        symbol_t* s = make_symbol(name, t);
        free_type(&t);
        s->storage_class = EXTERN_CLASS;
        syms.push_back(s);
        return s;
    }

    void free_trees() {
        for (pcode_t* p : nodes) {
            p->left = p->right = nullptr;
            p->x.next = nullptr;
            free_pcode_list(p);
        }
        nodes.clear();
        for (symbol_t* s : syms) free_symbol(s);
        syms.clear();
    }
};

// The current instruction list as the compiler lists it.
inline std::string instruction_listing() {
    testing::internal::CaptureStdout();
    s_dump_assembly(genGetInstructionList());
    return testing::internal::GetCapturedStdout();
}

// One tree alone in a new instruction list, with no bank known.
inline void generate_alone(pcode_t* tree) {
    genFreeInstructionList();
    genCreateInstructionList();
    genSetCurrentGPRbank(-1);
    genSetCurrentSFRbank(-1);
    generate_code(tree, nullptr);
}

// Each case's listing under a heading, for one golden file.
using listing_case = std::pair<const char*, std::function<pcode_t*()>>;
inline std::string listings(const std::vector<listing_case>& cases) {
    std::string all;
    for (const listing_case& c : cases) {
        generate_alone(c.second());
        all += std::string("; ") + c.first + "\n" + instruction_listing();
    }
    return all;
}

}  // namespace fx
