// Statements, access expressions and the conditional operator through the
// parser: the flat tree sequence each function body lowers to, and the
// reports of misplaced or malformed statements.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/conexpr.h"
#include "frontend/control.h"
#include "frontend/cparse.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/symtbl.h"
#include "frontend_fixtures.h"
#include "pp_support.h"

namespace {

std::vector<std::vector<pcode_t*>> forests;
// A static parameter is read through its "%s_param%d" object; trees show it
// by the parameter's own name.
std::map<const symbol_t*, std::string> parameter_names;

void observe(symbol_t* fsym, list_t* forest, list_t*) {
    if (fsym)
        for (symbol_t* arg = symDeclaratorFirstArgument(symSymbolFirstDeclarator(fsym)); arg;
             arg = symDeclaratorNextArgument(arg))
            if (arg->parameter_alias_flag && arg->alias) parameter_names[arg->alias] = arg->name;
    std::vector<pcode_t*> trees;
    for (auto** t = forest ? static_cast<pcode_t**>(list_first(forest)) : nullptr; t;
         t = static_cast<pcode_t**>(list_next(t)))
        trees.push_back(*t);
    forests.push_back(trees);
}

// Trees as text.  Generated labels are L1, L2, ... in order of first
// mention; user labels keep their names; variables show a folded offset as
// "+n"; temporaries show as their register opcode.
class Renderer {
public:
    std::string label(const symbol_t* s) {
        if (!s) return "?";
        if (!s->internal_flag) return s->name;
        auto it = names.find(s);
        if (it == names.end()) it = names.emplace(s, "L" + std::to_string(names.size() + 1)).first;
        return it->second;
    }

    std::string node(const pcode_t* p) {
        if (!p) return "null";
        if (p->opcode == I_VARIABLE) {
            auto alias = parameter_names.find(p->value.symbol);
            std::string s = alias != parameter_names.end() ? alias->second : p->value.symbol->name;
            if (p->value.offset) s += (p->value.offset > 0 ? "+" : "") + std::to_string(p->value.offset);
            return s;
        }
        if (is_pcode_constant(p) && p->opcode != I_CONSTANTF) {
            const constant_t& c = p->value.constant;
            const bool sign = c.type == CHAR_TYPE || c.type == INT_TYPE || c.type == SHORT_TYPE || c.type == LONG_TYPE;
            const std::string w = p->opcode == I_CONSTANT8 ? "" : p->opcode == I_CONSTANT16 ? "w" : "l";
            return (sign ? std::to_string(get_signed_constant_value(c))
                         : std::to_string(get_integral_constant_value(c))) +
                   w;
        }
        std::string s = get_iopcode_name(p->opcode) + 2;
        if (p->opcode == I_GETBITF || p->opcode == I_GETBITF_RAM8 || p->opcode == I_GETBITF_RAM16 ||
            p->opcode == I_SETBITF || p->opcode == I_SETBITF_RAM8 || p->opcode == I_SETBITF_RAM16)
            s += "<" + std::to_string(p->bit_field.start_bit) + "," + std::to_string(p->bit_field.number_of_bits) + ">";
        if (p->structure_reference_flag) s += "&";
        // Pointer steps show their size.
        if (s.find("INC") != std::string::npos || s.find("DEC") != std::string::npos)
            if (s.find("RAM") != std::string::npos || s.find("ROM") != std::string::npos)
                s += "[" + std::to_string(p->increment_size) + "]";
        if (p->left || p->right) s += "(" + node(p->left) + (p->right ? ", " + node(p->right) : "") + ")";
        return s;
    }

    std::string tree(const pcode_t* t) {
        switch (t->opcode) {
        case I_LABEL: return label(t->label) + ":";
        case I_GOTO: return "GOTO " + label(t->destination);
        case I_IF: return "IF " + node(t->left) + " -> " + label(t->destination);
        case I_SWITCH8:
            return "SWITCH8 " + node(t->left) +
                   " default=" + (t->sw.defaultlabel ? label(t->sw.defaultlabel) : "none") +
                   " done=" + label(t->sw.donelabel) + " table=" + label(t->sw.casetable) +
                   " max=" + std::to_string(t->sw.maxval) + " first=" + std::to_string(t->sw.firstval) +
                   (t->sw.is_contiguous_flag ? " contiguous" : "");
        case I_CASE8:
            return "CASE8 " + node(t->left) + " -> " + label(t->destination) +
                   (t->sw.is_contiguous_flag ? " contiguous" : "");
        default: return node(t);
        }
    }

private:
    std::map<const symbol_t*, std::string> names;
};

using V = std::vector<std::string>;

class Statements : public PP {
protected:
    std::vector<std::string> reports;
    static int counter;

    void SetUp() override {
        PP::SetUp();
        forests.clear();
        parameter_names.clear();  // keyed by symbols the reset has freed
        reset_control_stacks();
        yyset_function_observer(observe);
        set_front_end_only(1);
    }
    void TearDown() override {
        yyset_function_observer(nullptr);
        set_front_end_only(0);
        PP::TearDown();
    }

    // Parses src; the numbered and free-text reports land in `reports`, each
    // as "NNNN: text" or the text alone.
    void parse(const std::string& src) {
        testing::internal::CaptureStdout();
        if (start(src)) {
            try {
                yyparse();
            } catch (const compile_abort_tag&) {}
            stop();
        }
        out = testing::internal::GetCapturedStdout();
        reports.clear();
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            size_t at = line.find("): ");
            if (at != std::string::npos) reports.push_back(line.substr(at + 3));
        }
    }

    // The body's trees, between the function's entry and its exit label.
    // `globals` are declared before the function, whose name is unique.
    V body(const std::string& globals, const std::string& function_head, const std::string& stmts,
           bool need_function = true) {
        std::string name = "sf" + std::to_string(++counter);
        std::string head = function_head;
        head.replace(head.find('@'), 1, name);
        forests.clear();
        parse(globals + "\n" + head + ";\n" + head + "\n{\n" + stmts + "\n}\n");
        V lines;
        if (forests.size() != 1) {
            if (need_function) ADD_FAILURE() << "expected one function\n" << out;
            return lines;
        }
        Renderer r;
        for (pcode_t* t : forests[0]) {
            switch (t->opcode) {
            case I_BEGINFUNCTION:
            case I_ENDFUNCTION:
            case I_BEGINBLOCK:
            case I_ENDBLOCK:
            case I_DECLARATION:
            case I_FREEREG8:
            case I_FREEREG16:
            case I_FREEREG24:
            case I_FREEREG32: continue;
            default: lines.push_back(r.tree(t));
            }
        }
        // The function's exit label and return close every body.
        if (lines.size() >= 2 && lines.back() == "RET") lines.resize(lines.size() - 2);
        return lines;
    }
};
int Statements::counter = 0;

std::string join(const V& v) {
    std::string s;
    for (const auto& l : v) s += l + "\n";
    return s;
}

struct tree_case {
    const char* stmts;
    V trees;
};

const char* const kGlobals =
    "int g; char k; long gl; int *gp;\n"
    "int a[10]; int m[3][4]; far int fa[4];\n"
    "rom char rs[4]; rom int rt[4]; rom char rm[3][3]; rom int rim[2][3];\n"
    "struct s2 { int a; char b; struct { char c; int d; }; unsigned f : 3; unsigned h : 2; } sv, *sp;\n"
    "struct s3 { int a; int b; char c; }; rom struct s3 rst[4]; rom struct s3 *rsp;\n"
    "struct s4 { struct s3 in; int arr[2]; } s4v, *s4p;\n"
    "rom int *rip; rom long *rlp; long **lpp; struct node { struct node *next; } *np;\n";

const char* const kHead = "void @(int x, int y, char c)";

// Each case's statements must lower to exactly these trees, without reports.
#define EXPECT_TABLE(cases)                                              \
    for (const tree_case& tc : cases) {                                  \
        V got = body(kGlobals, kHead, tc.stmts);                         \
        EXPECT_EQ(join(got), join(tc.trees)) << tc.stmts << "\n" << out; \
        EXPECT_EQ(reports, V{}) << tc.stmts;                             \
    }

TEST_F(Statements, IfWhileDoAndFor) {
    const std::vector<tree_case> cases = {
        {"if (x) y = 1;", {"IF LNOT16(x) -> L1", "MOV16(y, 1w)", "L1:"}},
        {"if (x) y = 1; else y = 2;", {"IF LNOT16(x) -> L1", "MOV16(y, 1w)", "GOTO L2", "L1:", "MOV16(y, 2w)", "L2:"}},
        // The logical not is removed, not doubled; a comparison turns round.
        {"if (!x) y = 1;", {"IF x -> L1", "MOV16(y, 1w)", "L1:"}},
        {"if (x < y) y = 1;", {"IF GTE16S(x, y) -> L1", "MOV16(y, 1w)", "L1:"}},
        // The logical not of a value is chosen by its size.
        {"if (gl) y = 1;", {"IF LNOT32(gl) -> L1", "MOV16(y, 1w)", "L1:"}},
        {"if (sp->b) y = 1;", {"IF LNOT8(RD8_RAM8(ADD8U(sp, 2))) -> L1", "MOV16(y, 1w)", "L1:"}},
        {"if (*lpp) y = 1;", {"IF LNOT8(RD8_RAM8(lpp)) -> L1", "MOV16(y, 1w)", "L1:"}},
        // Loops test at the bottom: the entry jump goes to the test, the
        // body's label follows it, and continue goes to the test.
        {"while (np->next) np = np->next;",
         {"GOTO L1", "L2:", "MOV8(np, RD8_RAM8(np))", "L1:", "IF RD8_RAM8(np) -> L2", "L3:"}},
        {"while (x) y++;", {"GOTO L1", "L2:", "PSTINC16S(y)", "L1:", "IF x -> L2", "L3:"}},
        // An empty body: no entry jump, the test jumps back while true.
        {"while (x) ;", {"L1:", "L2:", "IF x -> L1", "L3:"}},
        {"while (x < y) ;", {"L1:", "L2:", "IF LT16S(x, y) -> L1", "L3:"}},
        {"while (0) y = 1;", {"GOTO L1", "L2:", "MOV16(y, 1w)", "L1:", "L3:"}},
        {"while (1) y = 1;", {"L1:", "MOV16(y, 1w)", "L2:", "GOTO L1", "L3:"}},
        // Against a constant the test takes its inclusive form.
        {"while (c > 3) c--;", {"GOTO L1", "L2:", "PSTDEC8S(c)", "L1:", "IF GTE8S(c, 4) -> L2", "L3:"}},
        {"while (c > 127) c--;", {"GOTO L1", "L2:", "PSTDEC8S(c)", "L1:", "IF GT8S(c, 127) -> L2", "L3:"}},
        {"do y++; while (x);", {"L1:", "PSTINC16S(y)", "L2:", "IF x -> L1", "L3:"}},
        {"do y++; while (0);", {"L1:", "PSTINC16S(y)", "L2:", "L3:"}},
        {"do y++; while (1);", {"L1:", "PSTINC16S(y)", "L2:", "GOTO L1", "L3:"}},
        {"do y++; while (c < 10);", {"L1:", "PSTINC16S(y)", "L2:", "IF LTE8S(c, 9) -> L1", "L3:"}},
        // continue reaches the trees the condition emits, not just its test.
        {"do { continue; } while (x ? y : g);",
         {"L1:", "GOTO L2", "L2:", "ALLOCREG16(REG16)", "IF LNOT16(x) -> L3", "MOV16(REG16, y)", "GOTO L4",
          "L3:", "MOV16(REG16, g)", "L4:", "IF REG16 -> L1", "L5:"}},
        // The condition's trees and the increment follow the body.
        {"while (x ? y : g) y--;",
         {"GOTO L1", "L2:", "PSTDEC16S(y)", "L1:", "ALLOCREG16(REG16)", "IF LNOT16(x) -> L3", "MOV16(REG16, y)",
          "GOTO L4", "L3:", "MOV16(REG16, g)", "L4:", "IF REG16 -> L2", "L5:"}},
        {"for (y = 0; y < x; y++) g = y;",
         {"MOV16(y, 0w)", "GOTO L1", "L2:", "MOV16(g, y)", "L3:", "PSTINC16S(y)", "L1:", "IF LT16S(y, x) -> L2",
          "L4:"}},
        // A first test known to pass needs no entry jump; one known to fail
        // keeps it.
        {"for (c = 0; c < 8; c++) y++;",
         {"MOV8(c, 0)", "L1:", "PSTINC16S(y)", "L2:", "PSTINC8S(c)", "IF LTE8S(c, 7) -> L1", "L3:"}},
        {"for (c = 9; c < 8; c++) y++;",
         {"MOV8(c, 9)", "GOTO L1", "L2:", "PSTINC16S(y)", "L3:", "PSTINC8S(c)", "L1:", "IF LTE8S(c, 7) -> L2", "L4:"}},
        {"for (;;) break;", {"L1:", "GOTO L2", "L3:", "GOTO L1", "L2:"}},
        // The innermost loop takes continue; break leaves the while.
        {"while (x) { for (;;) { continue; } break; }",
         {"GOTO L1", "L2:", "L3:", "GOTO L4", "L4:", "GOTO L3", "L5:", "GOTO L6", "L1:", "IF x -> L2", "L6:"}},
        // A switch takes break but not continue.
        {"while (x) { switch (c) { case 1: continue; } }",
         {"GOTO L1", "L2:", "GOTO L3", "L4:", "GOTO L1", "GOTO L5",
          "L3:", "SWITCH8 I8STOI8U(c) default=none done=L5 table=L6 max=1 first=1", "L6:", "CASE8 1 -> L4",
          "L5:", "L1:", "IF x -> L2", "L7:"}},
        {"goto out; y = 1; out: y = 2; goto out;", {"GOTO out", "MOV16(y, 1w)", "out:", "MOV16(y, 2w)", "GOTO out"}},
    };
    EXPECT_TABLE(cases);
}

TEST_F(Statements, SwitchDispatch) {
    const std::vector<tree_case> cases = {
        {"switch (c) { case 1: g = 1; break; case 2: g = 2; default: g = 0; }",
         {"GOTO L1", "L2:", "MOV16(g, 1w)", "GOTO L3", "L4:", "MOV16(g, 2w)", "L5:", "MOV16(g, 0w)", "GOTO L3",
          "L1:", "SWITCH8 I8STOI8U(c) default=L5 done=L3 table=L6 max=2 first=1", "L6:", "CASE8 1 -> L2",
          "CASE8 2 -> L4", "GOTO L5", "L3:"}},
        // Seven cases in order from 0 make a table; six, or another order, a chain.
        {"switch (c) { case 0: case 1: case 2: case 3: case 4: case 5: case 6: g = 1; }",
         {"GOTO L1",
          "L2:",
          "L3:",
          "L4:",
          "L5:",
          "L6:",
          "L7:",
          "L8:",
          "MOV16(g, 1w)",
          "GOTO L9",
          "L1:",
          "SWITCH8 I8STOI8U(c) default=none done=L9 table=L10 max=6 first=0 contiguous",
          "L10:",
          "CASE8 0 -> L2 contiguous",
          "CASE8 1 -> L3 contiguous",
          "CASE8 2 -> L4 contiguous",
          "CASE8 3 -> L5 contiguous",
          "CASE8 4 -> L6 contiguous",
          "CASE8 5 -> L7 contiguous",
          "CASE8 6 -> L8 contiguous",
          "L9:"}},
        {"switch (c) { case 0: case 1: case 2: case 3: case 4: case 5: g = 1; }",
         {"GOTO L1", "L2:", "L3:", "L4:", "L5:", "L6:", "L7:", "MOV16(g, 1w)", "GOTO L8",
          "L1:", "SWITCH8 I8STOI8U(c) default=none done=L8 table=L9 max=5 first=0", "L9:", "CASE8 0 -> L2",
          "CASE8 1 -> L3", "CASE8 2 -> L4", "CASE8 3 -> L5", "CASE8 4 -> L6", "CASE8 5 -> L7", "L8:"}},
        {"switch (c) { case 1: case 0: case 2: case 3: case 4: case 5: case 6: g = 1; }",
         {"GOTO L1",       "L2:",           "L3:",
          "L4:",           "L5:",           "L6:",
          "L7:",           "L8:",           "MOV16(g, 1w)",
          "GOTO L9",       "L1:",           "SWITCH8 I8STOI8U(c) default=none done=L9 table=L10 max=6 first=1",
          "L10:",          "CASE8 1 -> L2", "CASE8 0 -> L3",
          "CASE8 2 -> L4", "CASE8 3 -> L5", "CASE8 4 -> L6",
          "CASE8 5 -> L7", "CASE8 6 -> L8", "L9:"}},
        // A wider value goes to the dispatch only when its other bytes fit a
        // case value: 0x105 must not take case 5.
        {"switch (x) { case 5: g = 1; }",
         {"GOTO L1", "L2:", "MOV16(g, 1w)", "GOTO L3", "L1:", "IF GT16U(I16STOI16U(x), 255w) -> L3",
          "SWITCH8 I16STOI8U(x) default=none done=L3 table=L4 max=5 first=5", "L4:", "CASE8 5 -> L2", "L3:"}},
        {"switch (x) { case -1: g = 1; case 3: g = 2; default: g = 3; }",
         {"GOTO L1", "L2:", "MOV16(g, 1w)", "L3:", "MOV16(g, 2w)", "L4:", "MOV16(g, 3w)", "GOTO L5",
          "L1:", "IF GT16U(ADD16U(I16STOI16U(x), 128w), 255w) -> L4",
          "SWITCH8 I16STOI8U(x) default=L4 done=L5 table=L6 max=3 first=-1", "L6:", "CASE8 -1 -> L2", "CASE8 3 -> L3",
          "GOTO L4", "L5:"}},
        // A value with side effects is evaluated once, into a temporary.
        {"switch (x++) { case 1: g = 1; }",
         {"GOTO L1", "L2:", "MOV16(g, 1w)", "GOTO L3", "L1:", "ALLOCREG16(REG16)", "MOV16(REG16, PSTINC16S(x))",
          "IF GT16U(I16STOI16U(REG16), 255w) -> L3",
          "SWITCH8 I16STOI8U(REG16) default=none done=L3 table=L4 max=1 first=1", "L4:", "CASE8 1 -> L2", "L3:"}},
    };
    EXPECT_TABLE(cases);
}

TEST_F(Statements, AccessExpressions) {
    const std::vector<tree_case> cases = {
        // A constant index into a named array is the array at an offset.
        {"g = a[3];", {"MOV16(g, a+6)"}},
        {"g = 3[a];", {"MOV16(g, a+6)"}},
        {"g = m[1][2];", {"MOV16(g, m+12)"}},
        {"g = rst[2].b;", {"MOV16(g, rst+12)"}},
        {"a[2] = 7;", {"MOV16(a+4, 7w)"}},
        {"g = a[x];", {"MOV16(g, RD16_RAM8(ADD8U(REF_RAM8(a), MUL8U(I8STOI8U(I16STOI8S(x)), 2))))"}},
        {"g = x[a];", {"MOV16(g, RD16_RAM8(ADD8U(REF_RAM8(a), MUL8U(I8STOI8U(I16STOI8S(x)), 2))))"}},
        {"g = fa[x];", {"MOV16(g, RD16_RAM16(ADD16RAM(REF_RAM16(fa), MUL8U(I8STOI8U(I16STOI8S(x)), 2))))"}},
        {"g = gp[2];", {"MOV16(g, RD16_RAM8(ADD8U(gp, 4)))"}},
        // Program memory: bytes by byte address, words by word address.
        {"c = rs[x];", {"MOV8(c, RD8_ROM24(ADD24ROM(REF_ROM24(rs), I16STOI16U(x))))"}},
        {"g = rt[x];", {"MOV16(g, RD16_ROM16(ADD16ROM(REF_ROM16(rt), I16STOI16U(x))))"}},
        // Rows: whole rows, then the element; a row of bytes in program memory
        // is stepped in bytes from its first element's byte address.
        {"g = m[x][2];", {"MOV16(g, RD16_RAM8(ADD8U(ADD8U(REF_RAM8(m), MUL8U(I8STOI8U(I16STOI8S(x)), 8)), 4)))"}},
        {"g = rim[x][1];", {"MOV16(g, RD16_ROM16(ADD16ROM(ADD16ROM(REF_ROM16(rim), I16STOI16U(MUL16S(x, 3w))), 1w)))"}},
        {"c = rm[x][1];",
         {"MOV8(c, RD8_ROM24(ADD24ROM(ADD24ROM(ROM16TOROM24(REF_ROM16(rm)), I16STOI16U(MUL16S(x, 3w))), 1w)))"}},
        {"g = *&g;", {"MOV16(g, g)"}},
        {"g = *gp;", {"MOV16(g, RD16_RAM8(gp))"}},
        {"*gp = 4;", {"LD16_RAM8(gp, 4w)"}},
        // A word pointer into program memory steps by words.
        {"g = *rip++; gl = *--rlp;",
         {"MOV16(g, RD16_ROM16(PSTINC16ROM[1](rip)))", "MOV32(gl, RD32_ROM16(PREDEC16ROM[2](rlp)))"}},
        {"gp++;", {"PSTINC8RAM[2](gp)"}},
        // Members: of a named structure, offsets (unnamed inner aggregates
        // add their own); bit fields by start bit and width.  A field is a
        // byte whatever its declared type: stored and read in 8 bits, then
        // widened like any unsigned char.
        {"g = sv.a; c = sv.b; c = sv.c; g = sv.d; sv.h = 1; g = sv.h;",
         {"MOV16(g, sv)", "MOV8(c, sv+2)", "MOV8(c, sv+3)", "MOV16(g, sv+4)", "SETBITF<3,2>(sv+6, 1)",
          "MOV16(g, I8UTOI16S(GETBITF<3,2>(sv+6)))"}},
        // Through a pointer: offset 0 adds nothing.
        {"g = sp->a; c = sp->b; g = sp->d; sp->f = c;",
         {"MOV16(g, RD16_RAM8(sp))", "MOV8(c, RD8_RAM8(ADD8U(sp, 2)))", "MOV16(g, RD16_RAM8(ADD8U(sp, 4)))",
          "SETBITF_RAM8<0,3>(ADD8U(sp, 6), I8STOI8U(c))"}},
        {"g = (*sp).d;", {"MOV16(g, RD16_RAM8(ADD8U(sp, 4)))"}},
        {"g = s4v.in.b; g = s4p->in.b; g = s4p->arr[1]; g = s4v.arr[x];",
         {"MOV16(g, s4v+2)", "MOV16(g, RD16_RAM8(ADD8U(s4p, 2)))", "MOV16(g, RD16_RAM8(ADD8U(s4p, 7)))",
          "MOV16(g, RD16_RAM8(ADD8U(REF_RAM8(s4v+5), MUL8U(I8STOI8U(I16STOI8S(x)), 2))))"}},
        // A structure in program memory through a word pointer: word members
        // move by words, a byte member is read by its byte address.
        {"g = rsp->b; c = rsp->c;",
         {"MOV16(g, RD16_ROM16(ADD16ROM(rsp, 1w)))", "MOV8(c, RD8_ROM24(ADD24ROM(ROM16TOROM24(rsp), 4w)))"}},
    };
    EXPECT_TABLE(cases);
}

// Only a field declared with the keyword signed reads sign-extended; plain
// int, char and long fields read zero-extended like unsigned ones, and a
// one-bit field is the bit itself when compared with the value it reads
// when set: 1 when plain, -1 when declared signed.
TEST_F(Statements, BitFieldSignedness) {
    const std::string globals =
        std::string(kGlobals) +
        "struct bf { int pi : 3; signed int si : 3; char pc : 2; signed char sc : 2; signed sq : 4;\n"
        "            long pl : 5; signed long sl : 5; int pf : 1; signed int sf : 1; } bv;\n";
    const std::vector<tree_case> cases = {
        {"g = bv.pi; g = bv.si;", {"MOV16(g, I8UTOI16S(GETBITF<0,3>(bv)))", "MOV16(g, I8STOI16S(GETBITF<3,3>(bv)))"}},
        {"g = bv.pc; g = bv.sc; g = bv.sq;",
         {"MOV16(g, I8UTOI16S(GETBITF<6,2>(bv)))", "MOV16(g, I8STOI16S(GETBITF<0,2>(bv+1)))",
          "MOV16(g, I8STOI16S(GETBITF<2,4>(bv+1)))"}},
        {"gl = bv.pl; gl = bv.sl;",
         {"MOV32(gl, I8UTOI32S(GETBITF<0,5>(bv+2)))", "MOV32(gl, I8STOI32S(GETBITF<0,5>(bv+3)))"}},
        {"if (bv.pf == 1) y = 1; if (1 != bv.pf) y = 2;",
         {"IF LNOT8(GETBITF<5,1>(bv+3)) -> L1", "MOV16(y, 1w)", "L1:", "IF GETBITF<5,1>(bv+3) -> L2", "MOV16(y, 2w)",
          "L2:"}},
        {"if (bv.sf == -1) y = 1;", {"IF LNOT8(GETBITF<6,1>(bv+3)) -> L1", "MOV16(y, 1w)", "L1:"}},
    };
    for (const tree_case& tc : cases) {
        V got = body(globals, kHead, tc.stmts);
        EXPECT_EQ(join(got), join(tc.trees)) << tc.stmts << "\n" << out;
        EXPECT_EQ(reports, V{}) << tc.stmts;
    }
    // Neither a signed one-bit field compared with 1 nor a plain one compared
    // with -1 is the bit: both compare the value.
    for (const char* stmts : {"if (bv.sf == 1) y = 1;", "if (bv.pf == -1) y = 1;"}) {
        const std::string got = join(body(globals, kHead, stmts));
        EXPECT_NE(got.find("IF NE8"), std::string::npos) << stmts << "\n" << got;
    }
}

TEST_F(Statements, ConditionalOperator) {
    const std::vector<tree_case> cases = {
        // The temporary and both stores take the common type, and what is
        // stored is the converted operand.
        {"g = x ? y : 0;",
         {"ALLOCREG16(REG16)", "IF LNOT16(x) -> L1", "MOV16(REG16, y)", "GOTO L2", "L1:", "MOV16(REG16, 0w)",
          "L2:", "MOV16(g, REG16)"}},
        {"g = x ? c : 1000;",
         {"ALLOCREG16(REG16)", "IF LNOT16(x) -> L1", "MOV16(REG16, I8STOI16S(c))", "GOTO L2",
          "L1:", "MOV16(REG16, 1000w)", "L2:", "MOV16(g, REG16)"}},
        {"g = x ? 1 : 1000;",
         {"ALLOCREG16(REG16)", "IF LNOT16(x) -> L1", "MOV16(REG16, 1w)", "GOTO L2", "L1:", "MOV16(REG16, 1000w)",
          "L2:", "MOV16(g, REG16)"}},
        {"gp = x ? gp : 0;",
         {"ALLOCREG8(REG8)", "IF LNOT16(x) -> L1", "MOV8(REG8, gp)", "GOTO L2", "L1:", "MOV8(REG8, 0)",
          "L2:", "MOV8(gp, REG8)"}},
        // A constant condition chooses; the other option's trees are dropped
        // (a temporary it allocated and its labels stay, unused).
        {"g = 0 ? y : c;", {"MOV16(g, I8STOI16S(c))"}},
        {"g = 0 ? (x ? y : 1) : 2;", {"ALLOCREG16(REG16)", "L1:", "L2:", "MOV16(g, 2w)"}},
        {"g = 1 ? 2 : (x ? y : 1);", {"ALLOCREG16(REG16)", "L1:", "L2:", "MOV16(g, 2w)"}},
    };
    for (const tree_case& tc : cases) {
        V got = body(kGlobals, kHead, tc.stmts);
        EXPECT_EQ(join(got), join(tc.trees)) << tc.stmts << "\n" << out;
        for (const std::string& r : reports) EXPECT_EQ(r.find("Error"), std::string::npos) << r;
    }
}

TEST_F(Statements, Returns) {
    struct return_case {
        const char* head;
        const char* stmts;
        V trees;
        V reports;
    };
    const return_case cases[] = {
        {"long @(void)", "return 1;", {"RET32(1l)"}, {}},
        {"char @(int x)", "return x;", {"RET8(I16STOI8S(x))"}, {}},
        {"int *@(void)", "return 0;", {"RET8(0)"}, {}},
        {"void @(void)", "return;", {"RET(NOP)"}, {}},
        {"void @(int x)", "return x;", {"RET(NOP)"}, {"return of value in 'void' function"}},
        {"int @(void)", "return;", {"RET(NOP)"}, {"value expected for 'return'"}},
    };
    for (const return_case& rc : cases) {
        V got = body(kGlobals, rc.head, rc.stmts);
        EXPECT_EQ(join(got), join(rc.trees)) << rc.head << " " << rc.stmts << "\n" << out;
        EXPECT_EQ(reports, rc.reports) << rc.head << " " << rc.stmts;
    }
}

// Reports that leave a finished function behind: the trees after them are
// still made.  (The error limit of one program run keeps the full table of
// messages in the end-to-end cases.)
TEST_F(Statements, ReportsKeepTheRestOfTheBody) {
    V got = body(kGlobals, kHead, "break; continue; g = sv.nope; y = 1;", false);
    EXPECT_EQ(reports, (V{"1048: misplaced 'break' statement", "1049: misplaced 'continue' statement",
                          "1042: invalid member of structure 'nope'"}));
    // Nothing is emitted for the misplaced jumps; the refused member reads as
    // an int, and the statement after it is there.
    EXPECT_EQ(join(got), join({"MOV16(g, NOP)", "MOV16(y, 1w)"}));
    // The stacks are left empty: the next function's break is misplaced too.
    body(kGlobals, kHead, "while (x) { switch (c) { case 1: y = 2; } }");
    EXPECT_EQ(reports, V{});
    EXPECT_EQ(get_break_destination(), nullptr);
    EXPECT_EQ(get_continue_destination(), nullptr);
    EXPECT_EQ(get_switch_default(), nullptr);
    EXPECT_EQ(get_switch_label_list(), nullptr);
}

}  // namespace
