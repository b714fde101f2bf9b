#!/usr/bin/env python3
"""Whole-program fuzzer with an oracle of its own.

Each round builds a random program as a tree (globals, locals and local
arrays, static and automatic; the eight integer types and float; structures
and arrays of them; near, far and default RAM pointers and ROM tables read
through pointers; while/do/for with break and continue; switch, dense and
sparse, with fall-through; ?:, && and || with side effects; compound
assignments and ++/--; shifts by variable counts; casts between all widths;
calls with arguments and results of every width, nested calls, recursion and
function pointers).  The interpreter below runs the tree by this dialect's
rules, not by the compiler's code:
- no integer promotion: of two operands, the one whose type comes first in
  signed char, unsigned char, int, short, unsigned, unsigned short, long,
  unsigned long, float is converted to the other's type;
- a constant has the smallest type that holds its value (0-127 signed char,
  128-255 unsigned char, ..., suffixes U and L as usual); minus on a literal
  without suffixes gives the negative constant, typed the same way by its
  value (-163 is an int, -0x99c9 a long), and minus on anything else keeps
  its operand's type;
- relational results are signed char, equality, !, && and || unsigned char;
  a shift has its left operand's type and a count cast to unsigned char;
- x + 0, x - 0, x * 1 and x / 1 with a constant right operand are x itself,
  in x's own type;
- division truncates toward zero, the remainder takes the dividend's sign;
  right shifts of signed values are arithmetic; narrowing keeps the low bits;
- a switch compares its value, in its own type and full width, with the
  case values;
- float is IEEE single precision, rounded to nearest after each operation.
Where the dialect leaves a case open the interpreter does what ISO C does for
the same types, and the generator keeps such cases out of its programs (signed
overflow, division by zero, out-of-range float conversion, unbounded loops,
indices out of range, unsequenced side effects).  A program whose
interpretation meets one of them is rewritten at that node (the operation is
done in the unsigned type of the same width, a divisor becomes a constant,
and so on) and interpreted again.  Two cases whose meaning is not settled
are kept out the same way: minus on a suffixed literal or on a folded constant
expression, and a signed char switch with case values beyond 127.

The program ends with checks of every global against the interpreter's final
values; main returns 0, or the number of the first check that failed.  Each
program is compiled under the option sets (/Ms /Mm /Mc /Ml, /Ol+ /Ol-,
optimisers on and off), linked and run on tavsim; a failed check, an internal
error, a refused program, a link failure or a simulator fault is a finding,
except under /Ol- the linker finding too little room for the software stack
in bank 0, or a failed run whose trace shows the software stack pointer
pushed past the stack section the linker gave it: that known open fault
(automatic locals running out of stack room) is counted per option set
apart from the findings.
Each finding is reduced (statements dropped, expressions replaced by
constants or by their operands, loops and branches flattened, the
interpreter giving the expected values again each time) while the same kind
of failure persists under the same option set, and written to --out.

Usage:
  progfuzz.py --tavcc T --tavlink L --tavsim S [--seconds N | --rounds N]
              [--seed N] [--out DIR] [--sets GLOB,...] [--without F,...]
              [--no-reduce | --max-reduce N] [--verbose]
  progfuzz.py --tavcc T --tavlink L --tavsim S --check FILE [--sets ...]
                                                  run one finding
  progfuzz.py --emit SEED [--without F,...]       print one program
  progfuzz.py --list                              the features
Exit status 0 when nothing was found, 1 otherwise.
"""
import argparse
import copy
import fnmatch
import math
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

# ---------------------------------------------------------------- types


class Arith:
    def __init__(self, spell, rank, bits, signed, isfloat=False):
        self.spell, self.rank, self.bits, self.signed, self.isfloat = spell, rank, bits, signed, isfloat

    def __repr__(self):
        return self.spell

    def __deepcopy__(self, memo):
        return self

    def c(self):
        return self.spell


SCHAR = Arith("signed char", 1, 8, True)
UCHAR = Arith("unsigned char", 2, 8, False)
INT = Arith("int", 3, 16, True)
SHORT = Arith("short", 4, 16, True)
UINT = Arith("unsigned int", 5, 16, False)
USHORT = Arith("unsigned short", 6, 16, False)
LONG = Arith("long", 7, 32, True)
ULONG = Arith("unsigned long", 8, 32, False)
FLOAT = Arith("float", 9, 32, True, True)
INTS = [SCHAR, UCHAR, INT, SHORT, UINT, USHORT, LONG, ULONG]
ARITH = INTS + [FLOAT]
UNSIGNED_OF = {8: UCHAR, 16: UINT, 32: ULONG}


class StructT:
    def __init__(self, name, fields):
        self.name, self.fields = name, fields          # [(name, Arith)]

    def c(self):
        return "struct " + self.name

    def size(self):
        return sum(t.bits // 8 for _, t in self.fields)


class Ptr:
    """A pointer to `elem` (Arith or StructT) in `space`: '' (the model's
    default RAM range), 'near', 'far' or 'rom'.  `n` is the length of the
    arrays it may point into (always at their first element)."""

    def __init__(self, elem, space, n):
        self.elem, self.space, self.n = elem, space, n

    def key(self):
        return (id(self.elem) if isinstance(self.elem, StructT) else self.elem.spell, self.space, self.n)

    def decl(self, name):
        q = self.space + " " if self.space else ""
        return "%s%s *%s" % (q, self.elem.c(), name)


class FuncT:
    def __init__(self, ret, params):
        self.ret, self.params = ret, params             # Arith, [Arith]

    def key(self):
        return (self.ret.spell, tuple(p.spell for p in self.params))


def is_arith(t):
    return isinstance(t, Arith)


def wrap(v, t):
    if t.isfloat:
        return f32(v)
    v &= (1 << t.bits) - 1
    if t.signed and v >> (t.bits - 1):
        v -= 1 << t.bits
    return v


def f32(x):
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def in_range(v, t):
    if t.signed:
        return -(1 << (t.bits - 1)) <= v < (1 << (t.bits - 1))
    return 0 <= v < (1 << t.bits)


class UB(Exception):
    def __init__(self, node, why):
        super().__init__(why)
        self.node, self.why = node, why


class Budget(Exception):
    pass


def convert(v, src, dst, node=None):
    """Value v of type src as type dst."""
    if dst.isfloat:
        return f32(float(v)) if not src.isfloat else v
    if src.isfloat:
        if math.isnan(v) or math.isinf(v):
            raise UB(node, "float to int of %r" % v)
        t = int(v)                       # truncation toward zero
        if not in_range(t, dst):
            raise UB(node, "float %r out of range of %s" % (v, dst))
        return t
    return wrap(v, dst)


def common(a, b):
    return a if a.rank >= b.rank else b


def literal_type(value, unsigned, long_):
    if value <= 127:
        t = UCHAR if unsigned else SCHAR
    elif value <= 255:
        t = UCHAR
    elif value <= 32767:
        t = UINT if unsigned else INT
    elif value <= 65535:
        t = UINT
    elif value <= 2147483647:
        t = ULONG if unsigned else LONG
    else:
        t = ULONG
    if long_:
        t = ULONG if unsigned else LONG
    return t


def negative_literal_type(v):
    """The type of a negative constant: the smallest that holds it."""
    if v >= -128:
        return SCHAR
    if v >= -32768:
        return INT
    if v >= -(1 << 31):
        return LONG
    return None


def is_plain_literal(e):
    """An integer literal without suffixes (minus on it makes a constant)."""
    return type(e) is Const and not e.type.isfloat and not re.search(r"[uUlL]$", e.text)


def minus_type(e):
    """The type of -e.  None where the generator keeps minus away: a suffixed
    literal or a folded constant expression (whether minus on them makes a
    new constant or keeps the operand's type is not settled), and a literal
    whose negative no type holds."""
    if is_plain_literal(e):
        return negative_literal_type(-e.value) if e.value else e.type
    if is_const(e) and not e.type.isfloat:
        return None
    return e.type

# ---------------------------------------------------------------- the tree


class Node:
    def become(self, other):
        self.__class__ = other.__class__
        self.__dict__ = dict(other.__dict__)


class Const(Node):       # a source literal, or a float literal
    def __init__(self, text, type, value):
        self.text, self.type, self.value = text, type, value


class Var(Node):         # a scalar, array, structure or pointer object
    def __init__(self, sym):
        self.sym, self.type = sym, sym.type


class Index(Node):       # base[idx]: base an array variable or a pointer expression
    def __init__(self, base, idx, type):
        self.base, self.idx, self.type = base, idx, type


class Member(Node):      # base.f (base an lvalue of structure type) or base->f
    def __init__(self, base, field, arrow, type):
        self.base, self.field, self.arrow, self.type = base, field, arrow, type


class Deref(Node):
    def __init__(self, ptr, type):
        self.ptr, self.type = ptr, type


class Decay(Node):       # an array variable used as a pointer (arr or &arr[0])
    def __init__(self, var, type, spelled_amp):
        self.var, self.type, self.amp = var, type, spelled_amp


class PtrAdd(Node):      # ptr + idx
    def __init__(self, ptr, idx, type):
        self.ptr, self.idx, self.type = ptr, idx, type


class PtrDiff(Node):     # (ptr + idx) - ptr
    def __init__(self, a, b, type):
        self.a, self.b, self.type = a, b, type


class PtrCmp(Node):
    def __init__(self, op, a, b, type):
        self.op, self.a, self.b, self.type = op, a, b, type


class Bin(Node):
    def __init__(self, op, l, r, type):
        self.op, self.l, self.r, self.type = op, l, r, type


class Un(Node):          # - ~ !
    def __init__(self, op, e, type):
        self.op, self.e, self.type = op, e, type


class Cast(Node):
    def __init__(self, type, e):
        self.type, self.e = type, e


class Cond(Node):
    def __init__(self, c, a, b, type):
        self.c, self.a, self.b, self.type = c, a, b, type


class Logic(Node):       # && ||
    def __init__(self, op, l, r):
        self.op, self.l, self.r, self.type = op, l, r, UCHAR


class IncDec(Node):
    def __init__(self, op, pre, lv):
        self.op, self.pre, self.lv, self.type = op, pre, lv, lv.type


class Assign(Node):      # op '=' or a compound operator; also an expression
    def __init__(self, op, lv, rv):
        self.op, self.lv, self.rv, self.type = op, lv, rv, lv.type


class Call(Node):
    def __init__(self, fn, args, type):
        self.fn, self.args, self.type = fn, args, type


class CallPtr(Node):
    def __init__(self, fp, args, type, star):
        self.fp, self.args, self.type, self.star = fp, args, type, star


class FnAddr(Node):      # a function's name as a value
    def __init__(self, fn):
        self.fn, self.type = fn, None


# statements
class ExprS(Node):
    def __init__(self, e):
        self.e = e


class If(Node):
    def __init__(self, c, then, els):
        self.c, self.then, self.els = c, then, els


class Loop(Node):        # kind: while, do, for; counter: a local char reserved for it
    def __init__(self, kind, ctr, count, body):
        self.kind, self.ctr, self.count, self.body = kind, ctr, count, body


class Switch(Node):
    def __init__(self, e, cases, default):
        self.e, self.cases, self.default = e, cases, default   # cases: [[values, body]]


class Break(Node):
    pass


class Continue(Node):
    pass


class Return(Node):
    def __init__(self, e):
        self.e = e


class Sym:
    def __init__(self, name, type, kind, n=0, init=None, space="", static=False):
        # kind: scalar, array, struct, sarray, ptr, fptr, rom
        self.name, self.type, self.kind, self.n, self.init = name, type, kind, n, init
        self.space, self.static = space, static


class Func:
    def __init__(self, name, ret, params, pure):
        self.name, self.ret, self.params, self.pure = name, ret, params, pure
        self.locals = []        # Syms
        self.body = []
        self.recursive = False

    def ftype(self):
        return FuncT(self.ret, [p.type for p in self.params])


class Program:
    def __init__(self):
        self.structs, self.globals, self.funcs, self.main = [], [], [], None
        self.counters = []
        self.olminus_only = False

# ---------------------------------------------------------------- interpreter


class Box:
    __slots__ = ("v",)

    def __init__(self, v):
        self.v = v


class PVal:
    """A pointer value: the cells of an array and an element index."""
    __slots__ = ("cells", "i")

    def __init__(self, cells, i):
        self.cells, self.i = cells, i

    def __eq__(self, o):
        return isinstance(o, PVal) and self.cells is o.cells and self.i == o.i


class Ret(Exception):
    def __init__(self, v):
        self.v = v


class BreakX(Exception):
    pass


class ContX(Exception):
    pass


def zero(t):
    return 0.0 if is_arith(t) and t.isfloat else 0


def make_cells(sym):
    if sym.kind in ("scalar", "ptr", "fptr"):
        return Box(sym.init if sym.init is not None else (zero(sym.type) if sym.kind == "scalar" else None))
    if sym.kind in ("array", "rom"):
        init = sym.init or [zero(sym.type)] * sym.n
        return [Box(v) for v in init]
    if sym.kind == "struct":
        return {f: Box(zero(t)) for f, t in sym.type.fields}
    if sym.kind == "sarray":
        return [{f: Box(zero(t)) for f, t in sym.type.fields} for _ in range(sym.n)]
    raise ValueError(sym.kind)


class Interp:
    def __init__(self, prog, steps=200000, depth=12):
        self.p, self.steps, self.maxdepth = prog, steps, depth
        self.env = {}                 # id(sym) -> cells, globals and statics
        for s in prog.globals + prog.counters:
            self.env[id(s)] = make_cells(s)
        for f in prog.funcs + [prog.main]:
            for s in f.locals:
                if s.static:
                    self.env[id(s)] = make_cells(s)
        self.frames = []
        self.depth = 0

    def tick(self):
        self.steps -= 1
        if self.steps < 0:
            raise Budget()

    def cells(self, sym):
        if id(sym) in self.env:
            return self.env[id(sym)]
        return self.frames[-1][id(sym)]

    def run(self):
        self.call(self.p.main, [])

    # calls
    def call(self, f, args):
        self.depth += 1
        if self.depth > self.maxdepth:
            raise Budget()
        frame = {}
        for p, v in zip(f.params, args):
            frame[id(p)] = Box(v)
        self.frames.append(frame)
        for s in f.locals:
            if not s.static:
                frame[id(s)] = make_cells(s)
        try:
            self.block(f.body)
            r = None
        except Ret as r_:
            r = r_.v
        self.frames.pop()
        self.depth -= 1
        return r

    # statements
    def block(self, stmts):
        for s in stmts:
            self.stmt(s)

    def stmt(self, s):
        self.tick()
        k = type(s)
        if k is ExprS:
            self.ev(s.e)
        elif k is If:
            if self.truth(s.c):
                self.block(s.then)
            else:
                self.block(s.els)
        elif k is Loop:
            box = self.cells(s.ctr)
            if s.kind == "for":
                box.v = 0
                while box.v < s.count:
                    self.tick()
                    try:
                        self.block(s.body)
                    except ContX:
                        pass
                    except BreakX:
                        break
                    box.v += 1
            elif s.kind == "while":        # c = count; while (c-- != 0) body
                box.v = s.count
                while True:
                    self.tick()
                    old = box.v
                    box.v = wrap(old - 1, s.ctr.type)
                    if old == 0:
                        break
                    try:
                        self.block(s.body)
                    except ContX:
                        pass
                    except BreakX:
                        break
            else:                          # c = count; do body while (--c != 0);
                box.v = s.count
                while True:
                    self.tick()
                    try:
                        self.block(s.body)
                    except ContX:
                        pass
                    except BreakX:
                        break
                    box.v = wrap(box.v - 1, s.ctr.type)
                    if box.v == 0:
                        break
        elif k is Switch:
            v = self.conv(s.e, s.e.type)
            start = None
            for i, (vals, _) in enumerate(s.cases):
                if v in vals:
                    start = i
            if start is None and s.default is not None:
                start = s.default
            if start is not None:
                try:
                    for vals, body in s.cases[start:]:
                        self.block(body)
                except BreakX:
                    pass
        elif k is Break:
            raise BreakX()
        elif k is Continue:
            raise ContX()
        elif k is Return:
            f = self.curfunc
            raise Ret(None if s.e is None else self.conv(s.e, s.fret))
        else:
            raise ValueError(k)

    def truth(self, e):
        v = self.ev(e)
        if isinstance(v, PVal):
            return True
        return v != 0

    def conv(self, e, t):
        return convert(self.ev(e), e.type, t, e)

    # lvalues: a Box
    def lv(self, e):
        k = type(e)
        if k is Var:
            return self.cells(e.sym)
        if k is Index:
            p = self.ptrval(e.base)
            i = self.ev(e.idx)
            return self.elem(p, i, e)
        if k is Deref:
            return self.elem(self.ev(e.ptr), 0, e)
        if k is Member:
            if e.arrow:
                p = self.ev(e.base)
                st = self.elem(p, 0, e)
            else:
                st = self.structcells(e.base)
            return st[e.field]
        raise ValueError(k)

    def structcells(self, e):
        if type(e) is Var:
            return self.cells(e.sym)
        if type(e) is Index:
            return self.elem(self.ptrval(e.base), self.ev(e.idx), e)
        raise ValueError(type(e))

    def elem(self, p, i, node):
        j = p.i + i
        if not 0 <= j < len(p.cells):
            raise UB(node, "index %d out of range" % j)
        return p.cells[j]

    def ptrval(self, base):
        if type(base) is Var and base.sym.kind in ("array", "rom", "sarray"):
            return PVal(self.cells(base.sym), 0)
        return self.ev(base)

    # rvalues
    def ev(self, e):
        v = self._ev(e)
        if type(v) in (int, float):
            e.lastval = v             # the reducer may put the value in its place
        return v

    def _ev(self, e):
        self.tick()
        k = type(e)
        if k is Const:
            return e.value
        if k in (Var, Index, Deref, Member):
            if k is Var and e.sym.kind in ("array", "rom", "sarray"):
                return PVal(self.cells(e.sym), 0)
            return self.lv(e).v
        if k is Decay:
            return PVal(self.cells(e.var.sym), 0)
        if k is PtrAdd:
            p = self.ev(e.ptr)
            i = self.ev(e.idx)
            j = p.i + i
            if not 0 <= j <= len(p.cells):
                raise UB(e, "pointer out of range")
            return PVal(p.cells, j)
        if k is PtrDiff:
            a, b = self.ev(e.a), self.ev(e.b)
            return wrap(a.i - b.i, e.type)
        if k is PtrCmp:
            a, b = self.ev(e.a), self.ev(e.b)
            if e.op in ("==", "!="):
                r = (a == b) == (e.op == "==")
            else:
                if a.cells is not b.cells:
                    raise UB(e, "relational of unrelated pointers")
                r = {"<": a.i < b.i, ">": a.i > b.i, "<=": a.i <= b.i, ">=": a.i >= b.i}[e.op]
            return int(r)
        if k is Cast:
            return self.conv(e.e, e.type)
        if k is Un:
            if e.op == "!":
                return int(not self.truth(e.e))
            if e.op == "-" and is_plain_literal(e.e):
                return -e.e.value          # a constant typed to hold it
            v = self.conv(e.e, e.type)
            if e.op == "~":
                return wrap(~v, e.type)
            if e.type.isfloat:
                return -v
            r = -v
            if not e.type.signed:
                return wrap(r, e.type)
            if not in_range(r, e.type):
                raise UB(e, "signed overflow in negation")
            return r
        if k is Bin:
            return self.binop(e)
        if k is Logic:
            l = self.truth(e.l)
            if e.op == "&&":
                return int(l and self.truth(e.r))
            return int(l or self.truth(e.r))
        if k is Cond:
            pick = e.a if self.truth(e.c) else e.b
            if not is_arith(e.type):
                return self.ev(pick)
            return self.conv(pick, e.type)
        if k is IncDec:
            box = self.lv(e.lv)
            old = box.v
            t = e.type
            if isinstance(t, Ptr):
                j = old.i + (1 if e.op == "++" else -1)
                if not 0 <= j <= len(old.cells):
                    raise UB(e, "pointer step out of range")
                new = PVal(old.cells, j)
            elif t.isfloat:
                new = f32(old + (1.0 if e.op == "++" else -1.0))
            else:
                new = old + (1 if e.op == "++" else -1)
                if t.signed and not in_range(new, t):
                    raise UB(e, "signed overflow in %s" % e.op)
                new = wrap(new, t)
            box.v = new
            return new if e.pre else old
        if k is Assign:
            if e.op == "=":
                if isinstance(e.type, Ptr) or e.type is None or isinstance(e.type, FuncT):
                    v = self.ev(e.rv)
                else:
                    v = self.conv(e.rv, e.type)
                box = self.lv(e.lv)
                box.v = v
                return v
            # compound: dst = dst op src, with the destination read again
            op = e.op[:-1]
            v = self.arith(op, self.lv(e.lv).v, e.lv.type, self.ev(e.rv), e.rv.type, e.optype, e)
            v = convert(v, e.optype, e.type, e)
            self.lv(e.lv).v = v
            return v
        if k is Call:
            args = [self.conv(a, p.type) for a, p in zip(e.args, e.fn.params)]
            saved = getattr(self, "curfunc", None)
            self.curfunc = e.fn
            r = self.call(e.fn, args)
            self.curfunc = saved
            return r
        if k is CallPtr:
            fn = self.lv(e.fp).v
            if fn is None:
                raise UB(e, "call through a null function pointer")
            args = [self.conv(a, p.type) for a, p in zip(e.args, fn.params)]
            saved = getattr(self, "curfunc", None)
            self.curfunc = fn
            r = self.call(fn, args)
            self.curfunc = saved
            return r
        if k is FnAddr:
            return e.fn
        raise ValueError(k)

    def binop(self, e):
        op = e.op
        if op in ("<<", ">>"):
            v = self.ev(e.l)
            n = convert(self.ev(e.r), e.r.type, UCHAR, e.r)
            if n >= e.type.bits:
                raise UB(e, "shift count %d" % n)
            if op == "<<":
                return wrap(v << n, e.type)
            if e.type.signed:
                return v >> n
            return v >> n
        lt, rt = e.l.type, e.r.type
        a = self.ev(e.l)
        b = self.ev(e.r)
        return self.arith(op, a, lt, b, rt, e.optype, e)

    def arith(self, op, a, lt, b, rt, ct, node):
        if op in ("<<", ">>"):
            n = convert(b, rt, UCHAR, node)
            if n >= lt.bits:
                raise UB(node, "shift count %d" % n)
            return wrap(a << n, lt) if op == "<<" else a >> n
        a = convert(a, lt, ct, node)
        b = convert(b, rt, ct, node)
        if op in ("<", ">", "<=", ">=", "==", "!="):
            return int({"<": a < b, ">": a > b, "<=": a <= b, ">=": a >= b, "==": a == b, "!=": a != b}[op])
        if ct.isfloat:
            if op == "+":
                r = a + b
            elif op == "-":
                r = a - b
            elif op == "*":
                r = a * b
            else:
                if b == 0:
                    raise UB(node, "float division by zero")
                r = a / b
            r = f32(r)
            if math.isinf(r) or math.isnan(r):
                raise UB(node, "float overflow")
            return r
        if op == "&":
            return wrap(a & b, ct)
        if op == "|":
            return wrap(a | b, ct)
        if op == "^":
            return wrap(a ^ b, ct)
        if op in ("/", "%"):
            if b == 0:
                raise UB(node, "division by zero")
            q = abs(a) // abs(b)
            if (a < 0) != (b < 0):
                q = -q
            r = q if op == "/" else a - q * b
            if ct.signed and not in_range(r, ct):
                raise UB(node, "signed overflow in division")
            return r
        r = {"+": a + b, "-": a - b, "*": a * b}[op]
        if ct.signed and not in_range(r, ct):
            raise UB(node, "signed overflow in %s" % op)
        return wrap(r, ct)


def is_const(e):
    k = type(e)
    if k is Const:
        return True
    if k is Un and e.op in "-~":
        return is_const(e.e)
    if k is Cast:
        # a floating constant gets a conversion node like any operand
        return is_arith(e.type) and is_const(e.e) and not e.e.type.isfloat
    if k is Bin and e.op in ("+", "-", "*", "&", "|", "^", "<<", ">>"):
        return is_const(e.l) and is_const(e.r)
    return False


def const_value(e):
    """The value of a constant expression, by the folding rules."""
    it = Interp.__new__(Interp)
    it.steps = 1000
    it.env, it.frames = {}, []
    return it.ev(e)

def _divisor_unsafe(e):
    """A constant divisor that folds to zero, or whose folding overflows."""
    try:
        return const_value(e) == 0
    except UB:
        return True

# ---------------------------------------------------------------- generator


FEATURES = {
    "float": "float variables, arithmetic and conversions",
    "struct": "structures and arrays of structures",
    "ptr": "RAM pointers with arithmetic and comparisons",
    "near": "explicitly near objects and pointers",
    "far": "explicitly far objects and pointers",
    "rom": "ROM tables, read by index and through pointers",
    "romchar": "ROM tables of chars (24-bit ROM pointers)",
    "romcharcmp": "<, >, <= and >= of pointers to ROM chars",
    "switch": "switch statements, dense and sparse, with fall-through",
    "loops": "while, do and for loops with break and continue",
    "calls": "functions with parameters and results",
    "nestcall": "calls as arguments of calls",
    "selfnest": "a call as an argument of a call to the same function",
    "fnptr": "function pointers without arguments (every option set)",
    "fnptrargs": "function pointers with arguments (automatic locals only)",
    "recursion": "recursive functions (automatic locals only)",
    "statics": "static locals",
    "localarrays": "local arrays",
    "incdec": "++ and -- on variables, elements and pointer targets",
    "incdec32": "++/-- of 32-bit and float objects whose value is used",
    "compound": "compound assignments",
    "shift": "shifts by variable and constant counts",
    "logic": "&& and || with side effects",
    "cond": "the ?: operator",
    "longconst": "32-bit constants",
    "chainassign": "assignments used as values (a = b = ...)",
    "romfloat": "float elements of ROM tables",
    "floatcall": "float parameters and results of functions",
    "sshr": "right shifts of signed values",
    "floatcond": "?: whose options make a float",
    "wideswitch": "switch on values beyond 0..255 (compared in full width)",
    "negconst": "minus on a constant whose type by value is unsigned (-200 is an int)",
    "neardiff": "differences of near pointers to elements wider than a byte (unsigned char)",
    "romchardiff": "differences of rom char pointers (unsigned int)",
}


class Gen:
    def __init__(self, seed, without=(), size=1.0):
        self.r = random.Random(seed)
        self.off = set(without)
        self.size = size
        self.n = 0

    def on(self, f):
        return f not in self.off

    def name(self, prefix):
        self.n += 1
        return "%s%d" % (prefix, self.n)

    def chance(self, p):
        return self.r.random() < p

    def pick_arith(self, allow_float=True):
        ts = INTS + ([FLOAT] if allow_float and self.on("float") else [])
        return self.r.choice(ts)

    # -- values and constants
    def rand_value(self, t):
        r = self.r
        if t.isfloat:
            return f32(r.choice([0.5, 1.25, -2.5, 3.0, 100.0, -0.75, 7.5, 0.125, 1000.5, -64.0]))
        lo, hi = (-(1 << (t.bits - 1)), (1 << (t.bits - 1)) - 1) if t.signed else (0, (1 << t.bits) - 1)
        c = r.random()
        if c < 0.4:
            v = r.randint(max(lo, -10), min(hi, 20))
        elif c < 0.6:
            v = r.choice([lo, hi, lo + 1, hi - 1, 0, 1, -1 if t.signed else 2])
        else:
            v = r.randint(lo, hi)
        return v

    def literal(self, v, t):
        """A source spelling whose value, after conversion to t, is v."""
        if t.isfloat:
            return Const(float_text(v), FLOAT, v)
        if 0 <= v:
            lt = literal_type(v, False, False)
            if convert(v, lt, t) == v:
                return Const(str(v), lt, v)
        if -127 <= v < 0:
            c = Const(str(-v), SCHAR, -v)
            return Un("-", c, SCHAR)
        bits = v & ((1 << t.bits) - 1)
        c = Const(hex(bits), literal_type(bits, False, False), bits)
        return Cast(t, c)

    def rand_const(self):
        """A literal typed by its value, sometimes with suffixes or a minus."""
        r = self.r
        if self.on("float") and self.chance(0.1):
            v = self.rand_value(FLOAT)
            return Const(float_text(abs(v)), FLOAT, abs(v))
        c = r.random()
        if c < 0.45:
            v = r.randint(0, 127)
        elif c < 0.6:
            v = r.randint(128, 255)
        elif c < 0.75:
            v = r.randint(256, 32767)
        elif c < 0.82:
            v = r.randint(32768, 65535)
        elif self.on("longconst"):
            v = r.choice([r.randint(65536, 2147483647), r.randint(2147483648, 4294967295), 65536, 0xFFFFFFFF])
        else:
            v = r.randint(0, 100)
        u = self.chance(0.1)
        l = self.chance(0.1) and (self.on("longconst") or v > 65535)
        t = literal_type(v, u, l)
        text = (hex(v) if self.chance(0.3) else str(v)) + ("u" if u else "") + ("L" if l else "")
        e = Const(text, t, wrap(v, t))      # 0xffffffffL is a long -1
        if self.chance(0.2) and (self.on("negconst") or t.signed) and minus_type(e) is not None:
            e = Un("-", e, minus_type(e))
        return e

    # -- scopes
    def readable(self, scope, pred=lambda s: True):
        return [s for s in scope if pred(s)]

    def scalars(self, scope, writable=False):
        out = []
        for s in scope:
            if s.kind == "scalar" and not getattr(s, "loopctr", False):
                out.append(s)
        return out

    # -- lvalues of arithmetic type
    def lvalue(self, ctx, depth):
        """An arithmetic lvalue.  Its index expressions have no side effects:
        a compound assignment evaluates its destination twice."""
        saved = ctx.counters_free
        ctx.counters_free = []
        try:
            return self._lvalue(ctx, depth)
        finally:
            ctx.counters_free = saved

    def _lvalue(self, ctx, depth):
        r = self.r
        opts = []
        sc = [s for s in ctx.scope if s.kind == "scalar" and not getattr(s, "loopctr", False)]
        if ctx.func is not None and ctx.func.pure:
            sc = [s for s in sc if s in ctx.func.locals_and_params]
        if sc:
            opts.append("scalar")
        arrs = [s for s in ctx.scope if s.kind == "array" and (not ctx.func.pure or s in ctx.func.locals_and_params)]
        if arrs:
            opts.append("array")
        structs = [s for s in ctx.scope if s.kind in ("struct", "sarray") and not ctx.func.pure]
        if structs:
            opts.append("struct")
        ptrs = [s for s in ctx.scope if s.kind == "ptr" and isinstance(s.type.elem, Arith)
                and s.type.space != "rom" and not ctx.func.pure]
        if ptrs:
            opts.append("ptr")
        sptrs = [s for s in ctx.scope if s.kind == "ptr" and isinstance(s.type.elem, StructT) and not ctx.func.pure]
        if sptrs:
            opts.append("sptr")
        k = r.choice(opts)
        if k == "scalar":
            s = r.choice(sc)
            return Var(s)
        if k == "array":
            s = r.choice(arrs)
            return Index(Var(s), self.index(ctx, s.n, depth), s.type)
        if k == "struct":
            s = r.choice(structs)
            f, t = r.choice(s.type.fields)
            if s.kind == "struct":
                return Member(Var(s), f, False, t)
            return Member(Index(Var(s), self.index(ctx, s.n, depth), s.type), f, False, t)
        if k == "ptr":
            s = r.choice(ptrs)
            c = r.random()
            if c < 0.3:
                return Deref(Var(s), s.type.elem)
            if c < 0.7:
                return Index(Var(s), self.index(ctx, s.type.n, depth), s.type.elem)
            return Deref(PtrAdd(Var(s), self.index(ctx, s.type.n, depth), s.type), s.type.elem)
        s = r.choice(sptrs)
        f, t = r.choice(s.type.elem.fields)
        c = r.random()
        if c < 0.5:
            return Member(Var(s), f, True, t)
        if c < 0.75:
            return Member(PtrAdd(Var(s), self.index(ctx, s.type.n, depth), s.type), f, True, t)
        return Member(Index(Var(s), self.index(ctx, s.type.n, depth), s.type.elem), f, False, t)

    def index(self, ctx, n, depth):
        """An index in 0..n-1 (n a power of two)."""
        if self.chance(0.4) or depth > 2:
            return Const(str(self.r.randrange(n)), SCHAR, 0)._fix()
        e = self.expr(ctx, depth + 1, ints_only=True)
        m = Const(str(n - 1), SCHAR, n - 1)
        return Bin("&", e, m, None)._typed()

    def rvalue_read(self, ctx, depth, want_rom=True):
        r = self.r
        roms = [s for s in ctx.scope if s.kind == "rom"]
        ptrs_rom = [s for s in ctx.scope if s.kind == "ptr" and s.type.space == "rom"]
        if want_rom and roms and self.chance(0.2):
            s = r.choice(roms)
            return Index(Var(s), self.index(ctx, s.n, depth), s.type)
        if want_rom and ptrs_rom and self.chance(0.2):
            s = r.choice(ptrs_rom)
            if self.chance(0.5):
                return Index(Var(s), self.index(ctx, s.type.n, depth), s.type.elem)
            return Deref(PtrAdd(Var(s), self.index(ctx, s.type.n, depth), s.type), s.type.elem)
        return self.lvalue(ctx, depth)

    # -- expressions
    def expr(self, ctx, depth, ints_only=False):
        r = self.r
        if depth >= 3 or self.chance(0.4 if depth else 0.1):
            if self.chance(0.3):
                e = self.rand_const()
                if ints_only and e.type.isfloat:
                    e = Const("3", SCHAR, 3)
                return e
            e = self.rvalue_read(ctx, depth)
            if ints_only and e.type.isfloat:
                e = Cast(self.r.choice(INTS), e)
            return e
        c = r.random()
        if c < 0.35:
            op = r.choice(["+", "-", "*", "/", "%", "&", "|", "^", "+", "-", "&", "|"])
            a = self.expr(ctx, depth + 1, ints_only)
            b = self.expr(ctx, depth + 1, ints_only)
            if op in "%&|^" or ints_only:
                if a.type.isfloat:
                    a = Cast(r.choice(INTS), a)
                if b.type.isfloat:
                    b = Cast(r.choice(INTS), b)
            if op in ("/", "%") and not b.type.isfloat and not is_const(b):
                b = Bin("|", b, Const("1", SCHAR, 1), None)._typed()
            e = Bin(op, a, b, None)._typed()
            if e is None:
                return self.rand_const() if not ints_only else Const("5", SCHAR, 5)
            return e
        if c < 0.45 and self.on("shift"):
            a = self.expr(ctx, depth + 1, True)
            if a.type.isfloat:
                a = Cast(UINT, a)
            if is_const(a) and self.chance(0.5):
                a = self.rvalue_read(ctx, depth)
                if a.type.isfloat:
                    a = Cast(LONG, a)
            bits = a.type.bits
            if self.chance(0.4):
                n = Const(str(r.randrange(1, bits)), SCHAR, 0)._fix()
            else:
                n = Bin("&", self.expr(ctx, depth + 1, True), Const(str(bits - 1), SCHAR, bits - 1), None)._typed()
            op = r.choice(["<<", ">>"])
            if op == ">>" and a.type.signed and not self.on("sshr"):
                a = Cast(UNSIGNED_OF[a.type.bits], a)
            return Bin(op, a, n, a.type)
        if c < 0.58:
            op = r.choice(["<", ">", "<=", ">=", "==", "!="])
            a = self.expr(ctx, depth + 1, ints_only)
            b = self.expr(ctx, depth + 1, ints_only)
            if is_const(a) and is_const(b):
                a = self.rvalue_read(ctx, depth)
                if ints_only and a.type.isfloat:
                    a = Cast(INT, a)
            return Bin(op, a, b, None)._typed()
        if c < 0.66 and self.on("logic"):
            a = self.expr(ctx, depth + 1, ints_only)
            b = self.side_expr(ctx, depth + 1, ints_only) if self.chance(0.5) else self.expr(ctx, depth + 1, ints_only)
            if is_const(a) and is_const(b):
                a = self.rvalue_read(ctx, depth)
            if is_const(a) and a.type.isfloat:
                a = Cast(INT, a)
            return Logic(r.choice(["&&", "||"]), a, b)
        if c < 0.74:
            t = self.pick_arith(not ints_only)
            e = self.expr(ctx, depth + 1, ints_only)
            return Cast(t, e)
        if c < 0.8:
            op = r.choice(["-", "~", "!"])
            e = self.expr(ctx, depth + 1, ints_only)
            if op == "~" and e.type.isfloat:
                e = Cast(INT, e)
            if op == "!":
                if is_const(e):
                    e = self.rvalue_read(ctx, depth)
                return Un("!", e, bang_type(e))
            if op == "-":
                if minus_type(e) is None or (is_plain_literal(e) and not e.type.signed
                                             and not self.on("negconst")):
                    e = self.rvalue_read(ctx, depth)
                    if ints_only and e.type.isfloat:
                        e = Cast(INT, e)
                return Un("-", e, minus_type(e))
            return Un(op, e, e.type)
        if c < 0.86 and self.on("cond"):
            cnd = self.expr(ctx, depth + 1)
            a = self.expr(ctx, depth + 1, ints_only)
            b = self.expr(ctx, depth + 1, ints_only)
            if not self.on("floatcond"):
                a = Cast(INT, a) if a.type.isfloat else a
                b = Cast(INT, b) if b.type.isfloat else b
            return Cond(cnd, a, b, common(a.type, b.type))
        if c < 0.94 and self.on("calls"):
            e = self.call_expr(ctx, depth)
            if e is not None:
                if ints_only and e.type.isfloat:
                    e = Cast(INT, e)
                return e
        if c < 0.98 and self.on("ptr"):
            e = self.ptr_expr(ctx, depth)
            if e is not None:
                return e
        e = self.rvalue_read(ctx, depth)
        if ints_only and e.type.isfloat:
            e = Cast(INT, e)
        return e

    def side_expr(self, ctx, depth, ints_only):
        """An expression with a side effect of its own: ++/-- of a counter,
        or a call."""
        if ctx.counters_free and self.on("incdec") and self.chance(0.6):
            s = ctx.counters_free.pop(self.r.randrange(len(ctx.counters_free)))
            return IncDec(self.r.choice(["++", "--"]), self.chance(0.5), Var(s))
        e = self.call_expr(ctx, depth) if self.on("calls") else None
        if e is None or (ints_only and e.type.isfloat):
            return self.expr(ctx, depth, ints_only)
        return e

    def ptr_expr(self, ctx, depth):
        r = self.r
        ptrs = [s for s in ctx.scope if s.kind == "ptr" and (not ctx.func.pure)]
        if not ptrs:
            return None
        s = r.choice(ptrs)
        t = s.type
        i = self.index(ctx, t.n, depth)
        j = self.index(ctx, t.n, depth)
        c = r.random()
        if c < 0.4:
            op = r.choice(["==", "!=", "<", ">", "<=", ">="])
            if t.space == "rom" and op in ("<", ">", "<=", ">=") and t.elem.bits == 8 and not self.on("romcharcmp"):
                op = "=="
            return PtrCmp(op, PtrAdd(Var(s), i, t), PtrAdd(Var(s), j, t), UCHAR if op in ("==", "!=") else SCHAR)
        if c < 0.6:
            others = [o for o in ptrs if o.type.key() == t.key() and o is not s]
            if others:
                return PtrCmp(r.choice(["==", "!="]), Var(s), Var(r.choice(others)), UCHAR)
        if t.space == "rom" and not (isinstance(t.elem, Arith) and t.elem.bits == 8):
            return None                   # word-pointer differences: the dialect leaves their count open
        esize = t.elem.bits // 8 if isinstance(t.elem, Arith) else t.elem.size()
        # a near difference is a signed char, divided by an element size
        # (an unsigned char constant) when that is above 1
        dt = {"near": SCHAR if esize == 1 else UCHAR, "": None, "far": INT, "rom": UINT}[t.space]
        if t.space == "near" and esize > 1 and not self.on("neardiff"):
            return None
        if t.space == "rom" and not self.on("romchardiff"):
            return None
        if dt is None:
            return None                   # the default range differs by model
        return PtrDiff(PtrAdd(Var(s), i, t), Var(s), dt)

    def call_expr(self, ctx, depth):
        r = self.r
        cands = [f for f in ctx.callable if f.pure]
        fps = [s for s in ctx.scope if s.kind == "fptr"] if not ctx.func.pure else []
        if not cands and not fps:
            return None
        if fps and self.chance(0.3):
            s = r.choice(fps)
            ft = s.type
            args = [self.arg(ctx, depth, p, None) for p in ft.params]
            return CallPtr(Var(s), args, ft.ret, self.chance(0.5))
        if not cands:
            return None
        f = r.choice(cands)
        args = [self.arg(ctx, depth, p.type, f) for p in f.params]
        if f.recursive:
            args[0] = Bin("&", self.expr(ctx, depth + 2, True), Const("3", SCHAR, 3), None)._typed()
        return Call(f, args, f.ret)

    def arg(self, ctx, depth, t, f):
        if depth < 3 and self.on("nestcall") and self.chance(0.2):
            e = self.call_expr(ctx, depth + 1)
            if e is not None and (self.on("selfnest") or not contains_call_to(e, f)):
                return e
        return self.expr(ctx, depth + 2)

    # -- statements
    def stmts(self, ctx, n, depth):
        return [self.stmt(ctx, depth) for _ in range(n)]

    def stmt(self, ctx, depth):
        r = self.r
        ctx.counters_free = list(ctx.counters) if not ctx.func.pure else []
        c = r.random()
        if depth >= 2:
            c = r.random() * 0.5
        if c < 0.35:
            lv = self.lvalue(ctx, 0)
            if self.on("compound") and self.chance(0.3):
                return ExprS(self.compound(ctx, lv))
            rv = self.expr(ctx, 0)
            if self.on("chainassign") and self.chance(0.05):
                # a second scalar that neither side touches
                touched = set()
                for e in (lv, rv):
                    visit_expr(e, lambda n: touched.add(id(n.sym)) if type(n) is Var else None)
                sc = [s for s in ctx.scope if s.kind == "scalar" and not getattr(s, "loopctr", False)
                      and id(s) not in touched and (not ctx.func.pure or s in ctx.func.locals_and_params)]
                if sc:
                    rv = Assign("=", Var(self.r.choice(sc)), rv)
            return ExprS(Assign("=", lv, rv))
        if c < 0.45 and self.on("incdec"):
            lv = self.lvalue(ctx, 0)
            return ExprS(IncDec(r.choice(["++", "--"]), self.chance(0.5), lv))
        if c < 0.5 and self.on("ptr") and not ctx.func.pure:
            s = self.ptr_assign(ctx)
            if s is not None:
                return s
        if c < 0.55 and not ctx.func.pure:
            s = self.effect_call(ctx)
            if s is not None:
                return s
        if c < 0.7:
            cnd = self.expr(ctx, 1)
            return If(cnd, self.stmts(ctx, r.randint(1, 2), depth + 1),
                      self.stmts(ctx, r.randint(0, 2), depth + 1) if self.chance(0.5) else [])
        if c < 0.85 and self.on("loops") and ctx.loopdepth < 2:
            return self.loop(ctx, depth)
        if c < 0.95 and self.on("switch"):
            return self.switch(ctx, depth)
        lv = self.lvalue(ctx, 0)
        return ExprS(Assign("=", lv, self.expr(ctx, 0)))

    def compound(self, ctx, lv):
        r = self.r
        ops = ["+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="]
        if lv.type.isfloat:
            ops = ["+=", "-=", "*=", "/="]
        op = r.choice(ops)
        if op == ">>=" and lv.type.signed and not self.on("sshr"):
            op = "<<="
        if op in ("<<=", ">>="):
            if self.chance(0.5):
                rv = Const(str(r.randrange(1, lv.type.bits)), SCHAR, 0)._fix()
            else:
                rv = Bin("&", self.expr(ctx, 1, True), Const(str(lv.type.bits - 1), SCHAR, 0)._fix(), None)._typed()
            e = Assign(op, lv, rv)
            e.optype = lv.type
            return e
        rv = self.expr(ctx, 1, ints_only=op in ("%=", "&=", "|=", "^="))
        if op in ("/=", "%=") and not rv.type.isfloat and not is_const(rv):
            rv = Bin("|", rv, Const("1", SCHAR, 1), None)._typed()
        if op in ("/=", "%=") and is_const(rv) and _divisor_unsafe(rv):
            rv = Const("3", SCHAR, 3)        # a constant zero divisor is an error, even where never run
        if op in ("%=", "&=", "|=", "^=") and lv.type.isfloat:
            op = "+="
        e = Assign(op, lv, rv)
        e.optype = common(lv.type, rv.type)
        bad = fold_type(op[:-1], lv, rv)
        if bad is not None:
            e.optype = bad
        if e.optype is None:
            return Assign("=", lv, rv)
        return e

    def ptr_assign(self, ctx):
        r = self.r
        fps = [s for s in ctx.scope if s.kind == "fptr"]
        if fps and self.chance(0.3):
            s = r.choice(fps)
            return ExprS(Assign("=", Var(s), FnAddr(r.choice(s.targets))))
        ptrs = [s for s in ctx.scope if s.kind == "ptr"]
        if not ptrs:
            return None
        s = r.choice(ptrs)
        tg = self.ptr_target(ctx, s.type)
        if tg is None:
            return None
        return ExprS(Assign("=", Var(s), tg))

    def ptr_target(self, ctx, t):
        r = self.r
        # an automatic array outlives the pointer only in main
        arrs = [a for a in ctx.scope if a.kind in ("array", "rom", "sarray") and a.ptrkey == t.key()
                and (a.static or ctx.func.name == "main" or a not in ctx.func.locals)]
        ptrs = [p for p in ctx.scope if p.kind == "ptr" and p.type.key() == t.key()]
        opts = []
        if arrs:
            opts += ["arr", "arr", "cond"]
        if ptrs:
            opts.append("ptr")
        if not opts:
            return None
        k = r.choice(opts)
        if k == "arr":
            a = r.choice(arrs)
            return Decay(Var(a), t, self.chance(0.4))
        if k == "ptr":
            return Var(r.choice(ptrs))
        a, b = r.choice(arrs), r.choice(arrs)
        return Cond(self.expr(ctx, 1), Decay(Var(a), t, False), Decay(Var(b), t, False), t)

    def effect_call(self, ctx):
        r = self.r
        cands = [f for f in ctx.callable if not f.pure]
        if not cands:
            return None
        f = r.choice(cands)
        args = [self.expr(ctx, 2) for p in f.params]
        call = Call(f, args, f.ret)
        sc = [s for s in ctx.scope if s.kind == "scalar" and not getattr(s, "loopctr", False)]
        if f.ret is not None and sc and self.chance(0.5):
            # a plain variable: an index read beside the call would be
            # sequenced either way
            return ExprS(Assign("=", Var(r.choice(sc)), call))
        return ExprS(call)

    def loop(self, ctx, depth):
        r = self.r
        ctr = Sym(self.name("k"), UCHAR, "scalar", static=False)
        ctr.loopctr = True
        ctx.func.locals.append(ctr)
        ctx.scope.append(ctr)
        ctx.loopdepth += 1
        body = self.stmts(ctx, r.randint(1, 2), depth + 1)
        if self.chance(0.5):
            jump = Break() if self.chance(0.5) else Continue()
            pos = r.randrange(len(body) + 1)
            body.insert(pos, If(self.expr(ctx, 1), [jump], []))
        ctx.loopdepth -= 1
        kind = r.choice(["while", "do", "for"])
        return Loop(kind, ctr, r.randint(1, 4), body)

    def switch(self, ctx, depth):
        r = self.r
        e = self.expr(ctx, 1, ints_only=True)
        if is_const(e):
            e = Cast(UCHAR, self.rvalue_read(ctx, 1))
        if self.chance(0.5):
            base = r.randint(0, 40)
            ncase = r.randint(3, 10)
            vals = list(range(base, base + ncase))
            if self.chance(0.7):
                e = Bin("&", e, Const("15", SCHAR, 15), None)._typed()
                vals = list(range(0, min(ncase, 16)))
        else:
            vals = sorted(r.sample(range(0, 256), r.randint(2, 6)))
        masked = type(e) is Bin and e.op == "&" and is_const(e.r) and 0 <= const_value(e.r) <= 255
        if not self.on("wideswitch") and e.type.bits > 8 and not masked:
            e = Bin("&", e, Const("255", UCHAR, 255), None)._typed()
        if e.type.bits == 8 and e.type.signed and max(vals) > 127:
            # whether case 255 meets a signed char -1 is not settled
            e = Cast(UCHAR, e)
        cases = []
        for v in vals:
            body = self.stmts(ctx, r.randint(0, 1), depth + 1) if depth < 3 else []
            if self.chance(0.7):
                body.append(Break())
            cases.append([[v], body])
        if not cases[-1][1]:
            cases[-1][1].append(Break())      # a label needs a statement after it
        default = None
        if self.chance(0.6):
            default = r.randrange(len(cases) + 1)
            cases.insert(default, [[], self.stmts(ctx, 1, depth + 1) + [Break()]])
        return Switch(e, cases, default)

    # -- declarations
    def program(self):
        r = self.r
        p = Program()
        ol_minus = (self.on("recursion") or self.on("fnptrargs")) and self.chance(0.3)
        p.olminus_only = ol_minus
        if self.on("struct"):
            fields = [(self.name("m"), self.pick_arith()) for _ in range(r.randint(2, 4))]
            p.structs.append(StructT(self.name("S"), fields))
        spaces = [""] + (["near"] if self.on("near") else []) + (["far"] if self.on("far") else [])
        # scalars
        for _ in range(int(r.randint(3, 7) * self.size)):
            t = self.pick_arith()
            init = self.rand_value(t) if self.chance(0.5) else None
            p.globals.append(Sym(self.name("g"), t, "scalar", init=init, space=r.choice(spaces)))
        # arrays, structures, ROM tables
        for _ in range(r.randint(1, 2)):
            t = self.pick_arith()
            n = r.choice([2, 4, 8]) if t.bits < 32 else r.choice([2, 4])
            s = Sym(self.name("a"), t, "array", n=n, space=r.choice(spaces),
                    init=[self.rand_value(t) for _ in range(n)] if self.chance(0.5) else None)
            s.ptrkey = Ptr(t, s.space, n).key()
            p.globals.append(s)
        if self.on("rom"):
            for _ in range(r.randint(1, 2)):
                t = self.pick_arith(self.on("romfloat"))
                if t.bits == 8 and not self.on("romchar"):
                    t = INT
                n = r.choice([4, 8])
                s = Sym(self.name("t"), t, "rom", n=n, space="rom", init=[self.rand_value(t) for _ in range(n)])
                s.ptrkey = Ptr(t, "rom", n).key()
                p.globals.append(s)
        for st in p.structs:
            s = Sym(self.name("s"), st, "struct", space=r.choice(spaces))
            s.ptrkey = None
            p.globals.append(s)
            n = r.choice([2, 4])
            sa = Sym(self.name("sa"), st, "sarray", n=n, space=r.choice(spaces))
            sa.ptrkey = Ptr(st, sa.space, n).key()
            p.globals.append(sa)
        # pointers to the arrays
        if self.on("ptr"):
            tgt = [s for s in p.globals if s.kind in ("array", "rom", "sarray")]
            for s in r.sample(tgt, min(len(tgt), r.randint(1, 3))):
                pt = Ptr(s.type, s.space, s.n)
                for _ in range(r.randint(1, 2)):
                    ps = Sym(self.name("p"), pt, "ptr")
                    ps.init = None
                    p.globals.append(ps)
                    ps.first = s
        if self.on("incdec") or self.on("logic"):
            wide = [LONG, ULONG] + ([FLOAT] if self.on("float") else []) if self.on("incdec32") else []
            for _ in range(2):
                p.counters.append(Sym(self.name("n"), self.r.choice([UCHAR, INT, SCHAR, UINT] + wide), "scalar"))
        # functions: pure ones (write only their own locals) and ones with effects
        funcs = []
        nf = r.randint(1, 2) if self.on("calls") else 0
        for i in range(nf):
            pure = self.chance(0.6)
            fl = self.on("floatcall")
            ret = self.pick_arith(fl) if pure or self.chance(0.5) else None
            params = [Sym(self.name("x"), self.pick_arith(fl), "scalar") for _ in range(r.randint(0, 3))]
            f = Func(self.name("f"), ret, params, pure)
            self.fill(p, f, funcs)
            funcs.append(f)
        # a twin of a pure function for the function pointers
        if self.on("fnptr") and funcs:
            # with static locals a call through a pointer cannot pass arguments
            args_ok = ol_minus and self.on("fnptrargs")
            pures = [f for f in funcs if f.pure and f.ret is not None and (args_ok or not f.params)]
            if pures:
                f0 = r.choice(pures)
                twin = Func(self.name("f"), f0.ret, [Sym(self.name("x"), q.type, "scalar") for q in f0.params], True)
                self.fill(p, twin, funcs)
                funcs.append(twin)
                fp = Sym(self.name("fp"), f0.ftype(), "fptr")
                fp.targets = [f0, twin]
                p.globals.append(fp)
        if ol_minus and self.on("recursion"):
            funcs.append(self.recursive(p))
        p.funcs = funcs
        main = Func("main", None, [], False)     # its checks and return 0 come at emission
        self.fill(p, main, funcs, is_main=True)
        # every pointer points somewhere before main's statements run
        pre = []
        for s in p.globals:
            if s.kind == "ptr":
                pre.append(ExprS(Assign("=", Var(s), Decay(Var(s.first), s.type, self.chance(0.3)))))
            if s.kind == "fptr":
                pre.append(ExprS(Assign("=", Var(s), FnAddr(s.targets[0]))))
        main.body = pre + main.body
        p.main = main
        return p

    def recursive(self, p):
        t = self.pick_arith(False)
        n = Sym(self.name("x"), UCHAR, "scalar")    # the depth, 0 to 3
        x = Sym(self.name("x"), t, "scalar")
        f = Func(self.name("r"), t, [n, x], True)
        f.recursive = True
        f.locals_and_params = [n, x]
        step = Bin(self.r.choice(["+", "^", "-"]), Var(x), Const("3", SCHAR, 3), None)._typed()
        rec = Call(f, [Bin("-", Var(n), Const("1", SCHAR, 1), None)._typed(), step], t)
        f.body = [If(Bin("==", Var(n), Const("0", SCHAR, 0), None)._typed(), [Return(Var(x))], []),
                  Return(Bin(self.r.choice(["+", "^", "|"]), rec, Var(n), None)._typed())]
        set_returns(f.body, t)
        return f

    def fill(self, p, f, funcs, is_main=False):
        r = self.r
        ctx = Ctx()
        ctx.func = f
        ctx.callable = list(funcs)
        ctx.counters = list(p.counters)
        locs = []
        for _ in range(r.randint(1, 4)):
            t = self.pick_arith()
            st = self.on("statics") and self.chance(0.3) and not f.pure
            s = Sym(self.name("l"), t, "scalar", static=st)
            s.init = self.rand_value(t)
            locs.append(s)
        if self.on("localarrays") and self.chance(0.5):
            t = self.pick_arith()
            n = r.choice([2, 4])
            st = self.on("statics") and self.chance(0.4) and not f.pure
            s = Sym(self.name("la"), t, "array", n=n, static=st, init=[self.rand_value(t) for _ in range(n)])
            s.ptrkey = Ptr(t, "", n).key()
            locs.append(s)
        f.locals = locs
        f.locals_and_params = locs + f.params
        gl = [s for s in p.globals]
        ctx.scope = gl + f.params + locs
        if f.pure:
            # reads of globals are fine; writes only to own objects (lvalue() filters)
            pass
        n = int(r.randint(2, 5 if is_main else 3) * self.size)
        f.body = self.stmts(ctx, n, 0)
        if f.ret is not None:
            f.body.append(Return(self.expr(ctx, 0)))
        set_returns(f.body, f.ret)


class Ctx:
    loopdepth = 0
    counters_free = ()


def contains_call_to(e, f):
    found = []

    def walk(n):
        if isinstance(n, Call) and n.fn is f:
            found.append(1)
    visit_expr(e, walk)
    return bool(found)


def set_returns(stmts, ret):
    for s in walk_stmts(stmts):
        if isinstance(s, Return):
            s.fret = ret


def bang_type(e):
    # Every "!" is an unsigned char, that of an ordering too (which the
    # compiler turns into the opposite ordering, with the "!"'s type).
    return UCHAR


def fold_type(op, l, r):
    """The type of l op r when the dialect's shortcuts apply: x + 0, x - 0,
    x * 1 and x / 1 with a constant right operand are x itself."""
    if is_const(r) and is_arith(r.type):
        try:
            v = const_value(r)
        except UB:
            return None
        if op in "+-" and v == 0:
            return l.type
        if op in "*/" and v == 1:
            return l.type
    return None


def _typed(self):
    """Gives a Bin node its type; None when the node is one the generator
    avoids (a constant right operand whose shortcut result the dialect leaves
    untyped, or a folded comparison)."""
    op, l, r = self.op, self.l, self.r
    if op in ("<", ">", "<=", ">=", "==", "!="):
        self.type = SCHAR if op in ("<", ">", "<=", ">=") else UCHAR
        self.optype = common(l.type, r.type)
        return self
    if op in ("<<", ">>"):
        self.type = l.type
        self.optype = l.type
        return self
    if is_const(r):
        try:
            v = const_value(r)
        except UB:
            v = None
        if v is not None and ((op == "*" and v == 0) or (op in "%" and v in (0, 1)) or (op == "/" and v == 0)):
            return None
        if is_const(l) and op in "/%":
            return None
    ft = fold_type(op, l, r)
    self.type = ft if ft is not None else common(l.type, r.type)
    self.optype = self.type
    return self


Bin._typed = _typed


def _fix(self):
    self.value = int(self.text)
    self.type = literal_type(self.value, False, False)
    return self


Const._fix = _fix


def float_text(v):
    s = "%.9g" % v
    if "e" not in s and "." not in s and "n" not in s:
        s += ".0"
    return s

# ---------------------------------------------------------------- walking


def children(e):
    k = type(e)
    if k in (Const, Var, FnAddr):
        return []
    if k is Index:
        return [e.base, e.idx]
    if k is Member:
        return [e.base]
    if k is Deref:
        return [e.ptr]
    if k is Decay:
        return [e.var]
    if k is PtrAdd:
        return [e.ptr, e.idx]
    if k in (PtrDiff, PtrCmp):
        return [e.a, e.b]
    if k in (Bin, Logic):
        return [e.l, e.r]
    if k in (Un, Cast):
        return [e.e]
    if k is Cond:
        return [e.c, e.a, e.b]
    if k is IncDec:
        return [e.lv]
    if k is Assign:
        return [e.lv, e.rv]
    if k is Call:
        return list(e.args)
    if k is CallPtr:
        return [e.fp] + list(e.args)
    raise ValueError(k)


def visit_expr(e, fn):
    fn(e)
    for c in children(e):
        visit_expr(c, fn)


def walk_stmts(stmts):
    for s in stmts:
        yield s
        k = type(s)
        if k is If:
            yield from walk_stmts(s.then)
            yield from walk_stmts(s.els)
        elif k is Loop:
            yield from walk_stmts(s.body)
        elif k is Switch:
            for _, b in s.cases:
                yield from walk_stmts(b)


def stmt_exprs(s):
    k = type(s)
    if k is ExprS:
        return [s.e]
    if k is If:
        return [s.c]
    if k is Switch:
        return [s.e]
    if k is Return:
        return [s.e] if s.e is not None else []
    return []

# ---------------------------------------------------------------- C output


PREC = {"*": 13, "/": 13, "%": 13, "+": 12, "-": 12, "<<": 11, ">>": 11, "<": 10, ">": 10, "<=": 10,
        ">=": 10, "==": 9, "!=": 9, "&": 8, "^": 7, "|": 6, "&&": 5, "||": 4}


def cexpr(e):
    """C text of an expression, fully parenthesised where it matters."""
    k = type(e)
    if k is Const:
        return e.text
    if k is Var:
        return e.sym.name
    if k is Index:
        return "%s[%s]" % (cexpr_p(e.base), cexpr(e.idx))
    if k is Member:
        return "%s%s%s" % (cexpr_p(e.base), "->" if e.arrow else ".", e.field)
    if k is Deref:
        return "*%s" % cexpr_p(e.ptr)
    if k is Decay:
        return "&%s[0]" % e.var.sym.name if e.amp else e.var.sym.name
    if k is PtrAdd:
        return "(%s + %s)" % (cexpr_p(e.ptr), cexpr_p(e.idx))
    if k is PtrDiff:
        return "(%s - %s)" % (cexpr(e.a), cexpr_p(e.b))
    if k is PtrCmp:
        return "(%s %s %s)" % (cexpr(e.a), e.op, cexpr(e.b))
    if k in (Bin, Logic):
        return "(%s %s %s)" % (cexpr_p(e.l), e.op, cexpr_p(e.r))
    if k is Un:
        return "%s%s" % (e.op, cexpr_p(e.e))
    if k is Cast:
        return "(%s)%s" % (e.type.c(), cexpr_p(e.e))
    if k is Cond:
        return "(%s ? %s : %s)" % (cexpr_p(e.c), cexpr_p(e.a), cexpr_p(e.b))
    if k is IncDec:
        return ("%s%s" % (e.op, cexpr_p(e.lv))) if e.pre else ("%s%s" % (cexpr_p(e.lv), e.op))
    if k is Assign:
        return "(%s %s %s)" % (cexpr(e.lv), e.op, cexpr(e.rv))
    if k is Call:
        return "%s(%s)" % (e.fn.name, ", ".join(cexpr(a) for a in e.args))
    if k is CallPtr:
        f = ("(*%s)" % e.fp.sym.name) if e.star else e.fp.sym.name
        return "%s(%s)" % (f, ", ".join(cexpr(a) for a in e.args))
    if k is FnAddr:
        return e.fn.name
    raise ValueError(k)


def cexpr_p(e):
    s = cexpr(e)
    if type(e) in (Const, Var, Index, Member, Call, CallPtr) or s.startswith("("):
        if type(e) is Const and s.startswith("-"):
            return "(%s)" % s
        return s
    return "(%s)" % s


def cstmts(stmts, ind, out, fret):
    pad = "    " * ind
    for s in stmts:
        k = type(s)
        if k is ExprS:
            t = cexpr(s.e)
            if t.startswith("(") and t.endswith(")") and type(s.e) is Assign:
                t = t[1:-1]
            out.append("%s%s;" % (pad, t))
        elif k is If:
            out.append("%sif (%s) {" % (pad, cexpr(s.c)))
            cstmts(s.then, ind + 1, out, fret)
            if s.els:
                out.append("%s} else {" % pad)
                cstmts(s.els, ind + 1, out, fret)
            out.append("%s}" % pad)
        elif k is Loop:
            c = s.ctr.name
            if s.kind == "for":
                out.append("%sfor (%s = 0; %s < %d; %s++) {" % (pad, c, c, s.count, c))
                cstmts(s.body, ind + 1, out, fret)
                out.append("%s}" % pad)
            elif s.kind == "while":
                out.append("%s%s = %d;" % (pad, c, s.count))
                out.append("%swhile (%s-- != 0) {" % (pad, c))
                cstmts(s.body, ind + 1, out, fret)
                out.append("%s}" % pad)
            else:
                out.append("%s%s = %d;" % (pad, c, s.count))
                out.append("%sdo {" % pad)
                cstmts(s.body, ind + 1, out, fret)
                out.append("%s} while (--%s != 0);" % (pad, c))
        elif k is Switch:
            out.append("%sswitch (%s) {" % (pad, cexpr(s.e)))
            for vals, body in s.cases:
                if not vals:
                    out.append("%sdefault:" % pad)
                for v in vals:
                    out.append("%scase %d:" % (pad, v))
                cstmts(body, ind + 1, out, fret)
            out.append("%s}" % pad)
        elif k is Break:
            out.append("%sbreak;" % pad)
        elif k is Continue:
            out.append("%scontinue;" % pad)
        elif k is Return:
            out.append("%sreturn %s;" % (pad, cexpr(s.e)) if s.e is not None else "%sreturn;" % pad)


def init_text(v, t):
    g = Gen(0)
    return cexpr(g.literal(v, t))


def decl(s, local=False):
    st = "static " if s.static else ""
    sp = (s.space + " ") if s.space and s.kind != "ptr" else ""
    if s.kind == "scalar":
        init = ""
        if s.init is not None:
            init = " = " + init_text(s.init, s.type)
        return "%s%s%s %s%s;" % (st, sp, s.type.c(), s.name, init)
    if s.kind in ("array", "rom"):
        init = ""
        if s.init is not None:
            init = " = {" + ", ".join(init_text(v, s.type) for v in s.init) + "}"
        return "%s%s%s %s[%d]%s;" % (st, sp, s.type.c(), s.name, s.n, init)
    if s.kind == "struct":
        return "%s%s%s %s;" % (st, sp, s.type.c(), s.name)
    if s.kind == "sarray":
        return "%s%s%s %s[%d];" % (st, sp, s.type.c(), s.name, s.n)
    if s.kind == "ptr":
        return "%s%s;" % (st, s.type.decl(s.name))
    if s.kind == "fptr":
        ft = s.type
        return "%s (*%s)(%s);" % (ft.ret.c(), s.name, ", ".join(q.c() for q in ft.params) or "void")
    raise ValueError(s.kind)


def used_syms(p):
    """Globals and functions reached from main (the reducer drops the rest)."""
    syms, funcs = set(), set()
    todo = [p.main]
    seen = set()
    while todo:
        f = todo.pop()
        if id(f) in seen:
            continue
        seen.add(id(f))
        funcs.add(id(f))

        def note(n):
            if type(n) is Var:
                syms.add(id(n.sym))
                if n.sym.kind == "fptr":
                    for t in n.sym.targets:
                        todo.append(t)
            elif type(n) is Call:
                todo.append(n.fn)
            elif type(n) is FnAddr:
                todo.append(n.fn)
        for s in walk_stmts(f.body):
            if type(s) is Loop:
                syms.add(id(s.ctr))
            for e in stmt_exprs(s):
                visit_expr(e, note)
    return syms, funcs


def checks_of(p, it):
    """(C text of the value, type, expected) for every checked object."""
    out = []
    for s in p.globals + p.counters:
        if getattr(s, "nocheck", False):
            continue
        if s.kind == "scalar":
            out.append((s.name, s.type, it.env[id(s)].v))
        elif s.kind == "array":
            for i, b in enumerate(it.env[id(s)]):
                out.append(("%s[%d]" % (s.name, i), s.type, b.v))
        elif s.kind == "struct":
            for f, t in s.type.fields:
                out.append(("%s.%s" % (s.name, f), t, it.env[id(s)][f].v))
        elif s.kind == "sarray":
            for i, d in enumerate(it.env[id(s)]):
                for f, t in s.type.fields:
                    out.append(("%s[%d].%s" % (s.name, i, f), t, d[f].v))
    out = out[:240]
    only = getattr(p, "only_check", None)
    if only is not None:
        out = [(t, ty, v) if t == only else None for t, ty, v in out]
    return out


def emit(p, it, header=""):
    used, funcs = used_syms(p)
    lines = []
    if header:
        lines.append(header.rstrip())
    for st in p.structs:
        if any(s.type is st and (id(s) in used or not getattr(s, "nocheck", False)) for s in p.globals):
            lines.append("struct %s { %s };" % (st.name, " ".join("%s %s;" % (t.c(), f) for f, t in st.fields)))
    for s in p.globals + p.counters:
        if id(s) in used or (s.kind not in ("ptr", "fptr") and not getattr(s, "nocheck", False)):
            lines.append(decl(s))
    for f in p.funcs:
        if id(f) not in funcs:
            continue
        ret = f.ret.c() if f.ret is not None else "void"
        ps = ", ".join("%s %s" % (q.type.c(), q.name) for q in f.params) or "void"
        lines.append("%s %s(%s)" % (ret, f.name, ps))
        lines.append("{")
        for s in f.locals:
            if id(s) in used:
                lines.append("    " + decl_local(s))
        cstmts(f.body, 1, lines, f.ret)
        lines.append("}")
    lines.append("int main(void)")
    lines.append("{")
    for s in p.main.locals:
        if id(s) in used:
            lines.append("    " + decl_local(s))
    cstmts(p.main.body, 1, lines, INT)
    for i, chk in enumerate(checks_of(p, it)):
        if chk is None:
            continue
        text, t, v = chk
        lines.append("    if (%s != %s) return %d;" % (text, cexpr(Gen(0).literal(v, t)) if not t.isfloat
                                                        else float_lit(v), i + 1))
    lines.append("    return 0;")
    lines.append("}")
    return "\n".join(lines) + "\n"


def float_lit(v):
    s = float_text(abs(v))
    return ("(-%s)" % s) if math.copysign(1, v) < 0 else s


def decl_local(s):
    if s.kind == "scalar" and not s.static and s.init is None:
        s.init = 0
    return decl(s, True)

# ---------------------------------------------------------------- make a program


def rewrite_ub(e):
    """Rewrites node e so that it can no longer do what ISO C leaves
    undefined; returns False when it cannot."""
    k = type(e)
    if k is Bin and e.op in "+-*" and e.optype.signed and not e.optype.isfloat:
        ut = UNSIGNED_OF[e.optype.bits]
        inner = Bin(e.op, Cast(ut, e.l), Cast(ut, e.r), None)._typed()
        if inner is None:
            return False
        e.become(Cast(e.type, inner))
        return True
    if k is Bin and e.op in ("/", "%"):
        e.r = Cast(e.r.type, Const("3", SCHAR, 3))
        t = Bin(e.op, e.l, e.r, None)._typed()
        if t is None:
            # ^ is for integers only: a float quotient becomes a sum
            e.become(Bin("+" if e.optype.isfloat else "^", e.l, e.r, None)._typed())
        return True
    if k is Bin and e.optype.isfloat:
        e.become(Const("1.5", FLOAT, 1.5))
        return True
    if k is Un and e.op == "-":
        ut = UNSIGNED_OF[e.type.bits]
        e.become(Cast(e.type, Un("-", Cast(ut, e.e), ut)))
        return True
    if k is Cast and e.e.type.isfloat:
        e.e = Const("2.5", FLOAT, 2.5)
        return True
    if k is IncDec:
        e.become(Cast(e.type, Const("1", SCHAR, 1)))
        return True
    if k is Assign and e.op != "=":
        e.become(Assign("=", e.lv, e.rv))
        return True
    if is_arith(getattr(e, "type", None)) and e.type.isfloat and k is not Assign:
        e.become(Const("2.5", FLOAT, 2.5))      # a float read that converts out of range
        return True
    return False


INTERP = Interp          # the interpreter class (the self-test plants a fault in one)


def interpret(p):
    it = INTERP(p)
    it.curfunc = p.main
    it.run()
    return it


def make_program(seed, without=(), size=1.0, tries=40):
    for attempt in range(20):
        g = Gen(seed * 1000 + attempt, without, size)
        p = g.program()
        p.without = set(without)
        for _ in range(tries):
            try:
                it = interpret(p)
                return p, it
            except UB as u:
                if u.node is None or not rewrite_ub(u.node):
                    break
            except (Budget, RecursionError):
                break
    raise RuntimeError("no program for seed %d" % seed)

# ---------------------------------------------------------------- running


def option_sets():
    sets = []
    for opt in ("O", "O-"):
        for model in ("Ms", "Mm", "Mc", "Ml"):
            for locals_ in ("Ol+", "Ol-"):
                sets.append("%s_%s_%s" % (model, locals_, opt))
    return sets


def set_flags(name):
    model, locals_, opt = name.split("_")
    flags = ["-Ou+", "-Ob+", "-Op"] if opt == "O" else ["-O-"]
    return flags + ["-" + model, "-" + locals_, "-P=zk121"]


class Tools:
    def __init__(self, tavcc, tavlink, tavsim, cycles=5000000):
        self.tavcc, self.tavlink, self.tavsim, self.cycles = tavcc, tavlink, tavsim, cycles


def run_one(tools, src_text, setname, work):
    """Compiles, links and runs; returns (kind, detail): kind is 'ok',
    'wrong' (a check failed), 'ice' (the compiler failed inside),
    'refused' (errors on a valid program), 'link', 'fault', 'cycles';
    'stackroom' for the known open fault of automatic locals that run out of
    room under /Ol-: the linker finding too little of bank 0 left for the
    software stack, or a failed run whose software stack pointer went past
    the stack section (whatever the failure it caused)."""
    os.makedirs(work, exist_ok=True)
    src = os.path.join(work, "prog.c")
    with open(src, "w") as f:
        f.write(src_text)
    obj = os.path.join(work, "prog.o")
    hexf = os.path.join(work, "prog.hex")
    for x in (obj, hexf):
        if os.path.exists(x):
            os.remove(x)
    try:
        cp = subprocess.run([tools.tavcc] + set_flags(setname) + ["-FO=" + obj, src], cwd=work,
                            capture_output=True, text=True, errors="replace", timeout=60)
    except subprocess.TimeoutExpired:
        return "ice", "compiler timed out"
    out = cp.stdout + cp.stderr
    if cp.returncode != 0 or not os.path.exists(obj):
        msg = compiler_message(out)
        if re.search(r"internal|Assertion|Cannot reduce|fatal|Segmentation|terminate|Abort", out, re.I) \
                or cp.returncode < 0 or not re.search(r"^Error", out, re.M):
            return "ice", msg
        return "refused", msg
    lp = subprocess.run([tools.tavlink, "-p", "zk121", "-o", hexf, obj], capture_output=True, text=True, errors="replace")
    if lp.returncode != 0:
        msg = first_line(lp.stdout + lp.stderr)
        if "outside the 8K-word page" in msg:
            return "toobig", msg
        if "_Ol-_" in setname and ("left for the software stack" in msg or "the software stack needs" in msg):
            return "stackroom", msg
        return "link", msg
    try:
        sp = subprocess.run([tools.tavsim, "-q", "-p", "zk121", "-c", str(tools.cycles), hexf],
                            capture_output=True, text=True, errors="replace", timeout=120)
    except subprocess.TimeoutExpired:
        return "cycles", "simulator timed out"
    kind, detail = sim_result(sp, src_text)
    if kind == "fault" and "software-stack overflow" in detail:
        return "stackroom", detail
    if kind != "ok" and "_Ol-_" in setname:
        over = stack_overflow(tools, hexf)
        if over:
            return "stackroom", over
    return kind, detail


def sim_result(sp, src_text):
    m = re.search(r"^tavsim: STOP at [^:]*: status (\d+)$", sp.stderr, re.M)
    if m and int(m.group(1)) == sp.returncode:
        st = int(m.group(1))
        nchecks = max([int(x) for x in re.findall(r"return (\d+);", src_text)] + [0])
        if st > nchecks:
            # not a check's number: main did not end through its checks
            return "badstatus", "status %d" % st
        return ("ok", "") if st == 0 else ("wrong", "check %d" % st)
    if sp.returncode == 124:
        return "cycles", first_line(sp.stderr)
    return "fault", first_line(sp.stderr)


def stack_overflow(tools, hexf):
    """Whether a failed /Ol- run pushed the software stack pointer (the
    first byte of "_stack") past the end of the stack section the linker
    gave it: runs the program again with a trace and watches each store to
    the pointer.  A message saying so, or None."""
    mapf = os.path.splitext(hexf)[0] + ".map"
    try:
        text = open(mapf).read()
    except OSError:
        return None
    m = re.search(r"^section \.stack \w+ 0x([0-9A-Fa-f]+) 0x([0-9A-Fa-f]+)", text, re.M)
    if not m:
        return None
    base, size = int(m.group(1), 16), int(m.group(2), 16)
    lo = base & 0xFF
    store = re.compile(r"\bMOVWF\s+0x0*%x\b" % lo)
    proc = subprocess.Popen([tools.tavsim, "-q", "-t", "-p", "zk121", "-c", str(tools.cycles), hexf],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
    found, after = None, False
    try:
        for line in proc.stderr:
            if after:
                w = re.search(r"W=([0-9a-f]+)", line)
                # the trace shows the state before each instruction: W here is the stored value
                if w:
                    v = int(w.group(1), 16)
                    if v < lo + 1 or v > lo + size:
                        if not (lo + size > 0xFF and v == (lo + size) & 0xFF):
                            found = ("software stack overflow: pointer 0x%02x, the stack is %d bytes at 0x%04x"
                                     % (v, size, base))
                            break
            after = bool(store.search(line))
    finally:
        proc.kill()
        proc.wait()
    return found


def compiler_message(out):
    lines = out.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("Cannot reduce tree"):
            # the tree the selector could not cover tells such faults apart
            tree = []
            for t in lines[i + 1:]:
                if not re.match(r"\s*I_\w+$", t):
                    break
                tree.append((len(t) - len(t.lstrip()), t.strip()))
            return line.strip()[:200] + " " + tree_text(tree)
    for line in lines:
        if re.match(r"(Errors|Warnings|Messages):", line) or not line.strip():
            continue
        if re.search(r"error|fatal|internal|assert|cannot", line, re.I):
            return line.strip()[:200]
    return first_line(out) or "no object written"


def tree_text(tree):
    """I_A(I_B,I_C(I_D)) from (depth, name) pairs in preorder."""
    def build(i, depth):
        name = tree[i][1]
        kids = []
        i += 1
        while i < len(tree) and tree[i][0] > depth:
            k, i = build(i, tree[i][0])
            kids.append(k)
        return (name + ("(" + ",".join(kids) + ")" if kids else "")), i
    return build(0, tree[0][0])[0] if tree else ""


def first_line(s):
    for line in s.splitlines():
        if line.strip():
            return line.strip()[:200]
    return ""


def signature(kind, detail):
    """What must stay the same while a finding is reduced."""
    if kind in ("ice", "refused"):
        d = re.sub(r"\S*prog\.c(\(\s*\d+\))?:?", "", detail)   # the file and line
        d = re.sub(r"'[A-Za-z_]\w*'", "'?'", d)                   # names of the program's own
        d = re.sub(r"\b(?:[a-z]+|S)\d+\b", "?", d)
        return kind + ":" + " ".join(d.split())
    return kind


# ---------------------------------------------------------------- reducer


def mutation_sites(p):
    """Every simplification the reducer may try, in a fixed order; each is a
    function that applies it to the program it was listed from."""
    sites = []

    def stmt_lists(stmts):
        yield stmts
        for s in stmts:
            k = type(s)
            if k is If:
                yield from stmt_lists(s.then)
                yield from stmt_lists(s.els)
            elif k is Loop:
                yield from stmt_lists(s.body)
            elif k is Switch:
                for c in s.cases:
                    yield from stmt_lists(c[1])

    funcs = [p.main] + p.funcs
    # 0. whole bodies of functions, and every check but one
    for f in p.funcs:
        if f.ret is None and f.body:
            sites.append(lambda f=f: f.body.clear())
        elif len(f.body) > 1:
            sites.append(lambda f=f: f.body.__setitem__(slice(0, len(f.body) - 1), []))
    if getattr(p, "keep_check", None) is not None:
        sites.append(lambda: setattr(p, "only_check", p.keep_check))
    # 1. drop statements (main's pointer set-up last)
    for f in funcs:
        for lst in stmt_lists(f.body):
            for i in range(len(lst) - 1, -1, -1):
                if f.ret is not None and lst is f.body and i == len(lst) - 1 and type(lst[i]) is Return:
                    continue
                sites.append(lambda lst=lst, i=i: lst.pop(i))
    # 2. flatten compound statements into their bodies
    for f in funcs:
        for lst in stmt_lists(f.body):
            for i, s in enumerate(lst):
                k = type(s)
                if k is If:
                    sites.append(lambda lst=lst, i=i, s=s: lst.__setitem__(slice(i, i + 1), s.then))
                    if s.els:
                        sites.append(lambda lst=lst, i=i, s=s: lst.__setitem__(slice(i, i + 1), s.els))
                        sites.append(lambda s=s: s.els.clear())
                elif k is Loop:
                    sites.append(lambda s=s: setattr(s, "count", 1))
                elif k is Switch:
                    for j in range(len(s.cases) - 1, -1, -1):
                        if s.cases[j][0]:
                            sites.append(lambda s=s, j=j: drop_case(s, j))
    # 3. drop checks of globals
    for s in p.globals + p.counters:
        if not getattr(s, "nocheck", False):
            sites.append(lambda s=s: setattr(s, "nocheck", True))
    # 4. simplify expressions: a node by one of its operands or by a constant
    for f in funcs:
        for st in walk_stmts(f.body):
            for e in stmt_exprs(st):
                nodes = []
                collect_rvalues(e, nodes, top=True)
                for n in nodes:
                    if type(n) in (Bin, Un, Cast, Cond, Logic, Call, CallPtr):
                        for c in children(n):
                            if is_arith(getattr(c, "type", None)) and not (
                                    type(c) is Var and c.sym.kind != "scalar"):
                                sites.append(lambda n=n, c=c: n.become(c if c.type is n.type else Cast(n.type, c)))
                    if type(n) is not Const and hasattr(n, "lastval"):
                        sites.append(lambda n=n: n.become(value_literal(n.lastval, n.type)))
                    if type(n) is not Const:
                        sites.append(lambda n=n: n.become(
                            Const("2.0", FLOAT, 2.0) if n.type.isfloat else Const("2", SCHAR, 2)))
    return sites


def value_literal(v, t):
    if t.isfloat:
        if v < 0:
            return Un("-", Const(float_text(-v), FLOAT, -v), FLOAT)
        return Const(float_text(v), FLOAT, v)
    return Gen(0).literal(v, t)


def drop_case(s, j):
    s.cases.pop(j)
    if s.default is not None and s.default > j:
        s.default -= 1
    if s.default is not None:
        s.default = next(i for i, c in enumerate(s.cases) if not c[0])


def collect_rvalues(e, out, top=False):
    k = type(e)
    if k is Assign:
        collect_rvalues(e.rv, out, True)
        for c in children(e.lv):
            collect_rvalues(c, out, True)
        return
    if k is IncDec:
        for c in children(e.lv):
            collect_rvalues(c, out, True)
        return
    if k in (Var, Index, Member, Deref):
        # the operands of an access are rvalues when they are index or
        # pointer values; an array or structure named as a base is not
        if k is Index:
            if not (type(e.base) is Var and e.base.sym.kind != "ptr"):
                collect_rvalues(e.base, out, True)
            collect_rvalues(e.idx, out, True)
        elif k is Member:
            if e.arrow or type(e.base) is not Var:
                collect_rvalues(e.base, out, True)
        elif k is Deref:
            collect_rvalues(e.ptr, out, True)
        if is_arith(getattr(e, "type", None)) and (k is not Var or e.sym.kind == "scalar"):
            out.append(e)
        return
    if is_arith(getattr(e, "type", None)):
        out.append(e)
    for c in children(e):
        collect_rvalues(c, out)


def reduce(p, tools, setname, sig, work, log=lambda s: None, budget=600, stop_at=None):
    """Shrinks p while run_one keeps giving the same signature (at most
    `budget` runs, and none after the time `stop_at`)."""
    tries = 0
    changed = True
    current = emit(p, interpret(p))
    while changed and tries < budget:
        changed = False
        i = 0
        while tries < budget and not (stop_at and time.time() > stop_at):
            n = len(mutation_sites(p))
            if i >= n:
                break
            cand = copy.deepcopy(p)
            sites = mutation_sites(cand)
            if i >= len(sites):
                break
            try:
                sites[i]()
                retype_program(cand)
                fix_returns(cand)
                it = interpret(cand)
                text = emit(cand, it)
            except (UB, Budget, RecursionError, ValueError, StopIteration, AttributeError):
                i += 1
                continue
            if text == current:          # a change that changes nothing
                i += 1
                continue
            tries += 1
            kind, detail = run_one(tools, text, setname, work)
            log("  try %d: %s" % (tries, kind))
            if signature(kind, detail) == sig:
                p = cand
                current = text
                changed = True
                log("  reduced: %d lines" % text.count("\n"))
            else:
                i += 1
    return p


def retype(e):
    """Types again, bottom-up, after the reducer changed a tree: the types of
    operations follow their operands (and the constant shortcuts)."""
    for c in children(e):
        retype(c)
    k = type(e)
    if k is Bin:
        if e.op in ("<<", ">>"):
            e.type = e.optype = e.l.type
            if not is_arith(e.type) or e.type.isfloat:
                raise ValueError("shift of a float")
        elif e._typed() is None:
            raise ValueError("untyped")
    elif k is Un:
        e.type = bang_type(e.e) if e.op == "!" else minus_type(e.e) if e.op == "-" else e.e.type
        if e.type is None:
            raise ValueError("minus on a suffixed or folded constant")
        if e.op == "~" and e.type.isfloat:
            raise ValueError("~ of a float")
    elif k is Cond and is_arith(e.a.type) and is_arith(e.b.type):
        e.type = common(e.a.type, e.b.type)
    elif k is Assign and e.op != "=":
        op = e.op[:-1]
        if op in ("<<", ">>"):
            e.optype = e.lv.type
        else:
            e.optype = fold_type(op, e.lv, e.rv) or common(e.lv.type, e.rv.type)
            if op in ("%", "&", "|", "^") and e.optype.isfloat:
                raise ValueError("integral operator on a float")


def retype_program(p):
    without = getattr(p, "without", set())
    for f in [p.main] + p.funcs:
        for s in walk_stmts(f.body):
            for e in stmt_exprs(s):
                retype(e)
                visit_expr(e, check_constant_index)
                visit_expr(e, lambda n: check_left_out(n, without))
            if type(s) is Switch and "wideswitch" in without and s.e.type.bits > 8:
                masked = type(s.e) is Bin and s.e.op == "&" and is_const(s.e.r) and 0 <= const_value(s.e.r) <= 255
                if not masked and not (is_const(s.e) and 0 <= const_value(s.e) <= 255):
                    raise ValueError("a wide switch value")
            if type(s) is Switch and s.e.type.bits == 8 and s.e.type.signed \
                    and any(v > 127 for vals, _ in s.cases for v in vals):
                raise ValueError("a signed char switch with a case beyond 127")


def check_left_out(n, without):
    """The reducer may not bring back a construct the campaign left out."""
    k = type(n)
    if k is Un and n.op == "-" and "negconst" in without and is_const(n.e) \
            and not n.e.type.isfloat and not n.e.type.signed:
        raise ValueError("minus on an unsigned constant")
    if k is Cond and "floatcond" in without and is_arith(n.type) and n.type.isfloat:
        raise ValueError("a float ?:")
    if k is Bin and n.op == ">>" and "sshr" in without and n.type.signed:
        raise ValueError("a signed right shift")


def check_constant_index(n):
    """A constant index outside a named array, even in code never run, is an
    address the linker cannot place: not a program the reducer may keep."""
    if type(n) is Index and type(n.base) is Var and n.base.sym.kind in ("array", "rom", "sarray") \
            and is_const(n.idx):
        try:
            v = const_value(n.idx)
        except UB:
            raise ValueError("index")
        if not 0 <= v < n.base.sym.n:
            raise ValueError("constant index out of range")
    if type(n) in (Index, PtrAdd) and is_const(n.idx):
        base = n.base if type(n) is Index else n.ptr
        if type(base) is Var and base.sym.kind == "ptr":
            try:
                v = const_value(n.idx)
            except UB:
                raise ValueError("index")
            if not 0 <= v <= base.sym.type.n:
                raise ValueError("constant offset out of range")


def fix_returns(p):
    for f in [p.main] + p.funcs:
        set_returns(f.body, f.ret)
        for s in walk_stmts(f.body):
            if type(s) is Return and f.ret is not None and s.e is None:
                raise ValueError("bare return")
        if f.ret is not None and not any(type(s) is Return for s in f.body):
            raise ValueError("no return")

# ---------------------------------------------------------------- driver


def header_for(seed, sets, without, olminus):
    h = ["/* progfuzz seed %d%s" % (seed, (" without " + ",".join(sorted(without))) if without else "")]
    if olminus:
        h.append("   exec-options: *_Ol-_*")
    h.append("   main returns 0, or the number of the first check that failed. */")
    return "\n".join(h)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tavcc")
    ap.add_argument("--tavlink")
    ap.add_argument("--tavsim")
    ap.add_argument("--seconds", type=float)
    ap.add_argument("--rounds", type=int)
    ap.add_argument("--seed", type=int)
    ap.add_argument("--out", default="progfuzz-findings")
    ap.add_argument("--sets", default="*", help="option-set globs, comma-separated (e.g. 'Ms_*,Ml_Ol-_O-')")
    ap.add_argument("--without", default="", help="features to leave out, comma-separated (--list)")
    ap.add_argument("--size", type=float, default=1.0)
    ap.add_argument("--no-reduce", action="store_true")
    ap.add_argument("--max-reduce", type=int, default=10, help="reduce at most this many findings")
    ap.add_argument("--verbose", action="store_true", help="show each reduction step")
    ap.add_argument("--emit", type=int, metavar="SEED")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--check", metavar="FILE", help="run one program (a finding) under the option sets")
    ap.add_argument("--cycles", type=int, default=5000000)
    a = ap.parse_args()
    without = set(x for x in a.without.split(",") if x)
    bad = without - set(FEATURES)
    if bad:
        ap.error("unknown feature(s): %s (see --list)" % ", ".join(sorted(bad)))
    if a.list:
        for k, v in FEATURES.items():
            print("%-12s %s" % (k, v))
        return 0
    if a.emit is not None:
        p, it = make_program(a.emit, without, a.size)
        sys.stdout.write(emit(p, it, header_for(a.emit, None, without, p.olminus_only)))
        return 0
    if not (a.tavcc and a.tavlink and a.tavsim):
        ap.error("--tavcc, --tavlink and --tavsim are needed")
    tools = Tools(os.path.abspath(a.tavcc), os.path.abspath(a.tavlink), os.path.abspath(a.tavsim), a.cycles)
    globs = a.sets.split(",")
    sets = [s for s in option_sets() if any(fnmatch.fnmatchcase(s, g) for g in globs)]
    if not sets:
        ap.error("no option set matches %s" % a.sets)
    if a.check:
        text = open(a.check).read()
        work = tempfile.mkdtemp(prefix="progfuzz-")
        bad = 0
        for s in sets:
            kind, detail = run_one(tools, text, s, work)
            bad += kind != "ok"
            print("%-10s %s %s" % (s, kind, detail))
        shutil.rmtree(work, ignore_errors=True)
        return 1 if bad else 0
    seed = a.seed if a.seed is not None else random.randrange(1 << 30)
    deadline = time.time() + a.seconds if a.seconds else None
    rounds = a.rounds if a.rounds else (None if deadline else 10)
    work = tempfile.mkdtemp(prefix="progfuzz-")
    counts = {s: 0 for s in sets}
    stackroom = {s: 0 for s in sets}

    def stop(signum, frame):
        raise KeyboardInterrupt()
    signal.signal(signal.SIGTERM, stop)     # a stopped campaign still reports
    found = {}
    nprog = toobig = nreduced = 0
    shown = set()
    try:
        while True:
            if rounds is not None and nprog >= rounds:
                break
            if deadline and time.time() >= deadline:
                break
            try:
                p, it = make_program(seed, without, a.size)
            except RuntimeError:
                seed += 1
                continue
            text = emit(p, it, header_for(seed, sets, without, p.olminus_only))
            nprog += 1
            for s in sets:
                if p.olminus_only and "_Ol-_" not in s:
                    continue
                if deadline and time.time() >= deadline:
                    break
                counts[s] += 1
                kind, detail = run_one(tools, text, s, os.path.join(work, "run"))
                if kind == "ok":
                    continue
                if kind == "toobig":
                    toobig += 1
                    continue
                if kind == "stackroom":
                    # a known open fault, counted apart rather than reduced
                    stackroom[s] += 1
                    print("seed %d %s: stack room: %s" % (seed, s, detail), flush=True)
                    continue
                sig = signature(kind, detail)
                if (seed, sig) not in shown:      # the other sets are in the summary
                    shown.add((seed, sig))
                    print("seed %d %s: %s %s" % (seed, s, kind, detail), flush=True)
                # compiler messages are told apart by their text; wrong results
                # and faults cannot be, so each program's first is kept (and
                # reduced, up to --max-reduce of them)
                key = (sig, s.split("_")[1]) if kind in ("ice", "refused", "link") else (sig, seed)
                if key in found:
                    found[key]["sets"].add(s)
                    continue
                found[key] = {"sets": {s}, "seed": seed}
                os.makedirs(a.out, exist_ok=True)
                base = os.path.join(a.out, "seed%d-%s-%s" % (seed, s.replace("+", "p").replace("-", "m"), kind))
                with open(base + ".c", "w") as f:
                    f.write(text)
                if not a.no_reduce and nreduced < a.max_reduce:
                    nreduced += 1
                    m = re.match(r"check (\d+)", detail)
                    p.keep_check = None
                    if kind == "wrong" and m:
                        allchk = checks_of(p, it)
                        n = int(m.group(1))
                        # a status beyond the checks: main did not end where it should
                        p.keep_check = allchk[n - 1][0] if n <= len(allchk) and allchk[n - 1] else None
                    rp = reduce(p, tools, s, sig, os.path.join(work, "red"),
                                stop_at=deadline + 60 if deadline else None,
                                log=(lambda m: print(m, flush=True)) if a.verbose else (lambda m: None))
                    rit = interpret(rp)
                    hdr = ("/* reduced from progfuzz seed %d; fails under %s: %s %s\n"
                           "   main returns 0, or the number of the first check that failed. */"
                           % (seed, s, kind, detail))
                    with open(base + "-reduced.c", "w") as f:
                        f.write(emit(rp, rit, hdr))
                    print("  reduced: %s-reduced.c" % base, flush=True)
            seed += 1
    except KeyboardInterrupt:
        print("progfuzz: stopped", flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("progfuzz: %d programs; runs per option set: %s" % (
        nprog, ", ".join("%s %d" % (s, counts[s]) for s in sets)))
    if toobig:
        print("progfuzz: %d runs skipped: code larger than a page" % toobig)
    if any(stackroom.values()):
        print("progfuzz: runs out of stack room (known, not findings): %s" % (
            ", ".join("%s %d" % (s, n) for s, n in stackroom.items() if n)))
    print("progfuzz: %d distinct findings" % len(found))
    for (sig, loc), v in sorted(found.items(), key=lambda kv: str(kv[0])):
        print("  %s seed %d: %s" % (sig, v["seed"], " ".join(sorted(v["sets"]))))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
