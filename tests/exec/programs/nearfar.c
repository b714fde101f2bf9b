/* Near pointers reach the software stack's bank; the objects whose
   addresses become near pointer values are all in bank 1 here (the table
   read by index fills bank 0), so the stack goes there too.  A near pointer
   made far must take that bank, as must the address of an automatic
   object.  Under the far data models every pointer is far already.  A
   failure returns the number of the check. */

unsigned char fill[200] = {
    3, 32, 61, 90, 119, 148, 177, 206, 235, 8, 37, 66, 95, 124, 153, 182, 211, 240, 13, 42,
    71, 100, 129, 158, 187, 216, 245, 18, 47, 76, 105, 134, 163, 192, 221, 250, 23, 52, 81, 110,
    139, 168, 197, 226, 255, 28, 57, 86, 115, 144, 173, 202, 231, 4, 33, 62, 91, 120, 149, 178,
    207, 236, 9, 38, 67, 96, 125, 154, 183, 212, 241, 14, 43, 72, 101, 130, 159, 188, 217, 246,
    19, 48, 77, 106, 135, 164, 193, 222, 251, 24, 53, 82, 111, 140, 169, 198, 227, 0, 29, 58,
    87, 116, 145, 174, 203, 232, 5, 34, 63, 92, 121, 150, 179, 208, 237, 10, 39, 68, 97, 126,
    155, 184, 213, 242, 15, 44, 73, 102, 131, 160, 189, 218, 247, 20, 49, 78, 107, 136, 165, 194,
    223, 252, 25, 54, 83, 112, 141, 170, 199, 228, 1, 30, 59, 88, 117, 146, 175, 204, 233, 6,
    35, 64, 93, 122, 151, 180, 209, 238, 11, 40, 69, 98, 127, 156, 185, 214, 243, 16, 45, 74,
    103, 132, 161, 190, 219, 248, 21, 50, 79, 108, 137, 166, 195, 224, 253, 26, 55, 84, 113, 142,
};

unsigned char b1[100];
int w1[10];

unsigned char via_far(far unsigned char *fp, unsigned char i, unsigned char v)
{
    fp[i] = v;
    return fp[i];
}

int sum_far(far int *fp, unsigned char n)
{
    int s = 0;
    while (n--) s += *fp++;
    return s;
}

unsigned char check(void)
{
    unsigned char i, loc;
    unsigned int s = 0;
    unsigned char *p;
    far unsigned char *fp;

    for (i = 0; i < 200; i++) s += fill[i];
    if (s != 25252u) return 1;
    p = b1;
    fp = (far unsigned char *)p;
    fp[3] = 77;
    if (b1[3] != 77) return 2;
    if (via_far((far unsigned char *)p, 50, 99) != 99 || b1[50] != 99) return 3;
    for (i = 0; i < 10; i++) w1[i] = 1000 - i;
    if (sum_far((far int *)&w1[0], 10) != 9955) return 4;
    loc = 5;
    fp = (far unsigned char *)&loc;
    *fp += 1;
    if (loc != 6) return 5;
    return 0;
}

int main(void)
{
    return check();
}
