/* Arithmetic and bitwise operators on 32-bit values, unsigned and signed.
   A failure returns 100 * table + 10 * operator + row + 1 (tables: 0
   unsigned, 1 signed; operators: + - * / % & | ^ in that order; 2xx are
   shifts and comparisons). */

struct urow { unsigned long a, b, sum, dif, prod, quo, rem, and_, or_, xor_; };
/* Products wrap to 32 bits: row 3's 100000 * -100000 = -10^10 becomes -10^10 + 3 * 2^32 =
   2884901888, which as a long is -1410065408; division truncates toward zero, so -70000 / 3 is
   -23333 with remainder -1. */
struct srow { long a, b, sum, dif, prod, quo, rem, and_, or_, xor_; };

/* Every b is nonzero since each row is divided; row 1 is 70000 by 3, giving the product 210000 =
   0x33450 and the quotient 23333 = 0x5B25 with remainder 1. */
struct urow ut[5] = {
    {0x0UL, 0x1UL, 0x1UL, 0xffffffffUL, 0x0UL, 0x0UL, 0x0UL, 0x0UL, 0x1UL, 0x1UL},
    {0x11170UL, 0x3UL, 0x11173UL, 0x1116dUL, 0x33450UL, 0x5b25UL, 0x1UL, 0x0UL, 0x11173UL, 0x11173UL},
    {0xffffffffUL, 0xffffffffUL, 0xfffffffeUL, 0x0UL, 0x1UL, 0x1UL, 0x0UL, 0xffffffffUL, 0xffffffffUL, 0x0UL},
    {0x12345678UL, 0x10000UL, 0x12355678UL, 0x12335678UL, 0x56780000UL, 0x1234UL, 0x5678UL, 0x0UL, 0x12355678UL, 0x12355678UL},
    {0xb2d05e00UL, 0x7UL, 0xb2d05e07UL, 0xb2d05df9UL, 0xe3b29200UL, 0x198b7b24UL, 0x4UL, 0x0UL, 0xb2d05e07UL, 0xb2d05e07UL},
};

struct srow st[5] = {
    {-70000L, 3L, -69997L, -70003L, -210000L, -23333L, -1L, 0L, -69997L, -69997L},
    {70000L, -3L, 69997L, 70003L, -210000L, -23333L, 1L, 70000L, -3L, -70003L},
    {(-2147483647L - 1), 1L, -2147483647L, 2147483647L, (-2147483647L - 1), (-2147483647L - 1), 0L, 0L, -2147483647L, -2147483647L},
    {100000L, -100000L, 0L, 200000L, -1410065408L, -1L, 0L, 32L, -32L, -64L},
    {-1L, -1L, -2L, 0L, 1L, 1L, 0L, -1L, -1L, 0L},
};

/* Failure codes follow the header's formula: a wrong quotient in row 4 returns 10 * 3 + 4 + 1 =
   35. */
unsigned char check_unsigned(void)
{
    unsigned char i;
    unsigned long a, b, r;
    for (i = 0; i < 5; i++) {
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
    long a, b, r;
    for (i = 0; i < 5; i++) {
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

unsigned char check_other(void)
{
    unsigned long u, l, r, el, er;
    long s;
    unsigned char i, k;
    u = 0x9A5C3E71UL;
    /* i runs 0, 5, ..., 30, seven steps, so failures return 201 to 207 for << and 211 to 217 for
       >>; repeated doubling and halving build the expected values. */
    for (i = 0; i < 32; i += 5) {
        l = u << i;
        r = u >> i;
        el = u;
        er = u;
        for (k = 0; k < i; k++) { el = el + el; er = er / 2; }
        if (l != el) return 201 + i / 5;
        if (r != er) return 211 + i / 5;
    }
    /* Ordering decided in each of the four bytes, and by the sign. */
    if (!(0x01000000UL > 0x00FFFFFFUL)) return 221;
    /* 0x10000 exceeds 0xFFFF only through its third byte, while the check before turns on the top
       byte, 0x12345679 on the low byte and 0x12345778 on the second byte. */
    u = 0x00010000UL;
    if (!(u > 0xFFFFUL)) return 222;
    u = 0x12345678UL;
    if (!(u < 0x12345679UL)) return 223;
    if (u == 0x12345778UL) return 224;
    s = -1;
    if (!(s < 1)) return 225;
    s = -2147483647L;
    if (!(s < 0)) return 226;
    /* -2147483647 and the least long share the sign bit and differ in the low byte alone. */
    if (!(s > (-2147483647L - 1))) return 227;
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
