/* Valid code that once ended in "Cannot reduce tree": ROM pointers stored
   into a table through a variable index, chosen by a conditional, converted
   from integers and from word pointers, and floating and pointer values
   moved through 32-bit registers.  The working objects are file-scope. */

rom char msg[] = "xyz";
rom int words[2] = {7, 9};
rom char *tbl[4];
rom char *m;
rom int *rip;
char buf[4];
char *np;
float fl, x;
long lv;
int i, ok, iv, e;
char c;

int check_tables(void)
{
    i = 1;
    tbl[i] = "x";
    tbl[i + 1] = &msg[2];
    if (*tbl[1] != 'x' || *tbl[2] != 'z') return 1;
    return 0;
}

int check_conditionals(void)
{
    ok = 1;
    m = ok ? "OK" : "NO";
    if (m[0] != 'O' || m[1] != 'K') return 11;
    ok = 0;
    m = ok ? "OK" : "NO";
    if (m[0] != 'N') return 12;
    x = 2.5;
    c = 1;
    fl = c ? 1.5 : x;
    if (fl != 1.5) return 13;
    c = 0;
    fl = c ? 1.5 : x;
    if (fl != 2.5) return 14;
    return 0;
}

int check_conversions(void)
{
    np = buf;
    lv = (long)np;
    np = (char *)lv;
    if (np != buf) return 21;
    rip = words;
    m = (rom char *)rip;
    if (*m != 7) return 22;
    return 0;
}

int main(void)
{
    e = check_tables();
    if (e) return e;
    e = check_conditionals();
    if (e) return e;
    return check_conversions();
}
