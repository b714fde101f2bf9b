#include <string.h>

/* As the standard has it: at most n characters, the rest of the n filled
   with 0, and no 0 added when the source is n characters or longer. */
char *strncpy(static char *d, static const char *s, static size_t n)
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
