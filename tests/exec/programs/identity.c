/* Multiplying by 1 or adding 0 still applies the usual conversions: the
   identity is dropped only after the operand is converted.
   A failure returns the number of the check. */

unsigned char c = 200;
int i = 7;
long l;

int main(void)
{
    l = c * 1L * 1000;             /* 32-bit arithmetic, not 16 */
    if (l != 200000L) return 1;
    l = (c + 0L) << 12;
    if (l != 819200L) return 2;
    if (i * 1.0 / 2 != 3.5) return 3;
    return 0;
}
