/*
 * Fills n bytes with the low byte of c and returns d.
 */
#include <string.h>

void *memset(static void *d, static int c, static size_t n)
{
    char *to = (char *)d;
    char v = (char)c;
    while (n != 0) {
        *to++ = v;
        --n;
    }
    return d;
}
