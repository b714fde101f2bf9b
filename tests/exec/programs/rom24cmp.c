/* Relational comparisons of byte pointers into program memory (3 bytes: a
   word address, then the half of the word), between bytes of one word and
   across words, in both halves, each operator and both orders.  A failure
   returns the number of the check. */
rom char t[6] = {1, 2, 3, 4, 5, 6};
volatile unsigned char vi = 1;

int main(void)
{
    rom char *p1 = &t[1], *p2 = &t[2], *p3 = &t[3], *q;
    unsigned char i = vi;

    if (&t[2] < &t[1])
        return 1;
    if (!(&t[1] < &t[2]))
        return 2;
    if (p2 < p1)
        return 3;
    if (!(p1 < p2))
        return 4;
    if (p2 <= p1)
        return 5;
    if (!(p2 > p1))
        return 6;
    if (p1 >= p2)
        return 7;
    if (!(p3 > p2) || p3 < p2)
        return 8;
    q = &t[i + 1];
    if (q != p2 || q < p2 || q > p2 || !(q <= p2) || !(q >= p2))
        return 9;
    if (!(&t[0] < q) || !(q < &t[5]))
        return 10;
    for (q = &t[0]; q < &t[6]; q++)
        if (*q != (unsigned char)(q - &t[0]) + 1)
            return 11;
    if (q != &t[6])
        return 12;
    return 0;
}
