/* Comparisons and bit tests inside && and ||, as branches and as 0/1
   values: a test whose sense a logical operator or an if turns around.
   16-bit and 8-bit signed, 32-bit unsigned, at the edges of each type.
   A failure returns the number of the check. */

int check;

/* Eight branch tests, each joining a relation with a bit of m through && or ||, some negated with
   !. a and b are compared as int, c and d as signed char, and e and g as unsigned long. Worked
   case: the first call in main, t(0, 0, 0x00, -128, 127, 0, 0xFFFFFFFF, ...), sets 2 via !(m & 2),
   0x10 via c < d with !(m & 0x10), and 0x80 via !(m & 0x80), giving 0x92. */
unsigned char br(int a, int b, unsigned char m, signed char c, signed char d, unsigned long e, unsigned long g)
{
    unsigned char r = 0;
    if (a < b && (m & 1)) r |= 1;
    if (a > b || !(m & 2)) r |= 2;
    if ((m & 4) && a >= b) r |= 4;
    if (!(a <= b) || (m & 8)) r |= 8;
    if (c < d && !(m & 0x10)) r |= 0x10;
    if (c >= d || (m & 0x20)) r |= 0x20;
    /* Needs e < g and both the 0x40 and 0x80 bits of m. With m at 0x5A or 0xA5 only one of those
       bits is set, so in main this bit can appear only when m is 0xFF. */
    if (e < g && (m & 0x40) && (m & 0x80)) r |= 0x40;
    if (e >= g || !(m & 0x80)) r |= 0x80;
    return r;
}

/* Six logical results are stored in t as 0 or 1 and shifted into bits 0 to 5, so any other value
   would spill into a neighbouring bit. For the same first case, a >= b gives bit 1 and e <= g
   gives bit 4, for 0x12. */
unsigned char val(int a, int b, unsigned char m, signed char c, signed char d, unsigned long e, unsigned long g)
{
    unsigned char r = 0, t;
    t = a < b && (m & 1); r |= t;
    t = a >= b || (m & 0x80); r |= t << 1;
    t = !(c < d); r |= t << 2;
    t = c >= d && !(m & 0x40); r |= t << 3;
    t = e <= g; r |= t << 4;
    t = !(e > g) && (m & 2); r |= t << 5;
    return r;
}

/* Zero tests of 16- and 32-bit values: each byte alone decides. */
unsigned char zt(unsigned int x, unsigned long y)
{
    /* Bits 0 to 4 come from branches and bits 5 to 7 from 0/1 values. For example, zt(0, 0) sets
       2, 8, 0x20 and 0x40, and 0x80 through !y, giving 0xEA. */
    unsigned char r = 0, t;
    if (x) r |= 1;
    if (!x) r |= 2;
    if (y) r |= 4;
    if (!y) r |= 8;
    if (x && y) r |= 0x10;
    t = !x; r |= t << 5;
    t = !y; r |= t << 6;
    t = x || !y; r |= t << 7;
    return r;
}

/* One check: both functions on one set of operands. */
int t(int a, int b, unsigned char m, signed char c, signed char d, unsigned long e, unsigned long g,
      unsigned char want_br, unsigned char want_val)
{
    /* Counts one check per call, so a mismatch in either function returns this call's number. val
       runs only when br already matched, since || stops at the first true operand. */
    ++check;
    return br(a, b, m, c, d, e, g) != want_br || val(a, b, m, c, d, e, g) != want_val;
}

/* The operands sweep int, signed char and unsigned long values at each type's edges and at
   neighbouring values. Each is tried against the masks 0x00, 0xFF, 0x5A and 0xA5, so every && and
   || is seen with both settings of its m bits. */
int main(void)
{
    if (t(0, 0, 0x00, -128, 127, 0x0UL, 0xFFFFFFFFUL, 0x92, 0x12)) return check;
    if (t(0, 0, 0xFF, 127, -128, 0x0UL, 0xFFFFFFFFUL, 0x6C, 0x36)) return check;
    if (t(0, 0, 0x5A, 0, 0, 0x0UL, 0xFFFFFFFFUL, 0xA8, 0x36)) return check;
    if (t(0, 0, 0xA5, -1, 0, 0x0UL, 0xFFFFFFFFUL, 0x36, 0x12)) return check;
    /* -32767 - 1 is the most negative 16-bit int. It is written as a subtraction because 32768
       does not fit a 16-bit int. */
    if (t((-32767 - 1), 32767, 0x00, 5, 4, 0x0UL, 0xFFFFFFFFUL, 0xA2, 0x1C)) return check;
    if (t((-32767 - 1), 32767, 0xFF, -128, 127, 0xFFFFFFFFUL, 0x0UL, 0xA9, 0x03)) return check;
    if (t((-32767 - 1), 32767, 0x5A, 127, -128, 0xFFFFFFFFUL, 0x0UL, 0xA8, 0x04)) return check;
    if (t((-32767 - 1), 32767, 0xA5, 0, 0, 0xFFFFFFFFUL, 0x0UL, 0xA3, 0x0F)) return check;
    if (t(32767, (-32767 - 1), 0x00, -1, 0, 0xFFFFFFFFUL, 0x0UL, 0x9A, 0x02)) return check;
    if (t(32767, (-32767 - 1), 0xFF, 5, 4, 0xFFFFFFFFUL, 0x0UL, 0xAE, 0x06)) return check;
    if (t(32767, (-32767 - 1), 0x5A, -128, 127, 0x12345678UL, 0x12345678UL, 0x8A, 0x32)) return check;
    if (t(32767, (-32767 - 1), 0xA5, 127, -128, 0x12345678UL, 0x12345678UL, 0xAE, 0x1E)) return check;
    if (t(-1, 0, 0x00, 0, 0, 0x12345678UL, 0x12345678UL, 0xA2, 0x1C)) return check;
    if (t(-1, 0, 0xFF, -1, 0, 0x12345678UL, 0x12345678UL, 0xA9, 0x33)) return check;
    if (t(-1, 0, 0x5A, 5, 4, 0x12345678UL, 0x12345678UL, 0xA8, 0x34)) return check;
    if (t(-1, 0, 0xA5, -128, 127, 0x10000UL, 0xFFFFUL, 0xB3, 0x03)) return check;
    if (t(0, -1, 0x00, 127, -128, 0x10000UL, 0xFFFFUL, 0xAA, 0x0E)) return check;
    if (t(0, -1, 0xFF, 0, 0, 0x10000UL, 0xFFFFUL, 0xAE, 0x06)) return check;
    if (t(0, -1, 0x5A, -1, 0, 0x10000UL, 0xFFFFUL, 0x8A, 0x02)) return check;
    if (t(0, -1, 0xA5, 5, 4, 0x10000UL, 0xFFFFUL, 0xAE, 0x0E)) return check;
    if (t(4660, 4661, 0x00, -128, 127, 0xFFFFUL, 0x10000UL, 0x92, 0x10)) return check;
    if (t(4660, 4661, 0xFF, 127, -128, 0xFFFFUL, 0x10000UL, 0x69, 0x37)) return check;
    if (t(4660, 4661, 0x5A, 0, 0, 0xFFFFUL, 0x10000UL, 0xA8, 0x34)) return check;
    if (t(4660, 4661, 0xA5, -1, 0, 0xFFFFUL, 0x10000UL, 0x33, 0x13)) return check;
    if (t(4661, 4660, 0x00, 5, 4, 0xFFFFUL, 0x10000UL, 0xAA, 0x1E)) return check;
    if (t(4661, 4660, 0xFF, -128, 127, 0x0UL, 0xFFFFFFFFUL, 0x6E, 0x32)) return check;
    if (t(4661, 4660, 0x5A, 127, -128, 0x0UL, 0xFFFFFFFFUL, 0xAA, 0x36)) return check;
    if (t(4661, 4660, 0xA5, 0, 0, 0x0UL, 0xFFFFFFFFUL, 0x2E, 0x1E)) return check;
    if (t(4608, 4864, 0x00, -1, 0, 0x0UL, 0xFFFFFFFFUL, 0x92, 0x10)) return check;
    if (t(4608, 4864, 0xFF, 5, 4, 0x0UL, 0xFFFFFFFFUL, 0x69, 0x37)) return check;
    if (t(4608, 4864, 0x5A, -128, 127, 0xFFFFFFFFUL, 0x0UL, 0x88, 0x00)) return check;
    if (t(4608, 4864, 0xA5, 127, -128, 0xFFFFFFFFUL, 0x0UL, 0xA3, 0x0F)) return check;
    if (t(4864, 4863, 0x00, 0, 0, 0xFFFFFFFFUL, 0x0UL, 0xAA, 0x0E)) return check;
    if (t(4864, 4863, 0xFF, -1, 0, 0xFFFFFFFFUL, 0x0UL, 0xAE, 0x02)) return check;
    if (t(4864, 4863, 0x5A, 5, 4, 0xFFFFFFFFUL, 0x0UL, 0xAA, 0x06)) return check;
    if (t(4864, 4863, 0xA5, -128, 127, 0x12345678UL, 0x12345678UL, 0xBE, 0x12)) return check;
    if (t((-32767 - 1), (-32767 - 1), 0x00, 127, -128, 0x12345678UL, 0x12345678UL, 0xA2, 0x1E)) return check;
    if (t((-32767 - 1), (-32767 - 1), 0xFF, 0, 0, 0x12345678UL, 0x12345678UL, 0xAC, 0x36)) return check;
    if (t((-32767 - 1), (-32767 - 1), 0x5A, -1, 0, 0x12345678UL, 0x12345678UL, 0x88, 0x32)) return check;
    if (t((-32767 - 1), (-32767 - 1), 0xA5, 5, 4, 0x12345678UL, 0x12345678UL, 0xA6, 0x1E)) return check;
    /* The zt checks count themselves with an explicit ++check. Operands such as 0x100, 0x8000 and
       0x10000 are non-zero but have a zero low byte, so each byte must count on its own in the
       zero test. */
    ++check; if (zt(0x0U, 0x0UL) != 0xEA) return check;
    ++check; if (zt(0x100U, 0x0UL) != 0xC9) return check;
    ++check; if (zt(0x1U, 0x1UL) != 0x95) return check;
    ++check; if (zt(0x8000U, 0x1UL) != 0x95) return check;
    ++check; if (zt(0x80U, 0x100UL) != 0x95) return check;
    ++check; if (zt(0xFFFFU, 0x100UL) != 0x95) return check;
    ++check; if (zt(0x100U, 0x10000UL) != 0x95) return check;
    /* x is zero and y non-zero only in its third byte: bits 2, 4 and 0x20 give 0x26, and x || !y
       is false, so bit 0x80 stays clear. */
    ++check; if (zt(0x0U, 0x10000UL) != 0x26) return check;
    ++check; if (zt(0x8000U, 0x1000000UL) != 0x95) return check;
    ++check; if (zt(0x1U, 0x1000000UL) != 0x95) return check;
    ++check; if (zt(0xFFFFU, 0x80000000UL) != 0x95) return check;
    ++check; if (zt(0x80U, 0x80000000UL) != 0x95) return check;
    ++check; if (zt(0x0U, 0xFFFFFFFFUL) != 0x26) return check;
    ++check; if (zt(0x100U, 0xFFFFFFFFUL) != 0x95) return check;
    return 0;
}
