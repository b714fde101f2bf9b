/* Operators on mixed signed and unsigned chars and ints, folded on constants,
   must give what the code computes on the same values in volatile variables.
   The compiler converts the operand of the earlier type to the later one
   (char, unsigned char, int, unsigned int) and does not promote chars to
   int, so (signed char)-1 and (unsigned char)255 compare equal, folded and at
   run time alike.  A negated typed constant wraps in its type, as a negated
   variable does.  Found by the differential fuzzer (fuzz/difffuzz.py). */
volatile signed char s;
volatile unsigned char u;
volatile int i;
volatile unsigned int w, w2;
volatile unsigned char u2;
long folded, computed;
int r;
unsigned int ru;

/* Check n: the folded constant expression against the one on variables. */
#define SAME(n, folded_expr, run_expr)  \
    folded = (folded_expr);             \
    computed = (run_expr);              \
    if (folded != computed)             \
        return n;

#define SC(v) ((signed char)(v))
#define UC(v) ((unsigned char)(v))
#define IN(v) ((int)(v))
#define UN(v) ((unsigned int)(v))

int main(void)
{
    s = -1;
    u = 255;
    i = 255;
    w = 65535U;
    w2 = 32768U;
    u2 = 200;
    /* The conversion that (signed char)-1 != (unsigned char)255 folds by. */
    r = SC(-1) != UC(255);
    if (r != 0)
        return 1;
    r = s != u;
    if (r != 0)
        return 2;
    SAME(3, SC(-1) == UC(255), s == u)
    SAME(4, SC(-1) < UC(255), s < u)
    SAME(5, SC(-1) > UC(255), s > u)
    SAME(6, SC(-1) <= UC(254), s <= (unsigned char)(u - 1))
    SAME(7, UC(255) >= SC(-1), u >= s)
    SAME(8, SC(-1) < IN(255), s < i)
    SAME(9, SC(-1) == IN(255), s == i)
    SAME(10, UC(255) == IN(255), u == i)
    SAME(11, SC(-1) == UN(65535U), s == w)
    SAME(12, SC(-1) < UN(65535U), s < w)
    SAME(13, IN(255) < UN(65535U), i < w)
    SAME(14, SC(-1) + UC(255), s + u)
    SAME(15, SC(-1) - UC(255), s - u)
    SAME(16, SC(-1) * UC(255), s * u)
    SAME(17, UC(255) / SC(-1), u / s)
    SAME(18, UC(255) % SC(-1), u % s)
    SAME(19, SC(-1) & UC(255), s & u)
    SAME(20, SC(-1) | IN(255), s | i)
    SAME(21, SC(-1) ^ UN(65535U), s ^ w)
    SAME(22, SC(-1) + IN(255), s + i)
    SAME(23, IN(255) / SC(-1), i / s)
    SAME(24, UN(65535U) / SC(-1), w / s)
    SAME(25, SC(-1) * UN(65535U), s * w)
    /* A negated typed constant wraps in its type, like a negated variable. */
    SAME(26, -UN(32768U), -w2)
    SAME(27, -UC(200), -u2)
    ru = 32768U;
    ru /= (-UN(32768U)) + IN(1);
    if (ru != 0)
        return 28;
    /* A negative literal is the number itself. */
    folded = -200;
    if (folded != -200L)
        return 29;
    r = - -128;
    if (r != 128)
        return 30;
    return 0;
}
