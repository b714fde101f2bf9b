/* && and || with a constant operand of every size, among them constants
   whose only set bits are in the top byte (0x80000000, 0x01000000): a
   32-bit constant tested as a truth value keeps all four bytes.  A
   failure returns the number of the check. */
volatile unsigned char vx = 1;
volatile unsigned char vz = 0;

int main(void)
{
    unsigned char x = vx, z = vz, r;

    r = x && 2147483648;
    if (r != 1)
        return 1;
    r = z || 2147483648;
    if (r != 1)
        return 2;
    r = 2147483648 && x;
    if (r != 1)
        return 3;
    r = 2147483648 || z;
    if (r != 1)
        return 4;
    r = x && 0x80000000UL;
    if (r != 1)
        return 5;
    r = x && 0x01000000;
    if (r != 1)
        return 6;
    r = z || 0x01000000;
    if (r != 1)
        return 7;
    if (!(x && 2147483648))
        return 8;
    r = x && -2147483647 - 1;
    if (r != 1)
        return 9;
    r = x && 65536;
    if (r != 1)
        return 10;
    r = z || 32768;
    if (r != 1)
        return 11;
    r = z || 128;
    if (r != 1)
        return 12;
    r = x && 0.5;
    if (r != 1)
        return 13;
    r = x && 0x00800000;
    if (r != 1)
        return 14;
    r = z || 0;
    if (r != 0)
        return 15;
    return 0;
}
