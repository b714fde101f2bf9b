/* string.h: copying, comparing and searching strings and memory in RAM,
   and the same from strings in ROM.

   The run-time library is compiled once per memory model, since a pointer's
   size follows the model (one byte for near RAM, two for far; two for near
   ROM, three for far), and each copy's functions carry the model in their
   names (_Ms_strlen ... _Ml_strlen); the names below are macros for the
   copy of the model being compiled.  Every parameter is static, so that a
   function is called in the same way with and without /Ol-; the library's
   functions are therefore not reentrant: an interrupt function must not
   call one that the interrupted code may be running.

   String literals live in program memory (ROM), so they cannot be handed to
   the functions for RAM.  The rom... functions take their source (or their
   second operand) as a ROM pointer and do the same work:

     rommemcpy(d, s, n)    copies n bytes from ROM to RAM
     romstrlen(s)          the length of a ROM string
     romstrcpy(d, s)       copies a ROM string into RAM, with its 0
     romstrncpy(d, s, n)   as strncpy, from ROM
     romstrcat(d, s)       appends a ROM string to a RAM string
     romstrcmp(a, s)       compares a RAM string with a ROM string
     romstrncmp(a, s, n)   the same for at most n characters

   Comparisons are of unsigned characters, as the standard asks. */
#ifndef __STRING_H
#define __STRING_H

#include <stddef.h>

#if defined(__SMALL__)
#define memcpy _Ms_memcpy
#define memmove _Ms_memmove
#define memset _Ms_memset
#define memcmp _Ms_memcmp
#define strlen _Ms_strlen
#define strcpy _Ms_strcpy
#define strncpy _Ms_strncpy
#define strcmp _Ms_strcmp
#define strncmp _Ms_strncmp
#define strchr _Ms_strchr
#define strcat _Ms_strcat
#define rommemcpy _Ms_rommemcpy
#define romstrlen _Ms_romstrlen
#define romstrcpy _Ms_romstrcpy
#define romstrncpy _Ms_romstrncpy
#define romstrcmp _Ms_romstrcmp
#define romstrncmp _Ms_romstrncmp
#define romstrcat _Ms_romstrcat
#elif defined(__MEDIUM__)
#define memcpy _Mm_memcpy
#define memmove _Mm_memmove
#define memset _Mm_memset
#define memcmp _Mm_memcmp
#define strlen _Mm_strlen
#define strcpy _Mm_strcpy
#define strncpy _Mm_strncpy
#define strcmp _Mm_strcmp
#define strncmp _Mm_strncmp
#define strchr _Mm_strchr
#define strcat _Mm_strcat
#define rommemcpy _Mm_rommemcpy
#define romstrlen _Mm_romstrlen
#define romstrcpy _Mm_romstrcpy
#define romstrncpy _Mm_romstrncpy
#define romstrcmp _Mm_romstrcmp
#define romstrncmp _Mm_romstrncmp
#define romstrcat _Mm_romstrcat
#elif defined(__COMPACT__)
#define memcpy _Mc_memcpy
#define memmove _Mc_memmove
#define memset _Mc_memset
#define memcmp _Mc_memcmp
#define strlen _Mc_strlen
#define strcpy _Mc_strcpy
#define strncpy _Mc_strncpy
#define strcmp _Mc_strcmp
#define strncmp _Mc_strncmp
#define strchr _Mc_strchr
#define strcat _Mc_strcat
#define rommemcpy _Mc_rommemcpy
#define romstrlen _Mc_romstrlen
#define romstrcpy _Mc_romstrcpy
#define romstrncpy _Mc_romstrncpy
#define romstrcmp _Mc_romstrcmp
#define romstrncmp _Mc_romstrncmp
#define romstrcat _Mc_romstrcat
#elif defined(__LARGE__)
#define memcpy _Ml_memcpy
#define memmove _Ml_memmove
#define memset _Ml_memset
#define memcmp _Ml_memcmp
#define strlen _Ml_strlen
#define strcpy _Ml_strcpy
#define strncpy _Ml_strncpy
#define strcmp _Ml_strcmp
#define strncmp _Ml_strncmp
#define strchr _Ml_strchr
#define strcat _Ml_strcat
#define rommemcpy _Ml_rommemcpy
#define romstrlen _Ml_romstrlen
#define romstrcpy _Ml_romstrcpy
#define romstrncpy _Ml_romstrncpy
#define romstrcmp _Ml_romstrcmp
#define romstrncmp _Ml_romstrncmp
#define romstrcat _Ml_romstrcat
#else
#error "no memory model macro: not compiled by tavcc?"
#endif

void *memcpy(static void *d, static const void *s, static size_t n);
void *memmove(static void *d, static const void *s, static size_t n);
void *memset(static void *d, static int c, static size_t n);
int memcmp(static const void *a, static const void *b, static size_t n);
size_t strlen(static const char *s);
char *strcpy(static char *d, static const char *s);
char *strncpy(static char *d, static const char *s, static size_t n);
int strcmp(static const char *a, static const char *b);
int strncmp(static const char *a, static const char *b, static size_t n);
char *strchr(static const char *s, static int c);
char *strcat(static char *d, static const char *s);

void *rommemcpy(static void *d, static const rom void *s, static size_t n);
size_t romstrlen(static const rom char *s);
char *romstrcpy(static char *d, static const rom char *s);
char *romstrncpy(static char *d, static const rom char *s, static size_t n);
char *romstrcat(static char *d, static const rom char *s);
int romstrcmp(static const char *a, static const rom char *s);
int romstrncmp(static const char *a, static const rom char *s, static size_t n);

#endif
