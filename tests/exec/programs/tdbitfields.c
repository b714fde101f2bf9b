/* Bit fields declared with type names: a name whose declaration said
   signed (directly or through another such name) reads sign-extended, as
   the keyword itself does; a name for plain or unsigned types reads
   zero-extended.  A failure returns the number of the check. */

typedef signed char s8;
typedef s8 s8_again;
typedef signed int sint;
typedef signed long slong;
typedef char c8;
typedef int pint;
typedef unsigned char u8;

int check;
int i;

struct fields {
    s8 a : 3;
    s8_again b : 2;
    sint c : 4;
    slong d : 5;
    c8 e : 3;
    pint f : 1;
    u8 g : 3;
} x;

#define CHECK(e) do { ++check; if (!(e)) return check; } while (0)

int main(void)
{
    s8 v;
    x.a = -3;
    CHECK(x.a == -3);
    x.b = -1;
    CHECK(x.b == -1);
    CHECK(x.a == -3);
    x.c = -5;
    i = x.c;
    CHECK(i == -5);
    x.d = -16;
    i = x.d;
    CHECK(i == -16);
    x.d = 15;
    CHECK(x.d == 15);
    x.e = 7;
    i = x.e;
    CHECK(i == 7);
    x.f = 1;
    CHECK(x.f == 1);
    x.g = 5;
    CHECK(x.g == 5);
    v = x.a;
    CHECK(v < 0);
    /* the neighbours kept their values */
    CHECK(x.b == -1);
    CHECK(x.c == -5);
    return 0;
}
