// Functions and initialisers through the parser: the initial data of static
// objects, the stores of automatic ones, the trees of calls, parameters and
// their storage, and the messages.
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/cparse.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/init.h"
#include "frontend/pcode.h"
#include "frontend/size.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"
#include "frontend_fixtures.h"
#include "pp_support.h"

namespace {

// Holds one entry per function the parser hands on, each with that function's top-level trees in
// order. statements() reads only the last entry.
std::vector<std::vector<pcode_t*>> forests;

// Copies the tree pointers out of the forest list. A null forest still adds an empty entry, so
// forests keeps one entry per function.
void observe(symbol_t*, list_t* forest, list_t*) {
    std::vector<pcode_t*> trees;
    for (auto** t = forest ? static_cast<pcode_t**>(list_first(forest)) : nullptr; t;
         t = static_cast<pcode_t**>(list_next(t)))
        trees.push_back(*t);
    forests.push_back(trees);
}

class Functions : public PP {
protected:
    // The observer and front-end-only mode are set for every test and undone in TearDown. TearDown
    // also sets static locals back on, because some tests turn them off.
    void SetUp() override {
        PP::SetUp();
        forests.clear();
        yyset_function_observer(observe);
        set_front_end_only(1);
    }
    void TearDown() override {
        yyset_function_observer(nullptr);
        set_front_end_only(0);
        intSetLocalsStaticFlag(1);
        PP::TearDown();
    }

    // Unlike the interface fixture, an abandoned compilation is swallowed here, so cases that
    // abort still compare their messages. Output lines without "): " are not numbered messages and
    // are dropped.
    std::vector<std::string> parse(const std::string& src) {
        testing::internal::CaptureStdout();
        if (start(src)) {
            try {
                yyparse();
            } catch (const compile_abort_tag&) {}
            stop();
        }
        out = testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            size_t at = line.find("): ");
            if (at == std::string::npos) continue;
            // Missing prototypes and unused symbols are the parser's business.
            std::string msg = line.substr(at + 3);
            if (msg.rfind("2000:", 0) != 0 && msg.rfind("2004:", 0) != 0) lines.push_back(msg);
        }
        return lines;
    }
};

using V = std::vector<std::string>;

// Two lower-case hex digits per byte, e.g. 0x34 gives "34". The eight-byte buffer also holds wider
// values.
std::string hex(unsigned v) {
    char b[8];
    snprintf(b, sizeof b, "%02x", v);
    return b;
}

// An initvalue list as text: literal entries as their bytes, address
// entries as &name+offset.byte; entries separated by "|".  String literal
// objects have generated names and show as "<str>".
std::string entries(const symbol_t* sym) {
    std::string s;
    // A symbol with no list shows "(none)", and a present but empty list gives "", so the two
    // cases stay apart.
    if (!sym->initvalue_list) return "(none)";
    for (auto* e = static_cast<const initvalue_t*>(list_first(sym->initvalue_list)); e;
         e = static_cast<const initvalue_t*>(list_next(e))) {
        if (!s.empty()) s += "|";
        if (e->type == LITERAL_INITIALIZER) {
            // Bytes of one literal entry are separated by spaces, so "34 12" is one two-byte entry
            // while "01|02 00" is two entries.
            for (unsigned i = 0; i < e->data.literal.length; i++) s += (i ? " " : "") + hex(e->data.literal.data[i]);
        } else {
            const symbol_t* t = e->data.address.symbol;
            // "&si_fbuf+2.1" reads as byte 1 of the address of si_fbuf plus 2. The byte index
            // tells the entries of one multi-byte address apart.
            s += "&" + std::string(t->string_literal_flag ? "<str>" : t->name) + "+" +
                 std::to_string(e->data.address.offset) + "." + std::to_string(e->data.address.byte);
        }
    }
    return s;
}

// A tree in one line: opcode names without "I_", variables by name,
// constants by value, arguments with their position and parameter.
std::string render(const pcode_t* p) {
    if (!p) return "-";
    // Adding 2 to the name skips the two-character prefix, so I_MOV16 prints as "MOV16".
    std::string s = get_iopcode_name(p->opcode) + 2;
    // Variables and constants are leaves and return at once. Constant values are printed as signed
    // 32-bit, e.g. "CONSTANT16 5".
    if (p->opcode == I_VARIABLE && p->value.symbol) return s + " " + p->value.symbol->name;
    if (p->opcode >= I_CONSTANT8 && p->opcode <= I_CONSTANT32)
        return s + " " + std::to_string(static_cast<int32_t>(p->value.constant.value.int32));
    // Argument nodes add "#position:parameter", plus "@object" when the parameter is aliased to a
    // static object, e.g. "ARG8#0:c@ai_f_param0". "?" stands for a missing parameter symbol.
    if (p->opcode >= I_ARG8 && p->opcode <= I_ARG32)
        s += "#" + std::to_string(p->arg.argnum) + ":" + (p->arg.argsym ? std::string(p->arg.argsym->name) : "?") +
             (p->arg.argsym && p->arg.argsym->parameter_alias_flag && p->arg.argsym->alias
                  ? "@" + std::string(p->arg.argsym->alias->name)
                  : "");
    // Children are shown in parentheses, left then right. A missing left child beside a present
    // right one prints as "-".
    if (p->left || p->right) {
        s += "(" + render(p->left);
        if (p->right) s += "," + render(p->right);
        s += ")";
    }
    return s;
}

// The statement trees of the last function, without the frame and scope
// marks, the register bookkeeping and the closing return.
std::vector<std::string> statements() {
    std::vector<std::string> r;
    if (forests.empty()) return r;
    for (const pcode_t* t : forests.back()) {
        // Frame, block and scope markers, labels, the return and register allocation and freeing
        // are skipped. What is left are the stores, calls and argument trees the tests compare.
        switch (t->opcode) {
        case I_BEGINFUNCTION:
        case I_ENDFUNCTION:
        case I_BEGINBLOCK:
        case I_ENDBLOCK:
        case I_DECLARATION:
        case I_LABEL:
        case I_RET:
        case I_ALLOCREG8:
        case I_ALLOCREG16:
        case I_ALLOCREG24:
        case I_ALLOCREG32:
        case I_FREEREG8:
        case I_FREEREG16:
        case I_FREEREG24:
        case I_FREEREG32: continue;
        default:
            // Stores into parts of objects show by their value only: how an
            // element or member is reached is not this module's business.
            if (t->opcode >= I_MOV8 && t->opcode <= I_MOV32 && t->left && t->left->opcode != I_VARIABLE &&
                !(t->left->opcode >= I_REG8 && t->left->opcode <= I_REG32))
                r.push_back("*" + render(t->right));
            else
                r.push_back(render(t));
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// Static data.

struct data_case {
    // data is the expected entries() text for the object named by name, and size is its expected
    // SizeofSymbol in bytes.
    const char* source;  // declares `name` last
    const char* name;
    const char* data;
    unsigned size;
};

TEST_F(Functions, StaticInitialisersGiveTheirBytesAndAddresses) {
    // Worked examples: si_q is char plus int with no padding, so 3 bytes. For si_x, a = 5 fills
    // bits 0-2 and b = 9 fills bits 3-6, so 9 << 3 = 0x48 and 0x48 + 5 = 0x4d in one byte. si_s
    // gains its terminating zero, so 3 bytes, while si_t has room for only 2 and drops it.
    const data_case cases[] = {
        {"int si_i = 0x1234;", "si_i", "34 12", 2},
        {"char si_c = -1;", "si_c", "ff", 1},
        {"long si_l = 0x01020304;", "si_l", "04 03 02 01", 4},
        {"unsigned si_u = 'A' + 1;", "si_u", "42 00", 2},
        // The target's floating format: exponent in byte 3, sign in bit 7 of byte 2.
        {"float si_f = 1.5;", "si_f", "00 00 40 7f", 4},
        {"float si_g = -2.0;", "si_g", "00 00 80 80", 4},
        {"float si_h = 3;", "si_h", "00 00 40 80", 4},
        // Arrays: sized by their initialisers, the rest zero.
        {"int si_a[] = {1, 2, 3};", "si_a", "01 00|02 00|03 00", 6},
        {"int si_p[4] = {1};", "si_p", "01 00|00 00 00 00|00 00", 8},
        {"char si_s[] = \"hi\";", "si_s", "68|69|00", 3},
        {"char si_t[2] = \"hi\";", "si_t", "68|69", 2},
        {"char si_b[4] = {\"ab\"};", "si_b", "61|62|00|00", 4},
        // Structures, unions, nesting and left-out braces.
        {"struct si_pt { char x; int y; } si_q = {1, 2};", "si_q", "01|02 00", 3},
        {"struct si_pt2 { char x; int y; } si_r[2] = {{1, 2}, {3, 4}};", "si_r", "01|02 00|03|04 00", 6},
        {"struct si_pt3 { char x; int y; } si_e[2] = {1, 2, 3};", "si_e", "01|02 00|03|00 00", 6},
        {"long si_m[2][2] = {{1}, {2, 3}};", "si_m", "01 00 00 00|00 00 00 00|02 00 00 00|03 00 00 00", 16},
        {"union si_u1 { int i; char c; } si_v = {0x102};", "si_v", "02 01", 2},
        {"union si_u2 { char c; long l; } si_w = {7};", "si_w", "07|00 00 00", 4},
        {"struct si_bf { unsigned a : 3; unsigned b : 4; } si_x = {5, 9};", "si_x", "4d", 1},
        {"struct si_in { char n[3]; int v; } si_y = {\"ab\", -2};", "si_y", "61|62|00|fe ff", 5},
        // Addresses: one entry per address byte; a third byte is zero.
        {"char si_buf[4];\nchar *si_np = si_buf + 2;", "si_np", "&si_buf+2.0", 1},
        {"far char si_fbuf[4];\nchar far *si_fp = si_fbuf + 2;", "si_fp", "&si_fbuf+2.0|&si_fbuf+2.1", 2},
        {"int si_k;\nint *si_kp = &si_k;", "si_kp", "&si_k+0.0", 1},
        {"rom const char *si_msg = \"ab\";", "si_msg", "&<str>+0.0|&<str>+0.1|00", 3},
        {"int si_arr[3];\nint *si_ap[2] = {si_arr, si_arr + 1};", "si_ap", "&si_arr+0.0|&si_arr+2.0", 2},
        {"char *si_null = 0;", "si_null", "00", 1},
    };
    // Each case is parsed on its own and must give no messages. Its last object is then found
    // among the globals by name.
    for (const data_case& c : cases) {
        V msgs = parse(c.source);
        EXPECT_EQ(msgs, V{}) << c.source;
        symbol_t* s = intLookupGlobal(c.name);
        ASSERT_NE(s, nullptr) << c.source;
        EXPECT_EQ(entries(s), c.data) << c.source;
        EXPECT_EQ(SizeofSymbol(s), c.size) << c.source;
    }
}

TEST_F(Functions, StringLiteralsAreDataOnlyWhereNotCopied) {
    EXPECT_EQ(parse("rom const char *sl_p = \"xy\";\nchar sl_a[] = \"xy\";"), V{});
    // The pointer's single initial entry is an address, and its symbol is the generated
    // string-literal object.
    const initvalue_t* e = static_cast<const initvalue_t*>(list_first(intLookupGlobal("sl_p")->initvalue_list));
    ASSERT_NE(e, nullptr);
    symbol_t* pointed = e->data.address.symbol;
    EXPECT_FALSE(pointed->reference_flag);  // placed: the pointer needs it
    EXPECT_EQ(entries(pointed), "78|79|00");
    const pcode_t* v = intLookupGlobal("sl_a")->initializer.value;
    ASSERT_NE(v, nullptr);
    // The array's initialiser may be wrapped in a reference node; the literal's symbol is then on
    // its left child.
    const pcode_t* leaf = is_reference_opcode(v->opcode) ? v->left : v;
    EXPECT_TRUE(leaf->value.symbol->reference_flag);  // copied into the array instead
}

struct message_case {
    const char* source;
    V messages;
};

TEST_F(Functions, InitialiserMessages) {
    // im_j is refused because im_i is a variable, not a constant, even though both are at file
    // scope.
    const message_case cases[] = {
        {"int im_a = {5, 6};", {"1031: initializer count mismatch for 'im_a'"}},
        {"int im_b[2] = {1, 2, 3};", {"1031: initializer count mismatch for 'im_b'"}},
        {"char im_c[2] = \"abc\";", {"1031: initializer count mismatch for 'im_c'"}},
        {"struct im_s { int a; } im_d = 1;", {"1032: initializer list required for 'im_d'"}},
        {"int im_e[2] = 1;", {"1032: initializer list required for 'im_e'"}},
        {"int im_f = {{1}};", {"1035: value expected in initializer"}},
        {"struct im_t { int a; } im_g;\nint im_h = im_g;",
         {"1034: type mismatch in initializer: 'struct im_t' given, 'int' expected"}},
        {"int im_i;\nint im_j = im_i;", {"1013: constant expression required"}},
        {"int im_k = 1.5;", {"1038: integer type required"}},
    };
    for (const message_case& c : cases) EXPECT_EQ(parse(c.source), c.messages) << c.source;
}

// ---------------------------------------------------------------------------
// Automatic initialisers.

TEST_F(Functions, AutomaticInitialisersStoreOnEveryEntry) {
    EXPECT_EQ(parse("int ai_f(char c);\n"
                    "void ai_g(void) {\n"
                    "  int a = 5;\n"
                    "  static int once = 3;\n"
                    "  char s[3] = \"ab\";\n"
                    "  int z[3] = {7};\n"
                    "  int r = ai_f(1);\n"
                    "}\n"),
              V{});
    // The static once gives no store at all, because it is initialised as data rather than on each
    // entry. The array stores write every element, zero included, and r takes the call's result
    // from a register.
    EXPECT_EQ(statements(),
              (V{"MOV16(VARIABLE a,CONSTANT16 5)",
                 // Each character, then zero for the rest; each destination is
                 // the array at the element's offset.
                 "MOV8(VARIABLE s,CONSTANT8 97)", "MOV8(VARIABLE s,CONSTANT8 98)", "MOV8(VARIABLE s,CONSTANT8 0)",
                 "MOV16(VARIABLE z,CONSTANT16 7)", "MOV16(VARIABLE z,CONSTANT16 0)", "MOV16(VARIABLE z,CONSTANT16 0)",
                 "ARG8#0:c@ai_f_param0(CONSTANT8 1)", "MOV16(REG16,CALL(REF_ROM16(VARIABLE ai_f)))",
                 "MOV16(VARIABLE r,REG16)"}))
        << out;
}

// ---------------------------------------------------------------------------
// Calls.

TEST_F(Functions, CallsStoreTheirArgumentsLastFirstRightBeforeTheCall) {
    EXPECT_EQ(parse("void fc_f(char a, int b);\n"
                    "int fc_g(int x);\n"
                    "int fc_r;\n"
                    "void fc_h(void) {\n"
                    "  fc_f(1, 2);\n"
                    "  fc_r = fc_g(3) + fc_g(4);\n"
                    "  fc_f(fc_g(5), fc_r);\n"
                    "}\n"),
              V{});
    // fc_f's arguments are stored last first: b, then a, and then the call follows. The inner
    // fc_g(5) result is narrowed from int to char by I16STOI8S before it becomes a.
    EXPECT_EQ(statements(), (V{"ARG16#1:b@fc_f_param1(CONSTANT16 2)", "ARG8#0:a@fc_f_param0(CONSTANT8 1)",
                               "CALL(REF_ROM16(VARIABLE fc_f))",
                               // Each call keeps its stores; the sum reads two temporaries.
                               "ARG16#0:x@fc_g_param0(CONSTANT16 3)", "MOV16(REG16,CALL(REF_ROM16(VARIABLE fc_g)))",
                               "ARG16#0:x@fc_g_param0(CONSTANT16 4)", "MOV16(REG16,CALL(REF_ROM16(VARIABLE fc_g)))",
                               "MOV16(VARIABLE fc_r,ADD16S(REG16,REG16))",
                               // An inner call is made before the outer call's stores begin.
                               "ARG16#0:x@fc_g_param0(CONSTANT16 5)", "MOV16(REG16,CALL(REF_ROM16(VARIABLE fc_g)))",
                               "ARG16#1:b@fc_f_param1(VARIABLE fc_r)", "ARG8#0:a@fc_f_param0(I16STOI8S(REG16))",
                               "CALL(REF_ROM16(VARIABLE fc_f))"}))
        << out;
}

// A type mismatch names both types in C's words, with the attributes that
// tell pointer kinds apart (rom, far) and the const of a destination.
TEST_F(Functions, TypeMismatchesNameBothTypes) {
    const message_case cases[] = {
        {"char *tm_p;\nvoid tm_a(void) { tm_p = \"abc\"; }",
         {"1097: type mismatch between 'const rom char *' and 'char *'"}},
        {"char * rom * tm_q;\nrom char * far * tm_r;\nvoid tm_b(void) { tm_q = tm_r; }",
         {"1097: type mismatch between 'rom char * far *' and 'char * rom *'"}},
        {"int (*tm_fp)(int);\nchar tm_arr[3];\nvoid tm_c(void) { tm_fp = tm_arr; }",
         {"1097: type mismatch between 'char *' and 'int (*)()'"}},
        {"struct tm_s { int a; } tm_v;\nlong tm_l;\nvoid tm_d(void) { tm_l = tm_v; }",
         {"1097: type mismatch between 'struct tm_s' and 'long'"}},
        {"const char tm_k = 1;\nvoid tm_e(void) { tm_k = 2; }",
         {"1097: type mismatch between 'char' and 'const char'"}},
        {"int *tm_ip;\nvoid tm_f(void) { if (tm_ip == 1) ; }", {"1097: type mismatch between 'int *' and 'char'"}},
        {"void tm_g(rom const char *s);\nchar *tm_s;\nvoid tm_h(void) { tm_g(tm_s); }",
         {"1001: type mismatch in argument 1: 'char *' given, 'const rom char *' expected"}},
        {"char *tm_t = \"abc\";", {"1034: type mismatch in initializer: 'const rom char *' given, 'char *' expected"}},
    };
    for (const message_case& c : cases) EXPECT_EQ(parse(c.source), c.messages) << c.source;
}

// The dialect's warnings, with the forms each leaves alone.
TEST_F(Functions, DialectWarnings) {
    // Worked numbers: 60 * 60 = 3600 = 14 * 256 + 16, so 16 is kept. 200 + 100 = 300 and 300 - 256
    // = 44. 70000 - 65536 = 4464, and 256 does not fit an unsigned char, so it becomes 0. The cast
    // on dw_e and the short-circuit on dw_f leave no warning.
    const message_case cases[] = {
        // 2100: constant arithmetic that loses bits of its type.
        {"unsigned int dw_a = 60 * 60;", {"2100: constant arithmetic overflows 'char': the value kept is 16"}},
        {"unsigned char dw_b = 200 + 100;",
         {"2100: constant arithmetic overflows 'unsigned char': the value kept is 44"}},
        {"char dw_c = 100 + 27;", {}},
        {"unsigned char dw_d = 0 - 1;", {}},
        {"unsigned int dw_e = (unsigned int)60 * 60;", {}},
        {"int dw_f = 0 && 200 * 200;", {}},
        // Address arithmetic is the compiler's own: an index of -1 scaled in
        // its byte wraps as addresses do.
        {"int dw_3[4];\nint *dw_4;\nvoid dw_5(void) { dw_3[0] = dw_4[-1]; }", {}},
        // 2101: a constant stored into a type it does not fit.
        {"unsigned char dw_g = 300;", {"2101: constant 300 does not fit 'unsigned char': it becomes 44"}},
        {"int dw_h;\nvoid dw_i(void) { dw_h = 70000; }", {"2101: constant 70000 does not fit 'int': it becomes 4464"}},
        {"void dw_j(unsigned char x);\nvoid dw_k(void) { dw_j(256); }",
         {"2101: constant 256 does not fit 'unsigned char': it becomes 0"}},
        {"char dw_l = 0xFF;\nunsigned char dw_m = -1;\nunsigned int dw_n = -1;", {}},
        // 2102: a constant assigned in a condition.
        {"char dw_o;\nvoid dw_p(void) { if (dw_o = 5) dw_o = 1; }",
         {"2102: assignment of a constant used as a condition: is '==' meant?"}},
        {"char dw_q;\nvoid dw_r(void) { do ; while (dw_q = 0); }",
         {"2102: assignment of a constant used as a condition: is '==' meant?"}},
        {"char dw_s;\nchar dw_t(void);\nvoid dw_u(void) { while (dw_s = dw_t()) ; if (dw_s == 5) ; }", {}},
        // 2103: a function with a value that can reach its end.
        {"char dw_v(char k) { if (k) return 1; }", {"2103: function 'dw_v' can end without returning a value"}},
        {"char dw_w(char k) { if (k) return 1; else return 2; }", {}},
        {"char dw_x(char k) { switch (k) { case 1: return 1; } }",
         {"2103: function 'dw_x' can end without returning a value"}},
        {"char dw_y(char k) { switch (k) { case 1: return 1; default: return 2; } }", {}},
        {"char dw_z(char k) { for (;;) if (k) return 1; }", {}},
        {"char dw_0(char k) { while (1) if (k) break; }", {"2103: function 'dw_0' can end without returning a value"}},
        {"char dw_1(char k) { again: if (k) return 1; goto again; }", {}},
        {"void dw_2(char k) { if (k) return; }", {}},
    };
    for (const message_case& c : cases) EXPECT_EQ(parse(c.source), c.messages) << c.source;
}

TEST_F(Functions, CallMessages) {
    const message_case cases[] = {
        {"void cm_a(int x);\nvoid cm_b(void) { cm_a(1, 2); }", {"1000: argument count mismatch in function call"}},
        {"struct cm_s { int a; } cm_v;\nvoid cm_c(int x, int y);\nvoid cm_d(void) { cm_c(1, cm_v); }",
         {"1001: type mismatch in argument 2: 'struct cm_s' given, 'int' expected"}},
        {"struct cm_b5 { char b[5]; } cm_w;\nvoid cm_e(struct cm_b5 x);\nvoid cm_f(void) { cm_e(cm_w); }",
         {"1062: block assignments must be four bytes or smaller"}},
        {"int cm_n;\nvoid cm_g(void) { cm_n(1); }", {"1007: call of non-function"}},
        // The refused call's first argument is an inner call's temporary,
        // which the end of the statement still frees.
        {"struct cm_t { int a; } cm_x;\nint cm_h(int);\nvoid cm_i(int a, int b);\n"
         "void cm_j(void) { cm_i(cm_h(1), cm_x); cm_i(cm_h(2), 3, 4); }",
         {"1001: type mismatch in argument 2: 'struct cm_t' given, 'int' expected",
          "1000: argument count mismatch in function call"}},
    };
    // Besides the messages, only stores for cm_h's parameter may appear, so a refused outer call
    // stores none of its own arguments.
    for (const message_case& c : cases) {
        EXPECT_EQ(parse(c.source), c.messages) << c.source;
        // Only inner calls store arguments.
        for (const std::string& s : statements())
            if (s.find("ARG") != std::string::npos) {
                EXPECT_NE(s.find("@cm_h_param0"), std::string::npos) << s;
            }
    }
}

TEST_F(Functions, ArgumentsThroughAPointerNeedAutomaticParameters) {
    // With static parameters the callee reads its own objects, which a call
    // through a pointer cannot name.
    EXPECT_EQ(parse("void (*pp_cb)(int);\nvoid pp_a(void) { pp_cb(5); }"),
              (V{"0: argument 1 cannot be passed through a function pointer while locals are static"}));
    // With automatic locals the same call is accepted. One argument store precedes a CALL made on
    // the pointer variable itself, with no REF_ROM16 wrapper.
    intSetLocalsStaticFlag(0);
    unsigned before = errors();
    parse("void (*pp_cb2)(int);\nvoid pp_b(void) { pp_cb2(5); }");
    EXPECT_EQ(errors(), before) << out;
    const V trees = statements();
    ASSERT_EQ(trees.size(), 2u) << out;
    EXPECT_EQ(trees[0].rfind("ARG16#0:", 0), 0u) << trees[0];
    EXPECT_NE(trees[0].find("(CONSTANT16 5)"), std::string::npos) << trees[0];
    EXPECT_EQ(trees[1], "CALL(VARIABLE pp_cb2)");
}

// ---------------------------------------------------------------------------
// Parameters.

TEST_F(Functions, StaticParametersLiveInSharedObjects) {
    EXPECT_EQ(parse("void sp_h(int, char);\n"
                    "void sp_h(int v, char w) { v = w; }\n"
                    "void sp_g(int x) { x = 1; }\n"),
              V{});
    // sp_g's first parameter lives in the global sp_g_param0. The argument symbol of the
    // definition is flagged as an alias and points to it.
    symbol_t* g0 = intLookupGlobal("sp_g_param0");
    ASSERT_NE(g0, nullptr);
    EXPECT_FALSE(g0->reference_flag);  // the definition owns it
    symbol_t* arg = symDeclaratorFirstArgument(symSymbolFirstDeclarator(intLookupGlobal("sp_g")));
    ASSERT_NE(arg, nullptr);
    EXPECT_TRUE(arg->parameter_alias_flag);
    EXPECT_EQ(arg->alias, g0);
    // The prototype made the objects; the definition uses the same ones.
    symbol_t* h1 = intLookupGlobal("sp_h_param1");
    ASSERT_NE(h1, nullptr);
    EXPECT_FALSE(h1->reference_flag);
    symbol_t* p = symDeclaratorFirstArgument(symSymbolFirstDeclarator(intLookupGlobal("sp_h")));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(symDeclaratorNextArgument(p)->alias, h1);
    // A prototype without parameter names still made sp_h_param1, and the definition's second
    // argument aliases that same object, so the count stays 2.
    EXPECT_EQ(get_function_arg_count(intLookupGlobal("sp_h")), 2);
}

TEST_F(Functions, AutomaticParametersLieBelowTheFrame) {
    intSetLocalsStaticFlag(0);
    EXPECT_EQ(parse("void ap_f(int a, char b, long c) { }\n"), V{});
    symbol_t* a = symDeclaratorFirstArgument(symSymbolFirstDeclarator(intLookupGlobal("ap_f")));
    ASSERT_NE(a, nullptr);
    symbol_t* b = symDeclaratorNextArgument(a);
    symbol_t* c = symDeclaratorNextArgument(b);
    // Each parameter lies directly below the previous one. a at -3 is followed by b (1 byte) at -3
    // - 1 = -4, and then c (4 bytes) at -4 - 4 = -8.
    EXPECT_EQ(a->offset, -3);
    EXPECT_EQ(b->offset, -4);
    EXPECT_EQ(c->offset, -8);
    EXPECT_FALSE(a->parameter_alias_flag);
    // With automatic parameters no global parameter object is made.
    EXPECT_EQ(intLookupGlobal("ap_f_param0"), nullptr);
}

TEST_F(Functions, DefinitionsThatDisagreeWithTheirPrototypeCarryOn) {
    // The mismatch is reported once and parsing goes on, so dp_after is still declared.
    EXPECT_EQ(parse("int dp_f(int);\nint dp_f(int a, int b) { return a; }\nint dp_after;\n"),
              (V{"1077: definition 'dp_f' does not match prototype"}));
    EXPECT_NE(intLookupGlobal("dp_after"), nullptr);
}

TEST_F(Functions, ParameterStorageClassMessage) {
    EXPECT_EQ(parse("void pc_f(int a, extern int b);"), (V{"1043: invalid storage class in parameter 1"}));
}

TEST_F(Functions, ImplicitlyDeclaredFunctionsGetParameterObjects) {
    V msgs = parse("void id_a(void) { id_q(1); }\n");
    // An undeclared callee gets the 2006 message, a generated parameter object, and an int result
    // read from REG16.
    EXPECT_EQ(msgs, (V{"2006: call of function 'id_q' without prototype"}));
    // Called before any declaration, it returns int.
    const V trees = statements();
    ASSERT_EQ(trees.size(), 2u);
    // The constant is an int, as C has it, so an int definition matches.
    EXPECT_NE(trees[0].find("@id_q_param0(CONSTANT16 1)"), std::string::npos) << trees[0];
    EXPECT_EQ(trees[1], "MOV16(REG16,CALL(REF_ROM16(VARIABLE id_q)))");
    EXPECT_NE(intLookupGlobal("id_q_param0"), nullptr);
}

// Constants passed before any declaration are ints, as C has them: the
// definition that follows matches.
TEST_F(Functions, ImplicitParametersFromConstantsMatchIntDefinitions) {
    EXPECT_EQ(parse("int ic_a(void) { return ic_q(500, 7); }\nint ic_q(int a, int b) { return a - b; }\n"),
              (V{"2006: call of function 'ic_q' without prototype"}));
}

// ---------------------------------------------------------------------------
// Labels and interrupt functions.

TEST_F(Functions, UnresolvedLabelsAreReportedOnce) {
    // Three labels go into the list: one never placed, one marked as an assembly label, and one
    // with a destination node. Only the first two are reported, each with its own message.
    create_function_label_list();
    symbol_t* missing = intLabel("ul_missing");
    symbol_t* from_asm = intLabel("ul_asm");
    symbol_t* defined = intLabel("ul_defined");
    from_asm->asm_label_flag = 1;
    pcode_t* node = new_pcode(I_LABEL, nullptr, nullptr, 1);
    defined->destination = node;
    for (symbol_t* s : {missing, from_asm, defined})
        *static_cast<symbol_t**>(list_append(get_function_label_list())) = s;
    // An assembly jump's label placed nowhere has the assembly's own message.
    EXPECT_EQ(fx::reports([] { check_for_unresolved_labels(); }),
              (V{"1105: unresolved label 'ul_missing'", "0: Undefined symbol 'ul_asm'"}));
    // Once the list is freed, the check finds nothing to report.
    free_function_label_list();
    EXPECT_EQ(fx::reports([] { check_for_unresolved_labels(); }), V{});
    // The destination is cleared before the node is freed, so the label no longer refers to freed
    // pcode.
    defined->destination = nullptr;
    free_pcode_list(node);
}

TEST_F(Functions, ReturnTypeIsCopiedInAndOut) {
    type_t t{};
    t.basetype = LONG_TYPE;
    t.declarator_list = fx::tokens<declarator_t>({declarator_t{}});
    // t is freed before the return type is read back, so the copy kept by the function module must
    // hold its own declarator list. The kind read back must equal that of the value-initialised
    // declarator given.
    set_current_function_return_type(&t);
    free_type(&t);
    type_t back{};
    get_current_function_return_type(&back);
    EXPECT_EQ(back.basetype, LONG_TYPE);
    ASSERT_NE(get_first_declarator(back.declarator_list), nullptr);
    EXPECT_EQ(get_first_declarator(back.declarator_list)->type, POINTER_DECLARATOR);
    free_type(&back);
}

}  // namespace
