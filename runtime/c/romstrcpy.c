/*
 * Copies rom string s, its terminating 0 included, into d; returns d.
 */
#include <string.h>

char *romstrcpy(static char *d, static const rom char *s)
{
    char *to = d;
    while ((*to++ = *s++) != 0)
        ;
    return d;
}
