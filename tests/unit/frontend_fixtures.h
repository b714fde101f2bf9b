#pragma once
// Builders shared by the front end's unit tests: token lists, declarators,
// types, symbols and structure definitions, and a capture of the numbered
// reports a call posts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "driver/cerror.h"
#include "driver/list.h"
#include "frontend/pcode.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"

namespace fx {

// The numbered reports shown while `f` runs, each as "NNNN: text".
template <typename F>
std::vector<std::string> reports(F f) {
    testing::internal::CaptureStdout();
    f();
    std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find("): ");
        if (at != std::string::npos) lines.push_back(line.substr(at + 3));
    }
    return lines;
}

template <typename T>
list_t* tokens(std::initializer_list<T> items) {
    list_t* l = list_create(sizeof(T));
    for (T t : items) *static_cast<T*>(list_append(l)) = t;
    return l;
}

struct decl_spec {
    type_declarator_t kind;
    slocation_t location = RAM_LOCATION;
    srange_t range = NEAR_RANGE;
    squalifier_t qualifier = NO_SQUAL;
    uint32_t ecount = 0;
};

inline decl_spec ptr(slocation_t l = RAM_LOCATION, srange_t r = NEAR_RANGE, squalifier_t q = NO_SQUAL) {
    return {POINTER_DECLARATOR, l, r, q, 0};
}
inline decl_spec arr(uint32_t n, slocation_t l = RAM_LOCATION, srange_t r = NEAR_RANGE, squalifier_t q = NO_SQUAL) {
    return {ARRAY_DECLARATOR, l, r, q, n};
}
inline decl_spec fn(srange_t r = NEAR_RANGE) { return {FUNCTION_DECLARATOR, ROM_LOCATION, r, NO_SQUAL, 0}; }

inline list_t* declarators(std::initializer_list<decl_spec> ds) {
    if (ds.size() == 0) return nullptr;
    list_t* l = list_create(sizeof(declarator_t));
    for (const decl_spec& s : ds) {
        auto* d = static_cast<declarator_t*>(list_append(l));
        d->type = s.kind;
        d->location = s.location;
        d->range = s.range;
        d->qualifier = s.qualifier;
        d->ecount = s.ecount;
    }
    return l;
}

// A type record; its attributes are those of the object at the end of the
// declarator chain.  Free with free_type.
inline type_t make_type(basetype_t bt, std::initializer_list<decl_spec> ds = {}, slocation_t l = RAM_LOCATION,
                        srange_t r = NEAR_RANGE, squalifier_t q = NO_SQUAL, SUEdef_t* def = nullptr) {
    type_t t{};
    t.basetype = bt;
    t.location = l;
    t.range = r;
    t.qualifier = q;
    t.declarator_list = declarators(ds);
    t.SUE_def = def;
    return t;
}

// A heap symbol with a copy of `t`; release with free_symbol.
inline symbol_t* make_symbol(const char* name, const type_t& t, stype_t kind = BASIC_SYM_TYPE) {
    auto* s = static_cast<symbol_t*>(calloc(1, sizeof(symbol_t)));
    symCopyName(s->name, name);
    s->type = kind;
    set_symbol_type(&t, s);
    return s;
}

inline void free_symbol(symbol_t* s) {
    free_declarator_list(s->declarator_list);
    free(s);
}

// Member lists hold the member records themselves.
struct member_spec {
    const char* name;
    basetype_t bt;
    unsigned bits = 0;  // non-zero: a bit field of that width
    std::initializer_list<decl_spec> ds = {};
    SUEdef_t* def = nullptr;
};

inline SUEdef_t* make_def(SUE_type_t kind, std::initializer_list<member_spec> ms, const char* name = "s") {
    auto* def = static_cast<SUEdef_t*>(calloc(1, sizeof(SUEdef_t)));
    snprintf(def->name, sizeof def->name, "%s", name);
    def->type = kind;
    if (ms.size()) def->symbols = list_create(sizeof(symbol_t));
    for (const member_spec& m : ms) {
        auto* s = static_cast<symbol_t*>(list_append(def->symbols));
        symCopyName(s->name, m.name);
        type_t t = make_type(m.bt, m.ds, RAM_LOCATION, NEAR_RANGE, NO_SQUAL, m.def);
        s->type = m.bits ? BITFIELD_SYM_TYPE : BASIC_SYM_TYPE;
        s->bit_field.number_of_bits = m.bits;
        set_symbol_type(&t, s);
        free_type(&t);
    }
    return def;
}

inline void free_def(SUEdef_t* def) {
    if (def->symbols) {
        for (auto* s = static_cast<symbol_t*>(list_first(def->symbols)); s; s = static_cast<symbol_t*>(list_next(s)))
            free_declarator_list(s->declarator_list);
        list_free(def->symbols, nullptr);
    }
    free(def);
}

// Kinds of the declarators of a list, first to last: "P", "A", "F".
inline std::string shape(const list_t* l) {
    std::string s;
    for (auto* d = get_first_declarator(l); d; d = static_cast<declarator_t*>(list_next(d)))
        s += d->type == POINTER_DECLARATOR ? 'P' : d->type == ARRAY_DECLARATOR ? 'A' : 'F';
    return s;
}

}  // namespace fx
