/*
 * Reorders a host IEEE single into the target layout: the whole exponent in the top byte, the sign
 * at bit 23.
 */
#include "codegen/float.h"

#include <cstring>

uint32_t floatIEEE754toTVRN32(float value) {
    uint32_t ieee = 0;
    static_assert(sizeof ieee == sizeof value, "single precision is 32 bits");
    memcpy(&ieee, &value, sizeof ieee);
    uint8_t b[4];
    for (int i = 0; i < 4; i++) b[i] = static_cast<uint8_t>(ieee >> (8 * i));
    const uint8_t sign = b[3] >> 7;
    const uint8_t low_exponent_bit = b[2] >> 7;
    // E.g. 1.0f, 0x3F800000, becomes 0x7F000000.
    b[3] = static_cast<uint8_t>((b[3] << 1) | low_exponent_bit);
    b[2] = static_cast<uint8_t>((b[2] & 0x7F) | (sign << 7));
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}
