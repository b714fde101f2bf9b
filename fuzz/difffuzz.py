#!/usr/bin/env python3
"""Differential fuzzer for the code generator.

Each round makes a random program of integer assignments, compound
assignments and if/else statements over expressions of every integer width
(8, 16 and 32 bits, signed and unsigned) and builds it six times, with the
operands:
- written as constants, which the compiler folds;
- stored first into volatile global variables, so that the code generator
  computes them at run time;
- passed as the parameters of a function that works in local variables
  (static or on the stack, as the locals option says) and copies its
  results out at the end;
- held as the members of a structure read through a pointer;
- each held in an array, read at an index kept in a volatile variable;
- as volatile globals again, but with every expression computed by a
  function of its own that returns it in the expression's type.
All are compiled with tavcc, linked with tavlink and run on tavsim; the
results (global variables read back by the simulator) must agree.  A
disagreement is reduced (statements dropped, subexpressions replaced by
their operands while the answers still differ) and written out in every
form.

Programs stay within defined behaviour: the generator evaluates every
expression with this compiler's integer rules (int 16 bits, long 32; no
promotion of chars: of two operands, the one whose type comes earlier in
char, unsigned char, int, unsigned int, long, unsigned long is converted to
the other's type; a relational result is a char, an equality or logical one
an unsigned char; a shift has its left operand's type) and never keeps one
that divides by zero, overflows a signed operation or shifts by a negative
count or by the width or more.

A compilation that stops on an emitter not available yet is skipped and
counted, never called a disagreement; other compiler failures are counted
and reported (with the program) as faults of their own.

Usage: difffuzz.py --tavcc T --tavlink L --tavsim S [--seconds N | --rounds N]
                   [--seed N] [--out DIR] [--options "-Ms -Ol+ -O"]
Exit status 0 when nothing disagreed and nothing failed, 1 otherwise.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

# (C spelling, bits, signed)
TYPES = [
    ("signed char", 8, True), ("unsigned char", 8, False),
    ("int", 16, True), ("unsigned int", 16, False),
    ("long", 32, True), ("unsigned long", 32, False),
]
INT = ("int", 16, True)
UINT = ("unsigned int", 16, False)
LONG = ("long", 32, True)
ULONG = ("unsigned long", 32, False)

BINARY = ["+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>",
          "==", "!=", "<", ">", "<=", ">=", "&&", "||"]
UNARY = ["-", "~", "!"]
COMPOUND = ["+=", "-=", "*=", "&=", "|=", "^=", "<<=", ">>=", "/=", "%="]


class Undefined(Exception):
    """The expression has no defined value in C."""


def wrap(v, t):
    _, bits, signed = t
    v &= (1 << bits) - 1
    if signed and v >> (bits - 1):
        v -= 1 << bits
    return v


def fits(v, t):
    _, bits, signed = t
    if signed:
        return -(1 << (bits - 1)) <= v < (1 << (bits - 1))
    return 0 <= v < (1 << bits)


SCHAR = TYPES[0]
UCHAR = TYPES[1]


def usual(a, b):
    """The common type: the later of the two in TYPES (chars stay chars)."""
    return a if TYPES.index(a) >= TYPES.index(b) else b


def literal(v, t):
    """A constant of type t with value v, as C source."""
    name, bits, signed = t
    if bits == 32:
        text = "%dUL" % v if not signed else ("%dL" % v if v >= 0 else "(-%dL-1)" % (-v - 1))
        return "((%s)%s)" % (name, text)
    text = "%dU" % v if not signed and bits == 16 else ("%d" % v if v >= 0 else "(-%d)" % -v)
    return "((%s)%s)" % (name, text)


class Node:
    """An expression tree node: a leaf (operand index) or an operator."""

    def __init__(self, op, kids=(), leaf=None, cast=None):
        self.op, self.kids, self.leaf, self.cast = op, list(kids), leaf, cast

    def copy(self):
        return Node(self.op, [k.copy() for k in self.kids], self.leaf, self.cast)


def evaluate(n, operands):
    """(value, type) with the target's rules; raises Undefined."""
    if n.op == "leaf":
        v, t = operands[n.leaf]
        return v, t
    if n.op == "cast":
        v, _ = evaluate(n.kids[0], operands)
        return wrap(v, n.cast), n.cast
    if n.op == "?:":
        c, _ = evaluate(n.kids[0], operands)
        a, ta = evaluate(n.kids[1], operands)
        b, tb = evaluate(n.kids[2], operands)
        t = usual(ta, tb)
        return wrap(a if c else b, t), t
    if len(n.kids) == 1:
        v, t = evaluate(n.kids[0], operands)
        if n.op == "!":
            return int(not v), UCHAR
        # Negation multiplies by -1 in the operand's own type.
        if n.op == "-":
            r = -v
        else:
            r = ~v
        if t[2] and not fits(r, t):
            raise Undefined()
        return wrap(r, t), t
    a, ta = evaluate(n.kids[0], operands)
    b, tb = evaluate(n.kids[1], operands)
    op = n.op
    if op in ("&&", "||"):
        return int(bool(a and b) if op == "&&" else bool(a or b)), UCHAR
    if op in ("<<", ">>"):
        t = ta
        if b < 0 or b >= t[1]:
            raise Undefined()
        if op == "<<":
            if t[2] and (a < 0 or not fits(a << b, t)):
                raise Undefined()
            return wrap(a << b, t), t
        if t[2] and a < 0:
            raise Undefined()  # implementation-defined: left out
        return wrap(a >> b, t), t
    t = usual(ta, tb)
    a, b = wrap(a, t), wrap(b, t)
    if op in ("==", "!=", "<", ">", "<=", ">="):
        r = {"==": a == b, "!=": a != b, "<": a < b, ">": a > b, "<=": a <= b, ">=": a >= b}[op]
        return int(r), (UCHAR if op in ("==", "!=") else SCHAR)
    if op in ("/", "%"):
        if b == 0:
            raise Undefined()
        q = abs(a) // abs(b)
        if (a < 0) != (b < 0):
            q = -q
        r = q if op == "/" else a - q * b
    else:
        r = {"+": a + b, "-": a - b, "*": a * b, "&": a & b, "|": a | b, "^": a ^ b}[op]
    if t[2] and not fits(r, t):
        raise Undefined()
    return wrap(r, t), t


def render(n, leaf_text):
    if n.op == "leaf":
        return leaf_text(n.leaf)
    if n.op == "cast":
        return "((%s)%s)" % (n.cast[0], render(n.kids[0], leaf_text))
    if n.op == "?:":
        return "(%s ? %s : %s)" % tuple(render(k, leaf_text) for k in n.kids)
    if len(n.kids) == 1:
        return "(%s%s)" % (n.op, render(n.kids[0], leaf_text))
    return "(%s %s %s)" % (render(n.kids[0], leaf_text), n.op, render(n.kids[1], leaf_text))


class Program:
    """Operands (value, type), result variables and statements."""

    def __init__(self, operands, results, statements):
        self.operands, self.results, self.statements = operands, results, statements

    def copy(self):
        return Program(list(self.operands), list(self.results),
                       [(k, r, [e.copy() for e in es], op) for (k, r, es, op) in self.statements])

    def source(self, mode):
        """The program with its operands as "constant"s, "volatile" globals,
        "parameter"s of a function that computes in locals, members of a
        structure read through a "pointer", "array" elements read at
        run-time indices, or volatile globals in expressions that functions
        compute and "return"."""
        out = ["/* Made by difffuzz.py (%s operands). */" % mode]
        for i, (name, _, _) in enumerate(self.results):
            out.append("%s r%d;" % (name, i))
        if mode in ("volatile", "return"):
            for i, (_, t) in enumerate(self.operands):
                out.append("volatile %s a%d;" % (t[0], i))
        if mode == "pointer":
            out.append("struct operands {")
            for i, (_, t) in enumerate(self.operands):
                out.append("    %s a%d;" % (t[0], i))
            out.append("} s;")
            out.append("struct operands *p;")
        if mode == "array":
            for i, (_, t) in enumerate(self.operands):
                out.append("%s a%d[%d];" % (t[0], i, self.index(i) + 1))
                out.append("volatile unsigned char k%d;" % i)

        def leaf(i):
            if mode == "constant":
                return literal(*self.operands[i])
            if mode == "array":
                return "a%d[k%d]" % (i, i)
            return ("p->a%d" if mode == "pointer" else "a%d") % i

        # Each expression its own function, returning it in its own type.
        if mode == "return":
            for k, (_, _, exprs, _) in enumerate(self.statements):
                for e, expr in enumerate(exprs):
                    _, t = evaluate(expr, self.operands)
                    out.append("%s e%d_%d(void)" % (t[0], k, e))
                    out.append("{")
                    out.append("    return %s;" % render(expr, leaf))
                    out.append("}")

        # The function's results live in locals l0, l1, ... until its end.
        result = "l%d" if mode == "parameter" else "r%d"
        if mode == "parameter":
            out.append("void calc(%s)" % ", ".join("%s a%d" % (t[0], i) for i, (_, t) in enumerate(self.operands)))
            out.append("{")
            for i, (name, _, _) in enumerate(self.results):
                out.append("    %s l%d;" % (name, i))
        else:
            out.append("int main(void)")
            out.append("{")
        if mode in ("volatile", "return"):
            for i, (v, t) in enumerate(self.operands):
                out.append("    a%d = %s;" % (i, literal(v, t)))
        if mode == "pointer":
            out.append("    p = &s;")
            for i, (v, t) in enumerate(self.operands):
                out.append("    s.a%d = %s;" % (i, literal(v, t)))
        if mode == "array":
            for i, (v, t) in enumerate(self.operands):
                out.append("    k%d = %d;" % (i, self.index(i)))
                out.append("    a%d[%d] = %s;" % (i, self.index(i), literal(v, t)))
        for k, (kind, r, exprs, op) in enumerate(self.statements):
            target = result % r
            if mode == "return":
                text = ["e%d_%d()" % (k, e) for e in range(len(exprs))]
            else:
                text = [render(expr, leaf) for expr in exprs]
            if kind == "set":
                out.append("    %s = %s;" % (target, text[0]))
            elif kind == "compound":
                out.append("    %s %s %s;" % (target, op, text[0]))
            else:
                out.append("    if (%s)" % text[0])
                out.append("        %s = %s;" % (target, text[1]))
                out.append("    else")
                out.append("        %s = %s;" % (target, text[2]))
        if mode == "parameter":
            for i in range(len(self.results)):
                out.append("    r%d = l%d;" % (i, i))
            out.append("}")
            out.append("int main(void)")
            out.append("{")
            out.append("    calc(%s);" % ", ".join(literal(v, t) for v, t in self.operands))
        out.append("    return 0;")
        out.append("}")
        return "\n".join(out) + "\n"

    def index(self, i):
        """Where operand i sits in its array: spread over the first few."""
        return (i * 3 + 1) % 5

    def defined(self):
        """Whether every statement stays within defined C."""
        values = [0] * len(self.results)
        try:
            for kind, r, exprs, op in self.statements:
                rt = self.results[r]
                if kind == "set":
                    values[r] = wrap(evaluate(exprs[0], self.operands)[0], rt)
                elif kind == "compound":
                    base = op[:-1]
                    node = Node(base, [Node("leaf", leaf=len(self.operands)), exprs[0]])
                    v, _ = evaluate(node, self.operands + [(values[r], rt)])
                    values[r] = wrap(v, rt)
                else:
                    # The branch not taken must be defined too: folded, its
                    # constants may be refused (a negative shift count, say).
                    c, _ = evaluate(exprs[0], self.operands)
                    both = [evaluate(e, self.operands)[0] for e in exprs[1:]]
                    values[r] = wrap(both[0 if c else 1], rt)
        except Undefined:
            return False
        return True


def random_value(rng, t):
    _, bits, signed = t
    special = [0, 1, 2, 3, 7, 8, 15, 16, 31, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF,
               0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF]
    v = rng.choice(special) if rng.random() < 0.5 else rng.getrandbits(bits)
    if rng.random() < 0.2:
        v = -v
    return wrap(v, t)


def random_expr(rng, nops, depth, pool):
    if depth <= 0 or rng.random() < 0.25:
        return Node("leaf", leaf=rng.randrange(nops))
    r = rng.random()
    if r < 0.1:
        return Node("cast", [random_expr(rng, nops, depth - 1, pool)], cast=rng.choice(pool))
    if r < 0.2:
        return Node(rng.choice(UNARY), [random_expr(rng, nops, depth - 1, pool)])
    if r < 0.25:
        return Node("?:", [random_expr(rng, nops, depth - 1, pool) for _ in range(3)])
    return Node(rng.choice(BINARY), [random_expr(rng, nops, depth - 1, pool),
                                     random_expr(rng, nops, depth - 1, pool)])


def random_program(rng):
    for _ in range(1000):
        # Most programs keep to one width, so that they run before every
        # conversion between widths is there; the rest mix all of them.
        width = rng.choice([8, 16, 32, None, None])
        pool = [t for t in TYPES if width is None or t[1] == width]
        nops = rng.randint(2, 5)
        operands = []
        for _ in range(nops):
            t = rng.choice(pool)
            operands.append((random_value(rng, t), t))
        results = [rng.choice(pool) for _ in range(rng.randint(1, 4))]
        statements = []
        for _ in range(rng.randint(1, 4)):
            r = rng.randrange(len(results))
            kind = rng.choice(["set", "set", "compound", "if"])
            depth = rng.randint(1, 3)
            if kind == "if":
                statements.append((kind, r, [random_expr(rng, nops, depth, pool) for _ in range(3)], None))
            elif kind == "compound":
                statements.append((kind, r, [random_expr(rng, nops, depth, pool)], rng.choice(COMPOUND)))
            else:
                statements.append((kind, r, [random_expr(rng, nops, depth, pool)], None))
        p = Program(operands, results, statements)
        # Every result is set before a compound assignment reads it.
        p.statements.insert(0, ("set", 0, [Node("leaf", leaf=0)], None))
        for i in range(1, len(results)):
            p.statements.insert(0, ("set", i, [Node("leaf", leaf=i % nops)], None))
        if p.defined():
            return p
    raise RuntimeError("no defined program found")


class Runner:
    def __init__(self, args, work):
        self.args, self.work = args, work
        self.options = args.options.split()

    def run(self, source, name):
        """('ok', {result: value}) or (kind, message)."""
        d = os.path.join(self.work, name)
        os.makedirs(d, exist_ok=True)
        src = os.path.join(d, "prog.c")
        with open(src, "w") as f:
            f.write(source)
        cc = subprocess.run([self.args.tavcc, "/Q", "/W1"] + self.options + ["/FO=" + d + "/prog.o", src],
                            cwd=d, capture_output=True, text=True, timeout=60)
        if cc.returncode != 0 or not os.path.exists(d + "/prog.o"):
            out = cc.stdout + cc.stderr
            if "which is not available" in out:
                m = re.search(r"needs the emitter (\S+)", out)
                return "seam", m.group(1).rstrip(",") if m else "?"
            return "compile", out.strip()[:500] or "status %d" % cc.returncode
        ln = subprocess.run([self.args.tavlink, "-p", "zk121", "-o", d + "/prog.hex", d + "/prog.o"],
                            capture_output=True, text=True, timeout=60)
        if ln.returncode != 0:
            return "link", (ln.stdout + ln.stderr).strip()[:500]
        nres = len(re.findall(r"^\S.* r\d+;$", source, re.M))
        sim = subprocess.run([self.args.tavsim, "-q", "-p", "zk121", "-c", "2000000"] +
                             sum((["-s", "r%d" % i] for i in range(nres)), []) + [d + "/prog.hex"],
                             capture_output=True, text=True, timeout=60)
        values = dict(re.findall(r"^tavsim: (r\d+) = (0x[0-9a-f]+)", sim.stderr, re.M))
        stop = re.search(r"^tavsim: STOP at [^:]*: status (\d+)$", sim.stderr, re.M)
        if not stop or stop.group(1) != "0" or len(values) != nres:
            return "run", sim.stderr.strip()[:500]
        return "ok", values


MODES = ("constant", "volatile", "parameter", "pointer", "array", "return")


def compare(runner, prog):
    """None when every build agrees; else (kind, detail)."""
    got = []
    for mode in MODES:
        r = runner.run(prog.source(mode), mode)
        if r[0] == "seam":
            return "seam", r[1]
        got.append(r)
    for r in got:
        if r[0] != "ok":
            return r
    if any(r[1] != got[0][1] for r in got[1:]):
        return "disagree", ", ".join("%s %s" % (m, r[1]) for m, r in zip(MODES, got))
    return None


def reduce(runner, prog, kind):
    """Smaller programs that still fail the same way."""
    def still(p):
        if not p.defined():
            return False
        r = compare(runner, p)
        return r is not None and r[0] == kind

    changed = True
    while changed:
        changed = False
        for i in range(len(prog.statements)):
            p = prog.copy()
            del p.statements[i]
            if p.statements and still(p):
                prog, changed = p, True
                break
        if changed:
            continue
        # Replace a subexpression by one of its operands.
        for si, (_, _, exprs, _) in enumerate(prog.statements):
            for ei in range(len(exprs)):
                def nodes(n, path):
                    yield path
                    for k in range(len(n.kids)):
                        yield from nodes(n.kids[k], path + [k])
                for path in list(nodes(exprs[ei], [])):
                    node = exprs[ei]
                    for k in path:
                        node = node.kids[k]
                    for child in range(len(node.kids)):
                        p = prog.copy()
                        target = p.statements[si][2]
                        if not path:
                            target[ei] = target[ei].kids[child]
                        else:
                            parent = target[ei]
                            for k in path[:-1]:
                                parent = parent.kids[k]
                            parent.kids[path[-1]] = parent.kids[path[-1]].kids[child]
                        if still(p):
                            prog, changed = p, True
                            break
                    if changed:
                        break
                if changed:
                    break
            if changed:
                break
    return prog


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tavcc", required=True)
    ap.add_argument("--tavlink", required=True)
    ap.add_argument("--tavsim", required=True)
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--rounds", type=int, default=0)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--out", default="difffuzz-findings")
    ap.add_argument("--options", default="-Ms -Ol+ -O")
    args = ap.parse_args()
    for tool in ("tavcc", "tavlink", "tavsim"):
        setattr(args, tool, os.path.abspath(getattr(args, tool)))
    seed = args.seed if args.seed is not None else random.randrange(1 << 32)
    rng = random.Random(seed)
    print("difffuzz: seed %d, options %s" % (seed, args.options))
    work = tempfile.mkdtemp(prefix="tavcc-difffuzz-")
    runner = Runner(args, work)
    counts = {"ok": 0, "seam": 0, "disagree": 0, "compile": 0, "link": 0, "run": 0}
    seams = {}
    found = 0
    start = time.time()
    rounds = 0
    try:
        while (args.rounds and rounds < args.rounds) or (not args.rounds and time.time() - start < args.seconds):
            rounds += 1
            prog = random_program(rng)
            r = compare(runner, prog)
            if r is None:
                counts["ok"] += 1
                continue
            counts[r[0]] += 1
            if r[0] == "seam":
                seams[r[1]] = seams.get(r[1], 0) + 1
                continue
            small = reduce(runner, prog, r[0])
            detail = compare(runner, small) or r
            found += 1
            os.makedirs(args.out, exist_ok=True)
            base = os.path.join(args.out, "%s-%d-%d" % (r[0], seed, rounds))
            for mode in MODES:
                with open("%s-%s.c" % (base, mode), "w") as f:
                    f.write(small.source(mode))
            print("difffuzz: %s: %s" % (r[0], detail[1]))
            print("difffuzz: reduced program, in %s-*.c; with parameter operands:" % base)
            print(small.source("parameter"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("difffuzz: %d programs in %.0f s: %d agreed, %d disagreed, %d skipped on emitters not available, "
          "%d compile failures, %d link failures, %d run failures"
          % (rounds, time.time() - start, counts["ok"], counts["disagree"], counts["seam"], counts["compile"],
             counts["link"], counts["run"]))
    for name, n in sorted(seams.items(), key=lambda x: -x[1]):
        print("difffuzz:   skipped %d on %s" % (n, name))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
