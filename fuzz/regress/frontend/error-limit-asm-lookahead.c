/* An assembly block read as the lookahead when the error limit is reached. */
unsigned char x;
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
    x = undefined_last
    _asm
    nop
    _endasm
}
