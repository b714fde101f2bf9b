/* Comparisons of a signed and an unsigned char compare the promoted values:
   -1 and 255 differ.  Folded on constants, found wrong by the differential
   fuzzer (fuzz/difffuzz.py); the same on volatile variables for contrast. */
volatile signed char s;
volatile unsigned char u;
int r;

int main(void)
{
    r = ((signed char)-1) != ((unsigned char)255);
    if (r != 1)
        return 1;
    r = -44 / (((signed char)-1) != ((unsigned char)255));
    if (r != -44)
        return 2;
    s = -1;
    u = 255;
    r = s != u;
    if (r != 1)
        return 3;
    return 0;
}
