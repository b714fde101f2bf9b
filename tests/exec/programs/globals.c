/* Globals: initialised data of each width copied into RAM at start-up,
   uninitialised data cleared, tables in program memory, addresses as
   initialisers, and static locals that keep their value between calls
   while initialised locals start afresh on every call.
   A failure returns the number of the check. */

unsigned char c1 = 0xA5;
int i1 = -12345;
long l1 = 0x12345678L;
unsigned char arr[5] = {1, 2, 3};          /* the rest is zero */
struct rec { unsigned char k; int v; } recs[2] = {{7, 700}, {8, -800}};
unsigned char zero[20];
int zeroint;
unsigned char *ptr = &arr[2];
rom unsigned char romtab[4] = {0x11, 0x22, 0x33, 0x44};
rom long romlong = -2L;

unsigned char counter(void)
{
    static unsigned char n = 10;
    return n++;
}

unsigned char fresh(void)
{
    unsigned char v = 5;
    v++;
    return v;
}

int main(void)
{
    unsigned char i;
    if (c1 != 0xA5) return 1;
    if (i1 != -12345) return 2;
    if (l1 != 0x12345678L) return 3;
    if (arr[0] != 1 || arr[2] != 3 || arr[3] != 0 || arr[4] != 0) return 4;
    if (recs[0].k != 7 || recs[0].v != 700 || recs[1].k != 8 || recs[1].v != -800) return 5;
    for (i = 0; i < 20; i++)
        if (zero[i] != 0) return 6;
    if (zeroint != 0) return 7;
    if (*ptr != 3) return 8;
    if (romtab[0] != 0x11 || romtab[3] != 0x44) return 9;
    if (romlong != -2L) return 10;
    if (counter() != 10 || counter() != 11 || counter() != 12) return 11;
    if (fresh() != 6 || fresh() != 6) return 12;
    c1++;
    if (c1 != 0xA6) return 13;
    return 0;
}
