/* stddef.h: the types and macros of the standard header, for ZK16.

   Pointers are one byte (near RAM, the small and medium models) or two
   (far RAM); sizes never exceed 16 bits. */
#ifndef __STDDEF_H
#define __STDDEF_H

typedef unsigned int size_t;
typedef int ptrdiff_t;
typedef unsigned char wchar_t;

#define NULL ((void *)0)

#define offsetof(type, member) ((size_t)&(((type *)0)->member))

#endif
