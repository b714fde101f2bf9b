/* Fails to link under the four /Ol+ sets with the optimisers and the four
   without (every model, static locals): tavlink "error: no data memory left
   for the software stack in bank 0, which near pointers reach".  The eight
   /Ol- sets link and pass.  About 120 bytes of data in all: with static
   locals those of f21 and main join the globals, and the linker puts all of
   it, the far objects (g7, a10, sa14) and, under /Mc and /Ml, the default
   ones too, first-fit into bank 0 beside the math library's registers and
   the temporaries, while the other banks stay empty; it then finds nothing
   left for a software stack, which with static locals no function of the
   program uses.  Probably the linker placement fault of
   far-data-crowds-stack-bank (findings/oracle), met here under /Ol+.  Seed
   30025 fails the same way under the /Ol+ sets of /Ms and /Mm only.  The
   interpreter expects main to return 0 (the loop's break comes before the
   store through the out-of-range index, which never runs).
   Found by progfuzz (seed 60607, reduced by it). */
struct S5 { unsigned char m1; unsigned int m2; unsigned char m3; unsigned long m4; };
unsigned long g6;
far int g7 = 11;
unsigned int g8 = 33526;
near float a9[2] = {-2.5, -2.5};
far short a10[8] = {-9, 20490, (short)0x84dc, 32766, 10, 9, 0, -1};
near struct S5 s13;
far struct S5 sa14[4];
near float *p15;
unsigned char n16;
unsigned long n17;
unsigned long f21(unsigned short x18, unsigned int x19, unsigned int x20)
{
    short l22 = -6;
    float l23 = 0.5;
    unsigned long l24 = 11;
    unsigned char k26 = 0;
    for (k26 = 0; k26 < 1; k26++) {
        l24 = (unsigned char)l23;
    }
    return (unsigned int)(unsigned char)l22;
}
int main(void)
{
    static float l27 = 0.5;
    unsigned long la28[4] = {882707540, 416815446, 4294967295, 1};
    unsigned char k29 = 0;
    unsigned char k30 = 0;
    p15 = a9;
    if (169) {
        for (k29 = 0; k29 < 1; k29++) {
            break;
            sa14[g8].m1 -= ((unsigned short)2.0 ? (*(p15 + 1)) : g6);
            l27 -= 2;
        }
        k30 = 1;
        do {
            la28[3] = f21(255, 2, f21(65536, 2.5, 65536));
            if ((signed char)(unsigned char)f21(10, 0, 90u)) {
            }
        } while (--k30 != 0);
    } else {
        if (a10[4]) {
            *p15 = (unsigned char)f21(2.0, 2.0, 2);
        } else {
            ++sa14[(((sa14[3].m3 ? la28[3] : 2) | 1) & 3)].m3;
        }
    }
    if (g7 != 11) return 1;
    if (s13.m1 != 0) return 2;
    if (s13.m2 != 0) return 3;
    if (s13.m3 != 0) return 4;
    if (s13.m4 != 0) return 5;
    if (n16 != 0) return 6;
    if (n17 != 0) return 7;
    return 0;
}
