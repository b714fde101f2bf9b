/* reduced from progfuzz seed 15201: switches and calls ran into the cycle
   limit under Mm_Ol-_O (the jump table's page).
   main returns 0, or the number of the first check that failed. */
struct S4 { float m1; short m2; signed char m3; };
near float g5 = 0.5;
unsigned long g6;
far signed char g7;
unsigned char g8;
int g10 = 20;
signed char g11 = -8;
far int a12[4];
unsigned long a13[4];
rom signed char t14[8] = {-90, 17, -8, -8, -1, 13, 11, 20};
struct S4 s15;
struct S4 sa16[2];
struct S4 *p17;
rom signed char *p18;
/* Set to f28 by main and called at most once, from the loop's last test when g6 is zero. */
signed char (*fp36)(void);
unsigned long f24(unsigned short x21, unsigned char x22, int x23)
{
    int l25 = 1;
    unsigned int l26 = 10;
    unsigned char k27 = 0;
    k27 = 1;
    do {
        /* t14[0] is -90, an even number, so 1 & t14[0] is 0 and the body never runs, whatever the
           arguments. */
        if (((x22 || 0x75) & t14[0])) {
            x21 = (l26 ? x23 : l25);
            x23 = x21;
        }
    } while (--k27 != 0);
    /* The constant condition means the switch in the else branch never runs. */
    if (38) {
        /* t14[2] || ... is 1, so l26 becomes 10 <= 1, that is 0. */
        l26 = (l26 <= (t14[2] || (unsigned char)l26));
        l26 /= (x22 % ((11 == x23) | 1));
    } else {
        switch (((l26 % ((p18[2] ? p18[2] : 70) | 1)) & 255)) {
        case 12:
        case 44:
            x22 = (long)((0x26 + x21) << 13);
        case 60:
        case 102:
            break;
        default:
            x23++;
        }
    }
    l25 = x22;
    return (p18[((l26 * 3) & 7)] && x22);
}
signed char f28(void)
{
    long l29 = (long)0x80000000;
    float l30 = 0.5;
    unsigned char k31 = 0;
    l29 <<= 30;
    /* Shifting left by 30 leaves the low bits of l29 zero, and both casts of 0.5 give 0, so the
       selector is 0. The default runs, l30 becomes -0.5 and control falls into case 139's break;
       case 194 and its calls of f24 are not reached. */
    switch (((l29 + ((unsigned short)l30 ^ (unsigned long)l30)) & 255)) {
    case 28:
        l30 = (((l30 < l30) - 65536) ^ (!l30));
        break;
    case 126:
    default:
        l30--;
    case 139:
        break;
    case 194:
        switch ((((unsigned short)l30 || f24(221u, l30, 45)) + p18[2])) {
        case 0:
        case 1:
        case 2:
            l29 = (53 / ((unsigned int)l29 | 1));
        default:
            if ((0x4cL * (l30 <= p18[2]))) {
                l29 = (l30 || f24(l30, 59, f24(f24(71, l30, *(p18 + 1)), t14[2], t14[7])));
                l29 -= 4294967295;
            } else {
                l30 = (int)((int)l29 || f24(0x49, f24(l30, 195, l30), p18[6]));
                l30 += ((t14[2] ^ l29) * (t14[1] << 2));
            }
        case 3:
            if (14337L) {
                l29 = (0x81 + ((short)l30 | (int)l30));
            }
        case 4:
            break;
        }
    case 202:
        k31 = 1;
        do {
            if (l29) {
            }
            --l30;
        } while (--k31 != 0);
    case 250:
        ++l30;
    }
    if ((unsigned short)(p18[0] << (p18[3] & 7))) {
    }
    /* l30 is -0.5, which is nonzero, so the left side is 65536. (unsigned short)-0.5 truncates to
       0, so the right side is 17 and f28 returns 0. */
    return ((l30 ? 65536 : l29) <= ((*(p18 + 1)) - (unsigned short)l30));
}
signed char f32(void)
{
    /* With p18 = t14, 20 > 17 gives index 1 and the result is t14[1] = 17. */
    return t14[((t14[7] > (*(p18 + 1))) & 7)];
}
int main(void)
{
    unsigned char k41 = 0;
    p17 = sa16;
    p18 = t14;
    fp36 = f28;
    /* sa16[0].m3 is 0, so g8 is 0 whatever the conditional yields. */
    g8 = ((p17->m3 << 2) * (a12[(a13[2] & 3)] ? ((p18 + 5) == (p18 + 7)) : (~a13[1])));
    if (t14[2]) {
        a13[1] = (signed char)((-sa16[1].m2) ^ g6);
    }
    k41 = 1;
    do {
        /* s15.m3 is 0, so case 0 runs and, with no break, every statement down to ++s15.m2. */
        switch (((unsigned char)s15.m3 & 15)) {
        case 0:
        case 1:
            a13[((0xb9 & (unsigned char)(*(p18 + 4))) & 3)] |= a12[(t14[(t14[7] & 7)] & 3)];
        case 2:
            p17[1].m1 = (unsigned int)(((*(p18 + 5)) * a12[2]) > 0);
        case 3:
            a12[((p18[2] % (p17->m3 | 1)) >= 11u)] = ((p17->m1 && a12[a12[3]]) * (p18[p17->m3] ? s15.m3 : a12[1]));
        case 4:
            /* -8 << 0 is -8, and ~ of its unsigned value is 7, so g7 becomes 7 and the next line
               sets g5 to (0 % 42416) | 7 = 7. */
            g7 = ~(unsigned int)(t14[2] << ((unsigned int)s15.m1 & 7));
        default:
            g5 = (((p17->m2 << 15) % 42416) | g7);
        case 5:
        case 6:
            /* (7 - 0) | 1 is 7, so the index is 1 and p17[1].m1 gets 0. */
            p17[(((7 - g8) | (60 >= t14[2])) & 1)].m1 = (long)(unsigned char)p17->m3;
        case 7:
        case 8:
            ++s15.m2;
        }
        if ((g6 || fp36())) {
            a13[((t14[5] - p18[((*(p18 + 4)) & 7)]) & 3)] ^= 0;
        }
    } while (--k41 != 0);
    /* main writes neither g10 nor g11, so the run passes once it reaches these checks. */
    if (g10 != 20) return 1;
    if (g11 != -8) return 2;
    return 0;
}
