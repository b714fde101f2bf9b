/* reduced from progfuzz seeds 7053, 7061: the value of a 32-bit or float
   assignment stopped the code generator under /Ol-.
   main returns 0, or the number of the first check that failed. */
float g;
long f33(float x36)
{
    float la[2] = {3.0, 0.125};
    la[1] = (x36 = 2);
    g = la[1] + x36;
    return 2;
}
int main(void)
{
    f33(1.0);
    if (g != 4.0) return 1;
    return 0;
}
