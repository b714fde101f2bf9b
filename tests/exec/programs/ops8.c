/* Arithmetic and bitwise operators on 8-bit values, unsigned and signed.
   Char arithmetic is done in 8 bits: results wrap modulo 256.
   A failure returns 100 * table + 10 * operator + row + 1 (tables: 0
   unsigned, 1 signed; operators: + - * / % & | ^ in that order). */

struct urow { unsigned char a, b, sum, dif, prod, quo, rem, and_, or_, xor_; };
/* Results are kept to 8 bits and read as signed: 100 * 27 = 2700 leaves 2700 - 10 * 256 = 140,
   which is -116, and 127 + 2 wraps to -127. */
struct srow { signed char a, b, sum, dif, prod, quo, rem, and_, or_, xor_; };

/* No b is zero; row 2 wraps, 200 + 100 = 300 leaving 44 = 0x2C and 200 * 100 = 20000 leaving 32 =
   0x20, and in row 6, 0x5A / 0xA5 is 0 with the whole dividend as remainder. */
struct urow ut[7] = {
    {0x0, 0x1, 0x1, 0xff, 0x0, 0x0, 0x0, 0x0, 0x1, 0x1},
    {0x1, 0x1, 0x2, 0x0, 0x1, 0x1, 0x0, 0x1, 0x1, 0x0},
    {0xc8, 0x64, 0x2c, 0x64, 0x20, 0x2, 0x0, 0x40, 0xec, 0xac},
    {0xff, 0xff, 0xfe, 0x0, 0x1, 0x1, 0x0, 0xff, 0xff, 0x0},
    {0x11, 0x5, 0x16, 0xc, 0x55, 0x3, 0x2, 0x1, 0x15, 0x14},
    {0x80, 0x2, 0x82, 0x7e, 0x0, 0x40, 0x0, 0x0, 0x82, 0x82},
    {0x5a, 0xa5, 0xff, 0xb5, 0x2, 0x0, 0x5a, 0x0, 0xff, 0xff},
};

/* Quotients truncate toward zero and the remainder takes the dividend's sign: -7 / 2 is -3 with
   remainder -1. */
struct srow st[7] = {
    {100, 27, 127, 73, -116, 3, 19, 0, 127, 127},
    {-100, 27, -73, -127, 116, -3, -19, 24, -97, -121},
    {100, -27, 73, 127, 116, -3, 19, 100, -27, -127},
    {-128, 1, -127, 127, -128, -128, 0, 0, -127, -127},
    {-1, -1, -2, 0, 1, 1, 0, -1, -1, 0},
    {127, 2, -127, 125, -2, 63, 1, 2, 127, 125},
    {-7, 2, -5, -9, -14, -3, -1, 0, -5, -5},
};

/* Each result is stored into an unsigned char before the compare, so only its low 8 bits meet the
   table. */
unsigned char check_unsigned(void)
{
    unsigned char i, a, b, r;
    for (i = 0; i < 7; i++) {
        a = ut[i].a;
        b = ut[i].b;
        r = a + b;  if (r != ut[i].sum)  return 1 + i;
        r = a - b;  if (r != ut[i].dif)  return 11 + i;
        r = a * b;  if (r != ut[i].prod) return 21 + i;
        r = a / b;  if (r != ut[i].quo)  return 31 + i;
        r = a % b;  if (r != ut[i].rem)  return 41 + i;
        r = a & b;  if (r != ut[i].and_) return 51 + i;
        r = a | b;  if (r != ut[i].or_)  return 61 + i;
        r = a ^ b;  if (r != ut[i].xor_) return 71 + i;
    }
    return 0;
}

unsigned char check_signed(void)
{
    unsigned char i;
    signed char a, b, r;
    for (i = 0; i < 7; i++) {
        a = st[i].a;
        b = st[i].b;
        r = a + b;  if (r != st[i].sum)  return 101 + i;
        r = a - b;  if (r != st[i].dif)  return 111 + i;
        r = a * b;  if (r != st[i].prod) return 121 + i;
        r = a / b;  if (r != st[i].quo)  return 131 + i;
        r = a % b;  if (r != st[i].rem)  return 141 + i;
        r = a & b;  if (r != st[i].and_) return 151 + i;
        r = a | b;  if (r != st[i].or_)  return 161 + i;
        r = a ^ b;  if (r != st[i].xor_) return 171 + i;
    }
    return 0;
}

/* Shifts, unary operators and comparisons.  Comparison results are kept as
   a mask: bit 0 <, 1 <=, 2 >, 3 >=, 4 ==, 5 !=. */
struct crow { unsigned char a, b, umask, smask; };
/* Row 3 splits the two masks: 0x80 is above 0x7F as unsigned, but as a signed char it is -128,
   below 127. */
struct crow ct[5] = {
    {1, 2, 0x23, 0x23},
    {2, 1, 0x2C, 0x2C},
    {0xFF, 1, 0x2C, 0x23},   /* 255 > 1 unsigned, -1 < 1 signed */
    {0x80, 0x7F, 0x2C, 0x23},
    {0x42, 0x42, 0x1A, 0x1A},
};

unsigned char umask(unsigned char a, unsigned char b)
{
    unsigned char m = 0;
    if (a < b) m |= 1;
    if (a <= b) m |= 2;
    if (a > b) m |= 4;
    if (a >= b) m |= 8;
    if (a == b) m |= 16;
    if (a != b) m |= 32;
    return m;
}

unsigned char smask(signed char a, signed char b)
{
    unsigned char m = 0;
    if (a < b) m |= 1;
    if (a <= b) m |= 2;
    if (a > b) m |= 4;
    if (a >= b) m |= 8;
    if (a == b) m |= 16;
    if (a != b) m |= 32;
    return m;
}

unsigned char check_other(void)
{
    unsigned char i, u;
    signed char s;
    for (i = 0; i < 5; i++) {
        if (umask(ct[i].a, ct[i].b) != ct[i].umask) return 201 + i;
        /* The unsigned char fields are passed as signed char here, so 0xFF and 0x80 take the
           negative values that the smask column expects. */
        if (smask(ct[i].a, ct[i].b) != ct[i].smask) return 211 + i;
    }
    u = 0x96;
    /* For i from 0 to 7, a failure returns 221 + i for << and 231 + i for >>; storing into an
       unsigned char drops bits shifted past bit 7, as el + el does. */
    for (i = 0; i < 8; i++) {
        /* 0x96 << i and >> i, against a value built bit by bit */
        unsigned char l = u << i, r = u >> i, k, el = u, er = u;
        for (k = 0; k < i; k++) { el = el + el; er = er / 2; }
        if (l != el) return 221 + i;
        if (r != er) return 231 + i;
    }
    u = 0x5A;
    /* The cast keeps the low 8 bits of ~u, 0xA5, whatever width the complement is computed in. */
    if ((unsigned char)~u != 0xA5) return 241;
    s = 5;
    if (-s != -5) return 242;
    s = -128;
    /* In 8-bit arithmetic the negation of -128 wraps back to -128. */
    if (-s != -128) return 243;
    if (!u) return 244;
    u = 0;
    /* !0 must give 1, so !u == 0 is false here. */
    if (!u == 0) return 245;
    s = 60;
    if ((signed char)(s >> 2) != 15) return 246;
    return 0;
}

int main(void)
{
    unsigned char r;
    r = check_unsigned();
    if (r) return r;
    r = check_signed();
    if (r) return r;
    return check_other();
}
