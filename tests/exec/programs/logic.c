/* && and || in conditions and as values: both orders of true and false,
   short-circuit (the right operand runs only when it decides), chains, and
   a decided left side (a constant) that drops the other side entirely.
   A failure returns the number of the check. */

unsigned char calls;

unsigned char t(unsigned char v) { ++calls; return v; }

unsigned char and2(unsigned char a, unsigned char b) { if (t(a) && t(b)) return 1; return 0; }
unsigned char or2(unsigned char a, unsigned char b) { if (t(a) || t(b)) return 1; return 0; }
unsigned char andv(unsigned char a, unsigned char b) { unsigned char r; r = t(a) && t(b); return r; }
unsigned char orv(unsigned char a, unsigned char b) { unsigned char r; r = t(a) || t(b); return r; }
unsigned char chain(unsigned char a, unsigned char b, unsigned char c)
{
    if ((a < 10 && b > 20) || c == 7) return 1;
    return 0;
}
unsigned char notor(unsigned char a, unsigned char b)
{
    if (!(a == 1 || b == 2)) return 1;
    return 0;
}

int main(void)
{
    calls = 0; if (and2(0, 1) != 0 || calls != 1) return 1;
    calls = 0; if (and2(1, 0) != 0 || calls != 2) return 2;
    calls = 0; if (and2(3, 4) != 1 || calls != 2) return 3;
    calls = 0; if (or2(5, 0) != 1 || calls != 1) return 4;
    calls = 0; if (or2(0, 5) != 1 || calls != 2) return 5;
    calls = 0; if (or2(0, 0) != 0 || calls != 2) return 6;
    calls = 0; if (andv(0, 9) != 0 || calls != 1) return 7;
    calls = 0; if (andv(9, 9) != 1 || calls != 2) return 8;
    calls = 0; if (orv(9, 0) != 1 || calls != 1) return 9;
    calls = 0; if (orv(0, 0) != 0 || calls != 2) return 10;
    if (chain(5, 21, 0) != 1) return 11;
    if (chain(5, 20, 0) != 0) return 12;
    if (chain(10, 21, 7) != 1) return 13;
    if (chain(10, 21, 6) != 0) return 14;
    if (notor(1, 0) != 0) return 15;
    if (notor(0, 2) != 0) return 16;
    if (notor(0, 0) != 1) return 17;
    /* a decided left side: the dead side's calls never run */
    calls = 0;
    if (0 && t(1)) return 18;
    if (calls != 0) return 19;
    if (1 || t(1)) calls += 10;
    if (calls != 10) return 20;
    return 0;
}
