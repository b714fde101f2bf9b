/* Arithmetic and logic in place on static variables (x op= y, x = y op x,
   x op= constant, x += a byte) for 8, 16 and 32 bits, against the same
   operation computed into another variable, over values whose carries and
   borrows cross every byte. */

rom unsigned long vals[6] = {0x00000000UL, 0x00000001UL, 0xFFFFFFFFUL, 0x80FF00FFUL, 0x7FFFFF01UL, 0x12345678UL};

/* Each check computes the result into the r variable, applies the same operation in place to the x
   variable, and compares the two; main reloads x and y before every run because the checks change
   x. */
unsigned long ux, uy, ur;
long sx, sy, sr;
unsigned int wx, wy, wr;
int ix, iy, ir;
unsigned char bx, by, br;
signed char cx, cy;
/* Running check number: main sets it to 0, 100 or 200 before each width, and CHECK raises it
   before testing, so the first failing check of check16 returns 101. */
unsigned char e;

#define CHECK(c) do { ++e; if (!(c)) return e; } while (0)

unsigned char check32(void)
{
    /* Undoing the add restores ux, so the subtract starts from the loaded value; with ux
       0xFFFFFFFF and uy 1, ux goes to 0 and back. */
    ur = ux + uy; ux += uy; CHECK(ux == ur); ux -= uy;
    ur = ux - uy; ux -= uy; CHECK(ux == ur); ux += uy;
    ur = uy + ux; ux = uy + ux; CHECK(ux == ur); ux -= uy;
    ur = ux & uy; ux &= uy; CHECK(ux == ur);
    /* The constant sets bits in every byte, so the OR and XOR that follow work on a value whose
       bytes the AND may have zeroed. */
    ux = ur | 0x5A5A5A5AUL;
    ur = ux | uy; ux |= uy; CHECK(ux == ur);
    ur = ux ^ uy; ux ^= uy; CHECK(ux == ur);
    ur = uy ^ ux; ux = uy ^ ux; CHECK(ux == ur);
    ur = ux + 0x00FF0001UL; ux += 0x00FF0001UL; CHECK(ux == ur);
    ur = ux - 0x01000000UL; ux -= 0x01000000UL; CHECK(ux == ur);
    ur = ux + ux; ux += ux; CHECK(ux == ur);
    ur = ux & 0xFF00FF0FUL; ux &= 0xFF00FF0FUL; CHECK(ux == ur);
    ur = ux | 0x00FF0000UL; ux |= 0x00FF0000UL; CHECK(ux == ur);
    ur = ux ^ 0x8000FF01UL; ux ^= 0x8000FF01UL; CHECK(ux == ur);
    sr = sx + sy; sx += sy; CHECK(sx == sr);
    sr = sx - sy; sx -= sy; CHECK(sx == sr);
    sr = sx - 1; sx -= 1; CHECK(sx == sr);
    ux = uy; ux -= 0; CHECK(ux == uy);
    return 0;
}

unsigned char check16(void)
{
    wr = wx + wy; wx += wy; CHECK(wx == wr);
    wr = wx - wy; wx -= wy; CHECK(wx == wr);
    wr = wy + wx; wx = wy + wx; CHECK(wx == wr);
    wr = wx & wy; wx &= wy; CHECK(wx == wr);
    wr = wx | wy; wx |= wy; CHECK(wx == wr);
    wr = wy ^ wx; wx = wy ^ wx; CHECK(wx == wr);
    wr = wx + 1; wx += 1; CHECK(wx == wr);
    /* Subtracting 0xFFFF wraps to the same result as adding 1. */
    wr = wx - 0xFFFF; wx -= 0xFFFF; CHECK(wx == wr);
    wr = wx + 0x0100; wx += 0x0100; CHECK(wx == wr);
    wr = wx - 0x00FF; wx -= 0x00FF; CHECK(wx == wr);
    wr = wx & 0x0FF0; wx &= 0x0FF0; CHECK(wx == wr);
    wr = wx | 0xF00F; wx |= 0xF00F; CHECK(wx == wr);
    wr = wx ^ 0x00FF; wx ^= 0x00FF; CHECK(wx == wr);
    wr = wx + bx; wx += bx; CHECK(wx == wr);
    wr = wx + by; wx += by; CHECK(wx == wr);
    ir = ix + iy; ix += iy; CHECK(ix == ir);
    ir = ix - iy; ix -= iy; CHECK(ix == ir);
    ir = ix + bx; ix += bx; CHECK(ix == ir);
    /* cx is sign-extended, so a cx of -1 lowers ix by one. */
    ir = ix + cx; ix += cx; CHECK(ix == ir);
    wr = wx >> 1; wx >>= 1; CHECK(wx == wr);
    wr = wx << 2; wx <<= 2; CHECK(wx == wr);
    wr = wx << 1; wx <<= 1; CHECK(wx == wr);
    wr = wx >> 2; wx >>= 2; CHECK(wx == wr);
    ir = ix >> 1; ix >>= 1; CHECK(ix == ir);
    ir = ix >> 2; ix >>= 2; CHECK(ix == ir);
    ir = ix << 1; ix <<= 1; CHECK(ix == ir);
    wx = 0x80FF; CHECK(wx == 0x80FF);
    wx = 0x0100; CHECK(wx == 0x0100);
    ix = -2; CHECK(ix == -2);
    return 0;
}

unsigned char check8(void)
{
    br = bx + by; bx += by; CHECK(bx == br);
    br = bx - by; bx -= by; CHECK(bx == br);
    br = by + bx; bx = by + bx; CHECK(bx == br);
    br = bx & by; bx &= by; CHECK(bx == br);
    br = bx | by; bx |= by; CHECK(bx == br);
    br = by ^ bx; bx = by ^ bx; CHECK(bx == br);
    /* br is unsigned, so it is cast back to signed char before it is compared with the promoted
       cx. */
    br = cx - cy; cx -= cy; CHECK(cx == (signed char)br);
    return 0;
}

/* A sum of bytes into a 16-bit total, the carry into the high byte. */
unsigned char bytes[5] = {0xFF, 0x01, 0x80, 0x80, 0xFE};
unsigned int sum_bytes(void)
{
    /* Starting at 0xFF00 makes the sum wrap: after 0xFF it is 0xFFFF, adding 0x01 gives 0x0000,
       then come 0x0080, 0x0100 and 0x01FE. */
    unsigned int s = 0xFF00;
    unsigned char i;
    for (i = 0; i < 5; i++)
        s += bytes[i];
    return s;
}

int main(void)
{
    unsigned char i, j, r;
    for (i = 0; i < 6; i++) {
        for (j = 0; j < 6; j++) {
            ux = vals[i];
            uy = vals[j];
            sx = (long)ux;
            sy = (long)uy;
            wx = (unsigned int)ux;
            /* The y operands take higher bytes of uy and the signed bytes are swapped, so the two
               operands of each width differ even when i equals j. */
            wy = (unsigned int)(uy >> 8);
            ix = (int)wx;
            iy = (int)wy;
            bx = (unsigned char)ux;
            by = (unsigned char)(uy >> 16);
            cx = (signed char)by;
            cy = (signed char)bx;
            e = 0;
            if ((r = check32()) != 0) return r;
            e = 100;
            if ((r = check16()) != 0) return r;
            e = 200;
            if ((r = check8()) != 0) return r;
        }
    }
    /* 250 lies above every check number, so it can only mean this sum failed. */
    if (sum_bytes() != 0x01FE) return 250;
    return 0;
}
