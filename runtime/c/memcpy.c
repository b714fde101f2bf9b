/*
 * Copies n bytes lowest first and returns d; n of 0 copies nothing.
 */
#include <string.h>

void *memcpy(static void *d, static const void *s, static size_t n)
{
    char *to = (char *)d;
    const char *from = (const char *)s;
    while (n != 0) {
        *to++ = *from++;
        --n;
    }
    return d;
}
