/* stdbool.h: bool as the one-byte unsigned type the compiler tests and
   stores most cheaply. */
#ifndef __STDBOOL_H
#define __STDBOOL_H

#define bool unsigned char
#define true 1
#define false 0
#define __bool_true_false_are_defined 1

#endif
