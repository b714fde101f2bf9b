/*
 * Copies s with its terminating 0 into d and returns d.
 */
#include <string.h>

char *strcpy(static char *d, static const char *s)
{
    char *to = d;
    while ((*to++ = *s++) != 0)
        ;
    return d;
}
