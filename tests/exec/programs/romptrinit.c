/* Static initialisers of pointers with a constant offset: into program
   memory (word pointers to tables of int and long and to structure
   members, byte pointers at odd and even bytes, the sum written through a
   cast), and into near and far RAM; in scalars, tables of pointers and
   structure members.
   A failure returns the number of the check. */

struct two { int a; int b; };
struct cp { char c; int v; };

rom int t[4] = {10, 11, 12, 13};
rom long L[3] = {100000, 200000, 300000};
rom char s[6] = "abcde";
rom struct two rt = {7, 8};
int a[5] = {1, 2, 3, 4, 5};
far int fa[4] = {21, 22, 23, 24};
struct cp rc = {'q', 99};

rom int *p1 = &t[1];
rom int *p3 = t + 3;
rom int *pe = &t[4] - 2;
rom long *lp = &L[2];
rom int *pb = &rt.b;
rom char *c1 = &s[1];
rom char *c3 = s + 3;
rom char *c4 = &s[4];
rom char *cb = (rom char *)t + 3;   /* the high byte of t[1] */
rom char *tab[3] = { s, &s[1], s + 2 };
struct { rom int *w; rom char *b; int *r; } mix = { &t[2], &s[3], &a[4] };
int *ra = &a[3];
far int *fp = fa + 2;
int *rv = &rc.v;

int main(void)
{
    if (*p1 != 11) return 1;
    if (*p3 != 13) return 2;
    if (*pe != 12) return 3;
    if (*lp != 300000) return 4;
    if (*pb != 8) return 5;
    if (*c1 != 'b') return 6;
    if (*c3 != 'd') return 7;
    if (*c4 != 'e') return 8;
    if (*cb != 0) return 9;
    if (*(cb - 1) != 11) return 10;
    if (*tab[0] != 'a' || *tab[1] != 'b' || *tab[2] != 'c') return 11;
    if (*mix.w != 12 || *mix.b != 'd' || *mix.r != 5) return 12;
    if (*ra != 4) return 13;
    if (*fp != 23) return 14;
    if (*rv != 99) return 15;
    if (p1 != &t[1] || c3 != &s[3] || cb != (rom char *)t + 3) return 16;
    return 0;
}
