/* A switch whose value needs temporaries (a conditional expression of
   every width, a logical operator with a call): the dispatch reads the
   value after the body, so the temporaries live until then, even when the
   body's own statements use temporaries and calls.  A failure returns the
   number of the check. */
volatile unsigned char vc = 1;
volatile long vv = 9;

unsigned char one(void)
{
    return 1;
}

unsigned char by32(unsigned char c, long v)
{
    switch ((unsigned char)((c ? v : 4L) / 3)) {
    case 1: return 10;
    case 3: return 30;
    case 7: return 70;
    default: return 99;
    }
}

unsigned char by16(unsigned char c, int v)
{
    unsigned char r = 0;
    switch ((unsigned char)((c ? v : 12) / 3)) {
    case 4:
        r = (c ? v : 1) + one();
        break;
    case 5:
        r = 50;
        break;
    default:
        r = 99;
    }
    return r;
}

unsigned char by8(unsigned char c, unsigned char v)
{
    switch (c ? v : 2) {
    case 2: return 20;
    case 3: return (c ? 30 : 31) + one() - 1;
    default: return 99;
    }
}

unsigned char bylogic(unsigned char c)
{
    switch (c && one()) {
    case 0: return 100;
    case 1: return 101;
    }
    return 99;
}

int main(void)
{
    if (by32(vc, vv) != 30)
        return 1;
    if (by32(0, vv) != 10)
        return 2;
    if (by32(1, 21) != 70)
        return 3;
    if (by32(1, 100) != 99)
        return 4;
    if (by16(1, 12) != 13)
        return 5;
    if (by16(0, 99) != 2)
        return 6;
    if (by16(1, 15) != 50)
        return 7;
    if (by8(0, 9) != 20)
        return 8;
    if (by8(1, 3) != 30)
        return 9;
    if (by8(1, 4) != 99)
        return 10;
    if (bylogic(0) != 100 || bylogic(1) != 101)
        return 11;
    return 0;
}
