/* A small program for a ZK16 part: count up and show the count on a port. */
#define PORT_ADDRESS 0x10

unsigned char count;

void delay(unsigned char n)
{
    while (n != 0)
        n = n - 1;
}

void main(void)
{
    count = 0;
    for (;;) {
        count = count + 1;
        delay(200);
    }
}
