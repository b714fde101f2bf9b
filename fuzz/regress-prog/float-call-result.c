/* reduced from progfuzz seeds 9010, 9030: a float result of a call used as
   an operand stopped the instruction selector.
   main returns 0, or the number of the first check that failed. */
float l;
int i;
float f19(void)
{
    return 2;
}
int main(void)
{
    l = (100.0 - f19());
    i = (int)f19();
    if (l != 98.0) return 1;
    if (i != 2) return 2;
    return 0;
}
