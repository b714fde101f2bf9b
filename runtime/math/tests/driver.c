/* Drives one math routine over many operands and writes, through the
   simulator's LOG word, the operands, the routine's results and any damage
   to what a routine must keep.  The test runs it twice, linked once with the
   simulator's native stand-ins (the oracle) and once with the library, and
   the two outputs must be identical.

   Compiled with
     /DROUTINE=name   the routine
     /DMODE=n         1: every pair of 8-bit operands; 2: integer operands of
                      NBYTES bytes, edge values and random ones; 3: pairs of
                      floats, edge values and random ones; 4: single floats;
                      5: every 8-bit operand
     /DNBYTES=n       integer operand width (modes 1, 2)
     /DRES=n          the results to write after each call: 1 AARGB0;
                      2 AARGB0..1; 3 AARGB0 and REMB0; 4 AARGB0..3;
                      5 AARGB0..1 and REMB0..1; 8 AARGB0..7; 9 AARGB0..3
                      and REMB0..3; 10 a float in the first argument;
                      11 WREG
     /DCOUNT=n        random operand sets (modes 2 to 4)
     /DSEED=n         where the random operands start (nonzero)
   Every operand set also fills the library registers that are no argument
   with random bytes, so a routine that reads one shows up. */

extern unsigned char _intsave[4];

unsigned char ob, wres, damage;
#ifndef SEED
#define SEED 0x2545F491ul
#endif
unsigned long seed = SEED;
unsigned long va, vb;

void out(unsigned char c);
unsigned long rnd(void);
unsigned long rndbits(void);
void garbage(void);
void call(void);
void stageInt(void);
void stageFloat(void);
void run(void);
#if MODE >= 3
unsigned long rndfloat(unsigned char close);
#endif

void out(unsigned char c)
{
    ob = c;
    _asm
    banksel ob
    movfp ob, WREG
    log
    _endasm
}


/* xorshift32: shifts by constants only, no library call. */
unsigned long rnd(void)
{
    unsigned long x = seed;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    seed = x;
    return x;
}

/* A random value of a random number of significant bits, so that
   magnitudes of every size come up, not only huge ones. */
unsigned long rndbits(void)
{
    unsigned long x = rnd();
    unsigned char k = (unsigned char)rnd() & 31;
    while (k != 0) {
        x >>= 1;
        --k;
    }
    return x;
}

void garbage(void)
{
    unsigned long g = rnd();
    AARGB4 = (unsigned char)g;
    AARGB5 = (unsigned char)(g >> 8);
    AARGB6 = (unsigned char)(g >> 16);
    AARGB7 = (unsigned char)(g >> 24);
    g = rnd();
    REMB0 = (unsigned char)g;
    REMB1 = (unsigned char)(g >> 8);
    REMB2 = (unsigned char)(g >> 16);
    REMB3 = (unsigned char)(g >> 24);
    g = rnd();
    AEXP = (unsigned char)g;
    BEXP = (unsigned char)(g >> 8);
    AARG = (unsigned char)(g >> 16);
    TEMP = (unsigned char)(g >> 24);
}

/* Calls the routine as generated code does, with a bank other than 0
   selected and the registers it must keep set to known values; the damage
   is the OR of every difference afterwards. */
void call(void)
{
    _asm
    movlw 0xA5
    movwf FSR0
    movlw 0x5A
    movwf FSR1
    movlw 0x3C
    movwf TBLPTRL
    movlw 0xC3
    movwf TBLPTRH
    movlw 0xA0
    movwf ALUSTA
    movlr 2
    movlb 1
    movlw high ROUTINE
    movfp WREG, _intsave+3
    movfp WREG, PCLATH
    lcall ROUTINE
    movpf WREG, PRODL
    movfp FSR0, WREG
    xorlw 0xA5
    movwf PRODH
    movfp FSR1, WREG
    xorlw 0x5A
    iorwf PRODH, 1
    movfp TBLPTRL, WREG
    xorlw 0x3C
    iorwf PRODH, 1
    movfp TBLPTRH, WREG
    xorlw 0xC3
    iorwf PRODH, 1
    movfp BSR, WREG
    xorlw 0x21
    iorwf PRODH, 1
    movfp ALUSTA, WREG
    andlw 0xF0
    xorlw 0xA0
    iorwf PRODH, 1
    movfp CPUSTA, WREG
    xorlw 0x10
    iorwf PRODH, 1
    movlw 0xF0
    movwf ALUSTA
    movlb 0
    movlr 0
    movfp PRODL, WREG
    banksel wres
    movwf wres
    movfp PRODH, WREG
    banksel damage
    movwf damage
    _endasm
    if (damage != 0) {
        out(0xEE);
        out(damage);
    }
}

void stageInt(void)
{
#if MODE != 1
    garbage();
#endif
#if NBYTES == 1
    AARGB0 = (unsigned char)va;
    BARGB0 = (unsigned char)vb;
    out(AARGB0);
    out(BARGB0);
#elif NBYTES == 2
    AARGB1 = (unsigned char)va;
    AARGB0 = (unsigned char)(va >> 8);
    BARGB1 = (unsigned char)vb;
    BARGB0 = (unsigned char)(vb >> 8);
    out(AARGB0); out(AARGB1); out(BARGB0); out(BARGB1);
#else
    AARGB3 = (unsigned char)va;
    AARGB2 = (unsigned char)(va >> 8);
    AARGB1 = (unsigned char)(va >> 16);
    AARGB0 = (unsigned char)(va >> 24);
    BARGB3 = (unsigned char)vb;
    BARGB2 = (unsigned char)(vb >> 8);
    BARGB1 = (unsigned char)(vb >> 16);
    BARGB0 = (unsigned char)(vb >> 24);
    out(AARGB0); out(AARGB1); out(AARGB2); out(AARGB3);
    out(BARGB0); out(BARGB1); out(BARGB2); out(BARGB3);
#endif
}

/* Floats in the target's layout: exponent in bits 31..24, sign in bit 23,
   mantissa in bits 22..0. */
void stageFloat(void)
{
    garbage();
    AARGB2 = (unsigned char)va;
    AARGB1 = (unsigned char)(va >> 8);
    AARGB0 = (unsigned char)(va >> 16);
    AEXP = (unsigned char)(va >> 24);
    BARGB2 = (unsigned char)vb;
    BARGB1 = (unsigned char)(vb >> 8);
    BARGB0 = (unsigned char)(vb >> 16);
    BEXP = (unsigned char)(vb >> 24);
    out(AEXP); out(AARGB0); out(AARGB1); out(AARGB2);
#if MODE == 3
    out(BEXP); out(BARGB0); out(BARGB1); out(BARGB2);
#endif
}

void run(void)
{
    call();
#if RES == 11
    out(wres);
#elif RES == 10
    out(AEXP); out(AARGB0); out(AARGB1); out(AARGB2);
#else
    out(AARGB0);
#if RES != 1 && RES != 3
    out(AARGB1);
#endif
#if RES == 4 || RES == 8 || RES == 9
    out(AARGB2); out(AARGB3);
#endif
#if RES == 8
    out(AARGB4); out(AARGB5); out(AARGB6); out(AARGB7);
#endif
#if RES == 3 || RES == 5 || RES == 9
    out(REMB0);
#endif
#if RES == 5 || RES == 9
    out(REMB1);
#endif
#if RES == 9
    out(REMB2); out(REMB3);
#endif
#endif
}

#if MODE == 2
const unsigned long edges[] = {
    0, 1, 2, 3, 7, 10, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
    0x7FFFFFFFul, 0x80000000ul, 0xFFFFFFFFul, 0xFFFFFFFEul, 0x80000001ul, 0x12345678ul,
    0xFFFFFF80ul, 0xFFFF8000ul, 0xFFFFFF7Ful, 0xFFFF7FFFul, 0x00FFFFFFul, 0x01000000ul,
};
#define NEDGES (sizeof edges / sizeof edges[0])
#endif

#if MODE >= 3
#define F(s, e, m) ((unsigned long)(e) << 24 | (unsigned long)(s) << 23 | (m))
const unsigned long edges[] = {
    F(0, 0, 0), F(1, 0, 0),                   /* zeros */
    F(0, 0, 1), F(1, 0, 1),                   /* smallest subnormal */
    F(0, 0, 0x7FFFFFul), F(1, 0, 0x400000ul), /* subnormals */
    F(0, 1, 0), F(1, 1, 0x7FFFFFul),          /* smallest normals */
    F(0, 127, 0), F(1, 127, 0),               /* 1.0 */
    F(0, 127, 1), F(0, 127, 0x7FFFFFul),      /* 1 + ulp, 2 - ulp */
    F(0, 128, 0x400000ul), F(1, 126, 0x400000ul), /* 3.0, -0.75 */
    F(0, 123, 0x4CCCCDul), F(1, 130, 0x200000ul), /* 0.1, -10 */
    F(0, 150, 0x7FFFFFul), F(0, 151, 0),      /* 2^24 - 1, 2^24 */
    F(0, 157, 0x7FFFFFul), F(1, 158, 0),      /* just below 2^31, -2^31 */
    F(0, 158, 0), F(0, 159, 0x123456ul),      /* 2^31, beyond 2^32 */
    F(0, 189, 0x7FFFFFul), F(1, 190, 0),      /* just below 2^63, -2^63 */
    F(0, 254, 0x7FFFFFul), F(1, 254, 0x7FFFFFul), /* largest */
    F(0, 255, 0), F(1, 255, 0),               /* infinities */
    F(0, 255, 0x400000ul), F(1, 255, 0x400001ul), /* quiet NaNs */
    F(0, 255, 1), F(1, 255, 0x3FFFFFul),      /* signalling NaNs */
};
#define NEDGES (sizeof edges / sizeof edges[0])

/* A float of random sign and mantissa whose exponent is near the given one
   (or anywhere when close is 0). */
unsigned long rndfloat(unsigned char close)
{
    unsigned long x = rnd();
    unsigned char e;
    if (close == 0)
        return x;
    e = close + ((unsigned char)rnd() & 7) - 4;
    return (x & 0x00FFFFFFul) | (unsigned long)e << 24;
}
#endif

int main(void)
{
#if MODE == 5
    unsigned int a;
    for (a = 0; a < 256; ++a) {
        va = a;
        vb = a ^ 0x5A;
        stageInt();
        run();
    }
#elif MODE == 1
    unsigned int a;
    unsigned int b;
    for (a = 0; a < 256; ++a) {
        garbage(); /* once a row: the whole square is slow enough */
        for (b = 0; b < 256; ++b) {
            va = a;
            vb = b;
            stageInt();
            run();
        }
    }
#elif MODE == 2
    unsigned char i, j;
    unsigned int n;
    for (i = 0; i < NEDGES; ++i)
        for (j = 0; j < NEDGES; ++j) {
            va = edges[i];
            vb = edges[j];
            stageInt();
            run();
        }
    for (n = 0; n < COUNT; ++n) {
        va = rndbits();
        vb = rndbits();
        if ((n & 3) == 0)
            vb = ~vb; /* negative divisors and multipliers of every size */
        if ((n & 7) == 1)
            va = ~va;
        stageInt();
        run();
    }
#elif MODE == 3
    unsigned char i, j, e;
    unsigned int n;
    for (i = 0; i < NEDGES; ++i)
        for (j = 0; j < NEDGES; ++j) {
            va = edges[i];
            vb = edges[j];
            stageFloat();
            run();
        }
    for (n = 0; n < COUNT; ++n) {
        switch ((unsigned char)n & 7) {
        case 0: /* anything */
            va = rnd();
            vb = rnd();
            break;
        case 1: /* equal */
            va = rnd();
            vb = va;
            break;
        case 2: /* nearly equal, or equal but for the sign */
            va = rnd();
            vb = va ^ ((unsigned long)rnd() & 0x80000Ful);
            break;
        case 3: /* subnormals and the smallest normals */
            va = rnd() & 0x01FFFFFFul;
            vb = rndfloat(rnd() & 1 ? 3 : 120);
            break;
        case 4: /* near the top */
            va = rndfloat(250);
            vb = rndfloat(rnd() & 1 ? 250 : 5);
            break;
        default: /* ordinary magnitudes, exponents close together */
            e = 100 + ((unsigned char)rnd() & 63);
            va = rndfloat(e);
            vb = rndfloat(e);
            break;
        }
        stageFloat();
        run();
    }
#else
    unsigned char i;
    unsigned int n;
    for (i = 0; i < NEDGES; ++i) {
        va = edges[i];
        stageFloat();
        run();
    }
    for (n = 0; n < COUNT; ++n) {
        if (n & 1)
            va = rndfloat(110 + ((unsigned char)rnd() & 127));
        else
            va = rnd();
        stageFloat();
        run();
    }
#endif
    return 0;
}
