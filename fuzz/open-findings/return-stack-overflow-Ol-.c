/* Fails under the eight /Ol- option sets (every model, optimisers on and
   off); the eight /Ol+ sets pass.  tavsim: "fault: return-stack overflow
   ...: a call with all 16 entries in use".  The call depth of the program
   is three (main -> f30 -> f22), no recursion, so the interpreter runs it to
   the end and expects main to return 0 (the switch in main takes no case:
   its value is 386091012 >> 0, cast to unsigned char, 4).
   The calls of f22 (which returns a long) from f30 sit in an index and in
   the value of element stores of an automatic array; a run that overflows
   the return stack suggests a return address or the software stack pointer
   is lost around those calls.  (The dead case 14 writes la39[2] and reads
   through the unset p14: both are never executed.)
   Found by progfuzz (seed 7022, reduced by it).
   Since tavlink adds up the stack frames along the calls, the link fails
   instead: "the software stack needs 59 bytes for frames (main -> f30 ->
   f22), but only 56 are left for it" (bank 0 full, banks 1-3 empty): the
   run overflowed the software stack, whose pointer then wrapped onto the
   core registers.  What is left open is data placement (the stack after
   the data, other banks used). */
struct S4 { unsigned short m1; long m2; short m3; };
near unsigned long g5 = 1;
near float g6;
far int g7 = (int)0x8aab;
far long a8[4] = {3, 9, -3, 5};
rom long t9[8] = {682643548, -6, 1, 978135067, 12, 16, (long)0xfb5f2c10, 0};
rom unsigned long t10[8] = {3123774448, 9, 1, 1458826189, 4207018247, 12, 4294967295, 2567002661};
near struct S4 s11;
far struct S4 sa12[4];
far long *p13;
far long *p14;
rom long *p15;
rom unsigned long *p16;
unsigned long n17;
long n18;
long f22(unsigned int x19, unsigned char x20, short x21)
{
    unsigned int l23 = 6;
    long l25 = -9;
    unsigned long la26[4] = {6, 1, 1, 275288561};
    unsigned char k27 = 0;
    for (k27 = 0; k27 < 1; k27++) {
        if (l23) {
        }
        la26[3] = 2;
    }
    return (unsigned long)l25;
}
unsigned short f30(unsigned short x28, long x29)
{
    int l31 = -1;
    unsigned char l32 = 149;
    unsigned char la33[4] = {10, 1, 18, 15};
    unsigned char k34 = 0;
    for (k34 = 0; k34 < 1; k34++) {
        la33[(f22(2, 65536u, 177) >= 2)] = f22(l32, 2, 2);
        la33[((2 + ((*(p15 + 5)) ^ l31)) & 3)] = f22(2, 2, 2);
    }
    return 2;
}
int main(void)
{
    long l37 = 386091012;
    float la39[2] = {1.25, 100.0};
    unsigned char k40 = 0;
    p15 = &t9[0];
    p16 = &t10[0];
    switch (((unsigned long)l37 >> (signed char)g6)) {
    case 14:
        la39[2] -= ((*p14) ? 2 : (unsigned char)(*p13));
    case 20:
        for (k40 = 0; k40 < 1; k40++) {
        }
    }
    ++sa12[f30(20291L, 1)].m3;
    if (g5 != 1) return 1;
    if (g7 != (int)0x8aab) return 2;
    if (a8[0] != 3) return 3;
    if (a8[1] != 9) return 4;
    if (a8[2] != -3) return 5;
    if (a8[3] != 5) return 6;
    if (s11.m1 != 0) return 7;
    if (s11.m2 != 0) return 8;
    if (s11.m3 != 0) return 9;
    if (n17 != 0) return 10;
    if (n18 != 0) return 11;
    return 0;
}
