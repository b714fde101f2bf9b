/* Variables of data sections that pragmas put in GPR banks 2 and 3: the
   code selects those banks by number, so each variable must be placed in
   the section current where it was declared (though file-scope variables
   are placed when the file ends, after the pragmas have returned to the
   default sections), and the linker must place those sections in their
   banks (its -b option).  Their addresses, taken as far pointers, then
   reach the same bytes as the direct accesses, and the initial values
   are where the code reads them.  (Addresses are taken in one bank only:
   near pointers, under the small models, reach only the stack's bank.)  A failure returns the
   number of the check.
   exec-link: -b banked=2 -b ibanked=3 */

#pragma udata banked gpr 2
unsigned char a, b;
int c;
unsigned char table[6];
#pragma udata

#pragma idata ibanked gpr 3
unsigned char k = 42;
int m = -1234;
#pragma idata

unsigned char plain;
int check;

#define CHECK(e) do { ++check; if (!(e)) return check; } while (0)

unsigned char read_far(far unsigned char *p);
void write_far(far unsigned char *p, unsigned char v);

unsigned char read_far(far unsigned char *p) { return *p; }
void write_far(far unsigned char *p, unsigned char v) { *p = v; }

int main(void)
{
    unsigned char i;
    a = 5;
    b = 7;
    plain = 3;
    c = a * b + plain;
    CHECK(c == 38);
    CHECK(read_far((far unsigned char *)&a) == 5);
    CHECK(read_far((far unsigned char *)&b) == 7);
    write_far((far unsigned char *)&b, 9);
    CHECK(b == 9);
    for (i = 0; i < 6; i++)
        table[i] = i * 3;
    CHECK(read_far((far unsigned char *)&table[5]) == 15);
    write_far((far unsigned char *)&table[2], 100);
    CHECK(table[2] == 100);
    CHECK(read_far((far unsigned char *)&c) == 38);
    CHECK(k == 42);
    CHECK(m == -1234);
    k = 7;
    CHECK(k == 7);
    CHECK(plain == 3);
    return 0;
}
