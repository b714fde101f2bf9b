/* Loops counted by a byte from 0 up to a power of two (1, 2, 8, 16, 128),
   as firmware writes them: the counter read in the body and after the
   loop, left early by break, stepped over by continue, nested, a counter
   that is a global, and beside them loops whose counter is written in the
   body or by a called function, which must count as written.  A failure
   returns the number of the check. */

typedef unsigned char u8;
typedef unsigned int u16;

u8 seen;
u8 global_i;

u8 bits(u8 x)
{
    u8 i, n = 0;
    for (i = 0; i < 8; i++) {
        if (x & 1)
            n++;
        x >>= 1;
    }
    return n;
}

u8 after(void)
{
    u8 i;
    for (i = 0; i < 8; i++)
        seen += i;
    return i;
}

u16 sum128(void)
{
    u8 i;
    u16 s = 0;
    for (i = 0; i < 128; i++)
        s += i;
    return s;
}

u8 one(void)
{
    u8 i, n = 0;
    for (i = 0; i < 1; i++)
        n += 5;
    return n + i;
}

u8 two(void)
{
    u8 i, n = 0;
    for (i = 0; i <= 1; i++)
        n += 3;
    return n * 10 + i;
}

u8 early(u8 stop)
{
    u8 i;
    for (i = 0; i < 16; i++)
        if (i == stop)
            break;
    return i;
}

u8 skip(void)
{
    u8 i, n = 0;
    for (i = 0; i < 8; i++) {
        if (i & 1)
            continue;
        n += i;
    }
    return n + i;
}

u8 nested(void)
{
    u8 i, j, n = 0;
    for (i = 0; i < 4; i++)
        for (j = 0; j < 2; j++)
            n += i + j;
    return n;
}

u8 bumped(void)
{
    u8 i, n = 0;
    for (i = 0; i < 8; i++) {
        n++;
        if (i == 2)
            i += 14;
    }
    return n * 16 + i;
}

u8 viaglobal(void)
{
    u8 n = 0;
    for (global_i = 0; global_i < 8; global_i++)
        n += global_i;
    return n;
}

void clobber(void) { global_i = 20; }

u8 callsin(void)
{
    u8 n = 0;
    for (global_i = 0; global_i < 8; global_i++) {
        n++;
        if (n == 2)
            clobber();
    }
    return n;
}

int main(void)
{
    u8 x;
    if (bits(0) != 0) return 1;
    if (bits(0xFF) != 8) return 2;
    if (bits(0xA5) != 4) return 3;
    if (bits(0x80) != 1) return 4;
    seen = 0;
    if (after() != 8) return 5;
    if (seen != 28) return 6;
    if (sum128() != 8128) return 7;
    if (one() != 6) return 8;
    if (two() != 62) return 9;
    for (x = 0; x < 20; x++)
        if (early(x) != (x < 16 ? x : 16)) return 10;
    if (skip() != 20) return 11;
    if (nested() != 16) return 12;
    if (bumped() != 65) return 13;
    if (viaglobal() != 28) return 14;
    if (global_i != 8) return 15;
    if (callsin() != 2) return 16;
    if (global_i != 21) return 17;
    return 0;
}
