/* reduced from progfuzz seed 1039: a signed >> was logical.
   main returns 0, or the number of the first check that failed. */
short g10 = -9;
unsigned short a13[4];
int main(void)
{
    a13[1] = (g10 >> 15);
    a13[2] = ((g10 >> 15) > 1280u);
    if (a13[1] != 65535) return 2;
    if (a13[2] != 1) return 3;
    return 0;
}
