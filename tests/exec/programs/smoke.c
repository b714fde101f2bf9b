/* The smallest program: main returns 0.  It passes as soon as the compiler
   can compile a function that returns a constant. */
int main(void)
{
    return 0;
}
