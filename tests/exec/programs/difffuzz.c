/* Wrong answers the differential fuzzer (fuzz/difffuzz.py) found, reduced:
   each operand is read at run time from a volatile variable, and the result
   must be the one the compiler gives the same expression on constants. */
volatile unsigned int a0;
volatile int a1;
volatile unsigned char b0, b1;
volatile int c0, c2;
int r0;
unsigned char r1;
unsigned int r2;

int main(void)
{
    /* A sum kept in a temporary for the operator above it: the sum was left
       in the temporary and then overwritten with the registers. */
    a0 = 32767U;
    a1 = 22579;
    r0 = (a0 + a1) ^ a1;
    if (r0 != (int)0x8001)
        return 1;
    b0 = 200;
    b1 = 100;
    r1 = (unsigned char)(b0 + b1) ^ b1;
    if (r1 != (unsigned char)(44 ^ 100))
        return 2;
    r2 = (a0 - a1) | (a0 + a1);
    if (r2 != ((32767U - 22579U) | (32767U + 22579U)))
        return 3;
    /* A negated unsigned constant stays unsigned, as a negated unsigned
       variable does: folded, -(unsigned)32768 was the int -32768, so the
       divisor below was -32767 and the quotient 1 instead of 0. */
    a0 = 32768U;
    a1 = 1;
    r0 = a0;
    r0 /= (-a0) + a1;
    if (r0 != 0)
        return 4;
    r0 = ((unsigned int)32768U);
    r0 /= (-((unsigned int)32768U)) + ((int)1);
    if (r0 != 0)
        return 5;
    /* -(unsigned)65535 is 1, a count the folder took for a negative one. */
    r2 = ((unsigned int)3U) << (-((unsigned int)65535U));
    if (r2 != 6)
        return 6;
    /* The "!" of an ordering is the opposite ordering, which kept the
       ordering's char type: a 1 shifted to bit 7 then widened to 0xFF80,
       and its negation to 0xFFFF, where the folder gives the unsigned char
       of every other "!" (0x0080 and 0x00FF). */
    c0 = -17233;
    c2 = 7;
    r2 = (!(c2 <= c0)) << c2;
    if (r2 != ((!(7 <= -17233)) << 7) || r2 != 0x80)
        return 7;
    r0 = 0;
    r0 |= -(!(c2 < c0));
    if (r0 != (-(!(7 < -17233))) || r0 != 0xFF)
        return 8;
    return 0;
}
