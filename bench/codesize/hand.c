/* The corpus written by hand in ZK16 assembly, under tavcc's calling
   convention, so that the driver calls these exactly as it calls the C
   versions:
   - the first argument of 8 or 16 bits arrives in PRODL (PRODH), a 32-bit
     one and every later argument in the callee's parameter objects, named
     <function>_param<n>, which the callee's module defines;
   - results come back in WREG, FSR1, PRODL, PRODH (bytes 0 to 3);
   - WREG, PRODL, PRODH, FSR0, FSR1, TBLPTR, BSR and the flags may be
     changed; both FSRs are left in the "unchanged" mode the compiled code
     expects; a near pointer is read in the software stack's bank; a jump
     through PCL goes by PCLATH's shadow in _intsave, as interrupt functions
     restore PCLATH from it.
   Each function is declared here without parameters so that tavcc adds no
   prologue, and each block ends in its own RETURN; compiled with /Ou+, the
   compiler's own unreachable RETURNs after it go, and each function's words
   are exactly the block's.  All the module's data lies in one section,
   smaller than a bank, which the linker never splits: one bank selection
   reaches all of it. */

typedef unsigned char u8;
typedef unsigned int u16;
typedef unsigned long u32;

extern u8 _intsave[4];

/* The module's data: what the driver reads, and the parameter objects. */
u16 total16;
u32 total32;
u8 rb_buf[16];
u8 rb_head;
u8 rb_count;
u32 acc32_param0;
u16 cmpshift_param1;
u8 sum_array_param1;
u16 rec_update_param1;
u8 crc8_param1;
u16 mul16_param1;
u16 far_copy_param1;
u8 far_copy_param2;
u16 mix3_param1;
u8 mix3_param2;
u8 call3_x;
u32 rotl32_param0;
u16 clamp16_param1;
u16 clamp16_param2;

static rom u8 table[16] = {0, 3, 6, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 47};

void bits8(void);
void acc16(void);
void acc32(void);
void cmpshift(void);
void sum_array(void);
void rom_lookup(void);
void rec_update(void);
void switch8(void);
void crc8(void);
void mul16(void);
void far_copy(void);
void mix3(void);
void call3(void);
void flags(void);
void rotl32(void);
void sat8(void);
void clamp16(void);
void rb_put(void);
void bcd2bin(void);

/* x in PRODL; the count in WREG. */
void bits8(void)
{
    _asm
    movlw  8
    movwf  TBLPTRL
    clrf   WREG, 1
bits8_loop:
    rrcf   PRODL, 1
    btfsc  ALUSTA, 0
    addlw  1
    decfsz TBLPTRL, 1
    goto   bits8_loop
    return
    _endasm
}

/* v in PROD. */
void acc16(void)
{
    _asm
    banksel total16
    movfp  PRODL, WREG
    addwf  total16, 1
    movfp  PRODH, WREG
    addwfc total16+1, 1
    movfp  total16+1, FSR1
    movfp  total16, WREG
    return
    _endasm
}

/* v in acc32_param0. */
void acc32(void)
{
    _asm
    banksel total32
    movfp  acc32_param0, WREG
    addwf  total32, 1
    movfp  acc32_param0+1, WREG
    addwfc total32+1, 1
    movfp  acc32_param0+2, WREG
    addwfc total32+2, 1
    movfp  acc32_param0+3, WREG
    addwfc total32+3, 1
    movfp  total32+3, PRODH
    movfp  total32+2, PRODL
    movfp  total32+1, FSR1
    movfp  total32, WREG
    return
    _endasm
}

/* a in PROD, b in cmpshift_param1.  a < b is a borrow out of a - b; the
   shifts by 3 go through the multiplier (b * 32, high bytes). */
void cmpshift(void)
{
    _asm
    banksel cmpshift_param1
    movfp  cmpshift_param1, WREG
    subwf  PRODL, 0
    movfp  cmpshift_param1+1, WREG
    subwfb PRODH, 0
    btfss  ALUSTA, 0
    goto   cmpshift_less
    bcf    ALUSTA, 0
    rlcf   PRODL, 1
    rlcf   PRODH, 1
    bcf    ALUSTA, 0
    rlcf   PRODL, 1
    rlcf   PRODH, 1
    movfp  PRODH, FSR1
    movfp  PRODL, WREG
    return
cmpshift_less:
    movlw  32
    mulwf  cmpshift_param1
    movfp  PRODH, FSR0
    mulwf  cmpshift_param1+1
    movfp  PRODH, FSR1
    movfp  PRODL, WREG
    iorwf  FSR0, 0
    return
    _endasm
}

/* p (near) in PRODL, n in sum_array_param1; the low byte of the sum in
   WREG, the high byte in FSR1. */
void sum_array(void)
{
    _asm
    banksel sum_array_param1
    movfp  sum_array_param1, PRODH
    movfp  PRODL, FSR0
    clrf   FSR1, 1
    clrf   WREG, 1
    banksel _stack
    incf   PRODH, 1
    goto   sum_array_test
sum_array_loop:
    addwf  INDF0, 0
    btfsc  ALUSTA, 0
    incf   FSR1, 1
    incf   FSR0, 1
sum_array_test:
    decfsz PRODH, 1
    goto   sum_array_loop
    return
    _endasm
}

/* i in PRODL.  ROM data holds two bytes a word, the even one low. */
void rom_lookup(void)
{
    _asm
    movlw  high table
    movwf  TBLPTRH
    rrncf  PRODL, 0
    andlw  7
    addlw  low table
    movwf  TBLPTRL
    btfsc  ALUSTA, 0
    incf   TBLPTRH, 1
    tablrd 0, 0, WREG
    tlrd   0, WREG
    btfsc  PRODL, 0
    tlrd   1, WREG
    return
    _endasm
}

/* r (near) in PRODL, v in rec_update_param1.  FSR0 post-increments over
   the structure (flags, count, sum, last), so that no INCF of FSR0 comes
   between the two additions of the sum and clears the carry; the mode is
   set whole (the caller's may be either "unchanged" form) and put back to
   unchanged. */
void rec_update(void)
{
    _asm
    movfp  PRODL, FSR0
    banksel rec_update_param1
    movfp  rec_update_param1, PRODL
    movfp  rec_update_param1+1, PRODH
    banksel _stack
    bsf    ALUSTA, 4
    bcf    ALUSTA, 5
    bsf    INDF0, 0
    incf   INDF0, 1
    movfp  PRODL, WREG
    addwf  INDF0, 1
    movfp  PRODH, WREG
    addwfc INDF0, 1
    movpf  PRODL, INDF0
    movpf  PRODH, INDF0
    bsf    ALUSTA, 5
    return
    _endasm
}

/* k in PRODL: a RETLW table.  The page is worked out in PCLATH's shadow:
   the read of PCL gives the page of the word after it, and the table lies
   four words past that word. */
void switch8(void)
{
    _asm
    movlw  8
    cpfslt PRODL
    retlw  0
    movlw  high $+5
    movwf  _intsave+3
    movlw  4
    addwf  PRODL, 0
    addwf  PCL, 0
    btfsc  ALUSTA, 0
    incf   _intsave+3, 1
    movfp  _intsave+3, PCLATH
    movwf  PCL
    retlw  17
    retlw  4
    retlw  99
    retlw  23
    retlw  200
    retlw  8
    retlw  61
    retlw  142
    _endasm
}

/* crc in PRODL, data in crc8_param1.  Rotating left puts the old bit 7 in
   bit 0; when it was set, XOR with 6 turns that 1 into the polynomial 7. */
void crc8(void)
{
    _asm
    banksel crc8_param1
    movfp  crc8_param1, WREG
    xorwf  PRODL, 1
    movlw  8
    movwf  PRODH
    movlw  6
crc8_loop:
    rlncf  PRODL, 1
    btfsc  PRODL, 0
    xorwf  PRODL, 1
    decfsz PRODH, 1
    goto   crc8_loop
    movfp  PRODL, WREG
    return
    _endasm
}

/* a in PROD, b in mul16_param1: the low 16 bits of a * b, from three
   products of the multiplier. */
void mul16(void)
{
    _asm
    movfp  PRODL, TBLPTRL
    banksel mul16_param1
    movfp  mul16_param1, WREG
    mulwf  PRODH
    movfp  PRODL, FSR1
    movfp  mul16_param1+1, WREG
    mulwf  TBLPTRL
    movfp  PRODL, WREG
    addwf  FSR1, 1
    movfp  mul16_param1, WREG
    mulwf  TBLPTRL
    movfp  PRODH, WREG
    addwf  FSR1, 1
    movfp  PRODL, WREG
    return
    _endasm
}

/* dst (far) in PROD, src (far) in far_copy_param1, n in far_copy_param2.
   A far address's high byte is the bank: BSR takes it in both halves, as
   the compiled code does. */
void far_copy(void)
{
    _asm
    movfp  PRODL, FSR1
    swapf  PRODH, 0
    iorwf  PRODH, 0
    movwf  TBLPTRH
    banksel far_copy_param1
    movfp  far_copy_param1, FSR0
    swapf  far_copy_param1+1, 0
    iorwf  far_copy_param1+1, 0
    movwf  TBLPTRL
    movfp  far_copy_param2, PRODL
    incf   PRODL, 1
    goto   far_copy_test
far_copy_loop:
    movfp  TBLPTRL, BSR
    movfp  INDF0, WREG
    movfp  TBLPTRH, BSR
    movwf  INDF1
    incf   FSR0, 1
    incf   FSR1, 1
far_copy_test:
    decfsz PRODL, 1
    goto   far_copy_loop
    return
    _endasm
}

/* a in PRODL, b in mix3_param1, c in mix3_param2. */
void mix3(void)
{
    _asm
    banksel mix3_param1
    movfp  mix3_param1+1, WREG
    addwf  PRODL, 1
    movfp  mix3_param2, WREG
    subwf  PRODL, 0
    return
    _endasm
}

/* x in PRODL, which stays the first argument; x is kept over the call in
   the module's own byte, and the bank is selected again after the call. */
void call3(void)
{
    _asm
    banksel mix3_param1
    movpf  PRODL, call3_x
    movlw  0x34
    movwf  mix3_param1
    movlw  0x12
    movwf  mix3_param1+1
    movlw  33
    movwf  mix3_param2
    call   mix3
    banksel call3_x
    addwf  call3_x, 0
    return
    _endasm
}

/* f in PRODL. */
void flags(void)
{
    _asm
    clrf   WREG, 1
    btfsc  PRODL, 0
    iorlw  1
    btfsc  PRODL, 2
    iorlw  2
    btfss  PRODL, 7
    iorlw  4
    btfss  PRODL, 4
    return
    btfsc  PRODL, 5
    iorlw  8
    return
    _endasm
}

/* x in rotl32_param0, rotated in place: the first RLCF only loads bit 31
   into the carry. */
void rotl32(void)
{
    _asm
    banksel rotl32_param0
    rlcf   rotl32_param0+3, 0
    rlcf   rotl32_param0, 1
    rlcf   rotl32_param0+1, 1
    rlcf   rotl32_param0+2, 1
    rlcf   rotl32_param0+3, 1
    movfp  rotl32_param0+3, PRODH
    movfp  rotl32_param0+2, PRODL
    movfp  rotl32_param0+1, FSR1
    movfp  rotl32_param0, WREG
    return
    _endasm
}

/* v in PROD. */
void sat8(void)
{
    _asm
    movfp  PRODL, WREG
    tstfsz PRODH
    retlw  255
    return
    _endasm
}

/* v in PROD, lo in clamp16_param1, hi in clamp16_param2.  A signed x < y
   is the sign of x - y corrected by the overflow flag. */
void clamp16(void)
{
    _asm
    banksel clamp16_param1
    movfp  clamp16_param1, WREG
    subwf  PRODL, 0
    movfp  clamp16_param1+1, WREG
    subwfb PRODH, 0
    btfsc  ALUSTA, 3
    xorlw  0x80
    btfsc  WREG, 7
    goto   clamp16_lo
    movfp  PRODL, WREG
    subwf  clamp16_param2, 0
    movfp  PRODH, WREG
    subwfb clamp16_param2+1, 0
    btfsc  ALUSTA, 3
    xorlw  0x80
    btfsc  WREG, 7
    goto   clamp16_hi
    movfp  PRODH, FSR1
    movfp  PRODL, WREG
    return
clamp16_lo:
    movfp  clamp16_param1+1, FSR1
    movfp  clamp16_param1, WREG
    return
clamp16_hi:
    movfp  clamp16_param2+1, FSR1
    movfp  clamp16_param2, WREG
    return
    _endasm
}

/* c in PRODL.  The buffer and its indices share the module's bank; the
   head stays below 16 in any defined run (it indexes the buffer), so
   clearing bit 4 after the increment is the AND with 15. */
void rb_put(void)
{
    _asm
    banksel rb_count
    movlw  16
    cpfseq rb_count
    goto   rb_put_room
    retlw  0
rb_put_room:
    movlw  low rb_buf
    addwf  rb_head, 0
    movwf  FSR0
    movpf  PRODL, INDF0
    incf   rb_head, 1
    bcf    rb_head, 4
    incf   rb_count, 1
    retlw  1
    _endasm
}

/* x in PRODL: tens times ten by the multiplier, plus the units. */
void bcd2bin(void)
{
    _asm
    movfp  PRODL, FSR0
    swapf  PRODL, 0
    andlw  15
    mullw  10
    movlw  15
    andwf  FSR0, 0
    addwf  PRODL, 0
    return
    _endasm
}
