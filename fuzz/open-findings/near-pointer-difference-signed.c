/* Fails under all sixteen option sets: main returns 1 (and 2).
   The difference of two near pointers to elements wider than a byte.  The
   byte difference of near pointers is a signed char, divided by the element
   size as an unsigned char constant; by the usual conversions (no promotion,
   the later type wins) that division, and so the difference, is an
   unsigned char.  So ((p + 1) - p) - 19 is 1 - 19 in unsigned char, 238,
   stored into an unsigned short as 238.  tavcc gives the difference a signed
   type and stores 65518 (-18), for structures (9 bytes) and ints alike.
   With byte elements (no division) the difference is a signed char and
   tavcc agrees (65518).  ISO C would give -18 too; whichever is meant, the
   compiler and the dialect's rules disagree here.
   Found by progfuzz (seed 40191, reduced by it). */
struct S5 { signed char m1; int m2; unsigned int m3; float m4; };
near struct S5 sa17[4];
near struct S5 *p18;
near int ia[4];
near int *pi;
unsigned short r1, r2;
int main(void)
{
    p18 = sa17;
    pi = ia;
    r1 = (((p18 + 1) - p18) - 19);
    r2 = (((pi + 1) - pi) - 19);
    if (r1 != 238) return 1;
    if (r2 != 238) return 2;
    return 0;
}
