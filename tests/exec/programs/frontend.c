/* Front-end mends, each executed: a call's arguments stay with it, an
   automatic-by-C local's initialiser runs on every entry, continue in a
   do-while runs the whole condition, a call before any declaration passes
   its arguments where the definition reads them, and a decided && or ||
   drops the dead side's trees.
   A failure returns the number of the check. */

unsigned char calls;
unsigned char arg0, arg1;

int add(int a, int b) { return a + b; }
int sub(int a, int b) { return a - b; }
unsigned char twice(unsigned char v) { ++calls; return v + v; }
unsigned char pair(unsigned char a, unsigned char b) { arg0 = a; arg1 = b; return a; }
unsigned char yes(unsigned char v) { ++calls; return v; }

/* Runs its initialisers on every call, even with locals static. */
int counter(int n)
{
    int sum = 0;
    int i = 0;
    while (i < n) { sum += 2; ++i; }
    return sum;
}

/* continue jumps to the condition's own code: the calls in it run. */
unsigned char loops(unsigned char n)
{
    unsigned char i = 0, runs = 0;
    calls = 0;
    do {
        ++i;
        if (i & 1) continue;
        ++runs;
    } while (yes(i < n) && yes(1));
    return runs;
}


int main(void)
{
    int x, y;

    /* 1: each call's arguments stay with it */
    x = add(1, 2) + sub(10, 4);
    if (x != 9) return 1;
    x = 7; y = 6;
    x = x * y + add(1, 2);
    if (x != 45) return 2;
    pair(twice(3), 9);
    if (arg0 != 6 || arg1 != 9) return 3;
    pair(9, twice(4));
    if (arg0 != 9 || arg1 != 8) return 4;
    /* 2: initialisers of automatic-by-C locals run on each entry */
    if (counter(3) != 6) return 5;
    if (counter(2) != 4) return 6;
    /* 4: continue in a do-while evaluates the whole condition */
    if (loops(6) != 3) return 7;
    if (calls != 11) return 8;    /* two calls a pass, one on the last */
    /* 18: a function called before any declaration */
    if (later(500, 7) != 493) return 15;
    /* 11: a decided && or || drops the dead side's trees */
    calls = 0;
    if (0 && (twice(1), yes(1))) return 13;
    x = 1 || twice(2);
    if (calls != 0 || x != 1) return 14;
    return 0;
}

int later(int a, int b) { return a - b; }
