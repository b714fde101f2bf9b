# Writes the comparison programs of programs/: cmpN.c (two operands, as
# branches and as values) and cmpNk.c (an operand and a constant), N = 8, 16,
# 32.  The expected masks are computed here in the host's arithmetic.
#   for b in 8 16 32; do python3 tests/exec/gen-compare.py $b p > tests/exec/programs/cmp$b.c
#                         python3 tests/exec/gen-compare.py $b k > tests/exec/programs/cmp${b}k.c; done
# Mode b (16 bits) is k over constants whose low byte is 0x00 or 0xFF, where
# the high bytes decide alone:
#   python3 tests/exec/gen-compare.py 16 b > tests/exec/programs/cmp16kb.c
import sys
def rel(a,b):
    m=0
    for i,r in enumerate([a<b,a<=b,a>b,a>=b,a==b,a!=b]):
        if r: m|=1<<i
    return m
def sg(v,bits):
    v&=(1<<bits)-1
    return v-(1<<bits) if v>>(bits-1) else v
bits=int(sys.argv[1]); mode=sys.argv[2]
top=1<<bits; h=1<<(bits-1)
T={8:("unsigned char","signed char"),16:("unsigned int","int"),32:("unsigned long","long")}[bits]
suf={8:"",16:"",32:"L"}[bits]
vals=[(0,0),(0,1),(1,0),(h-1,h),(h,h-1),(h,h),(top-1,0),(0,top-1),(top-1,top-1),(h-1,h-1),(h+1,h-1),
      (0x34,0x35),(0x35,0x34)]
if bits>=16:
    vals+=[(0x1200,0x12FF),(0x12FF,0x1200),(0x0100,0x00FF),(0x00FF,0x0100),(0x80FF,0x8000),(0x7F00,0x80FF),(0x1234,0x1235),(0x1235,0x1234),(0x8001,0x8000)]
if bits>=32:
    vals+=[(0x12345678,0x12345679),(0x12345679,0x12345678),(0x12340000,0x1233FFFF),(0x00010000,0x0000FFFF),(0x80000000,0x7FFFFFFF),(0xFFFF0000,0xFFFEFFFF),(0x01000000,0x00FFFFFF),(0x12345678,0x12345678)]
seen=[]
for a,b in vals:
    a&=top-1;b&=top-1
    if (a,b) not in seen: seen.append((a,b))
ks=[0,1,h-1,h,top-1] + ([0x1234] if bits>=16 else [0x34]) + ([0x12345678] if bits>=32 else [])
if bits==32: ks=[0,h-1,h,top-1,0x12345678]
ks=[k & (top-1) for k in ks]
probe=[0,1,h-1,h,h+1,top-1,top-2] + ([0x1233,0x1234,0x1235,0x1334,0x1134] if bits==16 else [] if bits==32 else [0x33,0x34,0x35]) + ([0x12345677,0x12345678,0x12345679,0x12355678,0x12335678, 0x12345578, 0x12345778] if bits>=32 else [])
if bits==32: probe=[0,1,h-1,h,top-1,0x12345677,0x12345678,0x12345679,0x12355678,0x12345578,0x12335678]
if mode=="b":
    ks=[0x00FF,0x12FF,0xFF00,0x80FF,0x7F00]
    probe=[0,0x00FF,0x0100,0x12FF,0x1300,0x7EFF,0x7F00,0x8000,0x80FF,0x8100,0xFEFF,0xFF00,0xFFFF]
    mode="k"
probe=sorted(set(p & (top-1) for p in probe))
w=sys.stdout.write
what = ("two operands, as branches and as 0/1 values" if mode == "p" else "an operand and a constant")
w(f"""/* Every comparison operator on {bits}-bit values, unsigned and signed, over
   {what}: the sign boundary, equal values, values that differ only in the
   low byte.  Each relation sets one bit of a mask: < <= > >= == !=.
   A failure returns the number of the check. */

int check;

""")
for s,t in (("u",T[0]),("s",T[1])):
    if mode=="p": w(f"""unsigned char rel{s}({t} a, {t} b)
{{
    unsigned char r = 0;
    if (a < b) r |= 1;
    if (a <= b) r |= 2;
    if (a > b) r |= 4;
    if (a >= b) r |= 8;
    if (a == b) r |= 16;
    if (a != b) r |= 32;
    return r;
}}

/* The same relations as 0/1 values. */
unsigned char val{s}({t} a, {t} b)
{{
    unsigned char r = 0, t;
    t = a < b; if (t == 1) r |= 1; else if (t != 0) r |= 64;
    t = a <= b; if (t == 1) r |= 2; else if (t != 0) r |= 64;
    t = a > b; if (t == 1) r |= 4; else if (t != 0) r |= 64;
    t = a >= b; if (t == 1) r |= 8; else if (t != 0) r |= 64;
    t = a == b; if (t == 1) r |= 16; else if (t != 0) r |= 64;
    t = a != b; if (t == 1) r |= 32; else if (t != 0) r |= 64;
    return r;
}}

""")
    for i,k in enumerate(ks if mode=="k" else []):
        kv = sg(k,bits) if s=="s" else k
        lit = f"{kv}{suf}" if s=="s" else f"0x{k:X}{'U' if bits==16 else ''}{suf}"
        if s=="s" and kv == -(h): lit = f"({-(h-1)}{suf} - 1)"
        w(f"""unsigned char k{s}{i}({t} a)
{{
    unsigned char r = 0;
    if (a < {lit}) r |= 1;
    if (a <= {lit}) r |= 2;
    if (a > {lit}) r |= 4;
    if (a >= {lit}) r |= 8;
    if (a == {lit}) r |= 16;
    if (a != {lit}) r |= 32;
    return r;
}}

""")
w("""#define CHECK(e, m) do { ++check; if ((e) != (m)) return check; } while (0)

int main(void)
{
""")
for a,b in (seen if mode=="p" else []):
    for s in "us":
        A,B=(a,b) if s=="u" else (sg(a,bits),sg(b,bits))
        m=rel(A,B)
        w(f"    CHECK(rel{s}(0x{a:X}{suf}, 0x{b:X}{suf}), 0x{m:02X});\n")
        w(f"    CHECK(val{s}(0x{a:X}{suf}, 0x{b:X}{suf}), 0x{m:02X});\n")
for s in ("us" if mode=="k" else ""):
    for i,k in enumerate(ks):
        for p in probe:
            A,K=(p,k) if s=="u" else (sg(p,bits),sg(k,bits))
            w(f"    CHECK(k{s}{i}(0x{p:X}{suf}), 0x{rel(A,K):02X});\n")
w("    return 0;\n}\n")
