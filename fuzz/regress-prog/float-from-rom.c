/* reduced from progfuzz seeds 102, 5003: float elements read from a ROM
   table stopped the instruction selector.
   main returns 0, or the number of the first check that failed. */
long a11[4] = {11, 0, 17, -4};
rom float t13[4] = {0.5, 3.0, 1.25, 0.5};
int main(void)
{
    a11[3] = (unsigned int)t13[1];
    if (a11[3] != 3) return 1;
    return 0;
}
