/*
 * Counts the characters of a rom string before its 0.
 */
#include <string.h>

size_t romstrlen(static const rom char *s)
{
    size_t n = 0;
    while (*s != 0) {
        ++s;
        ++n;
    }
    return n;
}
