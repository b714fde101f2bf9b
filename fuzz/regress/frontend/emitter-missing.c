/* Code the generator has no emitter for yet ends on an internal failure:
   the next compilation must start clean all the same. */
long a;
char b;
int main(void)
{
    a = b;
    return 0;
}
