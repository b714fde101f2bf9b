/* The math library linked from libmath.a, not the simulator's stand-ins:
   32-bit multiply, divide and remainder, 16-bit ones, floating-point
   arithmetic, comparisons and conversions, with values worked out by hand.
   exec-standins: none
   A failure returns the number of the check. */

long sl(long a, long b, unsigned char op)
{
    if (op == 0) return a * b;
    if (op == 1) return a / b;
    return a % b;
}

unsigned long ul(unsigned long a, unsigned long b, unsigned char op)
{
    if (op == 0) return a * b;
    if (op == 1) return a / b;
    return a % b;
}

float fl(float a, float b, unsigned char op)
{
    if (op == 0) return a + b;
    if (op == 1) return a - b;
    if (op == 2) return a * b;
    return a / b;
}

int main(void)
{
    int i, j;
    unsigned int u;
    long l;
    float f;

    if (sl(123456L, -789L, 0) != -97406784L) return 1;
    if (sl(-97406785L, 789L, 1) != -123456L) return 2;
    if (sl(-97406785L, 789L, 2) != -1L) return 3;
    if (ul(65536UL, 65535UL, 0) != 4294901760UL) return 4;
    if (ul(4294967295UL, 10UL, 1) != 429496729UL) return 5;
    if (ul(4294967295UL, 10UL, 2) != 5UL) return 6;
    if (ul(0x80000000UL, 0x80000000UL, 1) != 1UL) return 7;

    i = -300;
    j = 7;
    if (i * j != -2100) return 11;
    if (i / j != -42) return 12;
    if (i % j != -6) return 13;
    u = 60000;
    if (u / 7 != 8571) return 14;
    if (u % 7 != 3) return 15;

    if (fl(0.1875, 2.5, 0) != 2.6875) return 21;
    if (fl(0.1875, 2.5, 1) != -2.3125) return 22;
    if (fl(-1.5, 2.5, 2) != -3.75) return 23;
    if (fl(1.0, 8.0, 3) != 0.125) return 24;
    if (fl(1.0, 3.0, 3) * 3.0 != 1.0) return 25;
    f = 1.0e30;
    if (!(f * f > f)) return 26;          /* overflow to infinity */
    if (fl(2.0, 0.5, 0) <= 2.0) return 27;

    l = -1234567L;
    f = l;
    if (f != -1234567.0) return 31;
    f = f / 1000.0;
    l = f;
    if (l != -1234) return 32;
    u = 40000;
    f = u;
    if (f != 40000.0) return 33;
    f = 255.9;
    i = f;
    if (i != 255) return 34;
    return 0;
}
