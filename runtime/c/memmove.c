#include <string.h>

/* Overlapping areas: a destination above the source is copied from the
   end down, so that no byte is overwritten before it is read. */
void *memmove(static void *d, static const void *s, static size_t n)
{
    char *to = (char *)d;
    const char *from = (const char *)s;
    if (to <= from) {
        while (n != 0) {
            *to++ = *from++;
            --n;
        }
    } else {
        to += n;
        from += n;
        while (n != 0) {
            *--to = *--from;
            --n;
        }
    }
    return d;
}
