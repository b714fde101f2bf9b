/* Shared pieces of the math library's routines.  Every routine is a C
   function holding one block of inline assembly; the compiler adds the final
   RETURN.  The contract the code generator relies on is in
   tools/tavsim/mathlib.md.

   The library registers all live in GPR bank 0 and a caller may call with
   any bank selected, so every entry point selects bank 0 and puts the
   caller's BSR back on the way out (TEMP holds it in between; no routine
   uses TEMP for anything else).  Routines touch nothing but the library
   registers, WREG, the ALUSTA flags, PRODL and PRODH. */

#define ENTER movfp BSR, WREG  movlr 0  movwf TEMP
#define LEAVE movfp TEMP, BSR  return

/* Carry flag, and the zero flag, of ALUSTA. */
#define C_BIT 0
#define Z_BIT 2
