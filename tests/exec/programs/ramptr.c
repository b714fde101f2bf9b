/* RAM pointers of both reaches (near: an address in the current bank; far:
   address and bank) to objects of one, two and four bytes: loads, stores,
   increments and decrements before and after, indexing, pointer arithmetic
   and structure members through pointers, with the pointers and the objects
   static and automatic (the suite's Ol- sets put the locals on the stack).
   A failure returns the number of the check. */

unsigned char cb[4];
int iw[3];
long lw[2];
far unsigned char fcb[3];
far int fiw[2];
far long flw[2];

/* Members of one, two and four bytes sit at different offsets, so each member access through a
   pointer must add the right offset before the load or store. */
struct rec { unsigned char tag; int val; long big; };
struct rec recs[2];
far struct rec frec;

/* Every check below compares against these starting values, so main calls this first; far_static
   and automatic also depend on the values the earlier checks leave behind. */
void setup(void)
{
    cb[0] = 1; cb[1] = 2; cb[2] = 3; cb[3] = 4;
    iw[0] = 100; iw[1] = -200; iw[2] = 300;
    lw[0] = 100000L; lw[1] = -2L;
    fcb[0] = 5; fcb[1] = 6; fcb[2] = 7;
    fiw[0] = 1000; fiw[1] = -1000;
    flw[0] = 0x12345678L; flw[1] = -1L;
    recs[0].tag = 1; recs[0].val = 10; recs[0].big = 100L;
    recs[1].tag = 2; recs[1].val = 20; recs[1].big = 200L;
    frec.tag = 3; frec.val = 30; frec.big = 300L;
}

/* Near pointers to static objects. */
int near_static(void)
{
    unsigned char *np;
    int *nq;
    long *nr;
    unsigned char nc;

    np = cb;
    if (*np != 1) return 1;
    np[2] = 33;
    if (cb[2] != 33) return 2;
    *np++ = 9;
    if (cb[0] != 9 || *np != 2) return 3;
    ++*np;
    if (cb[1] != 3) return 4;
    (*np)--;
    if (cb[1] != 2) return 5;
    /* np is at cb[1] here, so adding 2 lands on cb[3], which still holds 4 from setup. */
    np += 2;
    nc = *np;
    if (nc != 4) return 6;
    np--;
    *np = 0xFF;
    if (cb[2] != 0xFF) return 7;

    nq = &iw[1];
    if (*nq != -200) return 10;
    *nq = 1234;
    if (iw[1] != 1234) return 11;
    (*nq)++;
    if (iw[1] != 1235) return 12;
    if (++*nq != 1236) return 13;
    if ((*nq)-- != 1236 || iw[1] != 1235) return 14;
    --*nq;
    if (iw[1] != 1234) return 15;
    *nq = 0x00FF;
    if (iw[1] != 255) return 16;
    (*nq)++;
    if (iw[1] != 256) return 17;
    (*nq)--;
    if (iw[1] != 255) return 18;
    /* nq points at iw[1], so the negative index reads iw[0] (100) and stores it into iw[2]. */
    nq[1] = nq[-1];
    if (iw[2] != 100) return 19;
    nq++;
    if (*nq != 100) return 20;

    nr = lw;
    if (*nr != 100000L) return 30;
    nr[1] = *nr;
    if (lw[1] != 100000L) return 31;
    (*nr)++;
    if (lw[0] != 100001L) return 32;
    if ((*nr)-- != 100001L || lw[0] != 100000L) return 33;
    if (++*nr != 100001L) return 34;
    --*nr;
    if (lw[0] != 100000L) return 35;
    *nr = 0x01FF00FFL;
    if (lw[0] != 0x01FF00FFL) return 36;
    (*nr)++;
    if (lw[0] != 0x01FF0100L) return 37;
    nr++;
    *nr = -1L;
    (*nr)++;
    if (lw[1] != 0L) return 38;
    (*nr)--;
    if (lw[1] != -1L) return 39;
    return 0;
}

/* Far pointers to static objects. */
int far_static(void)
{
    far unsigned char *ffp;
    far int *ffq;
    far long *fr;
    unsigned char fc;

    ffp = fcb;
    if (*ffp != 5) return 1;
    ffp[2] = 77;
    if (fcb[2] != 77) return 2;
    *ffp++ = 9;
    if (fcb[0] != 9 || *ffp != 6) return 3;
    ++*ffp;
    if (fcb[1] != 7) return 4;
    fc = 0x5A;
    *ffp = fc;
    if (fcb[1] != 0x5A) return 5;
    ffp++;
    if (*ffp != 77) return 6;
    ffp -= 2;
    if (*ffp != 9) return 7;

    ffq = fiw;
    if (*ffq != 1000) return 10;
    ffq[1] = 0x1234;
    if (fiw[1] != 0x1234) return 11;
    (*ffq)++;
    if (fiw[0] != 1001) return 12;
    if ((*ffq)-- != 1001 || fiw[0] != 1000) return 13;
    if (--*ffq != 999) return 14;
    ffq++;
    *ffq = *ffq;
    if (*ffq != 0x1234) return 15;

    fr = flw;
    if (*fr != 0x12345678L) return 20;
    fr[1] = *fr;
    if (flw[1] != 0x12345678L) return 21;
    (*fr)++;
    if (flw[0] != 0x12345679L) return 22;
    if ((*fr)-- != 0x12345679L || flw[0] != 0x12345678L) return 23;
    *fr = -1L;
    if (flw[0] != -1L) return 24;
    return 0;
}

/* Structure members through near and far pointers. */
int members(void)
{
    struct rec *ms;
    far struct rec *mf;

    ms = recs;
    if (ms->tag != 1 || ms->val != 10 || ms->big != 100L) return 1;
    ms++;
    if (ms->tag != 2 || ms->val != 20 || ms->big != 200L) return 2;
    ms->val = -5;
    ms->big = 70000L;
    /* tag is at offset zero, so this increments the first byte of recs[1], from 2 to 3. */
    ms->tag++;
    if (recs[1].val != -5 || recs[1].big != 70000L || recs[1].tag != 3) return 3;
    ms->val++;
    if (recs[1].val != -4) return 4;

    mf = &frec;
    if (mf->tag != 3 || mf->val != 30 || mf->big != 300L) return 5;
    mf->val = 31;
    mf->big = -300L;
    mf->tag = 4;
    if (frec.val != 31 || frec.big != -300L || frec.tag != 4) return 6;
    return 0;
}

/* Pointers passed as arguments. */
void fill(unsigned char *d, unsigned char n, unsigned char v)
{
    /* A count of zero stores nothing. */
    while (n) {
        *d++ = v;
        n--;
    }
}

/* The result adds count ints read through a far pointer; with a count of zero it is 0. */
int sum_far(far int *w, unsigned char count)
{
    int total;
    total = 0;
    while (count) {
        total += *w++;
        count--;
    }
    return total;
}

/* Automatic objects (on the stack when locals are automatic). */
int automatic(void)
{
    unsigned char a[3];
    int b[2];
    long l;
    far unsigned char fa[2];
    far int fb[2];
    unsigned char *ap;
    int *aq;
    long *ar;
    far unsigned char *afp;
    far int *afq;

    fill(a, 3, 0x11);
    if (a[0] != 0x11 || a[2] != 0x11) return 1;
    ap = &a[1];
    *ap = 0x22;
    if (a[1] != 0x22) return 2;
    /* a[2] was filled with 0x11, so after the increment it is 0x12, and a[1] keeps its 0x22. */
    ap[1]++;
    if (a[2] != 0x12) return 3;

    aq = b;
    aq[0] = 500;
    aq[1] = -7;
    if (b[0] != 500 || b[1] != -7) return 4;
    (*aq)++;
    if (b[0] != 501) return 5;

    l = 5L;
    ar = &l;
    (*ar)++;
    if (l != 6L) return 6;
    *ar = 0x10000L;
    if (l != 0x10000L) return 7;

    afp = fa;
    afp[0] = 1;
    afp[1] = 2;
    if (fa[0] != 1 || fa[1] != 2) return 8;
    afq = fb;
    *afq++ = 300;
    *afq = 400;
    if (fb[0] != 300 || fb[1] != 400) return 9;
    if (sum_far(fb, 2) != 700) return 10;
    /* far_static left fiw[0] at 999 after its final decrement and fiw[1] at 0x1234, so the
       expected sum depends on far_static having run first. */
    if (sum_far(fiw, 2) != 999 + 0x1234) return 11;
    return 0;
}

/* The offsets keep failure codes apart: near_static gives 1 to 39, far_static 41 to 64, members 81
   to 86, and automatic 101 to 111. */
int main(void)
{
    int r;
    setup();
    r = near_static();
    if (r) return r;
    r = far_static();
    if (r) return 40 + r;
    r = members();
    if (r) return 80 + r;
    r = automatic();
    if (r) return 100 + r;
    return 0;
}
