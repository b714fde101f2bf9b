/* The self-checking driver: calls every function of the corpus with
   several inputs and returns 0 when every result is right, else the number
   of the first failed check.  The same driver object is linked with the C
   versions and with the hand-written ones.  The expected values were worked
   out independently of the target. */
#include "corpus.h"

/* The sum of all twelve bytes is 1118, and of the first three it is 605 (200 + 150 + 255), so the
   16-bit total has to carry past 255. */
u8 arr[12] = {200, 150, 255, 1, 2, 3, 100, 50, 25, 5, 77, 250};
struct rec r1;

/* The two ends of the far copy live in banks of their own. */
#pragma udata cs_src = 0x240
far u8 far_src[10];
#pragma udata cs_dst = 0x360
/* Twelve bytes leave one guard byte on each side of the ten bytes copied into far_dst[1..10]. */
far u8 far_dst[12];
#pragma udata

/* Each check returns its own number, so a nonzero exit names the first wrong result; the checks
   run in order and several rely on state that earlier ones left. */
int main(void)
{
    u8 i;

    if (bits8(0x00) != 0) return 1;
    if (bits8(0xFF) != 8) return 2;
    if (bits8(0xA5) != 4) return 3;
    if (bits8(0x80) != 1) return 4;

    /* The running total starts at zero and goes to 1000, then 1000 + 0xFF00 = 66280, which wraps
       to 744 in 16 bits, then 744 + 0x118 = 1024, which total16 must also hold. */
    total16 = 0;
    if (acc16(1000) != 1000) return 5;
    if (acc16(0xFF00) != 744) return 6;
    if (acc16(0x0118) != 1024) return 7;
    if (total16 != 1024) return 8;

    /* Starting just below a byte boundary makes the first add carry through three bytes to
       0x01000000; adding 0xFFFFFFFF then wraps it back to 0x00FFFFFF. */
    total32 = 0x00FFFFFFUL;
    if (acc32(1) != 0x01000000UL) return 9;
    if (acc32(0xFFFFFFFFUL) != 0x00FFFFFFUL) return 10;
    if (acc32(0x12345678UL) != 0x13345677UL) return 11;
    if (total32 != 0x13345677UL) return 12;

    /* Both branches are covered: 80 >> 3 is 10, 0x4000 << 2 is 0x10000 cut to 0, equal operands
       take the shift-left path, and 0xFFFF << 2 keeps 0xFFFC. */
    if (cmpshift(10, 80) != 10) return 13;
    if (cmpshift(0x4000, 0x100) != 0) return 14;
    if (cmpshift(0x1234, 0x1234) != 0x48D0) return 15;
    if (cmpshift(1, 2) != 0) return 16;
    if (cmpshift(0xF000, 0xFFFF) != 0x1FFF) return 17;
    if (cmpshift(0xFFFF, 0xFF) != 0xFFFC) return 18;

    if (sum_array(arr, 12) != 1118) return 19;
    if (sum_array(arr, 3) != 605) return 20;
    if (sum_array(arr, 1) != 200) return 21;
    if (sum_array(arr, 0) != 0) return 22;

    /* Indices above 15 are masked, so 0x13 reads entry 3 and 0xFE reads entry 14; both even and
       odd entries are read. */
    if (rom_lookup(0) != 0) return 23;
    if (rom_lookup(3) != 10) return 24;
    if (rom_lookup(15) != 47) return 25;
    if (rom_lookup(0x13) != 10) return 26;
    if (rom_lookup(0xFE) != 43) return 27;
    if (rom_lookup(8) != 25) return 28;

    r1.flags = 0x80;
    r1.count = 5;
    r1.sum = 1000;
    r1.last = 0;
    rec_update(&r1, 300);
    if (r1.sum != 1300 || r1.last != 300 || r1.count != 6 || r1.flags != 0x81) return 29;
    /* Adding 0xFFFF to 1300 wraps the 16-bit sum to 1299, and flags, which already hold bit 0,
       stay 0x81. */
    rec_update(&r1, 0xFFFF);
    if (r1.sum != 1299 || r1.last != 0xFFFF || r1.count != 7 || r1.flags != 0x81) return 30;

    if (switch8(0) != 17) return 31;
    if (switch8(1) != 4) return 32;
    if (switch8(2) != 99) return 33;
    if (switch8(3) != 23) return 34;
    if (switch8(4) != 200) return 35;
    if (switch8(5) != 8) return 36;
    if (switch8(6) != 61) return 37;
    if (switch8(7) != 142) return 38;
    if (switch8(8) != 0) return 39;
    if (switch8(255) != 0) return 40;

    if (crc8(0x00, 0x31) != 0x97) return 41;
    /* 0xFF ^ 0x00 and 0x5A ^ 0xA5 are both 0xFF, so these two calls must agree. */
    if (crc8(0xFF, 0x00) != 0xF3) return 42;
    if (crc8(0x5A, 0xA5) != 0xF3) return 43;
    if (crc8(0x12, 0x34) != 0xF2) return 44;
    if (crc8(0x00, 0x00) != 0x00) return 45;

    /* Only the low 16 bits count: 0xFFFF * 0xFFFF leaves 1, 255 * 257 is 0xFFFF, and 0x8001 * 3 =
       0x18003 is kept as 0x8003. */
    if (mul16(300, 200) != 0xEA60) return 46;
    if (mul16(0x1234, 0x5678) != 0x0060) return 47;
    if (mul16(0xFFFF, 0xFFFF) != 1) return 48;
    if (mul16(0, 5) != 0) return 49;
    if (mul16(255, 257) != 0xFFFF) return 50;
    if (mul16(0x8001, 3) != 0x8003) return 51;

    for (i = 0; i < 10; i++)
        far_src[i] = i * 7 + 1;
    for (i = 0; i < 12; i++)
        far_dst[i] = 0xEE;
    /* The copy goes to offset 1, so far_dst[0] and far_dst[11], still 0xEE, show that nothing was
       written outside the ten bytes. */
    far_copy(&far_dst[1], far_src, 10);
    if (far_dst[0] != 0xEE || far_dst[11] != 0xEE) return 52;
    for (i = 0; i < 10; i++)
        if (far_dst[i + 1] != i * 7 + 1) return 53;
    far_copy(far_dst, far_src, 0);
    if (far_dst[0] != 0xEE) return 54;
    /* far_src[9] is 9 * 7 + 1 = 64; far_dst[10] already holds 64 from the first copy. */
    far_copy(&far_dst[11], &far_src[9], 1);
    if (far_dst[11] != 64 || far_dst[10] != 64) return 55;

    if (mix3(1, 0xFF00, 3) != 253) return 56;
    if (mix3(100, 0x0A00, 50) != 60) return 57;
    if (mix3(0, 0, 1) != 255) return 58;
    /* call3(x) is x + 0x12 - 33 + x, that is 2x - 15 modulo 256, which gives 241, 251, 129 and 239
       for 0, 5, 200 and 255. */
    if (call3(0) != 241) return 59;
    if (call3(5) != 251) return 60;
    if (call3(200) != 129) return 61;
    if (call3(255) != 239) return 62;

    if (flags(0x00) != 4) return 63;
    if (flags(0xFF) != 11) return 64;
    if (flags(0x35) != 15) return 65;
    if (flags(0x85) != 3) return 66;
    if (flags(0x10) != 4) return 67;
    if (flags(0xB0) != 8) return 68;

    if (rotl32(0x80000001UL) != 3) return 69;
    if (rotl32(0x12345678UL) != 0x2468ACF0UL) return 70;
    if (rotl32(0) != 0) return 71;
    if (rotl32(0xFFFFFFFFUL) != 0xFFFFFFFFUL) return 72;
    if (rotl32(0x40000000UL) != 0x80000000UL) return 73;

    if (sat8(0) != 0) return 74;
    if (sat8(255) != 255) return 75;
    if (sat8(256) != 255) return 76;
    if (sat8(0x1234) != 255) return 77;
    if (sat8(77) != 77) return 78;

    if (clamp16(5, -10, 10) != 5) return 79;
    if (clamp16(-300, -10, 10) != -10) return 80;
    if (clamp16(300, -10, 10) != 10) return 81;
    if (clamp16(-32768, -32768, 32767) != -32768) return 82;
    if (clamp16(32767, -32768, 32767) != 32767) return 83;
    if (clamp16(-1, 0, 255) != 0) return 84;
    if (clamp16(256, 0, 255) != 255) return 85;
    if (clamp16(-11, -10, -5) != -10) return 86;

    /* Starting with head 14 and count 13, three puts fill slots 14, 15 and 0 and the head wraps to
       1; the fourth put finds the buffer full. */
    rb_head = 14;
    rb_count = 13;
    if (rb_put(0x41) != 1) return 87;
    if (rb_put(0x42) != 1) return 88;
    if (rb_put(0x43) != 1) return 89;
    if (rb_put(0x44) != 0) return 90;
    if (rb_buf[14] != 0x41 || rb_buf[15] != 0x42 || rb_buf[0] != 0x43) return 91;
    if (rb_head != 1 || rb_count != 16) return 92;

    if (bcd2bin(0x00) != 0) return 93;
    if (bcd2bin(0x09) != 9) return 94;
    if (bcd2bin(0x10) != 10) return 95;
    if (bcd2bin(0x42) != 42) return 96;
    if (bcd2bin(0x99) != 99) return 97;
    if (bcd2bin(0x57) != 57) return 98;

    return 0;
}
