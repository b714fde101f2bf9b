/*
 * Returns the unsigned byte difference at the first mismatch or at a's ending 0.
 */
#include <string.h>

int strcmp(static const char *a, static const char *b)
{
    const unsigned char *p = (const unsigned char *)a;
    const unsigned char *q = (const unsigned char *)b;
    while (*p != 0 && *p == *q) {
        ++p;
        ++q;
    }
    return (int)*p - (int)*q;
}
