#include <stdlib.h>

/* The digits come lowest first; they are written to buf and then turned
   round in place, which costs no buffer of the library's own. */
char *itoa(static int value, static char *buf, static int radix)
{
    unsigned int u;
    unsigned char d;
    char *to = buf;
    char *lo;
    char t;
    if (radix < 2 || radix > 36) {
        *buf = 0;
        return buf;
    }
    u = (unsigned int)value;
    if (radix == 10 && value < 0) {
        *to++ = '-';
        u = (unsigned int)-value;
    }
    lo = to;
    do {
        d = (unsigned char)(u % (unsigned int)radix);
        *to++ = (char)(d < 10 ? '0' + d : 'a' + (d - 10));
        u = u / (unsigned int)radix;
    } while (u != 0);
    *to = 0;
    while (lo < --to) {
        t = *lo;
        *lo++ = *to;
        *to = t;
    }
    return buf;
}
