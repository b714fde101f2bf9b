#include <stdlib.h>

/* The quotient truncated toward zero, the remainder with the dividend's
   sign, as the compiler's own / and % give them. */
div_t div(static int num, static int den)
{
    div_t r;
    r.quot = num / den;
    r.rem = num % den;
    return r;
}
