/* Data in program memory: tables of char, int and long read in place, a
   char table read by a variable index, ROM pointers of both sizes with
   increments over a rom int table, structure members in ROM, bytes at odd
   offsets, a pointer into the middle of a string, and ROM pointers stored
   into RAM.  (Tables of int, long and structures indexed by a variable are
   in romindex.c.) */

rom unsigned char bytes[7] = {0x01, 0x82, 0x7F, 0xFF, 0x00, 0x40, 0xC3};
rom int words[5] = {0x1234, -2, 0x7FFF, -32768, 0x00FF};
rom long longs[3] = {0x12345678L, -2L, 0x7F00FF01L};
rom char msg[] = "abcdefg";

struct rec { char tag; char code; int value; };
rom struct rec recs[3] = {{'a', 10, 1000}, {'b', 20, -2000}, {'c', 30, 3000}};

struct pair { int lo; int hi; };
/* Members that start in the high half of a program word. */
struct odd { char a; int b; char c; long d; char e; };
rom struct odd odd1 = {1, 0x1234, 2, 0x12345678L, 3};

rom struct pair pairs[2] = {{0x0102, 0x0304}, {-5, 0x7EEF}};

/* The working objects are file-scope, so that every option set keeps them
   in static RAM. */
rom char *names[3];
rom char *chosen;
rom char *p, *q, *m;
rom int *wp;
rom long *lp;
rom struct pair *pp;
int sum, d, e;
char c;
signed char back;
unsigned char n, k;
int i;

/* Each element read with a variable index, against its value. */
#define BYTE(n, v) i = n; if (bytes[i] != v) return 1 + n;

int check_tables(void)
{
    BYTE(0, 0x01) BYTE(1, 0x82) BYTE(2, 0x7F) BYTE(3, 0xFF) BYTE(4, 0x00) BYTE(5, 0x40) BYTE(6, 0xC3)
    if (bytes[3] != 0xFF || bytes[6] != 0xC3) return 10;
    if (words[2] != 0x7FFF) return 16;
    if (longs[1] != -2L) return 20;
    return 0;
}

int check_word_pointers(void)
{
    wp = words;
    if (*wp != 0x1234) return 30;
    wp++;
    if (*wp != -2) return 31;
    if (*(wp + 2) != -32767 - 1) return 32;
    wp = &words[4];
    if (*wp != 0x00FF) return 33;
    --wp;
    if (*wp != -32767 - 1) return 34;
    /* Walking the table with *p++ meets every element once. */
    wp = words;
    sum = 0;
    for (n = 0; n < 5; n++) sum += *wp++;
    if (sum != (int)(0x1234 - 2 + 0x7FFF - 32768 + 0x00FF)) return 35;
    if (wp != &words[5]) return 36;
    /* A signed char offset counts back. */
    wp = &words[3];
    back = -2;
    wp = wp + back;
    if (*wp != -2) return 39;
    lp = longs;
    lp += 2;
    if (*lp != 0x7F00FF01L) return 37;
    lp--;
    if (*lp != -2L) return 38;
    return 0;
}

int check_members(void)
{
    if (recs[1].tag != 'b' || recs[1].code != 20) return 43;
    if (recs[0].value != 1000 || recs[1].value != -2000 || recs[2].value != 3000) return 46;
    if (odd1.a != 1 || odd1.b != 0x1234 || odd1.c != 2) return 44;
    if (odd1.d != 0x12345678L || odd1.e != 3) return 45;
    pp = pairs;
    if (pp->lo != 0x0102 || pp->hi != 0x0304) return 47;
    pp++;
    if (pp->lo != -5 || pp->hi != 0x7EEF) return 48;
    return 0;
}

int check_byte_pointers(void)
{
    p = &msg[3];
    if (*p != 'd') return 50;
    p++;
    if (*p != 'e') return 51;
    p = msg + 1;
    for (c = 'b'; c <= 'g'; c++) {
        if (*p != c) return 52;
        p++;
    }
    if (*p != 0) return 53;
    q = msg;
    d = p - q;
    if (d != 7) return 54;
    d = q - p;
    if (d != -7) return 55;
    back = -3;
    q = p + back;
    if (*q != 'e') return 56;
    i = 2;
    q = q - i;
    if (*q != 'c') return 57;
    c = 'a';
    for (i = 0; i < 7; i++) {
        if (msg[i] != c) return 58;
        c++;
    }
    p = msg;
    p += 5;
    if (*p != 'f') return 59;
    p--;
    if (*p-- != 'e' || *p != 'd') return 60;
    return 0;
}

/* Program memory written through pointers (table writes): the other half
   of the word keeps its byte. */
rom int scratch[2] = {0x1111, 0x2222};
rom char sbytes[4] = {1, 2, 3, 4};

int check_stores(void)
{
    wp = &scratch[1];
    *wp = 0x5AA5;
    if (scratch[0] != 0x1111 || scratch[1] != 0x5AA5) return 65;
    p = &sbytes[1];
    *p = 'Q';
    p = p + 1;
    *p = 'R';
    if (sbytes[0] != 1 || sbytes[1] != 'Q' || sbytes[2] != 'R' || sbytes[3] != 4) return 66;
    names[0] = "x";
    names[1] = "yz";
    names[2] = &msg[5];
    k = 1;
    if (*names[0] != 'x') return 70;
    if (names[1][1] != 'z') return 71;
    if (*names[2] != 'f') return 72;
    m = k ? "OK" : "NO";
    if (m[0] != 'O' || m[1] != 'K') return 73;
    k = 0;
    chosen = k ? "OK" : "NO";
    if (chosen[0] != 'N') return 74;
    return 0;
}

int main(void)
{
    e = check_tables();
    if (e) return e;
    e = check_word_pointers();
    if (e) return e;
    e = check_members();
    if (e) return e;
    e = check_byte_pointers();
    if (e) return e;
    return check_stores();
}
