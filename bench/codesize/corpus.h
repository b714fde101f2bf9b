/* The corpus' interface: the C versions (funcs.c) and the hand-written ones
   (hand.c) define exactly these, and driver.c checks whichever is linked. */
#ifndef CODESIZE_CORPUS_H
#define CODESIZE_CORPUS_H

typedef unsigned char u8;
typedef signed char s8;
typedef unsigned int u16;
typedef signed int s16;
typedef unsigned long u32;

struct rec {
    u8 flags;
    u8 count;
    u16 sum;
    u16 last;
};

extern u16 total16;
extern u32 total32;
extern u8 rb_buf[16];
extern u8 rb_head;
extern u8 rb_count;

u8 bits8(u8 x);
u16 acc16(u16 v);
u32 acc32(u32 v);
u16 cmpshift(u16 a, u16 b);
u16 sum_array(u8 *p, u8 n);
u8 rom_lookup(u8 i);
void rec_update(struct rec *r, u16 v);
u8 switch8(u8 k);
u8 crc8(u8 crc, u8 data);
u16 mul16(u16 a, u16 b);
void far_copy(far u8 *dst, far u8 *src, u8 n);
u8 mix3(u8 a, u16 b, u8 c);
u8 call3(u8 x);
u8 flags(u8 f);
u32 rotl32(u32 x);
u8 sat8(u16 v);
s16 clamp16(s16 v, s16 lo, s16 hi);
u8 rb_put(u8 c);
u8 bcd2bin(u8 x);

#endif
