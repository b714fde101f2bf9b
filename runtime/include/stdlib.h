/* stdlib.h: some of the standard header's integer functions, and itoa.

     itoa(value, buf, radix)   writes value in the radix (2 to 36; digits
                               beyond 9 in lower case, a '-' for a negative
                               value in radix 10 only, other radixes show the
                               16-bit pattern) with its 0 into buf, which must
                               hold 18 characters for radix 2, 7 for radix
                               10; returns buf.  Another radix writes "".

   As string.h says, the names stand for the copy of the memory model
   compiled for, and the functions are not reentrant. */
#ifndef __STDLIB_H
#define __STDLIB_H

#include <stddef.h>

typedef struct {
    int quot;
    int rem;
} div_t;

#if defined(__SMALL__)
#define abs _Ms_abs
#define labs _Ms_labs
#define atoi _Ms_atoi
#define itoa _Ms_itoa
#define div _Ms_div
#elif defined(__MEDIUM__)
#define abs _Mm_abs
#define labs _Mm_labs
#define atoi _Mm_atoi
#define itoa _Mm_itoa
#define div _Mm_div
#elif defined(__COMPACT__)
#define abs _Mc_abs
#define labs _Mc_labs
#define atoi _Mc_atoi
#define itoa _Mc_itoa
#define div _Mc_div
#elif defined(__LARGE__)
#define abs _Ml_abs
#define labs _Ml_labs
#define atoi _Ml_atoi
#define itoa _Ml_itoa
#define div _Ml_div
#else
#error "no memory model macro: not compiled by tavcc?"
#endif

int abs(static int v);
long labs(static long v);
int atoi(static const char *s);
char *itoa(static int value, static char *buf, static int radix);
div_t div(static int num, static int den);

#endif
