/*
 * Compares up to n characters of a and rom string s.
 */
#include <string.h>

int romstrncmp(static const char *a, static const rom char *s, static size_t n)
{
    const unsigned char *p = (const unsigned char *)a;
    unsigned char q;
    if (n == 0) return 0;
    for (;;) {
        q = (unsigned char)*s;
        /* Breaks at the nth pair, which the return still compares. */
        if (--n == 0 || *p == 0 || *p != q) break;
        ++p;
        ++s;
    }
    return (int)*p - (int)q;
}
