/* Every comparison operator on 32-bit values, unsigned and signed, over
   an operand and a constant: the sign boundary, equal values, values that differ only in the
   low byte.  Each relation sets one bit of a mask: < <= > >= == !=.
   This program: the unsigned relations; cmp32ks the signed ones.
   A failure returns the number of the check. */

int check;

/* a is unsigned, so a < 0 never holds and a >= 0 always does. Zero gives 0x1A, and every other
   operand gives 0x2C, including 0x80000000 and 0xFFFFFFFF, which are negative in cmp32ks. */
unsigned char ku0(unsigned long a)
{
    unsigned char r = 0;
    if (a < 0x0L) r |= 1;
    if (a <= 0x0L) r |= 2;
    if (a > 0x0L) r |= 4;
    if (a >= 0x0L) r |= 8;
    if (a == 0x0L) r |= 16;
    if (a != 0x0L) r |= 32;
    return r;
}

/* 0x7FFFFFFF sits just below the sign boundary. Unsigned, 0x80000000 and 0xFFFFFFFF lie above it
   and give 0x2C, while cmp32ks expects both below 2147483647 and 0x23. */
unsigned char ku1(unsigned long a)
{
    unsigned char r = 0;
    if (a < 0x7FFFFFFFL) r |= 1;
    if (a <= 0x7FFFFFFFL) r |= 2;
    if (a > 0x7FFFFFFFL) r |= 4;
    if (a >= 0x7FFFFFFFL) r |= 8;
    if (a == 0x7FFFFFFFL) r |= 16;
    if (a != 0x7FFFFFFFL) r |= 32;
    return r;
}

/* Of main's operands, only 0xFFFFFFFF is greater than 0x80000000. All the others, 0x7FFFFFFF
   included, are less and give 0x23. */
unsigned char ku2(unsigned long a)
{
    unsigned char r = 0;
    if (a < 0x80000000L) r |= 1;
    if (a <= 0x80000000L) r |= 2;
    if (a > 0x80000000L) r |= 4;
    if (a >= 0x80000000L) r |= 8;
    if (a == 0x80000000L) r |= 16;
    if (a != 0x80000000L) r |= 32;
    return r;
}

/* 0xFFFFFFFF is the largest 32-bit unsigned value, so the > bit is never set. Only the equal
   operand gives 0x1A; every other operand gives 0x23. */
unsigned char ku3(unsigned long a)
{
    unsigned char r = 0;
    if (a < 0xFFFFFFFFL) r |= 1;
    if (a <= 0xFFFFFFFFL) r |= 2;
    if (a > 0xFFFFFFFFL) r |= 4;
    if (a >= 0xFFFFFFFFL) r |= 8;
    if (a == 0xFFFFFFFFL) r |= 16;
    if (a != 0xFFFFFFFFL) r |= 32;
    return r;
}

/* Same constant as ks4 in cmp32ks. Here 0x80000000 and 0xFFFFFFFF compare greater and give 0x2C,
   where the signed version sees them as less and expects 0x23. */
unsigned char ku4(unsigned long a)
{
    unsigned char r = 0;
    if (a < 0x12345678L) r |= 1;
    if (a <= 0x12345678L) r |= 2;
    if (a > 0x12345678L) r |= 4;
    if (a >= 0x12345678L) r |= 8;
    if (a == 0x12345678L) r |= 16;
    if (a != 0x12345678L) r |= 32;
    return r;
}

/* ++check comes first, so the value returned on failure is the 1-based position of the failing
   CHECK in main. */
#define CHECK(e, m) do { ++check; if ((e) != (m)) return check; } while (0)

/* Runs the checks in order and returns at the first mismatch. The operands are the same eleven
   values for every function, so a row of results shows where the unsigned order differs from the
   signed one. */
int main(void)
{
    CHECK(ku0(0x0L), 0x1A);
    CHECK(ku0(0x1L), 0x2C);
    CHECK(ku0(0x12335678L), 0x2C);
    CHECK(ku0(0x12345578L), 0x2C);
    CHECK(ku0(0x12345677L), 0x2C);
    CHECK(ku0(0x12345678L), 0x2C);
    CHECK(ku0(0x12345679L), 0x2C);
    CHECK(ku0(0x12355678L), 0x2C);
    CHECK(ku0(0x7FFFFFFFL), 0x2C);
    CHECK(ku0(0x80000000L), 0x2C);
    CHECK(ku0(0xFFFFFFFFL), 0x2C);
    CHECK(ku1(0x0L), 0x23);
    CHECK(ku1(0x1L), 0x23);
    CHECK(ku1(0x12335678L), 0x23);
    CHECK(ku1(0x12345578L), 0x23);
    CHECK(ku1(0x12345677L), 0x23);
    CHECK(ku1(0x12345678L), 0x23);
    CHECK(ku1(0x12345679L), 0x23);
    CHECK(ku1(0x12355678L), 0x23);
    CHECK(ku1(0x7FFFFFFFL), 0x1A);
    CHECK(ku1(0x80000000L), 0x2C);
    CHECK(ku1(0xFFFFFFFFL), 0x2C);
    CHECK(ku2(0x0L), 0x23);
    CHECK(ku2(0x1L), 0x23);
    CHECK(ku2(0x12335678L), 0x23);
    CHECK(ku2(0x12345578L), 0x23);
    CHECK(ku2(0x12345677L), 0x23);
    CHECK(ku2(0x12345678L), 0x23);
    CHECK(ku2(0x12345679L), 0x23);
    CHECK(ku2(0x12355678L), 0x23);
    CHECK(ku2(0x7FFFFFFFL), 0x23);
    CHECK(ku2(0x80000000L), 0x1A);
    CHECK(ku2(0xFFFFFFFFL), 0x2C);
    CHECK(ku3(0x0L), 0x23);
    CHECK(ku3(0x1L), 0x23);
    CHECK(ku3(0x12335678L), 0x23);
    CHECK(ku3(0x12345578L), 0x23);
    CHECK(ku3(0x12345677L), 0x23);
    CHECK(ku3(0x12345678L), 0x23);
    CHECK(ku3(0x12345679L), 0x23);
    CHECK(ku3(0x12355678L), 0x23);
    CHECK(ku3(0x7FFFFFFFL), 0x23);
    CHECK(ku3(0x80000000L), 0x23);
    CHECK(ku3(0xFFFFFFFFL), 0x1A);
    CHECK(ku4(0x0L), 0x23);
    CHECK(ku4(0x1L), 0x23);
    CHECK(ku4(0x12335678L), 0x23);
    CHECK(ku4(0x12345578L), 0x23);
    CHECK(ku4(0x12345677L), 0x23);
    CHECK(ku4(0x12345678L), 0x1A);
    CHECK(ku4(0x12345679L), 0x2C);
    CHECK(ku4(0x12355678L), 0x2C);
    CHECK(ku4(0x7FFFFFFFL), 0x2C);
    CHECK(ku4(0x80000000L), 0x2C);
    CHECK(ku4(0xFFFFFFFFL), 0x2C);
    return 0;
}
