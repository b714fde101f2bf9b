/* An interrupt function that calls the math library itself (a 16 x 16
   multiply and a 16-bit division) while main stages arguments in the
   library's registers and reads results from them: the handler must leave
   main's library registers as it found them.
   exec-interrupts: 2003
   A failure returns the number of the check. */

unsigned int taken;
unsigned int ha = 3, hb = 5, hprod;
unsigned int hnum = 60000u, hquot;
unsigned char hbad;

#pragma interrupt handler
void handler(void)
{
    hprod = ha * hb;
    if (hprod != (unsigned int)((unsigned long)ha * hb)) hbad = 1;
    ha += 7;
    hb += 3;
    hquot = hnum / (ha | 1);
    hnum += 12345u;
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

int main(void)
{
    unsigned int i, a, b, p;
    unsigned long n, q, check = 0;

    _asm
    bcf CPUSTA, 4
    _endasm
    for (i = 1; i <= 300; i++) {
        a = i * 211u + 7;
        b = i ^ 0x3C5u;
        p = a * b;
        n = (unsigned long)a * b + i;
        q = n / i;
        if (q * i + n % i != n) return 1;
        check = check * 33 + p + (unsigned int)q + a / (b | 1) + a % (b | 1);
    }
    _asm
    bsf CPUSTA, 4
    _endasm
    if (check != 0x1BB826C4UL) return 2;
    if (hbad) return 3;
    if (taken < 100) return 4;     /* the requests really came */
    return 0;
}
