/* A byte computed in WREG (a call's result, an expression) combined with a
   static variable: +, -, &, |, ^ over values that wrap past 255 and signed
   bytes, checked against the same sums taken in int.  A failure returns
   the number of the check. */

typedef unsigned char u8;
typedef signed char s8;

u8 a, b;
s8 sa, sb;

u8 twice(u8 x) { return x + x; }

int main(void)
{
    unsigned i, j;
    u8 r;
    s8 s;
    for (i = 0; i < 256; i += 7) {
        for (j = 0; j < 256; j += 13) {
            a = (u8)i;
            b = (u8)j;
            r = (u8)(a - 3) + b;
            if (r != (u8)(i - 3 + j)) return 1;
            r = (u8)(a << 1) & b;
            if (r != ((i << 1) & j & 0xFF)) return 2;
            r = (u8)(a >> 2) | b;
            if (r != ((i >> 2) | j)) return 3;
            r = (u8)(a + 0x55) ^ b;
            if (r != (u8)((i + 0x55) ^ j)) return 4;
            r = twice(a) + b;
            if (r != (u8)(2 * i + j)) return 5;
            sa = (s8)i;
            sb = (s8)j;
            s = (s8)(sa - 1) + sb;
            if (s != (s8)((s8)i - 1 + (s8)j)) return 6;
            r = (u8)(a + 9) - b;
            if (r != (u8)(i + 9 - j)) return 7;
            r = twice(a) - b;
            if (r != (u8)(2 * i - j)) return 8;
            s = (s8)(sa >> 1) - sb;
            if (s != (s8)(((s8)i >> 1) - (s8)j)) return 9;
        }
    }
    return 0;
}
