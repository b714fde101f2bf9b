#include "frontend/init.h"

#include <map>
#include <set>
#include <vector>

#include "codegen/float.h"
#include "driver/cerror.h"
#include "frontend/array.h"
#include "frontend/assign.h"
#include "frontend/conexpr.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/size.h"
#include "frontend/struct.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"

namespace {

// One step from an object to a part of it: an array element or a member.
struct step_t {
    unsigned index;
    symbol_t* member;  // null for an array element
};

// A type record owned by the walk.
struct owned_type {
    type_t t{};
    owned_type() = default;
    owned_type(const owned_type&) = delete;
    owned_type& operator=(const owned_type&) = delete;
    ~owned_type() { free_type(&t); }
};

initializer_t* _next(initializer_t* it) { return static_cast<initializer_t*>(list_next(it)); }
initializer_t* _first(list_t* l) { return l ? static_cast<initializer_t*>(list_first(l)) : nullptr; }

bool _is_aggregate(const type_t& t) { return is_type_array(&t) || is_type_structure(&t) || is_type_union(&t); }
bool _is_scalar(const type_t& t) { return !_is_aggregate(t) && !is_type_function(&t) && !is_type_void(&t); }

bool _is_char_array(const type_t& t) {
    const declarator_t* d = get_first_declarator(t.declarator_list);
    return d && d->type == ARRAY_DECLARATOR && !list_next(d) &&
           (t.basetype == CHAR_TYPE || t.basetype == UNSIGNED_CHAR_TYPE);
}

// The string literal object an initialiser value names, if any.
symbol_t* _string_of(const pcode_t* v) {
    if (v && is_reference_opcode(v->opcode)) v = v->left;
    if (!v || v->opcode != I_VARIABLE || !v->value.symbol) return nullptr;
    return v->value.symbol->string_literal_flag ? v->value.symbol : nullptr;
}

bool _is_conversion(int op) { return is_cast_opcode(op) || (op >= I_CVT8_TO_RAM8 && op <= I_CVT32_TO_ROM24); }

enum address_result_t { ADDRESS_OK, NOT_AN_ADDRESS, BAD_POINTER_OPERAND };

// An address known at link time: a variable's address plus a constant
// number of bytes.
address_result_t _constant_address(const pcode_t* p, symbol_t** sym, int* offset) {
    while (p && _is_conversion(p->opcode)) p = p->left;
    if (!p) return NOT_AN_ADDRESS;
    if (is_reference_opcode(p->opcode)) {
        if (!p->left || p->left->opcode != I_VARIABLE || !p->left->value.symbol) return NOT_AN_ADDRESS;
        *sym = p->left->value.symbol;
        *offset += p->left->value.offset;
        return ADDRESS_OK;
    }
    if (is_additive_opcode(p->opcode) && p->left && p->right) {
        const pcode_t* k = p->right;
        while (k && _is_conversion(k->opcode)) k = k->left;
        if (!k || !is_pcode_constant(k) || !is_integral_constant(k->value.constant)) return NOT_AN_ADDRESS;
        // The constant counts words on a word pointer into program memory.
        const int32_t words = p->opcode == I_ADD16ROM || p->opcode == I_SUB16ROM ? 2 : 1;
        const int32_t n = get_signed_constant_value(k->value.constant) * words;
        const bool minus =
            (p->opcode >= I_SUB8U && p->opcode <= I_SUB24ROM) || (p->opcode >= I_SUB8S && p->opcode <= I_SUB32S);
        const pcode_t* base = p->left;
        while (base && _is_conversion(base->opcode)) base = base->left;
        if (!base || !is_reference_opcode(base->opcode) || !base->left || base->left->opcode != I_VARIABLE)
            return base && (is_reference_opcode(base->opcode) || is_additive_opcode(base->opcode)) ? BAD_POINTER_OPERAND
                                                                                                   : NOT_AN_ADDRESS;
        *offset += minus ? -n : n;
        return _constant_address(base, sym, offset);
    }
    return NOT_AN_ADDRESS;
}

// The walk over an object and its initialiser, shared by static objects
// (which get bytes) and automatic ones (which get stores).
struct walk_t {
    symbol_t* sym;
    unsigned lineno;
    bool automatic;

    // Static objects: the image of the object, the address bytes in it,
    // and where each scalar starts (literal entries do not span scalars).
    std::vector<uint8_t> image;
    std::map<unsigned, initvalue_t> addresses;
    std::set<unsigned> starts;

    void put(unsigned offset, uint8_t byte) {
        if (image.size() <= offset) image.resize(offset + 1, 0);
        image[offset] = byte;
    }

    // -- automatic objects: the destination of a path
    pcode_t* destination(const std::vector<step_t>& path) {
        pcode_t* p = new_variable_pcode(sym, lineno);
        for (const step_t& s : path) {
            if (!p) return nullptr;
            if (s.member) {
                p = structure_access(p, s.member->name, '.', lineno);
            } else {
                pcode_t* index = new_constant_pcode(new_unsigned_constant(s.index), lineno);
                p = do_array_access(convert_array_to_pointer(p), index, lineno);
            }
        }
        return p;
    }

    void store(const type_t& t, const std::vector<step_t>& path, pcode_t* value) {
        if (!can_assign_pcode_to_type(&t, value, 0)) {
            post_error(1034, describe_pcode_type(value).c_str(), describe_type(&t).c_str());
            return;
        }
        pcode_t* dst = destination(path);
        if (!dst) return;
        intEmitTree(do_assignment(dst, value, 0));
    }

    // -- one scalar
    void scalar(const type_t& t, unsigned offset, const std::vector<step_t>& path, pcode_t* value) {
        if (automatic) {
            store(t, path, value);
            return;
        }
        if (!can_assign_pcode_to_type(&t, value, 0)) {
            post_error(1034, describe_pcode_type(value).c_str(), describe_type(&t).c_str());
            return;
        }
        const unsigned size = SizeofType(&t);
        if (size < 1 || size > 4) {
            post_error(1062);
            return;
        }
        starts.insert(offset);
        starts.insert(offset + size);
        pcode_t* v = do_operand_conversion_for_assignment(&t, copy_pcode(value, lineno));
        if (!v) return;
        if (is_pcode_constant(v)) {
            uint32_t bits;
            if (is_float_constant(v->value.constant))
                bits = floatIEEE754toTVRN32(get_float_constant_value(v->value.constant));
            else
                bits = get_integral_constant_value(v->value.constant);
            for (unsigned i = 0; i < size; i++) put(offset + i, static_cast<uint8_t>(bits >> (8 * i)));
            free_pcode_list(v);
            return;
        }
        symbol_t* target = nullptr;
        int displacement = 0;
        switch (_constant_address(v, &target, &displacement)) {
        case ADDRESS_OK: {
            // Program memory is addressed by 16-bit words: the address is the
            // word that holds the byte, and a three-byte pointer's last byte
            // says which half of it (as the code generator's addresses do).
            const bool rom = is_symbol_function(target) || get_symbol_location(target) == ROM_LOCATION;
            const int32_t half = rom ? displacement & 1 : 0;
            if (rom) displacement = (displacement - half) / 2;
            for (unsigned i = 0; i < size; i++) {
                // An address has two bytes; then the half, or zero.
                put(offset + i, i == 2 ? static_cast<uint8_t>(half) : 0);
                if (i >= 2) continue;
                initvalue_t e{};
                e.type = ADDRESS_INITIALIZER;
                e.data.address.symbol = target;
                e.data.address.offset = displacement;
                e.data.address.byte = static_cast<int>(i);
                addresses[offset + i] = e;
            }
            break;
        }
        case BAD_POINTER_OPERAND: post_error(1033); break;
        case NOT_AN_ADDRESS: {
            const pcode_t* inner = v;
            while (inner && _is_conversion(inner->opcode)) inner = inner->left;
            if (is_type_integral(&t) && inner && is_pcode_constant(inner) && is_float_constant(inner->value.constant))
                post_error(1038);
            else
                post_error(1013);
            break;
        }
        }
        free_pcode_list(v);
    }

    // A bit-field member: its bits go into the bytes of its unit.
    void bit_field(symbol_t* member, unsigned offset, const std::vector<step_t>& path, pcode_t* value) {
        type_t t = symbol_type_view(member);
        if (automatic) {
            store(t, path, value);
            return;
        }
        if (!can_assign_pcode_to_type(&t, value, 0)) {
            post_error(1034, describe_pcode_type(value).c_str(), describe_type(&t).c_str());
            return;
        }
        pcode_t* v = do_operand_conversion_for_assignment(&t, copy_pcode(value, lineno));
        if (!v) return;
        if (!is_pcode_constant(v) || !is_integral_constant(v->value.constant)) {
            post_error(1013);
            free_pcode_list(v);
            return;
        }
        const uint32_t width = member->bit_field.number_of_bits;
        const uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
        const uint32_t bits = (get_integral_constant_value(v->value.constant) & mask) << member->bit_field.start_bit;
        free_pcode_list(v);
        const unsigned unit = SizeofSymbol(member);
        starts.insert(offset);
        starts.insert(offset + unit);
        for (unsigned i = 0; i < unit && i < 4; i++) {
            if (image.size() <= offset + i) image.resize(offset + i + 1, 0);
            image[offset + i] |= static_cast<uint8_t>(bits >> (8 * i));
        }
    }

    // -- automatic objects: what the initialiser leaves out is zero
    void zero(const type_t& t, unsigned offset, std::vector<step_t>& path) {
        if (!automatic) return;
        if (_is_scalar(t)) {
            store(t, path, new_constant_pcode(new_unsigned_constant(0), lineno));
            return;
        }
        if (is_type_array(&t)) {
            owned_type elem;
            copy_type(&elem.t, &t);
            pop_type_declarator(&elem.t);
            const unsigned n = get_first_declarator(t.declarator_list)->ecount;
            const unsigned esize = SizeofType(&elem.t);
            for (unsigned i = 0; i < n; i++) {
                path.push_back({i, nullptr});
                zero(elem.t, offset + i * esize, path);
                path.pop_back();
            }
            return;
        }
        if (is_type_suedef(&t) && t.SUE_def && t.SUE_def->symbols) {
            for (auto* m = static_cast<symbol_t*>(list_first(t.SUE_def->symbols)); m;
                 m = static_cast<symbol_t*>(list_next(m))) {
                if (m->type == BITFIELD_SYM_TYPE && m->internal_flag) continue;
                type_t mt = symbol_type_view(m);
                path.push_back({0, m});
                zero(mt, offset + static_cast<unsigned>(m->offset), path);
                path.pop_back();
                if (is_type_union(&t)) break;
            }
        }
    }

    // -- a character array from a string literal
    void string(const type_t& t, unsigned offset, std::vector<step_t>& path, symbol_t* str, unsigned* count) {
        // The characters are copied into the array, so the literal itself is
        // never placed.
        str->reference_flag = 1;
        owned_type elem;
        copy_type(&elem.t, &t);
        pop_type_declarator(&elem.t);
        const declarator_t* d = get_first_declarator(t.declarator_list);
        const bool bounded = !(d->ecount == 0 && d->isIncompleteArrayType);
        unsigned i = 0;
        for (initializer_t* c = _first(str->initializer.list); c; c = _next(c), i++) {
            if (bounded && i >= d->ecount) {
                // The terminating zero may be left out when the array is
                // exactly as long as the text.
                if (!_next(c) && i == d->ecount) break;
                post_error(1031, sym->name);
                break;
            }
            path.push_back({i, nullptr});
            scalar(elem.t, offset + i, path, automatic ? copy_pcode(c->value, lineno) : c->value);
            path.pop_back();
        }
        if (count) *count = i;
        for (; automatic && bounded && i < d->ecount; i++) {
            path.push_back({i, nullptr});
            zero(elem.t, offset + i, path);
            path.pop_back();
        }
    }

    // -- the parts of an aggregate, taken from the cursor `it` for as long as
    // the aggregate needs them (its own brace list, or the enclosing list
    // when the braces are left out).  Returns the number of elements filled.
    unsigned members(const type_t& t, unsigned offset, std::vector<step_t>& path, initializer_t*& it) {
        if (is_type_array(&t)) {
            owned_type elem;
            copy_type(&elem.t, &t);
            pop_type_declarator(&elem.t);
            const declarator_t* d = get_first_declarator(t.declarator_list);
            const bool bounded = !(d->ecount == 0 && d->isIncompleteArrayType);
            const unsigned esize = SizeofType(&elem.t);
            unsigned i = 0;
            for (; it && (!bounded || i < d->ecount); i++) {
                path.push_back({i, nullptr});
                element(elem.t, offset + i * esize, path, it);
                path.pop_back();
            }
            for (unsigned j = i; bounded && j < d->ecount; j++) {
                path.push_back({j, nullptr});
                zero(elem.t, offset + j * esize, path);
                path.pop_back();
            }
            return i;
        }
        if (!t.SUE_def || !t.SUE_def->symbols) return 0;
        unsigned n = 0;
        for (auto* m = static_cast<symbol_t*>(list_first(t.SUE_def->symbols)); m;
             m = static_cast<symbol_t*>(list_next(m))) {
            if (m->type == BITFIELD_SYM_TYPE && m->internal_flag) continue;  // unnamed padding
            type_t mt = symbol_type_view(m);
            const unsigned moffset = offset + static_cast<unsigned>(m->offset);
            path.push_back({0, m});
            if (!it) {
                zero(mt, moffset, path);
            } else if (m->type == BITFIELD_SYM_TYPE) {
                pcode_t* v = value_of(it);
                if (v) bit_field(m, moffset, path, v);
                it = _next(it);
            } else {
                element(mt, moffset, path, it);
            }
            path.pop_back();
            n++;
            // A union is initialised through its first member; the rest of
            // its bytes are zero.
            if (is_type_union(&t)) break;
        }
        return n;
    }

    // The value of a scalar's initialiser: a brace list must hold exactly one.
    pcode_t* value_of(initializer_t* init) {
        if (init->type == INITIALIZER_VALUE) return init->value;
        initializer_t* first = _first(init->list);
        if (!first || _next(first)) {
            post_error(1031, sym->name);
            return nullptr;
        }
        if (first->type != INITIALIZER_VALUE) {
            post_error(1035);
            return nullptr;
        }
        return first->value;
    }

    // -- one part, whose initialiser starts at the cursor
    void element(const type_t& t, unsigned offset, std::vector<step_t>& path, initializer_t*& it) {
        initializer_t* init = it;
        if (init->type == INITIALIZER_LIST || _is_scalar(t) || !_is_aggregate(t) ||
            (_is_char_array(t) && _string_of(init->value))) {
            object(t, offset, path, init, nullptr);
            it = _next(it);
            return;
        }
        // A single value of the aggregate's own type (automatic objects).
        if (automatic && is_type_suedef(&t) && is_pcode_suedef(init->value)) {
            object(t, offset, path, init, nullptr);
            it = _next(it);
            return;
        }
        // The braces of the inner aggregate are left out.
        members(t, offset, path, it);
    }

    // -- a whole object with its own initialiser
    void object(const type_t& t, unsigned offset, std::vector<step_t>& path, initializer_t* init, unsigned* count) {
        if (_is_scalar(t)) {
            if (pcode_t* v = value_of(init)) scalar(t, offset, path, v);
            return;
        }
        if (_is_char_array(t)) {
            initializer_t* only = init->type == INITIALIZER_VALUE ? init : _first(init->list);
            symbol_t* str = only && only->type == INITIALIZER_VALUE ? _string_of(only->value) : nullptr;
            if (str && (init->type == INITIALIZER_VALUE || !_next(only))) {
                string(t, offset, path, str, count);
                return;
            }
        }
        if (!_is_aggregate(t)) {
            post_error(1034, init->type == INITIALIZER_VALUE ? describe_pcode_type(init->value).c_str() : "{...}",
                       describe_type(&t).c_str());
            return;
        }
        if (init->type == INITIALIZER_VALUE) {
            if (automatic && is_type_suedef(&t) && is_pcode_suedef(init->value)) {
                store(t, path, init->value);
                return;
            }
            post_error(1032, sym->name);
            return;
        }
        initializer_t* it = _first(init->list);
        const unsigned n = members(t, offset, path, it);
        if (count) *count = n;
        if (it) post_error(1031, sym->name);
    }

    // The literal and address entries of the image.
    list_t* entries() const {
        list_t* list = list_create(sizeof(initvalue_t));
        if (!list) {
            post_error(100);
            return nullptr;
        }
        auto add = [&](const initvalue_t& e) {
            auto* slot = static_cast<initvalue_t*>(list_append(list));
            if (!slot) post_error(100);
            *slot = e;
        };
        const unsigned size = static_cast<unsigned>(image.size());
        for (unsigned pos = 0; pos < size;) {
            auto a = addresses.find(pos);
            if (a != addresses.end()) {
                add(a->second);
                pos++;
                continue;
            }
            initvalue_t e{};
            e.type = LITERAL_INITIALIZER;
            do {
                e.data.literal.data[e.data.literal.length++] = image[pos++];
            } while (pos < size && e.data.literal.length < 4 && !addresses.count(pos) && !starts.count(pos));
            add(e);
        }
        return list;
    }
};

// Runs the walk over the symbol's initialiser; an array declared without a
// size takes its element count from it.
void _walk(walk_t& w) {
    symbol_t* sym = w.sym;
    owned_type t;
    get_symbol_type(&t.t, sym);
    std::vector<step_t> path;
    unsigned count = 0;
    w.object(t.t, 0, path, &sym->initializer, &count);
    declarator_t* d = get_first_declarator(sym->declarator_list);
    if (d && d->type == ARRAY_DECLARATOR && d->ecount == 0 && d->isIncompleteArrayType) d->ecount = count;
}

}  // namespace

void process_global_initializer(symbol_t* sym) {
    if (!sym || sym->initializer.type == NO_INITIALIZER) return;
    walk_t w{sym, sym->lineno, false, {}, {}, {}};
    _walk(w);
    w.image.resize(SizeofSymbol(sym), 0);
    if (sym->initvalue_list) list_free(sym->initvalue_list, nullptr);
    sym->initvalue_list = w.entries();
}

void process_local_initializer(symbol_t* sym, unsigned lineno) {
    if (!sym || sym->initializer.type == NO_INITIALIZER) return;
    const declarator_t* d = get_first_declarator(sym->declarator_list);
    const bool unsized = d && d->type == ARRAY_DECLARATOR && d->ecount == 0;
    walk_t w{sym, lineno, true, {}, {}, {}};
    _walk(w);
    // A stack slot is given when the variable is declared; one declared
    // without a size got none.
    if (unsized && sym->storage_class == AUTO_CLASS) yyerror("automatic array '%s' needs a size", sym->name);
    intFreeTempStorage();
}
