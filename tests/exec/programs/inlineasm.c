/* An inline assembly block reads and writes C variables: byte and word
   globals, a bit of one, a loop on a label of the block, a long call of a
   C function, and results the C code reads back.
   A failure returns the number of the check. */

unsigned char a, b, n, hit;
unsigned int w;

void mark(void) { hit = 7; }

int main(void)
{
    a = 21;
    b = 0;
    w = 0x12FF;
    n = 5;
    _asm
    banksel a
    movfp a, WREG
    addwf a, 0
    banksel b
    movwf b
    banksel w
    incf w, 1
    btfsc ALUSTA, 0
    incf w+1, 1
    banksel b
    bsf b, 0
    banksel n
again: decfsz n, 1
    goto again
    movlw high mark
    movwf PCLATH
    lcall mark
    _endasm
    if (b != 43) return 1;
    if (w != 0x1300) return 2;
    if (n != 0) return 3;
    if (a != 21) return 4;
    if (hit != 7) return 5;
    return 0;
}
