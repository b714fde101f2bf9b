#include <stdlib.h>

/* INT_MIN has no positive counterpart and comes back as it is. */
int abs(static int v)
{
    return v < 0 ? -v : v;
}
