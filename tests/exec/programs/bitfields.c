/* Bit fields: each width written and read back, neighbours untouched, and
   one-bit fields written from values other than 0 and 1.
   A failure returns the number of the check. */

struct flags {
    unsigned a : 1;
    unsigned b : 3;
    unsigned c : 4;
    unsigned d : 5;
    unsigned e : 1;
};

struct flags f;
unsigned char vals[5] = {0, 1, 2, 5, 0xFF};

struct mixed {
    unsigned a : 1;
    unsigned b : 3;
    signed int c : 4;
};

struct mixed m;
far struct mixed fm;

int main(void)
{
    unsigned char i, v;
    struct mixed *p;
    far struct mixed *fp;

    f.a = 1;
    f.b = 5;
    f.c = 9;
    f.d = 17;
    f.e = 0;
    if (f.a != 1 || f.b != 5 || f.c != 9 || f.d != 17 || f.e != 0) return 1;
    f.b = 7;
    if (f.a != 1 || f.b != 7 || f.c != 9) return 2;
    f.c = 0;
    if (f.b != 7 || f.c != 0 || f.d != 17) return 3;
    f.d = 31;
    if (f.d != 31 || f.e != 0) return 4;
    f.e = 1;
    if (f.d != 31 || f.e != 1) return 5;
    /* values wider than the field keep their low bits */
    for (i = 0; i < 5; i++) {
        v = vals[i];
        f.a = v;
        if (f.a != (v & 1)) return 6 + i;
        f.b = v;
        if (f.b != (v & 7)) return 11 + i;
        f.c = v;
        if (f.c != (v & 15)) return 16 + i;
        if (f.d != 31 || f.e != 1) return 21 + i;
    }
    f.c = 3;
    f.c += 4;
    if (f.c != 7) return 26;
    f.b++;                      /* 7 + 1 wraps to 0 in three bits */
    if (f.b != 0 || f.c != 7) return 27;
    /* the value of each step, and the field afterwards */
    f.b = 3;
    v = f.b++;
    if (v != 3 || f.b != 4) return 28;
    v = ++f.b;
    if (v != 5 || f.b != 5) return 29;
    v = f.b--;
    if (v != 5 || f.b != 4) return 30;
    v = --f.b;
    if (v != 3 || f.b != 3) return 31;
    f.b = 0;
    f.b--;                      /* 0 - 1 wraps to 7 */
    if (f.b != 7 || f.c != 7 || f.a != 1) return 32;
    v = 0;
    for (i = 0; i < 20; i++)
        if (f.d-- == 25) v = i; /* a step inside a condition */
    if (v != 6 || f.d != 11 || f.e != 1) return 33;

    /* fields reached through near and far pointers */
    p = &m;
    p->b = 5;
    p->c = -3;
    p->a = 1;
    if (m.b != 5 || m.c != -3 || m.a != 1) return 34;
    if (p->b != 5 || p->c != -3 || !p->a) return 35;
    v = p->b++;
    if (v != 5 || m.b != 6 || m.c != -3 || m.a != 1) return 36;
    fp = &fm;
    fp->c = 7;
    fp->b = 2;
    fp->a = 1;
    if (fp->c != 7 || fp->b != 2 || fm.c != 7 || fm.a != 1) return 37;
    --fp->c;
    if (fp->c != 6 || fm.b != 2) return 38;
    v = 0x18;
    fp->c = v;                  /* low four bits: 8, read as -8 */
    if (fp->c >= 0 || fm.c != -8 || fm.b != 2 || !fm.a) return 39;
    return 0;
}
