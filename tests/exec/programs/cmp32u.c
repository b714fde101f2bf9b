/* Every comparison operator on 32-bit values, unsigned and signed, over
   two operands, as branches and as 0/1 values: the sign boundary, equal values, values that differ only in the
   low byte.  Each relation sets one bit of a mask: < <= > >= == !=.
   This program: the unsigned relations; cmp32s the signed ones.
   A failure returns the number of the check. */

int check;

/* Branches on each relation with both operands known only at run time, unlike the constant-operand
   programs. For example, relu(0x7FFFFFFF, 0x80000000) gives 0x23 because unsigned 0x80000000 is
   the larger. */
unsigned char relu(unsigned long a, unsigned long b)
{
    unsigned char r = 0;
    if (a < b) r |= 1;
    if (a <= b) r |= 2;
    if (a > b) r |= 4;
    if (a >= b) r |= 8;
    if (a == b) r |= 16;
    if (a != b) r |= 32;
    return r;
}

/* The same relations as 0/1 values. */
unsigned char valu(unsigned long a, unsigned long b)
{
    unsigned char r = 0, t;
    /* Each relation is first stored in t. C defines its value as 0 or 1, so bit 64 flags any other
       value, and no expected mask includes it. */
    t = a < b; if (t == 1) r |= 1; else if (t != 0) r |= 64;
    t = a <= b; if (t == 1) r |= 2; else if (t != 0) r |= 64;
    t = a > b; if (t == 1) r |= 4; else if (t != 0) r |= 64;
    t = a >= b; if (t == 1) r |= 8; else if (t != 0) r |= 64;
    t = a == b; if (t == 1) r |= 16; else if (t != 0) r |= 64;
    t = a != b; if (t == 1) r |= 32; else if (t != 0) r |= 64;
    return r;
}

/* Incrementing before the test makes the failure code the 1-based number of the CHECK, counting
   relu and valu calls separately. */
#define CHECK(e, m) do { ++check; if ((e) != (m)) return check; } while (0)

/* Each operand pair goes to relu and then to valu with the same expected mask, so the branch form
   and the value form of every relation must agree. */
int main(void)
{
    CHECK(relu(0x0L, 0x0L), 0x1A);
    CHECK(valu(0x0L, 0x0L), 0x1A);
    CHECK(relu(0x0L, 0x1L), 0x23);
    CHECK(valu(0x0L, 0x1L), 0x23);
    CHECK(relu(0x1L, 0x0L), 0x2C);
    CHECK(valu(0x1L, 0x0L), 0x2C);
    /* Across the sign boundary: unsigned, 0x7FFFFFFF is less than 0x80000000, giving 0x23, and the
       reversed pair below gives 0x2C. */
    CHECK(relu(0x7FFFFFFFL, 0x80000000L), 0x23);
    CHECK(valu(0x7FFFFFFFL, 0x80000000L), 0x23);
    CHECK(relu(0x80000000L, 0x7FFFFFFFL), 0x2C);
    CHECK(valu(0x80000000L, 0x7FFFFFFFL), 0x2C);
    CHECK(relu(0x80000000L, 0x80000000L), 0x1A);
    CHECK(valu(0x80000000L, 0x80000000L), 0x1A);
    CHECK(relu(0xFFFFFFFFL, 0x0L), 0x2C);
    CHECK(valu(0xFFFFFFFFL, 0x0L), 0x2C);
    CHECK(relu(0x0L, 0xFFFFFFFFL), 0x23);
    CHECK(valu(0x0L, 0xFFFFFFFFL), 0x23);
    CHECK(relu(0xFFFFFFFFL, 0xFFFFFFFFL), 0x1A);
    CHECK(valu(0xFFFFFFFFL, 0xFFFFFFFFL), 0x1A);
    CHECK(relu(0x7FFFFFFFL, 0x7FFFFFFFL), 0x1A);
    CHECK(valu(0x7FFFFFFFL, 0x7FFFFFFFL), 0x1A);
    CHECK(relu(0x80000001L, 0x7FFFFFFFL), 0x2C);
    CHECK(valu(0x80000001L, 0x7FFFFFFFL), 0x2C);
    CHECK(relu(0x34L, 0x35L), 0x23);
    CHECK(valu(0x34L, 0x35L), 0x23);
    CHECK(relu(0x35L, 0x34L), 0x2C);
    CHECK(valu(0x35L, 0x34L), 0x2C);
    CHECK(relu(0x1200L, 0x12FFL), 0x23);
    CHECK(valu(0x1200L, 0x12FFL), 0x23);
    CHECK(relu(0x12FFL, 0x1200L), 0x2C);
    CHECK(valu(0x12FFL, 0x1200L), 0x2C);
    /* The high byte alone decides here: 0x100 has a low byte of 0x00, below 0xFF, yet is the
       larger value (0x2C). */
    CHECK(relu(0x100L, 0xFFL), 0x2C);
    CHECK(valu(0x100L, 0xFFL), 0x2C);
    CHECK(relu(0xFFL, 0x100L), 0x23);
    CHECK(valu(0xFFL, 0x100L), 0x23);
    CHECK(relu(0x80FFL, 0x8000L), 0x2C);
    CHECK(valu(0x80FFL, 0x8000L), 0x2C);
    CHECK(relu(0x7F00L, 0x80FFL), 0x23);
    CHECK(valu(0x7F00L, 0x80FFL), 0x23);
    CHECK(relu(0x1234L, 0x1235L), 0x23);
    CHECK(valu(0x1234L, 0x1235L), 0x23);
    CHECK(relu(0x1235L, 0x1234L), 0x2C);
    CHECK(valu(0x1235L, 0x1234L), 0x2C);
    CHECK(relu(0x8001L, 0x8000L), 0x2C);
    CHECK(valu(0x8001L, 0x8000L), 0x2C);
    CHECK(relu(0x12345678L, 0x12345679L), 0x23);
    CHECK(valu(0x12345678L, 0x12345679L), 0x23);
    CHECK(relu(0x12345679L, 0x12345678L), 0x2C);
    CHECK(valu(0x12345679L, 0x12345678L), 0x2C);
    /* The upper halves differ by one while the lower halves go the other way (0x0000 against
       0xFFFF), so the higher half must decide. The result is greater, 0x2C. */
    CHECK(relu(0x12340000L, 0x1233FFFFL), 0x2C);
    CHECK(valu(0x12340000L, 0x1233FFFFL), 0x2C);
    CHECK(relu(0x10000L, 0xFFFFL), 0x2C);
    CHECK(valu(0x10000L, 0xFFFFL), 0x2C);
    /* The same at the top of the range: 0xFFFF0000 exceeds 0xFFFEFFFF by one, with every lower
       byte pointing the opposite way. */
    CHECK(relu(0xFFFF0000L, 0xFFFEFFFFL), 0x2C);
    CHECK(valu(0xFFFF0000L, 0xFFFEFFFFL), 0x2C);
    CHECK(relu(0x1000000L, 0xFFFFFFL), 0x2C);
    CHECK(valu(0x1000000L, 0xFFFFFFL), 0x2C);
    CHECK(relu(0x12345678L, 0x12345678L), 0x1A);
    CHECK(valu(0x12345678L, 0x12345678L), 0x1A);
    return 0;
}
