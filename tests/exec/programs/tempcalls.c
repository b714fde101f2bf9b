/* Temporaries live across a call to another function of this module keep
   their values: the callee's own temporaries (and its callees') never
   overlap them.  Every function here needs temporaries of its own.
   A failure returns the number of the check. */

int k;

int f(int a) { return (a + 3) * (a - 1) + k; }
int g(int b) { return (b - 2) * (b + 5) - k; }
int h(int x, int y) { return (x - y) * (x + y); }
int leaf(int a) { return (a ^ 0x0F0F) + (a & 0x00FF); }
int mid(int a) { return leaf(a + 1) - leaf(a - 1) + (a * 3); }
unsigned char b8(unsigned char a) { return (a + 7) * (a - 1); }
long l32(long a) { return (a + 100000L) - (a - 5L); }

int main(void)
{
    int x;
    unsigned char c;
    long l;

    k = 0;
    x = f(4) + g(3);                   /* 21 + 8 */
    if (x != 29) return 1;
    x = h(f(4), g(3));                 /* (21 - 8) * (21 + 8) */
    if (x != 377) return 2;
    x = f(2) * 2 + g(4) * 3 + f(3);   /* 5*2 + 18*3 + 12 */
    if (x != 76) return 3;
    k = 10;
    x = f(f(0) + 1) - g(g(2) + 1);    /* f(8) - g(-9) = 87 - 34 */
    if (x != 53) return 4;
    k = 0;
    x = mid(10) + mid(20);             /* chains two levels deep */
    if (x != (leaf(11) - leaf(9) + 30) + (leaf(21) - leaf(19) + 60)) return 5;
    c = b8(3) + b8(4);                 /* 20 + 33 */
    if (c != 53) return 6;
    l = l32(7L) + l32(-7L);
    if (l != 200010L) return 7;
    x = (k + 5) * 2 + f(2) * (k + 7) + g(2);   /* 10 + 5*7 + 0 */
    if (x != 45) return 8;
    return 0;
}
