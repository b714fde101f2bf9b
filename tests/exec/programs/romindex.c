/* Tables in program memory indexed by a variable: int, long and structures
   of even size (word pointers step by words), members at odd byte offsets,
   negative and odd indexes.  The working objects are file-scope. */

rom int words[5] = {0x1234, -2, 0x7FFF, -32768, 0x00FF};
rom long longs[3] = {0x12345678L, -2L, 0x7F00FF01L};
struct rec { char tag; char code; int value; };
rom struct rec recs[3] = {{'a', 10, 1000}, {'b', 20, -2000}, {'c', 30, 3000}};
rom char rows[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};

int i, j, e;
rom int *wp;

#define WORD(n, v) i = n; if (words[i] != v) return 1 + n;
#define LONG(n, v) i = n; if (longs[i] != v) return 11 + n;

int check_tables(void)
{
    WORD(0, 0x1234) WORD(1, -2) WORD(2, 0x7FFF) WORD(3, -32767 - 1) WORD(4, 0x00FF)
    LONG(0, 0x12345678L) LONG(1, -2L) LONG(2, 0x7F00FF01L)
    wp = &words[4];
    i = -3;
    if (wp[i] != -2) return 20;
    return 0;
}

int check_members(void)
{
    i = 0;
    if (recs[i].tag != 'a' || recs[i].code != 10) return 30;
    i = 2;
    if (recs[i].tag != 'c' || recs[i].code != 30 || recs[i].value != 3000) return 31;
    i = 1;
    if (recs[i].value != -2000) return 32;
    for (i = 0; i < 3; i++)
        for (j = 0; j < 3; j++)
            if (rows[i][j] != 3 * i + j + 1) return 33;
    return 0;
}

int main(void)
{
    e = check_tables();
    if (e) return e;
    return check_members();
}
