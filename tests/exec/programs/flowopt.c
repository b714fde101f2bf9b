/* Control flow that the function-level optimiser reshapes: chains of
   jumps, code that no path reaches, bank selections carried across blocks
   and loops, and jump-table entries reached only through the computed
   jump.  A failure returns the number of the check.
   exec-link: -b flowbank1=1 -b flowbank2=2 */

#pragma udata flowbank1 gpr 1
unsigned char a1;
unsigned char b1;
#pragma udata flowbank2 gpr 2
unsigned char a2;
#pragma udata

/* A jump to a jump to a jump: every path must still land where the
   source says. */
unsigned char hops(unsigned char x)
{
    unsigned char r = 0;
    if (x == 1) goto one;
    if (x == 2) goto two;
    goto three;
one:
    r += 1;
    goto two;
two:
    goto three;
three:
    goto done;
done:
    return r + x;
}

/* Code after a return and after an endless loop's exit. */
unsigned char dead(unsigned char x)
{
    for (;;) {
        if (x > 10) break;
        x += 4;
    }
    return x;
    x = 0;
    return 99;
}

/* Selections of one bank in a loop whose paths disagree about the bank on
   entry, and of a loop that keeps to one bank. */
void mixed(unsigned char n)
{
    a1 = 0;
    b1 = 0;
    a2 = 0;
    do {
        a1 += 1;
        if (n & 1)
            a2 += 2;
        b1 += 3;
    } while (--n);
}

void onebank(unsigned char n)
{
    a1 = 1;
    b1 = 0;
    do {
        b1 += a1;
        a1 += 1;
    } while (--n);
}

/* Enough contiguous cases for a jump table: every entry is reached only
   through the write to PCL. */
unsigned char table(unsigned char v)
{
    switch (v) {
    case 0: return 10;
    case 1: return 11;
    case 2: return 12;
    case 3: return 13;
    case 4: return 14;
    case 5: return 15;
    case 6: return 16;
    case 7: return 17;
    default: return 0;
    }
}

void nothing(void)
{
}

int main(void)
{
    unsigned char i;
    if (hops(1) != 2) return 1;
    if (hops(2) != 2) return 2;
    if (hops(7) != 7) return 3;
    if (dead(3) != 11) return 4;
    if (dead(12) != 12) return 5;
    mixed(3);
    if (a1 != 3 || a2 != 4 || b1 != 9) return 6;
    mixed(4);
    if (a1 != 4 || a2 != 4 || b1 != 12) return 7;
    onebank(4);
    if (a1 != 5 || b1 != 10) return 8;
    for (i = 0; i < 8; i++)
        if (table(i) != 10 + i) return 9;
    if (table(8) != 0 || table(200) != 0) return 10;
    nothing();
    return 0;
}
