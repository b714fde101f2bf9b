/* Recursion: each activation keeps its own locals and arguments (on the
   software stack when locals are automatic).
   exec-options: *_Ol-_*
   A failure returns the number of the check. */

unsigned char sum8(unsigned char n)
{
    unsigned char here = n;
    if (n == 0) return 0;
    return sum8(n - 1) + here;
}

int fib(int n)
{
    int a, b;
    if (n < 2) return n;
    a = fib(n - 1);
    b = fib(n - 2);
    return a + b;
}

long down(long v, unsigned char depth)
{
    long mine = v;
    if (depth == 0) return mine;
    return down(v + 1000L, depth - 1) - mine;
}

int main(void)
{
    if (sum8(10) != 55) return 1;
    /* 13 activations: the return stack holds 16 entries */
    if (sum8(12) != 78) return 2;
    if (fib(10) != 55) return 3;
    if (fib(15) != 610) return 4;
    /* 5 levels: v+5000 - (v+4000) + ... alternating is not it: each level
       subtracts its own value from the deeper result */
    if (down(100000L, 0) != 100000L) return 5;
    if (down(100000L, 1) != 1000L) return 6;
    return 0;
}
