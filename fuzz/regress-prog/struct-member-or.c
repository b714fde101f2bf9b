/* reduced from progfuzz seed 17087: |= on a structure member gave a wrong
   result under /Ol+ with the optimisers.
   main returns 0, or the number of the first check that failed. */
struct S5 { long m1; unsigned long m2; unsigned short m3; unsigned char m4; };
far unsigned int g7 = 3;
unsigned long g9;
far float g12 = 100.0;
far unsigned long a13[4] = {1593678303, 798059472, 4294967295, 14};
signed char a14[4] = {11, 4, 17, 9};
rom signed char t15[4] = {2, 0, (signed char)0x80, 12};
near struct S5 s16;
near struct S5 sa17[2];
far unsigned long *p18;
far unsigned long *p19;
rom signed char *p20;
rom signed char *p21;
signed char n23;
int main(void)
{
    long l42 = 18;
    unsigned char k43 = 0;
    unsigned char k44 = 0;
    unsigned char k45 = 0;
    unsigned char k46 = 0;
    p19 = a13;
    p20 = t15;
    p21 = t15;
    /* g9 is 0 and t15[0] is 2, so this writes sa17[0].m1. p18 is still null, so p18 != p19 is 1
       and a13[0] && 91 is 1; 1 & 2 stores 0, as check 14 expects. */
    sa17[(t15[(g9 & 3)] & 1)].m1 = (1 & ((p18 != p19) + (a13[0] && 91)));
    for (k43 = 0; k43 < 2; k43++) {
        /* The low byte of 798059472 is 208, which is -48 as a signed char. Two divisions take g12
           from 100 to 100 / 2304, about 0.0434028, the value check 1 compares against. */
        g12 /= (signed char)(unsigned char)p19[1];
    }
    for (k44 = 0; k44 < 1; k44++) {
        k45 = 1;
        while (k45-- != 0) {
            /* t15[1] is 0, so the single pass ORs in nothing and sa17[1].m2 stays 0 for check 19. */
            sa17[1].m2 |= *(p21 + 1);
        }
        /* sa17[1].m3 is 0, so && skips ++n23. The divisor is 1, and 16 % 1 = 0 takes case 0, which
           sets p18 and falls into default. */
        switch (((t15[0] << 3) % ((sa17[1].m3 && (++n23)) | 1))) {
        case 0:
        case 2:
            p18 = &a13[0];
        default:
            *(p18 + 3) >>= 26;
        }
    }
    k46 = 1;
    do {
        /* t15[2] - g7 is -128 - 3 done unsigned, an odd value, so this reads sa17[1].m3 = 0 and
           enters case 0. With no break, every later case runs too. */
        switch ((unsigned char)sa17[((t15[2] - g7) & 1)].m3) {
        case 0:
            /* (-128 < 202) | 0x30c is 0x30d = 781, and the shift count is p21[1] & 15 = 0, so
               s16.m1 becomes the 781 of check 10. */
            s16.m1 = ((((*(p21 + 2)) < 202) | 0x30c) << (p21[((sa17[0].m1 != p21[2]) & 3)] & 15));
        case 1:
            /* sa17[1].m1 is 0, so the index is 0x1a & 3 = 2 and t15[2] = -128 is stored into
               a13[3], which check 5 reads as 4294967168. */
            p19[3] = t15[(((float)sa17[1].m1 ? (t15[0] > t15[2]) : (unsigned long)0x1a) & 3)];
        case 2:
        case 3:
        case 4:
            s16.m4 = !((-p18[2]) ? l42 : t15[((*(p20 + 2)) & 3)]);
        case 5:
            a14[(((p20[3] && (int)0xc76f) + ((p21 + 3) == (p21 + (p21[0] & 3)))) & 3)] <<= ((p19 != p18) & 7);
        case 6:
            /* s16.m1 is 781 and (sa17[0].m4 <= 2365) * t15[0] is 2, so a14[1] becomes 1. */
            a14[1] = (s16.m1 && ((sa17[0].m4 <= 2365) * t15[0]));
        }
    } while (--k46 != 0);
    if (g12 != 0.0434027761) return 1;
    if (a13[0] != 1593678303) return 2;
    if (a13[1] != 798059472) return 3;
    if (a13[2] != 4294967295) return 4;
    if (a13[3] != 4294967168) return 5;
    if (a14[0] != 11) return 6;
    if (a14[1] != 1) return 7;
    if (a14[2] != 17) return 8;
    if (a14[3] != 9) return 9;
    if (s16.m1 != 781) return 10;
    if (s16.m2 != 0) return 11;
    if (s16.m3 != 0) return 12;
    if (s16.m4 != 0) return 13;
    if (sa17[0].m1 != 0) return 14;
    if (sa17[0].m2 != 0) return 15;
    if (sa17[0].m3 != 0) return 16;
    if (sa17[0].m4 != 0) return 17;
    if (sa17[1].m1 != 0) return 18;
    if (sa17[1].m2 != 0) return 19;
    if (sa17[1].m3 != 0) return 20;
    if (sa17[1].m4 != 0) return 21;
    return 0;
}
