/* Floating point through the math library: the four operations, the six
   comparisons, and conversions to and from integers of each width.  The
   values are exact in single precision, so equality is the right test.
   A failure returns the number of the check. */

struct frow { float a, b, sum, dif, prod, quo; };
struct frow ft[4] = {
    {1.5, 2.25, 3.75, -0.75, 3.375, 0.6666666865348816},
    {-8.0, 0.5, -7.5, -8.5, -4.0, -16.0},
    {1024.0, -0.125, 1023.875, 1024.125, -128.0, -8192.0},
    {0.0, 3.0, 3.0, -3.0, 0.0, 0.0},
};

unsigned char cmpmask(float a, float b)
{
    unsigned char m = 0;
    if (a < b) m |= 1;
    if (a <= b) m |= 2;
    if (a > b) m |= 4;
    if (a >= b) m |= 8;
    if (a == b) m |= 16;
    if (a != b) m |= 32;
    return m;
}

int main(void)
{
    unsigned char i, c;
    float a, b, r;
    signed char sc;
    int w;
    long l;

    for (i = 0; i < 4; i++) {
        a = ft[i].a;
        b = ft[i].b;
        r = a + b;  if (r != ft[i].sum)  return 1 + i;
        r = a - b;  if (r != ft[i].dif)  return 11 + i;
        r = a * b;  if (r != ft[i].prod) return 21 + i;
        r = a / b;  if (r != ft[i].quo)  return 31 + i;
    }
    if (cmpmask(1.0, 2.0) != 0x23) return 41;
    if (cmpmask(-1.0, -2.0) != 0x2C) return 42;
    if (cmpmask(2.5, 2.5) != 0x1A) return 43;
    if (cmpmask(-0.0, 0.0) != 0x1A) return 44;

    c = 200;
    r = c;
    if (r != 200.0) return 51;
    sc = -100;
    r = sc;
    if (r != -100.0) return 52;
    w = -30000;
    r = w;
    if (r != -30000.0) return 53;
    l = 16777216L;
    r = l;
    if (r != 16777216.0) return 54;
    r = -3.75;
    sc = r;
    if (sc != -3) return 55;
    r = 40000.5;
    l = r;
    if (l != 40000L) return 56;
    r = 1234.9;
    w = r;
    if (w != 1234) return 57;
    r = 3.0;
    r += 1;             /* increment through the constant 1.0 */
    if (r != 4.0) return 58;
    return 0;
}
