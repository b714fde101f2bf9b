/* Fails under Ms_Ol-_O, Ms_Ol-_O-, Mm_Ol-_O and Mm_Ol-_O- (near data,
   automatic locals): tavcc stops with "Assertion failed:
   get_symbol_location (src) == RAM_LOCATION, file genzk-ptr.cpp, line 94".
   The other twelve sets compile and pass.  The value of a float assignment
   (l29 = 3.0) stored into an automatic float array element whose index is
   a float converted to an integer ((int)2.0 or (long)2.0); with a plain
   index 2, or with a plain value, it compiles.  Expected: la31[2] and l29
   are 3.0, g is 6.0, main returns 0.
   Found by progfuzz (seed 50032, reduced by it and by hand). */
float g;
void f28(void)
{
    float l29 = 2.0;
    float la31[4] = {-0.75, -2.5, -2.5, 0.125};
    la31[(int)2.0] = (l29 = 3.0);
    g = la31[2] + l29;
}
int main(void)
{
    f28();
    if (g != 6.0) return 1;
    return 0;
}
