/* progfuzz seed 104 without chainassign,floatcall,floatcond,negconst,romcharcmp,romfloat,sshr,wideswitch
   main returns 0, or the number of the first check that failed. */
struct S4 { signed char m1; unsigned int m2; int m3; };
far short g5;
short g6 = 3;
unsigned char g7 = 255;
unsigned long g8 = 79341781;
float g9;
far short a10[2];
rom unsigned short t11[4] = {7, 5, 3, 35325};
rom signed char t12[4] = {0, -20, -54, -1};
near struct S4 s13;
far struct S4 sa14[2];
rom unsigned short *p15;
rom unsigned short *p16;
far struct S4 *p17;
far struct S4 *p18;
far short *p19;
unsigned long n20;
unsigned char n21;
/* f22 dereferences p18 and p19, so it must run after main points them at sa14 and a10[0]. */
void f22(void)
{
    int la24[4] = {1, 13, (int)0xf680, (int)0x8000};
    unsigned char k25 = 0;
    la24[0] = (unsigned char)p18->m1;
    k25 = 4;
    do {
        /* Both && and || reach their right side here, so each of the four passes takes n21 down
           and n20 up by one, from 0 to 252 and from 0 to 4. The stored value is 0 on the first
           pass, when both postfix results are 0, and 1 on the others, leaving a10[0] at 1. */
        p19[0] = ((t11[(a10[1] & 3)] && (n21--)) & (a10[(29357 & 1)] || (n20++)));
        /* 144 ^ 125 is 237, and 237 >> (73 & 31) = 237 >> 9 is 0, so the store inside never runs. */
        if (((unsigned long)(144 ^ 125L) >> (73 & 31))) {
            *p19 = (g5 * s13.m1);
        }
    } while (--k25 != 0);
    /* This is the difference of adjacent elements, 1. */
    sa14[0].m3 = ((p18 + 1) - p18);
}
short f27(int x26)
{
    unsigned int l28 = 57901;
    l28 = (0xf5 >> 4);
    ++l28;
    l28 = (((unsigned int)31016u ^ x26) | 42);
    return (l28 && p15[3]);
}
int main(void)
{
    p15 = t11;
    p16 = t11;
    p17 = sa14;
    p18 = sa14;
    p19 = &a10[0];
    sa14[1].m3 ^= ((p16[2] || sa14[1].m3) >= sa14[0].m1);
    /* f27 returns 1 because both operands of its && are nonzero, so this takes sa14[1].m3 from the
       1 set just above back to 0. */
    --(p17 + (f27(t11[0]) & 1))->m3;
    /* a10[1] is 0, so this reads sa14[0].m3, which is 0, and && skips the call; f22 later
       overwrites a10[0]. */
    a10[0] = ((p18 + ((-a10[1]) & 1))->m3 && f27(*p19));
    f22();
    if (g5 != 0) return 1;
    if (g6 != 3) return 2;
    if (g7 != 255) return 3;
    if (g8 != 79341781) return 4;
    if (g9 != 0.0) return 5;
    if (a10[0] != 1) return 6;
    if (a10[1] != 0) return 7;
    if (s13.m1 != 0) return 8;
    if (s13.m2 != 0) return 9;
    if (s13.m3 != 0) return 10;
    if (sa14[0].m1 != 0) return 11;
    if (sa14[0].m2 != 0) return 12;
    if (sa14[0].m3 != 1) return 13;
    if (sa14[1].m1 != 0) return 14;
    if (sa14[1].m2 != 0) return 15;
    if (sa14[1].m3 != 0) return 16;
    if (n20 != 4) return 17;
    if (n21 != 252) return 18;
    return 0;
}
