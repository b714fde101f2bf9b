/* A program that declares main before defining it: the compiler's own
   declaration of main gives way to the program's prototype, and the
   program's exit status is what main returns.
   A failure returns the number of the check. */

int main(void);
int twice(int v);

int twice(int v) { return v + v; }

int main(void)
{
    if (twice(21) != 42) return 1;
    return 0;
}
