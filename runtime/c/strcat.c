/*
 * Appends s, its 0 included, after the 0 ending d; returns d.
 */
#include <string.h>

char *strcat(static char *d, static const char *s)
{
    char *to = d;
    while (*to != 0) ++to;
    while ((*to++ = *s++) != 0)
        ;
    return d;
}
