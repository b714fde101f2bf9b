/* a switch compares its whole value with the case values: 65292,
   -244 and 65548 are not case 12 (their low byte), 12 is.
   Built with progfuzz's interpreter, which gives the checks' values.
   main returns 0, or the number of the first check that failed. */
unsigned int w = 65292;
int n = (int)0xff0c;
long lv = 65548;
int k = 12;
unsigned char hit;
int main(void)
{
    switch (w) {
    case 12:
        hit += 1;
        break;
    case 13:
        hit += 2;
    default:
        hit += 16;
        break;
    }
    hit = (hit * 2);
    switch (n) {
    case 12:
        hit += 1;
        break;
    case 13:
        hit += 2;
    default:
        hit += 16;
        break;
    }
    hit = (hit * 2);
    switch (lv) {
    case 12:
        hit += 1;
        break;
    case 13:
        hit += 2;
    default:
        hit += 16;
        break;
    }
    hit = (hit * 2);
    switch (k) {
    case 12:
        hit += 1;
        break;
    case 13:
        hit += 2;
    default:
        hit += 16;
        break;
    }
    hit = (hit * 2);
    if (w != 65292) return 1;
    if (n != (int)0xff0c) return 2;
    if (lv != 65548) return 3;
    if (k != 12) return 4;
    if (hit != 194) return 5;
    return 0;
}
