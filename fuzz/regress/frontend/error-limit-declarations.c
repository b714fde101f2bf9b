/* The error limit is reached inside declarations: a structure, a parameter
   list and an initializer list are open on the parser stack. */
int f(void)
{
    undefined_1 = 1;
    undefined_2 = 2;
    undefined_3 = 3;
    undefined_4 = 4;
    undefined_5 = 5;
    undefined_6 = 6;
    undefined_7 = 7;
    undefined_8 = 8;
    undefined_9 = 9;
    undefined_10 = 10;
    undefined_11 = 11;
    undefined_12 = 12;
    return 0;
}
struct s { int a; char *b[4]; struct { int c; } d; };
static const unsigned char t[2][3] = { { 1, 2, undefined_x }, { 4, undefined_y, undefined_z } };
int h(int a, struct s *b, int (*c)(int, char));
