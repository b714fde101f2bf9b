/* The C library's string.h on RAM strings and with ROM string literals,
   each call against a value worked out by hand.
   exec-standins: none
   A failure returns the number of the check. */
#include <stdbool.h>
#include <stddef.h>
#include <string.h>

char a[16];
char b[16];

struct pair {
    char x;
    int y;
    long z;
};

/* Whether the n bytes at p are those of text.  (A literal holding "\0"
   followed by other characters is not stored whole: the checks spell such
   bytes out.) */
bool same(const char *p, const rom char *text, size_t n)
{
    size_t i;
    for (i = 0; i < n; i++)
        if (p[i] != text[i]) return false;
    return true;
}

unsigned char strings(void)
{
    char *r;
    romstrcpy(a, "hello");
    if (strlen(a) != 5) return 1;
    if (romstrlen("") != 0 || romstrlen("twelve chars") != 12) return 2;
    r = strcpy(b, a);
    if (r != b || romstrcmp(b, "hello") != 0) return 3;
    if (strcmp(a, b) != 0) return 4;
    b[4] = 'p';                          /* "hellp" > "hello" */
    if (strcmp(b, a) <= 0 || strcmp(a, b) >= 0) return 5;
    if (strncmp(a, b, 4) != 0 || strncmp(a, b, 5) >= 0) return 6;
    if (strncmp(a, b, 0) != 0) return 7;
    a[0] = (char)0xE9;                   /* compares as unsigned: above 'h' */
    if (strcmp(a, b) <= 0) return 8;
    romstrcpy(a, "ab");
    romstrcat(a, "cd");
    if (romstrcmp(a, "abcd") != 0) return 9;
    romstrcpy(b, "ef");
    strcat(a, b);
    if (romstrcmp(a, "abcdef") != 0 || strlen(a) != 6) return 10;
    if (strchr(a, 'd') != a + 3) return 11;
    if (strchr(a, 'z') != NULL) return 12;
    if (strchr(a, 0) != a + 6) return 13;
    if (romstrcmp(a, "abcdeg") >= 0 || romstrcmp(a, "abcde") <= 0) return 14;
    if (romstrncmp(a, "abcdxx", 4) != 0 || romstrncmp(a, "abd", 3) >= 0) return 15;
    memset(b, 'x', 8);
    strncpy(b, a, 3);                    /* no 0 added */
    if (!same(b, "abcxxxxx", 8)) return 16;
    strncpy(b, a, 8);                    /* padded with 0 */
    if (!same(b, "abcdef", 6) || b[6] != 0 || b[7] != 0) return 17;
    memset(b, 'x', 8);
    romstrncpy(b, "ab", 4);
    if (!same(b, "ab", 2) || b[2] != 0 || b[3] != 0 || !same(b + 4, "xxxx", 4)) return 18;
    return 0;
}

unsigned char memory(void)
{
    unsigned char i;
    struct pair p, q;
    for (i = 0; i < 10; i++) a[i] = (char)('0' + i);
    memmove(a + 2, a, 6);                /* overlapping, forwards */
    if (!same(a, "0101234589", 10)) return 21;
    memmove(a, a + 3, 5);                /* overlapping, backwards */
    if (!same(a, "1234534589", 10)) return 22;
    if (memcpy(b, a, 10) != b || memcmp(a, b, 10) != 0) return 23;
    b[9] = (char)0x80;
    if (memcmp(a, b, 10) >= 0 || memcmp(a, b, 9) != 0) return 24;
    if (memset(a, 0, 16) != a || a[0] != 0 || a[15] != 0) return 25;
    rommemcpy(a, "\x01\x02\x03", 3);
    if (a[0] != 1 || a[2] != 3 || a[3] != 0) return 26;
    p.x = -5;
    p.y = 1000;
    p.z = -70000L;
    memcpy(&q, &p, sizeof p);
    if (q.x != -5 || q.y != 1000 || q.z != -70000L) return 27;
    if (offsetof(struct pair, z) != 3 || sizeof(struct pair) != 7) return 28;
    return 0;
}

int main(void)
{
    unsigned char r;
    r = strings();
    if (r != 0) return r;
    return memory();
}
