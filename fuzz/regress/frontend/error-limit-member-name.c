/* The error limit is reached at a member access: the member name of the
   running action goes with it (found by the compiler fuzzer). */
int k;
void f(void)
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
    if (k->x != 1)
        return;
}
