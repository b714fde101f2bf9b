/* reduced from progfuzz seed 13069: < and the other relations on rom char
   pointers gave wrong results.
   main returns 0, or the number of the first check that failed. */
struct S5 { signed char m1; int m2; long m3; float m4; };
rom signed char t14[8] = {2, 64, 60, 12, 14, -67, -9, -13};
near struct S5 sa16[2];
rom signed char *p17;
int main(void)
{
    p17 = &t14[0];
    sa16[0].m3 = (short)((p17 + 6) > (p17 + 3));
    if (sa16[0].m3 != 1) return 1;
    return 0;
}
