/* Integer division: 8, 16 and 32 bits, unsigned and signed, giving the
   quotient in the dividend's registers and the remainder in REMB.

   Shift and subtract: each step shifts the dividend's next bit into the
   remainder (REM, with one more byte EEXP for the bit shifted out of it) and
   subtracts the divisor when it fits.  The quotient bit is the carry of that
   trial subtraction, and it enters the dividend's registers from below at
   the next shift, so quotient and dividend share them.  A zero divisor
   always fits: the quotient comes out all ones and the remainder is the
   dividend, as the contract fixes.  CEXP counts the steps; the trial
   difference waits in ACCB until it is known to fit. */
#include "mathlib.h"

void FXD0808U(void)
{
    _asm
    ENTER
    clrf REMB0, 1
    movlw 8
    movwf CEXP
    bcf ALUSTA, C_BIT
step:
    rlcf AARGB0, 1
    rlcf REMB0, 1
    clrf EEXP, 1
    rlcf EEXP, 1
    movfp BARGB0, WREG  subwf REMB0, 0  movwf ACCB0
    movlw 0  subwfb EEXP, 0
    btfsc ALUSTA, C_BIT
    movfp ACCB0, WREG
    btfsc ALUSTA, C_BIT
    movwf REMB0
    decfsz CEXP, 1
    goto step
    rlcf AARGB0, 1
    LEAVE
    _endasm
}

void FXD1616U(void)
{
    _asm
    ENTER
    clrf REMB0, 1  clrf REMB1, 1
    movlw 16
    movwf CEXP
    bcf ALUSTA, C_BIT
step:
    rlcf AARGB1, 1  rlcf AARGB0, 1
    rlcf REMB1, 1  rlcf REMB0, 1
    clrf EEXP, 1
    rlcf EEXP, 1
    movfp BARGB1, WREG  subwf REMB1, 0  movwf ACCB1
    movfp BARGB0, WREG  subwfb REMB0, 0  movwf ACCB0
    movlw 0  subwfb EEXP, 0
    btfss ALUSTA, C_BIT
    goto next
    movfp ACCB1, WREG  movwf REMB1
    movfp ACCB0, WREG  movwf REMB0
next:
    decfsz CEXP, 1
    goto step
    rlcf AARGB1, 1  rlcf AARGB0, 1
    LEAVE
    _endasm
}

void FXD3232U(void)
{
    _asm
    ENTER
    clrf REMB0, 1  clrf REMB1, 1  clrf REMB2, 1  clrf REMB3, 1
    movlw 32
    movwf CEXP
    bcf ALUSTA, C_BIT
step:
    rlcf AARGB3, 1  rlcf AARGB2, 1  rlcf AARGB1, 1  rlcf AARGB0, 1
    rlcf REMB3, 1  rlcf REMB2, 1  rlcf REMB1, 1  rlcf REMB0, 1
    clrf EEXP, 1
    rlcf EEXP, 1
    movfp BARGB3, WREG  subwf REMB3, 0  movwf ACCB3
    movfp BARGB2, WREG  subwfb REMB2, 0  movwf ACCB2
    movfp BARGB1, WREG  subwfb REMB1, 0  movwf ACCB1
    movfp BARGB0, WREG  subwfb REMB0, 0  movwf ACCB0
    movlw 0  subwfb EEXP, 0
    btfss ALUSTA, C_BIT
    goto next
    movfp ACCB3, WREG  movwf REMB3
    movfp ACCB2, WREG  movwf REMB2
    movfp ACCB1, WREG  movwf REMB1
    movfp ACCB0, WREG  movwf REMB0
next:
    decfsz CEXP, 1
    goto step
    rlcf AARGB3, 1  rlcf AARGB2, 1  rlcf AARGB1, 1  rlcf AARGB0, 1
    LEAVE
    _endasm
}

/* Signed division runs the unsigned one on the magnitudes (one level of
   CALL, within this file's section) and then gives the quotient the sign
   of a ^ b and the remainder the sign of a.  The caller's BSR waits in ACC,
   since the unsigned routine keeps its own copy in TEMP; SIGN bit 7 is the
   quotient's sign, BARG bit 7 the dividend's.  A zero divisor goes straight
   to the unsigned routine, whose all-ones quotient and untouched dividend
   are the answer for either signedness.  The most negative value over -1
   needs nothing special: its magnitude's quotient, negated, wraps back. */

/* Two's-complement negation, low byte first (INCF carries only out of 0xFF). */
#define NEG1(x0) comf x0, 1  incf x0, 1
#define NEG2(x0, x1) comf x0, 1  comf x1, 1  incf x0, 1  movlw 0  addwfc x1, 1
#define NEG4(x0, x1, x2, x3) \
    comf x0, 1  comf x1, 1  comf x2, 1  comf x3, 1 \
    incf x0, 1  movlw 0  addwfc x1, 1  addwfc x2, 1  addwfc x3, 1

#define SENTER movfp BSR, WREG  movlr 0  movwf ACC
#define SLEAVE movfp ACC, BSR  return

void FXD0808S(void)
{
    _asm
    SENTER
    tstfsz BARGB0
    goto signs
    call FXD0808U
    SLEAVE
signs:
    movfp AARGB0, WREG  movwf BARG
    xorwf BARGB0, 0  movwf SIGN
    btfss AARGB0, 7
    goto apos
    NEG1(AARGB0)
apos:
    btfss BARGB0, 7
    goto bpos
    NEG1(BARGB0)
bpos:
    call FXD0808U
    btfss SIGN, 7
    goto qpos
    NEG1(AARGB0)
qpos:
    btfss BARG, 7
    goto done
    NEG1(REMB0)
done:
    SLEAVE
    _endasm
}

void FXD1616S(void)
{
    _asm
    SENTER
    movfp BARGB0, WREG
    iorwf BARGB1, 0
    btfss ALUSTA, Z_BIT
    goto signs
    call FXD1616U
    SLEAVE
signs:
    movfp AARGB0, WREG  movwf BARG
    xorwf BARGB0, 0  movwf SIGN
    btfss AARGB0, 7
    goto apos
    NEG2(AARGB1, AARGB0)
apos:
    btfss BARGB0, 7
    goto bpos
    NEG2(BARGB1, BARGB0)
bpos:
    call FXD1616U
    btfss SIGN, 7
    goto qpos
    NEG2(AARGB1, AARGB0)
qpos:
    btfss BARG, 7
    goto done
    NEG2(REMB1, REMB0)
done:
    SLEAVE
    _endasm
}

void FXD3232S(void)
{
    _asm
    SENTER
    movfp BARGB0, WREG
    iorwf BARGB1, 0
    iorwf BARGB2, 0
    iorwf BARGB3, 0
    btfss ALUSTA, Z_BIT
    goto signs
    call FXD3232U
    SLEAVE
signs:
    movfp AARGB0, WREG  movwf BARG
    xorwf BARGB0, 0  movwf SIGN
    btfss AARGB0, 7
    goto apos
    NEG4(AARGB3, AARGB2, AARGB1, AARGB0)
apos:
    btfss BARGB0, 7
    goto bpos
    NEG4(BARGB3, BARGB2, BARGB1, BARGB0)
bpos:
    call FXD3232U
    btfss SIGN, 7
    goto qpos
    NEG4(AARGB3, AARGB2, AARGB1, AARGB0)
qpos:
    btfss BARG, 7
    goto done
    NEG4(REMB3, REMB2, REMB1, REMB0)
done:
    SLEAVE
    _endasm
}
