/* Right shifts of signed values are arithmetic for every width (char, int,
   long), by constant and by variable counts, in the constant folder as in
   generated code; unsigned values still shift in zeros.  The reference
   shifts the complement of a negative value as unsigned: v >> n is
   ~(~v >> n).  A count beyond the width (warned) fills with the sign.  A
   failure returns the number of the check. */

volatile signed char vc = -100;
volatile int vi = -500;
volatile long vl = -500000;
volatile unsigned char vuc = 0x9C;
volatile unsigned vu = 0xFE0C;
volatile unsigned long vul = 0xFFF85EE0;

static signed char ref8(signed char v, unsigned char n)
{
    if (v < 0)
        return ~(signed char)((unsigned char)~v >> n);
    return (signed char)((unsigned char)v >> n);
}

static int ref16(int v, unsigned char n)
{
    if (v < 0)
        return ~(int)((unsigned)~v >> n);
    return (int)((unsigned)v >> n);
}

static long ref32(long v, unsigned char n)
{
    if (v < 0)
        return ~(long)((unsigned long)~v >> n);
    return (long)((unsigned long)v >> n);
}

/* Every variable count of a width, the value held in a local (static or
   on the stack by the option set) and shifted in place too. */
static unsigned char counts8(signed char v)
{
    unsigned char n;
    signed char r, s;
    for (n = 0; n < 8; n++) {
        r = v >> n;
        if (r != ref8(v, n))
            return 1;
        s = v;
        s >>= n;
        if (s != r)
            return 2;
    }
    return 0;
}

static unsigned char counts16(int v)
{
    unsigned char n;
    int r, s;
    for (n = 0; n < 16; n++) {
        r = v >> n;
        if (r != ref16(v, n))
            return 1;
        s = v;
        s >>= n;
        if (s != r)
            return 2;
    }
    return 0;
}

static unsigned char counts32(long v)
{
    unsigned char n;
    long r, s;
    for (n = 0; n < 32; n++) {
        r = v >> n;
        if (r != ref32(v, n))
            return 1;
        s = v;
        s >>= n;
        if (s != r)
            return 2;
    }
    return 0;
}

/* A constant count: the variable's shift, the folded constant's and the
   reference agree. */
#define K8(id, k, n) { signed char x = vc; if ((signed char)(x >> n) != ref8(x, n) || (signed char)((k) >> n) != ref8(k, n)) return id; }
#define K16(id, k, n) { int x = vi; if ((int)(x >> n) != ref16(x, n) || (int)((k) >> n) != ref16(k, n)) return id; }
#define K32(id, k, n) { long x = vl; if ((long)(x >> n) != ref32(x, n) || (long)((k) >> n) != ref32(k, n)) return id; }

int main(void)
{
    signed char c;
    int i;
    long l;

    /* The figures of the report. */
    i = vi;
    if ((i >> 3) != -63)
        return 1;
    if ((-500 >> 3) != -63)
        return 2;
    c = vc;
    if ((c >> 3) != -13)
        return 3;
    l = vl;
    if ((l >> 3) != -62500)
        return 4;

    K8(10, -100, 1) K8(11, -100, 2) K8(12, -100, 3) K8(13, -100, 4)
    K8(14, -100, 5) K8(15, -100, 6) K8(16, -100, 7) K8(17, -100, 8) K8(18, -100, 9)
    K16(20, -500, 1) K16(21, -500, 2) K16(22, -500, 3) K16(23, -500, 4)
    K16(24, -500, 5) K16(25, -500, 7) K16(26, -500, 8) K16(27, -500, 9)
    K16(28, -500, 12) K16(29, -500, 15) K16(30, -500, 16) K16(31, -500, 20)
    K32(40, -500000L, 1) K32(41, -500000L, 3) K32(42, -500000L, 8)
    K32(43, -500000L, 15) K32(44, -500000L, 16) K32(45, -500000L, 24)
    K32(46, -500000L, 31) K32(47, -500000L, 32) K32(48, -500000L, 40)

    if (counts8(vc))
        return 50;
    if (counts8(100))
        return 51;
    if (counts8(-128))
        return 52;
    if (counts16(vi))
        return 53;
    if (counts16(-32767 - 1))
        return 54;
    if (counts16(12345))
        return 55;
    if (counts32(vl))
        return 56;
    if (counts32(-2147483647L - 1))
        return 57;
    if (counts32(0x12345678L))
        return 58;

    /* Unsigned values shift in zeros. */
    if ((vuc >> 3) != 0x13)
        return 60;
    if ((vu >> 4) != 0x0FE0)
        return 61;
    if ((vul >> 8) != 0x00FFF85EUL)
        return 62;
    return 0;
}
