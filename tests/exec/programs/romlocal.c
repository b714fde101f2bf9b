/* Locals in program memory written without "static": they are static
   storage whatever the locals switch says (stored with the program, read
   by table reads), and their initialisers are data, not stores at run
   time.  Tables of every width, a string without a size, a scalar, and a
   table in an inner block, next to automatic locals in RAM.
   A failure returns the number of the check. */

unsigned char idx = 2;

int look(unsigned char n)
{
    int sum = 0;
    rom const int keys[4] = {10, 20, 30, 40};
    rom const char name[] = "abc";
    rom const long big = 100000;
    unsigned char k;
    for (k = 0; k <= n; k++) {
        rom const unsigned char steps[3] = {1, 2, 3};
        sum += steps[k];
    }
    if (sizeof name != 4) return -1;
    return sum + keys[n] + name[n] + (int)(big / 1000);
}

int main(void)
{
    if (look(idx) != 6 + 30 + 'c' + 100) return 1;
    if (look(1) != 3 + 20 + 'b' + 100) return 2;
    if (look(0) != 1 + 10 + 'a' + 100) return 3;
    return 0;
}
