/* Near data beyond bank 0, read and written through near pointers, with
   the locals static and automatic.  The initialised tables (200 bytes) fill
   bank 0 nearly, read by index only: a read through a near pointer must
   select the bank of the object it points into, not whichever bank the
   stack took.  The uninitialised arrays land in bank 1 and are also reached
   through pointer values (arguments, a local, an initial value), which
   reach the stack's bank: the linker puts the stack with them.  Under the
   far data models the same accesses go through far pointers.  A failure
   returns the number of the check. */

unsigned char t1[100] = {
    11, 48, 85, 122, 159, 196, 233, 14, 51, 88, 125, 162, 199, 236, 17, 54,
    91, 128, 165, 202, 239, 20, 57, 94, 131, 168, 205, 242, 23, 60, 97, 134,
    171, 208, 245, 26, 63, 100, 137, 174, 211, 248, 29, 66, 103, 140, 177, 214,
    251, 32, 69, 106, 143, 180, 217, 254, 35, 72, 109, 146, 183, 220, 1, 38,
    75, 112, 149, 186, 223, 4, 41, 78, 115, 152, 189, 226, 7, 44, 81, 118,
    155, 192, 229, 10, 47, 84, 121, 158, 195, 232, 13, 50, 87, 124, 161, 198,
    235, 16, 53, 90,
};

int t2[50] = {
    -17000, -16300, -15600, -14900, -14200, -13500, -12800, -12100, -11400, -10700,
    -10000, -9300, -8600, -7900, -7200, -6500, -5800, -5100, -4400, -3700,
    -3000, -2300, -1600, -900, -200, 500, 1200, 1900, 2600, 3300,
    4000, 4700, 5400, 6100, 6800, 7500, 8200, 8900, 9600, 10300,
    11000, 11700, 12400, 13100, 13800, 14500, 15200, 15900, 16600, 17300,
};

unsigned char buf[100];
int wb[20];

/* A near pointer's initial value. */
unsigned char *tp = &buf[5];

unsigned int sum_bytes(const unsigned char *p, unsigned char n)
{
    unsigned int s = 0;
    while (n--) s += *p++;
    return s;
}

long sum_words(int *p, unsigned char n)
{
    long s = 0;
    unsigned char i;
    for (i = 0; i < n; i++) s += p[i];
    return s;
}

unsigned char check(void)
{
    unsigned char i;
    unsigned int s = 0;
    long l = 0;
    int *w;

    for (i = 0; i < 100; i++) s += t1[i];
    if (s != 12474u) return 1;
    for (i = 0; i < 50; i++) l += t2[i];
    if (l != 7500L) return 2;
    for (i = 0; i < 100; i++) buf[i] = t1[i] ^ 0x5A;
    for (i = 0; i < 100; i++)
        if (buf[i] != (unsigned char)(t1[i] ^ 0x5A)) return 3;
    if (buf[99] != 0 || t1[99] != 90) return 4;
    if (sum_bytes(buf, 100) != 12442u) return 5;
    if (sum_bytes(&buf[40], 10) != 1327u) return 6;
    for (i = 0; i < 20; i++) wb[i] = t2[i];
    if (sum_words(wb, 20) != -207000L) return 7;
    w = &wb[7];
    *w += 5;
    if (wb[7] != -12095 || *w != -12095) return 8;
    if (*tp != 158 || tp[2] != 84) return 9;
    return 0;
}

int main(void)
{
    return check();
}
