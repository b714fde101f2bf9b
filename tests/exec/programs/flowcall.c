/* Calls through a pointer: the call goes back to a stub inside the calling
   function, which jumps on to the target.  Bank selections before the stub
   and dead code around it must not move the call off the stub.  A failure
   returns the number of the check.
   exec-link: -b flowcallbank1=1 -b flowcallbank2=2 */

#pragma udata flowcallbank1 gpr 1
unsigned char c1;
#pragma udata flowcallbank2 gpr 2
unsigned char c2;
#pragma udata

unsigned char five(void) { return 5; }
unsigned char seven(void) { return 7; }

unsigned char (*fp)(void);

unsigned char through(void)
{
    unsigned char r;
    c1 = 1;
    c2 = 2;
    c1 = 3;
    r = fp();
    c2 = 4;
    c2 = 5;
    return r + fp() + c1 + c2;
}

int main(void)
{
    fp = five;
    if (through() != 18) return 1;
    if (c1 != 3 || c2 != 5) return 2;
    fp = seven;
    if (through() != 22) return 3;
    return 0;
}
