/* 24-bit ROM pointers (word address and byte within the word): adding and
   subtracting int and char offsets of either sign and parity, increments
   and decrements, differences, and indexed reads across word and 256-byte
   boundaries of a table longer than 512 bytes.  The working objects are
   file-scope. */

rom char big[520] = {
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84,
    85, 86, 87, 88, 89, 90, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78,
    79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 65, 66, 67, 68, 69, 70, 71, 72,
    73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 65, 66,
    67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86,
    87, 88, 89, 90, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
    81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74,
    75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 65, 66, 67, 68,
    69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88,
    89, 90, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82,
    83, 84, 85, 86, 87, 88, 89, 90, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,
    77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 65, 66, 67, 68, 69, 70,
    71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84,
    85, 86, 87, 88, 89, 90, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78,
    79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 65, 66, 67, 68, 69, 70, 71, 72,
    73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 65, 66,
    67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86,
    87, 88, 89, 90, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
    81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74,
    75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 65, 66, 67, 68,
    69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88,
    89, 90, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82,
    83, 84, 85, 86, 87, 88, 89, 90, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,
    77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 65, 66, 67, 68, 69, 70,
    71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90
};
rom char msg[] = "0123456789";
/* check_members steps from code into value and expects that byte to be 1, the low byte of
   recs[0].value. */
struct rec { char tag; char code; int value; };
rom struct rec recs[2] = {{'t', 'u', 1}, {'v', 'w', 2}};

/* These are positions on each side of the 256- and 512-byte boundaries; big holds 'A' to 'Z' (65
   to 90) repeated, so big[k] is 'A' + k % 26: 255 % 26 = 21 gives 'V', 300 % 26 = 14 gives 'O' and
   519 % 26 = 25 gives 'Z', as want lists. */
rom int at[10] = {0, 1, 2, 255, 256, 257, 300, 510, 511, 519};
rom char want[10] = {'A', 'B', 'C', 'V', 'W', 'X', 'O', 'Q', 'R', 'Z'};

rom char *p, *q, *r, *wq;
rom int *ap;
int iv, d, e;
unsigned char cv;
int i;
signed char sv;
char c;

/* Each position is read four ways: by index, through its address, as big plus iv, and as &big[519]
   less the distance back; failures return 1 + i, 21 + i, 41 + i and 61 + i. */
int check_index(void)
{
    /* The positions and their bytes are walked with pointers. */
    ap = at;
    wq = want;
    for (i = 0; i < 10; i++) {
        iv = *ap++;
        c = *wq++;
        if (big[iv] != c) return 1 + i;
        p = &big[iv];
        if (*p != c) return 21 + i;
        p = big;
        p = p + iv;
        if (*p != c) return 41 + i;
        p = &big[519];
        /* For iv = 255 this subtracts 264, crossing the 256-byte boundary downward. */
        p = p - (519 - iv);
        if (*p != c) return 61 + i;
    }
    return 0;
}

int check_steps(void)
{
    p = msg;
    for (c = '0'; c <= '9'; c++) {
        if (*p != c) return 81;
        p++;
    }
    /* The loop leaves p on msg's terminator, index 10. */
    if (*p != 0) return 91;
    /* q keeps index 10 while p drops to 9; the next two steps move p to 8 and back to 9, and q
       follows each one. */
    q = p--;
    if (*p != '9' || *q != 0) return 92;
    q = --p;
    if (*q != '8') return 93;
    q = ++p;
    if (*q != '9') return 94;
    d = q - msg;
    if (d != 9) return 95;
    d = msg - q;
    if (d != -9) return 96;
    p = msg + 3;
    d = q - p;
    if (d != 6) return 97;
    cv = 3;
    p = p + cv;
    if (*p != '6') return 98;
    cv = 5;
    p = p - cv;
    if (*p != '1') return 99;
    sv = -1;
    /* The signed char -1 must extend with its sign across all three bytes, unlike the unsigned cv
       offsets above: 9 - 1 lands on '8'. */
    p = q + sv;
    if (*p != '8') return 100;
    iv = -7;
    /* An int offset of -7 from index 9 reaches index 2, and subtracting it again returns to 9. */
    p = q + iv;
    if (*p != '2') return 101;
    p = p - iv;
    if (*p != '9') return 102;
    /* From index 9, adding 2 and then taking away 5 leaves index 6, '6'. */
    p += 2;
    p -= 5;
    if (*p != '6') return 103;
    /* The null pointer: all three bytes clear. */
    p = 0;
    if (p) return 104;
    q = msg;
    /* A real ROM address must test nonzero and differ from the null pointer. */
    if (!q || q == p) return 105;
    return 0;
}

int check_members(void)
{
    p = &recs[0].code;
    if (*p != 'u') return 111;
    p++;
    if (*p != 1) return 112;
    p = &recs[1].tag;
    if (*p != 'v') return 113;
    iv = 1;
    p = &msg[iv];
    c = *p;
    if (c != '1') return 114;
    return 0;
}

int main(void)
{
    e = check_index();
    if (e) return e;
    e = check_steps();
    if (e) return e;
    return check_members();
}
