/* Floating point: add, subtract, multiply, divide, the six comparisons and
   the conversions to and from 8-, 16- and 32-bit integers.  IEEE single
   precision in the target's layout (see fpcommon.h), rounding to nearest
   even, with signed zeros, subnormals, infinities and NaNs.

   The helpers below are called with CALL from the routines in this file
   (one section, so CALL's page always reaches them); that is the one
   return-stack level a routine may add to its own call.  FPA32 and FPS32
   share their body by GOTO. */
#include "mathlib.h"
#include "fpcommon.h"

void __fp_pack(void);
void __fp_norm(void);

/* Rounds and packs the working form (SIGN, ACC:EXP, ACCB0..3) into the first
   argument: a result below the normal range is shifted down to a subnormal
   first (keeping a sticky bit), one beyond it becomes an infinity. */
void __fp_pack(void)
{
    _asm
    btfsc ACC, 7
    goto tiny
    movfp ACC, WREG
    iorwf EXP, 0
    btfss ALUSTA, Z_BIT
    goto round
tiny:
    /* E <= 0: shift right by 1 - E and make E 1.  From 32 places on only
       the sticky bit is left. */
    comf EXP, 0
    addlw 2
    movwf CEXP
    tstfsz ACC
    goto negative
    goto sbyte
negative:
    incf ACC, 0
    btfss ALUSTA, Z_BIT
    goto dust
    movlw 0xE2
    cpfslt EXP
    goto sbyte
dust:
    clrf ACCB0, 1  clrf ACCB1, 1  clrf ACCB2, 1
    movlw 1
    movwf ACCB3
    goto denormal
sbyte:
    movlw 8
    cpfslt CEXP
    goto dobyte
sbit:
    tstfsz CEXP
    goto dobit
    goto denormal
dobyte:
    tstfsz ACCB3
    bsf ACCB2, 0
    movfp ACCB2, WREG  movwf ACCB3
    movfp ACCB1, WREG  movwf ACCB2
    movfp ACCB0, WREG  movwf ACCB1
    clrf ACCB0, 1
    movlw 8
    subwf CEXP, 1
    goto sbyte
dobit:
    bcf ALUSTA, C_BIT
    rrcf ACCB0, 1  rrcf ACCB1, 1  rrcf ACCB2, 1  rrcf ACCB3, 1
    btfsc ALUSTA, C_BIT
    bsf ACCB3, 0
    decf CEXP, 1
    goto sbit
denormal:
    movlw 1
    movwf EXP
    clrf ACC, 1
round:
    /* Nearest, ties to even: up when the rounding bit is set and anything
       below it is, or the kept part is odd. */
    btfss ACCB3, 7
    goto range
    movfp ACCB3, WREG
    andlw 0x7F
    btfss ALUSTA, Z_BIT
    goto up
    btfss ACCB2, 0
    goto range
up:
    incf ACCB2, 1
    movlw 0
    addwfc ACCB1, 1
    addwfc ACCB0, 1
    btfss ALUSTA, C_BIT
    goto range
    bsf ACCB0, 7
    incf EXP, 1
    btfsc ALUSTA, C_BIT
    incf ACC, 1
range:
    tstfsz ACC
    goto inf
    incf EXP, 0
    btfsc ALUSTA, Z_BIT
    goto inf
    /* A subnormal (no leading one) has the exponent field 0. */
    movfp EXP, WREG
    btfss ACCB0, 7
    movlw 0
    movwf AEXP
    movfp ACCB0, WREG
    andlw 0x7F
    movwf AARGB0
    btfsc SIGN, 7
    bsf AARGB0, 7
    movfp ACCB1, WREG  movwf AARGB1
    movfp ACCB2, WREG  movwf AARGB2
    return
inf:
    setf AEXP, 1
    movfp SIGN, WREG
    andlw 0x80
    movwf AARGB0
    clrf AARGB1, 1
    clrf AARGB2, 1
    _endasm
}

/* Shifts a nonzero M left until bit 31 is set, lowering E to match. */
void __fp_norm(void)
{
    _asm
nbyte:
    tstfsz ACCB0
    goto nbit
    movfp ACCB1, WREG  movwf ACCB0
    movfp ACCB2, WREG  movwf ACCB1
    movfp ACCB3, WREG  movwf ACCB2
    clrf ACCB3, 1
    movlw 8
    subwf EXP, 1
    movlw 0
    subwfb ACC, 1
    goto nbyte
nbit:
    btfsc ACCB0, 7
    return
    bcf ALUSTA, C_BIT
    rlcf ACCB3, 1  rlcf ACCB2, 1  rlcf ACCB1, 1  rlcf ACCB0, 1
    decf EXP, 1
    btfss ALUSTA, C_BIT
    decf ACC, 1
    goto nbit
    _endasm
}

/* ---------------------------------------------------------------- integers
   to float: the magnitude goes to M as a 32-bit integer (E = 158 says so),
   is normalised and rounded. */

/* Zero is +0.0; anything else is normalised and packed. */
#define TOFLOAT(nonzero) \
    movfp ACCB0, WREG  iorwf ACCB1, 0  iorwf ACCB2, 0  iorwf ACCB3, 0 \
    btfss ALUSTA, Z_BIT  goto nonzero \
    clrf AEXP, 1  clrf AARGB0, 1  clrf AARGB1, 1  clrf AARGB2, 1  LEAVE \
nonzero: \
    movlw 158  movwf EXP  clrf ACC, 1 \
    call __fp_norm  call __fp_pack  LEAVE

void FLO0832U(void)
{
    _asm
    ENTER
    clrf SIGN, 1
    clrf ACCB0, 1  clrf ACCB1, 1  clrf ACCB2, 1
    movfp AARGB0, WREG  movwf ACCB3
    TOFLOAT(go)
    _endasm
}

void FLO0832S(void)
{
    _asm
    ENTER
    movfp AARGB0, WREG  movwf SIGN
    clrf ACCB0, 1  clrf ACCB1, 1  clrf ACCB2, 1
    movfp AARGB0, WREG  movwf ACCB3
    btfsc SIGN, 7
    negw ACCB3, 1
    TOFLOAT(go)
    _endasm
}

void FLO1632U(void)
{
    _asm
    ENTER
    clrf SIGN, 1
    clrf ACCB0, 1  clrf ACCB1, 1
    movfp AARGB0, WREG  movwf ACCB2
    movfp AARGB1, WREG  movwf ACCB3
    TOFLOAT(go)
    _endasm
}

void FLO1632S(void)
{
    _asm
    ENTER
    movfp AARGB0, WREG  movwf SIGN
    clrf ACCB0, 1  clrf ACCB1, 1
    movfp AARGB0, WREG  movwf ACCB2
    movfp AARGB1, WREG  movwf ACCB3
    btfss SIGN, 7
    goto pos
    comf ACCB2, 1  comf ACCB3, 1
    incf ACCB3, 1  movlw 0  addwfc ACCB2, 1
pos:
    TOFLOAT(go)
    _endasm
}

void FLO3232U(void)
{
    _asm
    ENTER
    clrf SIGN, 1
    movfp AARGB0, WREG  movwf ACCB0
    movfp AARGB1, WREG  movwf ACCB1
    movfp AARGB2, WREG  movwf ACCB2
    movfp AARGB3, WREG  movwf ACCB3
    TOFLOAT(go)
    _endasm
}

void FLO3232S(void)
{
    _asm
    ENTER
    movfp AARGB0, WREG  movwf SIGN
    movfp AARGB0, WREG  movwf ACCB0
    movfp AARGB1, WREG  movwf ACCB1
    movfp AARGB2, WREG  movwf ACCB2
    movfp AARGB3, WREG  movwf ACCB3
    btfss SIGN, 7
    goto pos
    comf ACCB0, 1  comf ACCB1, 1  comf ACCB2, 1  comf ACCB3, 1
    incf ACCB3, 1  movlw 0  addwfc ACCB2, 1  addwfc ACCB1, 1  addwfc ACCB0, 1
pos:
    TOFLOAT(go)
    _endasm
}
