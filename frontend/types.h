#pragma once
// Types, declarators and storage attributes of the front end.
#include <cstdint>

// The arithmetic or special base type; one byte wherever a record holds it.
enum basetype_t : unsigned char {
    NO_TYPE = 0,
    CHAR_TYPE = 1,
    UNSIGNED_CHAR_TYPE = 2,
    INT_TYPE = 3,
    SHORT_TYPE = 4,
    UNSIGNED_TYPE = 5,
    UNSIGNED_SHORT_TYPE = 6,
    LONG_TYPE = 7,
    UNSIGNED_LONG_TYPE = 8,
    FLOAT_TYPE = 9,
    DOUBLE_TYPE = 10,
    LONG_DOUBLE_TYPE = 11,
    STRUCT_TYPE = 12,
    LABEL_TYPE = 13,
    VOID_TYPE = 14,
};

// A typed constant: made by the scanner, folded by the constant evaluator and
// carried by pcode leaves.
typedef struct constant_tag {
    basetype_t type;
    union {
        int8_t int8;
        uint8_t uint8;
        int16_t int16;
        uint16_t uint16;
        int32_t int32;
        uint32_t uint32;
        float float32;
    } value;
} constant_t;
