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
void __fp_toint(void);
void __fp_cmp(void);
void __fp_add(void);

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

/* ---------------------------------------------------------------- float to
   integers: the value truncated toward zero, as a 32-bit integer in
   ACCB0 (top) .. ACCB3, of which each routine keeps the low 8, 16 or 32
   bits.  NaN gives 0; from 2^63 on the value saturates to the 64-bit
   extremes first, whose low bits are all ones (positive) or zeros
   (negative); from 2^32 on below that the low 32 bits are zeros. */
void __fp_toint(void)
{
    _asm
    clrf ACCB0, 1  clrf ACCB1, 1  clrf ACCB2, 1  clrf ACCB3, 1
    movlw 127
    cpfslt AEXP
    goto big
    return
big:
    IFNOTNAN(AEXP, AARGB0, AARGB1, AARGB2, number)
    return
number:
    movlw 190
    cpfslt AEXP
    goto saturate
    movlw 182
    cpfslt AEXP
    return
    /* The 24-bit significand as an integer, then shifted by E - 150. */
    movfp AARGB0, WREG  iorlw 0x80  movwf ACCB1
    movfp AARGB1, WREG  movwf ACCB2
    movfp AARGB2, WREG  movwf ACCB3
    movlw 150
    cpfslt AEXP
    goto left
    movfp AEXP, WREG
    sublw 150
    movwf CEXP
rbyte:
    movlw 8
    cpfslt CEXP
    goto rbyte1
rbit:
    tstfsz CEXP
    goto rbit1
    goto sign
rbyte1:
    movfp ACCB2, WREG  movwf ACCB3
    movfp ACCB1, WREG  movwf ACCB2
    clrf ACCB1, 1
    movlw 8
    subwf CEXP, 1
    goto rbyte
rbit1:
    bcf ALUSTA, C_BIT
    rrcf ACCB1, 1  rrcf ACCB2, 1  rrcf ACCB3, 1
    decf CEXP, 1
    goto rbit
left:
    movlw 150
    subwf AEXP, 0
    movwf CEXP
lbyte:
    movlw 8
    cpfslt CEXP
    goto lbyte1
lbit:
    tstfsz CEXP
    goto lbit1
    goto sign
lbyte1:
    movfp ACCB1, WREG  movwf ACCB0
    movfp ACCB2, WREG  movwf ACCB1
    movfp ACCB3, WREG  movwf ACCB2
    clrf ACCB3, 1
    movlw 8
    subwf CEXP, 1
    goto lbyte
lbit1:
    bcf ALUSTA, C_BIT
    rlcf ACCB3, 1  rlcf ACCB2, 1  rlcf ACCB1, 1  rlcf ACCB0, 1
    decf CEXP, 1
    goto lbit
sign:
    btfss AARGB0, 7
    return
    comf ACCB0, 1  comf ACCB1, 1  comf ACCB2, 1  comf ACCB3, 1
    incf ACCB3, 1  movlw 0  addwfc ACCB2, 1  addwfc ACCB1, 1  addwfc ACCB0, 1
    return
saturate:
    btfsc AARGB0, 7
    return
    setf ACCB0, 1  setf ACCB1, 1  setf ACCB2, 1  setf ACCB3, 1
    _endasm
}

void INT3208(void)
{
    _asm
    ENTER
    call __fp_toint
    movfp ACCB3, WREG  movwf AARGB0
    LEAVE
    _endasm
}

void INT3216(void)
{
    _asm
    ENTER
    call __fp_toint
    movfp ACCB2, WREG  movwf AARGB0
    movfp ACCB3, WREG  movwf AARGB1
    LEAVE
    _endasm
}

void INT3232(void)
{
    _asm
    ENTER
    call __fp_toint
    movfp ACCB0, WREG  movwf AARGB0
    movfp ACCB1, WREG  movwf AARGB1
    movfp ACCB2, WREG  movwf AARGB2
    movfp ACCB3, WREG  movwf AARGB3
    LEAVE
    _endasm
}

/* ---------------------------------------------------------------- compare:
   __fp_cmp answers in W with one bit: 1 a < b, 2 a == b, 4 a > b,
   8 unordered (a NaN); each relation keeps the bits for which it holds and
   turns what is left into exactly 0 or 1. */
void __fp_cmp(void)
{
    _asm
    IFNOTNAN(AEXP, AARGB0, AARGB1, AARGB2, anum)
    retlw 8
anum:
    IFNOTNAN(BEXP, BARGB0, BARGB1, BARGB2, bnum)
    retlw 8
bnum:
    /* +0 and -0 are equal. */
    ORMAG(AEXP, AARGB0, AARGB1, AARGB2)
    movwf DEXP
    ORMAG(BEXP, BARGB0, BARGB1, BARGB2)
    iorwf DEXP, 0
    btfsc ALUSTA, Z_BIT
    retlw 2
    movfp AARGB0, WREG
    xorwf BARGB0, 0
    andlw 0x80
    btfsc ALUSTA, Z_BIT
    goto same
    btfsc AARGB0, 7
    retlw 1
    retlw 4
same:
    /* Same signs: compare the magnitudes, exponent byte first, as one
       31-bit number: C = |a| >= |b|, DARGB2 = 0 when they are equal. */
    movfp BARGB0, WREG  andlw 0x7F  movwf DARGB0
    movfp AARGB0, WREG  andlw 0x7F  movwf DARGB1
    movfp BARGB2, WREG  subwf AARGB2, 0  movwf DARGB2
    movfp BARGB1, WREG  subwfb AARGB1, 0  iorwf DARGB2, 1
    movfp DARGB0, WREG  subwfb DARGB1, 0  iorwf DARGB2, 1
    movfp BEXP, WREG  subwfb AEXP, 0  iorwf DARGB2, 1
    tstfsz DARGB2
    goto differ
    retlw 2
differ:
    btfsc AARGB0, 7
    goto negative
    btfsc ALUSTA, C_BIT
    retlw 4
    retlw 1
negative:
    btfsc ALUSTA, C_BIT
    retlw 1
    retlw 4
    _endasm
}

#define RELATION(mask) \
    ENTER  call __fp_cmp  andlw mask  btfss ALUSTA, Z_BIT  movlw 1  LEAVE

void TAEQB32(void)
{
    _asm
    RELATION(2)
    _endasm
}

void TANEB32(void)
{
    _asm
    RELATION(13)
    _endasm
}

void TALTB32(void)
{
    _asm
    RELATION(1)
    _endasm
}

void TALEB32(void)
{
    _asm
    RELATION(3)
    _endasm
}

void TAGTB32(void)
{
    _asm
    RELATION(4)
    _endasm
}

void TAGEB32(void)
{
    _asm
    RELATION(6)
    _endasm
}

/* ---------------------------------------------------------------- multiply
   and divide share the handling of NaNs, infinities and zeros around a
   product or quotient of normalised 24-bit significands. */

/* Adds a x (BARGB0:BARGB1:BARGB2) into r3..r0, where r3 is still zero. */
#define FROW(a, r0, r1, r2, r3) \
    movfp a, WREG  mulwf BARGB2  movpf PRODH, DARGB0  movfp PRODL, WREG  addwf r0, 1 \
    movfp a, WREG  mulwf BARGB1  movpf PRODH, DARGB1  movfp PRODL, WREG  addwfc r1, 1 \
    movfp a, WREG  mulwf BARGB0  movpf PRODH, DARGB2  movfp PRODL, WREG  addwfc r2, 1 \
    movlw 0  addwfc r3, 1 \
    movfp DARGB0, WREG  addwf r1, 1 \
    movfp DARGB1, WREG  addwfc r2, 1 \
    movfp DARGB2, WREG  addwfc r3, 1

void FPM32(void)
{
    _asm
    ENTER
    movfp AARGB0, WREG
    xorwf BARGB0, 0
    movwf SIGN
    IFNOTNAN(AEXP, AARGB0, AARGB1, AARGB2, anum)
    RETQUIETA
anum:
    IFNOTNAN(BEXP, BARGB0, BARGB1, BARGB2, bnum)
    RETQUIETB
bnum:
    /* inf x 0 is invalid, inf x anything else inf, 0 x finite 0. */
    incf AEXP, 0
    btfss ALUSTA, Z_BIT
    goto afinite
    ORMAG(BEXP, BARGB0, BARGB1, BARGB2)
    btfsc ALUSTA, Z_BIT
    goto invalid
    RETINF
afinite:
    incf BEXP, 0
    btfss ALUSTA, Z_BIT
    goto bfinite
    ORMAG(AEXP, AARGB0, AARGB1, AARGB2)
    btfsc ALUSTA, Z_BIT
    goto invalid
    RETINF
invalid:
    RETINVALID
bfinite:
    ORMAG(AEXP, AARGB0, AARGB1, AARGB2)
    btfsc ALUSTA, Z_BIT
    goto zero
    ORMAG(BEXP, BARGB0, BARGB1, BARGB2)
    btfss ALUSTA, Z_BIT
    goto product
zero:
    RETZERO
product:
    UNPACK(AEXP, AARGB3, AARGB0, AARGB1, AARGB2, anormal, adone, ashift)
    UNPACK(BEXP, BARGB3, BARGB0, BARGB1, BARGB2, bnormal, bdone, bshift)
    /* The product of the significands lies in [2^46, 2^48); with its
       leading one in bit 47 the exponent is EA + EB - 126. */
    movfp AEXP, WREG  addwf BEXP, 0  movwf EXP
    movfp AARGB3, WREG  addwfc BARGB3, 0  movwf ACC
    movlw 126  subwf EXP, 1  movlw 0  subwfb ACC, 1
    clrf ACCB0, 1  clrf ACCB1, 1  clrf ACCB2, 1
    clrf ACCB3, 1  clrf ACCB4, 1  clrf ACCB5, 1
    FROW(AARGB2, ACCB5, ACCB4, ACCB3, ACCB2)
    FROW(AARGB1, ACCB4, ACCB3, ACCB2, ACCB1)
    FROW(AARGB0, ACCB3, ACCB2, ACCB1, ACCB0)
    btfsc ACCB0, 7
    goto sticky
    bcf ALUSTA, C_BIT
    rlcf ACCB5, 1  rlcf ACCB4, 1  rlcf ACCB3, 1
    rlcf ACCB2, 1  rlcf ACCB1, 1  rlcf ACCB0, 1
    decf EXP, 1
    btfss ALUSTA, C_BIT
    decf ACC, 1
sticky:
    movfp ACCB4, WREG
    iorwf ACCB5, 0
    btfss ALUSTA, Z_BIT
    bsf ACCB3, 0
    call __fp_pack
    LEAVE
    _endasm
}

void FPD32(void)
{
    _asm
    ENTER
    movfp AARGB0, WREG
    xorwf BARGB0, 0
    movwf SIGN
    IFNOTNAN(AEXP, AARGB0, AARGB1, AARGB2, anum)
    RETQUIETA
anum:
    IFNOTNAN(BEXP, BARGB0, BARGB1, BARGB2, bnum)
    RETQUIETB
bnum:
    /* inf / inf and 0 / 0 are invalid; inf / finite and nonzero / 0 are
       inf; finite / inf and 0 / nonzero are 0. */
    incf AEXP, 0
    btfss ALUSTA, Z_BIT
    goto afinite
    incf BEXP, 0
    btfsc ALUSTA, Z_BIT
    goto invalid
    goto inf
afinite:
    incf BEXP, 0
    btfsc ALUSTA, Z_BIT
    goto zero
    ORMAG(BEXP, BARGB0, BARGB1, BARGB2)
    btfss ALUSTA, Z_BIT
    goto bnonzero
    ORMAG(AEXP, AARGB0, AARGB1, AARGB2)
    btfsc ALUSTA, Z_BIT
    goto invalid
inf:
    RETINF
invalid:
    RETINVALID
bnonzero:
    ORMAG(AEXP, AARGB0, AARGB1, AARGB2)
    btfss ALUSTA, Z_BIT
    goto quotient
zero:
    RETZERO
quotient:
    UNPACK(AEXP, AARGB3, AARGB0, AARGB1, AARGB2, anormal, adone, ashift)
    UNPACK(BEXP, BARGB3, BARGB0, BARGB1, BARGB2, bnormal, bdone, bshift)
    /* E = EA - EB + 127, one less when a's significand is below b's: it is
       doubled then, so that the quotient lies in [1, 2) and its first bit
       is the leading one.  The remainder R is EARGB0 (top) .. EARGB3. */
    movfp BEXP, WREG  subwf AEXP, 0  movwf EXP
    movfp BARGB3, WREG  subwfb AARGB3, 0  movwf ACC
    movlw 127  addwf EXP, 1  movlw 0  addwfc ACC, 1
    clrf EARGB0, 1
    movfp AARGB0, WREG  movwf EARGB1
    movfp AARGB1, WREG  movwf EARGB2
    movfp AARGB2, WREG  movwf EARGB3
    movfp BARGB2, WREG  subwf EARGB3, 0
    movfp BARGB1, WREG  subwfb EARGB2, 0
    movfp BARGB0, WREG  subwfb EARGB1, 0
    btfsc ALUSTA, C_BIT
    goto divide
    bcf ALUSTA, C_BIT
    rlcf EARGB3, 1  rlcf EARGB2, 1  rlcf EARGB1, 1  rlcf EARGB0, 1
    decf EXP, 1
    btfss ALUSTA, C_BIT
    decf ACC, 1
divide:
    /* 32 quotient bits into M, each the carry of a trial subtraction. */
    movlw 32
    movwf CEXP
step:
    movfp BARGB2, WREG  subwf EARGB3, 0  movwf DARGB3
    movfp BARGB1, WREG  subwfb EARGB2, 0  movwf DARGB2
    movfp BARGB0, WREG  subwfb EARGB1, 0  movwf DARGB1
    movlw 0  subwfb EARGB0, 0
    btfss ALUSTA, C_BIT
    goto keep
    movwf EARGB0
    movfp DARGB1, WREG  movwf EARGB1
    movfp DARGB2, WREG  movwf EARGB2
    movfp DARGB3, WREG  movwf EARGB3
keep:
    rlcf ACCB3, 1  rlcf ACCB2, 1  rlcf ACCB1, 1  rlcf ACCB0, 1
    bcf ALUSTA, C_BIT
    rlcf EARGB3, 1  rlcf EARGB2, 1  rlcf EARGB1, 1  rlcf EARGB0, 1
    decfsz CEXP, 1
    goto step
    /* Anything left over is below the last quotient bit. */
    movfp EARGB0, WREG
    iorwf EARGB1, 0
    iorwf EARGB2, 0
    iorwf EARGB3, 0
    btfss ALUSTA, Z_BIT
    bsf ACCB3, 0
    call __fp_pack
    LEAVE
    _endasm
}

/* ---------------------------------------------------------------- add and
   subtract.  FPS32 flips b's sign (unless b is a NaN, which comes back as
   it was) and both go on in __fp_add, which they enter by GOTO with bank 0
   selected and the caller's BSR in TEMP, and which returns to their caller. */

#define XSWAP(x, y) movfp x, WREG  xorwf y, 0  xorwf x, 1  xorwf y, 1

void __fp_add(void)
{
    _asm
    IFNOTNAN(AEXP, AARGB0, AARGB1, AARGB2, anum)
    RETQUIETA
anum:
    IFNOTNAN(BEXP, BARGB0, BARGB1, BARGB2, bnum)
    RETQUIETB
bnum:
    /* inf + inf of opposite signs is invalid; otherwise an infinite
       operand is the answer. */
    incf AEXP, 0
    btfss ALUSTA, Z_BIT
    goto afinite
    incf BEXP, 0
    btfss ALUSTA, Z_BIT
    goto reta
    movfp AARGB0, WREG
    xorwf BARGB0, 0
    andlw 0x80
    btfsc ALUSTA, Z_BIT
    goto reta
    RETINVALID
afinite:
    incf BEXP, 0
    btfsc ALUSTA, Z_BIT
    goto retb
    /* A zero operand gives the other one; two zeros give -0 only when both
       are -0. */
    ORMAG(BEXP, BARGB0, BARGB1, BARGB2)
    btfsc ALUSTA, Z_BIT
    goto bzero
    ORMAG(AEXP, AARGB0, AARGB1, AARGB2)
    btfsc ALUSTA, Z_BIT
    goto retb
    goto sum
bzero:
    ORMAG(AEXP, AARGB0, AARGB1, AARGB2)
    btfss ALUSTA, Z_BIT
    goto reta
    movfp BARGB0, WREG
    andwf AARGB0, 1
reta:
    LEAVE
retb:
    RETB
sum:
    /* a becomes the operand of the larger magnitude. */
    movfp BARGB0, WREG  andlw 0x7F  movwf DARGB0
    movfp AARGB0, WREG  andlw 0x7F  movwf DARGB1
    movfp BARGB2, WREG  subwf AARGB2, 0
    movfp BARGB1, WREG  subwfb AARGB1, 0
    movfp DARGB0, WREG  subwfb DARGB1, 0
    movfp BEXP, WREG  subwfb AEXP, 0
    btfsc ALUSTA, C_BIT
    goto ordered
    XSWAP(AEXP, BEXP)
    XSWAP(AARGB0, BARGB0)
    XSWAP(AARGB1, BARGB1)
    XSWAP(AARGB2, BARGB2)
ordered:
    movfp AARGB0, WREG  movwf SIGN
    xorwf BARGB0, 0  movwf DEXP
    /* Significands with eight bits below them: a's in M (ACCB0..3), b's in
       EARGB0..3; a subnormal has no leading one and the exponent 1. */
    movfp AARGB0, WREG  andlw 0x7F  movwf ACCB0
    movfp AARGB1, WREG  movwf ACCB1
    movfp AARGB2, WREG  movwf ACCB2
    clrf ACCB3, 1
    movfp AEXP, WREG  movwf EXP
    tstfsz AEXP
    goto anormal
    incf EXP, 1
    goto aok
anormal:
    bsf ACCB0, 7
aok:
    movfp BARGB0, WREG  andlw 0x7F  movwf EARGB0
    movfp BARGB1, WREG  movwf EARGB1
    movfp BARGB2, WREG  movwf EARGB2
    clrf EARGB3, 1
    movfp BEXP, WREG  movwf DARGB0
    tstfsz BEXP
    goto bnormal
    incf DARGB0, 1
    goto bok
bnormal:
    bsf EARGB0, 7
bok:
    /* Align b: shift right by EA - EB, keeping a sticky bit; from 32
       places on only the sticky bit is left. */
    movfp DARGB0, WREG
    subwf EXP, 0
    movwf CEXP
    movlw 32
    cpfslt CEXP
    goto dust
sbyte:
    movlw 8
    cpfslt CEXP
    goto dobyte
sbit:
    tstfsz CEXP
    goto dobit
    goto aligned
dobyte:
    tstfsz EARGB3
    bsf EARGB2, 0
    movfp EARGB2, WREG  movwf EARGB3
    movfp EARGB1, WREG  movwf EARGB2
    movfp EARGB0, WREG  movwf EARGB1
    clrf EARGB0, 1
    movlw 8
    subwf CEXP, 1
    goto sbyte
dobit:
    bcf ALUSTA, C_BIT
    rrcf EARGB0, 1  rrcf EARGB1, 1  rrcf EARGB2, 1  rrcf EARGB3, 1
    btfsc ALUSTA, C_BIT
    bsf EARGB3, 0
    decf CEXP, 1
    goto sbit
dust:
    clrf EARGB0, 1  clrf EARGB1, 1  clrf EARGB2, 1
    movlw 1
    movwf EARGB3
aligned:
    clrf ACC, 1
    btfsc DEXP, 7
    goto difference
    movfp EARGB3, WREG  addwf ACCB3, 1
    movfp EARGB2, WREG  addwfc ACCB2, 1
    movfp EARGB1, WREG  addwfc ACCB1, 1
    movfp EARGB0, WREG  addwfc ACCB0, 1
    btfss ALUSTA, C_BIT
    goto finish
    /* Carried out of the top: one place right, the carry coming in. */
    rrcf ACCB0, 1  rrcf ACCB1, 1  rrcf ACCB2, 1  rrcf ACCB3, 1
    btfsc ALUSTA, C_BIT
    bsf ACCB3, 0
    incf EXP, 1
    goto finish
difference:
    movfp EARGB3, WREG  subwf ACCB3, 1
    movfp EARGB2, WREG  subwfb ACCB2, 1
    movfp EARGB1, WREG  subwfb ACCB1, 1
    movfp EARGB0, WREG  subwfb ACCB0, 1
    /* x - x is +0. */
    movfp ACCB0, WREG
    iorwf ACCB1, 0
    iorwf ACCB2, 0
    iorwf ACCB3, 0
    btfss ALUSTA, Z_BIT
    goto finish
    clrf AEXP, 1  clrf AARGB0, 1  clrf AARGB1, 1  clrf AARGB2, 1
    LEAVE
finish:
    call __fp_norm
    call __fp_pack
    LEAVE
    _endasm
}

void FPA32(void)
{
    _asm
    ENTER
    goto __fp_add
    _endasm
}

void FPS32(void)
{
    _asm
    ENTER
    IFNOTNAN(BEXP, BARGB0, BARGB1, BARGB2, bnum)
    goto __fp_add
bnum:
    btg BARGB0, 7
    goto __fp_add
    _endasm
}
