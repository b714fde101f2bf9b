/* A value computed into registers and then needed in memory as the left
   operand of another operation: the register result is what gets stored.
   The operands are file-scope. */
int a, b, c, r;
unsigned char x, y, z, s;

int main(void)
{
    a = 0x0F0F;
    b = 0x00FF;
    c = 1;
    r = (a & b) + c;
    if (r != 0x0010) return 1;
    r = (a + b) - c;
    if (r != 0x100D) return 2;
    r = (a | b) ^ 0x1234;
    if (r != 0x1DCB) return 3;
    r = 300 - a;
    if (r != -3555) return 4;
    x = 0x3C;
    y = 0x0F;
    z = 2;
    s = (x & y) + z;
    if (s != 0x0E) return 5;
    s = (x + y) - z;
    if (s != 0x49) return 6;
    return 0;
}
