/* progfuzz seed 105 without chainassign,floatcall,floatcond,negconst,romcharcmp,romfloat,sshr,wideswitch
   main returns 0, or the number of the first check that failed. */
struct S3 { short m1; unsigned short m2; };
unsigned long g4;
near unsigned long g5 = 2;
int g6;
far signed char g7;
unsigned long a8[2] = {0, 1};
unsigned short a9[4] = {5, 11, 3, 5611};
rom unsigned int t10[8] = {13, 64053, 1, 59804, 10, 62959, 13, 55155};
far struct S3 s11;
struct S3 sa12[4];
struct S3 *p13;
struct S3 *p14;
int n15;
float n16;
/* l21 and the changes to x17 do not reach the result. When the outer test holds, x19 becomes l22,
   32766, which returns as unsigned char 254 (32766 - 127 * 256); otherwise x19 returns truncated. */
unsigned char f20(unsigned char x17, unsigned int x18, int x19)
{
    float l21 = -64.0;
    short l22 = 32766;
    l21 = ((x18 && (125 != x18)) & l22);
    /* For main's call, x17 is 0 and 3 / 59805 is 0, so this is 32766, which is nonzero. */
    if (((x17 ^ l22) ^ (x18 / (t10[3] | 1)))) {
        if (((x19 / 41) || (t10[0] | x17))) {
            x17 = ((unsigned int)l22 >> (x19 & 15));
            --x17;
        }
        x19 = l22;
    }
    return x19;
}
int main(void)
{
    static int l29 = (int)0xdf9e;
    unsigned char k30 = 0;
    unsigned char k31 = 0;
    p13 = &sa12[0];
    p14 = &sa12[0];
    /* sa12[2].m2 is zero-initialised, so this block is skipped. */
    if (p14[2].m2) {
        a8[(s11.m1 & 1)]++;
        p14->m1 = !t10[(((p14 + 3)->m2 >> (180L & 15)) & 7)];
    }
    /* This gives a9[0] = 5 & 254 = 4, the checked value. */
    a9[0] &= f20(sa12[3].m2, a9[2], l29);
    /* g6 is 0, so the index is 158 & 7 = 6 and t10[6] is 13; 13 & 15 selects no case and default
       runs. */
    switch (((unsigned char)t10[((g6 ? p13->m1 : 158) & 7)] & 15)) {
    case 0:
        k30 = 1;
        do {
            a8[(((g4 - 115u) ? t10[(395908910 & 7)] : a9[(t10[1] & 3)]) & 1)] ^= t10[(46 & 7)];
            sa12[0].m2 = f20(f20(p14[2].m1, t10[5], 26u), l29, (g4 >> 6));
            if (105uL) {
                break;
            }
        } while (--k30 != 0);
        break;
    case 1:
        break;
    case 2:
        k31 = 2;
        do {
            p14->m2 <<= ((p13->m2 & (t10[3] + 251)) & 15);
        } while (--k31 != 0);
        break;
    case 3:
        ++sa12[(a8[(t10[0] & 1)] & 3)].m1;
        break;
    case 4:
        p14[(((p14 + ((s11.m2 >> (167 & 15)) & 3)) > (p14 + (g7 & 3))) & 3)].m1 = (((4294967295 - (p14 + 0)->m2) >> 25) & (t10[4] <= a8[1]));
        break;
    case 5:
        (p13 + (((g5 || 0x42) ? 0x28 : t10[(a9[0] & 7)]) & 3))->m1 /= 27304;
        break;
    case 6:
        break;
    case 7:
        break;
    default:
        /* This sets sa12[0].m2 through p13 to t10[5], 62959; it is the only element of sa12 that
           changes. */
        p13[0].m2 = t10[5];
        break;
    case 8:
        break;
    }
    /* Every global except a9[0] and sa12[0].m2 keeps its initial value on this path. */
    if (g4 != 0) return 1;
    if (g5 != 2) return 2;
    if (g6 != 0) return 3;
    if (g7 != 0) return 4;
    if (a8[0] != 0) return 5;
    if (a8[1] != 1) return 6;
    if (a9[0] != 4) return 7;
    if (a9[1] != 11) return 8;
    if (a9[2] != 3) return 9;
    if (a9[3] != 5611) return 10;
    if (s11.m1 != 0) return 11;
    if (s11.m2 != 0) return 12;
    if (sa12[0].m1 != 0) return 13;
    if (sa12[0].m2 != 62959) return 14;
    if (sa12[1].m1 != 0) return 15;
    if (sa12[1].m2 != 0) return 16;
    if (sa12[2].m1 != 0) return 17;
    if (sa12[2].m2 != 0) return 18;
    if (sa12[3].m1 != 0) return 19;
    if (sa12[3].m2 != 0) return 20;
    if (n15 != 0) return 21;
    if (n16 != 0.0) return 22;
    return 0;
}
