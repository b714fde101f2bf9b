// Sizes in bytes of types, symbols, expressions and structure definitions.
#include "frontend/size.h"

#include <cstdint>
#include <vector>

#include "driver/cerror.h"
#include "frontend/pcode.h"
#include "frontend/pointers.h"
#include "frontend/symtbl.h"

unsigned nbits_in_type(basetype_t basetype) {
    switch (basetype) {
    case CHAR_TYPE:
    case UNSIGNED_CHAR_TYPE: return 8;
    case INT_TYPE:
    case SHORT_TYPE:
    case UNSIGNED_TYPE:
    case UNSIGNED_SHORT_TYPE: return 16;
    default: return 32;
    }
}

static unsigned _sizeof_arithmetic(basetype_t basetype) {
    switch (basetype) {
    case CHAR_TYPE:
    case UNSIGNED_CHAR_TYPE: return 1;
    case INT_TYPE:
    case SHORT_TYPE:
    case UNSIGNED_TYPE:
    case UNSIGNED_SHORT_TYPE: return 2;
    case LONG_TYPE:
    case UNSIGNED_LONG_TYPE:
    case FLOAT_TYPE:
    case DOUBLE_TYPE:
    case LONG_DOUBLE_TYPE: return 4;
    default: post_error(999, "illegal type in SizeofType"); return 1;
    }
}

unsigned SizeofType(const type_t* type) {
    declarator_t* d = get_first_declarator(type->declarator_list);
    if (d) {
        switch (d->type) {
        case POINTER_DECLARATOR:
            switch (get_type_pointer_type(type)) {
            case RAM8_POINTER: return 1;
            case ROM24_POINTER: return 3;
            default: return 2;
            }
        case ARRAY_DECLARATOR: {
            // The element counts of a run of array levels multiply out; the
            // element type is sized once, not one copied type per level
            // (which made deep declarators quadratic in time and memory).
            unsigned count = 1, levels = 0;
            const declarator_t* e = d;
            for (; e && e->type == ARRAY_DECLARATOR; e = static_cast<const declarator_t*>(list_next(e))) {
                count *= e->ecount;
                ++levels;
            }
            if (!e) {
                type_t base = *type;
                base.declarator_list = nullptr;
                return count * SizeofType(&base);
            }
            type_t element;
            copy_type(&element, type);
            while (levels--) pop_type_declarator(&element);
            const unsigned size = SizeofType(&element);
            free_type(&element);
            return count * size;
        }
        case FUNCTION_DECLARATOR: return 2;
        }
    }
    // An enumeration's definition may ride on an int; the base type decides.
    if (is_type_arithmetic(type)) return _sizeof_arithmetic(type->basetype);
    if (type->SUE_def) return type->SUE_def->size;
    return 1;
}

uint64_t SizeofTypeWide(const type_t* type) {
    // The leading array levels' counts, outermost first; the element is
    // sized from one copy without them, so that deep arrays cost memory in
    // proportion to their depth.
    std::vector<uint32_t> counts;
    for (const declarator_t* d = get_first_declarator(type->declarator_list); d && d->type == ARRAY_DECLARATOR;
         d = static_cast<const declarator_t*>(list_next(d)))
        counts.push_back(d->ecount);
    if (counts.empty()) return SizeofType(type);
    type_t t;
    copy_type(&t, type);
    for (size_t k = 0; k < counts.size(); ++k) pop_type_declarator(&t);
    uint64_t size = SizeofType(&t);
    free_type(&t);
    // Saturated: an array of arrays can outgrow even 64 bits.
    for (size_t k = counts.size(); k-- > 0;) {
        const uint64_t n = counts[k];
        size = n && size > UINT64_MAX / n ? UINT64_MAX : size * n;
    }
    return size;
}

unsigned SizeofSymbol(const symbol_t* sym) {
    type_t t = symbol_type_view(sym);
    return SizeofType(&t);
}

unsigned SizeofExpression(const pcode_t* p) {
    // The code generator asks this of nearly every node it matches: the node's
    // own type is sized where it is, and only a structure reference, whose
    // type loses its first declarator, is sized from a copy.
    if (!(p->structure_reference_flag && p->declarator_list)) {
        const type_t view = pcode_type_view(p);
        return SizeofType(&view);
    }
    type_t t;
    get_pcode_type(&t, p);
    unsigned size = SizeofType(&t);
    free_type(&t);
    return size;
}

unsigned SizeofArrayElementType(const type_t* type) {
    type_t t;
    copy_type(&t, type);
    pop_type_declarator(&t);
    unsigned size = SizeofType(&t);
    free_type(&t);
    return size;
}

unsigned SizeofArrayElement(const pcode_t* p) {
    type_t t;
    get_pcode_type(&t, p);
    unsigned size = SizeofArrayElementType(&t);
    free_type(&t);
    return size;
}

// Packing of structure members: plain members follow each other with no
// padding; bit fields share bytes until the next one would cross into
// another byte.  A field wider than a byte takes as many whole bytes as it
// needs, so no two members ever overlap.
namespace {
struct packer_t {
    unsigned offset = 0;  // first byte not yet closed
    unsigned bits = 0;    // bits used from `offset` on by the current group

    void close() {
        offset += (bits + 7) / 8;
        bits = 0;
    }
    // Places a bit field; returns its start bit within the byte at `offset`.
    unsigned bit_field(unsigned width) {
        if (bits > 0 && bits + width > 8) close();
        unsigned start = bits;
        bits += width;
        return start;
    }
    void member(unsigned size) {
        if (bits) close();
        offset += size;
    }
};
}  // namespace

static const symbol_t* _first_member(const SUEdef_t* def) {
    return def->symbols ? static_cast<const symbol_t*>(list_first(def->symbols)) : nullptr;
}

static const symbol_t* _next_member(const symbol_t* m) { return static_cast<const symbol_t*>(list_next(m)); }

unsigned SizeofSUEdef(const SUEdef_t* def) {
    if (def->type == SUE_ENUM_TYPE) return 2;
    if (def->type == SUE_UNION_TYPE) {
        unsigned size = 0;
        // As large as its largest member; a bit-field member counts as its
        // declared type, which is what is read and written through it.
        for (const symbol_t* m = _first_member(def); m; m = _next_member(m)) {
            unsigned s = SizeofSymbol(m);
            if (s > size) size = s;
        }
        return size;
    }
    packer_t pk;
    for (const symbol_t* m = _first_member(def); m; m = _next_member(m)) {
        if (m->type == BITFIELD_SYM_TYPE)
            pk.bit_field(m->bit_field.number_of_bits);
        else
            pk.member(SizeofSymbol(m));
    }
    pk.close();
    return pk.offset;
}
