/* Fails under Mc_Ol-_O, Mc_Ol-_O- and Ml_Ol-_O- (far data, automatic locals);
   the other thirteen sets pass.  main returns 2: a10[0] is not 4294967295.
   What the interpreter computes for the last statement: p16[1] is 1.25,
   0 + 1.25 <= t12[1] (14) is 1 (a signed char); p15[1] & 1 is 1, so
   p15[1] is a10[1], 4294967295; 1 | 4294967295 is 4294967295 (unsigned
   long), stored through p15 into a10[0].  The same statement alone, with
   the same globals, passes everywhere: the fault needs the rest of main
   (automatic locals and the calls before it).  The two switch statements
   on 4294967295 take their default both as a whole value and as its low
   byte, so they do not depend on how a wide switch value is compared.
   Found by progfuzz (seed 15022, reduced by it). */
struct S4 { float m1; float m2; short m3; };
far int g5 = (int)0xd9ba;
near float g6 = -0.75;
unsigned short g8 = 18;
float a9[4] = {-2.5, 1.25, -0.75, -0.75};
near unsigned long a10[2] = {987177458, 4294967295};
rom int t11[8] = {32767, 3, 10826, -5, 15, 10, 11, (int)0xb57b};
rom unsigned char t12[8] = {0, 14, 164, 115, 10, 107, 198, 254};
struct S4 s13;
struct S4 sa14[4];
near unsigned long *p15;
float *p16;
signed char (*fp39)(int, unsigned long, unsigned long);
unsigned char n17;
unsigned int n18;
short f20(signed char x19)
{
    unsigned int l21 = 3;
    short l23 = (short)0xb833;
    long l24 = 706366000;
    if (((60619 | l21) << 12)) {
        switch (((short)(t11[3] ? 40198 : l23) & 255)) {
        case 183:
            break;
        }
    }
    l24 = 51;
    return 29989;
}
signed char f28(int x25, unsigned long x26, unsigned long x27)
{
    long l29 = 2147483646;
    signed char l31 = 6;
    l29 = 2;
    l31++;
    return (2 % x26);
}
signed char f33(int x34, unsigned long x35, unsigned long x36)
{
    int l37 = 2876;
    int l38 = 17;
    l37 = (int)f28(2, 17, l38);
    return 2;
}
int main(void)
{
    float l44 = 1.25;
    short l45 = (short)0x8001;
    int la47[4] = {12954, (int)0x8000, (int)0xc6bc, 3};
    unsigned char k48 = 0;
    unsigned char k49 = 0;
    p15 = &a10[0];
    p16 = a9;
    fp39 = f28;
    k48 = 1;
    while (k48-- != 0) {
    }
    k49 = 1;
    while (k49-- != 0) {
        switch (4294967295) {
        default:
        case 224:
            la47[2] %= 2;
        }
    }
    g5 = a10[((s13.m3 ? (long)2.0 : 2) & 1)];
    if ((short)(a10[0] <= l44)) {
        la47[3] = l45;
    }
    g8 = ((p16[0] ? 4294967295 : 120) != f20(f33(2.5, 0, 0)));
    switch (4294967295) {
    case 36:
        a9[2] = (signed char)(a9[0] / 1794866932);
    default:
        p16 = p16;
    }
    *p15 = (((0 + (*(p16 + 1))) <= t12[1]) | p15[(p15[1] & 1)]);
    if (a10[0] != 4294967295) return 2;
    return 0;
}
