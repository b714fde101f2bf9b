/* Four calls deep, each with long locals, under automatic locals: about
   fifty bytes of the software stack at the deepest point.  a(x) is
   19x + 137 (worked by hand: d = 9x + 13, c = 10x + 18, b = 9x + 40). */
long d(long x)
{
    long a = x * 3, b = a + 7, c = b - 1;
    return a + b + c;
}
long c(long x)
{
    long a = x + 1, b = d(a) - 5;
    return a + b;
}
long b(long x)
{
    long a = x + 2, b2 = c(a) + 4;
    return b2 - a;
}
long a(long x)
{
    long p = x + 3, q = b(p) * 2;
    return p + q;
}
int main(void)
{
    if (a(10L) != 327L) return 1;
    if (a(-7L) != 4L) return 2;
    return 0;
}
