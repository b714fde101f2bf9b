/* Macro bodies longer than a few hundred characters are kept whole: L has
   40 terms and F uses it four times, so F(x) is 160 products that must all
   be there (any cut leaves a syntax error or a wrong sum).  The sum of
   0..39 is 780.  A failure returns the number of the check. */
#define L(a) (((a) * 0) + ((a) * 1) + ((a) * 2) + ((a) * 3) + ((a) * 4) + ((a) * 5) + ((a) * 6) + ((a) * 7) + ((a) * 8) + ((a) * 9) + ((a) * 10) + ((a) * 11) + ((a) * 12) + ((a) * 13) + ((a) * 14) + ((a) * 15) + ((a) * 16) + ((a) * 17) + ((a) * 18) + ((a) * 19) + ((a) * 20) + ((a) * 21) + ((a) * 22) + ((a) * 23) + ((a) * 24) + ((a) * 25) + ((a) * 26) + ((a) * 27) + ((a) * 28) + ((a) * 29) + ((a) * 30) + ((a) * 31) + ((a) * 32) + ((a) * 33) + ((a) * 34) + ((a) * 35) + ((a) * 36) + ((a) * 37) + ((a) * 38) + ((a) * 39))
#define F(a) L(a) + L(a) + L(a) + L(a)

int check;
#define CHECK(e) do { ++check; if (!(e)) return check; } while (0)

int x0, r;

int main(void)
{
    x0 = 1;
    r = F(x0);
    CHECK(r == 4 * 780);
    x0 = 3;
    r = F(x0);
    CHECK(r == 3 * 4 * 780);
    return 0;
}
