/* A value stored through a pointer and used as a condition in the same
   expression: `if (*p = v)`, `while (*p = next())`.  The store must happen
   and the condition must test the value stored, at every width.  Longs
   through a near pointer once stopped the compiler with an internal error.
   A failure returns the number of the check. */

long lv[4];
int iv[4];
unsigned char cv[4];
long seq[5] = {7L, 0x10000L, -1L, 0x80000000L, 0L};
unsigned char at;

long next_long(void) { return seq[at++]; }

unsigned char taken_long(long *p, long v)
{
    if (*p = v) return 1;
    return 0;
}

unsigned char taken_int(int *p, int v)
{
    if (*p = v) return 1;
    return 0;
}

unsigned char taken_char(unsigned char *p, unsigned char v)
{
    if (*p = v) return 1;
    return 0;
}

int main(void)
{
    long *lp = &lv[1];
    unsigned char n;

    if (taken_long(lp, 5L) != 1 || lv[1] != 5L) return 1;
    if (taken_long(lp, 0L) != 0 || lv[1] != 0L) return 2;
    /* Only a high byte set: every byte takes part in the test. */
    if (taken_long(lp, 0x01000000L) != 1 || lv[1] != 0x01000000L) return 3;
    if (taken_long(lp, 0x00000100L) != 1 || lv[1] != 0x00000100L) return 4;
    if (taken_long(&lv[3], -1L) != 1 || lv[3] != -1L) return 5;
    if (lv[0] != 0 || lv[2] != 0) return 6;

    if (taken_int(&iv[2], 0x100) != 1 || iv[2] != 0x100) return 7;
    if (taken_int(&iv[2], 0) != 0 || iv[2] != 0) return 8;
    if (taken_char(&cv[1], 200) != 1 || cv[1] != 200) return 9;
    if (taken_char(&cv[1], 0) != 0 || cv[1] != 0) return 10;

    /* The loop stops at the first zero and has stored it. */
    n = 0;
    at = 0;
    lv[0] = 99;
    while (lv[0] = next_long()) ++n;
    if (n != 4 || lv[0] != 0 || at != 5) return 11;

    n = 0;
    at = 0;
    while (*lp = next_long()) {
        if (*lp != seq[n]) return 12;
        ++n;
    }
    if (n != 4 || *lp != 0) return 13;

    /* As an operand of && and ?:. */
    if (!((*lp = 3L) && lv[1] == 3L)) return 14;
    if (((*lp = 0L) ? 1 : 2) != 2 || lv[1] != 0L) return 15;
    if ((*lp = 0x8000L) == 0) return 16;
    return 0;
}
