/* Loops tested at the bottom: while, for and do with break and continue,
   nested loops, empty bodies, loops that run no pass, conditions and
   increments with side effects, calls and temporaries, first tests known
   at compile time (passing and failing), and counters over their whole
   range.  A failure returns the number of the check. */

unsigned char calls;    /* counts calls of next() and below() */
volatile unsigned char vz;

unsigned char next(unsigned char v)
{
    calls++;
    return v + 1;
}

unsigned char below(unsigned char v, unsigned char limit)
{
    calls++;
    return v < limit;
}

unsigned pick(unsigned char c, unsigned a, unsigned b)
{
    return c ? a : b;
}

unsigned char bits(unsigned char x)
{
    unsigned char i, n = 0;
    for (i = 0; i < 8; i++) {
        if (x & 1)
            n++;
        x >>= 1;
    }
    return n;
}

int main(void)
{
    unsigned char i, j, n, k;
    signed char s;
    unsigned w, sum;
    long l;

    /* for: continue still runs the increment; break leaves at once */
    n = 0;
    for (i = 0; i < 10; i++) {
        if (i & 1) continue;
        if (i == 8) break;
        n += i;
    }
    if (n != 12 || i != 8) return 1;

    /* while: continue goes to the test */
    i = 0;
    n = 0;
    while (i < 10) {
        i++;
        if (i == 4) continue;
        if (i == 9) break;
        n++;
    }
    if (n != 7 || i != 9) return 2;

    /* do: continue goes to the test, break out of it */
    i = 0;
    n = 0;
    do {
        i++;
        if (i == 2) continue;
        if (i == 6) break;
        n++;
    } while (i < 100);
    if (n != 4 || i != 6) return 3;

    /* loops that run no pass */
    n = 0;
    for (i = 10; i < 5; i++) n++;
    if (n != 0 || i != 10) return 4;
    vz = 0;
    k = vz;
    for (i = 0; i < k; i++) n++;
    if (n != 0 || i != 0) return 5;
    while (k) n++;
    if (n != 0) return 6;
    for (s = 5; s < -3; s++) n++;
    if (n != 0 || s != 5) return 7;
    for (i = 3; i != 3; i++) n++;
    if (n != 0) return 8;
    while (0) n++;
    if (n != 0) return 9;

    /* empty bodies */
    i = 0;
    while (++i < 7)
        ;
    if (i != 7) return 10;
    for (i = 0; i < 9; i++)
        ;
    if (i != 9) return 11;
    for (j = 0, i = 1; i < 40; i += i, j++) {
    }
    if (i != 64 || j != 6) return 12;
    k = 5;
    while (k--)
        ;
    if (k != 255) return 13;

    /* nested loops, with break and continue of the inner one */
    sum = 0;
    for (i = 0; i < 6; i++) {
        if (i == 1) continue;
        j = 0;
        while (1) {
            j++;
            if (j > i) break;
            if (j == 2) continue;
            do {
                sum++;
                if (sum & 64) break;
            } while (0);
            sum += j;
        }
    }
    /* each pass of the do adds 1 and j: i = 2: j = 1; 3: 1, 3; 4: 1, 3, 4;
       5: 1, 3, 4, 5 */
    if (sum != 2 + (2 + 4) + (2 + 4 + 5) + (2 + 4 + 5 + 6) || i != 6) return 14;

    /* a condition that calls, with arguments, and one with side effects */
    calls = 0;
    n = 0;
    for (i = 0; below(i, 5); i = next(i)) n++;
    if (n != 5 || i != 5 || calls != 11) return 15;
    calls = 0;
    i = 0;
    while (below(i++, 3)) n++;
    if (n != 8 || i != 4 || calls != 4) return 16;
    k = 0;
    n = 0;
    while (k++ < 5) n++;
    if (n != 5 || k != 6) return 17;
    k = 3;
    n = 0;
    while (k-- != 0) n += 10;
    if (n != 30 || k != 255) return 18;

    /* conditions and increments that need temporaries: && and ?: */
    n = 0;
    j = 0;
    for (i = 0; i < 20 && (i & 7) != 7; i = i ? i + i + 1 : 1) n++;
    if (n != 3 || i != 7) return 19;
    w = 0;
    n = 0;
    while ((n < 4 ? pick(n & 1, 3, 5) : 0) != 0) {
        w += pick(n & 1, 3, 5);
        n++;
    }
    if (w != 16 || n != 4) return 20;
    i = 0;
    n = 0;
    do {
        n++;
    } while (i++ < 2 || (n & 1));
    if (n != 4 || i != 4) return 21;

    /* an 8-bit counter over its whole range */
    w = 0;
    i = 0;
    do {
        w += i;
    } while (++i != 0);
    if (w != 32640) return 22;
    w = 0;
    for (i = 0; i < 255; i++) w++;
    if (w != 255 || i != 255) return 23;
    w = 0;
    for (i = 255; i != 0; i--) w += i;
    if (w != 32640 || i != 0) return 24;
    w = 0;
    for (i = 0;; i++) {
        w++;
        if (i == 255) break;
    }
    if (w != 256) return 25;
    w = 0;
    for (s = -128; s < 127; s++) w++;
    if (w != 255 || s != 127) return 26;
    w = 0;
    for (s = 127; s >= -128 && s <= 127; s--) {
        w++;
        if (s == -128) break;
    }
    if (w != 256) return 27;
    n = 0;
    for (i = 250; i >= 250; i++) n++;
    if (n != 6 || i != 0) return 28;

    /* wider counters, and a known first test on them */
    l = 0;
    for (w = 0; w < 300; w++) l += w;
    if (l != 44850L) return 29;
    n = 0;
    for (w = 1000; w > 990; w -= 3) n++;
    if (n != 4) return 30;
    n = 0;
    for (l = 70000L; l >= 69998L; l--) n++;
    if (n != 3) return 31;

    /* the benchmark's kind of loop */
    if (bits(0) != 0 || bits(255) != 8 || bits(0x81) != 2 || bits(0x5A) != 4) return 32;

    /* goto into and out of a loop */
    n = 0;
    i = 0;
    goto inside;
    for (; i < 5; i++) {
        n += 10;
    inside:
        n++;
        if (n > 30) goto out;
    }
out:
    if (n != 34 || i != 3) return 33;

    /* a switch inside a loop: continue belongs to the loop, break to the switch */
    n = 0;
    for (i = 0; i < 6; i++) {
        switch (i) {
        case 1: continue;
        case 2: n += 10; break;
        default: n++;
        }
        n++;
    }
    if (n != 2 + 11 + 2 + 2 + 2) return 34;

    return 0;
}
