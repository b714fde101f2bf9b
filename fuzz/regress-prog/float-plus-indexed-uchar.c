/* reduced from progfuzz seeds 15035, 11061: a float plus an indexed
   unsigned char gave 126.0 for 127.
   main returns 0, or the number of the first check that failed. */
float h;
unsigned char a[2] = {127, 2};
unsigned char i;
unsigned char c;
int main(void)
{
    c = a[i];
    h = h + c;
    if (h != 127.0) return 1;
    h = 0;
    h = h + a[i];
    if (h != 127.0) return 2;
    return 0;
}
