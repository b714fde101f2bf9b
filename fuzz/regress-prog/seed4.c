/* progfuzz seed 4 without romfloat,sshr
   main returns 0, or the number of the first check that failed. */
struct S4 { unsigned long m1; short m2; float m3; };
/* g5 starts at 11 and check 1 expects 0, so that check passes only if main's else branch stores
   into it. */
near unsigned short g5 = 11;
far signed char g6 = 9;
float g7 = 1.25;
far long g8 = 1173106888;
far unsigned char g9 = 8;
near float g10;
near short a11[4];
rom unsigned short t12[8] = {53933, 6, 6, 37404, 12, 9, 65535, 34221};
rom unsigned char t13[8] = {9, 31, 1, 188, 3, 0, 0, 143};
far struct S4 s14;
far struct S4 sa15[2];
rom unsigned short *p16;
long n17;
unsigned long n18;
/* Called once from main as f22(1, 1, 0). l24 stays 0 throughout, so the return compares
   (float)(p16[5] << 13) with 0; with p16 = t12 that is 9 shifted left, a positive value, and f22
   returns 1. */
int f22(unsigned int x19, int x20, unsigned long x21)
{
    unsigned int l23 = 6;
    short l24 = 0;
    float l25 = -2.5;
    unsigned char k26 = 0;
    k26 = 2;
    /* The post-decrement tests before counting down, so the body runs exactly twice and x21 drops
       by 2 * 65535 = 131070, wrapping as unsigned long. */
    while (k26-- != 0) {
        x21 -= t12[6];
    }
    /* (long)-2.5 truncates to -2, and -2 & 7 is 6, so this reads p16[6], which is t12[6] = 65535
       when p16 = t12. */
    l23 = (unsigned int)((*(p16 + ((long)l25 & 7))) & (t13[0] | x21));
    /* l24 is 0, so the index is 0 and the test reads t12[0] = 53933, which is nonzero: the
       then-branch runs and the switch below is not reached in this program. The | 1 keeps the
       divisor at least 1. */
    if (*(p16 + ((l24 % ((*(p16 + 0)) | 1)) & 7))) {
        x20 ^= 0xf;
    } else {
        switch ((((*(p16 + ((*(p16 + 3)) & 7))) ^ 65536) & 15)) {
        case 0:
            break;
        case 1:
            break;
        case 2:
        case 3:
            x19 |= t13[((t12[2] & (*(p16 + 6))) & 7)];
            break;
        case 4:
            /* 0x8e || ... is 1 and (9 > x21) is 0 or 1, so the divisor is always 1 and x19 becomes
               0. */
            x19 %= (((0x8e || (unsigned int)l25) & (9 > x21)) | 1);
            break;
        default:
            x19 = (((0x5c % (l23 | 1)) >> ((t13[0] == 43) & 15)) << 3);
            break;
        /* Case 5 has no break and falls into case 6. */
        case 5:
            if (t13[6]) {
                x19 += l25;
            }
        case 6:
            break;
        }
        l23 *= l23;
    }
    return ((float)((*(p16 + 5)) << 13) > (l24 & l24));
}
int main(void)
{
    signed char la28[2] = {1, 52};
    p16 = t12;
    /* g9 is 8, so only the else branch runs. */
    if ((42 <= g9)) {
        if (((la28[1] >= t13[6]) << ((~a11[3]) & 7))) {
            a11[(sa15[(103 & 1)].m1 & 3)] = (unsigned char)(p16[((short)sa15[1].m3 & 7)] ? p16[3] : (a11[2] ^ g6));
        } else {
            g6--;
        }
    } else {
        p16 = p16;
        /* g10 is zero, so the || calls f22(1, 1, 0), which returns 1 and selects sa15[1]. Its m2
           is 0 and 52 < 3.0 is 0, so g5 becomes 0. */
        g5 = (sa15[(((unsigned char)g10 || f22(la28[0], la28[0], a11[1])) & 1)].m2 + (la28[1] < 3.0));
    }
    /* t13[6] * g9 = 0 * 8 = 0; -17 <= 0 gives 1, and 1 >= 8 gives 0, which check 12 expects. */
    s14.m2 = (((-17) <= (t13[6] * g9)) >= (int)g9);
    if (g5 != 0) return 1;
    if (g6 != 9) return 2;
    if (g7 != 1.25) return 3;
    if (g8 != 1173106888) return 4;
    if (g9 != 8) return 5;
    if (g10 != 0.0) return 6;
    if (a11[0] != 0) return 7;
    if (a11[1] != 0) return 8;
    if (a11[2] != 0) return 9;
    if (a11[3] != 0) return 10;
    if (s14.m1 != 0) return 11;
    if (s14.m2 != 0) return 12;
    if (s14.m3 != 0.0) return 13;
    if (sa15[0].m1 != 0) return 14;
    if (sa15[0].m2 != 0) return 15;
    if (sa15[0].m3 != 0.0) return 16;
    if (sa15[1].m1 != 0) return 17;
    if (sa15[1].m2 != 0) return 18;
    if (sa15[1].m3 != 0.0) return 19;
    if (n17 != 0) return 20;
    if (n18 != 0) return 21;
    return 0;
}
