/* 32-bit increments, decrements, complement and shifts by a variable count
   over values at the byte boundaries, against results worked out in the
   host's 32-bit arithmetic.  The operands are file-scope objects; the
   tables are in program memory. */

struct step { unsigned long v, inc, dec, not_; };
/* Each row holds a value and its expected increment, decrement and complement; the values sit at
   byte boundaries so a carry or borrow crosses bytes, e.g. 0x00FFFFFF + 1 = 0x01000000 and
   0x00000000 - 1 = 0xFFFFFFFF. */
rom struct step steps[10] = {
    {0x00000000UL, 0x00000001UL, 0xFFFFFFFFUL, 0xFFFFFFFFUL},
    {0x00000001UL, 0x00000002UL, 0x00000000UL, 0xFFFFFFFEUL},
    {0xFFFFFFFFUL, 0x00000000UL, 0xFFFFFFFEUL, 0x00000000UL},
    {0x7FFFFFFFUL, 0x80000000UL, 0x7FFFFFFEUL, 0x80000000UL},
    {0x80000000UL, 0x80000001UL, 0x7FFFFFFFUL, 0x7FFFFFFFUL},
    {0x000000FFUL, 0x00000100UL, 0x000000FEUL, 0xFFFFFF00UL},
    {0x0000FFFFUL, 0x00010000UL, 0x0000FFFEUL, 0xFFFF0000UL},
    {0x00FFFFFFUL, 0x01000000UL, 0x00FFFFFEUL, 0xFF000000UL},
    {0x12345678UL, 0x12345679UL, 0x12345677UL, 0xEDCBA987UL},
    {0x9A5C3E71UL, 0x9A5C3E72UL, 0x9A5C3E70UL, 0x65A3C18EUL},
};

/* The three result tables run in parallel with counts: entry i is 0x9A5C3E71 shifted by counts[i],
   e.g. count 8 gives shl 0x5C3E7100 and shr 0x009A5C3E. */
rom unsigned char counts[10] = {0, 1, 7, 8, 9, 15, 16, 23, 24, 31};
rom unsigned long shl[10] = {0x9A5C3E71UL, 0x34B87CE2UL, 0x2E1F3880UL, 0x5C3E7100UL, 0xB87CE200UL,
                         0x1F388000UL, 0x3E710000UL, 0x38800000UL, 0x71000000UL, 0x80000000UL};
rom unsigned long shr[10] = {0x9A5C3E71UL, 0x4D2E1F38UL, 0x0134B87CUL, 0x009A5C3EUL, 0x004D2E1FUL,
                         0x000134B8UL, 0x00009A5CUL, 0x00000134UL, 0x0000009AUL, 0x00000001UL};
/* The operand's top bit is set, so the arithmetic shift fills with ones: count 8 gives 0xFF9A5C3E,
   and count 31 leaves only sign bits, -1. */
rom long sar[10] = {(long)0x9A5C3E71UL, (long)0xCD2E1F38UL, (long)0xFF34B87CUL, (long)0xFF9A5C3EUL,
                (long)0xFFCD2E1FUL, (long)0xFFFF34B8UL, (long)0xFFFF9A5CUL, (long)0xFFFFFF34UL,
                (long)0xFFFFFF9AUL, -1L};

/* The tables are walked with pointers. */
rom struct step *sp;
rom unsigned char *cp;
rom unsigned long *lp, *rp;
rom long *ap;
unsigned long u, r;
long s, t;
unsigned char n;
int i;
int e;

/* Each operation starts again from the table value, so one wrong result cannot spoil the next
   check; the return code, from 1 + i up to 61 + i, names the operation and the row. */
int check_steps(void)
{
    sp = steps;
    for (i = 0; i < 10; i++, sp++) {
        u = sp->v;
        u++;
        if (u != sp->inc) return 1 + i;
        u = sp->v;
        --u;
        if (u != sp->dec) return 11 + i;
        u = sp->v;
        r = ++u;
        if (r != sp->inc || u != sp->inc) return 21 + i;
        u = sp->v;
        r = u--;
        if (r != sp->v || u != sp->dec) return 31 + i;
        u = sp->v;
        /* The complement must leave its operand untouched. */
        r = ~u;
        if (r != sp->not_ || u != sp->v) return 41 + i;
        /* The signed forms are compared as unsigned against the same expected values as the
           unsigned ones. */
        s = (long)sp->v;
        t = s++;
        if ((unsigned long)t != sp->v || (unsigned long)s != sp->inc) return 51 + i;
        s = (long)sp->v;
        t = --s;
        if ((unsigned long)t != sp->dec || (unsigned long)s != sp->dec) return 61 + i;
    }
    return 0;
}

/* cp advances inside the body while the other three advance in the for's step; all four move once
   a pass, so row i pairs counts[i] with its three results. */
int check_shifts(void)
{
    cp = counts;
    lp = shl;
    rp = shr;
    ap = sar;
    for (i = 0; i < 10; i++, lp++, rp++, ap++) {
        n = *cp++;
        u = 0x9A5C3E71UL;
        r = u << n;
        if (r != *lp) return 101 + i;
        r = u >> n;
        if (r != *rp) return 111 + i;
        /* Shifting into r must not change u. */
        if (u != 0x9A5C3E71UL) return 121 + i;
        s = (long)0x9A5C3E71UL;
        t = s >> n;
        if (t != *ap) return 131 + i;
    }
    /* One bit moved by 31 reaches the top of the fourth byte; the result is compared as unsigned. */
    s = 1;
    n = 31;
    t = s << n;
    if ((unsigned long)t != 0x80000000UL) return 141;
    return 0;
}

/* The codes of check_steps (1 to 70) and check_shifts (101 to 141) do not overlap, and the shifts
   run only when the steps pass. */
int main(void)
{

    e = check_steps();
    if (e) return e;
    return check_shifts();
}
