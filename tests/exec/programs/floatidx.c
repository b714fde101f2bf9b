/* Integers read at a computed index, through a pointer or from a member
   reached by index, converted to float as operands of float arithmetic:
   every width and signedness, near, far and rom arrays, char, int and long
   indexes.  A failure returns the number of the check. */

float h;
near unsigned char ua[3] = {127, 2, 255};
far unsigned char fua[3] = {1, 127, 200};
near signed char sa[3] = {-128, 5, 127};
far signed char fsa[2] = {3, -7};
rom unsigned char rua[2] = {9, 130};
rom signed char rsa[2] = {-2, -100};
near int ia[2] = {-300, 1000};
far unsigned int fia[2] = {2, 40000};
long la[2] = {-70000, 5};
struct rec { char c; unsigned char m; } ra[2] = {{1, 250}, {2, 17}};
unsigned char i;
unsigned int j = 1;
unsigned long n = 2;

int main(void)
{
    near unsigned char *pu = &ua[0];
    near signed char *ps = &sa[0];
    far unsigned char *pf = &fua[0];

    h = 0;
    h = h + ua[i];
    if (h != 127.0) return 1;
    h = 0.5 + ua[n];
    if (h != 255.5) return 2;
    h = 1.0 + fua[j];
    if (h != 128.0) return 3;
    h = 0;
    h = h + sa[i];
    if (h != -128.0) return 4;
    h = 2.0 - sa[n];
    if (h != -125.0) return 5;
    h = 2.0 * fsa[j];
    if (h != -14.0) return 6;
    h = 0.25 + rua[j];
    if (h != 130.25) return 7;
    h = 1.0 + rsa[j];
    if (h != -99.0) return 8;
    h = 0.5 + ia[i];
    if (h != -299.5) return 9;
    h = 0.5 + fia[j];
    if (h != 40000.5) return 10;
    h = 0.5 + la[i];
    if (h != -69999.5) return 11;
    h = 0.5 + ra[i].m;
    if (h != 250.5) return 12;
    h = 1.0 + pu[i];
    if (h != 128.0) return 13;
    h = 1.0 + *(ps + n);
    if (h != 128.0) return 14;
    h = 1.0 + pf[n];
    if (h != 201.0) return 15;
    h = 4.0;
    h += ua[n];
    if (h != 259.0) return 16;
    if (ua[i] + 0.5 != 127.5) return 17;
    h = 1.0 + *pu;
    if (h != 128.0) return 18;
    return 0;
}
