/* switch without tables of data: dense (a jump table) and sparse (a compare
   chain), with and without default, fall-through, and a 16-bit value whose
   high byte decides against byte-sized cases.
   A failure returns the number of the check. */

unsigned char dense(unsigned char v)
{
    /* Seven contiguous cases, 3 to 9, make a jump table; check 2 probes just below (2) and just
       above (10) the range, plus 0 and 255, and all of them must reach default's 99. */
    switch (v) {
    case 3: return 30;
    case 4: return 40;
    case 5: return 50;
    case 6: return 60;
    case 7: return 70;
    case 8: return 80;
    case 9: return 90;
    default: return 99;
    }
}

unsigned char densend(unsigned char v)
{
    unsigned char r = 1;
    /* There is no default and the cases run from 0 to 6, so the table starts at zero. Any other
       value, such as 7 or 255 in check 4, skips every case and returns r's initial 1. */
    switch (v) {
    case 0: r = 10; break;
    case 1: r = 11; break;
    case 2: r = 12; break;
    case 3: r = 13; break;
    case 4: r = 14; break;
    case 5: r = 15; break;
    case 6: r = 16; break;
    }
    return r;
}

unsigned char sparse(unsigned char v)
{
    unsigned char r = 0;
    switch (v) {
    case 1: r = 10; break;
    case 0x40: r = 20; break;
    /* 0x41 stores 21 and then runs case 0xFE's code as well, giving 21 + 5 = 26. 0xFE on its own
       adds 5 to 0, giving 5. */
    case 0x41: r = 21;        /* falls through */
    case 0xFE: r += 5; break;
    case 200: r = 77; break;
    }
    return r;
}

unsigned char sparsed(signed char v)
{
    /* The selector is signed, and its cases sit at both ends of the byte range. In check 8, 1 and
       -127 match none of them and go to default. */
    switch (v) {
    case -128: return 1;
    case -1: return 2;
    case 0: return 3;
    case 127: return 4;
    default: return 5;
    }
}

unsigned char wide(int v)
{
    /* With a 16-bit int, 0x105 shares its low byte with case 5, and 0xFF shares its low byte with
       -1. -129 is 0xFF7F, whose low byte is case 0x7F's. Each of these has the wrong high byte, so
       each must return 4. */
    switch (v) {
    case 5: return 1;
    case 0x7F: return 2;
    case -1: return 3;
    default: return 4;
    }
}

unsigned char wideu(unsigned int v)
{
    /* The selector is unsigned and there is no default, so a miss leaves the switch and returns 9.
       Check 11's 0x105 and 0xFF05 both carry case 5's low byte. */
    switch (v) {
    case 5: return 1;
    case 0xFF: return 2;
    }
    return 9;
}

int main(void)
{
    if (dense(3) != 30 || dense(9) != 90 || dense(6) != 60) return 1;
    if (dense(2) != 99 || dense(10) != 99 || dense(0) != 99 || dense(255) != 99) return 2;
    if (densend(0) != 10 || densend(6) != 16 || densend(3) != 13) return 3;
    if (densend(7) != 1 || densend(255) != 1) return 4;
    if (sparse(1) != 10 || sparse(0x40) != 20 || sparse(0x41) != 26) return 5;
    if (sparse(0xFE) != 5 || sparse(200) != 77 || sparse(2) != 0 || sparse(0xFF) != 0) return 6;
    if (sparsed(-128) != 1 || sparsed(-1) != 2 || sparsed(0) != 3 || sparsed(127) != 4) return 7;
    if (sparsed(1) != 5 || sparsed(-127) != 5) return 8;
    if (wide(5) != 1 || wide(0x7F) != 2 || wide(-1) != 3) return 9;
    if (wide(0x105) != 4 || wide(0xFF) != 4 || wide(0x17F) != 4 || wide(-129) != 4) return 10;
    if (wideu(5) != 1 || wideu(0xFF) != 2 || wideu(0x105) != 9 || wideu(0xFF05) != 9) return 11;
    return 0;
}
