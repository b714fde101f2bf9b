/* Floating point beyond the four operations: increments and decrements and
   their values, comparisons of computed operands, the test against zero,
   conversions of computed integers, floats passed to and returned from
   functions (a returned constant among them), and nested library calls.
   The values are exact in single precision.  A failure returns the number
   of the check. */

float half(float x)
{
    return x * 0.5;
}

float three(void)
{
    return 3.0;
}

float minus_two(void)
{
    return -2.0;
}

float zero(void)
{
    return 0.0;
}

float fa[2];

unsigned char is_zero(float x)
{
    return !x;
}

int main(void)
{
    float a, b, c, r;
    unsigned char u;
    int w;
    long l;
    unsigned long ul;
    float *fp;

    a = 2.5;
    r = a++;
    if (r != 2.5) return 1;
    if (a != 3.5) return 2;
    r = ++a;
    if (r != 4.5 || a != 4.5) return 3;
    r = a--;
    if (r != 4.5 || a != 3.5) return 4;
    r = --a;
    if (r != 2.5 || a != 2.5) return 5;
    a++;
    if (a != 3.5) return 6;

    b = 4.0;
    c = 0.25;
    /* Both operands computed by the library. */
    r = (a * 2.0) + (b * c);
    if (r != 8.0) return 11;
    r = (b * c) - (a * 2.0);
    if (r != -6.0) return 12;
    r = (a + 0.5) / (b * c);
    if (r != 4.0) return 13;
    if (a * 2.0 < b * c) return 14;
    if (!(b * c < a)) return 15;
    if (a + 1.0 != 4.5) return 16;

    if (!is_zero(0.0)) return 21;
    if (!is_zero(-0.0)) return 22;
    if (is_zero(1e-30)) return 23;
    if (!a) return 24;

    /* A float used as a condition is tested as a number: -0.0 is false. */
    c = -0.0;
    u = 0;
    if (!c) u = 1;
    if (u != 1) return 25;
    if (c) return 26;
    u = c && a;
    if (u) return 27;
    u = c || a;
    if (!u) return 28;
    u = a && c;
    if (u) return 29;
    u = 0;
    do { u++; } while (c);
    if (u != 1) return 30;
    u = c ? 5 : 6;
    if (u != 6) return 36;
    while (c) return 37;

    /* A NaN is unordered: every ordering and == are false, != is true,
       also when the test is negated or jumps the other way. */
    c = 0.0;
    c = c / c;
    if (c < a) return 51;
    if (c >= a) return 52;
    if (!(c != c)) return 53;
    if (c == c) return 54;
    u = 1;
    if (!(c <= a)) u = 0;
    if (u) return 55;
    u = c > a;
    if (u) return 56;
    u = !(c > a);
    if (!u) return 57;
    while (c < a) return 58;
    u = 0;
    do { u++; } while (!(c >= a) && u < 3);
    if (u != 3) return 59;

    if (three() != 3.0) return 31;
    if (minus_two() != -2.0) return 32;
    if (zero() != 0.0) return 33;
    if (half(three()) != 1.5) return 34;
    if (half(half(b)) != 1.0) return 35;

    u = 250;
    r = u + 5;          /* computed in 8 bits: 255 */
    if (r != 255.0) return 41;
    w = -1000;
    r = w * 3;
    if (r != -3000.0) return 42;
    ul = 4000000000UL;
    r = ul;
    if (r != 4000000000.0) return 43;
    l = -123456L;
    r = l;
    if (r != -123456.0) return 44;
    r = 255.75;
    u = r;
    if (u != 255) return 45;
    r = -2.5;
    w = r * 1000.0;
    if (w != -2500) return 46;
    r = 3000000000.0;
    ul = r;
    if (ul != 3000000000UL) return 47;
    r = -65536.5;
    l = r;
    if (l != -65536L) return 48;

    /* Steps through a pointer, and of an indexed element, whose value is
       used. */
    fa[1] = 1.5;
    fp = &fa[1];
    r = ++*fp;
    if (r != 2.5 || fa[1] != 2.5) return 61;
    r = --*fp;
    if (r != 1.5 || fa[1] != 1.5) return 62;
    r = (*fp)++;
    if (r != 1.5 || fa[1] != 2.5) return 63;
    u = 1;
    r = --fa[u];
    if (r != 1.5 || fa[1] != 1.5 || fa[0] != 0.0) return 64;
    return 0;
}
