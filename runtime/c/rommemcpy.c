/*
 * Copies n bytes from a rom source into d, lowest first, and returns d.
 */
#include <string.h>

void *rommemcpy(static void *d, static const rom void *s, static size_t n)
{
    char *to = (char *)d;
    const rom char *from = (const rom char *)s;
    while (n != 0) {
        *to++ = *from++;
        --n;
    }
    return d;
}
