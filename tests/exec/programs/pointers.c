/* Pointers of each kind: into the current RAM bank (near), anywhere in RAM
   (far), and into program memory (near and far ROM); arithmetic,
   differences, and structure access through them.
   A failure returns the number of the check. */

unsigned char bytes[6] = {10, 20, 30, 40, 50, 60};
int words[4] = {1000, -2000, 3000, -4000};
far unsigned char farbytes[4] = {0xA1, 0xB2, 0xC3, 0xD4};
rom unsigned char romtab[5] = {7, 14, 21, 28, 35};
rom int romwords[3] = {0x1234, -2, 0x7FFF};
rom char message[] = "link";

struct point { unsigned char x; int y; };
struct point pts[3] = {{1, 100}, {2, -200}, {3, 300}};

/* Sums n bytes from p, wrapping modulo 256; n = 0 gives 0. After bytes[2] becomes 33, the six
   bytes sum to 10 + 20 + 33 + 40 + 50 + 60 = 213. */
unsigned char sum_near(unsigned char *p, unsigned char n)
{
    unsigned char s = 0;
    while (n--) s += *p++;
    return s;
}

int main(void)
{
    unsigned char *p;
    int *q;
    far unsigned char *fp;
    rom unsigned char *rp;
    far rom char *mp;
    rom int *rw;
    struct point *sp;
    unsigned char i;

    p = bytes;
    if (*p != 10) return 1;
    p += 2;
    if (*p != 30) return 2;
    if (p[1] != 40) return 3;
    if (*(p - 1) != 20) return 4;
    *p = 33;
    if (bytes[2] != 33) return 5;
    if (sum_near(bytes, 6) != 213) return 6;

    q = &words[3];
    if (*q != -4000) return 7;
    /* Differences count elements, not bytes: words[3] is 3 past words, and &words[1] - &words[3]
       is -2. */
    if (q - words != 3) return 8;
    if (&words[1] - &words[3] != -2) return 9;
    q--;
    *q += 1;
    if (words[2] != 3001) return 10;

    fp = farbytes;
    if (fp[3] != 0xD4) return 11;
    /* fp++ moves to farbytes[1], so the store shows up there. */
    fp++;
    *fp = 0x55;
    if (farbytes[1] != 0x55) return 12;

    rp = romtab;
    for (i = 0; i < 5; i++)
        if (rp[i] != 7 * (i + 1)) return 13 + i;
    rp += 3;
    if (*rp != 28) return 18;
    /* *rp++ reads 28 and then steps to the next entry, 35. */
    if (*rp++ != 28 || *rp != 35) return 19;

    rw = romwords;
    if (*rw != 0x1234) return 20;
    rw++;
    if (*rw != -2) return 21;
    if (rw[1] != 0x7FFF) return 22;

    /* The cast widens the near ROM address of message; its terminator sits at index 4. */
    mp = (far rom char *)message;
    if (mp[0] != 'l' || mp[3] != 'k' || mp[4] != 0) return 23;
    mp = (far rom char *)&message[3];
    if (*mp != 'k') return 24;

    sp = pts;
    if (sp->x != 1 || sp->y != 100) return 25;
    sp += 2;
    if (sp->x != 3 || sp->y != 300) return 26;
    sp--;
    sp->y -= 1;
    if (pts[1].y != -201) return 27;
    /* After the decrement, sp stands at pts[1], one structure before pts[2]. */
    if (&pts[2] - sp != 1) return 28;
    return 0;
}
