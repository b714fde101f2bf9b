/* Interrupt requests land while main is in the middle of 16- and 32-bit
   arithmetic, pointer loops, a call with arguments and multiplications,
   and the handler does the same kinds of work with locals of its own (on
   the software stack when locals are automatic).  Every result of main is
   checked against a value worked out beforehand, and the handler checks
   its own.  The requests come a little slower than the longest handler
   runs, so that main makes progress between them.
   exec-interrupts: 1201
   A failure returns the number of the check. */

unsigned int taken;
unsigned char hbad;
unsigned int hstate = 1;
unsigned long hwide;
unsigned char hbuf[3];

#pragma interrupt handler
void handler(void)
{
    unsigned char i, *p, k;
    unsigned int s;
    unsigned long w;

    k = (unsigned char)taken;
    p = hbuf;
    for (i = 0; i < 3; i++) *p++ = (unsigned char)(i * k);   /* 8 x 8 products */
    s = hbuf[0] + hbuf[1] + hbuf[2];
    if (s != k + (unsigned char)(k + k)) hbad |= 1;
    w = hwide + 0x10003L;
    if ((unsigned int)w != (unsigned int)hwide + 3 || w - hwide != 0x10003L) hbad |= 2;
    hwide = w;
    hstate = (hstate ^ (hstate << 3)) + 0x2F1;
    ++taken;
}

#pragma code vectors = 0x0008
void vector(void)
{
    _asm
    goto handler
    _endasm
}
#pragma code

/* A call with arguments of each size, one of them pushed last. */
unsigned long mac(unsigned int a, unsigned char c, unsigned long acc, unsigned int b)
{
    return acc + (unsigned long)a * b + c;
}

unsigned int sum_bytes(const unsigned char *p, unsigned char n)
{
    unsigned int s = 0;
    while (n--) s += *p++;
    return s;
}

int main(void)
{
    unsigned char buf[12], *q, c, d;
    unsigned int a, b, i, s;
    unsigned long big, acc = 0, ref;
    unsigned long check = 0;

    _asm
    bcf CPUSTA, 4
    _endasm
    for (i = 0; i < 240; i++) {
        /* 16-bit arithmetic */
        a = i * 37u + 11;
        b = (a ^ 0x5A5Au) - i;
        if ((unsigned int)(b + i) != (a ^ 0x5A5Au)) return 1;
        /* 32-bit arithmetic */
        big = ((unsigned long)a << 8) + 0x12345L - a;
        if (big != (unsigned long)a * 255 + 0x12345L) return 2;
        /* pointer loops */
        q = buf;
        for (c = 0; c < 12; c++) *q++ = (unsigned char)(c * 5 + i);
        s = sum_bytes(buf, 12);
        d = 0;
        for (c = 12; c != 0; ) d ^= buf[--c];
        /* a call with arguments */
        ref = mac(a, (unsigned char)i, acc, b);
        if (ref - acc != (unsigned long)a * b + (unsigned char)i) return 3;
        acc = ref;
        /* multiplications: 8 x 8 in the multiplier, 16 x 16 in the library */
        c = (unsigned char)i;
        if ((unsigned int)c * (unsigned char)(c + 1) != (unsigned int)((unsigned long)c * (c + 1)))
            return 4;
        check = check * 31 + s + d + (unsigned int)(a * b) + (unsigned int)c * c;
    }
    _asm
    bsf CPUSTA, 4
    _endasm
    if (acc != 0x28756410UL) return 5;
    if (check != 0xFECCE070UL) return 6;
    if (hbad) return 7;
    if (taken < 200) return 8;     /* the requests really came */
    return 0;
}
