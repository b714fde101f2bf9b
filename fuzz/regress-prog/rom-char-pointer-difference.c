/* reduced from progfuzz seed 15046: a rom char pointer difference stored
   into a neighbour.
   main returns 0, or the number of the first check that failed. */
struct S4 { unsigned long m1; int m2; long m3; };
int g8;
rom unsigned char t10[4] = {159, 3, 3, 11};
far struct S4 s12;
rom unsigned char *p15;
int main(void)
{
    p15 = t10;
    g8 = ((p15 + 1) - p15);
    if (s12.m1 != 0) return 1;
    if (g8 != 1) return 2;
    return 0;
}
