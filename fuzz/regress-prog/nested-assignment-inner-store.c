/* reduced from progfuzz seed 7133: a nested assignment lost its inner
   store.
   main returns 0, or the number of the first check that failed. */
far short g4;
near int a7[4] = {2, 5, 20, 1};
long m1;
int main(void)
{
    m1 = (g4 = a7[2]);
    if (m1 != 20) return 1;
    if (g4 != 20) return 2;
    return 0;
}
