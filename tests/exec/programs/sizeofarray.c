/* sizeof of an array measures the whole array however the operand is
   written: bare or in parentheses, in RAM or ROM, near or far, a string,
   an array of structures, an array member (directly and through a
   pointer), a row of a two-dimensional array and an array reached through
   a pointer to it.  Only an array used as a value (a sum, a cast, a comma)
   is a pointer.  Each check is evaluated at run time through a volatile
   copy, so a wrong constant cannot be folded away.
   A failure returns the number of the check. */

struct pair { char c; int v; };
struct holder { char tag; int m[3]; rom char *name; };

int a[10];
far long fl[3];
rom int r[5] = {1, 2, 3, 4, 5};
rom char rs[7] = "abcdef";
struct pair ps[4];
struct holder h;
unsigned char grid[3][5];
int (*pa)[6];
int six[6];

volatile unsigned n;

unsigned check(unsigned got, unsigned want) { n = got; return n == want; }

int main(void)
{
    struct holder *hp = &h;
    char local[9];
    unsigned i = 1;

    if (!check(sizeof(a), 20)) return 1;
    if (!check(sizeof a, 20)) return 2;
    if (!check(sizeof(a) / sizeof(a[0]), 10)) return 3;
    if (!check(sizeof((a)), 20)) return 4;
    if (!check(sizeof(fl), 12)) return 5;
    if (!check(sizeof(r), 10)) return 6;
    if (!check(sizeof(r) / sizeof(r[0]), 5)) return 7;
    if (!check(sizeof(rs), 7)) return 8;
    if (!check(sizeof("abc"), 4)) return 9;
    if (!check(sizeof "abc", 4)) return 10;
    if (!check(sizeof(ps), 12)) return 11;
    if (!check(sizeof(ps) / sizeof(ps[0]), 4)) return 12;
    if (!check(sizeof(h.m), 6)) return 13;
    if (!check(sizeof h.m, 6)) return 14;
    if (!check(sizeof(hp->m), 6)) return 15;
    if (!check(sizeof hp->m, 6)) return 16;
    if (!check(sizeof(grid[1]), 5)) return 17;
    if (!check(sizeof(grid[i]), 5)) return 18;
    if (!check(sizeof(grid), 15)) return 19;
    pa = &six;
    if (!check(sizeof(*pa), 12)) return 20;
    if (!check(sizeof *pa, 12)) return 21;
    if (!check(sizeof(local), 9)) return 22;
    if (!check(sizeof(ps[1]), 3)) return 23;
    /* An array used as a value is a pointer. */
    if (!check(sizeof(a + 1), sizeof(&a[0]))) return 24;
    if (!check(sizeof(a + 0), sizeof(&a[0]))) return 25;
    if (!check(sizeof((int *)a), sizeof(&a[0]))) return 26;
    if (!check(sizeof(i, a), sizeof(&a[0]))) return 27;
    if (!check(sizeof(r + 1), sizeof(&r[0]))) return 28;
    if (!check(sizeof(&a), sizeof(pa))) return 29;
    /* The operand is not evaluated. */
    i = 1;
    if (!check(sizeof(a[i++]), 2) || i != 1) return 30;
    return 0;
}
