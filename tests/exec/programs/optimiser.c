/* What the assembly-level optimiser must keep: loads of WREG and bank
   selections after anything that may have changed the register (calls,
   labels, writes to WREG or BSR by file address, writes through INDF0),
   every entry of a switch's jump table, the code that only a jump
   reaches, and the target of a call within the function when code before
   it goes.  Each check returns its own number when it fails. */
unsigned char a, b, r, s, n;
/* The values the checks expect, set at the start: a comparison with a
   constant could reuse the very WREG value it is meant to check. */
unsigned char two, three, four, six;

#pragma udata bank1data = 0x120
unsigned char far1;
#pragma udata

void clobber(void);
void clobber(void)
{
    a = 7;
}

unsigned char pick(unsigned char k);
unsigned char pick(unsigned char k)
{
    switch (k) {
    case 2: return 20;
    case 3: return 30;
    case 4: return 40;
    case 5: return 50;
    case 6: return 60;
    case 7: return 70;
    case 8: return 80;
    case 9: return 90;
    }
    return 99;
}

int main(void)
{
    two = 2;
    three = 3;
    four = 4;
    six = 6;

    /* A call changes WREG: the second load of 4 stays. */
    b = 4;
    clobber();
    r = 4;
    if (r != four) return 1;

    /* WREG written by its file address. */
    b = 3;
    _asm
    movlw 3
    clrf 0x0a, 1
    _endasm
    r = 3;
    if (r != three) return 2;

    /* WREG written through INDF0. */
    _asm
    movlw 0x0a
    movwf FSR0
    movlw 6
    clrf INDF0, 1
    _endasm
    r = 6;
    if (r != six) return 3;

    /* BSR written by its file address: the selection of bank 1 stays. */
    far1 = 1;
    _asm
    clrf 0x0f, 1
    _endasm
    far1 = 2;
    if (far1 != two) return 4;

    /* Two paths meet at a label with different values in WREG. */
    r = 1;
    if (b == 3) goto joined;
    r = 2;
joined:
    s = 2;
    if (s != two) return 5;

    /* A call within the function, past loads that go: it must still land
       on its target, whose every word counts (b and s share a bank). */
    s = 0;
    r = 5;
    b = 5;
    _asm
    call $+2
    goto $+5
    incf s, 1
    banksel s
    incf s, 1
    return
    _endasm
    if (s != two) return 8;

    /* Every entry of the jump table is reached. */
    for (n = 0; n < 12; n++) {
        r = pick(n);
        if (n >= 2 && n <= 9) {
            if (r != n * 10) return 6;
        } else if (r != 99) {
            return 7;
        }
    }
    return 0;
}
