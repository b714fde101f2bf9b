/* Floating point with operands of every kind: computed arguments (a sum, a
   product, a converted integer, a call's result, a conditional) passed to
   float parameters; floats in program memory (a table read by a variable
   or constant index, a single constant, through a pointer) as operands of
   arithmetic, comparisons and conversions; integer conversions of a call's
   float result and of a float conditional; and operations whose right
   operand is a call.  The values are exact in single precision.  A
   failure returns the number of the check. */

float id(float x)
{
    return x;
}

float twice(float x)
{
    return x * 2.0;
}

/* The second parameter carries the check: the first is passed too. */
float second(float a, float b)
{
    if (a != 1.0)
        return -1.0;
    return b;
}

float diff(float a, float b)
{
    return a - b;
}

rom float coeff[4] = {1.5, 2.0, -4.0, 0.0};
rom float rk = 2.5;

volatile float vx = 2.5;
volatile float vy = 4.0;
volatile int vi = 7;
volatile long vl = -100000;
volatile signed char vc = -3;
volatile unsigned char vu = 200;
volatile unsigned char vn = 1;
volatile unsigned char vsel = 1;

int main(void)
{
    float x = vx, y = vy, r, g;
    int i = vi;
    long l = vl;
    signed char c = vc;
    unsigned char u = vu, n = vn, sel = vsel;
    rom float *rp;
    int ir;
    long lr;
    signed char cr;
    unsigned ur;

    /* Computed arguments: each call first passes another value, so that
       a value not stored leaves the previous one. */
    id(1.0);
    if (id(x + 40.0) != 42.5)
        return 1;
    id(1.0);
    if (id(i) != 7.0)
        return 2;
    id(1.0);
    if (id(x * y) != 10.0)
        return 3;
    id(1.0);
    if (id(l) != -100000.0)
        return 4;
    id(1.0);
    if (id(c) != -3.0)
        return 5;
    id(1.0);
    if (id(u) != 200.0)
        return 6;
    id(1.0);
    if (id(twice(x)) != 5.0)
        return 7;
    id(1.0);
    if (id(sel ? x : y) != 2.5)
        return 8;
    id(1.0);
    if (id(x - y) != -1.5)
        return 9;
    id(1.0);
    if (id(x / y) != 0.625)
        return 10;
    second(1.0, 1.0);
    if (second(1.0, x + 1.0) != 3.5)
        return 11;
    second(1.0, 1.0);
    if (second(1.0, i) != 7.0)
        return 12;
    if (second(y - 3.0, x * 2.0) != 5.0)
        return 13;
    if (diff(i, c) != 10.0)
        return 14;

    /* Floats in program memory. */
    if (x + coeff[n] != 4.5)
        return 20;
    if (coeff[n] + x != 4.5)
        return 21;
    if (y - coeff[2] != 8.0)
        return 22;
    if (coeff[n] * coeff[2] != -8.0)
        return 23;
    if (y / coeff[n] != 2.0)
        return 24;
    if (x < coeff[n])
        return 25;
    if (!(coeff[n] < x))
        return 26;
    if (coeff[n] != 2.0)
        return 27;
    if (!(coeff[0] == 1.5))
        return 28;
    if (x + rk != 5.0)
        return 29;
    if (rk > x)
        return 30;
    rp = &coeff[2];
    if (*rp * x != -10.0)
        return 31;
    ir = coeff[2];
    if (ir != -4)
        return 32;
    r = coeff[n];
    if (r != 2.0)
        return 33;
    if (twice(coeff[n]) != 4.0)
        return 34;
    if (coeff[3])
        return 35;
    if (!coeff[n])
        return 36;
    lr = coeff[2] * 1000.0;
    if (lr != -4000)
        return 37;
    r = rk;
    if (r != 2.5)
        return 38;

    /* Integer conversions of a call's result and of a float conditional. */
    ir = twice(x);
    if (ir != 5)
        return 40;
    lr = twice(y);
    if (lr != 8)
        return 41;
    cr = twice(-x);
    if (cr != -5)
        return 42;
    ur = twice(y);
    if (ur != 8)
        return 43;
    ir = sel ? x : y;
    if (ir != 2)
        return 44;
    lr = sel ? y : x;
    if (lr != 4)
        return 45;
    if ((int)twice(x) + 1 != 6)
        return 46;

    /* A call as the right operand. */
    g = 12.0;
    if (g / twice(y) != 1.5)
        return 50;
    if (twice(x) * twice(y) != 40.0)
        return 51;
    if (g - twice(x) != 7.0)
        return 52;
    if (g + twice(x) != 17.0)
        return 53;
    if (g < twice(x))
        return 54;
    r = y * twice(x);
    if (r != 20.0)
        return 55;
    if (twice(x) / twice(y) != 0.625)
        return 56;
    return 0;
}
