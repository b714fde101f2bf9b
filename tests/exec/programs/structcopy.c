/* Whole structures read or stored through an address: *p, p->inner, a[i]
   with a variable index, through near, far and program-memory pointers, for
   structures of 1, 2 and 3 bytes, as assignments, arguments and returned
   values.  (Larger structures are refused, 1062: see the front end's
   tests.) */

struct s1 { char a; };
struct s2 { char a; char b; };
struct s3 { int a; char b; };
/* in starts one byte into outer, so po->in reads from an address offset from the structure's own. */
struct outer { char tag; struct s3 in; };

struct s1 r1[3] = {{1}, {2}, {3}};
struct s2 r2[3] = {{1, 2}, {3, 4}, {5, 6}};
struct s3 r3[3] = {{100, 1}, {200, 2}, {300, 3}};
far struct s3 f3[2] = {{-7, 9}, {8, 10}};
struct outer o = {5, {1234, 6}};
rom struct s1 q1[2] = {{9}, {8}};
rom struct s2 q2[3] = {{21, 22}, {23, 24}, {25, 26}};
rom struct s3 q3[2] = {{0x1234, 0x56}, {-2, 0x7f}};

struct s1 d1; struct s2 d2; struct s3 d3;
struct s1 *p1; struct s2 *p2; struct s3 *p3;
far struct s3 *fp3;
rom struct s1 *rp1; rom struct s2 *rp2; rom struct s3 *rp3;
struct outer *po;
unsigned char i;

int take3(struct s3 v);
struct s3 give3(void);
int reads(void);
int stores(void);

/* take3 receives its structure by value; in stores it is given *p3 with r3[0] holding {-5, 17}, so
   it returns 12. */
int take3(struct s3 v) { return v.a + v.b; }
/* Returns whatever p3 points to at the call; stores points it at r3[2] first, so the result is
   {300, 3}. */
struct s3 give3(void) { return *p3; }

/* Reads only, leaving every table as initialised; return codes 1 to 11 name the failing copy. */
int reads(void)
{
    p3 = &r3[1];
    d3 = *p3;
    if (d3.a != 200 || d3.b != 2) return 1;
    i = 2;
    d3 = r3[i];
    if (d3.a != 300 || d3.b != 3) return 2;
    fp3 = f3;
    d3 = fp3[1];
    if (d3.a != 8 || d3.b != 10) return 3;
    po = &o;
    d3 = po->in;
    if (d3.a != 1234 || d3.b != 6) return 4;
    rp3 = q3;
    d3 = *rp3;
    if (d3.a != 0x1234 || d3.b != 0x56) return 5;
    p1 = r1; i = 1;
    d1 = p1[i];
    if (d1.a != 2) return 6;
    rp1 = &q1[1];
    d1 = *rp1;
    if (d1.a != 8) return 7;
    i = 0;
    d1 = q1[i];
    if (d1.a != 9) return 8;
    p2 = r2;
    d2 = p2[2];
    if (d2.a != 5 || d2.b != 6) return 9;
    i = 2;
    d2 = q2[i];
    if (d2.a != 25 || d2.b != 26) return 10;
    rp2 = q2;
    d2 = rp2[1];
    if (d2.a != 23 || d2.b != 24) return 11;
    return 0;
}

/* Runs after reads: it relies on po still pointing at o, and each check reads the destination back
   from its array. */
int stores(void)
{
    struct s3 v;
    p3 = &r3[0];
    v.a = -5; v.b = 17;
    *p3 = v;
    if (r3[0].a != -5 || r3[0].b != 17) return 40;
    i = 1;
    fp3 = f3;
    /* A near source copied into a far destination with a variable index; r3[0] was just set
       through p3. */
    fp3[i] = *p3;
    if (f3[1].a != -5 || f3[1].b != 17) return 41;
    p2 = &r2[1];
    *p2 = q2[0];
    if (r2[1].a != 21 || r2[1].b != 22) return 42;
    /* A program-memory structure stored into a member reached through a pointer. */
    po->in = q3[1];
    if (o.in.a != -2 || o.in.b != 0x7f) return 43;
    if (take3(*p3) != 12) return 44;
    p3 = &r3[2];
    v = give3();
    if (v.a != 300 || v.b != 3) return 45;
    return 0;
}

/* reads must run first, since it sets po, which stores uses. */
int main(void)
{
    int r = reads();
    if (r) return r;
    return stores();
}
