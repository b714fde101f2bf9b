/* Objects declared extern and defined later in the same file: the later
   declaration, with or without an initialiser, defines them (the link
   would otherwise find them undefined).  Every width, near and far RAM,
   ROM, arrays, structures, pointers, and an extern declared in a block.
   A failure returns the number of the check. */

struct pt { char x; int y; };

extern int later;
extern char c;
extern long big;
extern far unsigned u;
extern rom const int k;
extern int arr[];
extern struct pt where;
extern int *ptr;

int reads(void) { extern int blocky; return later + blocky; }

int later = -300;
char c;
long big = 70000;
far unsigned u = 40000;
rom const int k = 1234;
int arr[3] = {4, 5, 6};
struct pt where = {1, 2};
int *ptr = &arr[2];
int blocky = 3;

int main(void)
{
    if (reads() != -297) return 1;
    c = 9;
    if (c != 9) return 2;
    if (big != 70000) return 3;
    if (u != 40000) return 4;
    if (k != 1234) return 5;
    if (arr[1] != 5 || sizeof arr != 6) return 6;
    if (where.x != 1 || where.y != 2) return 7;
    if (*ptr != 6) return 8;
    return 0;
}
