/* "&" of a function is the function's address, as the function's name
   alone is; "&" of an array is the array's address, typed as a pointer to
   the whole array: in RAM and in ROM, named, an array member and a row of a
   two-dimensional array.
   A failure returns the number of the check. */

struct rec { char tag; int vals[3]; };

unsigned char one(void) { return 1; }
unsigned char two(void) { return 2; }

unsigned char (*g)(void) = &one;
unsigned char (*table[2])(void) = { &one, two };

int a[4] = {10, 11, 12, 13};
rom int r[3] = {20, 21, 22};
rom char rs[5] = "wxyz";
unsigned char grid[3][2] = {{1, 2}, {3, 4}, {5, 6}};
struct rec rc = {7, {30, 31, 32}};

int (*pa)[4] = &a;
rom int (*pr)[3] = &r;

int main(void)
{
    rom char (*prs)[5];
    unsigned char (*row)[2];
    int (*pv)[3];
    struct rec *rp = &rc;
    unsigned char i = 2;

    if (g() != 1) return 1;
    g = &two;
    if (g() != 2) return 2;
    if ((&one)() != 1) return 3;
    if ((*&two)() != 2) return 4;
    g = &*g;
    if (g() != 2) return 5;
    if (table[0]() != 1 || table[1]() != 2) return 6;
    if (&one != one) return 7;

    if ((*pa)[2] != 12) return 8;
    pa = &a;
    if ((*pa)[i] != 12 || sizeof *pa != 8) return 9;
    if (&(*pa)[1] != &a[1]) return 10;
    if ((*pr)[1] != 21) return 11;
    pr = &r;
    if ((*pr)[i] != 22) return 12;
    prs = &rs;
    if (sizeof *prs != 5 || (rom char *)prs != rs) return 13;
    row = &grid[1];
    if ((*row)[1] != 4) return 14;
    row = &grid[i];
    if ((*row)[0] != 5) return 15;
    pv = &rc.vals;
    if ((*pv)[2] != 32) return 16;
    pv = &rp->vals;
    if ((*pv)[1] != 31) return 17;
    return 0;
}
