/* Jump tables in a function of several pages whose code the optimisers
   shrink: the page each table's dispatch loads into PCLATH follows the
   table when code before it goes (it kept its unoptimised offset and
   jumped into another page).  A failure returns the number of the check. */

volatile unsigned char v;

unsigned char sel(unsigned char x)
{
    unsigned char r = 0;
    long l = x;
#define STEP(n) \
    switch (x) { \
    case 0: r += n; break; \
    case 1: r += 2 * n; \
    case 2: r ^= n; break; \
    case 3: l = l + n; if (l) { r += 1; } break; \
    case 4: r -= n; break; \
    case 5: r = n; break; \
    case 6: l = n; break; \
    case 7: r = r + 7; break; \
    } \
    if (v) { l += x; } else { l -= x; } \
    while (0) { r++; }
    STEP(1) STEP(2) STEP(3) STEP(4) STEP(5) STEP(6) STEP(7) STEP(8)
    STEP(9) STEP(10) STEP(11) STEP(12) STEP(13) STEP(14) STEP(15) STEP(16)
    return r + (unsigned char)l;
}

int main(void)
{
    static const unsigned char want[10] = {136, 193, 242, 107, 60, 197, 10, 7, 136, 121};
    unsigned char x;
    for (x = 0; x < 10; x++)
        if (sel(x) != want[x]) return x + 1;
    return 0;
}
