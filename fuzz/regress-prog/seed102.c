/* progfuzz seed 102 without chainassign,floatcall,floatcond,negconst,romcharcmp,romfloat,sshr,wideswitch
   main returns 0, or the number of the first check that failed. */
struct S3 { unsigned long m1; short m2; };
near unsigned char g4;
far short g5;
far int g6;
near float a7[2];
unsigned long a8[2] = {10, 3131599183};
rom int t9[8] = {12689, (int)0xba5d, 13, -8, 0, 5, 2, (int)0xb635};
near struct S3 s10;
near struct S3 sa11[2];
unsigned long *p12;
unsigned long *p13;
rom int *p14;
rom int *p15;
near struct S3 *p16;
near struct S3 *p17;
unsigned long n18;
float n19;
int main(void)
{
    float l36 = 1000.5;
    unsigned char k40 = 0;
    p12 = a8;
    p13 = a8;
    p14 = t9;
    p15 = &t9[0];
    p16 = sa11;
    p17 = sa11;
    for (k40 = 0; k40 < 1; k40++) {
        /* p17[0].m2 is 0, so the divisor is 1 and any value % 1 is 0; the test is false and l36
           stays 1000.5. */
        if ((((*(p14 + 7)) % (p17[0].m2 | 1)) == 40493)) {
            l36--;
        }
        /* s10.m1 is 0, so || evaluates n19++, which yields 0 and leaves n19 at 1, the value
           checked. p12[1] <= 0 is false and 0 >= 10 is false, so g5 is 0. */
        g5 = ((p12[1] <= (s10.m1 || (n19++))) >= p13[0]);
    }
    *p13 = ((((unsigned int)(*(p15 + (3 & 7))) >> 4) >= (unsigned long)l36) & (p12[(0x64 & 1)] >> 12));
    /* a8[0] is 0 because the store above ANDs with a8[0] >> 12, that is 10 >> 12 = 0. */
    if (g4 != 0) return 1;
    if (g5 != 0) return 2;
    if (g6 != 0) return 3;
    if (a7[0] != 0.0) return 4;
    if (a7[1] != 0.0) return 5;
    if (a8[0] != 0) return 6;
    if (a8[1] != 3131599183) return 7;
    if (s10.m1 != 0) return 8;
    if (s10.m2 != 0) return 9;
    if (sa11[0].m1 != 0) return 10;
    if (sa11[0].m2 != 0) return 11;
    if (sa11[1].m1 != 0) return 12;
    if (sa11[1].m2 != 0) return 13;
    if (n18 != 0) return 14;
    if (n19 != 1.0) return 15;
    return 0;
}
