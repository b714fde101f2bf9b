/* A function whose assembly block defines the label again twice, between two stores to x. */
unsigned char x;
void f(void);
void f(void)
{
    x = 2;
    _asm
    movf x
    movlb high x
    again: nop
    again: nop
    _endasm
    x = 1;
}
int after;
