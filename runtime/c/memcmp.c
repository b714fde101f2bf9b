/*
 * Compares n bytes as unsigned values and returns the difference at the first unequal byte, or 0.
 */
#include <string.h>

int memcmp(static const void *a, static const void *b, static size_t n)
{
    const unsigned char *p = (const unsigned char *)a;
    const unsigned char *q = (const unsigned char *)b;
    while (n != 0) {
        if (*p != *q) return (int)*p - (int)*q;
        ++p;
        ++q;
        --n;
    }
    return 0;
}
