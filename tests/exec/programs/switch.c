/* switch: a dense set of cases (a jump table), a sparse one, default,
   fall-through, and a 16-bit value whose high byte decides.
   A failure returns the number of the check. */

unsigned char dense(unsigned char v)
{
    switch (v) {
    case 3: return 30;
    case 4: return 40;
    case 5: return 50;
    case 6: return 60;
    case 7: return 70;
    default: return 99;
    }
}

unsigned char sparse(unsigned char v)
{
    unsigned char r = 0;
    switch (v) {
    case 1: r = 10; break;
    case 0x40: r = 20; break;
    case 0x41: r = 21;        /* falls through */
    case 0xFE: r += 5; break;
    case 200: r = 77; break;
    }
    return r;
}

/* Case values are bytes (signed or unsigned); a wider value whose high
   byte does not belong to a byte-sized case goes to default. */
unsigned char wide(int v)
{
    switch (v) {
    case 5: return 1;
    case 0x7F: return 2;
    case -1: return 3;
    default: return 4;
    }
}

unsigned char din[8] = {0, 2, 3, 5, 7, 8, 255, 6};
unsigned char dout[8] = {99, 99, 30, 50, 70, 99, 99, 60};
unsigned char sin_[7] = {1, 0x40, 0x41, 0xFE, 200, 2, 0xFF};
unsigned char sout[7] = {10, 20, 26, 5, 77, 0, 0};
int win[6] = {5, 0x7F, -1, 0x105, 0xFF, 0x17F};
unsigned char wout[6] = {1, 2, 3, 4, 4, 4};

int main(void)
{
    unsigned char i;
    for (i = 0; i < 8; i++)
        if (dense(din[i]) != dout[i]) return 1 + i;
    for (i = 0; i < 7; i++)
        if (sparse(sin_[i]) != sout[i]) return 11 + i;
    for (i = 0; i < 6; i++)
        if (wide(win[i]) != wout[i]) return 21 + i;
    return 0;
}
