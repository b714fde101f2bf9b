/* ctype.h: classifying and converting characters of the ASCII set (128 to
   255 and negative values are in no class).  As string.h says, the names
   stand for the copy of the memory model compiled for. */
#ifndef __CTYPE_H
#define __CTYPE_H

#if defined(__SMALL__)
/* The small model: every name is an object-like macro for its _Ms_ copy, so a call isdigit(c)
   links to _Ms_isdigit. runtime/c/ctype.c includes this header too, so its definitions get the
   same prefixed names when it is built for a model. */
#define isalnum _Ms_isalnum
#define isalpha _Ms_isalpha
#define iscntrl _Ms_iscntrl
#define isdigit _Ms_isdigit
#define isgraph _Ms_isgraph
#define islower _Ms_islower
#define isprint _Ms_isprint
#define ispunct _Ms_ispunct
#define isspace _Ms_isspace
#define isupper _Ms_isupper
#define isxdigit _Ms_isxdigit
#define tolower _Ms_tolower
#define toupper _Ms_toupper
#elif defined(__MEDIUM__)
/* The medium model's copies carry the _Mm_ prefix; only one of these four blocks applies to a
   compilation. */
#define isalnum _Mm_isalnum
#define isalpha _Mm_isalpha
#define iscntrl _Mm_iscntrl
#define isdigit _Mm_isdigit
#define isgraph _Mm_isgraph
#define islower _Mm_islower
#define isprint _Mm_isprint
#define ispunct _Mm_ispunct
#define isspace _Mm_isspace
#define isupper _Mm_isupper
#define isxdigit _Mm_isxdigit
#define tolower _Mm_tolower
#define toupper _Mm_toupper
#elif defined(__COMPACT__)
/* The compact model maps onto _Mc_, so a program and the library must be built for the same model
   for the names to match at link time. */
#define isalnum _Mc_isalnum
#define isalpha _Mc_isalpha
#define iscntrl _Mc_iscntrl
#define isdigit _Mc_isdigit
#define isgraph _Mc_isgraph
#define islower _Mc_islower
#define isprint _Mc_isprint
#define ispunct _Mc_ispunct
#define isspace _Mc_isspace
#define isupper _Mc_isupper
#define isxdigit _Mc_isxdigit
#define tolower _Mc_tolower
#define toupper _Mc_toupper
#elif defined(__LARGE__)
/* The large model maps onto _Ml_; with no model macro at all the #error below stops the
   compilation. */
#define isalnum _Ml_isalnum
#define isalpha _Ml_isalpha
#define iscntrl _Ml_iscntrl
#define isdigit _Ml_isdigit
#define isgraph _Ml_isgraph
#define islower _Ml_islower
#define isprint _Ml_isprint
#define ispunct _Ml_ispunct
#define isspace _Ml_isspace
#define isupper _Ml_isupper
#define isxdigit _Ml_isxdigit
#define tolower _Ml_tolower
#define toupper _Ml_toupper
#else
#error "no memory model macro: not compiled by tavcc?"
#endif

/* These declarations pass through the macros above, so under __LARGE__ the first one declares
   _Ml_isalnum; each takes and returns an int. */
int isalnum(static int c);
int isalpha(static int c);
int iscntrl(static int c);
int isdigit(static int c);
int isgraph(static int c);
int islower(static int c);
int isprint(static int c);
int ispunct(static int c);
int isspace(static int c);
int isupper(static int c);
int isxdigit(static int c);
int tolower(static int c);
int toupper(static int c);

#endif
