/* A table in program memory of pointers into program memory (three bytes an
   element, so every other element starts in the high half of a word),
   indexed by variables of several types, through the table's name and
   through a pointer to it, with a negative index, an index with a side
   effect, and the strings read through the entries. */

rom const char *rom const names[5] = { "off", "heat", "hold", "alarm", "Z" };
rom const char *rom const one[1] = { "solo" };
rom const char *rom const *table;
rom const char *p;
unsigned char i;
signed char sc;
int k;
unsigned int u;

/* The string behind q equals the string behind s. */
int same(rom const char *q, rom const char *s);
int same(rom const char *q, rom const char *s)
{
    while (*s) {
        if (*q != *s) return 0;
        q++;
        s++;
    }
    return *q == 0;
}

int main(void)
{
    for (i = 0; i < 5; i++) {
        p = names[i];
        if (i == 0 && !same(p, "off")) return 1;
        if (i == 1 && !same(p, "heat")) return 2;
        if (i == 2 && !same(p, "hold")) return 3;
        if (i == 3 && !same(p, "alarm")) return 4;
        if (i == 4 && !same(p, "Z")) return 5;
    }
    k = 3;
    if (*names[k] != 'a' || names[k][4] != 'm') return 6;
    u = 1;
    if (!same(names[u], "heat")) return 7;
    sc = 4;
    if (names[sc][0] != 'Z') return 8;
    /* Through a pointer to the table, and backwards from its middle. */
    table = names;
    i = 3;
    if (!same(table[i], "alarm")) return 9;
    table = &names[2];
    sc = -1;
    if (!same(table[sc], "heat")) return 10;
    sc = -2;
    if (!same(table[sc], "off")) return 11;
    k = 1;
    if (!same(table[k], "alarm")) return 12;
    /* The index is evaluated once. */
    i = 1;
    p = names[i++];
    if (i != 2 || !same(p, "heat")) return 13;
    i = 0;
    if (!same(one[i], "solo")) return 14;
    /* Constant indices read the named table in place. */
    if (!same(names[1], "heat") || !same(names[3], "alarm")) return 15;
    /* A different string is told apart. */
    i = 2;
    if (same(names[i], "heat") || same(names[i], "hol")) return 16;
    return 0;
}
