/* zk16.h: the special-function registers of every ZK16 model, declared as
   the compiler predeclares them (near, whatever the memory model; a
   declaration that differs is refused as a redeclaration of another type),
   and the names of their bits.  Include
   the model's header (zk121.h ...), which includes this one.

   Address  Register            Address  Register
   0x00     INDF0               0x08     INDF1
   0x01     FSR0                0x09     FSR1
   0x02     PCL                 0x0A     WREG
   0x03     PCLATH              0x0B     TMR0L
   0x04     ALUSTA              0x0C     TMR0H
   0x05     T0STA               0x0D     TBLPTRL (TBLPTR: 0x0D-0x0E)
   0x06     CPUSTA              0x0E     TBLPTRH
   0x07     INTSTA              0x0F     BSR
   0x18     PRODL (PROD: 0x18-0x19)      0x19     PRODH */
#ifndef __ZK16_H
#define __ZK16_H

extern near unsigned char INDF0;
extern near unsigned char FSR0;
extern near volatile unsigned char PCL;
extern near unsigned char PCLATH;
extern near volatile unsigned char ALUSTA;
extern near unsigned char T0STA;
extern near volatile unsigned char CPUSTA;
extern near volatile unsigned char INTSTA;
extern near unsigned char INDF1;
extern near unsigned char FSR1;
extern near unsigned char WREG;
extern near volatile unsigned char TMR0L;
extern near volatile unsigned char TMR0H;
extern near unsigned int TBLPTR;
extern near unsigned char TBLPTRL;
extern near unsigned char TBLPTRH;
extern near unsigned char BSR;
extern near unsigned int PROD;
extern near unsigned char PRODL;
extern near unsigned char PRODH;

/* ALUSTA: the flags, and how each FSR moves after an indirect access
   (FS1:FS0 for FSR0, FS3:FS2 for FSR1: 00 down, 01 up, 1x unchanged). */
#define ALUSTA_C 0
#define ALUSTA_DC 1
#define ALUSTA_Z 2
#define ALUSTA_OV 3
#define ALUSTA_FS0 4
#define ALUSTA_FS1 5
#define ALUSTA_FS2 6
#define ALUSTA_FS3 7

/* CPUSTA: interrupts are off while GLINTD is set (as after reset). */
#define CPUSTA_GLINTD 4

/* BSR: the SFR bank in bits 3..0, the GPR bank in bits 7..4. */
#define BSR_SFR_MASK 0x0F
#define BSR_GPR_MASK 0xF0

#endif
