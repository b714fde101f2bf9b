/* reduced from progfuzz seed 30001645, where the fuzzer's own interpreter
   was wrong: "!" of an ordering is the opposite ordering with the "!"'s
   type, unsigned char, like every logical not; so -51 (a signed char)
   meets an unsigned char and the comparison is unsigned, 205 > 0.
   main returns 0, or the number of the first check that failed. */
far signed char g6 = -113;
float a10[2] = {-64.0, 1.25};
float *p19;
int main(void)
{
    p19 = a10;
    g6 = ((-51) > (!((p19 + 1) <= (p19 + 1))));
    if (g6 != 1) return 1;
    g6 = ((-51) > ((p19 + 1) > (p19 + 1)));
    if (g6 != 0) return 2;
    return 0;
}
