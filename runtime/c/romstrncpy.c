/*
 * As strncpy, but from a rom string: the rest of n is filled with 0.
 */
#include <string.h>

char *romstrncpy(static char *d, static const rom char *s, static size_t n)
{
    char *to = d;
    while (n != 0 && *s != 0) {
        *to++ = *s++;
        --n;
    }
    while (n != 0) {
        *to++ = 0;
        --n;
    }
    return d;
}
