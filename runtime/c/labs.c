/*
 * Gives the absolute value of a long by negating it when it is below zero.
 */
#include <stdlib.h>

long labs(static long v)
{
    return v < 0 ? -v : v;
}
