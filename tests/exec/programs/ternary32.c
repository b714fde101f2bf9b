/* A 32-bit conditional expression whose operands are volatile variables,
   found wrong by the differential fuzzer (fuzz/difffuzz.py). */
volatile unsigned long a0, a1;
volatile long b1;
unsigned long r1;
long r0;

int main(void)
{
    a0 = 3UL;
    a1 = 255UL;
    r1 = a1 ? a1 : a1;
    if (r1 != 255UL)
        return 1;
    b1 = 31L;
    r0 = b1 ? b1 : (long)a0;
    if (r0 != 31L)
        return 2;
    return 0;
}
