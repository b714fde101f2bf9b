#pragma once
// Initialisers of variables: the initial data of static objects, and the
// stores that initialise automatic ones.
#include <cstdint>

struct tag_symbol;

// For an initialised symbol whose storage class is not automatic: fills
// sym->initvalue_list (of initvalue_t) from sym->initializer.
void process_global_initializer(struct tag_symbol* sym);
// For an initialised automatic variable: emits the stores.
void process_local_initializer(struct tag_symbol* sym, unsigned lineno);

// One element of a variable's initvalue_list: the data the object layer
// places in the variable's section, in order.
enum initvalue_type_t : unsigned char {
    LITERAL_INITIALIZER = 0,
    ADDRESS_INITIALIZER = 1,
};

enum { INITVALUE_LITERAL_MAX = 4 };  // one scalar: the widest constant

typedef struct initvalue_tag {
    initvalue_type_t type;
    union {
        struct {
            unsigned length;                            // bytes used in data
            unsigned char data[INITVALUE_LITERAL_MAX];  // least significant first
        } literal;
        struct {
            struct tag_symbol* symbol;
            int offset;  // bytes added to the symbol's address
            int byte;    // which byte of the address: 0 is the least significant
        } address;
    } data;
} initvalue_t;
