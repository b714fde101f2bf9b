/* Calls with arguments and results of 1, 2 and 4 bytes, in every position
   (the first argument travels in registers, the others in the callee's
   parameter objects or on the stack), results used directly and stored.
   A failure returns the number of the check. */

unsigned char b1(unsigned char a, unsigned char b, unsigned char c) { return a - b + c; }
int w1(int a, int b, int c) { return a - b + c; }
long l1(long a, long b, long c) { return a - b + c; }
unsigned char mixb(long a, int b, unsigned char c) { if (a == 0x12345678L && b == -2 && c == 200) return 1; return 0; }
int mixw(unsigned char c, long a, int b) { if (a == -70000L && b == 0x1234 && c == 0x80) return b; return 0; }
long mixl(int b, unsigned char c, long a) { if (b == 0x7FFF && c == 1) return a; return 0; }
void none(void) { }

int main(void)
{
    unsigned char c;
    int w;
    long l;

    if (b1(10, 3, 250) != 1) return 1;
    c = b1(0x80, 0x7F, 0x10);
    if (c != 0x11) return 2;
    if (w1(1000, -300, 0x1000) != 0x1514) return 3;
    w = w1(-1, 0x7FFF, 2);
    if (w != (int)0x8002) return 4;
    if (l1(100000L, 1L, -99999L) != 0) return 5;
    l = l1(0x01020304L, 0x00010001L, 0x10000000L);
    if (l != 0x11010303L) return 6;
    if (mixb(0x12345678L, -2, 200) != 1) return 7;
    if (mixw(0x80, -70000L, 0x1234) != 0x1234) return 8;
    l = mixl(0x7FFF, 1, -5L);
    if (l != -5L) return 9;
    none();
    if (b1(b1(1, 2, 3), b1(4, 5, 6), b1(7, 8, 9)) != 5) return 10;
    return 0;
}
