#pragma once
// The target's 32-bit floating format.
#include <cstdint>

// A host single-precision value in the target's format, byte 0 least
// significant: byte 3 the exponent, byte 2 the sign and the top seven
// mantissa bits, bytes 1 and 0 the rest of the mantissa.
uint32_t floatIEEE754toTVRN32(float value);
