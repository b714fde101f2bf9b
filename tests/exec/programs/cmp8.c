/* Every comparison operator on 8-bit values, unsigned and signed, over
   two operands, as branches and as 0/1 values: the sign boundary, equal values, values that differ only in the
   low byte.  Each relation sets one bit of a mask: < <= > >= == !=.
   A failure returns the number of the check. */

int check;

/* Both unsigned char operands are promoted to int before the comparison, so 0x80 and 0xFF count as
   128 and 255. */
unsigned char relu(unsigned char a, unsigned char b)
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
unsigned char valu(unsigned char a, unsigned char b)
{
    unsigned char r = 0, t;
    /* t takes each relation's value, defined by C as 0 or 1. Bit 64 marks any other value and is
       absent from every expected mask. */
    t = a < b; if (t == 1) r |= 1; else if (t != 0) r |= 64;
    t = a <= b; if (t == 1) r |= 2; else if (t != 0) r |= 64;
    t = a > b; if (t == 1) r |= 4; else if (t != 0) r |= 64;
    t = a >= b; if (t == 1) r |= 8; else if (t != 0) r |= 64;
    t = a == b; if (t == 1) r |= 16; else if (t != 0) r |= 64;
    t = a != b; if (t == 1) r |= 32; else if (t != 0) r |= 64;
    return r;
}

/* The signed char operands are expected to receive 0x80 and 0xFF from main as -128 and -1. So
   rels(0x7F, 0x80) gives 0x2C, where relu gives 0x23. */
unsigned char rels(signed char a, signed char b)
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
unsigned char vals(signed char a, signed char b)
{
    unsigned char r = 0, t;
    /* Same 0/1 test as valu on signed operands, so a sign-boundary pair must produce the same mask
       here as in rels. */
    t = a < b; if (t == 1) r |= 1; else if (t != 0) r |= 64;
    t = a <= b; if (t == 1) r |= 2; else if (t != 0) r |= 64;
    t = a > b; if (t == 1) r |= 4; else if (t != 0) r |= 64;
    t = a >= b; if (t == 1) r |= 8; else if (t != 0) r |= 64;
    t = a == b; if (t == 1) r |= 16; else if (t != 0) r |= 64;
    t = a != b; if (t == 1) r |= 32; else if (t != 0) r |= 64;
    return r;
}

/* ++check precedes the test, so a failure returns the 1-based number of the CHECK, counting each
   of the four calls per pair. */
#define CHECK(e, m) do { ++check; if ((e) != (m)) return check; } while (0)

/* Each operand pair runs through all four functions. The unsigned and signed pairs agree except
   where exactly one operand has the top bit set. For example, 0xFF against 0x0 gives 0x2C unsigned
   and 0x23 signed. */
int main(void)
{
    CHECK(relu(0x0, 0x0), 0x1A);
    CHECK(valu(0x0, 0x0), 0x1A);
    CHECK(rels(0x0, 0x0), 0x1A);
    CHECK(vals(0x0, 0x0), 0x1A);
    CHECK(relu(0x0, 0x1), 0x23);
    CHECK(valu(0x0, 0x1), 0x23);
    CHECK(rels(0x0, 0x1), 0x23);
    CHECK(vals(0x0, 0x1), 0x23);
    CHECK(relu(0x1, 0x0), 0x2C);
    CHECK(valu(0x1, 0x0), 0x2C);
    CHECK(rels(0x1, 0x0), 0x2C);
    CHECK(vals(0x1, 0x0), 0x2C);
    CHECK(relu(0x7F, 0x80), 0x23);
    CHECK(valu(0x7F, 0x80), 0x23);
    CHECK(rels(0x7F, 0x80), 0x2C);
    CHECK(vals(0x7F, 0x80), 0x2C);
    CHECK(relu(0x80, 0x7F), 0x2C);
    CHECK(valu(0x80, 0x7F), 0x2C);
    CHECK(rels(0x80, 0x7F), 0x23);
    CHECK(vals(0x80, 0x7F), 0x23);
    CHECK(relu(0x80, 0x80), 0x1A);
    CHECK(valu(0x80, 0x80), 0x1A);
    CHECK(rels(0x80, 0x80), 0x1A);
    CHECK(vals(0x80, 0x80), 0x1A);
    CHECK(relu(0xFF, 0x0), 0x2C);
    CHECK(valu(0xFF, 0x0), 0x2C);
    CHECK(rels(0xFF, 0x0), 0x23);
    CHECK(vals(0xFF, 0x0), 0x23);
    CHECK(relu(0x0, 0xFF), 0x23);
    CHECK(valu(0x0, 0xFF), 0x23);
    CHECK(rels(0x0, 0xFF), 0x2C);
    CHECK(vals(0x0, 0xFF), 0x2C);
    CHECK(relu(0xFF, 0xFF), 0x1A);
    CHECK(valu(0xFF, 0xFF), 0x1A);
    CHECK(rels(0xFF, 0xFF), 0x1A);
    CHECK(vals(0xFF, 0xFF), 0x1A);
    CHECK(relu(0x7F, 0x7F), 0x1A);
    CHECK(valu(0x7F, 0x7F), 0x1A);
    CHECK(rels(0x7F, 0x7F), 0x1A);
    CHECK(vals(0x7F, 0x7F), 0x1A);
    CHECK(relu(0x81, 0x7F), 0x2C);
    CHECK(valu(0x81, 0x7F), 0x2C);
    CHECK(rels(0x81, 0x7F), 0x23);
    CHECK(vals(0x81, 0x7F), 0x23);
    CHECK(relu(0x34, 0x35), 0x23);
    CHECK(valu(0x34, 0x35), 0x23);
    CHECK(rels(0x34, 0x35), 0x23);
    CHECK(vals(0x34, 0x35), 0x23);
    CHECK(relu(0x35, 0x34), 0x2C);
    CHECK(valu(0x35, 0x34), 0x2C);
    CHECK(rels(0x35, 0x34), 0x2C);
    CHECK(vals(0x35, 0x34), 0x2C);
    return 0;
}
