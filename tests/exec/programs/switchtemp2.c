/* Switch values that need temporaries (a ?:, a && or ||) whose body's
   statements use temporaries of their own: the value stays intact until
   the dispatch after the body, and loops whose conditions or steps hold a
   ?: keep theirs too.  A failure returns the number of the check. */

far unsigned long a11[2] = {3, 2};
unsigned char c = 1, z = 0;
unsigned char hit;
int n16 = 300;
long n32 = 70000;

unsigned char pick(unsigned char k)
{
    return k ? 7 : 9;
}

int main(void)
{
    unsigned char i, m;

    switch ((3 == (a11[1] ? 0xd8a : 2))) {
    case 0:
        hit = 1;
        break;
    default:
        hit = 2;
    }
    if (hit != 1) return 1;

    switch (c ? 4 : 5) {
    case 4:
        hit = (z ? 10 : 11) + (n16 > 2 ? 1 : 2);
        break;
    case 5:
        hit = 3;
        break;
    }
    if (hit != 12) return 2;

    switch (c && a11[0] == 3) {
    case 1:
        hit = (c || z) ? 20 : 21;
        break;
    default:
        hit = 4;
    }
    if (hit != 20) return 3;

    switch (z ? n32 : (long)n16 - 290) {
    case 10:
        switch (c ? 2 : 3) {
        case 2:
            hit = pick(z ? 1 : 0);
            break;
        default:
            hit = 5;
        }
        break;
    default:
        hit = 6;
    }
    if (hit != 9) return 4;

    m = 0;
    for (i = 0; i < (c ? 3 : 1); i += (z ? 2 : 1))
        m += (i & 1) ? 10 : 1;
    if (m != 12) return 5;

    m = 0;
    i = 0;
    while (i < (z ? 1 : 4)) {
        m += c ? 2 : 3;
        i++;
    }
    if (m != 8) return 6;

    m = 0;
    do {
        m += z ? 5 : 1;
    } while (m < (c ? 3 : 9));
    if (m != 3) return 7;
    return 0;
}
