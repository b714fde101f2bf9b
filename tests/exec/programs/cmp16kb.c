/* Every comparison operator on 16-bit values, unsigned and signed, over
   an operand and a constant: the sign boundary, equal values, values that differ only in the
   low byte.  Each relation sets one bit of a mask: < <= > >= == !=.
   A failure returns the number of the check. */

int check;

/* Constants here have a low byte of 0xFF or 0x00, so a comparison that decides on one byte alone
   gets them wrong. Against 0xFF, 0x0 gives 0x23, 0xFF gives 0x1A, and 0x100 gives 0x2C, since its
   high byte is up while its low byte drops to 0x00. */
unsigned char ku0(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0xFFU) r |= 1;
    if (a <= 0xFFU) r |= 2;
    if (a > 0xFFU) r |= 4;
    if (a >= 0xFFU) r |= 8;
    if (a == 0xFFU) r |= 16;
    if (a != 0xFFU) r |= 32;
    return r;
}

/* 0x1300 is one above 0x12FF, yet its low byte 0x00 is below 0xFF, so it must still give 0x2C. */
unsigned char ku1(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0x12FFU) r |= 1;
    if (a <= 0x12FFU) r |= 2;
    if (a > 0x12FFU) r |= 4;
    if (a >= 0x12FFU) r |= 8;
    if (a == 0x12FFU) r |= 16;
    if (a != 0x12FFU) r |= 32;
    return r;
}

/* Among the unsigned arguments, only 0xFFFF lies above 0xFF00 and gives 0x2C; 0xFEFF, one below,
   gives 0x23. */
unsigned char ku2(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0xFF00U) r |= 1;
    if (a <= 0xFF00U) r |= 2;
    if (a > 0xFF00U) r |= 4;
    if (a >= 0xFF00U) r |= 8;
    if (a == 0xFF00U) r |= 16;
    if (a != 0xFF00U) r |= 32;
    return r;
}

/* 0x80FF sits just past the sign bit; as unsigned, 0x8000 is below it and 0x8100 is above. */
unsigned char ku3(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0x80FFU) r |= 1;
    if (a <= 0x80FFU) r |= 2;
    if (a > 0x80FFU) r |= 4;
    if (a >= 0x80FFU) r |= 8;
    if (a == 0x80FFU) r |= 16;
    if (a != 0x80FFU) r |= 32;
    return r;
}

/* 0x7F00 lies just under the sign bit; 0x7EFF is one below it, though its low byte is the larger. */
unsigned char ku4(unsigned int a)
{
    unsigned char r = 0;
    if (a < 0x7F00U) r |= 1;
    if (a <= 0x7F00U) r |= 2;
    if (a > 0x7F00U) r |= 4;
    if (a >= 0x7F00U) r |= 8;
    if (a == 0x7F00U) r |= 16;
    if (a != 0x7F00U) r |= 32;
    return r;
}

/* Signed, the arguments 0x8000 to 0xFFFF convert to negative ints and give 0x23, where ku0 gave
   0x2C for them. */
unsigned char ks0(int a)
{
    unsigned char r = 0;
    if (a < 255) r |= 1;
    if (a <= 255) r |= 2;
    if (a > 255) r |= 4;
    if (a >= 255) r |= 8;
    if (a == 255) r |= 16;
    if (a != 255) r |= 32;
    return r;
}

/* 4863 is 0x12FF, so 0x12FF gives 0x1A and 0x1300 gives 0x2C, while the negative arguments from
   0x8000 up give 0x23. */
unsigned char ks1(int a)
{
    unsigned char r = 0;
    if (a < 4863) r |= 1;
    if (a <= 4863) r |= 2;
    if (a > 4863) r |= 4;
    if (a >= 4863) r |= 8;
    if (a == 4863) r |= 16;
    if (a != 4863) r |= 32;
    return r;
}

/* -256 has the bit pattern 0xFF00. 0xFFFF (-1) lies above it and gives 0x2C, while 0x8000 through
   0xFEFF lie below it. */
unsigned char ks2(int a)
{
    unsigned char r = 0;
    if (a < -256) r |= 1;
    if (a <= -256) r |= 2;
    if (a > -256) r |= 4;
    if (a >= -256) r |= 8;
    if (a == -256) r |= 16;
    if (a != -256) r |= 32;
    return r;
}

/* -32513 has the bit pattern 0x80FF (33023 - 65536). 0x8000 (-32768) lies below it, and 0x8100
   (-32512) and every non-negative argument lie above. */
unsigned char ks3(int a)
{
    unsigned char r = 0;
    if (a < -32513) r |= 1;
    if (a <= -32513) r |= 2;
    if (a > -32513) r |= 4;
    if (a >= -32513) r |= 8;
    if (a == -32513) r |= 16;
    if (a != -32513) r |= 32;
    return r;
}

/* 32512 is 0x7F00; every argument from 0x8000 up converts to a negative int and lies below it. */
unsigned char ks4(int a)
{
    unsigned char r = 0;
    if (a < 32512) r |= 1;
    if (a <= 32512) r |= 2;
    if (a > 32512) r |= 4;
    if (a >= 32512) r |= 8;
    if (a == 32512) r |= 16;
    if (a != 32512) r |= 32;
    return r;
}

/* Each failing CHECK returns its 1-based position in main, out of 117 checks (9 functions by 13
   arguments). */
#define CHECK(e, m) do { ++check; if ((e) != (m)) return check; } while (0)

/* Every function gets the same thirteen arguments in ascending unsigned order. These include each
   constant's own bit pattern, so every function gives 0x1A exactly once. */
int main(void)
{
    CHECK(ku0(0x0), 0x23);
    CHECK(ku0(0xFF), 0x1A);
    CHECK(ku0(0x100), 0x2C);
    CHECK(ku0(0x12FF), 0x2C);
    CHECK(ku0(0x1300), 0x2C);
    CHECK(ku0(0x7EFF), 0x2C);
    CHECK(ku0(0x7F00), 0x2C);
    CHECK(ku0(0x8000), 0x2C);
    CHECK(ku0(0x80FF), 0x2C);
    CHECK(ku0(0x8100), 0x2C);
    CHECK(ku0(0xFEFF), 0x2C);
    CHECK(ku0(0xFF00), 0x2C);
    CHECK(ku0(0xFFFF), 0x2C);
    CHECK(ku1(0x0), 0x23);
    CHECK(ku1(0xFF), 0x23);
    CHECK(ku1(0x100), 0x23);
    CHECK(ku1(0x12FF), 0x1A);
    CHECK(ku1(0x1300), 0x2C);
    CHECK(ku1(0x7EFF), 0x2C);
    CHECK(ku1(0x7F00), 0x2C);
    CHECK(ku1(0x8000), 0x2C);
    CHECK(ku1(0x80FF), 0x2C);
    CHECK(ku1(0x8100), 0x2C);
    CHECK(ku1(0xFEFF), 0x2C);
    CHECK(ku1(0xFF00), 0x2C);
    CHECK(ku1(0xFFFF), 0x2C);
    CHECK(ku2(0x0), 0x23);
    CHECK(ku2(0xFF), 0x23);
    CHECK(ku2(0x100), 0x23);
    CHECK(ku2(0x12FF), 0x23);
    CHECK(ku2(0x1300), 0x23);
    CHECK(ku2(0x7EFF), 0x23);
    CHECK(ku2(0x7F00), 0x23);
    CHECK(ku2(0x8000), 0x23);
    CHECK(ku2(0x80FF), 0x23);
    CHECK(ku2(0x8100), 0x23);
    CHECK(ku2(0xFEFF), 0x23);
    CHECK(ku2(0xFF00), 0x1A);
    CHECK(ku2(0xFFFF), 0x2C);
    CHECK(ku3(0x0), 0x23);
    CHECK(ku3(0xFF), 0x23);
    CHECK(ku3(0x100), 0x23);
    CHECK(ku3(0x12FF), 0x23);
    CHECK(ku3(0x1300), 0x23);
    CHECK(ku3(0x7EFF), 0x23);
    CHECK(ku3(0x7F00), 0x23);
    CHECK(ku3(0x8000), 0x23);
    CHECK(ku3(0x80FF), 0x1A);
    CHECK(ku3(0x8100), 0x2C);
    CHECK(ku3(0xFEFF), 0x2C);
    CHECK(ku3(0xFF00), 0x2C);
    CHECK(ku3(0xFFFF), 0x2C);
    CHECK(ku4(0x0), 0x23);
    CHECK(ku4(0xFF), 0x23);
    CHECK(ku4(0x100), 0x23);
    CHECK(ku4(0x12FF), 0x23);
    CHECK(ku4(0x1300), 0x23);
    CHECK(ku4(0x7EFF), 0x23);
    CHECK(ku4(0x7F00), 0x1A);
    CHECK(ku4(0x8000), 0x2C);
    CHECK(ku4(0x80FF), 0x2C);
    CHECK(ku4(0x8100), 0x2C);
    CHECK(ku4(0xFEFF), 0x2C);
    CHECK(ku4(0xFF00), 0x2C);
    CHECK(ku4(0xFFFF), 0x2C);
    CHECK(ks0(0x0), 0x23);
    CHECK(ks0(0xFF), 0x1A);
    CHECK(ks0(0x100), 0x2C);
    CHECK(ks0(0x12FF), 0x2C);
    CHECK(ks0(0x1300), 0x2C);
    CHECK(ks0(0x7EFF), 0x2C);
    CHECK(ks0(0x7F00), 0x2C);
    CHECK(ks0(0x8000), 0x23);
    CHECK(ks0(0x80FF), 0x23);
    CHECK(ks0(0x8100), 0x23);
    CHECK(ks0(0xFEFF), 0x23);
    CHECK(ks0(0xFF00), 0x23);
    CHECK(ks0(0xFFFF), 0x23);
    CHECK(ks1(0x0), 0x23);
    CHECK(ks1(0xFF), 0x23);
    CHECK(ks1(0x100), 0x23);
    CHECK(ks1(0x12FF), 0x1A);
    CHECK(ks1(0x1300), 0x2C);
    CHECK(ks1(0x7EFF), 0x2C);
    CHECK(ks1(0x7F00), 0x2C);
    CHECK(ks1(0x8000), 0x23);
    CHECK(ks1(0x80FF), 0x23);
    CHECK(ks1(0x8100), 0x23);
    CHECK(ks1(0xFEFF), 0x23);
    CHECK(ks1(0xFF00), 0x23);
    CHECK(ks1(0xFFFF), 0x23);
    CHECK(ks2(0x0), 0x2C);
    CHECK(ks2(0xFF), 0x2C);
    CHECK(ks2(0x100), 0x2C);
    CHECK(ks2(0x12FF), 0x2C);
    CHECK(ks2(0x1300), 0x2C);
    CHECK(ks2(0x7EFF), 0x2C);
    CHECK(ks2(0x7F00), 0x2C);
    CHECK(ks2(0x8000), 0x23);
    CHECK(ks2(0x80FF), 0x23);
    CHECK(ks2(0x8100), 0x23);
    CHECK(ks2(0xFEFF), 0x23);
    CHECK(ks2(0xFF00), 0x1A);
    CHECK(ks2(0xFFFF), 0x2C);
    CHECK(ks3(0x0), 0x2C);
    CHECK(ks3(0xFF), 0x2C);
    CHECK(ks3(0x100), 0x2C);
    CHECK(ks3(0x12FF), 0x2C);
    CHECK(ks3(0x1300), 0x2C);
    CHECK(ks3(0x7EFF), 0x2C);
    CHECK(ks3(0x7F00), 0x2C);
    CHECK(ks3(0x8000), 0x23);
    CHECK(ks3(0x80FF), 0x1A);
    CHECK(ks3(0x8100), 0x2C);
    CHECK(ks3(0xFEFF), 0x2C);
    CHECK(ks3(0xFF00), 0x2C);
    CHECK(ks3(0xFFFF), 0x2C);
    CHECK(ks4(0x0), 0x23);
    CHECK(ks4(0xFF), 0x23);
    CHECK(ks4(0x100), 0x23);
    CHECK(ks4(0x12FF), 0x23);
    CHECK(ks4(0x1300), 0x23);
    CHECK(ks4(0x7EFF), 0x23);
    CHECK(ks4(0x7F00), 0x1A);
    CHECK(ks4(0x8000), 0x23);
    CHECK(ks4(0x80FF), 0x23);
    CHECK(ks4(0x8100), 0x23);
    CHECK(ks4(0xFEFF), 0x23);
    CHECK(ks4(0xFF00), 0x23);
    CHECK(ks4(0xFFFF), 0x23);
    /* All 117 checks passed. */
    return 0;
}
