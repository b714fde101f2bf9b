/* The corpus in C: small functions of the kinds firmware is made of. */
#include "corpus.h"

u16 total16;
u32 total32;
u8 rb_buf[16];
u8 rb_head;
u8 rb_count;

static rom u8 table[16] = {0, 3, 6, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 47};

/* 8-bit counting loop: the set bits of a byte. */
u8 bits8(u8 x)
{
    u8 i, n = 0;
    for (i = 0; i < 8; i++) {
        if (x & 1)
            n++;
        x >>= 1;
    }
    return n;
}

/* 16- and 32-bit accumulate into a running total. */
u16 acc16(u16 v)
{
    total16 += v;
    return total16;
}

u32 acc32(u32 v)
{
    total32 += v;
    return total32;
}

/* Compare and shift. */
u16 cmpshift(u16 a, u16 b)
{
    if (a < b)
        return b >> 3;
    return a << 2;
}

/* Array sum: bytes of a RAM array into a 16-bit total. */
u16 sum_array(u8 *p, u8 n)
{
    u16 s = 0;
    u8 i;
    for (i = 0; i < n; i++)
        s += p[i];
    return s;
}

/* ROM table lookup. */
u8 rom_lookup(u8 i)
{
    return table[i & 15];
}

/* Structure update through a pointer. */
void rec_update(struct rec *r, u16 v)
{
    r->sum += v;
    r->last = v;
    r->count++;
    r->flags |= 1;
}

/* 8-way switch. */
u8 switch8(u8 k)
{
    switch (k) {
    case 0: return 17;
    case 1: return 4;
    case 2: return 99;
    case 3: return 23;
    case 4: return 200;
    case 5: return 8;
    case 6: return 61;
    case 7: return 142;
    default: return 0;
    }
}

/* CRC-8 (polynomial 0x07) of one byte, bit by bit. */
u8 crc8(u8 crc, u8 data)
{
    u8 i;
    crc ^= data;
    for (i = 0; i < 8; i++) {
        if (crc & 0x80)
            crc = (crc << 1) ^ 0x07;
        else
            crc <<= 1;
    }
    return crc;
}

/* 16-bit multiply. */
u16 mul16(u16 a, u16 b)
{
    return a * b;
}

/* Far copy loop: between any two banks. */
void far_copy(far u8 *dst, far u8 *src, u8 n)
{
    while (n) {
        *dst++ = *src++;
        n--;
    }
}

/* Three-argument call: the caller and the callee. */
u8 mix3(u8 a, u16 b, u8 c)
{
    return a + (u8)(b >> 8) - c;
}

u8 call3(u8 x)
{
    return mix3(x, 0x1234, 33) + x;
}

/* Flag bit tests. */
u8 flags(u8 f)
{
    u8 r = 0;
    if (f & 0x01)
        r |= 1;
    if (f & 0x04)
        r |= 2;
    if (!(f & 0x80))
        r |= 4;
    if ((f & 0x10) && (f & 0x20))
        r |= 8;
    return r;
}

/* Rotate a long left by one. */
u32 rotl32(u32 x)
{
    return (x << 1) | (x >> 31);
}

/* Saturate a word to a byte. */
u8 sat8(u16 v)
{
    if (v > 255)
        return 255;
    return (u8)v;
}

/* Signed clamp. */
s16 clamp16(s16 v, s16 lo, s16 hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

/* Ring buffer put: 0 when full. */
u8 rb_put(u8 c)
{
    if (rb_count == 16)
        return 0;
    rb_buf[rb_head] = c;
    rb_head = (rb_head + 1) & 15;
    rb_count++;
    return 1;
}

/* Packed BCD to binary. */
u8 bcd2bin(u8 x)
{
    return (x >> 4) * 10 + (x & 15);
}
