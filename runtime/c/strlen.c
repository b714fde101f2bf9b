/*
 * Counts the characters of s before its terminating 0.
 */
#include <string.h>

size_t strlen(static const char *s)
{
    size_t n = 0;
    while (*s != 0) {
        ++s;
        ++n;
    }
    return n;
}
