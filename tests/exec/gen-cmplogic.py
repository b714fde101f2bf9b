# Writes programs/cmplogic.c: comparisons and bit tests inside && and ||,
# as branches and as values, and zero tests of 16- and 32-bit values; the expected masks computed in the host's
# arithmetic.
#   python3 tests/exec/gen-cmplogic.py > tests/exec/programs/cmplogic.c
def sg(v,bits):
    v&=(1<<bits)-1
    return v-(1<<bits) if v>>(bits-1) else v
def br(a,b,m,c,d,e,g):
    r=0
    if a<b and m&1: r|=1
    if a>b or not (m&2): r|=2
    if (m&4) and a>=b: r|=4
    if (not (a<=b)) or (m&8): r|=8
    if c<d and not (m&0x10): r|=0x10
    if c>=d or (m&0x20): r|=0x20
    if e<g and (m&0x40) and (m&0x80): r|=0x40
    if e>=g or not (m&0x80): r|=0x80
    return r
def val(a,b,m,c,d,e,g):
    r=0
    r|=int(a<b and bool(m&1))
    r|=int(a>=b or bool(m&0x80))<<1
    r|=int(not (c<d))<<2
    r|=int(c>=d and not (m&0x40))<<3
    r|=int(e<=g)<<4
    r|=int(not (e>g) and bool(m&2))<<5
    return r
out=[]
w=out.append
w("""/* Comparisons and bit tests inside && and ||, as branches and as 0/1
   values: a test whose sense a logical operator or an if turns around.
   16-bit and 8-bit signed, 32-bit unsigned, at the edges of each type.
   A failure returns the number of the check. */

int check;

unsigned char br(int a, int b, unsigned char m, signed char c, signed char d, unsigned long e, unsigned long g)
{
    unsigned char r = 0;
    if (a < b && (m & 1)) r |= 1;
    if (a > b || !(m & 2)) r |= 2;
    if ((m & 4) && a >= b) r |= 4;
    if (!(a <= b) || (m & 8)) r |= 8;
    if (c < d && !(m & 0x10)) r |= 0x10;
    if (c >= d || (m & 0x20)) r |= 0x20;
    if (e < g && (m & 0x40) && (m & 0x80)) r |= 0x40;
    if (e >= g || !(m & 0x80)) r |= 0x80;
    return r;
}

unsigned char val(int a, int b, unsigned char m, signed char c, signed char d, unsigned long e, unsigned long g)
{
    unsigned char r = 0, t;
    t = a < b && (m & 1); r |= t;
    t = a >= b || (m & 0x80); r |= t << 1;
    t = !(c < d); r |= t << 2;
    t = c >= d && !(m & 0x40); r |= t << 3;
    t = e <= g; r |= t << 4;
    t = !(e > g) && (m & 2); r |= t << 5;
    return r;
}

/* Zero tests of 16- and 32-bit values: each byte alone decides. */
unsigned char zt(unsigned int x, unsigned long y)
{
    unsigned char r = 0, t;
    if (x) r |= 1;
    if (!x) r |= 2;
    if (y) r |= 4;
    if (!y) r |= 8;
    if (x && y) r |= 0x10;
    t = !x; r |= t << 5;
    t = !y; r |= t << 6;
    t = x || !y; r |= t << 7;
    return r;
}

/* One check: both functions on one set of operands. */
int t(int a, int b, unsigned char m, signed char c, signed char d, unsigned long e, unsigned long g,
      unsigned char want_br, unsigned char want_val)
{
    ++check;
    return br(a, b, m, c, d, e, g) != want_br || val(a, b, m, c, d, e, g) != want_val;
}

int main(void)
{
""")
pairs16=[(0,0),(-32768,32767),(32767,-32768),(-1,0),(0,-1),(0x1234,0x1235),(0x1235,0x1234),(0x1200,0x1300),(0x1300,0x12FF),(-32768,-32768)]
pairs8=[(-128,127),(127,-128),(0,0),(-1,0),(5,4)]
pairs32=[(0,0xFFFFFFFF),(0xFFFFFFFF,0),(0x12345678,0x12345678),(0x00010000,0x0000FFFF),(0x0000FFFF,0x00010000)]
ms=[0x00,0xFF,0x5A,0xA5]
i=0
for (a,b) in pairs16:
    for m in ms:
        c,d=pairs8[i%len(pairs8)]; e,g=pairs32[(i//len(pairs8))%len(pairs32)]; i+=1
        args=f"{a}, {b}, 0x{m:02X}, {c}, {d}, 0x{e:X}UL, 0x{g:X}UL".replace("-32768","(-32767 - 1)")
        w(f"    if (t({args}, 0x{br(a,b,m,c,d,e,g):02X}, 0x{val(a,b,m,c,d,e,g):02X})) return check;\n")
def zt(x,y):
    r=0
    if x: r|=1
    if not x: r|=2
    if y: r|=4
    if not y: r|=8
    if x and y: r|=0x10
    r|=int(not x)<<5
    r|=int(not y)<<6
    r|=int(bool(x) or not y)<<7
    return r
zs=[0,1,0x80,0x100,0x8000,0xFFFF]
ys=[0,1,0x100,0x10000,0x1000000,0x80000000,0xFFFFFFFF]
for j,y in enumerate(ys):
    for x in (zs[j%len(zs)], zs[(j+3)%len(zs)]):
        w(f"    ++check; if (zt(0x{x:X}U, 0x{y:X}UL) != 0x{zt(x,y):02X}) return check;\n")
w("    return 0;\n}\n")
print("".join(out),end="")
