/*
 * Appends rom string s, with its 0, at the end of d; returns d.
 */
#include <string.h>

char *romstrcat(static char *d, static const rom char *s)
{
    char *to = d;
    while (*to != 0) ++to;
    while ((*to++ = *s++) != 0)
        ;
    return d;
}
