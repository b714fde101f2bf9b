/* The C library's stdlib.h, each call against a value worked out by hand.
   exec-standins: none
   A failure returns the number of the check. */
#include <stdlib.h>
#include <string.h>

char a[16];

unsigned char conversions(void)
{
    div_t d;
    romstrcpy(a, "  -12345x");
    if (atoi(a) != -12345) return 31;
    romstrcpy(a, "+32767");
    if (atoi(a) != 32767) return 32;
    romstrcpy(a, "\t\n 42");
    if (atoi(a) != 42) return 33;
    romstrcpy(a, "x1");
    if (atoi(a) != 0) return 34;
    if (itoa(-32767 - 1, a, 10) != a || romstrcmp(a, "-32768") != 0) return 35;
    itoa(0, a, 10);
    if (romstrcmp(a, "0") != 0) return 36;
    itoa(-1, a, 16);
    if (romstrcmp(a, "ffff") != 0) return 37;
    itoa(5, a, 2);
    if (romstrcmp(a, "101") != 0) return 38;
    itoa(35, a, 36);
    if (romstrcmp(a, "z") != 0) return 39;
    itoa(5, a, 1);
    if (a[0] != 0) return 40;
    if (abs(-300) != 300 || abs(300) != 300 || abs(0) != 0) return 41;
    if (labs(-100000L) != 100000L || labs(5L) != 5L) return 42;
    d = div(-7, 2);
    if (d.quot != -3 || d.rem != -1) return 43;
    d = div(7, -2);
    if (d.quot != -3 || d.rem != 1) return 44;
    return 0;
}

int main(void)
{
    return conversions();
}
