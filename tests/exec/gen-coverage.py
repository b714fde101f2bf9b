# Writes the operator coverage programs of programs/ (cv_*.c): every
# operator at every width (signed and unsigned char, int, long, float), each
# operand taken from each kind of place (constant, file-scope variable,
# local, parameter, far RAM, ROM, through a near, far and ROM pointer, array
# element at a variable index in RAM and in ROM, structure member directly
# and through a pointer, call result, result of another operator).  Each
# check is a function of its own, so a failing one is a small program by
# itself; main returns the number of the first failing check.  The 24-bit
# width is that of pointers to ROM bytes (there is no 24-bit integer type):
# cv_ptr_* offset, subtract, step and compare pointers of all four kinds.
# Calls go to functions by name only: a call through a function pointer with
# arguments is refused while locals are static.  short is int by another
# name and is left out.  Checks that meet a fault being mended on another
# branch go to programs of their own (see KNOWN).
#
# The expected values come from this file's model of the compiler's
# arithmetic: no integer promotion (an operation is done in the type of its
# converted operands, the operand whose type comes first in the order
# char < unsigned char < int < unsigned < long < unsigned long < float being
# converted to the other's), constants typed by value, division truncating
# toward zero, a shift count converted to unsigned char and a shift done in
# the left operand's type (arithmetic for signed types), comparisons giving
# 0 or 1, float arithmetic in IEEE single precision.
#
#   python3 tests/exec/gen-coverage.py --list        the program names
#   python3 tests/exec/gen-coverage.py NAME          one program on stdout
#   python3 tests/exec/gen-coverage.py --write DIR   every program into DIR
import random
import struct
import sys

# --- the model ---------------------------------------------------------------

# key: C spelling, bits, signed (None for float)
TYPES = {
    'c': ('signed char', 8, True),
    'uc': ('unsigned char', 8, False),
    'i': ('int', 16, True),
    'ui': ('unsigned int', 16, False),
    'l': ('long', 32, True),
    'ul': ('unsigned long', 32, False),
    'f': ('float', 32, None),
}
ORDER = ['c', 'uc', 'i', 'ui', 'l', 'ul', 'f']
INTS = ORDER[:6]


def cname(t):
    return TYPES[t][0]


def bits(t):
    return TYPES[t][1]


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def wrap(t, v):
    if t == 'f':
        return f32(float(v))
    n = bits(t)
    v &= (1 << n) - 1
    if TYPES[t][2] and v >> (n - 1):
        v -= 1 << n
    return v


def conv(v, ta, tb):
    if tb == 'f':
        return f32(float(v))
    if ta == 'f':
        q = int(v)  # truncates toward zero
        return wrap(tb, q)
    return wrap(tb, v)


def common(ta, tb):
    return ta if ORDER.index(ta) >= ORDER.index(tb) else tb


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def binop(op, ta, a, tb, b):
    """(type, value) of a op b."""
    if op in ('<<', '>>'):
        n = b if tb in ('c', 'uc') else conv(b, tb, 'uc')
        if op == '<<':
            return ta, wrap(ta, a << n)
        return ta, wrap(ta, a >> n)  # Python's >> is arithmetic on negatives
    if op in ('&&', '||'):
        r = (a != 0 and b != 0) if op == '&&' else (a != 0 or b != 0)
        return 'uc', int(r)
    t = common(ta, tb)
    x, y = conv(a, ta, t), conv(b, tb, t)
    if op in ('<', '>', '<=', '>=', '==', '!='):
        r = {'<': x < y, '>': x > y, '<=': x <= y, '>=': x >= y, '==': x == y, '!=': x != y}[op]
        return ('c' if op in ('<', '>', '<=', '>=') else 'uc'), int(r)
    if t == 'f':
        r = {'+': x + y, '-': x - y, '*': x * y, '/': (x / y) if y else None}[op]
        return t, f32(r)
    if op == '+':
        r = x + y
    elif op == '-':
        r = x - y
    elif op == '*':
        r = x * y
    elif op == '/':
        r = tdiv(x, y)
    elif op == '%':
        r = x - tdiv(x, y) * y
    elif op == '&':
        r = x & y
    elif op == '|':
        r = x | y
    elif op == '^':
        r = x ^ y
    else:
        raise ValueError(op)
    return t, wrap(t, r)


def lit_type(n, u, l):
    """The type the scanner gives an unsigned literal n with suffixes."""
    if n <= 127:
        t = 'uc' if u else 'c'
    elif n <= 255:
        t = 'uc'
    elif n <= 32767:
        t = 'ui' if u else 'i'
    elif n <= 65535:
        t = 'ui'
    elif n <= 2147483647:
        t = 'ul' if u else 'l'
    else:
        t = 'ul'
    if l:
        t = 'ul' if u else 'l'
    return t


def fmt_float(v):
    s = repr(float(v))
    if 'e' not in s and '.' not in s:
        s += '.0'
    return s


def lit(t, v):
    """C text for a constant that the compiler reads as value v of a type
    that converts to t without change (typed by value, as source literals
    are)."""
    if t == 'f':
        s = fmt_float(v)
        return f'({s})' if v < 0 or s.startswith('-') else s
    suffix = {'c': '', 'uc': 'U', 'i': '', 'ui': 'U', 'l': 'L', 'ul': 'UL'}[t]
    n = abs(v)
    lt = lit_type(n, 'U' in suffix, 'L' in suffix)
    val = wrap(lt, -n) if v < 0 else n
    if conv(val, lt, t) == v and ORDER.index(lt) <= ORDER.index(t):
        return f'(-{n}{suffix})' if v < 0 else f'{n}{suffix}'
    mask = (1 << bits(t)) - 1
    return f'(({cname(t)})0x{v & mask:X}U{"L" if bits(t) == 32 else ""})'


# --- values ------------------------------------------------------------------

FLOATS = [2.5, -0.75, 12.0, 1234.5, -3.25, 0.125, 100.0, -64.5, 7.0, -1.5, 0.5, 40.25]


def rand_value(rng, t):
    if t == 'f':
        return rng.choice(FLOATS)
    n = bits(t)
    lo = -(1 << (n - 1)) if TYPES[t][2] else 0
    hi = (1 << (n - 1)) - 1 if TYPES[t][2] else (1 << n) - 1
    special = [lo, hi, lo + 1, hi - 1, 1, 2, 3]
    if TYPES[t][2]:
        special += [-1, -2, -3]
    if n >= 16:
        special += [0x100, 0xFF, 0x1FF] if TYPES[t][2] or n > 16 else [0x100, 0xFF, 0x8000, 0x80FF]
    if n == 32:
        special += [0x10000, 0xFFFF, 0x12345678, 0x00FF00FF]
    if rng.random() < 0.35:
        v = rng.choice(special)
    else:
        v = rng.randint(lo, hi)
    return wrap(t, v)


def nonzero(rng, t):
    while True:
        v = rand_value(rng, t)
        if v != 0:
            return v


# --- places ------------------------------------------------------------------

# Every kind of place an operand is read from, and those that can be written.
KINDS = ['const', 'glob', 'loc', 'par', 'far', 'rom', 'pn', 'pf', 'pr', 'arr', 'rarr', 'mem', 'pmem',
         'call', 'op']
LVALUES = ['glob', 'loc', 'par', 'far', 'pn', 'pf', 'arr', 'mem', 'pmem']
ROM_KINDS = ('rom', 'pr', 'rarr')

# Faults still open: the checks that meet them go to programs of their own
# (cv_open_KEY_TYPE), listed in expected-failures.txt, so that the other
# programs keep checking everything else.  Key -> what the fault is.
KNOWN = {}


class Check:
    """One check: a function tN with its parameters, locals and statements."""

    def __init__(self, prog, n):
        self.prog = prog
        self.n = n
        self.params = []  # (type, name, argument text)
        self.locals = []  # declarations
        self.setup = []
        self.body = []
        self.known = None  # key of KNOWN when the check meets an open fault
        self.operands = []  # (kind, type) of each operand read

    def mark(self, key):
        if self.known is None and key in KNOWN:
            self.known = key

    def place(self, kind, slot, t, v):
        """Makes the place; returns (expression, readback expression)."""
        P = self.prog
        self.operands.append((kind, t))
        if t == 'f' and kind in ROM_KINDS:
            self.mark('romf')
        k = f'{slot}_{t}'
        L = lit(t, v)
        T = cname(t)
        if kind == 'const':
            return L, None
        if kind == 'glob':
            P.decl(f'{T} g{k};')
            self.setup.append(f'g{k} = {L};')
            return f'g{k}', f'g{k}'
        if kind == 'loc':
            self.locals.append(f'{T} l{slot};')
            self.setup.append(f'l{slot} = {L};')
            return f'l{slot}', f'l{slot}'
        if kind == 'par':
            self.params.append((T, f'p{slot}', L))
            return f'p{slot}', f'p{slot}'
        if kind == 'far':
            P.decl(f'far {T} f{k};')
            self.setup.append(f'f{k} = {L};')
            return f'f{k}', f'f{k}'
        if kind == 'rom':
            P.decl(f'rom {T} r{self.n}{slot} = {L};')
            return f'r{self.n}{slot}', None
        if kind == 'pn':
            P.decl(f'near {T} n{k};', near=True)
            P.decl(f'near {T} *pn{k};')
            self.setup.append(f'pn{k} = &n{k};')
            self.setup.append(f'n{k} = {L};')
            return f'(*pn{k})', f'n{k}'
        if kind == 'pf':
            P.decl(f'far {T} x{k};')
            P.decl(f'far {T} *pf{k};')
            self.setup.append(f'pf{k} = &x{k};')
            self.setup.append(f'x{k} = {L};')
            return f'(*pf{k})', f'x{k}'
        if kind == 'pr':
            P.decl(f'rom {T} r{self.n}{slot} = {L};')
            P.decl(f'rom {T} *pr{k};')
            self.setup.append(f'pr{k} = &r{self.n}{slot};')
            return f'(*pr{k})', None
        if kind == 'arr':
            i = self.n % 4
            P.decl(f'{T} a{k}[4];')
            P.decl(f'unsigned char i{slot};')
            self.setup.append(f'i{slot} = {i};')
            self.setup.append(f'a{k}[{i}] = {L};')
            return f'a{k}[i{slot}]', f'a{k}[{i}]'
        if kind == 'rarr':
            other = lit(t, wrap(t, 0x5A) if t != 'f' else 9.5)
            P.decl(f'rom {T} ra{self.n}{slot}[3] = {{{other}, {L}, {other}}};')
            P.decl(f'unsigned char i{slot};')
            self.setup.append(f'i{slot} = 1;')
            return f'ra{self.n}{slot}[i{slot}]', None
        if kind == 'mem':
            P.decl(f'struct s_{t} {{ unsigned char pad; {T} m; {T} m2; }};', first=True)
            P.decl(f'struct s_{t} s{k};')
            self.setup.append(f's{k}.m = {L};')
            return f's{k}.m', f's{k}.m'
        if kind == 'pmem':
            P.decl(f'struct s_{t} {{ unsigned char pad; {T} m; {T} m2; }};', first=True)
            P.decl(f'struct s_{t} u{k};')
            P.decl(f'struct s_{t} *ps{k};')
            self.setup.append(f'ps{k} = &u{k};')
            self.setup.append(f'u{k}.m2 = {L};')
            return f'ps{k}->m2', f'u{k}.m2'
        if kind == 'call':
            P.func(f'{T} id_{t}({T} x)\n{{\n    return x;\n}}\n')
            return f'id_{t}({L})', None
        if kind == 'op':
            if t == 'f':
                h = f32(v / 2)
                x, y = h, f32(v - h)
            else:
                y = wrap(t, 0x35 if bits(t) == 8 else 0x1235)
                x = wrap(t, v - y)
            P.decl(f'{T} o{k};')
            P.decl(f'{T} q{k};')
            self.setup.append(f'o{k} = {lit(t, x)};')
            self.setup.append(f'q{k} = {lit(t, y)};')
            return f'(o{k} + q{k})', None
        raise ValueError(kind)

    def result(self, t):
        """A variable of type t for the result: a local or a file-scope one."""
        if self.n % 3 == 0:
            self.locals.append(f'{cname(t)} r;')
            return 'r'
        self.prog.decl(f'{cname(t)} res_{t};')
        return f'res_{t}'

    def expect(self, expr, t, v):
        self.body.append(f'if ({expr} != {lit(t, v)}) return 1;')

    def text(self):
        params = ', '.join(f'{T} {n}' for T, n, _ in self.params) or 'void'
        out = [f'unsigned char t{self.n}({params})', '{']
        out += ['    ' + d for d in self.locals]
        out += ['    ' + s for s in self.setup + self.body]
        out += ['    return 0;', '}', '']
        return '\n'.join(out)

    def call(self):
        return f't{self.n}({", ".join(a for _, _, a in self.params)})'


class Program:
    def __init__(self, name, what):
        self.name = name
        self.what = what
        self.firsts = []
        self.decls = []
        self.neardecls = []
        self.funcs = []
        self.checks = []
        self.seen = set()

    def decl(self, d, first=False, near=False):
        if d not in self.seen:
            self.seen.add(d)
            # Objects whose addresses near pointers may hold (all RAM ones
            # under the near data models) go to a bank of their own.
            near = near or not (first or d.startswith('rom '))
            (self.firsts if first else self.neardecls if near else self.decls).append(d)

    def func(self, f):
        if f not in self.seen:
            self.seen.add(f)
            self.funcs.append(f)

    def new_check(self):
        c = Check(self, len(self.checks) + 1)
        self.checks.append(c)
        return c

    def text(self):
        out = [f'/* Generated by gen-coverage.py: {self.what}.',
               '   Each check tN is a function of its own; a failure returns the',
               '   number of the first failing check.  The RAM objects have a bank of',
               '   their own, which the software stack then shares (near pointers',
               '   reach it): bank 0 is full of the math library\'s registers.',
               '   exec-link: -b nearobj=1 */', '']
        out += self.firsts + self.decls + ['']
        if self.neardecls:
            out += ['#pragma udata nearobj gpr 1'] + self.neardecls + ['#pragma udata', '']
        out += self.funcs
        out += [c.text() for c in self.checks]
        out += ['int main(void)', '{']
        out += [f'    if ({c.call()}) return {c.n};' for c in self.checks]
        out += ['    return 0;', '}', '']
        return '\n'.join(out)


# --- the checks --------------------------------------------------------------

def _marking(add, key):
    """add, marking every check it makes with key."""
    if key is None:
        return add

    def add_marked():
        c = add()
        c.mark(key)
        return c
    return add_marked


def rotations(n_rot):
    """Pairs of kinds: each kind on each side once per rotation."""
    n = len(KINDS)
    for r in n_rot:
        for j in range(n):
            yield KINDS[j], KINDS[(j + r) % n]


def binary_values(rng, op, t):
    while True:
        a, b = rand_value(rng, t), rand_value(rng, t)
        if op in ('/', '%'):
            if b == 0 or (TYPES[t][2] and b == -1):
                continue
        if t == 'f' and op == '/' and b == 0:
            continue
        return a, b


def gen_binary(add, rng, t, ops, rots):
    for oi, op in enumerate(ops):
        for ka, kb in rotations([r + oi for r in rots]):
            a, b = binary_values(rng, op, t)
            c = add()
            ea, _ = c.place(ka, 'a', t, a)
            eb, _ = c.place(kb, 'b', t, b)
            rt, rv = binop(op, t, a, t, b)
            if t == 'f' and kb == 'call' and op in '+-*/':
                c.mark('fcall')
            r = c.result(rt)
            c.body.append(f'{r} = {ea} {op} {eb};')
            c.expect(r, rt, rv)


def gen_unary(add, rng, t):
    ops = ['-', '~'] if t != 'f' else ['-']
    for op in ops:
        for k in KINDS:
            a = rand_value(rng, t)
            c = add()
            ea, _ = c.place(k, 'a', t, a)
            rv = wrap(t, -a) if op == '-' else wrap(t, ~a)
            if t == 'f':
                rv = -a
            r = c.result(t)
            c.body.append(f'{r} = {op}{ea};')
            c.expect(r, t, rv)


def gen_shift(add, rng, t):
    n = bits(t)
    for op in ('<<', '>>'):
        add = _marking(add, 'shr' if op == '>>' and t in ('c', 'i') else None)
        # each kind as the shifted value, the count a constant or a variable
        for j, k in enumerate(KINDS):
            a = rand_value(rng, t)
            cnt = rng.randint(1, n - 1)
            c = add()
            ea, _ = c.place(k, 'a', t, a)
            kb = 'const' if j % 2 == 0 else 'glob'
            eb, _ = c.place(kb, 'b', 'uc', cnt)
            rt, rv = binop(op, t, a, 'uc', cnt)
            r = c.result(rt)
            c.body.append(f'{r} = {ea} {op} {eb};')
            c.expect(r, rt, rv)
        # each kind as the count (unsigned char, and an int count once)
        for j, k in enumerate(KINDS + ['glob']):
            a = rand_value(rng, t)
            cnt = rng.randint(1, n - 1)
            ct = 'uc' if j < len(KINDS) else 'i'
            c = add()
            ea, _ = c.place('glob' if j % 2 else 'loc', 'a', t, a)
            eb, _ = c.place(k, 'b', ct, cnt)
            rt, rv = binop(op, t, a, ct, cnt)
            r = c.result(rt)
            c.body.append(f'{r} = {ea} {op} {eb};')
            c.expect(r, rt, rv)


def compare_values(rng, t, j):
    a = rand_value(rng, t)
    m = j % 3
    if m == 0:
        return a, a
    b = rand_value(rng, t)
    return a, b


def gen_compare(add, rng, t):
    for oi, op in enumerate(['==', '!=', '<', '>', '<=', '>=']):
        for j, (ka, kb) in enumerate(rotations([1 + oi])):
            a, b = compare_values(rng, t, j)
            c = add()
            ea, _ = c.place(ka, 'a', t, a)
            eb, _ = c.place(kb, 'b', t, b)
            rt, rv = binop(op, t, a, t, b)
            if j % 2 == 0:
                r = c.result(rt)
                c.body.append(f'{r} = {ea} {op} {eb};')
                c.expect(r, rt, rv)
            else:
                c.body.append(f'if ({ea} {op} {eb}) {{ if ({1 - rv}) return 1; }} else {{ if ({rv}) return 1; }}')


def truth_value(rng, t, want):
    if not want:
        return 0.0 if t == 'f' else 0
    if t == 'f':
        return rng.choice([0.5, -2.0, 0.25])
    cands = [1, 0x40]
    if bits(t) >= 16:
        cands += [0x100, 0x8000 if not TYPES[t][2] or bits(t) == 32 else -0x100]
    if bits(t) == 32:
        cands += [0x10000, 0x1000000]
    return wrap(t, rng.choice(cands))


def gen_logical(add, rng, t):
    for oi, op in enumerate(['&&', '||']):
        for j, (ka, kb) in enumerate(rotations([2 + oi])):
            a = truth_value(rng, t, j % 4 in (1, 3))
            b = truth_value(rng, t, j % 4 in (2, 3))
            c = add()
            ea, _ = c.place(ka, 'a', t, a)
            eb, _ = c.place(kb, 'b', t, b)
            rv = binop(op, t, a, t, b)[1]
            if j % 2 == 0:
                r = c.result('uc')
                c.body.append(f'{r} = {ea} {op} {eb};')
                c.expect(r, 'uc', rv)
            else:
                c.body.append(f'if ({ea} {op} {eb}) {{ if ({1 - rv}) return 1; }} else {{ if ({rv}) return 1; }}')
    for j, k in enumerate(KINDS + KINDS[::2]):
        a = truth_value(rng, t, j % 3 != 0)
        c = add()
        ea, _ = c.place(k, 'a', t, a)
        rv = int(a == 0)
        if j < len(KINDS):
            r = c.result('uc')
            c.body.append(f'{r} = !{ea};')
            c.expect(r, 'uc', rv)
        else:
            c.body.append(f'if (!{ea}) {{ if ({1 - rv}) return 1; }} else {{ if ({rv}) return 1; }}')


ASSIGN_OPS_INT = ['=', '+=', '-=', '*=', '/=', '%=', '&=', '|=', '^=', '<<=', '>>=']
ASSIGN_OPS_FLOAT = ['=', '+=', '-=', '*=', '/=']


def gen_assign(add, rng, t):
    ops = ASSIGN_OPS_FLOAT if t == 'f' else ASSIGN_OPS_INT
    for oi, op in enumerate(ops):
        for j in range(len(KINDS)):
            kd = LVALUES[j % len(LVALUES)]
            ks = KINDS[(j + oi) % len(KINDS)]
            st = t
            if op == '=' and j % 3 == 2:
                st = ORDER[(ORDER.index(t) + 1 + j) % len(ORDER)]  # a conversion on the way
            if op in ('<<=', '>>='):
                st = 'uc'
            while True:
                d = rand_value(rng, t)
                s = rand_value(rng, st)
                if op in ('<<=', '>>='):
                    s = rng.randint(1, bits(t) - 1)
                if op in ('/=', '%=') and (s == 0 or (TYPES[t][2] and s == -1)):
                    continue
                if st == 'f' and t != 'f':
                    s = float(rng.randint(-100, 100)) + 0.75 if TYPES[t][2] else float(rng.randint(0, 200)) + 0.5
                if t == 'f' and st != 'f':
                    s = wrap(st, rng.randint(-1000, 1000))
                break
            if op == '=':
                rv = conv(s, st, t)
            else:
                rt, x = binop(op[:-1], t, d, st, s)
                rv = conv(x, rt, t)
            c = add()
            ed, back = c.place(kd, 'a', t, d)
            es, _ = c.place(ks, 'b', st, s)
            if op == '>>=' and t in ('c', 'i'):
                c.mark('shr')
            if t == 'f' and ks == 'call' and op != '=':
                c.mark('fcall')
            if st == 'f' and t != 'f' and ks == 'call':
                c.mark('ftoi')
            if j % 2 and bits(t) == 32 and kd in ('loc', 'par'):
                c.mark('asg32')
            if j % 2 == 0:
                c.body.append(f'{ed} {op} {es};')
            else:
                r = c.result(t)
                c.body.append(f'{r} = ({ed} {op} {es});')
                c.expect(r, t, rv)
            c.expect(back, t, rv)


def gen_incdec(add, rng, t):
    for oi, (pre, op) in enumerate([(True, '++'), (False, '++'), (True, '--'), (False, '--')]):
        for j, kd in enumerate(LVALUES + LVALUES):
            d = rand_value(rng, t)
            if t == 'f':
                d = rng.choice(FLOATS)
            new = wrap(t, d + 1) if op == '++' else wrap(t, d - 1)
            if t == 'f':
                new = f32(d + 1 if op == '++' else d - 1)
            c = add()
            ed, back = c.place(kd, 'a', t, d)
            e = f'{op}{ed}' if pre else f'{ed}{op}'
            if j < len(LVALUES) and t in ('l', 'ul'):
                c.mark('inc32')
            if j < len(LVALUES):
                r = c.result(t)
                c.body.append(f'{r} = {e};')
                c.expect(r, t, new if pre else d)
            else:
                c.body.append(f'{e};')
            c.expect(back, t, new)


def cast_value(rng, t, t2):
    if t == 'f':
        if t2 == 'f':
            return rng.choice(FLOATS)
        n = bits(t2)
        if TYPES[t2][2]:
            lo, hi = -(1 << (n - 1)) + 1, (1 << (n - 1)) - 1
        else:
            lo, hi = 0, (1 << n) - 1
        lo, hi = max(lo, -(1 << 23)), min(hi, 1 << 23)
        return float(rng.randint(lo, hi - 1)) + rng.choice([0.0, 0.5, 0.75])
    return rand_value(rng, t)


def gen_cast(add, rng, t):
    for ti, t2 in enumerate([x for x in ORDER if x != t]):
        for j, k in enumerate(KINDS):
            if (j + ti) % 2:
                continue
            a = cast_value(rng, t, t2)
            rv = conv(a, t, t2)
            c = add()
            ea, _ = c.place(k, 'a', t, a)
            if t == 'f' and t2 != 'f' and k == 'call':
                c.mark('ftoi')
            r = c.result(t2)
            if j % 4 < 2:
                c.body.append(f'{r} = ({cname(t2)}){ea};')
            else:
                c.body.append(f'{r} = {ea};')
            c.expect(r, t2, rv)


def gen_cond(add, rng, t):
    for j, (ka, kb) in enumerate(rotations([1])):
        kc = KINDS[(j * 7) % len(KINDS)]
        want = j % 2 == 0
        cv = truth_value(rng, t, want)
        a, b = rand_value(rng, t), rand_value(rng, t)
        c = add()
        ec, _ = c.place(kc, 'c', t, cv)
        ea, _ = c.place(ka, 'a', t, a)
        eb, _ = c.place(kb, 'b', t, b)
        r = c.result(t)
        cond = ec if j % 4 < 2 else f'{ec} != {lit(t, b if t != "f" else 0.0)}'
        cond_v = (cv != 0) if j % 4 < 2 else (cv != (b if t != 'f' else 0.0))
        c.body.append(f'{r} = {cond} ? {ea} : {eb};')
        c.expect(r, t, a if cond_v else b)
    # options of two types: the result has their common type
    for j, t2 in enumerate([x for x in ORDER if x != t] * 2):
        want = j % 2 == 0
        a = rand_value(rng, t) if t != 'f' else rng.choice(FLOATS)
        b = rand_value(rng, t2) if t2 != 'f' else rng.choice(FLOATS)
        if 'f' in (t, t2):
            a = a if t == 'f' else wrap(t, rng.randint(-100, 100))
            b = b if t2 == 'f' else wrap(t2, rng.randint(-100, 100))
        ct = common(t, t2)
        c = add()
        ea, _ = c.place(KINDS[(j + 1) % len(KINDS)], 'a', t, a)
        eb, _ = c.place(KINDS[(j + 5) % len(KINDS)], 'b', t2, b)
        ec, _ = c.place('glob', 'c', 'uc', 1 if want else 0)
        r = c.result(ct)
        c.body.append(f'{r} = {ec} ? {ea} : {eb};')
        c.expect(r, ct, conv(a, t, ct) if want else conv(b, t2, ct))


def gen_mixed(add, rng, t):
    """Operands of two types: the usual conversion picks the operation."""
    ops = ['+', '-', '*', '/', '<', '==', '&', '>>']
    for j, t2 in enumerate([x for x in ORDER if x != t]):
        for oi, op in enumerate(ops):
            if op in ('&', '>>') and 'f' in (t, t2):
                continue
            while True:
                a, b = rand_value(rng, t), rand_value(rng, t2)
                if op == '>>':
                    b = rng.randint(1, bits(t) - 1)
                    if t2 in ('l', 'ul', 'i', 'ui') and False:
                        pass
                ct = common(t, t2)
                if op == '/' and (conv(b, t2, ct) == 0 or conv(b, t2, ct) == -1):
                    continue
                break
            ka = KINDS[(j + oi) % len(KINDS)]
            kb = KINDS[(j + 2 * oi + 3) % len(KINDS)]
            c = add()
            ea, _ = c.place(ka, 'a', t, a)
            eb, _ = c.place(kb, 'b', t2, b)
            rt, rv = binop(op, t, a, t2, b)
            if op == '>>' and t in ('c', 'i'):
                c.mark('shr')
            if rt == 'f' and kb == 'call' and op in '+-*/':
                c.mark('fcall')
            r = c.result(rt)
            c.body.append(f'{r} = {ea} {op} {eb};')
            c.expect(r, rt, rv)


# Pointer kinds: (key, element type, qualifiers of the element, what).
PKINDS = [('n', 'i', 'near', 'near RAM'), ('f', 'i', 'far', 'far RAM'),
          ('w', 'i', 'rom', 'ROM words'), ('b', 'uc', 'rom', 'ROM bytes')]
PPLACES = ['glob', 'loc', 'par', 'mem', 'call', 'arr']


def gen_ptr(add, rng, pk):
    """Pointer arithmetic, steps, differences and comparisons on one pointer
    kind, the pointer taken from each kind of place."""
    key, et, qual, _ = PKINDS[[k[0] for k in PKINDS].index(pk)]
    E = cname(et)
    PT = f'{qual} {E} *'
    vals = [10 + 7 * j for j in range(8)]
    init = ', '.join(str(v) for v in vals)

    def setup(c):
        P = c.prog
        P.decl(f'{qual} {E} el_{key}[8] = {{{init}}};' if qual == 'rom' else f'{qual} {E} el_{key}[8];')
        if qual != 'rom':
            P.func(f'void fill_{key}(void)\n{{\n    unsigned char j;\n    for (j = 0; j < 8; j++) el_{key}[j] = {vals[0]} + 7 * j;\n}}\n')
            c.setup.append(f'fill_{key}();')

    def pplace(c, kind, slot, k0):
        """A pointer to element k0 from a kind of place; (expr, lvalue or None)."""
        P = c.prog
        v = f'&el_{key}[{k0}]'
        if kind == 'glob':
            P.decl(f'{PT}gp{slot}_{key};')
            c.setup.append(f'gp{slot}_{key} = {v};')
            return f'gp{slot}_{key}', f'gp{slot}_{key}'
        if kind == 'loc':
            c.locals.append(f'{PT}lp{slot};')
            c.setup.append(f'lp{slot} = {v};')
            return f'lp{slot}', f'lp{slot}'
        if kind == 'par':
            c.params.append((PT.strip(), f'pp{slot}', v))
            return f'pp{slot}', f'pp{slot}'
        if kind == 'mem':
            P.decl(f'struct sp_{key} {{ unsigned char pad; {PT}m; }};', first=True)
            P.decl(f'struct sp_{key} sp{slot}_{key};')
            c.setup.append(f'sp{slot}_{key}.m = {v};')
            return f'sp{slot}_{key}.m', f'sp{slot}_{key}.m'
        if kind == 'call':
            P.func(f'{PT}pid_{key}({PT}x)\n{{\n    return x;\n}}\n')
            return f'pid_{key}({v})', None
        if kind == 'arr':
            P.decl(f'{PT}ap{slot}_{key}[3];')
            P.decl(f'unsigned char i{slot};')
            c.setup.append(f'i{slot} = 2;')
            c.setup.append(f'ap{slot}_{key}[2] = {v};')
            return f'ap{slot}_{key}[i{slot}]', f'ap{slot}_{key}[2]'
        raise ValueError(kind)

    for j, kind in enumerate(PPLACES):
        k0 = 2 + j % 3
        # reads at an offset: variable and constant index, + and -, p[i]
        for fi, form in enumerate(('*(@ + #)', '*(@ + 2)', '@[#]', '*(@ - 1)', '*(# + @)')):
            i = 1 + (j + fi) % 3
            c = add()
            setup(c)
            ep, _ = pplace(c, kind, 'a', k0)
            ei, _ = c.place('glob' if (j + fi) % 2 else 'loc', 'b', 'uc', i)
            off = [i, 2, i, -1, i][fi]
            r = c.result(et)
            c.body.append(f'{r} = {form.replace("#", ei).replace("@", ep)};')
            c.expect(r, et, vals[k0 + off])
        # difference of two pointers, in elements
        c = add()
        setup(c)
        ep, _ = pplace(c, kind, 'a', k0)
        eq, _ = pplace(c, PPLACES[(j + 1) % len(PPLACES)], 'b', 7)
        c.locals.append('int d;')
        c.body.append(f'd = {eq} - {ep};')
        c.expect('d', 'i', 7 - k0)
        # comparisons
        for op in ('==', '!=', '<', '>', '<=', '>='):
            c = add()
            setup(c)
            k1 = k0 + (j + len(op)) % 3 - 1
            ep, _ = pplace(c, kind, 'a', k0)
            eq, _ = pplace(c, PPLACES[(j + 2) % len(PPLACES)], 'b', k1)
            rv = binop(op, 'i', k0, 'i', k1)[1]
            if key == 'b' and op not in ('==', '!='):
                c.mark('romcmp')
            c.body.append(f'if ({ep} {op} {eq}) {{ if ({1 - rv}) return 1; }} else {{ if ({rv}) return 1; }}')
        # truth value and comparison with the null pointer
        c = add()
        setup(c)
        ep, _ = pplace(c, kind, 'a', k0)
        c.body.append(f'if (!{ep}) return 1;')
        c.body.append(f'if ({ep} == 0) return 1;')
        # steps, value used and unused, and compound steps
        if kind == 'call':
            continue
        for form in ('@++', '++@', '@--', '--@', '@ += #', '@ -= #'):
            for used in (True, False):
                c = add()
                setup(c)
                ep, back = pplace(c, kind, 'a', k0)
                i = 2
                e = form.replace('@', ep)
                if '#' in form:
                    ei, _ = c.place('const' if used else 'glob', 'b', 'uc', i)
                    e = e.replace('#', ei)
                step = {'@++': 1, '++@': 1, '@--': -1, '--@': -1, '@ += #': i, '@ -= #': -i}[form]
                if used:
                    c.locals.append(f'{PT}q;')
                    c.body.append(f'q = {e};')
                    got = k0 if form in ('@++', '@--') else k0 + step
                    c.expect('*q', et, vals[got])
                else:
                    c.body.append(f'{e};')
                c.expect(f'*{back}', et, vals[k0 + step])


GROUPS = [
    ('arith', 'arithmetic + - * / % (and unary - of float)', lambda add, rng, t: (
        gen_binary(add, rng, t, ['+', '-', '*', '/'] if t == 'f' else ['+', '-', '*', '/', '%'], [1]),
        t == 'f' and gen_unary(add, rng, t))),
    ('bits', 'bitwise & | ^, unary ~ and -', lambda add, rng, t: (
        gen_binary(add, rng, t, ['&', '|', '^'], [2]), gen_unary(add, rng, t))),
    ('shift', 'shifts << >> by constant and variable counts', gen_shift),
    ('cmp', 'comparisons as values and as branch conditions', gen_compare),
    ('logic', 'logical && || ! as values and as branch conditions', gen_logical),
    ('assign', 'assignment = and compound op= into each kind of place', gen_assign),
    ('incdec', '++ and --, prefix and postfix, value used and unused', gen_incdec),
    ('cast', 'conversions to every other type, by cast and by assignment', gen_cast),
    ('cond', 'the conditional operator ?:', gen_cond),
    ('mixed', 'operands of two types', gen_mixed),
]

# Checks per program: fewer for the wide types, whose checks are longer and
# whose static locals take more room.
CAP = {'c': 48, 'uc': 48, 'i': 36, 'ui': 36, 'l': 20, 'ul': 20, 'f': 20}


def programs():
    progs = {}
    known = {}
    for gname, what, fn in GROUPS:
        for t in ORDER:
            if t == 'f' and gname in ('shift', 'bits'):
                continue
            rng = random.Random(f'{gname}-{t}')
            checks = []
            dummy = Program('', '')

            def add():
                c = dummy.new_check()
                checks.append(c)
                return c
            fn(add, rng, t)
            for c in checks:
                if c.known:
                    known.setdefault((c.known, t), []).append(c)
            checks = [c for c in checks if not c.known]
            cap = CAP[t] * 2 // 3 if gname == 'cond' else CAP[t]  # three operands each
            parts = [checks[i:i + cap] for i in range(0, len(checks), cap)]
            for pi, part in enumerate(parts):
                name = f'cv_{gname}_{t}' + (f'{pi + 1}' if len(parts) > 1 else '')
                progs[name] = (f'{what}, {cname(t)} operands', part)
    for pk, _, _, what in PKINDS:
        rng = random.Random(f'ptr-{pk}')
        checks = []
        dummy = Program('', '')

        def addp():
            c = dummy.new_check()
            checks.append(c)
            return c
        gen_ptr(addp, rng, pk)
        for c in checks:
            if c.known:
                known.setdefault((c.known, 'p' + pk), []).append(c)
        checks = [c for c in checks if not c.known]
        parts = [checks[i:i + 40] for i in range(0, len(checks), 40)]
        for pi, part in enumerate(parts):
            progs[f'cv_ptr_{pk}' + (f'{pi + 1}' if len(parts) > 1 else '')] = (
                f'pointers to {what}: offsets, differences, comparisons and steps', part)
    for (key, t), checks in sorted(known.items()):
        cap = CAP.get(t, 40)
        parts = [checks[i:i + cap] for i in range(0, len(checks), cap)]
        for pi, part in enumerate(parts):
            name = f'cv_open_{key}_{t}' + (f'{pi + 1}' if len(parts) > 1 else '')
            what = 'pointer' if t.startswith('p') else f'{cname(t)} operands'
            progs[name] = (f'{KNOWN[key]}, {what} (a fault being mended)', part)
    return progs


def render(name, what, checks):
    # The checks were made against a scratch program; make them again into
    # their own one so that each program declares only what it uses.
    p = Program(name, what)
    for c in checks:
        c2 = p.new_check()
        c2.params, c2.locals, c2.setup, c2.body = c.params, c.locals, c.setup, c.body
    # declarations: collect from the scratch program in order, keep those used
    text_all = '\n'.join(c.text() for c in p.checks)
    srcs = []
    for c in checks:
        if c.prog not in srcs:
            srcs.append(c.prog)
    decls = [d for src in srcs for d in src.decls]
    neardecls = [d for src in srcs for d in src.neardecls]
    for src in srcs:
        for d in src.firsts:
            tag = d.split('{')[0].split()[-1]
            if tag in text_all or any(tag in x for x in decls + neardecls if _used(x, text_all)):
                p.decl(d, first=True)
    for d in decls:
        if _used(d, text_all):
            p.decl(d)
    for d in neardecls:
        if _used(d, text_all):
            p.decl(d, near=True)
    for src in srcs:
        for f in src.funcs:
            fname = f.split('(')[0].split()[-1].lstrip('*')
            if fname + '(' in text_all:
                p.func(f)
    return p.text()


def _used(decl, text):
    import re
    name = re.sub(r'\[.*', '', decl.split('=')[0]).replace(';', '').split()[-1].lstrip('*')
    return re.search(r'\b' + re.escape(name) + r'\b', text) is not None


def main():
    progs = programs()
    if len(sys.argv) == 2 and sys.argv[1] == '--list':
        print('\n'.join(progs))
    elif len(sys.argv) == 3 and sys.argv[1] == '--write':
        for name, (what, checks) in progs.items():
            with open(f'{sys.argv[2]}/{name}.c', 'w') as f:
                f.write(render(name, what, checks))
    elif len(sys.argv) == 2 and sys.argv[1] in progs:
        what, checks = progs[sys.argv[1]]
        sys.stdout.write(render(sys.argv[1], what, checks))
    else:
        sys.stderr.write('usage: gen-coverage.py --list | --write DIR | NAME\n')
        sys.exit(2)


main()
