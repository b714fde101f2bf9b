/* Arguments pushed from variables in every bank: with automatic locals the
   bytes go onto the software stack, which lies in one bank, whichever bank
   the variable is read from.  Tables fill the banks so that the variables
   land in different ones.  A failure returns the number of the check. */

unsigned char fill0[190];
unsigned char x0 = 11;
int y0 = -1234;
long z0 = 0x12345678;
unsigned char fill1[190];
unsigned char x1 = 22;
int y1 = 4321;
long z1 = -19088744;
unsigned char fill2[190];
unsigned char x2 = 33;
int y2 = -32768;
long z2 = 0x7fffffff;

unsigned char take8(unsigned char a) { return a; }
int take16(int a) { return a; }
long take32(long a) { return a; }
long mix(unsigned char a, int b, long c) { return a + b + c; }

int main(void)
{
    fill0[0] = fill1[0] = fill2[0] = 1;
    if (take8(x0) != 11) return 1;
    if (take8(x1) != 22) return 2;
    if (take8(x2) != 33) return 3;
    if (take16(y0) != -1234) return 4;
    if (take16(y1) != 4321) return 5;
    if (take16(y2) != -32768) return 6;
    if (take32(z0) != 0x12345678) return 7;
    if (take32(z1) != -19088744) return 8;
    if (take32(z2) != 0x7fffffff) return 9;
    if (mix(x2, y1, z0) != 33L + 4321 + 0x12345678) return 10;
    if (mix(x1, y0, z2) != 22L - 1234 + 0x7fffffff) return 11;
    return 0;
}
