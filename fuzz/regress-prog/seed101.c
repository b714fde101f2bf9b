/* progfuzz seed 101 without chainassign,floatcall,floatcond,negconst,romcharcmp,romfloat,sshr,wideswitch
   exec-options: *_Ol-_*
   main returns 0, or the number of the first check that failed. */
struct S3 { long m1; short m2; };
signed char g4 = -1;
far float g5 = -64.0;
near long g6;
near unsigned int a7[2] = {59526, 65535};
unsigned short a8[4] = {1, 53905, 36043, 15177};
rom unsigned int t9[4] = {40689, 12, 0, 63000};
near struct S3 s10;
far struct S3 sa11[2];
unsigned short *p12;
unsigned short *p13;
far struct S3 *p14;
near unsigned int *p15;
unsigned char n16;
int n17;
/* r29 recurses x27 times, XORing x28 with 3 and adding x27 at each level. For example, r29(1, 0) =
   r29(0, 3) + 1 = 4, and r29(3, 0xa74) = 0xa77 + 3 + 2 + 1 = 0xa7d. */
unsigned int r29(unsigned char x27, unsigned int x28)
{
    if ((x27 == 0)) {
        return x28;
    }
    return (r29((x27 - 1), (x28 ^ 3)) + x27);
}
int main(void)
{
    unsigned char l30 = 8;
    unsigned int la32[2] = {6, 21564};
    unsigned char k33 = 0;
    p12 = a8;
    p13 = a8;
    p14 = sa11;
    p15 = &a7[0];
    /* 57 >> 3 is 7, but t9[3] (63000) is not below a8[2] (36043), so the selector is 0 and default
       runs. */
    switch ((((unsigned char)57 >> 3) * (t9[3] < p13[2]))) {
    case 11:
        break;
    case 12:
    default:
        for (k33 = 0; k33 < 4; k33++) {
            p15 = p15;
            la32[(l30 & 1)] = r29((s10.m1 & 3), (unsigned char)a7[1]);
            /* The difference is 0, but the nested r29 gives 0xa7d, which is nonzero, so the loop
               breaks on its first pass after storing r29(0, 255) = 255 in la32[0]. */
            if (((p14[1].m1 - p14[0].m2) || r29((sa11[1].m1 & 3), r29((207 & 3), 0xa74)))) {
                break;
            }
        }
        break;
    case 13:
        break;
    case 14:
        p13 = &a8[0];
    }
    (p14 + 0)->m1 = (((unsigned int)p12[1] % 0x10) + 104);
    /* p14->m1 is 105 here ((53905 % 16) + 104), so the sum is shifted by 9 and the result is even,
       giving index 0; r29(1, 0) = 4 is ORed into sa11[0].m2, the checked 4. */
    sa11[(((a7[0] + p15[0]) >> (p14->m1 & 15)) & 1)].m2 |= r29((p14[0].m1 & 3), s10.m1);
    if (g4 != -1) return 1;
    if (g5 != (-64.0)) return 2;
    if (g6 != 0) return 3;
    if (a7[0] != 59526) return 4;
    if (a7[1] != 65535) return 5;
    if (a8[0] != 1) return 6;
    if (a8[1] != 53905) return 7;
    if (a8[2] != 36043) return 8;
    if (a8[3] != 15177) return 9;
    if (s10.m1 != 0) return 10;
    if (s10.m2 != 0) return 11;
    if (sa11[0].m1 != 105) return 12;
    if (sa11[0].m2 != 4) return 13;
    if (sa11[1].m1 != 0) return 14;
    if (sa11[1].m2 != 0) return 15;
    if (n16 != 0) return 16;
    if (n17 != 0) return 17;
    return 0;
}
