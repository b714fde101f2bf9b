/* minus on a constant makes a negative constant typed by its value
   (-163 an int, -0x99c9 a long); minus on a variable keeps its type.
   Built with progfuzz's interpreter, which gives the checks' values.
   main returns 0, or the number of the first check that failed. */
int g7;
short s;
long l;
unsigned int u;
int c;
unsigned char x = 100;
signed char d;
int main(void)
{
    g7 = ((-0x99c9) > 2);
    s = (long)(-163);
    l = -0x99c9;
    u = -0x99c9;
    c = ((-200) + x);
    d = ((-163) < x);
    x = -x;
    if (g7 != 0) return 1;
    if (s != (short)0xff5d) return 2;
    if (l != (long)0xffff6637) return 3;
    if (u != 26167) return 4;
    if (c != -100) return 5;
    if (x != 156) return 6;
    if (d != 1) return 7;
    return 0;
}
