/* Declarators of pointers to functions without parameters, in every place
   a declarator stands: prototypes and definitions taking and returning
   them, tables of them, type names of them, assignments, initialisers and
   calls through each.  Calls through a pointer here pass no arguments, so
   every option set runs them.
   A failure returns the number of the check. */

typedef unsigned char (*handler)(void);
typedef handler pair[2];

unsigned char zero(void);
unsigned char one(void);
unsigned char run(handler h);
unsigned char run2(unsigned char (*h)(void));
handler pick(unsigned char which);
unsigned char (*pick2(unsigned char which))(void);

unsigned char zero(void) { return 0; }
unsigned char one(void) { return 1; }
int wide(void) { return 1000; }

unsigned char (*tab[2])(void);
handler table[2] = { zero, one };
pair both = { one, zero };
unsigned char (*init[3])(void) = { one, &zero, 0 };
int (*wp)(void) = wide;
struct ops { handler get; int (*big)(void); } ops = { one, wide };

unsigned char run(handler h) { return h(); }
unsigned char run2(unsigned char (*h)(void)) { return (*h)(); }
handler pick(unsigned char which) { return which ? one : zero; }
unsigned char (*pick2(unsigned char which))(void) { return table[which]; }

int main(void)
{
    handler h;
    unsigned char (*local)(void);
    unsigned char i = 1;

    tab[1] = one;
    tab[0] = zero;
    if (tab[1]() != 1 || tab[0]() != 0) return 1;
    if (tab[i]() != 1) return 2;
    h = table[0];
    if (h() != 0) return 3;
    h = table[i];
    if (h() != 1) return 4;
    if (both[0]() != 1 || both[1]() != 0) return 5;
    if (init[0]() != 1 || init[1]() != 0 || init[2] != 0) return 6;
    if (wp() != 1000) return 7;
    if (ops.get() != 1 || ops.big() != 1000) return 8;
    if (run(one) != 1 || run(table[0]) != 0) return 9;
    if (run2(&one) != 1) return 10;
    if (pick(1)() != 1 || pick(0)() != 0) return 11;
    if (pick2(1)() != 1) return 12;
    local = pick2(0);
    if (local() != 0) return 13;
    local = tab[i];
    if (local != one) return 14;
    ops.get = zero;
    if (ops.get() != 0) return 15;
    return 0;
}
