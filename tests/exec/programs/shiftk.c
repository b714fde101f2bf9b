/* Shifts and rotations by constant counts, straight-line code, against the
   same shifts by a variable count (the count loop): 8-, 16- and 32-bit
   values, signed and unsigned, into another variable and in place, over
   values whose bits cross every byte boundary.  shiftk32.c has the larger
   32-bit counts. */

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

F32(check32a, 1, 3, 4, 7)

#define S8(K) \
    CHECK((br = bv << K) == (unsigned char)(bv << cnt(K))); \
    CHECK((br = bv >> K) == (unsigned char)(bv >> cnt(K))); \
    CHECK((cr = cv >> K) == (signed char)(cv >> cnt(K))); \
    bl = bv; bl <<= K; CHECK(bl == (unsigned char)(bv << cnt(K))); \
    bl = bv; bl >>= K; CHECK(bl == (unsigned char)(bv >> cnt(K))); \
    cl = cv; cl >>= K; CHECK(cl == (signed char)(cv >> cnt(K))); \
    br = (bv << K) | (bv >> (8 - K)); \
    CHECK(br == (unsigned char)((unsigned char)(bv << cnt(K)) | (unsigned char)(bv >> cnt(8 - K))))

unsigned char check8(void)
{
    S8(1);
    S8(2);
    S8(3);
    S8(4);
    S8(5);
    S8(6);
    S8(7);
    return 0;
}

#define S16(K) \
    CHECK((wr = wv << K) == (wv << cnt(K))); \
    CHECK((wr = wv >> K) == (wv >> cnt(K))); \
    CHECK((ir = iv >> K) == (iv >> cnt(K)))

unsigned char check16(void)
{
    S16(1);
    S16(3);
    S16(4);
    S16(7);
    S16(8);
    S16(9);
    S16(12);
    S16(15);
    return 0;
}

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
        if ((r = check32a()) != 0) return r;
        /* x >> 31 of an unsigned long is its top bit. */
        if ((uv >> 31) != ((uv & 0x80000000UL) ? 1 : 0)) return 255;
        e = 0;
        if ((r = check8()) != 0) return r;
        e = 100;
        if ((r = check16()) != 0) return r;
    }
    return 0;
}
