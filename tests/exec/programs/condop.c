/* ?: with operands of two widths: the temporary and both stores take the
   common type, and what is stored is the converted operand.
   A failure returns the number of the check. */

int pick(unsigned char c, unsigned char ch) { int r; r = c ? ch : 1000; return r; }
int picks(unsigned char c, signed char ch) { int r; r = c ? ch : 1000; return r; }
int pickk(unsigned char c) { int r; r = c ? 1 : 1000; return r; }

int main(void)
{
    if (pick(1, 200) != 200) return 1;
    if (pick(0, 200) != 1000) return 2;
    if (picks(1, -3) != -3) return 3;
    if (pickk(1) != 1) return 4;
    if (pickk(0) != 1000) return 5;
    return 0;
}
