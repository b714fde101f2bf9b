/* Declarators of pointers to functions with parameters: prototypes and
   definitions taking them (the prototype and the definition must agree),
   tables of them, type names of them, assignments, initialisers and calls
   with arguments through each.  Such a call passes its arguments on the
   software stack, which static locals do not have (the compiler refuses it
   there), so only automatic locals run.
   exec-options: *_Ol-_*
   A failure returns the number of the check. */

typedef int (*binop)(int, int);
typedef unsigned char (*unop)(unsigned char);

int add(int a, int b);
int sub(int a, int b);
int apply(int (*op)(int, int), int n);
int apply2(binop op, int a, int b);
binop choose(char c);
int (*choose2(char c))(int, int);

int add(int a, int b) { return a + b; }
int sub(int a, int b) { return a - b; }
unsigned char twice(unsigned char v) { return v + v; }
long lmul(long a, char b) { return a * b; }

int apply(int (*op)(int, int), int n) { return op(n, n + 1); }
int apply2(binop op, int a, int b) { return (*op)(a, b); }
binop choose(char c) { return c == '+' ? add : sub; }
int (*choose2(char c))(int, int) { return c == '+' ? &add : &sub; }

int (*ops[2])(int, int) = { add, sub };
binop named[2] = { sub, add };
unop u = twice;
long (*lp)(long, char) = lmul;
struct calc { binop f; unop g; } calc = { add, twice };

int main(void)
{
    binop b;
    int (*local)(int, int);
    unsigned char i = 1;

    if (apply(add, 4) != 9) return 1;
    if (apply(sub, 4) != -1) return 2;
    if (apply2(add, 300, 400) != 700) return 3;
    if (ops[0](5, 6) != 11 || ops[i](5, 6) != -1) return 4;
    if (named[i](7, 8) != 15) return 5;
    b = named[0];
    if (b(10, 3) != 7) return 6;
    if (choose('+')(2, 3) != 5 || choose('-')(2, 3) != -1) return 7;
    local = choose2('-');
    if (local(9, 4) != 5) return 8;
    if (u(21) != 42) return 9;
    if (lp(100000, 3) != 300000) return 10;
    if (calc.f(1, 2) != 3 || calc.g(50) != 100) return 11;
    ops[1] = add;
    if (ops[1](1, 1) != 2) return 12;
    return 0;
}
