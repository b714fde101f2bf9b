/* Multiplication on the hardware multiplier: 8x8 by a constant, 16x16,
   16 by a byte and 16 by a constant (the low bits of the product, signed
   and unsigned), against products summed up by repeated addition. */

rom unsigned int vals[6] = {0x0000, 0x0001, 0xFFFF, 0x8000, 0x00FF, 0x1234};

unsigned int wa, wb, wr;
int ia, ib, ir;
unsigned char ba, bb, br;
signed char ca;
unsigned char e;

/* a * b by repeated addition of a, b times (b a byte), or of b's bytes. */
unsigned int slow16(unsigned int a, unsigned int b)
{
    unsigned int r = 0;
    unsigned char i;
    for (i = 0; i < 16; i++) {
        if (b & 1)
            r += a;
        a += a;
        b >>= 1;
    }
    return r;
}

/* PRODL:PRODH carry a first argument: products as arguments. */
unsigned int diff16(unsigned int x, unsigned int y) { return x - y; }
unsigned char diff8(unsigned char x, unsigned char y) { return x - y; }

#define CHECK(c) do { ++e; if (!(c)) return e; } while (0)

unsigned char check(void)
{
    CHECK((wr = wa * wb) == slow16(wa, wb));
    CHECK((wr = wb * wa) == slow16(wa, wb));
    CHECK((ir = ia * ib) == (int)slow16(wa, wb));
    CHECK((wr = wa * ba) == slow16(wa, ba));
    CHECK((ir = ia * ba) == (int)slow16(wa, ba));
    CHECK((wr = wa * 10) == slow16(wa, 10));
    CHECK((wr = wa * 0x0203) == slow16(wa, 0x0203));
    CHECK((wr = wa * 0xFF01) == slow16(wa, 0xFF01));
    CHECK((ir = ia * -3) == (int)slow16(wa, 0xFFFD));
    CHECK((ir = ia * 300) == (int)slow16(wa, 300));
    CHECK((br = ba * 10) == (unsigned char)slow16(ba, 10));
    CHECK((br = (ba >> 4) * 10 + (ba & 15)) == (unsigned char)(slow16(ba >> 4, 10) + (ba & 15)));
    CHECK((br = ba * 255) == (unsigned char)slow16(ba, 255));
    CHECK((signed char)(ca * 7) == (signed char)slow16((unsigned int)(int)ca, 7));
    CHECK(diff16(wa * wb, wb * 3) == slow16(wa, wb) - slow16(wb, 3));
    CHECK(diff16(wa, wb * ba) == wa - slow16(wb, ba));
    CHECK(diff8(ba * 3, ba * 7) == (unsigned char)(slow16(ba, 3) - slow16(ba, 7)));
    return 0;
}

int main(void)
{
    unsigned char i, j, r;
    for (i = 0; i < 6; i++) {
        for (j = 0; j < 6; j++) {
            wa = vals[i];
            wb = vals[j];
            ia = (int)wa;
            ib = (int)wb;
            ba = (unsigned char)(wb >> 4);
            ca = (signed char)ba;
            e = 0;
            if ((r = check()) != 0) return r;
        }
    }
    return 0;
}
