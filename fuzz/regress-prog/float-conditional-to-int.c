/* reduced from progfuzz seed 7002: a float ?: converted to an integer
   stopped the instruction selector.
   main returns 0, or the number of the first check that failed. */
unsigned short g;
unsigned char c = 3;
int main(void)
{
    g = (c ? 2 : 2.5);
    if (g != 2) return 1;
    return 0;
}
