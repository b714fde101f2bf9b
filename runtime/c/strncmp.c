/*
 * Compares up to n characters as unsigned bytes; n of 1 compares just the first pair.
 */
#include <string.h>

int strncmp(static const char *a, static const char *b, static size_t n)
{
    const unsigned char *p = (const unsigned char *)a;
    const unsigned char *q = (const unsigned char *)b;
    if (n == 0) return 0;
    while (--n != 0 && *p != 0 && *p == *q) {
        ++p;
        ++q;
    }
    return (int)*p - (int)*q;
}
