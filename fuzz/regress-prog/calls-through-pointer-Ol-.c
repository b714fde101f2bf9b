/* reduced from progfuzz seed 13001: calls of three functions and through a
   function pointer with arguments gave a wrong result under /Ol- with the
   optimisers.
   exec-options: *_Ol-_*
   main returns 0, or the number of the first check that failed. */
struct S4 { float m1; unsigned long m2; unsigned short m3; };
far short g5 = 14;
near unsigned long g6 = 10;
float g7;
far long g8 = -9;
far unsigned short g9;
far unsigned long a10[4] = {2481890735, 3901389774, 475516297, 5};
far signed char a11[2] = {-63, -93};
rom signed char t12[8] = {91, -7, 32, -2, 81, -127, -1, 127};
rom int t13[8] = {(int)0xe4f3, 18, 30363, 273, 8, -8, 22410, 20};
struct S4 s14;
far struct S4 sa15[2];
rom signed char *p16;
/* main sets this to f27 and calls it through the pointer in the second switch; f27 ignores its
   argument and returns p16[7]. */
short (*fp33)(signed char);
unsigned short f21(unsigned short x19, unsigned long x20)
{
    signed char la25[2] = {-100, -3};
    x20++;
    if (g5) {
        /* With g5 at its initial 14, this gives ~(14 << 6) = ~896 = -897, the value main checks in
           s14.m1. */
        s14.m1 = ~((long)g5 << 6);
        a11[1] = (t12[(t13[(p16[7] & 7)] & 7)] > ((long)7.5 + t13[1]));
    } else {
        if (g5) {
            g8 = ((short)g7 & (203L * (a11[1] ? 2 : t13[5])));
        }
        /* g5 becomes a pointer difference, which the & 7 keeps in 0..7. */
        g5 = ((p16 + ((73 % ((s14.m2 - (*(p16 + 7))) | 1)) & 7)) - p16);
    }
    return (sa15[((la25[0] ^ 57062u) & 1)].m2 != ((*(p16 + ((*(p16 + 6)) & 7))) | t13[7]));
}
short f27(signed char x26)
{
    unsigned char l28 = 0;
    /* l28 is always 0, so the result is p16[7]; with p16 at t12 that is 127. */
    return (l28 + p16[7]);
}
short f29(signed char x30)
{
    float l31 = 7.5;
    unsigned char k32 = 0;
    l31 = (((t13[3] & 16620) | (unsigned short)l31) | ((t13[2] | 0x10) == f27(x30)));
    if ((l31 > (x30 * p16[4]))) {
        for (k32 = 0; k32 < 1; k32++) {
            x30 = (((unsigned short)l31 & 0x85L) / (x30 | 1));
            if (t13[5]) {
            }
        }
        l31 *= 0xfc;
    }
    l31 = (((unsigned char)x30 >> 1) ^ (long)l31);
    return (x30 && 19u);
}
/* r36 returns x35 at once for any nonzero x34; a zero x34 recurses with x34 - 1, which is 255 as
   unsigned char, so the recursion is at most one level deep. */
signed char r36(unsigned char x34, signed char x35)
{
    if (x34) {
        return x35;
    }
    return (r36((x34 - 1), (x35 - 3)) + x34);
}
int main(void)
{
    unsigned int l37 = 3850;
    p16 = t12;
    fp33 = f27;
    /* g9 is zero-initialised and not set before this, so case 0 is taken and every case below it
       runs by fall-through. */
    switch ((g9 & 15)) {
    case 0:
        /* p16[5] is -127, whose low three bits are 1, so this tests p16[1], which is -7 and
           nonzero. */
        if (*(p16 + (p16[5] & 7))) {
            a11[(r36((t13[1] & 3), sa15[1].m2) & 1)] = (139L + (s14.m2 > ((p16 + (g9 & 7)) - p16)));
        }
    case 1:
        /* The arguments are 0 % -9 = 0 and 2 << (81 & 7) = 4; this call is what sets s14.m1. */
        f21((0 % (g8 | 1)), (2 << (p16[4] & 7)));
    case 2:
        a11[(f27(59) & 1)] = ((p16 + ((p16[5] - t13[0]) & 7)) > (p16 + ((unsigned long)(1 < t12[7]) & 7)));
    case 3:
    case 4:
    case 5:
    case 6:
        p16 = (((unsigned long)t13[4] & 997) ? (t12) : (t12));
    case 7:
        ++a11[((a10[(g6 & 3)] << (((*(p16 + 3)) + (int)sa15[0].m1) & 31)) & 1)];
    }
    switch (0) {
    case 0:
        /* The selector is 0, so this store and both following ones run through fall-through. */
        s14.m3 = (*fp33)(t13[(s14.m2 & 7)]);
    case 1:
        sa15[1].m3 = (0 + ((t12[1] / 52L) | (unsigned char)l37));
    default:
        sa15[1].m3 = ((unsigned short)f29(g9) >> 14);
    }
    if (s14.m1 != (-897.0)) return 1;
    return 0;
}
