/* Float relations used as operands of other operators (+, -, /, %, a cast),
   where the relation's value is a byte placed in a temporary of its own:
   the left operand must reach the library's first argument even when that
   temporary is where the left operand was built.  Found by the whole-program
   fuzzer: (64.0 <= f) + n8 came out inverted.
   A failure returns the number of the check. */

short s;
float f;
float t[3] = {0.5, 1.25, 3.0};
unsigned char n8 = 1;
unsigned char r;
signed char sr;

unsigned char inside(float x, unsigned char k)
{
    unsigned char v;
    v = (unsigned char)(1.25 >= x) - 1;
    return v + k;
}

int main(void)
{
    r = ((64.0 <= f) + n8);
    if (r != 1) return 1;
    r = ((64.0 <= s) + n8);
    if (r != 1) return 2;
    r = ((s >= 64) + n8);
    if (r != 1) return 3;
    r = ((64.0 > f) + n8);
    if (r != 2) return 4;
    r = ((64.0 == f) + n8);
    if (r != 1) return 5;
    r = ((64.0 != f) + n8);
    if (r != 2) return 6;
    r = ((64.0 < f) + n8);
    if (r != 1) return 7;
    r = ((64.0 >= f) + n8);
    if (r != 2) return 8;
    r = ((100.0 >= t[2]) / (n8 | 1));
    if (r != 1) return 9;
    r = ((0.75 < t[1]) % 2);
    if (r != 1) return 10;
    r = ((0.75 < t[0]) % 2);
    if (r != 0) return 11;
    sr = (signed char)(t[1] >= t[0]) - 3;
    if (sr != -2) return 12;
    r = inside(t[1], 5);
    if (r != 5) return 13;
    r = inside(t[2], 5);
    if (r != 4) return 14;
    f = 70.0;
    r = ((64.0 <= f) + n8);
    if (r != 2) return 15;
    r = (n8 + (f < 64.0));
    if (r != 1) return 16;
    return 0;
}
