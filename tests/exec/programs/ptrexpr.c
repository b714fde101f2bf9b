/* Pointer expressions that a naive translation gets wrong: a compound
   assignment whose destination has a side effect, pointer += and the
   difference of near pointers, conditions on pointers wider than a byte,
   a store through a far pointer, near data after a far pointer moved the
   bank, stack addresses while a call's arguments are being pushed, and a
   compound assignment through a pointer a call returns.
   A failure returns the number of the check. */

int iw[4];
unsigned char cb[3];
unsigned char nearv;
far unsigned char fcell[2];

struct node { unsigned char v; struct node *next; };
struct node n1, n2, n3;

long big;
long *bigp;

/* The destination is evaluated once. */
int compound(void)
{
    unsigned char *cp;
    int *cq;

    cb[0] = 10; cb[1] = 20; cb[2] = 30;
    cp = cb;
    *cp++ += 1;
    if (cb[0] != 11) return 1;
    if (cb[1] != 20) return 2;
    if (*cp != 20) return 3;

    iw[0] = 1; iw[1] = 2; iw[2] = 3; iw[3] = 4;
    cq = iw;
    cq += 2;
    if (*cq != 3) return 4;
    *cq++ += 5;
    if (iw[2] != 8 || iw[3] != 4) return 5;
    if (*cq != 4) return 6;
    cq -= 3;
    if (*cq != 1) return 7;
    return 0;
}

/* The difference of two near pointers is signed. */
int difference(void)
{
    int *a;
    int *b;

    a = &iw[1];
    b = &iw[3];
    if (a - b != -2) return 1;
    if (b - a != 2) return 2;
    return 0;
}

/* Conditions on pointers wider than a byte and on values read through
   them test every byte. */
int conditions(void)
{
    struct node *np;
    unsigned char count;
    long **pp;

    n1.v = 1; n1.next = &n2;
    n2.v = 2; n2.next = &n3;
    n3.v = 3; n3.next = 0;
    count = 0;
    np = &n1;
    while (np->next) {
        count++;
        np = np->next;
    }
    if (count != 2 || np->v != 3) return 1;

    big = 0x01000000L;
    bigp = &big;
    pp = &bigp;
    if (!*pp) return 2;
    if (!**pp) return 3;
    big = 0;
    if (**pp) return 4;
    return 0;
}

/* A far pointer store keeps the value while the bank is selected, and near
   data is read in its own bank after a far pointer selected another. */
int banks(void)
{
    far unsigned char *fp;
    unsigned char v;

    fp = (far unsigned char *)0x01F0;
    v = *fp;
    nearv = 0x5A;
    fp = &fcell[1];
    *fp = nearv;
    if (fcell[1] != 0x5A) return 1;
    fp = (far unsigned char *)0x01F0;
    v = *fp;
    if (nearv != 0x5A) return 2;
    v = 0x33;
    fp = fcell;
    *fp = v;
    if (fcell[0] != 0x33) return 3;
    return 0;
}

unsigned char minus(unsigned char a, unsigned char b)
{
    return a - b;
}

unsigned char through(unsigned char k, unsigned char *tp)
{
    return *tp + k;
}

/* Arguments read from the stack while earlier ones are already pushed. */
int arguments(void)
{
    unsigned char x;
    unsigned char y;

    x = 50;
    y = 8;
    if (minus(x, y) != 42) return 1;
    if (minus(y, x) != 214) return 2;
    if (through(1, &y) != 9) return 3;
    return 0;
}

/* A compound assignment through a pointer that a call returns: the call
   runs once, and the read and the store go through its result. */
unsigned char calls;
int *cell(void) { ++calls; return &iw[2]; }
char *byte(void) { ++calls; return (char *)&cb[1]; }

int returned(void)
{
    calls = 0;
    iw[2] = 1000;
    *cell() += 234;
    if (iw[2] != 1234) return 1;
    cb[1] = 7;
    *byte() |= 0x30;
    if (cb[1] != 0x37) return 2;
    if (calls != 2) return 3;
    return 0;
}

int main(void)
{
    int r;
    r = compound();
    if (r) return r;
    r = difference();
    if (r) return 10 + r;
    r = conditions();
    if (r) return 20 + r;
    r = banks();
    if (r) return 30 + r;
    r = arguments();
    if (r) return 40 + r;
    r = returned();
    if (r) return 50 + r;
    return 0;
}
