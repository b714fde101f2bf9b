/* Increments and decrements of pointer variables of every kind whose value
   is used, pre and post: pointer locals (on the software stack with
   automatic locals) and pointers reached through a pointer.
   A failure returns the number of the check. */

rom unsigned char tab[6] = {1, 2, 3, 4, 5, 6};
rom int wtab[3] = {10, 20, 30};
unsigned char nbytes[4] = {9, 8, 7, 6};
far unsigned char fbytes[4] = {19, 18, 17, 16};
rom unsigned char *gp;

int main(void)
{
    rom unsigned char *p;
    rom unsigned char *q;
    rom unsigned char **pp;
    rom int *w;
    unsigned char *r;
    far unsigned char *fr;

    p = tab;
    q = p++;
    if (*q != 1 || *p != 2) return 1;
    q = ++p;
    if (*q != 3 || *p != 3) return 2;
    q = p--;
    if (*q != 3 || *p != 2) return 3;
    q = --p;
    if (*q != 1 || *p != 1) return 4;
    ++p;
    p++;
    --p;
    if (*p != 2) return 5;
    if (*p++ != 2 || *p != 3) return 6;

    w = wtab;
    if (*w++ != 10 || *w != 20) return 7;
    if (*++w != 30) return 8;
    if (*w-- != 30 || *--w != 10) return 9;

    r = nbytes;
    if (*r++ != 9 || *++r != 7) return 10;
    if (*r-- != 7 || *--r != 9) return 11;
    ++r;
    if (*r != 8) return 12;

    fr = fbytes;
    if (*fr++ != 19 || *++fr != 17) return 13;
    if (*fr-- != 17 || *--fr != 19) return 14;

    /* a 24-bit pointer stepped through a pointer to it */
    gp = tab;
    pp = &gp;
    q = (*pp)++;
    if (*q != 1 || *gp != 2) return 15;
    q = ++*pp;
    if (*q != 3 || gp != tab + 2) return 16;
    q = (*pp)--;
    if (*q != 3 || *gp != 2) return 17;
    q = --*pp;
    if (*q != 1 || gp != tab) return 18;
    return 0;
}
