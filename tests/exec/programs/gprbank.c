/* Data sections that a section pragma puts in a given bank: code selects
   that bank by number, so the linker must place them there without being
   told (the object records the bank), and start-up must fill them there.
   A failure returns the number of the check. */

#pragma idata seeded2 gpr 2
unsigned char seeded = 42;
int counts[3] = { 100, -200, 300 };
#pragma udata cleared3 gpr 3
unsigned char cleared;
long wide;
#pragma idata
#pragma udata
unsigned char plain = 7;
unsigned char other[4];

int main(void)
{
    unsigned char i;
    int sum = 0;
    if (seeded != 42) return 1;
    if (counts[1] != -200) return 2;
    for (i = 0; i < 3; i++) sum += counts[i];
    if (sum != 200) return 3;
    if (cleared != 0 || wide != 0) return 4;
    cleared = 9;
    wide = 123456L;
    for (i = 0; i < 4; i++) other[i] = i + 1;
    if (plain != 7) return 5;
    if (cleared != 9 || wide != 123456L) return 6;
    seeded += cleared;
    if (seeded != 51) return 7;
    return 0;
}
