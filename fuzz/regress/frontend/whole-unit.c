/* A whole unit compiled to an object: every module used and reset. */
unsigned int x, y;
struct s { int a; char b; } v;
int main(void)
{
    x = x + y;
    if (x == 3)
        y = 1;
    return 0;
}
