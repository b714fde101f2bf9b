/* Every comparison operator on 8-bit values, unsigned and signed, over
   an operand and a constant: the sign boundary, equal values, values that differ only in the
   low byte.  Each relation sets one bit of a mask: < <= > >= == !=.
   A failure returns the number of the check. */

int check;

/* a is promoted to int and is never negative, so a < 0 never holds and a >= 0 always does. Only 0
   gives 0x1A; every other operand gives 0x2C. */
unsigned char ku0(unsigned char a)
{
    unsigned char r = 0;
    if (a < 0x0) r |= 1;
    if (a <= 0x0) r |= 2;
    if (a > 0x0) r |= 4;
    if (a >= 0x0) r |= 8;
    if (a == 0x0) r |= 16;
    if (a != 0x0) r |= 32;
    return r;
}

/* With the constant 1, zero is the only lesser operand (0x23), 1 gives 0x1A, and each larger
   operand gives 0x2C. */
unsigned char ku1(unsigned char a)
{
    unsigned char r = 0;
    if (a < 0x1) r |= 1;
    if (a <= 0x1) r |= 2;
    if (a > 0x1) r |= 4;
    if (a >= 0x1) r |= 8;
    if (a == 0x1) r |= 16;
    if (a != 0x1) r |= 32;
    return r;
}

/* 0x7F is just below the signed boundary. Unsigned, 0x80 and above compare greater (0x2C), while
   ks2 sees those same bytes as less than 127. */
unsigned char ku2(unsigned char a)
{
    unsigned char r = 0;
    if (a < 0x7F) r |= 1;
    if (a <= 0x7F) r |= 2;
    if (a > 0x7F) r |= 4;
    if (a >= 0x7F) r |= 8;
    if (a == 0x7F) r |= 16;
    if (a != 0x7F) r |= 32;
    return r;
}

/* 0x80 splits the operands in two: 0x7F and below give 0x23, 0x80 gives 0x1A, and 0x81 to 0xFF
   give 0x2C. */
unsigned char ku3(unsigned char a)
{
    unsigned char r = 0;
    if (a < 0x80) r |= 1;
    if (a <= 0x80) r |= 2;
    if (a > 0x80) r |= 4;
    if (a >= 0x80) r |= 8;
    if (a == 0x80) r |= 16;
    if (a != 0x80) r |= 32;
    return r;
}

/* 0xFF is the largest unsigned char, so a <= 0xFF always holds and a > 0xFF never does. Every
   operand but 0xFF gives 0x23. */
unsigned char ku4(unsigned char a)
{
    unsigned char r = 0;
    if (a < 0xFF) r |= 1;
    if (a <= 0xFF) r |= 2;
    if (a > 0xFF) r |= 4;
    if (a >= 0xFF) r |= 8;
    if (a == 0xFF) r |= 16;
    if (a != 0xFF) r |= 32;
    return r;
}

/* Main passes the neighbours 0x33 and 0x35 as well as 0x34 itself, so a comparison that is off by
   one in either direction changes a mask. */
unsigned char ku5(unsigned char a)
{
    unsigned char r = 0;
    if (a < 0x34) r |= 1;
    if (a <= 0x34) r |= 2;
    if (a > 0x34) r |= 4;
    if (a >= 0x34) r |= 8;
    if (a == 0x34) r |= 16;
    if (a != 0x34) r |= 32;
    return r;
}

/* The sign alone decides. 0x80 to 0xFF are expected as negative signed chars and give 0x23, while
   0x01 to 0x7F give 0x2C. */
unsigned char ks0(signed char a)
{
    unsigned char r = 0;
    if (a < 0) r |= 1;
    if (a <= 0) r |= 2;
    if (a > 0) r |= 4;
    if (a >= 0) r |= 8;
    if (a == 0) r |= 16;
    if (a != 0) r |= 32;
    return r;
}

/* Zero and every negative operand (0x80 to 0xFF) are below 1 and give 0x23; 0x33 to 0x7F are above
   and give 0x2C. */
unsigned char ks1(signed char a)
{
    unsigned char r = 0;
    if (a < 1) r |= 1;
    if (a <= 1) r |= 2;
    if (a > 1) r |= 4;
    if (a >= 1) r |= 8;
    if (a == 1) r |= 16;
    if (a != 1) r |= 32;
    return r;
}

/* 127 is the largest signed char, so a > 127 never holds. Only 0x7F gives 0x1A; every other
   operand, negatives included, gives 0x23. */
unsigned char ks2(signed char a)
{
    unsigned char r = 0;
    if (a < 127) r |= 1;
    if (a <= 127) r |= 2;
    if (a > 127) r |= 4;
    if (a >= 127) r |= 8;
    if (a == 127) r |= 16;
    if (a != 127) r |= 32;
    return r;
}

/* -127 - 1 is -128, the smallest signed char, so a < -128 never holds. Only 0x80, read as -128,
   gives 0x1A; every other operand gives 0x2C. */
unsigned char ks3(signed char a)
{
    unsigned char r = 0;
    if (a < (-127 - 1)) r |= 1;
    if (a <= (-127 - 1)) r |= 2;
    if (a > (-127 - 1)) r |= 4;
    if (a >= (-127 - 1)) r |= 8;
    if (a == (-127 - 1)) r |= 16;
    if (a != (-127 - 1)) r |= 32;
    return r;
}

/* 0xFF, read as -1, equals the constant. 0x80 to 0xFE are more negative and give 0x23, and every
   non-negative operand gives 0x2C. */
unsigned char ks4(signed char a)
{
    unsigned char r = 0;
    if (a < -1) r |= 1;
    if (a <= -1) r |= 2;
    if (a > -1) r |= 4;
    if (a >= -1) r |= 8;
    if (a == -1) r |= 16;
    if (a != -1) r |= 32;
    return r;
}

/* 52 is the same value as ku5's constant 0x34, so ku5 and ks5 differ only for operands 0x80 to
   0xFF. For example, 0x80 gives 0x2C from ku5 but 0x23 from ks5. */
unsigned char ks5(signed char a)
{
    unsigned char r = 0;
    if (a < 52) r |= 1;
    if (a <= 52) r |= 2;
    if (a > 52) r |= 4;
    if (a >= 52) r |= 8;
    if (a == 52) r |= 16;
    if (a != 52) r |= 32;
    return r;
}

/* ++check runs first, so a failure returns the 1-based number of the failing CHECK across all
   twelve functions. */
#define CHECK(e, m) do { ++check; if ((e) != (m)) return check; } while (0)

/* Each function gets the same ten operands: 0 and 1, 0x33 to 0x35 around 0x34, 0x7F to 0x81 at the
   sign boundary, and 0xFE and 0xFF at the top. When these are passed to the ks functions, the
   values from 0x80 up are expected as negatives. */
int main(void)
{
    CHECK(ku0(0x0), 0x1A);
    CHECK(ku0(0x1), 0x2C);
    CHECK(ku0(0x33), 0x2C);
    CHECK(ku0(0x34), 0x2C);
    CHECK(ku0(0x35), 0x2C);
    CHECK(ku0(0x7F), 0x2C);
    CHECK(ku0(0x80), 0x2C);
    CHECK(ku0(0x81), 0x2C);
    CHECK(ku0(0xFE), 0x2C);
    CHECK(ku0(0xFF), 0x2C);
    CHECK(ku1(0x0), 0x23);
    CHECK(ku1(0x1), 0x1A);
    CHECK(ku1(0x33), 0x2C);
    CHECK(ku1(0x34), 0x2C);
    CHECK(ku1(0x35), 0x2C);
    CHECK(ku1(0x7F), 0x2C);
    CHECK(ku1(0x80), 0x2C);
    CHECK(ku1(0x81), 0x2C);
    CHECK(ku1(0xFE), 0x2C);
    CHECK(ku1(0xFF), 0x2C);
    CHECK(ku2(0x0), 0x23);
    CHECK(ku2(0x1), 0x23);
    CHECK(ku2(0x33), 0x23);
    CHECK(ku2(0x34), 0x23);
    CHECK(ku2(0x35), 0x23);
    CHECK(ku2(0x7F), 0x1A);
    CHECK(ku2(0x80), 0x2C);
    CHECK(ku2(0x81), 0x2C);
    CHECK(ku2(0xFE), 0x2C);
    CHECK(ku2(0xFF), 0x2C);
    CHECK(ku3(0x0), 0x23);
    CHECK(ku3(0x1), 0x23);
    CHECK(ku3(0x33), 0x23);
    CHECK(ku3(0x34), 0x23);
    CHECK(ku3(0x35), 0x23);
    CHECK(ku3(0x7F), 0x23);
    CHECK(ku3(0x80), 0x1A);
    CHECK(ku3(0x81), 0x2C);
    CHECK(ku3(0xFE), 0x2C);
    CHECK(ku3(0xFF), 0x2C);
    CHECK(ku4(0x0), 0x23);
    CHECK(ku4(0x1), 0x23);
    CHECK(ku4(0x33), 0x23);
    CHECK(ku4(0x34), 0x23);
    CHECK(ku4(0x35), 0x23);
    CHECK(ku4(0x7F), 0x23);
    CHECK(ku4(0x80), 0x23);
    CHECK(ku4(0x81), 0x23);
    CHECK(ku4(0xFE), 0x23);
    CHECK(ku4(0xFF), 0x1A);
    CHECK(ku5(0x0), 0x23);
    CHECK(ku5(0x1), 0x23);
    CHECK(ku5(0x33), 0x23);
    CHECK(ku5(0x34), 0x1A);
    CHECK(ku5(0x35), 0x2C);
    CHECK(ku5(0x7F), 0x2C);
    CHECK(ku5(0x80), 0x2C);
    CHECK(ku5(0x81), 0x2C);
    CHECK(ku5(0xFE), 0x2C);
    CHECK(ku5(0xFF), 0x2C);
    CHECK(ks0(0x0), 0x1A);
    CHECK(ks0(0x1), 0x2C);
    CHECK(ks0(0x33), 0x2C);
    CHECK(ks0(0x34), 0x2C);
    CHECK(ks0(0x35), 0x2C);
    CHECK(ks0(0x7F), 0x2C);
    CHECK(ks0(0x80), 0x23);
    CHECK(ks0(0x81), 0x23);
    CHECK(ks0(0xFE), 0x23);
    CHECK(ks0(0xFF), 0x23);
    CHECK(ks1(0x0), 0x23);
    CHECK(ks1(0x1), 0x1A);
    CHECK(ks1(0x33), 0x2C);
    CHECK(ks1(0x34), 0x2C);
    CHECK(ks1(0x35), 0x2C);
    CHECK(ks1(0x7F), 0x2C);
    CHECK(ks1(0x80), 0x23);
    CHECK(ks1(0x81), 0x23);
    CHECK(ks1(0xFE), 0x23);
    CHECK(ks1(0xFF), 0x23);
    CHECK(ks2(0x0), 0x23);
    CHECK(ks2(0x1), 0x23);
    CHECK(ks2(0x33), 0x23);
    CHECK(ks2(0x34), 0x23);
    CHECK(ks2(0x35), 0x23);
    CHECK(ks2(0x7F), 0x1A);
    CHECK(ks2(0x80), 0x23);
    CHECK(ks2(0x81), 0x23);
    CHECK(ks2(0xFE), 0x23);
    CHECK(ks2(0xFF), 0x23);
    CHECK(ks3(0x0), 0x2C);
    CHECK(ks3(0x1), 0x2C);
    CHECK(ks3(0x33), 0x2C);
    CHECK(ks3(0x34), 0x2C);
    CHECK(ks3(0x35), 0x2C);
    CHECK(ks3(0x7F), 0x2C);
    CHECK(ks3(0x80), 0x1A);
    CHECK(ks3(0x81), 0x2C);
    CHECK(ks3(0xFE), 0x2C);
    CHECK(ks3(0xFF), 0x2C);
    CHECK(ks4(0x0), 0x2C);
    CHECK(ks4(0x1), 0x2C);
    CHECK(ks4(0x33), 0x2C);
    CHECK(ks4(0x34), 0x2C);
    CHECK(ks4(0x35), 0x2C);
    CHECK(ks4(0x7F), 0x2C);
    CHECK(ks4(0x80), 0x23);
    CHECK(ks4(0x81), 0x23);
    CHECK(ks4(0xFE), 0x23);
    CHECK(ks4(0xFF), 0x1A);
    CHECK(ks5(0x0), 0x23);
    CHECK(ks5(0x1), 0x23);
    CHECK(ks5(0x33), 0x23);
    CHECK(ks5(0x34), 0x1A);
    CHECK(ks5(0x35), 0x2C);
    CHECK(ks5(0x7F), 0x2C);
    CHECK(ks5(0x80), 0x23);
    CHECK(ks5(0x81), 0x23);
    CHECK(ks5(0xFE), 0x23);
    CHECK(ks5(0xFF), 0x23);
    return 0;
}
