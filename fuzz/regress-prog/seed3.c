/* progfuzz seed 3 without romfloat,sshr
   main returns 0, or the number of the first check that failed. */
struct S4 { unsigned char m1; unsigned int m2; unsigned int m3; };
far unsigned long g5 = 6;
far short g6;
far float g7 = -64.0;
far long g8 = (long)0xe20abc55;
far long a9[2];
near unsigned short a10[8];
rom unsigned char t11[8] = {0, 35, 248, 15, 111, 151, 54, 4};
near struct S4 s12;
near struct S4 sa13[2];
near unsigned short *p14;
far long *p15;
near struct S4 *p16;
long n17;
unsigned char n18;
/* The argument is replaced before use: 2175084057u >> 9 is nonzero, so x19 becomes 20 for any
   input. The function always returns (21 << (151 & 15)) | (47020 & 21 & 20) = 2688 | 4 = 2692. */
short f20(int x19)
{
    unsigned int l22 = 47020;
    int l23 = 20;
    x19 = (l23 * (x19 || (2175084057u >> 9)));
    ++l23;
    return (((-44L) ? (l23 << (t11[5] & 15)) : (69 ? x19 : l23)) | ((l22 & l23) & x19));
}
/* The loop sets x24 to (111 == -89) + 0 = 0 four times, and l27 is only incremented; the result is
   1000.5 >= 1.25, which is 1. */
unsigned short f25(unsigned int x24)
{
    float l26 = 1.25;
    int l27 = (int)0xa122;
    int la29[4] = {-7, (int)0x8e15, 20, (int)0xc6eb};
    unsigned char k30 = 0;
    k30 = 4;
    do {
        x24 = ((t11[4] == (la29[0] - 0x52)) + t11[0]);
    } while (--k30 != 0);
    l27++;
    return (1000.5 >= l26);
}
int main(void)
{
    static long l31 = 225698236;
    p14 = &a10[0];
    p15 = &a9[0];
    p16 = sa13;
    /* a10[1] is zero-initialised, so the ?: takes sa13[1].m2 * s12.m3, also 0. Both switches below
       are skipped, and f20 and f25 are not called on this run. */
    if (((a10[1] > 471133844L) ? (49 & 39) : (sa13[1].m2 * s12.m3))) {
        /* Only the low four bits of sa13[0].m1 select, so default covers 8 to 15; case 5 falls
           through case 6 into case 7's break. */
        switch (((p16 + 0)->m1 & 15)) {
        case 0:
            p15 = a9;
            break;
        default:
            /* f20's result is always 2692, which is even, so this reads sa13[0].m3. */
            p15[1] = (a10[0] ^ sa13[(f20(sa13[0].m3) & 1)].m3);
            break;
        case 1:
            break;
        case 2:
            break;
        case 3:
        case 4:
            p14[0] = (((26570 && p16->m1) | (a9[1] || s12.m1)) <= (t11[((a9[1] + t11[4]) & 7)] >> 2));
            break;
        case 5:
            p16 = (51115 ? (sa13) : (sa13));
        case 6:
            /* This is reached from case 5 by fall-through; the | 1 keeps the divisor nonzero. */
            a9[0] %= ((-(*(p14 + (a9[0] & 7)))) | 1);
        case 7:
            break;
        }
        /* Only the low byte of s12.m2 selects; values outside 27 to 33 match no case and nothing
           runs. */
        switch ((unsigned char)s12.m2) {
        case 27:
            break;
        case 28:
            a9[1] = (g6 & ((t11[4] || (*(p14 + 3))) << ((int)p16->m3 & 7)));
        case 29:
            break;
        case 30:
            p16->m3 = 177;
            break;
        case 31:
            g6 = (t11[5] < ((*p15) <= p15[(sa13[1].m2 & 1)]));
            break;
        case 32:
            l31 = (unsigned short)l31;
            break;
        case 33:
            /* f25 returns 1, so this stores into sa13[t11[1] & 1], which is sa13[35 & 1] =
               sa13[1]. */
            sa13[(t11[(f25(-0x23aa) & 7)] & 1)].m1 = 142;
        }
    }
    /* p14 already points at a10[0], so this leaves it unchanged. */
    p14 = a10;
    /* Each check compares against the initial value, since the guarded block is skipped. */
    if (g5 != 6) return 1;
    if (g6 != 0) return 2;
    if (g7 != (-64.0)) return 3;
    if (g8 != (long)0xe20abc55) return 4;
    if (a9[0] != 0) return 5;
    if (a9[1] != 0) return 6;
    if (a10[0] != 0) return 7;
    if (a10[1] != 0) return 8;
    if (a10[2] != 0) return 9;
    if (a10[3] != 0) return 10;
    if (a10[4] != 0) return 11;
    if (a10[5] != 0) return 12;
    if (a10[6] != 0) return 13;
    if (a10[7] != 0) return 14;
    if (s12.m1 != 0) return 15;
    if (s12.m2 != 0) return 16;
    if (s12.m3 != 0) return 17;
    if (sa13[0].m1 != 0) return 18;
    if (sa13[0].m2 != 0) return 19;
    if (sa13[0].m3 != 0) return 20;
    if (sa13[1].m1 != 0) return 21;
    if (sa13[1].m2 != 0) return 22;
    if (sa13[1].m3 != 0) return 23;
    if (n17 != 0) return 24;
    if (n18 != 0) return 25;
    return 0;
}
