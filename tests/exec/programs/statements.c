/* Statements: if/else, the three loops, break, continue, goto, the
   conditional operator, and the short-circuit operators with their side
   effects.  A failure returns the number of the check. */

unsigned char calls;    /* counts calls of touch() */

unsigned char touch(unsigned char v)
{
    calls++;
    return v;
}

unsigned char classify(int v)
{
    if (v < 0)
        return 1;
    else if (v == 0)
        return 2;
    else if (v < 100)
        return 3;
    else
        return 4;
}

int classes[5] = {-300, 0, 1, 99, 1000};
unsigned char classed[5] = {1, 2, 3, 3, 4};

int main(void)
{
    unsigned char i, j, n;
    unsigned sum;

    for (i = 0; i < 5; i++)
        if (classify(classes[i]) != classed[i]) return 1 + i;

    /* while with break and continue: odd numbers below 10 */
    i = 0;
    n = 0;
    while (1) {
        i++;
        if (i >= 10) break;
        if (!(i & 1)) continue;
        n += i;
    }
    if (n != 25) return 10;

    /* do-while runs once even when false, and its continue tests the condition */
    n = 0;
    do n++; while (0);
    if (n != 1) return 11;
    i = 0;
    n = 0;
    do {
        i++;
        if (i == 3) continue;
        n++;
    } while (touch(i) < 5);
    if (n != 4 || i != 5) return 12;

    /* nested for loops, with break leaving only the inner one */
    sum = 0;
    for (i = 0; i < 10; i++)
        for (j = 0; j < 10; j++) {
            if (j > i) break;
            sum += j;
        }
    if (sum != 165) return 13;

    /* a for loop with an empty body and a comma expression */
    for (i = 0, j = 10; i < j; i++, j--)
        ;
    if (i != 5 || j != 5) return 14;

    /* goto out of a nested loop */
    n = 0;
    for (i = 0; i < 10; i++)
        for (j = 0; j < 10; j++)
            if (i * j == 12) goto found;
    return 15;
found:
    if (i != 2 || j != 6) return 16;

    /* the conditional operator, in both widths */
    i = 7;
    n = i > 5 ? 1 : 2;
    if (n != 1) return 17;
    sum = i > 9 ? 1000 : i;
    if (sum != 7) return 18;

    /* && and || evaluate their right side only when needed */
    calls = 0;
    if (touch(0) && touch(1)) return 19;
    if (calls != 1) return 20;
    if (!(touch(1) || touch(0))) return 21;
    if (calls != 2) return 22;
    if (!(touch(1) && touch(2))) return 23;
    if (calls != 4) return 24;
    n = touch(0) || touch(3);
    if (n != 1 || calls != 6) return 25;
    return 0;
}
