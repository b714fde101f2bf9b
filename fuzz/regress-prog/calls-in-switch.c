/* reduced from progfuzz seed 11027: calls in and around a switch gave a
   wrong result or a fault under /Ol- with the optimisers (the jump table's
   page).
   main returns 0, or the number of the first check that failed. */
struct S3 { signed char m1; unsigned char m2; };
far unsigned long g6 = 17;
near short a7[4] = {0, 32766, -10, (short)0xf8db};
rom unsigned long t8[4] = {18, 2, 1, 19};
rom signed char t9[4] = {10, 8, (signed char)0x80, 55};
struct S3 sa11[2];
struct S3 *p12;
unsigned char f16(unsigned short x15)
{
    long l17 = 7;
    unsigned char k18 = 0;
    /* t9[2] is nonzero, so && gives 1 for any nonzero x15 and 0 for zero. Only case 0 or case 1
       can be chosen, and case 0 falls into case 1's break, so the cases from 2 on and default are
       never reached. */
    switch (((t9[2] && x15) & 15)) {
    case 0:
        switch ((x15 & 255)) {
        case 31:
        case 32:
        case 33:
            x15 = 2;
            break;
        case 34:
        case 35:
            l17 = 88;
        case 36:
            x15 = x15;
            break;
        case 37:
            if (x15) {
                x15 /= ((((unsigned long)l17 >> 2) || l17) | 1);
                l17 = (l17 - (28484u ^ x15));
            } else {
                l17 = (x15 || ((0x85u && l17) ? (int)(float)3742291187 : (t9[2] % (x15 | 1))));
                if (l17) {
                    x15 = ((x15 != 0x7eL) >= (t9[(x15 & 3)] + ((unsigned long)l17 >> 28)));
                }
            }
        }
    case 1:
        break;
    case 2:
        for (k18 = 0; k18 < 1; k18++) {
            l17 = (l17 & t8[2]);
        }
    case 3:
        if (41) {
            if (l17) {
                l17 = ((t9[t9[2]] != l17) | 50376);
            }
            x15 &= ((x15 % (t8[2] | 1)) + l17);
        }
    case 4:
    case 5:
    case 6:
        break;
    case 7:
        x15 -= ((l17 < x15) % (x15 | 1));
    default:
        x15 = ((t8[2] || l17) == l17);
    case 8:
        if (((x15 & 0x57) && (l17 + x15))) {
            x15 = (unsigned long)l17;
        } else {
            l17 &= 0x57;
        }
    case 9:
        l17 = (x15 || x15);
    }
    /* The shift count is l17's own low five bits; on the path main takes, l17 is still 7, so it
       becomes 7 << 7 = 896. */
    l17 <<= (l17 & 31);
    if (l17) {
        if (x15) {
            l17 += x15;
        } else {
            x15 = ((unsigned int)(int)x15 >> 8);
        }
    }
    /* The long is cut to unsigned char on return; for main's first call, 896 + 47256 = 48152,
       whose low byte is 24. */
    return l17;
}
int main(void)
{
    unsigned char k22 = 0;
    p12 = sa11;
    k22 = 1;
    do {
        /* 52869272 becomes 47256 as an unsigned short, which is nonzero, so f16 takes case 1 and
           returns 24. The break then leaves the loop at once, so the later calls to f16 never run. */
        if (f16(52869272u)) {
            break;
        }
        switch (f16(2)) {
        default:
            /* The element written is a7[0], since 84 & 3 is 0. */
            a7[(84 & 3)] = !f16(12);
        }
    } while (--k22 != 0);
    /* a7[0] keeps its initial 0 because the first call's break skips the store in the loop. */
    if (a7[0] != 0) return 2;
    return 0;
}
