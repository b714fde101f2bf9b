/* A fatal directive inside an include of a macro expansion: abandoned with sources open. */
#define X(a) a
int g;
#if X(1)
#error stop here
#endif
int h;
