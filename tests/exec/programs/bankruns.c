/* Module data larger than a bank.  The linker cuts such a section into
   runs, each whole in one bank, and the compiler selects one bank for all
   the objects of a run: here mix's parameters, pad1 and the locals before
   pad2 form the first run, pad2 and what follows (the counters, the
   globals) the second.  The loops read and write objects on both sides of
   the cut in turn; every value is checked.  A failure returns the number
   of the check. */

typedef unsigned char u8;
typedef unsigned int u16;

u8 seen[150];
u16 total;

static u8 pad1_copy[2];
static u8 pad2_copy[2];

u8 mix(u8 a, u8 b, u8 c)
{
    static u8 pad1[180];
    u8 i, n;
    static u8 pad2[60];
    u8 k;
    static u16 w;
    n = 0;
    w = 0;
    if (a)
        pad1[0] = a;  /* a 0 keeps the last one */
    pad1[179] = b;
    pad2[0] = c;
    pad2[59] = a ^ b;
    for (i = 0; i < 10; i++) {
        k = pad1[0] + i;
        w += k;
        if (k & 1)
            n += pad2[0];
        else
            n ^= pad1[179];
        pad2[59] += n;
    }
    pad1_copy[0] = pad1[0];
    pad1_copy[1] = pad1[179];
    pad2_copy[0] = pad2[0];
    pad2_copy[1] = pad2[59];
    total += w;
    return n + (u8)w + pad2[59];
}

u8 second(u8 x, u8 y)
{
    static u8 s;
    s = x;
    while (y) {
        seen[0] += s;
        seen[149] ^= y;
        s++;
        y--;
    }
    return s;
}

int main(void)
{
    u8 r;
    seen[0] = 1;
    seen[149] = 2;
    total = 1000;
    r = mix(3, 200, 7);
    if (r != 123) return 1;
    if (total != 1075) return 2;
    if (pad1_copy[0] != 3 || pad1_copy[1] != 200) return 3;
    if (pad2_copy[0] != 7 || pad2_copy[1] != 165) return 4;
    r = mix(250, 1, 9);
    if (r != 29) return 5;
    if (total != 2596) return 6;
    if (pad2_copy[1] != 250) return 7;
    r = second(10, 5);
    if (r != 15) return 8;
    if (seen[0] != 61 || seen[149] != 3) return 9;
    r = second(0, 0);
    if (r != 0 || seen[0] != 61) return 10;
    r = mix(0, 200, 7);
    if (pad1_copy[0] != 250) return 11;
    if (r != 99) return 12;
    if (total != 4117) return 13;
    return 0;
}
