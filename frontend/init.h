#pragma once
// Initialisers of variables: the initial data of static objects, and the
// stores that initialise automatic ones.
#include <cstdint>

struct tag_symbol;

enum initvalue_type_t : unsigned char {
    LITERAL_INITIALIZER = 0,
    ADDRESS_INITIALIZER = 1,
};

// One element of a variable's initvalue_list: literal bytes, or one byte of
// the address of a symbol plus an offset.
typedef struct initvalue_tag {
    initvalue_type_t type;
    union {
        struct {
            unsigned length;  // 1 to 4
            uint8_t data[4];  // in the target's byte order
        } literal;
        struct {
            struct tag_symbol* symbol;
            int offset;  // bytes added to the symbol's address
            int byte;    // which byte of the address, 0 = least significant
        } address;
    } data;
} initvalue_t;

// For an initialised symbol whose storage class is not automatic: fills
// sym->initvalue_list (of initvalue_t) from sym->initializer.
void process_global_initializer(struct tag_symbol* sym);
// For an initialised automatic variable: emits the stores.
void process_local_initializer(struct tag_symbol* sym, unsigned lineno);
