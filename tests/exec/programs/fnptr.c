/* Calls through function pointers: caller and callee agree on where the
   arguments travel (the software stack).  With static locals such a call
   with arguments is refused at compile time, so only automatic locals run.
   exec-options: *_Ol-_*
   A failure returns the number of the check. */

unsigned char twice(unsigned char v) { return v + v; }
unsigned char sum3(unsigned char a, unsigned char b, unsigned char c) { return a + b + c; }
int wide(int a, int b) { return a - b; }

unsigned char (*one)(unsigned char);
unsigned char (*three)(unsigned char, unsigned char, unsigned char);
int (*two)(int, int);

int main(void)
{
    one = twice;
    if (one(21) != 42) return 1;
    if ((*one)(100) != 200) return 2;
    three = sum3;
    if (three(1, 2, 3) != 6) return 3;
    two = wide;
    if (two(1000, 1) != 999) return 4;
    return 0;
}
