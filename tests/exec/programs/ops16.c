/* Arithmetic and bitwise operators on 16-bit values, unsigned and signed;
   multiplication and division go through the math library's routines.
   A failure returns 100 * table + 10 * operator + row + 1 (tables: 0
   unsigned, 1 signed; operators: + - * / % & | ^ in that order; 2xx are the
   shifts and comparisons). */

struct urow { unsigned a, b, sum, dif, prod, quo, rem, and_, or_, xor_; };
/* Signed rows: each result column is what the operator gives in 16 bits with the product wrapped,
   so row 5's 1000 * 33 = 33000 is stored as 33000 - 65536 = -32536. */
struct srow { int a, b, sum, dif, prod, quo, rem, and_, or_, xor_; };

/* Every b is nonzero, since each row is also divided; row 3's sum 40000 + 30000 = 70000 wraps to
   70000 - 65536 = 4464 = 0x1170, and its product keeps only the low 16 bits, 0x8C00. */
struct urow ut[7] = {
    {0x0U, 0x1U, 0x1U, 0xffffU, 0x0U, 0x0U, 0x0U, 0x0U, 0x1U, 0x1U},
    {0x12cU, 0x5U, 0x131U, 0x127U, 0x5dcU, 0x3cU, 0x0U, 0x4U, 0x12dU, 0x129U},
    {0xffffU, 0xffffU, 0xfffeU, 0x0U, 0x1U, 0x1U, 0x0U, 0xffffU, 0xffffU, 0x0U},
    {0x9c40U, 0x7530U, 0x1170U, 0x2710U, 0x8c00U, 0x1U, 0x2710U, 0x1400U, 0xfd70U, 0xe970U},
    {0x1234U, 0xffU, 0x1333U, 0x1135U, 0x21ccU, 0x12U, 0x46U, 0x34U, 0x12ffU, 0x12cbU},
    {0x100U, 0xffU, 0x1ffU, 0x1U, 0xff00U, 0x1U, 0x1U, 0x0U, 0x1ffU, 0x1ffU},
    {0xffffU, 0x10U, 0xfU, 0xffefU, 0xfff0U, 0xfffU, 0xfU, 0x10U, 0xffffU, 0xffefU},
};

/* Quotients truncate toward zero and remainders take the dividend's sign: -1000 / -7 gives 142,
   and -1000 - 142 * -7 = -6; no row divides by zero or divides -32768 by -1. */
struct srow st[7] = {
    {300, -5, 295, 305, -1500, -60, 0, 296, -1, -297},
    {-300, 5, -295, -305, -1500, -60, 0, 4, -299, -303},
    {(-32767 - 1), 1, -32767, 32767, (-32767 - 1), (-32767 - 1), 0, 0, -32767, -32767},
    {32767, 2, -32767, 32765, -2, 16383, 1, 2, 32767, 32765},
    {-1000, -7, -1007, -993, 7000, 142, -6, -1000, -7, 993},
    {1000, 33, 1033, 967, -32536, 30, 10, 32, 1001, 969},
    {-1, -1, -2, 0, 1, 1, 0, -1, -1, 0},
};

/* Operator k (0 for + through 7 for ^) failing on row i returns 10 * k + i + 1, so a bad product
   in row 3 returns 24; the first mismatch ends the walk. */
unsigned char check_unsigned(void)
{
    unsigned char i;
    unsigned a, b, r;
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
    int a, b, r;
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

/* Comparisons as a mask: bit 0 <, 1 <=, 2 >, 3 >=, 4 ==, 5 !=.  The rows
   differ in the high byte only, in the low byte only, and in the sign. */
struct crow { unsigned a, b; unsigned char umask, smask; };
/* Each mask is the sum of its true bits: 0x2C is != (32), >= (8) and > (4); 0x23 is !=, <= and <;
   0x1A is ==, >= and <=. In row 2, 0xFFFF is above 1 unsigned, but as an int it is -1 and below
   it. */
struct crow ct[6] = {
    {0x0100, 0x00FF, 0x2C, 0x2C},
    {0x12FF, 0x1300, 0x23, 0x23},
    {0xFFFF, 0x0001, 0x2C, 0x23},
    {0x8000, 0x7FFF, 0x2C, 0x23},
    {0xABCD, 0xABCD, 0x1A, 0x1A},
    {0xABCD, 0xABCC, 0x2C, 0x2C},
};

unsigned char umask(unsigned a, unsigned b)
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

unsigned char smask(int a, int b)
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
    unsigned char i, k;
    unsigned u, l, r, el, er;
    int s;
    for (i = 0; i < 6; i++) {
        if (umask(ct[i].a, ct[i].b) != ct[i].umask) return 201 + i;
        /* The unsigned fields are converted to int here, which is what lets 0xFFFF and 0x8000
           count as negative in the smask column. */
        if (smask(ct[i].a, ct[i].b) != ct[i].smask) return 211 + i;
    }
    u = 0x9A5C;
    /* i takes 0, 3, 6, 9, 12 and 15, so failures return 221 to 226 for << and 231 to 236 for >>;
       doubling drops bits past 16 just as the shift does. */
    for (i = 0; i < 16; i += 3) {
        l = u << i;
        r = u >> i;
        el = u;
        er = u;
        for (k = 0; k < i; k++) { el = el + el; er = er / 2; }
        if (l != el) return 221 + i / 3;
        if (r != er) return 231 + i / 3;
    }
    u = 0x5AA5;
    if (~u != 0xA55A) return 241;
    s = 300;
    if (-s != -300) return 242;
    s = 300 - 5;
    if (s != 295) return 243;
    u = 0;
    if (!u == 0) return 244;
    u = 0x100;
    /* 0x100 is zero in its low byte only, so ! must test both bytes. */
    if (!u) return 245;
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
