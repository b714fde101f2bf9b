// Symbol, tag and label tables of one scope.
#include "frontend/symtbl.h"

#include <cstdlib>
#include <cstring>

namespace {

const unsigned kBuckets = 512;

unsigned _name_hash(const void* key, unsigned) { return hash_string_pjw(static_cast<const char*>(key)); }

int _name_compare(const void* key, const void* element, unsigned keysize) {
    return strncmp(static_cast<const char*>(key), static_cast<const char*>(element), keysize);
}

htable_t* _create_table(unsigned esize) {
    htable_t* t = hash_create(esize, SYMBOL_NAME_SIZE, kBuckets);
    if (t) {
        hash_set_hash(t, _name_hash);
        hash_set_compare(t, _name_compare);
    }
    return t;
}

// The tables hash and compare the key as a string, so a cut, terminated name
// buffer is all a lookup needs.
struct name_key_t {
    char name[SYMBOL_NAME_SIZE];
    explicit name_key_t(const char* s) { symCopyName(name, s); }
};

// Returns the record of that name, adding a zeroed one first when missing.
template <typename T>
T* _insert(htable_t* t, const char* name) {
    name_key_t key(name);
    if (T* found = static_cast<T*>(hash_find(t, key.name))) return found;
    T rec{};
    memcpy(rec.name, key.name, SYMBOL_NAME_SIZE);
    return static_cast<T*>(hash_add(t, &rec));
}

// A name that fits is its own key: the cut copy would be the same string.
// Lookups run through every scope for every identifier read, so most of
// them skip the copy.
template <typename T>
T* _lookup(const htable_t* t, const char* name) {
    if (name && strnlen(name, SYMBOL_NAME_SIGNIFICANT + 1) <= SYMBOL_NAME_SIGNIFICANT)
        return static_cast<T*>(hash_find(t, name));
    name_key_t key(name);
    return static_cast<T*>(hash_find(t, key.name));
}

void _free_symbol_contents(void* element) {
    symbol_t* sym = static_cast<symbol_t*>(element);
    free_declarator_list(sym->declarator_list);
    sym->declarator_list = nullptr;
}

// The chain of definitions being searched, to stop at a definition that
// (through an incomplete tag) contains itself.
struct sue_chain_t {
    const SUEdef_t* def;
    const sue_chain_t* outer;
};

symbol_t* _lookup_member(const SUEdef_t* def, const char* name, const sue_chain_t* outer) {
    for (const sue_chain_t* c = outer; c; c = c->outer)
        if (c->def == def) return nullptr;
    if (!def->symbols) return nullptr;
    sue_chain_t here{def, outer};
    for (auto* m = static_cast<symbol_t*>(list_first(def->symbols)); m; m = static_cast<symbol_t*>(list_next(m))) {
        if (m->name[0] == '\0') {
            // An unnamed structure or union member lends its members to this one.
            if (m->SUE_def && !m->declarator_list)
                if (symbol_t* inner = _lookup_member(m->SUE_def, name, &here)) return inner;
        } else if (symSameName(m->name, name)) {
            return m;
        }
    }
    return nullptr;
}

}  // namespace

void symCopyName(char dst[SYMBOL_NAME_SIZE], const char* name) {
    memset(dst, 0, SYMBOL_NAME_SIZE);
    if (name) strncpy(dst, name, SYMBOL_NAME_SIGNIFICANT);
}

int symSameName(const char* a, const char* b) { return strncmp(a ? a : "", b ? b : "", SYMBOL_NAME_SIGNIFICANT) == 0; }

symtable_t* symCreateSymbolTable() {
    symtable_t* tbl = static_cast<symtable_t*>(calloc(1, sizeof(symtable_t)));
    if (!tbl) return nullptr;
    tbl->sym_table = _create_table(sizeof(symbol_t));
    tbl->SUEdef_table = _create_table(sizeof(SUEdef_t));
    tbl->label_table = _create_table(sizeof(symbol_t));
    if (!tbl->sym_table || !tbl->SUEdef_table || !tbl->label_table) {
        if (tbl->sym_table) hash_free(tbl->sym_table, nullptr);
        if (tbl->SUEdef_table) hash_free(tbl->SUEdef_table, nullptr);
        if (tbl->label_table) hash_free(tbl->label_table, nullptr);
        free(tbl);
        return nullptr;
    }
    return tbl;
}

symbol_t* symInsertSymbol(symtable_t* tbl, const char* name) { return _insert<symbol_t>(tbl->sym_table, name); }

symbol_t* symLookupSymbol(const symtable_t* tbl, const char* name) { return _lookup<symbol_t>(tbl->sym_table, name); }

int symRemoveSymbol(symtable_t* tbl, const char* name) {
    name_key_t key(name);
    return hash_delete(tbl->sym_table, key.name, _free_symbol_contents);
}

SUEdef_t* symInsertSUEdef(symtable_t* tbl, const char* name) { return _insert<SUEdef_t>(tbl->SUEdef_table, name); }

SUEdef_t* symLookupSUEdef(const symtable_t* tbl, const char* name) {
    return _lookup<SUEdef_t>(tbl->SUEdef_table, name);
}

symbol_t* symInsertLabel(symtable_t* tbl, const char* name) { return _insert<symbol_t>(tbl->label_table, name); }

symbol_t* symLookupLabel(const symtable_t* tbl, const char* name) { return _lookup<symbol_t>(tbl->label_table, name); }

int symRemoveLabel(symtable_t* tbl, const char* name) {
    name_key_t key(name);
    return hash_delete(tbl->label_table, key.name, _free_symbol_contents);
}

symbol_t* symLookupSUEdefSymbol(const SUEdef_t* def, const char* name) {
    if (!def || !name || !*name) return nullptr;
    return _lookup_member(def, name, nullptr);
}

declarator_t* symSymbolFirstDeclarator(const symbol_t* sym) {
    return sym ? get_first_declarator(sym->declarator_list) : nullptr;
}

symbol_t* symDeclaratorFirstArgument(const declarator_t* decl) {
    if (!decl || !decl->arguments) return nullptr;
    return static_cast<symbol_t*>(list_first(decl->arguments));
}

symbol_t* symDeclaratorNextArgument(const symbol_t* arg) {
    return arg ? static_cast<symbol_t*>(list_next(arg)) : nullptr;
}
