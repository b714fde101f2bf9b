/* The character classes, each its own small function: a program links only
   the ones it calls (each is compiled from this file into a member of its
   own; see runtime/CMakeLists.txt). */
#include <ctype.h>

#ifdef CT_isdigit
int isdigit(static int c) { return c >= '0' && c <= '9'; }
#endif
#ifdef CT_isupper
int isupper(static int c) { return c >= 'A' && c <= 'Z'; }
#endif
#ifdef CT_islower
int islower(static int c) { return c >= 'a' && c <= 'z'; }
#endif
#ifdef CT_isalpha
int isalpha(static int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
#endif
#ifdef CT_isalnum
int isalnum(static int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
#endif
#ifdef CT_isxdigit
int isxdigit(static int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
#endif
#ifdef CT_isspace
int isspace(static int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
#endif
#ifdef CT_iscntrl
int iscntrl(static int c) { return (c >= 0 && c < ' ') || c == 127; }
#endif
#ifdef CT_isprint
int isprint(static int c) { return c >= ' ' && c < 127; }
#endif
#ifdef CT_isgraph
int isgraph(static int c) { return c > ' ' && c < 127; }
#endif
#ifdef CT_ispunct
int ispunct(static int c)
{
    return c > ' ' && c < 127 && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
}
#endif
#ifdef CT_tolower
int tolower(static int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }
#endif
#ifdef CT_toupper
int toupper(static int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }
#endif
