/* Fails to link under the eight /Ol- sets (every model, optimisers on and
   off); the /Ol+ sets build and pass.  tavlink: "only 24 bytes of bank 0,
   which near pointers reach, are left for the software stack; functions
   with automatic variables need at least 32".  About 180 bytes of data in
   all: near objects whose addresses near pointers take (so the stack must
   go to bank 0), and far ones (sa14, 64 bytes; g8, g10) that the linker
   also puts first-fit into bank 0, where a second bank would leave the
   stack room.  See far-data-crowds-stack-bank.c for the same under the
   far-data models only.  The interpreter expects main to return 0 (sa14[0]
   is zero, so the switch takes case 0 and breaks; the other cases, which
   use the unset p17 and p18, never run).  Found by progfuzz (seeds 13017
   and 13046, reduced by it). */
struct S5 { long m1; long m2; long m3; long m4; };
near signed char g6;
near unsigned int g7;
far long g8;
near unsigned int g9;
far unsigned long g10;
near unsigned int a11[8] = {65535, 9, 2, 37895, 5, 65534, 1, 11};
rom int t12[4] = {23326, 25145, -1, (int)0xe268};
near struct S5 s13;
far struct S5 sa14[4];
near unsigned int *p15;
far struct S5 *p17;
far struct S5 *p18;
rom int *p19;
unsigned short (*fp41)(void);
unsigned char n20;
unsigned long n21;
unsigned short f32(void)
{
    return (unsigned char)(*(p19 + 0));
}
unsigned short f36(void)
{
    float l37 = -64.0;
    return (long)l37;
}
int main(void)
{
    p15 = a11;
    fp41 = f32;
    switch ((unsigned char)sa14[0].m1) {
    case 0:
    case 3:
        break;
    default:
    case 4:
        *p15 /= t12[p17[0].m4];
    case 6:
        p18[3].m4 *= 2054L;
    }
    if (g6 != 0) return 1;
    if (g7 != 0) return 2;
    if (g8 != 0) return 3;
    if (g9 != 0) return 4;
    if (g10 != 0) return 5;
    if (s13.m1 != 0) return 6;
    if (s13.m2 != 0) return 7;
    if (s13.m3 != 0) return 8;
    if (s13.m4 != 0) return 9;
    if (n20 != 0) return 10;
    if (n21 != 0) return 11;
    return 0;
}
