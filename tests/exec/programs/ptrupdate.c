/* Objects updated in place through a near pointer (p->f op= x, *p op= x)
   with constants and static variables, bytes and words, the carry and the
   borrow across a word's bytes, and an operand that is the object itself;
   stores through a pointer computed in WREG; a static array indexed by a
   byte; a ROM byte table indexed by an unsigned byte over every index;
   bytes copied between far pointers into other banks, the pointers
   stepping by one and by two.
   A failure returns the number of the check. */

typedef unsigned char u8;
typedef unsigned int u16;

struct rec {
    u8 flags;
    u8 count;
    u16 sum;
    u16 last;
};

struct rec r1, r2;
u8 b8;
u16 w16;
u8 ring[16];
u8 head;
u16 words[4];

rom u8 table[256] = {
#define R16(b) b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8, b + 9, b + 10, b + 11, b + 12, b + 13, b + 14, b + 15
    R16(0x00), R16(0x10), R16(0x20), R16(0x30), R16(0x40), R16(0x50), R16(0x60), R16(0x70),
    R16(0x80), R16(0x90), R16(0xA0), R16(0xB0), R16(0xC0), R16(0xD0), R16(0xE0), R16(0xF0)};
rom u8 small[5] = {9, 8, 7, 6, 5};

void update(struct rec *r, u16 v)
{
    r->sum += v;
    r->last = v;
    r->count++;
    r->flags |= 1;
}

void bytes(struct rec *r, u8 *p)
{
    r->count += 200;
    r->count -= b8;
    r->flags ^= 0x81;
    r->flags &= b8;
    *p |= 0x0F;
    *p -= 3;
    *p += b8;
    *p ^= b8;
}

void words16(struct rec *r, u16 *p)
{
    r->last -= w16;
    r->last += 0x0101;
    r->sum &= 0xF0F0;
    r->sum |= w16;
    *p -= 1;
    *p ^= 0xFFFF;
    *p += w16;
}

void put(u8 c)
{
    ring[head] = c;
    head = (head + 1) & 15;
}

void store16(struct rec *r, u8 i)
{
    r->last = w16;
    words[i & 3] = w16;
}

#pragma udata ptru_src = 0x240
far u8 fsrc[10];
far int fwsrc[3];
#pragma udata ptru_dst = 0x360
far u8 fdst[12];
far int fwdst[3];
#pragma udata

far u8 *fd, *fs;
far int *fwd, *fws;

void far_copy(u8 n)
{
    while (n) {
        *fd++ = *fs++;
        n--;
    }
}

/* Steps of two; each byte copied is an int's low byte. */
void far_copy_low(u8 n)
{
    while (n--) *(far u8 *)fwd++ = *(far u8 *)fws++;
}

u8 lookup(u8 i) { return table[i]; }
u8 lookup5(u8 i) { return small[i]; }

int main(void)
{
    unsigned k;
    r1.sum = 0x00FF;
    update(&r1, 1);
    if (r1.sum != 0x0100 || r1.last != 1 || r1.count != 1 || r1.flags != 1) return 1;
    update(&r1, 0xFF00);
    if (r1.sum != 0x0000 || r1.last != 0xFF00 || r1.count != 2) return 2;
    r1.sum = 0xFFFF;
    update(&r1, 0xFFFF);
    if (r1.sum != 0xFFFE || r1.count != 3 || r1.flags != 1) return 3;
    r2.count = 255;
    update(&r2, 0x8001);
    if (r2.count != 0 || r2.sum != 0x8001 || r2.flags != 1 || r1.count != 3) return 4;

    b8 = 0x3C;
    r2.count = 100;
    r2.flags = 0x7E;
    b8 = 0x3C;
    bytes(&r2, &r2.count);
    /* count: 100 + 200 = 44, - 0x3C = 0xF0, | 0x0F = 0xFF, - 3 = 0xFC,
       + 0x3C = 0x38, ^ 0x3C = 0x04; flags: 0x7E ^ 0x81 = 0xFF, & 0x3C */
    if (r2.count != 0x04 || r2.flags != 0x3C) return 5;
    b8 = 0x10;
    bytes(&r2, &b8);
    /* b8 is the operand and the object: 0x10 | 0x0F = 0x1F, - 3 = 0x1C,
       + 0x1C = 0x38, ^ 0x38 = 0 */
    if (b8 != 0) return 6;

    r1.last = 0x0100;
    r1.sum = 0x1234;
    w16 = 0x0001;
    words16(&r1, &r1.sum);
    /* last: 0x0100 - 1 = 0x00FF, + 0x0101 = 0x0200; sum: 0x1234 & 0xF0F0 =
       0x1030, | 1 = 0x1031, - 1 = 0x1030, ^ 0xFFFF = 0xEFCF, + 1 = 0xEFD0 */
    if (r1.last != 0x0200 || r1.sum != 0xEFD0) return 7;
    w16 = 0x8000;
    words16(&r2, &w16);
    /* w16 is the object: 0x7FFF, ^ = 0x8000, + 0x8000 = 0 */
    if (w16 != 0) return 8;
    r2.last = 0;
    w16 = 1;
    words16(&r2, &r2.last);
    /* last: 0 - 1 = 0xFFFF, + 0x0101 = 0x0100, - 1 = 0x00FF, ^ = 0xFF00, + 1 */
    if (r2.last != 0xFF01) return 9;

    head = 14;
    for (k = 0; k < 5; k++) put((u8)(k + 40));
    if (ring[14] != 40 || ring[15] != 41 || ring[0] != 42 || ring[1] != 43 || ring[2] != 44 || head != 3) return 10;
    w16 = 0xA55A;
    store16(&r2, 6);
    if (r2.last != 0xA55A || words[2] != 0xA55A || words[1] != 0 || words[3] != 0) return 11;

    for (k = 0; k < 10; k++) fsrc[k] = (u8)(k * 7 + 1);
    for (k = 0; k < 12; k++) fdst[k] = 0xEE;
    fd = &fdst[1];
    fs = fsrc;
    far_copy(10);
    if (fdst[0] != 0xEE || fdst[11] != 0xEE || fd != &fdst[11] || fs != &fsrc[10]) return 14;
    for (k = 0; k < 10; k++)
        if (fdst[k + 1] != k * 7 + 1) return 15;
    for (k = 0; k < 3; k++) {
        fwsrc[k] = 0x1111 * (k + 1);
        fwdst[k] = 0x7777;
    }
    fwd = fwdst;
    fws = fwsrc;
    far_copy_low(3);
    if (fwd != &fwdst[3] || fws != &fwsrc[3]) return 16;
    if (fwdst[0] != 0x7711 || fwdst[1] != 0x7722 || fwdst[2] != 0x7733) return 17;

    for (k = 0; k < 256; k++)
        if (lookup((u8)k) != k) return 12;
    for (k = 0; k < 5; k++)
        if (lookup5((u8)k) != 9 - k) return 13;
    return 0;
}
