/* Calls: arguments and results of each width, several arguments, calls
   inside expressions and as arguments, and a call through a function
   pointer.  A failure returns the number of the check. */

unsigned char add8(unsigned char a, unsigned char b) { return a + b; }
int sub16(int a, int b) { return a - b; }
long mix(unsigned char a, int b, long c) { return c + b + a; }
unsigned char pick(unsigned char n, unsigned char a, unsigned char b,
                   unsigned char c, unsigned char d)
{
    if (n == 0) return a;
    if (n == 1) return b;
    if (n == 2) return c;
    return d;
}
void store(int *p, int v) { *p = v; }
unsigned char twice(unsigned char v) { return v + v; }
unsigned char (*fn)(unsigned char);

int main(void)
{
    int w;
    long l;
    unsigned char r;

    if (add8(200, 100) != 44) return 1;
    if (sub16(300, 5) != 295) return 2;
    if (sub16(5, 300) != -295) return 3;
    l = mix(1, -2, 100000L);
    if (l != 99999L) return 4;
    if (pick(0, 11, 22, 33, 44) != 11) return 5;
    if (pick(3, 11, 22, 33, 44) != 44) return 6;
    store(&w, -1234);
    if (w != -1234) return 7;
    /* each call's arguments stay with it */
    r = add8(1, 2) + add8(10, 20);
    if (r != 33) return 8;
    r = add8(add8(1, 2), add8(3, 4));
    if (r != 10) return 9;
    w = sub16(sub16(1000, 1), 99) * 2;
    if (w != 1800) return 10;
    fn = twice;
    if (fn(21) != 42) return 11;
    if ((*fn)(100) != 200) return 12;
    return 0;
}
