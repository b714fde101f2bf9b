/* reduced from progfuzz seed 50032: the value of an assignment to an
   automatic (l29 = 3.0), stored through a pointer into an automatic array
   element whose index is a converted float ((int)2.0), stopped the code
   generator with an assertion under /Ms and /Mm with /Ol- (the value was
   read as a static object).  Also a long and a char value the same way.
   main returns 0, or the number of the first check that failed. */
float g;
long gl;
unsigned char gc;
void f28(void)
{
    float l29 = 2.0;
    float la31[4] = {-0.75, -2.5, -2.5, 0.125};
    la31[(int)2.0] = (l29 = 3.0);
    g = la31[2] + l29;
}
void wide(void)
{
    long l = 1;
    long la[3] = {5, 6, 7};
    la[(long)1.0] = (l = 70000L);
    gl = la[1] + l;
}
void narrow(void)
{
    unsigned char c = 1;
    unsigned char ca[3] = {5, 6, 7};
    ca[(int)2.0] = (c = 40);
    gc = ca[2] + c;
}
int main(void)
{
    f28();
    if (g != 6.0) return 1;
    wide();
    if (gl != 140000L) return 2;
    narrow();
    if (gc != 80) return 3;
    return 0;
}
