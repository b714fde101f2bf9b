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

int main(void)
{
    if (factorial(1) != 1) return 1;
    if (factorial(5) != 120) return 2;
    if (factorial(12) != 479001600UL) return 3;
    if (fib(10) != 55) return 4;
    if (fib(12) != 144) return 5;   /* 13 return-stack entries deep */
    if (depth(10) != 10) return 6;
    return 0;
}
