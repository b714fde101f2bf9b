#!/usr/bin/env python3
"""Checks of the program fuzzer itself.

1. Its interpreter against values worked out by hand from the dialect's
   rules, on small fixed trees.
2. A planted fault: an interpreter that gets unsigned char additions wrong
   by one must see its programs fail on the real tools, and the reducer must
   shrink such a failure to a few lines that still hold an addition.

Usage: progfuzz_test.py [--tavcc T --tavlink L --tavsim S]
(without the tools only the first part runs).  Prints 'N passed, N failed'.
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import progfuzz as pf  # noqa: E402

results = {"passed": 0, "failed": 0}


def check(what, got, want):
    if got == want:
        results["passed"] += 1
    else:
        results["failed"] += 1
        print("FAIL %s: got %r, expected %r" % (what, got, want))


def lit(text):
    """A source literal, typed as the scanner types it."""
    t = text.upper()
    u, l = "U" in t, "L" in t
    digits = t.rstrip("UL")
    v = int(digits, 16) if digits.startswith("0X") else int(digits)
    return pf.Const(text, pf.literal_type(v, u, l), v)


def var(name, t, value):
    s = pf.Sym(name, t, "scalar", init=value)
    return s


def run_expr(e, syms=()):
    """The value and type of expression e, read by a program whose main
    stores it into a global of the expression's own type."""
    p = pf.Program()
    out = pf.Sym("out", e.type, "scalar")
    p.globals = list(syms) + [out]
    p.main = pf.Func("main", None, [], False)
    p.main.body = [pf.ExprS(pf.Assign("=", pf.Var(out), e))]
    it = pf.interpret(p)
    return it.env[id(out)].v, e.type


def B(op, l, r):
    n = pf.Bin(op, l, r, None)._typed()
    if op in ("<<", ">>"):
        n.type = n.optype = l.type
    return n


def interpreter_checks():
    # no promotion: unsigned char 200 + signed char 100 is 44 in unsigned char
    v, t = run_expr(B("+", lit("200"), lit("100")))
    check("200 + 100", (v, t.spell), (44, "unsigned char"))
    # constants typed by value; minus on a literal is a negative constant
    # typed by its value too, minus on anything else keeps the operand's type
    def neg(e):
        return pf.Un("-", e, pf.minus_type(e))
    check("-200", run_expr(neg(lit("200"))), (-200, pf.INT))
    check("-0x99c9", run_expr(neg(lit("0x99c9"))), (-39369, pf.LONG))
    check("-128", run_expr(neg(lit("128"))), (-128, pf.SCHAR))
    check("-100", run_expr(neg(lit("100"))), (-100, pf.SCHAR))
    check("-40000", run_expr(neg(lit("40000"))), (-40000, pf.LONG))
    check("-0x80000000", run_expr(neg(lit("0x80000000"))), (-2147483648, pf.LONG))
    check("-200 + 100", run_expr(B("+", neg(lit("200")), lit("100"))), (-100, pf.INT))
    check("-5u left alone", pf.minus_type(lit("5u")), None)
    check("-3000000000 left alone", pf.minus_type(lit("3000000000")), None)
    check("-(5 + 3) left alone", pf.minus_type(B("+", lit("5"), lit("3"))), None)
    u = var("u", pf.UCHAR, 200)
    check("-u", run_expr(neg(pf.Var(u)), [u]), (56, pf.UCHAR))
    check("type of 70000", lit("70000").type.spell, "long")
    check("type of 3000000000", lit("3000000000").type.spell, "unsigned long")
    check("type of 5u", lit("5u").type.spell, "unsigned char")
    check("type of 5L", lit("5L").type.spell, "long")
    # x + 0L is x itself: (x + 0L) * 2 stays in unsigned char
    x = var("x", pf.UCHAR, 200)
    v, t = run_expr(B("*", B("+", pf.Var(x), lit("0L")), lit("2")), [x])
    check("(x + 0L) * 2", (v, t.spell), (144, "unsigned char"))
    # without that shortcut the long wins: (x + 1L) * 2
    v, t = run_expr(B("*", B("+", pf.Var(x), lit("1L")), lit("2")), [x])
    check("(x + 1L) * 2", (v, t.spell), (402, "long"))
    # signed right shifts are arithmetic
    i = var("i", pf.INT, -9)
    check("-9 >> 15", run_expr(B(">>", pf.Var(i), lit("15")), [i])[0], -1)
    u = var("u", pf.UINT, 65527)
    check("65527u >> 15", run_expr(B(">>", pf.Var(u), lit("15")), [u])[0], 1)
    # truncating division, remainder with the dividend's sign
    a = var("a", pf.SCHAR, 7)
    b = var("b", pf.SCHAR, -2)
    check("7 / -2", run_expr(B("/", pf.Var(a), pf.Var(b)), [a, b])[0], -3)
    check("7 % -2", run_expr(B("%", pf.Var(a), pf.Var(b)), [a, b])[0], 1)
    # a relational result is a signed char, an equality one unsigned
    v, t = run_expr(B("-", B("<", pf.Var(b), pf.Var(a)), lit("2")), [a, b])
    check("(b < a) - 2", (v, t.spell), (-1, "signed char"))
    v, t = run_expr(B("-", B("!=", pf.Var(b), pf.Var(a)), lit("2")), [a, b])
    check("(b != a) - 2", (v, t.spell), (255, "unsigned char"))
    # signed char -1 against unsigned char 200: -1 becomes 255
    c = var("c", pf.SCHAR, -1)
    check("-1 > 200u", run_expr(B(">", pf.Var(c), lit("200")), [c])[0], 1)
    # float is single precision, rounded after each operation
    f = var("f", pf.FLOAT, 1.0)
    check("1.0 / 3.0", run_expr(B("/", pf.Var(f), lit_f("3.0")), [f])[0], 0.3333333432674408)
    check("(int)-2.75", run_expr(pf.Cast(pf.INT, lit_f("-2.75")))[0], -2)
    check("16777217 to float", run_expr(pf.Cast(pf.FLOAT, lit("16777217")))[0], 16777216.0)
    # what ISO C leaves undefined is refused, so the generator can rewrite it
    big = var("big", pf.FLOAT, 300.0)
    try:
        run_expr(pf.Cast(pf.UCHAR, pf.Var(big)), [big])
        check("(unsigned char)300.0 refused", False, True)
    except pf.UB:
        check("(unsigned char)300.0 refused", True, True)
    m = var("m", pf.INT, 32767)
    try:
        run_expr(B("+", pf.Var(m), lit("1")), [m])
        check("32767 + 1 refused", False, True)
    except pf.UB:
        check("32767 + 1 refused", True, True)
    # a switch compares its whole value: 300 is not case 44 (its low byte)
    w = var("w", pf.INT, 300)
    hit = pf.Sym("hit", pf.UCHAR, "scalar")
    sw = pf.Switch(pf.Var(w), [[[44], [pf.ExprS(pf.Assign("=", pf.Var(hit), lit("1"))), pf.Break()]],
                              [[], [pf.ExprS(pf.Assign("=", pf.Var(hit), lit("2")))]]], 1)
    check("switch (300) case 44", run_stmts([sw], [w, hit], hit), 2)
    w3 = var("w3", pf.INT, 44)
    sw = pf.Switch(pf.Var(w3), [[[44], [pf.ExprS(pf.Assign("=", pf.Var(hit), lit("1"))), pf.Break()]],
                               [[], [pf.ExprS(pf.Assign("=", pf.Var(hit), lit("2")))]]], 1)
    check("switch (44) case 44", run_stmts([sw], [w3, hit], hit), 1)
    # fall-through from case 45 into the default
    w2 = var("w2", pf.UCHAR, 45)
    sw = pf.Switch(pf.Var(w2), [[[45], [pf.ExprS(pf.IncDec("++", True, pf.Var(hit)))]],
                               [[], [pf.ExprS(pf.IncDec("++", True, pf.Var(hit)))]]], 1)
    check("fall-through", run_stmts([sw], [w2, hit], hit), 2)
    # loops: while (k-- != 0) runs count times; continue skips the rest
    k = pf.Sym("k", pf.UCHAR, "scalar")
    body = [pf.If(B("==", pf.Var(hit), lit("1")), [pf.Continue()], []),
            pf.ExprS(pf.Assign("+=", pf.Var(hit), lit("2")))]
    body[1].e.optype = pf.UCHAR
    loop = pf.Loop("while", k, 3, [pf.ExprS(pf.IncDec("++", False, pf.Var(hit)))] + body)
    # hit: 0 -> 1 (continue) -> 2 -> 4 -> 5 -> 7
    check("while with continue", run_stmts([loop], [k, hit], hit), 7)


def lit_f(text):
    return pf.Const(text, pf.FLOAT, pf.f32(float(text)))


def run_stmts(stmts, syms, result):
    p = pf.Program()
    p.globals = list(syms)
    p.main = pf.Func("main", None, [], False)
    p.main.body = stmts
    it = pf.interpret(p)
    return it.env[id(result)].v


class Planted(pf.Interp):
    """Gets unsigned char additions wrong by one."""

    def arith(self, op, a, lt, b, rt, ct, node):
        r = super().arith(op, a, lt, b, rt, ct, node)
        if op == "+" and not ct.isfloat and ct.bits == 8 and not ct.signed:
            r = pf.wrap(r + 1, ct)
        return r


def planted_checks(tools):
    setname = "Ms_Ol-_O-"
    work = tempfile.mkdtemp(prefix="progfuzz-test-")
    # features whose faults are open stay out, so that the honest programs pass
    without = set(l.split("\t")[0] for l in open(os.path.join(os.path.dirname(__file__),
                                                               "prog-open-faults.txt"))
                  if l.strip() and not l.startswith("#"))
    without |= {"float", "fnptr", "recursion", "fnptrargs"}
    for seed in range(1, 200):
        try:
            p, it = pf.make_program(seed, without)
        except RuntimeError:
            continue
        honest = pf.emit(p, it)
        pf.INTERP = Planted
        try:
            planted = pf.emit(p, pf.interpret(p))
        except (pf.UB, pf.Budget):
            pf.INTERP = pf.Interp
            continue
        if planted == honest:
            pf.INTERP = pf.Interp
            continue
        kind_h, _ = pf.run_one(tools, honest, setname, work)
        if kind_h != "ok":
            pf.INTERP = pf.Interp
            continue                  # a program that meets an open fault
        kind, detail = pf.run_one(tools, planted, setname, work)
        check("planted fault seen (seed %d)" % seed, kind, "wrong")
        r = pf.reduce(p, tools, setname, "wrong", work, budget=300, log=print if os.environ.get("PROGFUZZ_TEST_VERBOSE") else (lambda m: None))
        text = pf.emit(r, pf.interpret(r))
        pf.INTERP = pf.Interp
        kind2, _ = pf.run_one(tools, text, setname, work)
        check("reduced program still fails", kind2, "wrong")
        lines = [l for l in text.splitlines() if l.strip()]
        check("reduced to a few lines (%d)" % len(lines), len(lines) <= 20, True)
        if len(lines) > 20:
            print(text)
        check("reduced program adds", "+" in text, True)
        return
    check("a program that the planted fault changes", False, True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tavcc")
    ap.add_argument("--tavlink")
    ap.add_argument("--tavsim")
    a = ap.parse_args()
    interpreter_checks()
    if a.tavcc and a.tavlink and a.tavsim:
        planted_checks(pf.Tools(os.path.abspath(a.tavcc), os.path.abspath(a.tavlink),
                                os.path.abspath(a.tavsim)))
    print("%d passed, %d failed" % (results["passed"], results["failed"]))
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
