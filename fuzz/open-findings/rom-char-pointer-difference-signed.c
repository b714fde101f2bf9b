/* Fails under all sixteen option sets: main returns 1 (and 2).
   The difference of two rom char pointers (24-bit ROM pointers) is an
   unsigned int in the dialect, so ((p + 0) - p) - 1 is 0 - 1 in unsigned
   int, 65535, stored into a long as 65535.  tavcc gives the difference a
   signed type and stores -1 (0xffffffff), for signed and unsigned char
   elements alike.  (ISO C would give -1 too; whichever is meant, the
   compiler and the dialect's rules disagree.)  Perhaps brought by the mend
   of the stray store in such differences (findings/oracle); the campaigns
   before it did not meet this.
   Found by progfuzz (seed 60198, reduced by it). */
rom signed char t15[4] = {20, 127, 19, -80};
rom signed char *p20;
rom unsigned char t16[4] = {20, 127, 19, 80};
rom unsigned char *p21;
long r1, r2;
int main(void)
{
    p20 = t15;
    p21 = t16;
    r1 = (((p20 + 0) - p20) - 1);
    r2 = (((p21 + 2) - p21) - 3);
    if (r1 != 65535) return 1;
    if (r2 != 65535) return 2;
    return 0;
}
