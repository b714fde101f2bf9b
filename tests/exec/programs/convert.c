/* Conversions between widths and signedness, and mixed-width arithmetic.
   A failure returns the number of the check. */

signed char sc[4] = {-1, -128, 127, 5};
unsigned char uc[4] = {0xFF, 0x80, 0x7F, 0x05};
int si[4] = {-1, -128, 127, 5};          /* sc widened */
unsigned ui[4] = {0xFF, 0x80, 0x7F, 5};  /* uc widened */
long sl[4] = {-1L, -128L, 127L, 5L};

int main(void)
{
    unsigned char i;
    int w;
    unsigned u;
    long l;
    unsigned long ul;
    signed char c;

    for (i = 0; i < 4; i++) {
        w = sc[i];
        if (w != si[i]) return 1 + i;            /* sign extension to 16 */
        u = uc[i];
        if (u != ui[i]) return 11 + i;           /* zero extension to 16 */
        l = sc[i];
        if (l != sl[i]) return 21 + i;           /* sign extension to 32 */
        l = si[i];
        if (l != sl[i]) return 31 + i;
        ul = uc[i];
        if (ul != ui[i]) return 41 + i;          /* zero extension to 32 */
    }
    /* Narrowing keeps the low bytes. */
    w = 0x1234;
    if ((unsigned char)w != 0x34) return 51;
    l = 0x12345678L;
    if ((unsigned)l != 0x5678) return 52;
    if ((unsigned char)l != 0x78) return 53;
    /* A signed char added to a wider value is sign-extended first. */
    w = 256;
    c = -1;
    w += c;
    if (w != 255) return 54;
    l = 100000L;
    l = l + c;
    if (l != 99999L) return 55;
    /* The multiplication is done in 32 bits once one operand is long. */
    c = 100;
    l = c * 1L * 1000;
    if (l != 100000L) return 56;
    /* Subtraction in every byte the same way round. */
    w = 300;
    w = w - 5;
    if (w != 295) return 57;
    w = 5;
    w = w - 300;
    if (w != -295) return 58;
    l = 70000L;
    l = l - 70001L;
    if (l != -1L) return 59;
    return 0;
}
