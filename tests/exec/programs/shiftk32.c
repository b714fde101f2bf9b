/* 32-bit shifts and rotations by the larger constant counts (shiftk.c has
   the smaller ones: one program would not fit the program memory), against
   the same shifts by a run-time count. */

rom unsigned long vals[5] = {0x9A5C3E71UL, 0x80000001UL, 0x7FFFFFFFUL, 0x00FF00FFUL, 0xFFFFFFFFUL};

unsigned long uv, ur, ul;
long sv, sr, sl;
unsigned int wv, wr;
int iv, ir;
unsigned char bv, br, bl;
signed char cv, cr, cl;
unsigned char e;

/* The references: the count loop, the count known at run time only. */
unsigned long shl32(unsigned long x, unsigned char n)
{
    return x << n;
}
unsigned long shr32(unsigned long x, unsigned char n)
{
    return x >> n;
}
long sar32(long x, unsigned char n)
{
    return x >> n;
}
unsigned char cnt(unsigned char k) { return k; }

#define CHECK(c) do { ++e; if (!(c)) return e; } while (0)

/* The references for count K first, then each form against them. */
unsigned long rl, rr, rotl, rotr;
long rs;
#define S32(K) \
    rl = shl32(uv, K); \
    rr = shr32(uv, K); \
    rs = sar32(sv, K); \
    rotl = rl | shr32(uv, 32 - K); \
    rotr = rr | shl32(uv, 32 - K); \
    CHECK((ur = uv << K) == rl); \
    CHECK((ur = uv >> K) == rr); \
    CHECK((sr = sv >> K) == rs); \
    ul = uv; ul <<= K; CHECK(ul == rl); \
    ul = uv; ul >>= K; CHECK(ul == rr); \
    sl = sv; sl >>= K; CHECK(sl == rs); \
    ur = (uv << K) | (uv >> (32 - K)); CHECK(ur == rotl); \
    ur = (uv >> K) | (uv << (32 - K)); CHECK(ur == rotr)

/* Four counts a function: each check keeps temporaries of its own. */
#define F32(NAME, A, B, C, D) \
    unsigned char NAME(void) \
    { \
        S32(A); \
        S32(B); \
        S32(C); \
        S32(D); \
        return 0; \
    }

F32(check32b, 8, 9, 15, 23)
F32(check32c, 17, 24, 30, 31)

int main(void)
{
    unsigned char i, r;
    for (i = 0; i < 5; i++) {
        uv = vals[i];
        sv = (long)uv;
        wv = (unsigned int)(uv >> 4);
        iv = (int)wv;
        bv = (unsigned char)(uv >> 8);
        cv = (signed char)bv;
        e = 0;
        if ((r = check32b()) != 0) return r;
        if ((r = check32c()) != 0) return r;
        /* x >> 31 of an unsigned long is its top bit. */
        if ((uv >> 31) != ((uv & 0x80000000UL) ? 1 : 0)) return 255;
    }
    return 0;
}
