/* A prototype whose function is never defined: its parameter list lives
   to the end of the compilation and goes at reset. */
int g(int a, char b);
int h(void);
void f(int p)
{
    p = h();
}
