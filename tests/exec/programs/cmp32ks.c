/* Every comparison operator on 32-bit values, unsigned and signed, over
   an operand and a constant: the sign boundary, equal values, values that differ only in the
   low byte.  Each relation sets one bit of a mask: < <= > >= == !=.
   This program: the signed relations; cmp32ku the unsigned ones.
   A failure returns the number of the check. */

int check;

/* Compares a with zero, so the sign alone decides each relation. A negative a gives 0x23 (< <=
   !=), zero gives 0x1A (<= >= ==), and a positive a gives 0x2C (> >= !=). */
unsigned char ks0(long a)
{
    unsigned char r = 0;
    if (a < 0L) r |= 1;
    if (a <= 0L) r |= 2;
    if (a > 0L) r |= 4;
    if (a >= 0L) r |= 8;
    if (a == 0L) r |= 16;
    if (a != 0L) r |= 32;
    return r;
}

/* 2147483647 is the largest 32-bit long, so a > 2147483647L holds for no operand. Every operand
   except the equal one gives 0x23. */
unsigned char ks1(long a)
{
    unsigned char r = 0;
    if (a < 2147483647L) r |= 1;
    if (a <= 2147483647L) r |= 2;
    if (a > 2147483647L) r |= 4;
    if (a >= 2147483647L) r |= 8;
    if (a == 2147483647L) r |= 16;
    if (a != 2147483647L) r |= 32;
    return r;
}

/* The most negative 32-bit long is written as -2147483647L - 1 because 2147483648L does not fit a
   32-bit long and would take a wider type. No operand is below it, so bit 1 is never set. */
unsigned char ks2(long a)
{
    unsigned char r = 0;
    if (a < (-2147483647L - 1)) r |= 1;
    if (a <= (-2147483647L - 1)) r |= 2;
    if (a > (-2147483647L - 1)) r |= 4;
    if (a >= (-2147483647L - 1)) r |= 8;
    if (a == (-2147483647L - 1)) r |= 16;
    if (a != (-2147483647L - 1)) r |= 32;
    return r;
}

/* -1 has every bit set, so only 0xFFFFFFFF should equal it. 0x80000000 is below it and each
   non-negative operand is above it. */
unsigned char ks3(long a)
{
    unsigned char r = 0;
    if (a < -1L) r |= 1;
    if (a <= -1L) r |= 2;
    if (a > -1L) r |= 4;
    if (a >= -1L) r |= 8;
    if (a == -1L) r |= 16;
    if (a != -1L) r |= 32;
    return r;
}

/* 305419896 is 0x12345678. The operands in main differ from it by one in a single byte
   (0x12335678, 0x12345578, 0x12345677, 0x12345679, 0x12355678), so each byte must decide the
   relation once the higher bytes are equal. */
unsigned char ks4(long a)
{
    unsigned char r = 0;
    if (a < 305419896L) r |= 1;
    if (a <= 305419896L) r |= 2;
    if (a > 305419896L) r |= 4;
    if (a >= 305419896L) r |= 8;
    if (a == 305419896L) r |= 16;
    if (a != 305419896L) r |= 32;
    return r;
}

/* ++check runs before the test, so a failure returns the 1-based number of the failing CHECK. The
   do-while (0) makes the macro a single statement. */
#define CHECK(e, m) do { ++check; if ((e) != (m)) return check; } while (0)

/* Runs the checks in order and stops at the first mismatch; 0 means all of them held. The expected
   masks treat 0x80000000L and 0xFFFFFFFFL as arriving as the most negative long and -1. For
   example, ks0(0xFFFFFFFFL) must give 0x23. */
int main(void)
{
    CHECK(ks0(0x0L), 0x1A);
    CHECK(ks0(0x1L), 0x2C);
    CHECK(ks0(0x12335678L), 0x2C);
    CHECK(ks0(0x12345578L), 0x2C);
    CHECK(ks0(0x12345677L), 0x2C);
    CHECK(ks0(0x12345678L), 0x2C);
    CHECK(ks0(0x12345679L), 0x2C);
    CHECK(ks0(0x12355678L), 0x2C);
    CHECK(ks0(0x7FFFFFFFL), 0x2C);
    CHECK(ks0(0x80000000L), 0x23);
    CHECK(ks0(0xFFFFFFFFL), 0x23);
    CHECK(ks1(0x0L), 0x23);
    CHECK(ks1(0x1L), 0x23);
    CHECK(ks1(0x12335678L), 0x23);
    CHECK(ks1(0x12345578L), 0x23);
    CHECK(ks1(0x12345677L), 0x23);
    CHECK(ks1(0x12345678L), 0x23);
    CHECK(ks1(0x12345679L), 0x23);
    CHECK(ks1(0x12355678L), 0x23);
    CHECK(ks1(0x7FFFFFFFL), 0x1A);
    CHECK(ks1(0x80000000L), 0x23);
    CHECK(ks1(0xFFFFFFFFL), 0x23);
    CHECK(ks2(0x0L), 0x2C);
    CHECK(ks2(0x1L), 0x2C);
    CHECK(ks2(0x12335678L), 0x2C);
    CHECK(ks2(0x12345578L), 0x2C);
    CHECK(ks2(0x12345677L), 0x2C);
    CHECK(ks2(0x12345678L), 0x2C);
    CHECK(ks2(0x12345679L), 0x2C);
    CHECK(ks2(0x12355678L), 0x2C);
    CHECK(ks2(0x7FFFFFFFL), 0x2C);
    CHECK(ks2(0x80000000L), 0x1A);
    CHECK(ks2(0xFFFFFFFFL), 0x2C);
    CHECK(ks3(0x0L), 0x2C);
    CHECK(ks3(0x1L), 0x2C);
    CHECK(ks3(0x12335678L), 0x2C);
    CHECK(ks3(0x12345578L), 0x2C);
    CHECK(ks3(0x12345677L), 0x2C);
    CHECK(ks3(0x12345678L), 0x2C);
    CHECK(ks3(0x12345679L), 0x2C);
    CHECK(ks3(0x12355678L), 0x2C);
    CHECK(ks3(0x7FFFFFFFL), 0x2C);
    CHECK(ks3(0x80000000L), 0x23);
    CHECK(ks3(0xFFFFFFFFL), 0x1A);
    CHECK(ks4(0x0L), 0x23);
    CHECK(ks4(0x1L), 0x23);
    CHECK(ks4(0x12335678L), 0x23);
    CHECK(ks4(0x12345578L), 0x23);
    CHECK(ks4(0x12345677L), 0x23);
    CHECK(ks4(0x12345678L), 0x1A);
    CHECK(ks4(0x12345679L), 0x2C);
    CHECK(ks4(0x12355678L), 0x2C);
    CHECK(ks4(0x7FFFFFFFL), 0x2C);
    CHECK(ks4(0x80000000L), 0x23);
    CHECK(ks4(0xFFFFFFFFL), 0x23);
    return 0;
}
