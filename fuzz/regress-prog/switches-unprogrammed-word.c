/* reduced from progfuzz seed 17008: switches ran into an unprogrammed word
   under /Ol+ with the optimisers (the jump table's page).
   main returns 0, or the number of the first check that failed. */
struct S4 { short m1; unsigned long m2; short m3; };
short g5;
far int g6 = -5;
far unsigned long g7;
near signed char g8;
far unsigned char a9[4];
rom long t10[8] = {551621450, 366540869, 762144082, (long)0x80000001, 1739783407, (long)0x9ec9f2a8, 1983855852, 14};
rom short t11[8] = {1, -10, (short)0xf2cf, 9, (short)0x8001, -1, (short)0x9d39, 7};
near struct S4 s12;
near struct S4 sa13[2];
far unsigned char *p14;
rom short *p15;
rom short *p16;
near struct S4 *p17;
unsigned long (*fp31)(void);
unsigned long f20(void)
{
    float l21 = -64.0;
    unsigned char k22 = 0;
    /* l21 is nonzero, so || yields 1 without evaluating its right side and l21 becomes -63.0. */
    l21 += (l21 || ((unsigned char)l21 | (long)l21));
    for (k22 = 0; k22 < 1; k22++) {
        /* With p16 = t11, t11[0] is 1, so this branch runs and l21 goes back to -64.0. */
        if (*(p16 + 0)) {
            --l21;
        } else {
            l21 = (t11[7] / (t11[5] | 1));
        }
        if (l21) {
        }
    }
    /* t10[7] is 14. No case matches and there is no default, so the switch does nothing. */
    switch ((t10[7] & 255)) {
    case 157:
        l21 = 17175;
    case 236:
        if (29) {
            l21++;
        }
        break;
    case 251:
        if (l21) {
            --l21;
        } else {
            l21 = (((t10[5] / 20374) & (85 % ((int)l21 | 1))) % ((t11[7] & (l21 ? 118 : 56)) | 1));
        }
    }
    return (p15[((int)l21 > 73)] | (unsigned int)l21);
}
int f24(unsigned long x23)
{
    /* With sa13[1] still zero, the left operand is 1 % 53769 = 1. The || is therefore true, f20 is
       not called and p17->m1 becomes 1. */
    p17->m1 = ((((unsigned int)t11[((p17 + 1)->m1 & 7)] >> ((p17 + 1)->m2 & 15)) % ((53769 | p14[1]) | 1)) || f20());
    s12.m2 = (((int)a9[2] == (*(p14 + (a9[3] & 3)))) + ((unsigned long)64.0 | (t11[1] << (t10[7] & 15))));
    /* (p14 + 3) - p14 is always 3 and the left side is always 0, so f24 returns 0. */
    return ((0 * (*(p15 + 2))) == ((p14 + 3) - p14));
}
unsigned long f28(void)
{
    unsigned char l29 = 18;
    long l30 = 18;
    /* 2 matches no case, so l30 stays 18. */
    switch (2) {
    case 14:
    case 69:
    case 127:
        l30 %= ((69L == l30) | 1);
    case 253:
        break;
    }
    l29 = 134;
    /* The second f20 call runs only when the first returns 0. */
    return (f20() || ((unsigned int)l30 + f20()));
}
int main(void)
{
    unsigned long l32 = 1252901082;
    unsigned long l33 = 3850787710;
    unsigned long la34[4] = {18, 2905107345, 4294967294, 3276842684};
    unsigned char k35 = 0;
    unsigned char k36 = 0;
    p14 = &a9[0];
    p15 = t11;
    p16 = t11;
    p17 = &sa13[0];
    fp31 = f20;
    /* The pointer difference is 2, so case 2 runs and falls through cases 4 to 6. t11[0] = 1
       selects p17->m2--, which wraps sa13[0].m2 below zero. f24 is then called with 0xb * 7 = 77. */
    switch ((((p14 + 2) - p14) & 15)) {
    case 0:
    case 2:
    case 3:
    default:
        if (t11[(sa13[0].m1 & 7)]) {
            p17->m2--;
        } else {
            p17->m3++;
        }
    case 4:
    case 5:
        f24((0xb * (*(p16 + 7))));
    case 6:
        /* sa13[0].m2 is nonzero after the decrement, but g7 is 0, so the &= leaves it 0. */
        if (p17->m2) {
            g7 &= (0xd0L - t10[(p16[1] & 7)]);
        }
    case 7:
    case 9:
        break;
    }
    /* 0 divided by anything is 0 and stays 0 after the shift, so no case matches. Default stores
       into a9[3] and falls into case 4; cases 1 and 2 are skipped. */
    switch ((((0 / (p16[5] | 1)) << ((p17->m2 ? (*(p16 + 3)) : p15[6]) & 15)) & 15)) {
    case 1:
        l33 = p17->m2;
    case 2:
        p17[3733966682].m1 = (3294 & (20 > (p14[3] == p17[0].m1)));
    default:
        a9[3] = ((*(p15 + 2)) << 4);
    case 4:
        /* 1252901082 & 3 is 2, and a9[2] is 0, which matches none of 11, 78 or 230. With no
           default, nothing runs. */
        switch (*(p14 + (l32 & 3))) {
        case 11:
            (p17 + 1)->m3 = (t11[3] / (((p17->m3 ? 65536 : p17->m1) / (p16[3] | 1)) | 1));
        case 78:
            p14[((p17->m1 ? 2 : 84L) & 3)] = (unsigned long)s12.m1;
        case 230:
            la34[3] += *(p14 + 91);
        }
    }
    /* p17->m3 is still 0, because the first switch took the decrement branch. The && gives 0, so
       case 0 runs and then falls into case 3's break. */
    switch ((p15[((*(p16 + 2)) & 7)] && p17->m3)) {
    default:
        k36 = 1;
        while (k36-- != 0) {
            g5 = (la34[(s12.m3 & 3)] * ((p15[7] & p15[4]) * ((unsigned int)(*(p16 + 1)) >> 11)));
        }
    case 0:
        a9[0] >>= (((g5 - 239) << ((p14[2] - t11[3]) & 15)) & 7);
    case 1:
    case 2:
    case 3:
        break;
    case 4:
        s12.m1 = ((unsigned int)((*(p16 + (t11[0] & 7))) << 9) >> ((*(p16 + 4)) ? 73 : 106));
    case 5:
        p17->m1 = (110 + (*p14));
    case 6:
        --l33;
    case 7:
        break;
    case 8:
        k35 = 1;
        while (k35-- != 0) {
            if (((a9[3] ? t10[3] : 2) <= p17->m3)) {
            }
            g8 = (((int)0.125 || (la34[0] & t11[0])) || (*p14));
        }
    }
    /* g6 is never written, so the check passes once the run reaches it. */
    if (g6 != -5) return 1;
    return 0;
}
