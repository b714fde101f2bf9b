/* Recursion: the linker cannot know the depth; twelve activations with a
   long local each need far more than forty bytes of stack. */
long sum(unsigned char n)
{
    long here = n;
    if (n == 0) return 0;
    return sum(n - 1) + here;
}
int main(void)
{
    if (sum(3) != 6L) return 1;
    if (sum(12) != 78L) return 2;
    return 0;
}
