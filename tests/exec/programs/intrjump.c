/* The jump from the interrupt vector to its function loads PCLATH, so an
   interrupt that comes between the write of PCLATH and the call or jump
   that uses it (a call to a far function or to the math library, a switch
   table, a call through a pointer) must still let that call or jump land
   where the interrupted code meant.  The handler lies in the first page
   of 256 words and the code it interrupts beyond it.
   exec-interrupts: 47
   A failure returns the number of the check. */

unsigned int taken;

#pragma interrupt handler
void handler(void)
{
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

/* Never called: it puts the code below past the handler's page. */
unsigned char fill;
#define FILL4 ++fill; ++fill; ++fill; ++fill;
#define FILL32 FILL4 FILL4 FILL4 FILL4 FILL4 FILL4 FILL4 FILL4
void padding(void)
{
    FILL32 FILL32 FILL32 FILL32 FILL32 FILL32 FILL32 FILL32 FILL32 FILL32
}

unsigned char pick(unsigned char k)
{
    switch (k) {
    case 0: return 11;
    case 1: return 23;
    case 2: return 37;
    case 3: return 41;
    case 4: return 59;
    case 5: return 67;
    default: return 2;
    }
}

/* Calls through a pointer pass their argument and result in globals, so
   that the program builds with static locals too. */
unsigned int arg, res;
void twice(void) { res = arg + arg; }
void thrice(void) { res = arg + arg + arg; }

int main(void)
{
    unsigned int i, v, sum = 0;
    void (*op)(void);
    unsigned char k;

    _asm
    bcf CPUSTA, 4
    _endasm
    for (i = 0; i < 500; i++) {
        k = (unsigned char)(i % 7);
        sum += pick(k);                    /* a call, a switch table */
        if (i & 1)
            op = thrice;
        else
            op = twice;
        arg = i;
        op();                              /* a call through a pointer */
        v = res;
        if (v != (i & 1 ? i * 3 : i * 2)) return 1;
        v = i % 200;
        if (v * (v + 56) / (v + 56) != v) return 2;   /* the math library */
    }
    _asm
    bsf CPUSTA, 4
    _endasm
    if (sum != 17111) return 3;
    if (taken < 100) return 4;     /* the requests really came */
    return 0;
}
