/* The difference of two rom pointers whose left operand is computed
   (p + k) - q, stored into a 16-bit object, writes only that object: the
   computed 24-bit pointer went into the destination itself and its third
   byte into whatever follows.  A failure returns the number of the check. */

rom unsigned char t10[8] = {159, 3, 3, 11, 5, 6, 7, 8};
rom int ti[4] = {1, 2, 3, 4};
rom unsigned char *p15;
rom unsigned char *q15;
rom int *pi;
struct guarded { int d; unsigned char after[3]; } r;
int g8;
unsigned char next8[3];
unsigned char k = 3;

int main(void)
{
    int l;

    p15 = t10;
    q15 = &t10[2];
    pi = ti;
    r.d = (p15 + 1) - p15;
    if (r.d != 1) return 1;
    if (r.after[0] != 0 || r.after[1] != 0 || r.after[2] != 0) return 2;
    r.d = (q15 + k) - p15;
    if (r.d != 5) return 3;
    if (r.after[0] != 0 || r.after[1] != 0 || r.after[2] != 0) return 4;
    g8 = (p15 + 1) - p15;
    if (g8 != 1) return 5;
    if (next8[0] != 0 || next8[1] != 0 || next8[2] != 0) return 6;
    r.d = (pi + 3) - pi;
    if (r.d != 3) return 7;
    if (r.after[0] != 0 || r.after[1] != 0 || r.after[2] != 0) return 8;
    l = (p15 + k) - q15;
    if (l != 1) return 9;
    l = (q15 + 1) - p15 + (pi + 2 - pi);
    if (l != 5) return 10;
    return 0;
}
