/* An assignment whose value is converted for an enclosing assignment:
   m = (g = x) stores x into g as well as into m, for every widening and
   narrowing of the inner value, with g near, far, automatic (static locals
   or the stack by the option set), a structure member or reached through a
   pointer, and x read at a constant or a computed index.  A failure returns the number of
   the check. */

far short g4;
near int a7[4] = {2, 5, 20, 1};
near signed char sc[3] = {-3, 9, -100};
far unsigned char uc[3] = {7, 200, 1};
long la[2] = {70000, -5};
unsigned char k = 2;
long m1;
int m2;
unsigned int m3;
float mf;
signed char m4;
near unsigned char n8;
far signed char f8;
near int n16;
far long f32;
struct rec { char c; int i; long l; } rs;

int main(void)
{
    short l16;
    signed char l8;
    long l32;
    short *p16 = &l16;
    far signed char *pf8 = &f8;

    m1 = (g4 = a7[k]);
    if (m1 != 20) return 1;
    if (g4 != 20) return 2;
    m2 = (f8 = sc[k]);
    if (m2 != -100) return 3;
    if (f8 != -100) return 4;
    m1 = (n8 = uc[k - 1]);
    if (m1 != 200) return 5;
    if (n8 != 200) return 6;
    m3 = (l8 = sc[k - 2]);
    if (m3 != 0xfffd) return 7;
    if (l8 != -3) return 8;
    m1 = (l16 = a7[k - 1]);
    if (m1 != 5) return 9;
    if (l16 != 5) return 10;
    mf = (n16 = a7[k]);
    if (mf != 20.0) return 11;
    if (n16 != 20) return 12;
    m4 = (f32 = la[k - 2]);
    if (m4 != 0x70) return 13;
    if (f32 != 70000) return 14;
    m2 = (l32 = la[k - 1]);
    if (m2 != -5) return 15;
    if (l32 != -5) return 16;
    m1 = (*p16 = a7[k + 1]);
    if (m1 != 1) return 17;
    if (l16 != 1) return 18;
    m2 = (*pf8 = sc[k - 1]);
    if (m2 != 9) return 19;
    if (f8 != 9) return 20;
    m1 = (rs.i = a7[k]);
    if (m1 != 20) return 21;
    if (rs.i != 20) return 22;
    mf = (rs.c = sc[k]);
    if (mf != -100.0) return 23;
    if (rs.c != -100) return 24;
    m2 = (rs.l = la[k - 2]);
    if (m2 != 4464) return 25;
    if (rs.l != 70000) return 26;
    m1 = (g4 = a7[1]);
    if (m1 != 5) return 27;
    if (g4 != 5) return 28;
    m2 = (n8 = uc[1]);
    if (m2 != 200) return 29;
    if (n8 != 200) return 30;
    mf = (l16 = a7[3]);
    if (mf != 1.0) return 31;
    if (l16 != 1) return 32;
    m1 = (*pf8 = sc[0]);
    if (m1 != -3) return 33;
    if (f8 != -3) return 34;
    m4 = (rs.i = a7[2]);
    if (m4 != 20) return 35;
    if (rs.i != 20) return 36;
    return 0;
}
