/* reduced from progfuzz seed 15105: a switch on a comparison with ?: took
   the default.
   main returns 0, or the number of the first check that failed. */
far unsigned long a11[2] = {3, 2};
unsigned char hit;
int main(void)
{
    switch ((3 == (a11[1] ? 0xd8a : 2))) {
    case 0:
        hit = 1;
        break;
    default:
        hit = 2;
    }
    if (hit != 1) return 1;
    return 0;
}
