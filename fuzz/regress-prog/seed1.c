/* progfuzz seed 1 without romfloat,sshr
   main returns 0, or the number of the first check that failed. */
struct S5 { unsigned char m1; long m2; unsigned short m3; unsigned char m4; };
near int g6;
near int g7 = 11;
near short g8;
short g9;
far signed char g10;
far unsigned long g11 = 3050451721;
near signed char a12[8];
rom int t13[4] = {-1, 0, 880, 14};
far struct S5 s14;
struct S5 sa15[2];
rom int *p16;
struct S5 *p17;
signed char n18;
long n19;
/* Neither parameter is read; the function sets the low bit of sa15[0].m3 and sets g9. */
void f22(long x20, unsigned long x21)
{
    /* 880 % 0x44 is 880 % 68 = 64, which is at least 0x2b (43), so this ORs in 1; sa15[0].m3 is
       already 3 by then and stays 3. */
    sa15[0].m3 |= ((t13[2] % 0x44) >= 0x2bu);
    /* p16[0] is -1, which is nonzero, so the ?: gives p16[1], which is 0; 0 * 167 is 0, and 0 ||
       0xffffffff is 1, the value checked for g9. */
    g9 = ((((*(p16 + 0)) ? (*(p16 + 1)) : 0x10000) * (-(-167))) || 0xffffffff);
}
/* f30 writes only its own locals and parameters and returns p16[3]; with p16 at t13 that is 14, so
   each call from main gives a nonzero result. */
int f30(long x27, int x28, unsigned long x29)
{
    unsigned int l31 = 2;
    unsigned short l32 = 12034;
    unsigned char k33 = 0;
    k33 = 2;
    do {
        if ((x27 > p16[3])) {
            --x29;
            ++l32;
        }
        /* l31 starts at 2, 35 & 2 is 2, and t13[2] is 880, so the loop leaves on its first pass. */
        if (t13[((35 & l31) & 3)]) {
            break;
        }
        l31 = x28;
    } while (--k33 != 0);
    if (((*(p16 + (2102210650 & 3))) ^ (*(p16 + (l31 & 3))))) {
        switch (((x28 >= t13[2]) * (l32 | 46084))) {
        case 74:
            l31--;
            break;
        case 99:
            break;
        case 165:
            break;
        case 188:
            break;
        default:
            l32 = ((45231 / (x28 | 1)) && t13[((x27 >= t13[3]) & 3)]);
            break;
        }
    }
    return *(p16 + 3);
}
int main(void)
{
    short l34 = 4184;
    unsigned int l35 = 27199;
    static unsigned char l36 = 1;
    static unsigned int l37 = 1;
    unsigned long la38[2] = {1261807953, 2};
    unsigned char k39 = 0;
    unsigned char k40 = 0;
    p16 = t13;
    p17 = sa15;
    /* g10 is 0, so the index is 0 and t13[0], which is -1, becomes 255 as an unsigned char; no
       case matches and default runs. */
    switch ((unsigned char)t13[((g10 ^ 0x10000u) & 3)]) {
    case 16:
        g9 |= ((t13[3] + s14.m3) - 115);
        break;
    default:
        /* t13[0], -1, is less than 8552, giving 1, and 1 >> (95 & 7) = 1 >> 7 is 0, so sa15[1].m3
           stays 0. */
        p17[1].m3 = ((unsigned char)(t13[((p17 + 0)->m1 & 3)] < (0x16 + 0x2152)) >> (95u & 7));
        break;
    case 17:
        break;
    case 18:
        la38[(((la38[1] + (*(p16 + 1))) ? (210 - sa15[1].m2) : (0x4e & sa15[1].m1)) & 1)] *= (l35 & (*(p16 + 2)));
        break;
    case 19:
        break;
    case 20:
        s14.m4--;
        break;
    case 21:
        k39 = 3;
        do {
            a12[1] *= ((l37 >= 4) != p17->m3);
            la38[((3 << (p16[((*(p16 + 0)) & 3)] & 7)) & 1)]++;
        } while (--k39 != 0);
        break;
    case 22:
        if ((((-31) > l34) ? 108L : (34503 <= p17[1].m1))) {
            g11 = t13[0];
            p17[(l37 & 1)].m2 = (la38[0] ? ((t13[0] || (p17 + 0)->m3) - f30(sa15[0].m3, p17->m4, a12[7])) : t13[0]);
        }
        break;
    }
    k40 = 3;
    /* There are three passes, each adding 1 to sa15[0].m3 through p17, which is how it reaches the
       checked 3. The f30 calls return 14, so continue is taken, but the count ends the loop. */
    while (k40-- != 0) {
        if (10) {
            p17->m3++;
        } else {
            sa15[0].m3 = (((l37 + p16[2]) >> ((la38[0] >= p16[2]) & 15)) & (0x7dc1 > l36));
        }
        if (f30(s14.m4, s14.m3, f30(p16[1], s14.m1, f30(0x4e, t13[3], la38[0])))) {
            continue;
        }
    }
    /* l34 (4184) >= 0 gives 1, and 1 shifted by 897735702 & 7 = 6 is 64, so the then branch runs
       and the switch below is skipped. */
    if (((l34 >= s14.m4) << ((long)897735702 & 7))) {
        p17 = p17;
    } else {
        switch (((unsigned char)sa15[(g8 & 1)].m2 & 15)) {
        case 0:
            g11 = -(t13[(0xb0 & 3)] ? g6 : ((*(p16 + 0)) && (--n19)));
            break;
        default:
            sa15[(t13[(((*(p16 + 2)) >= s14.m3) & 3)] & 1)].m1 = (unsigned short)0xb23023c2;
            break;
        case 1:
        case 2:
        case 3:
            p17->m4 <<= ((-4294967295) & 7);
            break;
        case 4:
            sa15[(la38[(l37 & 1)] & 1)].m1 = (((int)t13[0] ? 6205 : (a12[0] != p16[3])) ? f30(-95, p16[0], t13[2]) : ((la38[1] >> (a12[3] & 31)) || (--n18)));
            break;
        case 5:
            break;
        case 6:
            break;
        }
    }
    /* f22 runs after the loop, so its |= meets sa15[0].m3 already at 3. */
    f22(la38[(3 & 1)], t13[(p17->m1 & 3)]);
    /* a12[t13[1] & 7] is a12[0], still 0, so 34193 is stored without calling f30. */
    sa15[1].m2 = (a12[(t13[1] & 7)] ? f30(p16[2], t13[2], g6) : 34193);
    /* The checks follow declaration order, and the first mismatch's number is returned. */
    if (g6 != 0) return 1;
    if (g7 != 11) return 2;
    if (g8 != 0) return 3;
    if (g9 != 1) return 4;
    if (g10 != 0) return 5;
    if (g11 != 3050451721) return 6;
    if (a12[0] != 0) return 7;
    if (a12[1] != 0) return 8;
    if (a12[2] != 0) return 9;
    if (a12[3] != 0) return 10;
    if (a12[4] != 0) return 11;
    if (a12[5] != 0) return 12;
    if (a12[6] != 0) return 13;
    if (a12[7] != 0) return 14;
    if (s14.m1 != 0) return 15;
    if (s14.m2 != 0) return 16;
    if (s14.m3 != 0) return 17;
    if (s14.m4 != 0) return 18;
    if (sa15[0].m1 != 0) return 19;
    if (sa15[0].m2 != 0) return 20;
    if (sa15[0].m3 != 3) return 21;
    if (sa15[0].m4 != 0) return 22;
    if (sa15[1].m1 != 0) return 23;
    if (sa15[1].m2 != 34193) return 24;
    if (sa15[1].m3 != 0) return 25;
    if (sa15[1].m4 != 0) return 26;
    if (n18 != 0) return 27;
    if (n19 != 0) return 28;
    return 0;
}
