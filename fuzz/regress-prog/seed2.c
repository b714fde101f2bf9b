/* progfuzz seed 2 without romfloat,sshr
   main returns 0, or the number of the first check that failed. */
struct S4 { unsigned int m1; int m2; int m3; };
far short g5;
far int g6;
unsigned short g7 = 0;
far signed char g8;
unsigned long g9 = 1;
unsigned long g10;
near float a11[2] = {0.5, -0.75};
rom short t12[8] = {(short)0x8000, 4335, 18, 8, (short)0xbb8e, -7, 32767, 7};
struct S4 s13;
struct S4 sa14[2];
struct S4 *p15;
signed char n16;
float n17;
/* For main's argument 1, the loop clears la21[3] because -(1u) & 3 is 3, case 1 runs, and the
   result is t12[la21[0] & 7] = t12[1] as a signed char. */
unsigned char f19(short x18)
{
    unsigned long l20 = 0;
    unsigned int la21[4] = {1, 52494, 6, 0};
    unsigned char k22 = 0;
    la21[3] = (int)58668;
    k22 = 2;
    while (k22-- != 0) {
        /* l20 is still 0 here, so each pass clears the element picked by the low two bits of the
           negated x18. */
        la21[((-(unsigned int)x18) & 3)] &= l20;
    }
    if (x18) {
        x18 = x18;
        /* The selector is only 0 or 1, so cases 2 to 6 are never chosen; with l20 at 0 the ?:
           gives x18, so it is 1 when x18 is at most 5. */
        switch (((5 >= (l20 ? la21[2] : x18)) & 15)) {
        case 0:
        case 1:
            l20 = (la21[((la21[1] || 3) & 3)] | l20);
            break;
        case 2:
            break;
        case 3:
            --x18;
            break;
        case 4:
            if (((38 * la21[1]) >> (la21[3] & 15))) {
                la21[(t12[0] & 3)] += (unsigned short)(l20 << (la21[3] & 31));
            }
            break;
        case 5:
            x18 = (((0x5f ? 0xebcae781 : l20) + (-0x6152)) >= l20);
        case 6:
            l20 &= ((la21[3] == (-0x10000)) & (t12[0] ? (-21) : (-70)));
        }
    }
    return (signed char)t12[(la21[0] & 7)];
}
int main(void)
{
    unsigned char l23 = 254;
    unsigned int l25 = 48083;
    unsigned long l26 = 2114637748;
    unsigned char k27 = 0;
    unsigned char k28 = 0;
    unsigned char k29 = 0;
    p15 = &sa14[0];
    /* a11[1] (-0.75) is nonzero, so n16-- runs, giving 0 and leaving n16 at -1; the other terms
       are also 0, so g7 is 0. */
    g7 = (((a11[1] && (n16--)) + (unsigned short)(p15 + 1)->m1) | (s13.m1 % (t12[7] | 1)));
    /* g6 is never set, so this loop is skipped. */
    if (g6) {
        k27 = 2;
        while (k27-- != 0) {
            a11[0] += (s13.m1 || 0x10000);
            s13.m2 = ~(int)a11[1];
        }
    }
    /* ++n17 yields 1.0 and leaves n17 at 1, so f19 is called once with t12[7] && 2908430127, which
       is 1, and the else loop never runs. */
    if ((short)(l25 && (++n17))) {
        l26 = f19((t12[7] && 2908430127));
    } else {
        for (k28 = 0; k28 < 4; k28++) {
            if (f19(-4521)) {
                break;
            }
            a11[0] = ((((p15 + ((-122) & 1)) < (p15 + 1)) | sa14[(t12[7] & 1)].m3) + (((unsigned int)sa14[0].m2 >> 3) * (-0x20aa9734u)));
        }
        a11[((p15 + ((46 + t12[1]) & 1))->m1 & 1)] = (a11[(18 & 1)] >= (s13.m3 ? (0x27d06185 | (int)a11[1]) : 8461));
    }
    /* sa14[0].m3 is 0 here, so the else branch runs. */
    if ((p15 + (s13.m3 & 1))->m3) {
        for (k29 = 0; k29 < 2; k29++) {
            p15[(((unsigned long)(long)a11[0] >> 11) & 1)].m1 = (g10 * ((l23 - 0x7eu) + 65536));
            a11[(179 & 1)] = !s13.m1;
        }
    } else {
        /* Each index resolves from zeroed fields to element 0 or 1. The product's first factor is
           (4233044082 < 0) ^ 0 = 0, so sa14[0].m1 stays 0. */
        sa14[(p15[((unsigned short)a11[(p15->m2 & 1)] & 1)].m2 & 1)].m1 = (((4233044082 < sa14[0].m1) ^ sa14[((-155) & 1)].m2) * ((-0xffffffff) | (sa14[1].m1 | l23)));
    }
    /* This takes s13.m2 from 0 to the checked -1. */
    --s13.m2;
    if (g5 != 0) return 1;
    if (g6 != 0) return 2;
    if (g7 != 0) return 3;
    if (g8 != 0) return 4;
    if (g9 != 1) return 5;
    if (g10 != 0) return 6;
    if (a11[0] != 0.5) return 7;
    if (a11[1] != (-0.75)) return 8;
    if (s13.m1 != 0) return 9;
    if (s13.m2 != -1) return 10;
    if (s13.m3 != 0) return 11;
    if (sa14[0].m1 != 0) return 12;
    if (sa14[0].m2 != 0) return 13;
    if (sa14[0].m3 != 0) return 14;
    if (sa14[1].m1 != 0) return 15;
    if (sa14[1].m2 != 0) return 16;
    if (sa14[1].m3 != 0) return 17;
    if (n16 != -1) return 18;
    if (n17 != 1.0) return 19;
    return 0;
}
