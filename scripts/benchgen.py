#!/usr/bin/env python3
"""Writes a large, realistic C translation unit for the compile-speed benchmark.

The unit is made of many functions with parameters and locals of every width,
global scalars, structures and arrays, and bodies of arithmetic, comparisons,
if/else, loops, switch statements and calls to earlier functions.  The output
is a pure function of the arguments, so two runs compare equal.

Only the constructs in FEATURES are used.  Each names a kind of code the
compiler must be able to translate; a construct whose code generation is still
missing stays out of the default set and is switched on with --with NAME once
it compiles (see --list).

    benchgen.py LINES [--seed N] [--with NAME,...] [--without NAME,...]
"""
import argparse
import random
import sys

# name -> (on by default, what it adds)
FEATURES = {
    "arith8":    (True,  "8-bit + - & | ^ and compound assignment"),
    "arith16":   (True,  "16-bit + - & | ^ and compound assignment"),
    "arith32":   (True,  "32-bit + - & | ^ and compound assignment"),
    "muldiv":    (True,  "* / % at every width (math-library calls)"),
    "shift":     (True,  "shifts by a constant, 8 and 16 bits"),
    "shift32":   (False, "shifts by a constant, 32 bits"),
    "unary8":    (True,  "- ~ ! on 8-bit values"),
    "unarywide": (False, "- ~ ! on 16- and 32-bit values"),
    "incdec":    (True,  "++ and -- on 8- and 16-bit values"),
    "incdec32":  (False, "++ and -- on 32-bit values"),
    "ifelse":    (True,  "if/else on comparisons, && and ||"),
    "loops":     (True,  "for, while and do/while loops"),
    "switch":    (True,  "switch statements on 8-bit values"),
    "calls":     (True,  "calls to earlier functions"),
    "struct":    (True,  "members of global structures"),
    "array":     (True,  "global arrays at constant indices"),
    "arrayvar":  (False, "global arrays at variable indices (pointer arithmetic)"),
    "mixed":     (False, "expressions mixing widths (conversions)"),
}

FUNCS_PER_SECTION = 30

# Integer types by width; an expression uses one type throughout unless
# "mixed" is on, so that no conversion is needed.
TYPES = {
    8: ["unsigned char", "char"],
    16: ["int", "unsigned int"],
    32: ["long", "unsigned long"],
}
ALL_TYPES = [t for w in (8, 16, 32) for t in TYPES[w]]
WIDTH = {t: w for w in TYPES for t in TYPES[w]}
SHORT = {"unsigned char": "uc", "char": "c", "int": "i", "unsigned int": "ui",
         "long": "l", "unsigned long": "ul"}


class Gen:
    def __init__(self, seed, feats):
        self.r = random.Random(seed)
        self.f = feats
        self.out = []
        self.funcs = []  # (name, return type, parameter types)
        self.widths = [w for w in (8, 16, 32) if feats["arith%d" % w]]
        if not self.widths:
            sys.exit("benchgen: no arithmetic width enabled")
        self.types = [t for t in ALL_TYPES if WIDTH[t] in self.widths]

    def line(self, s=""):
        self.out.append(s)

    def const(self, t):
        w = WIDTH[t]
        hi = {8: 100, 16: 3000, 32: 200000}[w]
        return str(self.r.randint(1, hi))

    # -- expressions -----------------------------------------------------

    def leaf(self, t, scope):
        r = self.r.random()
        names = scope.get(t, [])
        if r < 0.25:
            return self.const(t)
        if r < 0.4 and t in self.globals:
            return self.r.choice(self.globals[t])
        if r < 0.5 and self.f["struct"] and t in self.members:
            return self.r.choice(self.members[t])
        if r < 0.6 and self.f["array"] and t in self.arrays:
            a, n = self.r.choice(self.arrays[t])
            return "%s[%d]" % (a, self.r.randrange(n))
        if names:
            return self.r.choice(names)
        return self.const(t)

    def expr(self, t, scope, depth=0):
        w = WIDTH[t]
        if depth >= 2 or self.r.random() < 0.3:
            e = self.leaf(t, scope)
            if (self.f["unary8"] and w == 8 or self.f["unarywide"] and w > 8) \
                    and self.r.random() < 0.1 and not e[0].isdigit():
                e = self.r.choice("-~") + e
            return e
        ops = ["+", "-", "&", "|", "^"]
        if self.f["muldiv"] and self.r.random() < 0.3:
            ops += ["*", "/", "%"]
        op = self.r.choice(ops)
        if (w < 32 and self.f["shift"] or w == 32 and self.f["shift32"]) \
                and self.r.random() < 0.12:
            # A constant operand would have its own, smaller type.
            return "(%s %s %d)" % (self.r.choice(scope[t]),
                                   self.r.choice(["<<", ">>"]),
                                   self.r.randint(1, w - 1))
        if self.f["mixed"] and self.r.random() < 0.2:
            other = self.r.choice(self.types)
            return "(%s %s (%s)%s)" % (self.expr(t, scope, depth + 1), op, t,
                                       self.expr(other, scope, depth + 1))
        # A divisor is a constant, so that none folds to zero.
        right = self.const(t) if op in "/%" else self.expr(t, scope, depth + 1)
        return "(%s %s %s)" % (self.expr(t, scope, depth + 1), op, right)

    def cond(self, scope):
        t = self.r.choice(self.types)
        c = "%s %s %s" % (self.leaf(t, scope),
                          self.r.choice(["<", ">", "<=", ">=", "==", "!="]),
                          self.expr(t, scope, 1))
        if self.r.random() < 0.25:
            c = "%s %s %s" % (c, self.r.choice(["&&", "||"]), self.cond(scope))
        return c

    # -- statements ------------------------------------------------------

    def lvalue(self, t, scope):
        r = self.r.random()
        if r < 0.15 and t in self.globals:
            return self.r.choice(self.globals[t])
        if r < 0.25 and self.f["struct"] and t in self.members:
            return self.r.choice(self.members[t])
        if r < 0.3 and self.f["array"] and t in self.arrays:
            a, n = self.r.choice(self.arrays[t])
            return "%s[%d]" % (a, self.r.randrange(n))
        return self.r.choice(scope[t])

    def assign(self, ind, scope):
        t = self.r.choice(self.types)
        w = WIDTH[t]
        v = self.lvalue(t, scope)
        r = self.r.random()
        if self.f["incdec"] and (w < 32 or self.f["incdec32"]) and r < 0.1:
            self.line("%s%s;" % (ind, self.r.choice(
                [v + "++", v + "--", "++" + v, "--" + v])))
        elif r < 0.25:
            ops = ["+=", "-=", "&=", "|=", "^="]
            if self.f["muldiv"]:
                ops.append("*=")
            self.line("%s%s %s %s;" % (ind, v, self.r.choice(ops),
                                       self.expr(t, scope, 1)))
        else:
            self.line("%s%s = %s;" % (ind, v, self.expr(t, scope)))

    def call(self, ind, scope):
        name, rt, pts = self.r.choice(self.funcs[-30:])
        args = ", ".join(self.leaf(p, scope) for p in pts)
        if rt == "void":
            self.line("%s%s(%s);" % (ind, name, args))
        else:
            self.line("%s%s = %s(%s);" % (ind, self.lvalue(rt, scope), name, args))

    def block(self, ind, scope, n, depth):
        for _ in range(n):
            self.stmt(ind, scope, depth)

    def stmt(self, ind, scope, depth):
        r = self.r.random()
        inner = ind + "    "
        if depth < 2 and self.f["ifelse"] and r < 0.15:
            self.line("%sif (%s) {" % (ind, self.cond(scope)))
            self.block(inner, scope, self.r.randint(1, 3), depth + 1)
            if self.r.random() < 0.6:
                self.line("%s} else {" % ind)
                self.block(inner, scope, self.r.randint(1, 3), depth + 1)
            self.line("%s}" % ind)
        elif depth < 2 and self.f["loops"] and r < 0.25:
            kind = self.r.randrange(3)
            t = self.r.choice([x for x in self.types if WIDTH[x] < 32] or self.types)
            v = self.r.choice(scope[t])
            if kind == 0:
                inc = "%s++" % v if self.f["incdec"] else "%s = %s + 1" % (v, v)
                self.line("%sfor (%s = 0; %s < %d; %s) {" % (
                    ind, v, v, self.r.randint(3, 90), inc))
                self.block(inner, scope, self.r.randint(1, 3), depth + 1)
                self.line("%s}" % ind)
            elif kind == 1:
                self.line("%swhile (%s > %d) {" % (ind, v, self.r.randint(1, 50)))
                self.line("%s%s = %s - %d;" % (inner, v, v, self.r.randint(1, 9)))
                self.block(inner, scope, self.r.randint(1, 2), depth + 1)
                self.line("%s}" % ind)
            else:
                self.line("%sdo {" % ind)
                self.block(inner, scope, self.r.randint(1, 2), depth + 1)
                self.line("%s%s = %s - 1;" % (inner, v, v))
                self.line("%s} while (%s != 0);" % (ind, v))
        elif depth < 2 and self.f["switch"] and 8 in self.widths and r < 0.3:
            t = self.r.choice(TYPES[8])
            self.line("%sswitch (%s) {" % (ind, self.r.choice(scope[t])))
            label = self.r.randint(0, 40)
            for _ in range(self.r.randint(2, 7)):
                label += self.r.randint(1, 3)
                self.line("%scase %d:" % (ind, label))
                self.block(inner, scope, self.r.randint(1, 2), depth + 1)
                self.line("%sbreak;" % inner)
            self.line("%sdefault:" % ind)
            self.block(inner, scope, 1, depth + 1)
            self.line("%s}" % ind)
        elif self.f["calls"] and self.funcs and r < 0.4:
            self.call(ind, scope)
        else:
            self.assign(ind, scope)

    # -- the unit --------------------------------------------------------

    def header(self, nfuncs):
        self.line("/* Generated by scripts/benchgen.py for the compile-speed benchmark. */")
        self.line()
        self.globals, self.members, self.arrays = {}, {}, {}
        ng = max(4, nfuncs // 8)
        for t in self.types:
            names = ["g%s%d" % (SHORT[t], k) for k in range(ng)]
            self.globals[t] = names
            for k in range(0, ng, 6):
                self.line("%s %s;" % (t, ", ".join(names[k:k + 6])))
        self.line()
        if self.f["struct"]:
            ns = max(2, nfuncs // 40)
            self.line("struct record {")
            for t in self.types:
                self.line("    %s m%s0, m%s1;" % (t, SHORT[t], SHORT[t]))
            self.line("};")
            self.line()
            for k in range(ns):
                self.line("struct record rec%d;" % k)
                for t in self.types:
                    self.members.setdefault(t, []).extend(
                        ["rec%d.m%s%d" % (k, SHORT[t], j) for j in (0, 1)])
            self.line()
        if self.f["array"]:
            for t in self.types:
                for k in range(max(1, nfuncs // 60)):
                    n = self.r.randint(4, 16)
                    a = "t%s%d" % (SHORT[t], k)
                    self.line("%s %s[%d];" % (t, a, n))
                    self.arrays.setdefault(t, []).append((a, n))
            self.line()

    def function(self, k):
        rt = self.r.choice(self.types + ["void"])
        pts = [self.r.choice(self.types) for _ in range(self.r.randint(0, 3))]
        name = "fn%d" % k
        params = ", ".join("%s p%d" % (t, i) for i, t in enumerate(pts)) or "void"
        self.line("/* function %d */" % k)
        self.line("%s %s(%s)" % (rt, name, params))
        self.line("{")
        scope = {}
        for i, t in enumerate(pts):
            scope.setdefault(t, []).append("p%d" % i)
        for t in self.types:
            loc = ["%s%d" % (SHORT[t], i) for i in range(self.r.randint(1, 3))]
            self.line("    %s %s;" % (t, ", ".join(loc)))
            scope.setdefault(t, []).extend(loc)
        self.line()
        # Every local is set before the body reads it.
        for t in self.types:
            for v in scope[t]:
                if not v.startswith("p"):
                    self.line("    %s = %s;" % (v, self.const(t)))
        self.block("    ", scope, self.r.randint(6, 16), 0)
        if rt != "void":
            self.line("    return %s;" % self.expr(rt, scope, 1))
        self.line("}")
        self.line()
        self.funcs.append((name, rt, pts))

    def unit(self, lines):
        # About 45 lines a function: size the globals for the unit first.
        self.header(max(1, lines // 45))
        head, self.out = self.out, []
        k = 0
        while len(head) + len(self.out) + k < lines:
            # An object file's section holds at most 65535 relocations and
            # line numbers: a large module spreads its code over sections.
            if k % FUNCS_PER_SECTION == 0:
                self.line("#pragma code code%d" % (k // FUNCS_PER_SECTION))
                self.line()
            self.function(k)
            k += 1
        # The prototypes stand before the definitions, as a header would give them.
        protos = ["%s %s(%s);" % (rt, name, ", ".join(pts) or "void")
                  for name, rt, pts in self.funcs]
        return "\n".join(head + protos + [""] + self.out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("lines", type=int, nargs="?", default=10000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--with", dest="on", default="")
    ap.add_argument("--without", dest="off", default="")
    ap.add_argument("--list", action="store_true", help="list the features")
    a = ap.parse_args()
    if a.list:
        for n, (d, what) in FEATURES.items():
            print("%-10s %-3s %s" % (n, "on" if d else "off", what))
        return
    feats = {n: d for n, (d, _) in FEATURES.items()}
    for names, val in ((a.on, True), (a.off, False)):
        for n in filter(None, names.split(",")):
            if n not in feats:
                sys.exit("benchgen: unknown feature '%s' (see --list)" % n)
            feats[n] = val
    sys.stdout.write(Gen(a.seed, feats).unit(a.lines))


if __name__ == "__main__":
    main()
