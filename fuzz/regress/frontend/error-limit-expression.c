/* The error limit is reached deep inside an expression: the abandoned parse
   holds a && and a ?: in progress, a cast type and call arguments. */
int g(int a, char b);
void f(int p)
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
    p = p && (p ? (int)(char)g(p, 2) + g(undefined_a, undefined_b) : 3);
}
