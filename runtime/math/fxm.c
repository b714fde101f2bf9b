/* Integer multiplication: 8 x 8, 16 x 16 and 32 x 32 bits, unsigned and
   signed, each giving the whole double-width product.  Built on the 8 x 8
   hardware multiplier (MULWF leaves W x f in PRODH:PRODL and no flags;
   MOVFP and MOVPF leave the carry alone, so carry chains run through them). */
#include "mathlib.h"

/* Adds a x (b1:b0) into r2:r1:r0, where r2 is still zero; t0, t1 hold the
   high product bytes until the low ones are in. */
#define ROW2(a, b0, b1, r0, r1, r2, t0, t1) \
    movfp a, WREG  mulwf b0  movpf PRODH, t0  movfp PRODL, WREG  addwf r0, 1 \
    movfp a, WREG  mulwf b1  movpf PRODH, t1  movfp PRODL, WREG  addwfc r1, 1 \
    movlw 0  addwfc r2, 1 \
    movfp t0, WREG  addwf r1, 1 \
    movfp t1, WREG  addwfc r2, 1

/* Adds a x (b3:b2:b1:b0) into r4..r0, where r4 is still zero.  Rows are
   added from the lowest multiplier byte up, so the running sum never
   reaches past r4 and no carry has to travel further. */
#define ROW4(a, b0, b1, b2, b3, r0, r1, r2, r3, r4) \
    movfp a, WREG  mulwf b0  movpf PRODH, ACCB3  movfp PRODL, WREG  addwf r0, 1 \
    movfp a, WREG  mulwf b1  movpf PRODH, ACCB2  movfp PRODL, WREG  addwfc r1, 1 \
    movfp a, WREG  mulwf b2  movpf PRODH, ACCB1  movfp PRODL, WREG  addwfc r2, 1 \
    movfp a, WREG  mulwf b3  movpf PRODH, ACCB0  movfp PRODL, WREG  addwfc r3, 1 \
    movlw 0  addwfc r4, 1 \
    movfp ACCB3, WREG  addwf r1, 1 \
    movfp ACCB2, WREG  addwfc r2, 1 \
    movfp ACCB1, WREG  addwfc r3, 1 \
    movfp ACCB0, WREG  addwfc r4, 1

/* 16 x 16: the multiplicand goes to TEMPB0 (high), TEMPB1 (low), since the
   product overwrites it. */
#define MUL16 \
    movfp AARGB0, WREG  movwf TEMPB0 \
    movfp AARGB1, WREG  movwf TEMPB1 \
    clrf AARGB0, 1  clrf AARGB1, 1  clrf AARGB2, 1  clrf AARGB3, 1 \
    ROW2(TEMPB1, BARGB1, BARGB0, AARGB3, AARGB2, AARGB1, ACCB1, ACCB0) \
    ROW2(TEMPB0, BARGB1, BARGB0, AARGB2, AARGB1, AARGB0, ACCB1, ACCB0)

void FXM0808U(void)
{
    _asm
    ENTER
    movfp AARGB0, WREG
    mulwf BARGB0
    movpf PRODH, AARGB0
    movpf PRODL, AARGB1
    LEAVE
    _endasm
}

/* The signed product is the unsigned one less (b << 8) when a is negative
   and less (a << 8) when b is. */
void FXM0808S(void)
{
    _asm
    ENTER
    movfp AARGB0, WREG
    mulwf BARGB0
    btfsc BARGB0, 7
    subwf PRODH, 1
    movfp BARGB0, WREG
    btfsc AARGB0, 7
    subwf PRODH, 1
    movpf PRODH, AARGB0
    movpf PRODL, AARGB1
    LEAVE
    _endasm
}

void FXM1616U(void)
{
    _asm
    ENTER
    MUL16
    LEAVE
    _endasm
}

void FXM1616S(void)
{
    _asm
    ENTER
    MUL16
    btfss TEMPB0, 7
    goto bpos
    movfp BARGB1, WREG  subwf AARGB1, 1
    movfp BARGB0, WREG  subwfb AARGB0, 1
bpos:
    btfss BARGB0, 7
    goto done
    movfp TEMPB1, WREG  subwf AARGB1, 1
    movfp TEMPB0, WREG  subwfb AARGB0, 1
done:
    LEAVE
    _endasm
}

/* 32 x 32: the multiplicand goes to TEMPB0 (high) .. TEMPB3 (low), since
   the product overwrites it.  (Written out in both routines: the
   preprocessor refuses the four rows as one macro.) */
void FXM3232U(void)
{
    _asm
    ENTER
    movfp AARGB0, WREG  movwf TEMPB0
    movfp AARGB1, WREG  movwf TEMPB1
    movfp AARGB2, WREG  movwf TEMPB2
    movfp AARGB3, WREG  movwf TEMPB3
    clrf AARGB0, 1  clrf AARGB1, 1  clrf AARGB2, 1  clrf AARGB3, 1
    clrf AARGB4, 1  clrf AARGB5, 1  clrf AARGB6, 1  clrf AARGB7, 1
    ROW4(TEMPB3, BARGB3, BARGB2, BARGB1, BARGB0, AARGB7, AARGB6, AARGB5, AARGB4, AARGB3)
    ROW4(TEMPB2, BARGB3, BARGB2, BARGB1, BARGB0, AARGB6, AARGB5, AARGB4, AARGB3, AARGB2)
    ROW4(TEMPB1, BARGB3, BARGB2, BARGB1, BARGB0, AARGB5, AARGB4, AARGB3, AARGB2, AARGB1)
    ROW4(TEMPB0, BARGB3, BARGB2, BARGB1, BARGB0, AARGB4, AARGB3, AARGB2, AARGB1, AARGB0)
    LEAVE
    _endasm
}

void FXM3232S(void)
{
    _asm
    ENTER
    movfp AARGB0, WREG  movwf TEMPB0
    movfp AARGB1, WREG  movwf TEMPB1
    movfp AARGB2, WREG  movwf TEMPB2
    movfp AARGB3, WREG  movwf TEMPB3
    clrf AARGB0, 1  clrf AARGB1, 1  clrf AARGB2, 1  clrf AARGB3, 1
    clrf AARGB4, 1  clrf AARGB5, 1  clrf AARGB6, 1  clrf AARGB7, 1
    ROW4(TEMPB3, BARGB3, BARGB2, BARGB1, BARGB0, AARGB7, AARGB6, AARGB5, AARGB4, AARGB3)
    ROW4(TEMPB2, BARGB3, BARGB2, BARGB1, BARGB0, AARGB6, AARGB5, AARGB4, AARGB3, AARGB2)
    ROW4(TEMPB1, BARGB3, BARGB2, BARGB1, BARGB0, AARGB5, AARGB4, AARGB3, AARGB2, AARGB1)
    ROW4(TEMPB0, BARGB3, BARGB2, BARGB1, BARGB0, AARGB4, AARGB3, AARGB2, AARGB1, AARGB0)
    btfss TEMPB0, 7
    goto bpos
    movfp BARGB3, WREG  subwf AARGB3, 1
    movfp BARGB2, WREG  subwfb AARGB2, 1
    movfp BARGB1, WREG  subwfb AARGB1, 1
    movfp BARGB0, WREG  subwfb AARGB0, 1
bpos:
    btfss BARGB0, 7
    goto done
    movfp TEMPB3, WREG  subwf AARGB3, 1
    movfp TEMPB2, WREG  subwfb AARGB2, 1
    movfp TEMPB1, WREG  subwfb AARGB1, 1
    movfp TEMPB0, WREG  subwfb AARGB0, 1
done:
    LEAVE
    _endasm
}
