/* Pieces shared by the floating-point routines (float.c).

   A float in the library registers: exponent byte (AEXP, BEXP), then the
   sign in bit 7 of AARGB0 (BARGB0) with the top seven mantissa bits, then
   AARGB1 and AARGB2 (BARGB1, BARGB2).

   Working form of a result on its way to __fp_pack: the sign in bit 7 of
   SIGN, a 16-bit signed biased exponent E in ACC (high) : EXP (low), and a
   32-bit significand M in ACCB0 (top) .. ACCB3 whose bit 31 is the leading
   one, so that the value is M / 2^31 x 2^(E - 127).  Bits 7..0 of M lie
   below the 24 that are kept: bit 7 is the rounding bit, and bits 6..0 only
   matter as "something below" (a sticky bit ORed into bit 0 is as good as
   the bits it stands for). */

/* Goes on at notnan unless e, m0..m2 is a NaN (exponent 255, some mantissa
   bit set); the sign bit in m0 is left out. */
#define IFNOTNAN(e, m0, m1, m2, notnan) \
    incf e, 0  btfss ALUSTA, Z_BIT  goto notnan \
    movfp m0, WREG  andlw 0x7F  iorwf m1, 0  iorwf m2, 0 \
    btfsc ALUSTA, Z_BIT  goto notnan

/* W = the float's magnitude bits ORed together: zero only for +0 and -0. */
#define ORMAG(e, m0, m1, m2) \
    movfp m0, WREG  andlw 0x7F  iorwf e, 0  iorwf m1, 0  iorwf m2, 0

/* The results that need no arithmetic.  A NaN operand comes back quieted
   (mantissa bit 22 set), the first operand's NaN before the second's; an
   invalid operation gives the default NaN, negative with only bit 22 set:
   what the host's arithmetic, the oracle, gives. */
#define RETQUIETA bsf AARGB0, 6  LEAVE
#define RETQUIETB \
    movfp BEXP, WREG  movwf AEXP  movfp BARGB0, WREG  iorlw 0x40  movwf AARGB0 \
    movfp BARGB1, WREG  movwf AARGB1  movfp BARGB2, WREG  movwf AARGB2  LEAVE
#define RETINVALID \
    setf AEXP, 1  movlw 0xC0  movwf AARGB0  clrf AARGB1, 1  clrf AARGB2, 1  LEAVE
#define RETINF \
    setf AEXP, 1  movfp SIGN, WREG  andlw 0x80  movwf AARGB0 \
    clrf AARGB1, 1  clrf AARGB2, 1  LEAVE
#define RETZERO \
    clrf AEXP, 1  movfp SIGN, WREG  andlw 0x80  movwf AARGB0 \
    clrf AARGB1, 1  clrf AARGB2, 1  LEAVE
#define RETB \
    movfp BEXP, WREG  movwf AEXP  movfp BARGB0, WREG  movwf AARGB0 \
    movfp BARGB1, WREG  movwf AARGB1  movfp BARGB2, WREG  movwf AARGB2  LEAVE

/* Unpacks a nonzero finite float in place for multiplication and division:
   the 24-bit significand m0:m1:m2 with its leading one in bit 7 of m0, and
   a 16-bit exponent eh:e.  A subnormal is normalised, its exponent going
   below 1 as far as it takes. */
#define UNPACK(e, eh, m0, m1, m2, normal, done, shift) \
    clrf eh, 1  tstfsz e  goto normal \
    incf e, 1  bcf m0, 7 \
shift: \
    bcf ALUSTA, C_BIT  rlcf m2, 1  rlcf m1, 1  rlcf m0, 1 \
    decf e, 1  btfss ALUSTA, C_BIT  decf eh, 1 \
    btfss m0, 7  goto shift  goto done \
normal: \
    bsf m0, 7 \
done:
