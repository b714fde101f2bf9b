/* Every comparison operator on 16-bit values, unsigned and signed, over
   an operand and a constant: the sign boundary, equal values, values that differ only in the
   low byte.  Each relation sets one bit of a mask: < <= > >= == !=.
   A failure returns the number of the check. */

int check;

/* Unsigned against zero: a < 0U can never hold, so bit 1 is never set. Zero gives 0x1A (2+8+16)
   and every other argument gives 0x2C (4+8+32). */
unsigned char ku0(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0x0U) r |= 1;
    if (a <= 0x0U) r |= 2;
    if (a > 0x0U) r |= 4;
    if (a >= 0x0U) r |= 8;
    if (a == 0x0U) r |= 16;
    if (a != 0x0U) r |= 32;
    return r;
}

/* Unsigned against 1: 0 lies below it and gives 0x23 (1+2+32), 1 gives 0x1A, and every argument
   from 2 up gives 0x2C. */
unsigned char ku1(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0x1U) r |= 1;
    if (a <= 0x1U) r |= 2;
    if (a > 0x1U) r |= 4;
    if (a >= 0x1U) r |= 8;
    if (a == 0x1U) r |= 16;
    if (a != 0x1U) r |= 32;
    return r;
}

/* 0x7FFF is the largest value without the sign bit; as unsigned, the arguments 0x8000 and up
   compare greater, unlike in ks2 where they turn negative. */
unsigned char ku2(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0x7FFFU) r |= 1;
    if (a <= 0x7FFFU) r |= 2;
    if (a > 0x7FFFU) r |= 4;
    if (a >= 0x7FFFU) r |= 8;
    if (a == 0x7FFFU) r |= 16;
    if (a != 0x7FFFU) r |= 32;
    return r;
}

/* 0x8000 has only the sign bit set; as unsigned it sits just above 0x7FFF, so 0x7FFF gives 0x23
   and 0x8001 gives 0x2C. */
unsigned char ku3(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0x8000U) r |= 1;
    if (a <= 0x8000U) r |= 2;
    if (a > 0x8000U) r |= 4;
    if (a >= 0x8000U) r |= 8;
    if (a == 0x8000U) r |= 16;
    if (a != 0x8000U) r |= 32;
    return r;
}

/* 0xFFFF is the 16-bit unsigned maximum, so a > 0xFFFFU never holds. Only 0xFFFF itself escapes
   the 0x23 of "less". */
unsigned char ku4(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0xFFFFU) r |= 1;
    if (a <= 0xFFFFU) r |= 2;
    if (a > 0xFFFFU) r |= 4;
    if (a >= 0xFFFFU) r |= 8;
    if (a == 0xFFFFU) r |= 16;
    if (a != 0xFFFFU) r |= 32;
    return r;
}

/* In main, 0x1234 is bracketed by 0x1233 and 0x1235, which differ only in the low byte, and by
   0x1134 and 0x1334, which differ only in the high byte. */
unsigned char ku5(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0x1234U) r |= 1;
    if (a <= 0x1234U) r |= 2;
    if (a > 0x1234U) r |= 4;
    if (a >= 0x1234U) r |= 8;
    if (a == 0x1234U) r |= 16;
    if (a != 0x1234U) r |= 32;
    return r;
}

/* Signed against zero: the arguments 0x8000 through 0xFFFF, converted to a 16-bit int, are
   negative and give 0x23, where ku0 gave 0x2C for them. */
unsigned char ks0(int a)
{
    unsigned char r = 0;
    if (a < 0) r |= 1;
    if (a <= 0) r |= 2;
    if (a > 0) r |= 4;
    if (a >= 0) r |= 8;
    if (a == 0) r |= 16;
    if (a != 0) r |= 32;
    return r;
}

unsigned char ks1(int a)
{
    unsigned char r = 0;
    if (a < 1) r |= 1;
    if (a <= 1) r |= 2;
    if (a > 1) r |= 4;
    if (a >= 1) r |= 8;
    if (a == 1) r |= 16;
    if (a != 1) r |= 32;
    return r;
}

/* 32767 is the signed maximum, so a > 32767 never holds; 0x8000 converts to -32768 and compares
   less. */
unsigned char ks2(int a)
{
    unsigned char r = 0;
    if (a < 32767) r |= 1;
    if (a <= 32767) r |= 2;
    if (a > 32767) r |= 4;
    if (a >= 32767) r |= 8;
    if (a == 32767) r |= 16;
    if (a != 32767) r |= 32;
    return r;
}

/* Written as -32767 - 1 because 32768 does not fit a 16-bit int, so a literal -32768 would negate
   a long; this form stays an int. Nothing lies below it, so bit 1 is never set and only 0x8000 is
   equal. */
unsigned char ks3(int a)
{
    unsigned char r = 0;
    if (a < (-32767 - 1)) r |= 1;
    if (a <= (-32767 - 1)) r |= 2;
    if (a > (-32767 - 1)) r |= 4;
    if (a >= (-32767 - 1)) r |= 8;
    if (a == (-32767 - 1)) r |= 16;
    if (a != (-32767 - 1)) r |= 32;
    return r;
}

/* -1 has the bit pattern 0xFFFF, so ks4(0xFFFF) gives 0x1A. 0x8000 to 0xFFFE (negative) lie below
   it, and every non-negative argument lies above. */
unsigned char ks4(int a)
{
    unsigned char r = 0;
    if (a < -1) r |= 1;
    if (a <= -1) r |= 2;
    if (a > -1) r |= 4;
    if (a >= -1) r |= 8;
    if (a == -1) r |= 16;
    if (a != -1) r |= 32;
    return r;
}

/* 4660 is 0x1234; signed, the arguments 0x8000 and up fall below it (0x23), though as unsigned in
   ku5 they lie above it. */
unsigned char ks5(int a)
{
    unsigned char r = 0;
    if (a < 4660) r |= 1;
    if (a <= 4660) r |= 2;
    if (a > 4660) r |= 4;
    if (a >= 4660) r |= 8;
    if (a == 4660) r |= 16;
    if (a != 4660) r |= 32;
    return r;
}

/* check is incremented before each test, so a failure returns the 1-based position of the failing
   CHECK in main. The mask e must equal m exactly, so an extra or missing bit fails too. */
#define CHECK(e, m) do { ++check; if ((e) != (m)) return check; } while (0)

/* Each of the twelve functions is called with the same twelve arguments, in ascending unsigned
   order. The expected masks are 0x23 for below, 0x1A for equal and 0x2C for above the constant. */
int main(void)
{
    CHECK(ku0(0x0), 0x1A);
    CHECK(ku0(0x1), 0x2C);
    CHECK(ku0(0x1134), 0x2C);
    CHECK(ku0(0x1233), 0x2C);
    CHECK(ku0(0x1234), 0x2C);
    CHECK(ku0(0x1235), 0x2C);
    CHECK(ku0(0x1334), 0x2C);
    CHECK(ku0(0x7FFF), 0x2C);
    CHECK(ku0(0x8000), 0x2C);
    CHECK(ku0(0x8001), 0x2C);
    CHECK(ku0(0xFFFE), 0x2C);
    CHECK(ku0(0xFFFF), 0x2C);
    CHECK(ku1(0x0), 0x23);
    CHECK(ku1(0x1), 0x1A);
    CHECK(ku1(0x1134), 0x2C);
    CHECK(ku1(0x1233), 0x2C);
    CHECK(ku1(0x1234), 0x2C);
    CHECK(ku1(0x1235), 0x2C);
    CHECK(ku1(0x1334), 0x2C);
    CHECK(ku1(0x7FFF), 0x2C);
    CHECK(ku1(0x8000), 0x2C);
    CHECK(ku1(0x8001), 0x2C);
    CHECK(ku1(0xFFFE), 0x2C);
    CHECK(ku1(0xFFFF), 0x2C);
    CHECK(ku2(0x0), 0x23);
    CHECK(ku2(0x1), 0x23);
    CHECK(ku2(0x1134), 0x23);
    CHECK(ku2(0x1233), 0x23);
    CHECK(ku2(0x1234), 0x23);
    CHECK(ku2(0x1235), 0x23);
    CHECK(ku2(0x1334), 0x23);
    CHECK(ku2(0x7FFF), 0x1A);
    CHECK(ku2(0x8000), 0x2C);
    CHECK(ku2(0x8001), 0x2C);
    CHECK(ku2(0xFFFE), 0x2C);
    CHECK(ku2(0xFFFF), 0x2C);
    CHECK(ku3(0x0), 0x23);
    CHECK(ku3(0x1), 0x23);
    CHECK(ku3(0x1134), 0x23);
    CHECK(ku3(0x1233), 0x23);
    CHECK(ku3(0x1234), 0x23);
    CHECK(ku3(0x1235), 0x23);
    CHECK(ku3(0x1334), 0x23);
    CHECK(ku3(0x7FFF), 0x23);
    CHECK(ku3(0x8000), 0x1A);
    CHECK(ku3(0x8001), 0x2C);
    CHECK(ku3(0xFFFE), 0x2C);
    CHECK(ku3(0xFFFF), 0x2C);
    CHECK(ku4(0x0), 0x23);
    CHECK(ku4(0x1), 0x23);
    CHECK(ku4(0x1134), 0x23);
    CHECK(ku4(0x1233), 0x23);
    CHECK(ku4(0x1234), 0x23);
    CHECK(ku4(0x1235), 0x23);
    CHECK(ku4(0x1334), 0x23);
    CHECK(ku4(0x7FFF), 0x23);
    CHECK(ku4(0x8000), 0x23);
    CHECK(ku4(0x8001), 0x23);
    CHECK(ku4(0xFFFE), 0x23);
    CHECK(ku4(0xFFFF), 0x1A);
    CHECK(ku5(0x0), 0x23);
    CHECK(ku5(0x1), 0x23);
    CHECK(ku5(0x1134), 0x23);
    CHECK(ku5(0x1233), 0x23);
    CHECK(ku5(0x1234), 0x1A);
    CHECK(ku5(0x1235), 0x2C);
    CHECK(ku5(0x1334), 0x2C);
    CHECK(ku5(0x7FFF), 0x2C);
    CHECK(ku5(0x8000), 0x2C);
    CHECK(ku5(0x8001), 0x2C);
    CHECK(ku5(0xFFFE), 0x2C);
    CHECK(ku5(0xFFFF), 0x2C);
    CHECK(ks0(0x0), 0x1A);
    CHECK(ks0(0x1), 0x2C);
    CHECK(ks0(0x1134), 0x2C);
    CHECK(ks0(0x1233), 0x2C);
    CHECK(ks0(0x1234), 0x2C);
    CHECK(ks0(0x1235), 0x2C);
    CHECK(ks0(0x1334), 0x2C);
    CHECK(ks0(0x7FFF), 0x2C);
    CHECK(ks0(0x8000), 0x23);
    CHECK(ks0(0x8001), 0x23);
    CHECK(ks0(0xFFFE), 0x23);
    CHECK(ks0(0xFFFF), 0x23);
    CHECK(ks1(0x0), 0x23);
    CHECK(ks1(0x1), 0x1A);
    CHECK(ks1(0x1134), 0x2C);
    CHECK(ks1(0x1233), 0x2C);
    CHECK(ks1(0x1234), 0x2C);
    CHECK(ks1(0x1235), 0x2C);
    CHECK(ks1(0x1334), 0x2C);
    CHECK(ks1(0x7FFF), 0x2C);
    CHECK(ks1(0x8000), 0x23);
    CHECK(ks1(0x8001), 0x23);
    CHECK(ks1(0xFFFE), 0x23);
    CHECK(ks1(0xFFFF), 0x23);
    CHECK(ks2(0x0), 0x23);
    CHECK(ks2(0x1), 0x23);
    CHECK(ks2(0x1134), 0x23);
    CHECK(ks2(0x1233), 0x23);
    CHECK(ks2(0x1234), 0x23);
    CHECK(ks2(0x1235), 0x23);
    CHECK(ks2(0x1334), 0x23);
    CHECK(ks2(0x7FFF), 0x1A);
    CHECK(ks2(0x8000), 0x23);
    CHECK(ks2(0x8001), 0x23);
    CHECK(ks2(0xFFFE), 0x23);
    CHECK(ks2(0xFFFF), 0x23);
    CHECK(ks3(0x0), 0x2C);
    CHECK(ks3(0x1), 0x2C);
    CHECK(ks3(0x1134), 0x2C);
    CHECK(ks3(0x1233), 0x2C);
    CHECK(ks3(0x1234), 0x2C);
    CHECK(ks3(0x1235), 0x2C);
    CHECK(ks3(0x1334), 0x2C);
    CHECK(ks3(0x7FFF), 0x2C);
    CHECK(ks3(0x8000), 0x1A);
    CHECK(ks3(0x8001), 0x2C);
    CHECK(ks3(0xFFFE), 0x2C);
    CHECK(ks3(0xFFFF), 0x2C);
    CHECK(ks4(0x0), 0x2C);
    CHECK(ks4(0x1), 0x2C);
    CHECK(ks4(0x1134), 0x2C);
    CHECK(ks4(0x1233), 0x2C);
    CHECK(ks4(0x1234), 0x2C);
    CHECK(ks4(0x1235), 0x2C);
    CHECK(ks4(0x1334), 0x2C);
    CHECK(ks4(0x7FFF), 0x2C);
    CHECK(ks4(0x8000), 0x23);
    CHECK(ks4(0x8001), 0x23);
    CHECK(ks4(0xFFFE), 0x23);
    CHECK(ks4(0xFFFF), 0x1A);
    CHECK(ks5(0x0), 0x23);
    CHECK(ks5(0x1), 0x23);
    CHECK(ks5(0x1134), 0x23);
    CHECK(ks5(0x1233), 0x23);
    CHECK(ks5(0x1234), 0x1A);
    CHECK(ks5(0x1235), 0x2C);
    CHECK(ks5(0x1334), 0x2C);
    CHECK(ks5(0x7FFF), 0x2C);
    CHECK(ks5(0x8000), 0x23);
    CHECK(ks5(0x8001), 0x23);
    CHECK(ks5(0xFFFE), 0x23);
    CHECK(ks5(0xFFFF), 0x23);
    /* All 144 checks passed. */
    return 0;
}
