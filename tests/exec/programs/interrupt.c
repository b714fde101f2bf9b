/* An interrupt function saves and restores what the interrupted code uses:
   requests arrive every few dozen cycles while main computes with WREG, the
   flags, the bank, PROD, the FSRs and its temporaries, and every result of
   main must still be right.  The handler itself uses all of these too.  The
   period is a little longer than the handler runs with automatic locals and
   the optimisers off: requests that come faster than the handler returns
   leave main one instruction per request.
   exec-interrupts: 131
   A failure returns the number of the check. */

unsigned char ticks;
unsigned int taken;
unsigned int seen;
unsigned char scratch;

#pragma interrupt isr
void isr(void)
{
    unsigned int t;
    t = (seen + 7) ^ (seen - 3);
    seen = t ^ 0x5A5A;
    scratch = ticks + 3;
    ++ticks;
    ++taken;
}

/* The vector of the requests: a jump to the handler. */
#pragma code vectors = 0x0008
void vector(void)
{
    _asm
    goto isr
    _endasm
}
#pragma code

unsigned int mix(unsigned int a, unsigned int b) { return (a + b) - (a ^ b) + (b - 3); }
unsigned long wide(unsigned long a) { return (a + 0x10001L) - (a - 7L); }

int main(void)
{
    unsigned int i, acc;
    unsigned long l, li = 0;
    int bad = 0;

    _asm
    bcf CPUSTA, 4
    _endasm
    for (i = 0; i < 400; i++) {
        acc = mix(i, i + 7);
        if (acc != (i + i + 7) - (i ^ (i + 7)) + (i + 4)) bad = 1;
        l = wide(li);
        li = li + 3;
        if (l != 0x10008L) bad = 2;
        if (i > 0x7FFF || i + 1 == 0) bad = 3;
    }
    _asm
    bsf CPUSTA, 4
    _endasm
    if (bad) return bad;
    if (taken < 50) return 4;      /* the requests really came (ticks wraps) */
    return 0;
}
