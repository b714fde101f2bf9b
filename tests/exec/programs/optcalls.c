/* Calls through function pointers after the optimisers have deleted bank
   selections: the CALL of the indirect-call stub must still land on the
   stub, so each call reaches its function exactly once and comes back. */
unsigned char hits, k;
unsigned char one, three, six;

#pragma udata bank1data = 0x120
unsigned char far1;
#pragma udata

void inc(void);
void inc(void)
{
    hits++;
}

void twice(void);
void twice(void)
{
    hits += 2;
}

void (*fp)(void);

int main(void)
{
    one = 1;
    three = 3;
    six = 6;

    fp = inc;
    far1 = 1;
    far1 = 1;
    fp();
    if (hits != one) return 1;

    fp = twice;
    far1 = 2;
    fp();
    if (hits != three) return 2;

    for (k = 0; k < 2; k++) {
        if (k == 0) fp = inc;
        else fp = twice;
        far1 = k;
        fp();
    }
    if (hits != six) return 3;
    return 0;
}
