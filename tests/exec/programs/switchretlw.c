/* Switches whose cases return constants: the dispatch answers them with
   RETLW entries (a jump table) or RETLWs after the tests (a compare chain),
   and the cases' own code goes.  Cases that share a return, a case that
   falls into a returning one, a table that starts above 0, a default and
   its absence, a wide selector, a nested switch and a function with a frame
   (which returns through its epilogue) are each checked over every value
   around their range.  A failure returns the number of the check. */

typedef unsigned char u8;

u8 fell;

u8 dense(u8 k)
{
    switch (k) {
    case 0: return 17;
    case 1: return 4;
    case 2: return 99;
    case 3: return 23;
    case 4: return 200;
    case 5: return 8;
    case 6: return 61;
    case 7: return 142;
    default: return 1;
    }
}

/* Starts at 10; no default: out of range falls out to the last return. */
u8 offset(u8 k)
{
    switch (k) {
    case 10: return 5;
    case 11: return 6;
    case 12:
    case 13: return 7;
    case 14: return 0;
    case 15: return 255;
    case 16: return 9;
    }
    return 77;
}

/* Case 3 falls into case 4: its code stays, and case 4's too. */
u8 fallinto(u8 k)
{
    switch (k) {
    case 0: return 30;
    case 1: return 31;
    case 2: return 32;
    case 3: fell++;
    case 4: return 34;
    case 5: return 35;
    case 6: return 36;
    default: return 2;
    }
}

/* A compare chain: values far apart. */
u8 sparse(u8 k)
{
    switch (k) {
    case 3: return 1;
    case 40: return 2;
    case 41: return 2;
    case 200: return 3;
    case 255: return 4;
    default: return 5;
    }
}

/* The byte switch behind a wide selector. */
u8 wide(int v)
{
    switch (v) {
    case -1: return 50;
    case 0: return 51;
    case 1: return 52;
    case 2: return 53;
    case 3: return 54;
    case 4: return 55;
    case 5: return 56;
    default: return 57;
    }
}

u8 nested(u8 a, u8 b)
{
    switch (a) {
    case 0: return 60;
    case 1:
        switch (b) {
        case 0: return 70;
        case 1: return 71;
        case 2: return 72;
        case 3: return 73;
        case 4: return 74;
        case 5: return 75;
        case 6: return 76;
        }
        return 79;
    case 2: return 62;
    case 3: return 63;
    case 4: return 64;
    case 5: return 65;
    case 6: return 66;
    default: return 69;
    }
}

/* An automatic array gives the function a frame under the stack model. */
u8 framed(u8 k)
{
    u8 buf[3];
    buf[0] = k;
    buf[1] = k + 1;
    buf[2] = buf[0] ^ buf[1];
    switch (buf[0]) {
    case 0: return 90;
    case 1: return 91;
    case 2: return 92;
    case 3: return 93;
    case 4: return 94;
    case 5: return 95;
    case 6: return 96;
    case 7: return buf[2];
    default: return 99;
    }
}

static const u8 dense_want[8] = {17, 4, 99, 23, 200, 8, 61, 142};
static const u8 offset_want[7] = {5, 6, 7, 7, 0, 255, 9};

int main(void)
{
    unsigned k;
    int v;
    for (k = 0; k < 256; k++) {
        if (dense((u8)k) != (k < 8 ? dense_want[k] : 1)) return 1;
        if (offset((u8)k) != (k >= 10 && k <= 16 ? offset_want[k - 10] : 77)) return 2;
        if (sparse((u8)k) != (k == 3 ? 1 : k == 40 || k == 41 ? 2 : k == 200 ? 3 : k == 255 ? 4 : 5)) return 3;
        if (nested((u8)k, 3) != (k == 1 ? 73 : k < 7 ? 60 + k : 69)) return 4;
        if (nested(1, (u8)k) != (k < 7 ? 70 + k : 79)) return 5;
        if (framed((u8)k) != (k < 7 ? 90 + k : k == 7 ? 15 : 99)) return 6;
    }
    fell = 0;
    for (k = 0; k < 256; k++)
        if (fallinto((u8)k) != (k <= 6 ? (k == 3 || k == 4 ? 34 : 30 + k) : 2)) return 7;
    if (fell != 1) return 8;
    for (v = -300; v < 300; v++)
        if (wide(v) != (v >= -1 && v <= 5 ? 51 + v : 57)) return 9;
    if (wide(-32768) != 57 || wide(32767) != 57 || wide(255) != 57 || wide(256) != 57) return 10;
    return 0;
}
