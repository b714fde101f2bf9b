/* Values of assignments and of increments and decrements of 24- and 32-bit
   objects (long, float, rom pointers) used further: chained assignments
   (a = b = c), assignments inside expressions and comparisons, and steps of
   longs (locals, through pointers, by index, in a structure), with the
   objects static or automatic by the option set.  A failure returns the
   number of the check. */

volatile long vl = 5;
volatile float vf = 2.0;
volatile int vi = 300;
volatile char vc = -4;
rom char rt[4] = {1, 2, 3, 4};
long gl;
float gf;
unsigned long gp[3] = {10, 20, 30};
struct rec { char tag; long n; } grec = {1, 100};

/* The value of an assignment to a parameter or local, compared. */
unsigned char isnz(long g)
{
    long l;
    return (l = g) != 0;
}

long pass(long v)
{
    return v;
}

/* Steps of 32-bit objects whose values are used: locals (static or on the
   stack), through near and far pointers, by index, in a structure. */
unsigned char steps(void)
{
    unsigned long u = 7, r, *p = &gp[1];
    long l = -3, y;
    unsigned char i = 2;
    struct rec *s = &grec;

    r = u++;
    if (r != 7 || u != 8)
        return 20;
    r = ++u;
    if (r != 9 || u != 9)
        return 21;
    r = u--;
    if (r != 9 || u != 8)
        return 22;
    r = --u;
    if (r != 7 || u != 7)
        return 23;
    y = l++;
    if (y != -3 || l != -2)
        return 24;
    y = --l;
    if (y != -3 || l != -3)
        return 25;
    r = (*p)++;
    if (r != 20 || gp[1] != 21)
        return 26;
    r = --*p;
    if (r != 20 || gp[1] != 20)
        return 27;
    r = ++*p;
    if (r != 21 || gp[1] != 21)
        return 28;
    r = (*p)--;
    if (r != 21 || gp[1] != 20)
        return 29;
    r = gp[i]++;
    if (r != 30 || gp[2] != 31)
        return 30;
    r = --gp[i];
    if (r != 30 || gp[2] != 30)
        return 31;
    y = s->n++;
    if (y != 100 || grec.n != 101)
        return 32;
    y = --s->n;
    if (y != 100 || grec.n != 100)
        return 33;
    if (l++ != -3 || l != -2)
        return 34;
    if (pass(l--) != -2 || l != -3)
        return 35;
    y = u++ + 1;
    if (y != 8 || u != 8)
        return 36;
    return 0;
}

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
    if (!isnz(70000) || isnz(0))
        return 16;
    if ((a = c) != 5)
        return 17;
    if ((fa = fc) != 2.0)
        return 18;
    return steps();
}
