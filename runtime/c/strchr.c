#include <string.h>

/* The terminating 0 counts as part of the string: strchr(s, 0) finds it. */
char *strchr(static const char *s, static int c)
{
    char ch = (char)c;
    for (;;) {
        if (*s == ch) return (char *)s;
        if (*s == 0) return NULL;
        ++s;
    }
}
