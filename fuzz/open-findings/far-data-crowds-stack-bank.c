/* Fails to link under Mc_Ol-_O, Ml_Ol-_O, Mc_Ol-_O- and Ml_Ol-_O- (the far-data
   models with automatic locals); the other twelve option sets build and pass.
   tavlink: "only 31 bytes of bank 0, which near pointers reach, are left for
   the software stack; functions with automatic variables need at least 32".
   The program has about 130 bytes of data: one near array whose address a
   near pointer takes (so the stack must share bank 0 with it), the rest far
   (the default of these models), which the linker also puts first-fit into
   bank 0 instead of a bank of its own, leaving the stack too little room.
   The interpreter expects main to return 0.  Found by progfuzz (seed 7068,
   reduced). */
struct S5 { unsigned short m1; float m2; unsigned long m3; signed char m4; };
far unsigned long g6 = 743357677;
far long g7;
far unsigned short g8;
unsigned long g9 = 2915733608;
unsigned long g10 = 4294967294;
unsigned long a11[2] = {20, 18};
near float a12[4];
rom unsigned int t13[8] = {22044, 0, 20, 8, 65535, 20, 58378, 2};
struct S5 s15;
far struct S5 sa16[4];
rom unsigned int *p17;
near float *p18;
unsigned long *p19;
signed char (*fp42)(void);
unsigned long n20;
unsigned int n21;
signed char f30(void)
{
    return 2;
}
signed char f36(void)
{
    int l37 = 32767;
    return (signed char)l37;
}
int main(void)
{
    static int la47[2] = {25096, 5243};
    p17 = t13;
    p18 = a12;
    p19 = a11;
    fp42 = f30;
    sa16[(la47[1] & 3)].m1 ^= *(p19 + (g6 & 1));
    *(p18 + 2) = (t13[2] + ((t13[6] ? 2 : 14969L) != 2));
    if (g7 != 0) return 1;
    if (g8 != 0) return 2;
    if (g9 != 2915733608) return 3;
    if (g10 != 4294967294) return 4;
    if (s15.m1 != 0) return 5;
    if (s15.m2 != 0.0) return 6;
    if (s15.m3 != 0) return 7;
    if (s15.m4 != 0) return 8;
    if (n20 != 0) return 9;
    if (n21 != 0) return 10;
    return 0;
}
