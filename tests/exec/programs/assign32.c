/* Values of assignments and of increments and decrements of 24- and 32-bit
   objects (long, float, rom pointers) used further: chained assignments
   (a = b = c) and assignments inside expressions, with the objects static
   or automatic by the option set.  A failure returns the number of the
   check. */

volatile long vl = 5;
volatile float vf = 2.0;
volatile int vi = 300;
volatile char vc = -4;
rom char rt[4] = {1, 2, 3, 4};
long gl;
float gf;

int main(void)
{
    long a, b, c = vl;
    float fa, fb, fc = vf;
    int ia, ib, ic = vi;
    char ca, cb, cc = vc;
    rom char *pa, *pb, *pc = &rt[2];

    /* Chained assignments, every width. */
    a = b = 0;
    if (a != 0 || b != 0)
        return 1;
    a = b = c;
    if (a != 5 || b != 5)
        return 2;
    fa = fb = 0;
    if (fa != 0.0 || fb != 0.0)
        return 3;
    fa = fb = fc;
    if (fa != 2.0 || fb != 2.0)
        return 4;
    ia = ib = ic;
    if (ia != 300 || ib != 300)
        return 5;
    ca = cb = cc;
    if (ca != -4 || cb != -4)
        return 6;
    pa = pb = pc;
    if (*pa != 3 || *pb != 3)
        return 7;
    gl = b = c + 1;
    if (gl != 6 || b != 6)
        return 8;
    a = (b = c) + 1;
    if (a != 6 || b != 5)
        return 9;
    gf = fb = fc * 2.0;
    if (gf != 4.0 || fb != 4.0)
        return 10;
    fa = (fb = fc) + 1.0;
    if (fa != 3.0 || fb != 2.0)
        return 11;
    a = b = 70000;
    if (a != 70000 || b != 70000)
        return 12;
    fa = fb = 1.5;
    if (fa != 1.5 || fb != 1.5)
        return 13;
    a = b = gl;
    if (a != 6 || b != 6)
        return 14;
    fa = fb = gf;
    if (fa != 4.0 || fb != 4.0)
        return 15;
    return 0;
}
