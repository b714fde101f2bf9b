/* Recursion needs automatic locals and parameters: the suite runs this
   program only with locals on the stack.
   exec-options: *_Ol-_*
   A failure returns the number of the check. */

unsigned long factorial(unsigned char n)
{
    if (n <= 1) return 1;
    return n * factorial(n - 1);
}

unsigned fib(unsigned char n)
{
    if (n < 2) return n;
    return fib(n - 1) + fib(n - 2);
}

/* Locals keep their own values in every activation. */
unsigned char depth(unsigned char n)
{
    unsigned char mine = n;
    unsigned char below;
    if (n == 0) return 0;
    below = depth(n - 1);
    if (mine != n) return 200;
    return below + 1;
}

/* A result kept while the function calls itself again lives in the
   activation's own frame, whatever its width. */
unsigned char fib8(unsigned char n)
{
    if (n < 2) return n;
    return fib8(n - 1) + fib8(n - 2);
}

unsigned long fib32(unsigned char n)
{
    if (n < 2) return n + 65536UL * n;
    return fib32(n - 1) + fib32(n - 2);
}

far rom char letters[] = "abcdefgh";
far rom char *after(far rom char *p, unsigned char n)
{
    if (n == 0) return p;
    return after(p, n - 1) + 1;
}
/* A 24-bit result held while the function calls itself. */
unsigned char span(unsigned char n)
{
    if (n == 0) return 0;
    return after(letters, n) - after(letters, span(n - 1));
}

/* Mutual recursion: the value held lives across a call that comes back. */
int down_b(unsigned char n);
int down_a(unsigned char n)
{
    if (n == 0) return 1;
    return down_b(n - 1) * 2 + down_b(n - 1);
}
int down_b(unsigned char n)
{
    if (n == 0) return 2;
    return down_a(n - 1) - down_a(n - 1) / 2;
}

/* The value of a ?: whose options call the function again. */
unsigned pick(unsigned char n)
{
    if (n < 2) return 1;
    return (n & 1 ? pick(n - 1) : pick(n - 2)) + pick(n - 1);
}

int main(void)
{
    if (factorial(1) != 1) return 1;
    if (factorial(5) != 120) return 2;
    if (factorial(12) != 479001600UL) return 3;
    if (fib(10) != 55) return 4;
    if (fib(12) != 144) return 5;   /* 13 return-stack entries deep */
    if (depth(10) != 10) return 6;
    if (fib8(12) != 144) return 7;
    if (fib32(11) != 89 + 65536UL * 89) return 8;
    if (span(4) != 2) return 9;
    if (down_a(3) != 9 || down_b(4) != 5) return 10;
    if (pick(7) != 36) return 11;
    return 0;
}
