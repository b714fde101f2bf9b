/* String literals holding zero bytes (and the byte 1) keep every byte:
   the array's size, its initialised copy, the literal read through a
   pointer, and joined literals. */
rom char *p = "ab\0\0xy";
char buf[8] = "c\0d";
char ones[5] = "\1\0\1\1";
rom char *joined = "a\0" "b\1" "\0c";

int main(void)
{
    if (sizeof("ab\0\0xx") != 7) return 1;
    if ("ab\0\0xx"[4] != 'x') return 2;
    if (p[4] != 'x' || p[5] != 'y' || p[6] != 0) return 3;
    if (buf[0] != 'c' || buf[1] != 0 || buf[2] != 'd' || buf[3] != 0) return 4;
    if (ones[0] != 1 || ones[1] != 0 || ones[2] != 1 || ones[3] != 1 || ones[4] != 0) return 5;
    if (joined[0] != 'a' || joined[1] != 0 || joined[2] != 'b' || joined[3] != 1) return 6;
    if (joined[4] != 0 || joined[5] != 'c' || joined[6] != 0) return 7;
    if (sizeof("a\0" "b\1" "\0c") != 7) return 8;
    return 0;
}
