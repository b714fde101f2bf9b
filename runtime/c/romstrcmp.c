/*
 * Compares a with rom string s byte by byte as unsigned values.
 */
#include <string.h>

int romstrcmp(static const char *a, static const rom char *s)
{
    const unsigned char *p = (const unsigned char *)a;
    unsigned char q;
    for (;;) {
        q = (unsigned char)*s;
        if (*p == 0 || *p != q) break;
        ++p;
        ++s;
    }
    /* A prefix gives a negative result: "ab" against "abc" returns 0 - 'c'. */
    return (int)*p - (int)q;
}
