/* Arguments pushed from variables in every bank, and automatic locals
   copied from and to them: with automatic locals the bytes go onto the
   software stack, which lies in one bank, whichever bank the variable is
   read from.  Tables fill the banks so that the variables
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

unsigned char in1(void) { int l = y1; long m = z2; unsigned char c = x2; int k = y0; return l == 4321 && m == 0x7fffffff && c == 33 && k == -1234; }
unsigned char in2(void) { long m = z1; unsigned char c = x1; int k = y2; return m == -19088744 && c == 22 && k == -32768; }
void out1(int a, long b, unsigned char c) { int l = a; long m = b; unsigned char d = c; y2 = l; z1 = m; x0 = d; }
unsigned char mixed(void) { int l = y1 + y0; long m = z0 - z1; return l == 4321 - 1234 && m == 0x12345678L + 19088744L; }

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
    if (!in1()) return 12;
    if (!in2()) return 13;
    if (!mixed()) return 14;
    out1(555, 123456789, 99);
    if (y2 != 555) return 15;
    if (z1 != 123456789) return 16;
    if (x0 != 99) return 17;
    return 0;
}
