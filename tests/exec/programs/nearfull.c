/* Near data that fills the first bank to its last byte: nothing uses the
   software stack (no locals, so under /Ol- too; code only selects its bank
   to store through a near pointer), so the linker reserves none and the
   program fits.  A failure returns the number of the check. */

unsigned char big[222];
unsigned char x;
unsigned char *p;

void fill(void)
{
    big[0] = 7;
    big[221] = 1;
}

int main(void)
{
    fill();
    if (big[221] != 1 || big[0] != 7) return 1;
    p = &x;
    *p = 2;
    if (x != 2) return 2;
    p = &big[221];
    if (*p != 1) return 3;
    return 0;
}
