/* reduced from progfuzz seed 20262371: under /Ol- a call's result kept
   across a later call lives in the frame, and every tree that names it
   shared one node; the compound assignment's two copies of the index gave
   that node two different places to be read into, the last one won, and the
   first copy's dividend overlapped the divisor's temporary, so the wrong
   element was shifted.
   main returns 0, or the number of the first check that failed. */
unsigned int a13[2] = {15, 65534};
long f25(short y)
{
    return 0;
}
void f33(void)
{
    a13[(f25(0) % 15663) & 1] <<= (unsigned long)f25(5);
    a13[(f25(1) % 15663) & 1] += (unsigned long)f25(2);
}
int main(void)
{
    f33();
    if (a13[0] != 15) return 1;
    if (a13[1] != 65534) return 2;
    return 0;
}
