/* reduced from progfuzz seed 11055: a store through a pointer after a
   switch fall-through went wrong under /Ol- with the optimisers.
   main returns 0, or the number of the first check that failed. */
struct S5 { unsigned short m1; long m2; unsigned long m3; signed char m4; };
near short g6 = (short)0xb0ff;
near signed char a9[8] = {15, 7, 127, -57, 8, -105, -1, 22};
far short a10[2] = {25466, (short)0xcffe};
rom unsigned char t11[4] = {7, 8, 8, 1};
rom signed char t12[8] = {(signed char)0x80, -127, 90, 10, 15, 29, 1, 9};
near struct S5 s13;
far struct S5 sa14[4];
far short *p15;
int main(void)
{
    long l32 = -6;
    unsigned char k33 = 0;
    p15 = a10;
    for (k33 = 0; k33 < 1; k33++) {
        switch ((t12[1] & 15)) {
        case 0:
        case 1:
        case 2:
            (*p15)--;
        case 3:
            g6 <<= (sa14[((t11[3] | (-217)) & 3)].m1 & 15);
        case 4:
        case 5:
            *p15 = 0;
        case 6:
            break;
        }
    }
    p15[(a9[7] & 1)] = (unsigned short)t12[3];
    if (((2953751176 * l32) - (int)0.5)) {
        if (((7 <= (*(p15 + 0))) ^ (a10[1] & s13.m3))) {
        }
    }
    if (a10[0] != 10) return 1;
    return 0;
}
