#include <stdlib.h>

/* Leading white space, an optional sign, then decimal digits; stops at the
   first other character.  Overflow wraps (the standard leaves it undefined). */
int atoi(static const char *s)
{
    int v = 0;
    char neg = 0;
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
    if (*s == '-') {
        neg = 1;
        ++s;
    } else if (*s == '+') {
        ++s;
    }
    while (*s >= '0' && *s <= '9') {
        v = v * 10 + (int)(*s - '0');
        ++s;
    }
    return neg ? -v : v;
}
