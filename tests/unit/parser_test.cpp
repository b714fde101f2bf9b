// Whole translation units through the parser: the symbols, types, sizes and
// trees it produces, its messages and recovery, and its stacks.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/conexpr.h"
#include "frontend/cparse.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/size.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"
#include "frontend_fixtures.h"
#include "pp_support.h"

namespace {

// What the observer saw of each finished function.
struct seen_function {
    symbol_t* fsym;
    std::vector<pcode_t*> trees;
    std::vector<symbol_t*> locals;
    bool at_file_scope;  // the body's scopes were all closed
};
// Filled by observe in call order and cleared in SetUp, so it holds only the functions of the
// current test's parses. function() returns the first entry whose name matches.
std::vector<seen_function> functions;

// Installed as the parser's function observer in SetUp. Each list entry holds a pointer, so an
// entry's address is cast to a pointer-to-pointer and dereferenced. A null forest or symbol list
// leaves that vector empty. The trees and symbols are kept after the call returns, so later checks
// read them as the parser left them.
void observe(symbol_t* fsym, list_t* forest, list_t* symlist) {
    // The scope test runs when the observer is called. It is true only if the parser has already
    // closed the body's scopes and is back at the global table.
    seen_function f{fsym, {}, {}, get_current_symtbl() == get_global_symtbl()};
    for (auto** t = forest ? static_cast<pcode_t**>(list_first(forest)) : nullptr; t;
         t = static_cast<pcode_t**>(list_next(t)))
        f.trees.push_back(*t);
    for (auto** s = symlist ? static_cast<symbol_t**>(list_first(symlist)) : nullptr; s;
         s = static_cast<symbol_t**>(list_next(s)))
        f.locals.push_back(*s);
    functions.push_back(f);
}

// Runs each parse with stdout captured and keeps what the parser returned. result stays -1 until
// yyparse has run in the test. aborted is only ever set, never cleared, so it reports whether any
// parse in the test was abandoned.
class Parser : public PP {
protected:
    int result = -1;
    bool aborted = false;

    // The base fixture is set up first; only then are the recorded functions cleared and the
    // observer and front-end-only mode installed.
    void SetUp() override {
        PP::SetUp();
        functions.clear();
        yyset_function_observer(observe);
        set_front_end_only(1);
        // The stack size and increment are read from the environment, as
        // StackSizeAndGrowthFromTheEnvironment shows. Clearing them gives every test the default
        // stacks.
        unsetenv("YYSTACKSIZE");
        unsetenv("YYSTACKINC");
    }
    // Undoes SetUp in reverse order, so the base fixture is torn down last. The stack variables
    // are cleared again so a test that set them does not leak its values.
    void TearDown() override {
        yyset_function_observer(nullptr);
        set_front_end_only(0);
        unsetenv("YYSTACKSIZE");
        unsetenv("YYSTACKINC");
        PP::TearDown();
    }

    // Parses src as file "t.c"; returns the numbered reports, each "NNNN: text".
    std::vector<std::string> parse(const std::string& src) {
        // Reports go to stdout, so capture starts before start() and covers the whole parse. The
        // full text is kept in out for failure messages and for checks that search it directly.
        testing::internal::CaptureStdout();
        // If start refuses the source, yyparse is skipped but the captured text is still collected
        // and split.
        if (start(src)) {
            try {
                result = yyparse();
            } catch (const compile_abort_tag&) {
                aborted = true;
            }
            stop();
        }
        out = testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            // A report reads like "t.c(   3): 1092: syntax error at 'se_d'". Only the text after
            // "): " is kept. Lines without that marker stay in out alone.
            size_t at = line.find("): ");
            if (at != std::string::npos) lines.push_back(line.substr(at + 3));
        }
        return lines;
    }

    // On a miss this records a non-fatal failure with the captured output and returns null, so
    // callers either assert or skip on null.
    symbol_t* global(const char* name) {
        symbol_t* s = intLookupGlobal(name);
        EXPECT_NE(s, nullptr) << name << "\n" << out;
        return s;
    }

    // Matches by name against the observed functions, first match wins. A miss is a non-fatal
    // failure that returns null.
    seen_function* function(const char* name) {
        for (auto& f : functions)
            if (symSameName(f.fsym->name, name)) return &f;
        ADD_FAILURE() << "no function " << name << "\n" << out;
        return nullptr;
    }
};

using V = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Declarations.

struct decl_case {
    const char* source;  // declares `name` on its last line
    const char* name;
    // One letter per declarator, as the cases show: P for a pointer, A for an array, F for a
    // function. For example, "int (*d_fp)(int)" gives "PF".
    const char* shape;  // declarators, outermost first
    basetype_t basetype;
    // Zero means the size is not checked, as for the unsized "d_t[]".
    unsigned size;
    // get_symbol_location gives the object's own location; the symbol's location field describes
    // the base type (see PointeeAttributesStayWithTheBaseType).
    slocation_t location;  // of the object itself
    srange_t range;        // of the object itself
    sclass_t sclass;
    squalifier_t qualifier;  // of the object itself
};

// Each source is parsed alone and must produce no reports. Qualifiers after a star belong to the
// pointer object: in "char * far const d_p5" the pointer is far and const, while the char is
// plain. Sizes multiply through arrays: "long d_m[2][3]" is 2 × 3 × 4 = 24, and "int
// (*d_fa[4])(void)" is 4 pointers of 2 bytes = 8.
TEST_F(Parser, DeclarationsOfEveryKind) {
    const decl_case cases[] = {
        {"char d_c;", "d_c", "", CHAR_TYPE, 1, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"unsigned long d_ul;", "d_ul", "", UNSIGNED_LONG_TYPE, 4, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"static short d_s;", "d_s", "", SHORT_TYPE, 2, RAM_LOCATION, NEAR_RANGE, STATIC_CLASS, NO_SQUAL},
        {"const volatile int d_cv;", "d_cv", "", INT_TYPE, 2, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, CONST_SQUAL},
        {"far int d_fi;", "d_fi", "", INT_TYPE, 2, RAM_LOCATION, FAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"int ram far d_rf;", "d_rf", "", INT_TYPE, 2, RAM_LOCATION, FAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"rom near char d_rc;", "d_rc", "", CHAR_TYPE, 1, ROM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"static rom const d_qo;", "d_qo", "", INT_TYPE, 2, ROM_LOCATION, NEAR_RANGE, STATIC_CLASS, CONST_SQUAL},
        {"far d_fo;", "d_fo", "", INT_TYPE, 2, RAM_LOCATION, FAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        // Pointers: the pointee decides the pointer's kind and size.
        {"int *d_p1;", "d_p1", "P", INT_TYPE, 1, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"int far *d_p2;", "d_p2", "P", INT_TYPE, 2, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"rom char *d_p3;", "d_p3", "P", CHAR_TYPE, 3, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"rom int *d_p4;", "d_p4", "P", INT_TYPE, 2, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"char * far const d_p5;", "d_p5", "P", CHAR_TYPE, 1, RAM_LOCATION, FAR_RANGE, EXTERN_CLASS, CONST_SQUAL},
        {"char * rom d_p6;", "d_p6", "P", CHAR_TYPE, 1, ROM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"char far * near * far d_pp;", "d_pp", "PP", CHAR_TYPE, 1, RAM_LOCATION, FAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        // Arrays, functions and their combinations.
        {"long d_m[2][3];", "d_m", "AA", LONG_TYPE, 24, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"char *d_ap[3];", "d_ap", "AP", CHAR_TYPE, 3, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"char (*d_pa)[3];", "d_pa", "PA", CHAR_TYPE, 1, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"int (*d_fp)(int);", "d_fp", "PF", INT_TYPE, 2, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"int *d_fn(char);", "d_fn", "FP", INT_TYPE, 2, ROM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"int (*d_fa[4])(void);", "d_fa", "APF", INT_TYPE, 8, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"char (*(*d_x)(int))[2];", "d_x", "PFPA", CHAR_TYPE, 2, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS, NO_SQUAL},
        {"rom const char d_t[] = \"ab\";", "d_t", "A", CHAR_TYPE, 0, ROM_LOCATION, NEAR_RANGE, EXTERN_CLASS,
         CONST_SQUAL},
        // Type names.
        {"typedef unsigned char d_byte;\nd_byte d_b;", "d_b", "", UNSIGNED_CHAR_TYPE, 1, RAM_LOCATION, NEAR_RANGE,
         EXTERN_CLASS, NO_SQUAL},
        {"typedef char *d_str;\nd_str d_sa[2];", "d_sa", "AP", CHAR_TYPE, 2, RAM_LOCATION, NEAR_RANGE, EXTERN_CLASS,
         NO_SQUAL},
        {"typedef char *d_str2;\nconst far d_str2 d_cs;", "d_cs", "P", CHAR_TYPE, 1, RAM_LOCATION, FAR_RANGE,
         EXTERN_CLASS, CONST_SQUAL},
        {"typedef int d_vec[3];\nrom d_vec d_v;", "d_v", "A", INT_TYPE, 6, ROM_LOCATION, NEAR_RANGE, EXTERN_CLASS,
         NO_SQUAL},
    };
    for (const decl_case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(parse(c.source), V{});
        EXPECT_EQ(result, 0);
        symbol_t* s = global(c.name);
        // global() has already recorded the miss; the remaining checks would dereference null.
        if (!s) continue;
        EXPECT_EQ(fx::shape(s->declarator_list), c.shape);
        EXPECT_EQ(s->basetype, c.basetype);
        if (c.size) {
            EXPECT_EQ(SizeofSymbol(s), c.size);
        }
        EXPECT_EQ(get_symbol_location(s), c.location);
        EXPECT_EQ(get_symbol_range(s), c.range);
        EXPECT_EQ(s->storage_class, c.sclass);
        EXPECT_EQ(get_symbol_qualifier(s), c.qualifier);
        // Declared on the source's last line.
        unsigned lines = 1;
        // One line plus one per newline. The two-line typedef cases give 2, matching the object on
        // the second line.
        for (const char* p = c.source; *p; p++) lines += *p == '\n';
        EXPECT_EQ(s->lineno, lines);
    }
}

// The symbol's own location and range fields describe the pointed-to char (ROM, far).
// get_symbol_location asks about the pointer object, which lives in RAM.
TEST_F(Parser, PointeeAttributesStayWithTheBaseType) {
    EXPECT_EQ(parse("rom far char * near pa_p;\nint far * far * pa_q;"), V{});
    symbol_t* p = global("pa_p");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->location, ROM_LOCATION);  // the char
    EXPECT_EQ(p->range, FAR_RANGE);
    EXPECT_EQ(get_symbol_location(p), RAM_LOCATION);  // the pointer
    symbol_t* q = global("pa_q");
    ASSERT_TRUE(q);
    auto* inner = static_cast<declarator_t*>(list_first(q->declarator_list));
    EXPECT_EQ(inner->range, FAR_RANGE);  // *pa_q is a far pointer...
    EXPECT_EQ(q->range, FAR_RANGE);      // ...to a far int
    // The object's own range is near, because no range follows the last star.
    EXPECT_EQ(get_symbol_range(q), NEAR_RANGE);
    EXPECT_EQ(SizeofSymbol(q), 2u);  // what it points to lives far: a RAM16 pointer
}

// Each pair agrees in type and storage class, so nothing is reported. A parameter may be renamed
// in a later prototype.
TEST_F(Parser, ExternAndRedeclarationsThatAgree) {
    EXPECT_EQ(parse("extern int ra_e;\nint ra_e;\nint ra_f(int a);\nint ra_f(int b);\n"
                    "extern char ra_arr[];\nchar ra_arr[5];"),
              V{});
    symbol_t* a = global("ra_arr");
    ASSERT_TRUE(a);
    // The size comes from the later, complete definition: 5 elements of one byte.
    EXPECT_EQ(SizeofSymbol(a), 5u);
    symbol_t* e = global("ra_e");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->lineno, 1u);  // the first declaration stays
}

// Sizes follow from the members with no padding. st_pt is int(2) + char(1) = 3, with y at offset
// 2. st_out is an inner char + long (5) plus an int = 7. The union is its largest member, long =
// 4. st_bits is two bit-field bytes plus an int = 4. The unnamed struct is char + a two-byte union
// = 3.
TEST_F(Parser, StructuresUnionsAndBitFields) {
    EXPECT_EQ(parse("struct st_pt { int x; char y; } st_a;\n"
                    "struct st_out { struct st_in { char a; long b; } in; int n; } st_b;\n"
                    "union st_u { char c; long l; } st_c;\n"
                    "struct st_bits { unsigned a : 3; unsigned b : 6; int c; } st_d;\n"
                    "struct st_pt st_e, *st_f;\n"
                    "struct { char k; union { int i; char j; }; } st_g;\n"
                    "struct st_fwd *st_h;\n"
                    "struct st_fwd { struct st_fwd *next; char v; };\n"),
              V{});
    const struct {
        const char* name;
        unsigned size;
    } sizes[] = {{"st_a", 3}, {"st_b", 7}, {"st_c", 4}, {"st_d", 4}, {"st_e", 3}, {"st_g", 3}};
    for (auto& s : sizes) {
        symbol_t* sym = global(s.name);
        if (sym) {
            EXPECT_EQ(SizeofSymbol(sym), s.size) << s.name;
        }
    }
    SUEdef_t* pt = intLookupSUEdef("st_pt");
    ASSERT_TRUE(pt);
    // Both objects share the one tag definition, and the pointer st_f does too.
    EXPECT_EQ(global("st_e")->SUE_def, pt);
    EXPECT_EQ(global("st_f")->SUE_def, pt);
    symbol_t* y = symLookupSUEdefSymbol(pt, "y");
    ASSERT_TRUE(y);
    EXPECT_EQ(y->offset, 2);
    EXPECT_EQ(y->lineno, 1u);
    // The inner tag is declared too; the unnamed union lends its members.
    ASSERT_TRUE(intLookupSUEdef("st_in"));
    EXPECT_EQ(intLookupSUEdef("st_in")->size, 5u);
    symbol_t* j = symLookupSUEdefSymbol(global("st_g")->SUE_def, "j");
    ASSERT_TRUE(j);
    EXPECT_EQ(j->basetype, CHAR_TYPE);
    // Bit fields: 3 bits, then 6 that no longer fit the first byte.
    SUEdef_t* bits = intLookupSUEdef("st_bits");
    ASSERT_TRUE(bits);
    symbol_t* a = symLookupSUEdefSymbol(bits, "a");
    symbol_t* b = symLookupSUEdefSymbol(bits, "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->type, BITFIELD_SYM_TYPE);
    EXPECT_EQ(a->bit_field.number_of_bits, 3u);
    // 3 + 6 bits exceed the 8 bits of a byte, so b starts bit 0 of byte 1. The int c then sits at
    // offset 2, giving st_d its 4 bytes.
    EXPECT_EQ(b->offset, 1);
    EXPECT_EQ(b->bit_field.start_bit, 0u);
    // A forward reference completed later.
    SUEdef_t* fwd = intLookupSUEdef("st_fwd");
    ASSERT_TRUE(fwd);
    EXPECT_EQ(global("st_h")->SUE_def, fwd);
    // The completed tag holds a one-byte near pointer plus a char.
    EXPECT_EQ(fwd->size, 2u);
}

// An enumerator without a value takes the previous value plus one: EN_C follows 5 and is 6, and
// EN_E follows -2 and is -1. EN_X uses EN_C inside a constant expression, giving 7.
TEST_F(Parser, Enumerations) {
    EXPECT_EQ(parse("enum en_c { EN_A, EN_B = 5, EN_C, EN_D = -2, EN_E } en_v;\n"
                    "enum en_c en_w;\nenum { EN_X = EN_C + 1 };"),
              V{});
    const struct {
        const char* name;
        int value;
    } values[] = {{"EN_A", 0}, {"EN_B", 5}, {"EN_C", 6}, {"EN_D", -2}, {"EN_E", -1}, {"EN_X", 7}};
    for (auto& v : values) {
        symbol_t* s = global(v.name);
        if (!s) continue;
        EXPECT_EQ(s->type, ENUM_SYM_TYPE) << v.name;
        EXPECT_EQ(s->value, v.value) << v.name;
    }
    // A variable of an enumeration type is an int.
    for (const char* n : {"en_v", "en_w"}) {
        symbol_t* s = global(n);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->basetype, INT_TYPE);
        EXPECT_EQ(s->SUE_def, nullptr);
        EXPECT_EQ(SizeofSymbol(s), 2u);
    }
    ASSERT_TRUE(intLookupSUEdef("en_c"));
    EXPECT_EQ(intLookupSUEdef("en_c")->type, SUE_ENUM_TYPE);
}

// The typedef name is used once as a parameter name and once as a type. It is then hidden by a
// local char object inside tn_h, and is a type again after the body.
TEST_F(Parser, TypeNamesRedeclaredAsObjects) {
    EXPECT_EQ(parse("typedef int tn_T;\n"
                    "void tn_f(int tn_T);\n"
                    "void tn_g(tn_T);\n"
                    "int tn_h(void) {\n"
                    "  char tn_T;\n"
                    "  tn_T = 1;\n"
                    "  return tn_T;\n"
                    "}\n"
                    "tn_T tn_after;\n"),
              V{});
    // The prototype's parameter is named after the type; the other one has
    // the type and a generated name.
    symbol_t* f = global("tn_f");
    ASSERT_TRUE(f);
    // The first argument of the function's first declarator.
    symbol_t* pf = symDeclaratorFirstArgument(symSymbolFirstDeclarator(f));
    ASSERT_TRUE(pf);
    EXPECT_STREQ(pf->name, "tn_T");
    EXPECT_EQ(pf->basetype, INT_TYPE);
    symbol_t* pg = symDeclaratorFirstArgument(symSymbolFirstDeclarator(global("tn_g")));
    ASSERT_TRUE(pg);
    EXPECT_STRNE(pg->name, "tn_T");
    // The unnamed parameter keeps a link to the typedef it was declared with.
    EXPECT_EQ(pg->typedef_def, global("tn_T"));
    // Inside the function the name is a char object.
    seen_function* h = function("tn_h");
    ASSERT_TRUE(h);
    symbol_t* local = nullptr;
    for (symbol_t* s : h->locals)
        if (symSameName(s->name, "tn_T")) local = s;
    ASSERT_TRUE(local);
    EXPECT_EQ(local->basetype, CHAR_TYPE);
    EXPECT_EQ(local->lineno, 5u);
    // After it the type name is a type again.
    EXPECT_EQ(global("tn_after")->basetype, INT_TYPE);
}

// ---------------------------------------------------------------------------
// Functions.

TEST_F(Parser, FunctionDefinitions) {
    // A prototype followed by a matching definition, and a static function defined in one step.
    EXPECT_EQ(parse("int fd_add(int a, char b);\n"
                    "int fd_add(int a, char b)\n"
                    "{\n"
                    "  int sum;\n"
                    "  sum = a;\n"
                    "  return sum;\n"
                    "}\n"
                    "static void fd_s(void) { }\n"),
              V{});
    seen_function* f = function("fd_add");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fsym, global("fd_add"));
    EXPECT_EQ(f->fsym->lineno, 2u);
    EXPECT_TRUE(symSymbolFirstDeclarator(f->fsym)->defined_flag);
    // Parameters and locals live in the body's scope, with their lines.
    std::vector<std::string> names;
    for (symbol_t* s : f->locals) names.push_back(s->name);
    // Parameters come first, in declaration order, then the body's locals.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "sum"}));
    EXPECT_EQ(f->locals[2]->lineno, 4u);
    // The forest: begin, the body's block, the exit label and return, end.
    ASSERT_GE(f->trees.size(), 5u);
    EXPECT_EQ(f->trees.front()->opcode, I_BEGINFUNCTION);
    EXPECT_EQ(f->trees[1]->opcode, I_BEGINBLOCK);
    EXPECT_EQ(f->trees.back()->opcode, I_ENDFUNCTION);
    pcode_t* label = f->trees[f->trees.size() - 3];
    ASSERT_EQ(label->opcode, I_LABEL);
    // The exit label's label record points back at this very tree.
    EXPECT_EQ(label->label->destination, label);
    EXPECT_EQ(f->trees[f->trees.size() - 2]->opcode, I_RET);
    EXPECT_EQ(f->trees[f->trees.size() - 4]->opcode, I_ENDBLOCK);
    // A static function with its definition needs nothing at the end.
    EXPECT_TRUE(function("fd_s"));
    // Back at file scope afterwards.
    EXPECT_EQ(get_current_symtbl(), get_global_symtbl());
    // Both checks show the function's state was cleared after its body.
    EXPECT_EQ(intGetCurrentFunction(), nullptr);
}

TEST_F(Parser, RefusedFunctionDefinitionsRecover) {
    EXPECT_EQ(
        parse("int rf_a(int x);\n"
              "int rf_a(char x) { }\n"
              "int rf_a(char x) { }\n"
              "int rf_v;\n"
              "int rf_v(void) { }\n"
              "int rf_w { }\n"
              "int rf_after;\n"),
        (V{"1077: definition 'rf_a' does not match prototype",
           "2103: function 'rf_a' can end without returning a value", "1020: duplicate declaration for symbol 'rf_a'",
           "1092: syntax error at '{'", "1092: syntax error at '{'"}));
    EXPECT_TRUE(global("rf_after"));
    // yyparse reports success after recovering; the errors are counted apart from its result.
    EXPECT_EQ(result, 0);
}

TEST_F(Parser, AHeadWithoutABodyDefinesNothing) {
    // A head with no type and no body is a syntax error at its semicolon. The later full
    // definition is still parsed and observed.
    EXPECT_EQ(parse("hb_f();\nint hb_f(void) { }\n"),
              (V{"1092: syntax error at ';'", "2103: function 'hb_f' can end without returning a value"}));
    EXPECT_TRUE(function("hb_f"));
}

// "a, b;" must load a then b. sizeof's operand is not evaluated, so it adds no variable trees.
TEST_F(Parser, CommaOperatorEmitsItsLeftOperandFirst) {
    EXPECT_EQ(parse("void co_f(void) {\n  char a, b;\n  a, b;\n  sizeof(a, b);\n}\n"), V{});
    seen_function* f = function("co_f");
    ASSERT_TRUE(f);
    std::vector<std::string> vars;
    for (pcode_t* t : f->trees)
        if (t->opcode == I_VARIABLE) vars.push_back(t->value.symbol->name);
    // a, then b as the statement's value; nothing of sizeof's operand.
    EXPECT_EQ(vars, (std::vector<std::string>{"a", "b"}));
    bool has_size = false;
    for (pcode_t* t : f->trees)
        if (is_pcode_constant(t) && t->value.constant.value.uint8 == 1) has_size = true;
    EXPECT_TRUE(has_size);
}

// Each value must get the type listed next to it in the table.
TEST_F(Parser, EnumerationConstantsTakeTheSmallestType) {
    const struct {
        long value;
        basetype_t type;
    } cases[] = {{126, CHAR_TYPE},          {127, UNSIGNED_CHAR_TYPE}, {-127, CHAR_TYPE},  {-128, INT_TYPE},
                 {255, UNSIGNED_CHAR_TYPE}, {256, INT_TYPE},           {32766, INT_TYPE},  {32767, UNSIGNED_TYPE},
                 {65535, UNSIGNED_TYPE},    {65536, LONG_TYPE},        {-40000, LONG_TYPE}};
    // Builds one enumeration holding every case, then one expression statement per constant. The
    // fourth case, for example, is written "K3 = -(long)128" and then used as the statement "K3;".
    std::string src = "enum {";
    // A negative value is written through a long operand: the literal itself
    // is typed by its own magnitude and would be negated within that type.
    for (size_t i = 0; i < std::size(cases); i++)
        src += (i ? ", " : " ") + std::string("K") + std::to_string(i) + " = " +
               (cases[i].value < 0 ? "-(long)" + std::to_string(-cases[i].value) : std::to_string(cases[i].value));
    src += " };\nvoid ec_f(void) {\n";
    for (size_t i = 0; i < std::size(cases); i++) src += "  K" + std::to_string(i) + ";\n";
    src += "}\n";
    EXPECT_EQ(parse(src), V{});
    seen_function* f = function("ec_f");
    ASSERT_TRUE(f);
    std::vector<pcode_t*> constants;
    for (pcode_t* t : f->trees)
        if (is_pcode_constant(t)) constants.push_back(t);
    // Each statement contributes exactly one constant tree, in source order, so constants[i]
    // matches cases[i].
    ASSERT_EQ(constants.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); i++) {
        EXPECT_EQ(constants[i]->basetype, cases[i].type) << cases[i].value;
        EXPECT_EQ(get_signed_constant_value(constants[i]->value.constant), cases[i].value);
    }
}

TEST_F(Parser, AdjacentStringLiteralsJoin) {
    // The text lives in program memory, so only a ROM pointer may hold it.
    EXPECT_EQ(parse("rom const char *sl_p = \"x\" \"yz\";"), V{});
    symbol_t* p = global("sl_p");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->initializer.type, INITIALIZER_VALUE);
    EXPECT_TRUE(p->initializer.is_string_flag);
    pcode_t* v = p->initializer.value;
    // The array's address.
    ASSERT_TRUE(is_reference_opcode(v->opcode));
    ASSERT_EQ(v->left->opcode, I_VARIABLE);
    symbol_t* str = v->left->value.symbol;
    EXPECT_TRUE(str->string_literal_flag);
    EXPECT_EQ(get_symbol_location(str), ROM_LOCATION);
    // "x" and "yz" join to three characters plus the terminating zero.
    EXPECT_EQ(SizeofSymbol(str), 4u);
    ASSERT_EQ(str->initializer.type, INITIALIZER_LIST);
    std::string text;
    for (auto* e = static_cast<initializer_t*>(list_first(str->initializer.list)); e;
         e = static_cast<initializer_t*>(list_next(e)))
        text += static_cast<char>(e->value->value.constant.value.int8);
    // The expected text includes the terminating zero as a fourth character.
    EXPECT_EQ(text, std::string("xyz", 4));
}

// 2000 + 2095 = 4095 characters, plus the terminating zero, gives 4096 elements.
TEST_F(Parser, JoinedStringLiteralsKeepTheirLengthUpToTheLimit) {
    // 4095 characters joined from two literals are kept whole.
    const std::string a(2000, 'a'), b(2095, 'b');
    EXPECT_EQ(parse("rom const char *lc_p = \"" + a + "\" \"" + b + "\";"), V{});
    symbol_t* str = global("lc_p")->initializer.value->left->value.symbol;
    EXPECT_EQ(SizeofSymbol(str), 4096u);
    // Beyond the limit: a numbered error, and the text is cut.
    const std::string c(YYLMAX - 10, 'c');
    // YYLMAX - 10 + 2000 characters exceeds YYLMAX, so error 1131 is reported once.
    EXPECT_EQ(parse("rom const char *lc_q = \"" + c + "\" \"" + a + "\";"),
              V{"1131: string literal longer than " + std::to_string(YYLMAX) + " characters"});
    str = global("lc_q")->initializer.value->left->value.symbol;
    // The cut text holds YYLMAX + 1 elements.
    EXPECT_EQ(SizeofSymbol(str), YYLMAX + 1u);
}

// The bank numbers follow the address's high byte: 0x120 gives bank 1 and 0x310 gives bank 3. The
// udata section gives GPR banks and the idata section SFR banks.
TEST_F(Parser, SectionPragmasGiveTheDataBank) {
    EXPECT_EQ(parse("#pragma udata u = 0x120\n#pragma idata i = 0x310\n"
                    "char sp_u;\nchar sp_i = 1;\nextern char sp_e;\nrom char sp_r;\n"),
              V{});
    symbol_t* u = global("sp_u");
    symbol_t* i = global("sp_i");
    ASSERT_TRUE(u && i);
    EXPECT_TRUE(u->knowBank);
    EXPECT_EQ(u->bankNum, 1u);
    EXPECT_EQ(u->bank_type, GPR_BANK);
    EXPECT_TRUE(i->knowBank);
    EXPECT_EQ(i->bankNum, 3u);
    EXPECT_EQ(i->bank_type, SFR_BANK);
    EXPECT_FALSE(global("sp_e")->knowBank);  // defined elsewhere
    EXPECT_FALSE(global("sp_r")->knowBank);  // not in data memory
    // The current section banks outlive the parse, so they are reset to -1 here, after the checks,
    // to keep later tests unaffected.
    intSetCurrentUDataBank(-1);
    intSetCurrentIDataBank(-1);
}

// ---------------------------------------------------------------------------
// Messages and recovery.

// Whole units that the front end must take without a message beyond the
// ones named (their functions' code generation is not asked for here).
std::string fixture(const char* name) {
    // Reads a whole file from the test data directory. A missing file yields an empty string,
    // which the callers reject with ASSERT_FALSE before parsing.
    std::ifstream in(std::string(TAVCC_TEST_DATA) + "/unit/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(Parser, WholeUnitOfDeclarations) {
    // Declarations of every kind: type names used as types and as a
    // parameter's name, nested structures and unions, bit fields,
    // enumerations, prototypes and definitions, and the target's qualifiers
    // in every position.  Nothing is reported: a function defined before
    // its first use needs no prototype.
    const std::string decls = fixture("whole-unit-declarations.c");
    ASSERT_FALSE(decls.empty());
    EXPECT_EQ(parse(decls), V{});
}

TEST_F(Parser, WholeUnitOfDataCallsAndAnInterruptFunction) {
    // Initialised data of every kind, calls whose results are combined,
    // automatic initialisers and an interrupt function.
    const std::string unit = fixture("clean-unit.c");
    ASSERT_FALSE(unit.empty());
    EXPECT_EQ(parse(unit), V{});
}

// Each source is parsed on its own and must produce exactly the listed reports, in order. Two
// identical definitions of struct em_s3 produce none.
TEST_F(Parser, ErrorMessages) {
    const struct {
        const char* source;
        V reports;
    } cases[] = {
        {"int em_f1(int a, ...);", {"1066: variable length argument lists not supported"}},
        {"int em_f2(a) int a; { }", {"1068: old style function definitions not supported."}},
        {"void em_f3(void) { { int x; } }", {"2004: unused symbol block"}},
        {"static extern int em_v1;", {"1088: conflicting storage classes specified"}},
        {"int em_v2; char em_v2;", {"1098: type mismatch in redeclaration of 'em_v2'"}},
        {"int em_v3; int *em_v3;", {"1079: redeclaration of 'em_v3' does not match first"}},
        {"static int em_v4; int em_v4;", {"1079: redeclaration of 'em_v4' does not match first"}},
        {"int em_a[2.5];", {"1004: array must have integral constant size"}},
        {"int em_b[-(long)1];", {"1004: array must have integral constant size"}},
        {"struct em_s1 { int a; };\nunion em_s1 em_u;", {"1089: structure, Union or Enum type mismatch 'em_s1'"}},
        {"struct em_s2 { int a; };\nstruct em_s2 { char b; };",
         {"1089: structure, Union or Enum type mismatch 'em_s2'"}},
        {"struct em_s3 { int a; };\nstruct em_s3 { int a; };", {}},
        {"enum em_nope em_e;", {"0: reference to undefined enumeration tag 'em_nope'"}},
        {"enum { EM_D1, EM_D1 };", {"1020: duplicate declaration for symbol 'EM_D1'"}},
        {"struct em_bf { float f : 3; };", {"1106: bit field type must be integral"}},
        {"struct em_bg { char *p : 3; };", {"1106: bit field type must be integral"}},
        {"void em_c(void) { em_undeclared(1); }", {"2006: call of function 'em_undeclared' without prototype"}},
        {"void em_i(void) { em_imp(em_imp(1)); }", {"2006: call of function 'em_imp' without prototype"}},
        // Declared or defined before the call: nothing to say.
        {"void em_p(void);\nvoid em_pc(void) { em_p(); }\nvoid em_p(void) { }", {}},
        {"void em_d(void) { }\nvoid em_dc(void) { em_d(); }", {}},
        {"void em_w(void) { em_nothing = 1; }", {"1102: undefined symbol 'em_nothing'", "1044: lvalue required"}},
        {"int em_n; void em_cn(void) { em_n(); }", {"1007: call of non-function"}},
        {"const near far int em_q;", {"1078: conflicting qualifiers specified"}},
        // Last: the missing definition is reported at the end of every later parse.
        {"static void em_sf(void);", {"1087: static function 'em_sf' missing definition"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(parse(c.source), c.reports);
    }
}

TEST_F(Parser, SeveralSyntaxErrorsEachReportedOnceAndRecovered) {
    EXPECT_EQ(parse("int se_a;\n"
                    "int int se_b;\n"  // 2
                    "se_c se_d;\n"     // 3
                    "void se_f(void) {\n"
                    "  se_a = = 1;\n"  // 5
                    "  se_a = 2;\n"
                    "  if (se_a) ) ;\n"  // 7
                    "}\n"
                    "char se_after;\n"),
              (V{"1054: cannot use 'int' twice in same declaration", "1092: syntax error at 'se_d'",
                 "1092: syntax error at '='", "1092: syntax error at ')'"}));
    EXPECT_TRUE(global("se_after"));
    EXPECT_TRUE(function("se_f"));
    // The line of each report.
    for (int line : {3, 5, 7})
        EXPECT_NE(out.find("t.c(   " + std::to_string(line) + "): 1092"), std::string::npos) << out;
}

// The syntax error arises inside the parameter list of a prototype nested in a body. The
// observer's at_file_scope flag shows that every scope opened there was closed again.
TEST_F(Parser, AnErrorInsideAParameterListLeavesTheScopesBalanced) {
    EXPECT_EQ(parse("void ps_f(void) {\n  int ps_h(int x x);\n}\nint ps_after;\n"), (V{"1092: syntax error at 'x'"}));
    EXPECT_TRUE(global("ps_after"));
    seen_function* f = function("ps_f");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->at_file_scope);
}

// Each of the 40 lines gives a syntax error at 'b'. The twenty-fifth throws the abort tag, so the
// last 15 lines are never reported.
TEST_F(Parser, TheTwentyFifthErrorEndsTheParse) {
    std::string src;
    for (int i = 0; i < 40; i++) src += "a b c d e f;\n";
    V reports = parse(src);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(reports, V(25, "1092: syntax error at 'b'"));
    EXPECT_EQ(errors(), 25u);
}

TEST_F(Parser, EndOfInputWhileRecoveringAbandonsTheParse) {
    // The missing semicolon puts the error at the second int. End of input then comes while
    // recovering, so yyparse returns 1.
    EXPECT_EQ(parse("int ei_a\nint ei_b"), V{"1092: syntax error at 'int'"});
    EXPECT_EQ(result, 1);
    // Input that stops in the middle of a declaration names the end.
    EXPECT_EQ(parse("int ei_c = "), V{"1092: syntax error at end of input"});
}

// ---------------------------------------------------------------------------
// Stacks and nesting.

TEST_F(Parser, DeepNestingParses) {
    // Nesting far deeper than the small stacks used in StackSizeAndGrowthFromTheEnvironment: 4000
    // parentheses, stars and declarator parentheses, and 2000 nested blocks. The stacks must grow
    // to parse it.
    const int n = 4000;
    std::string parens = "int dn_p = " + std::string(n, '(') + "1" + std::string(n, ')') + ";\n";
    std::string stars = "char " + std::string(n, '*') + "dn_s;\n";
    std::string declarator = "char " + std::string(n, '(') + "dn_d" + std::string(n, ')') + "[2];\n";
    std::string blocks = "void dn_f(void) " + std::string(2000, '{') + "dn_p;" + std::string(2000, '}') + "\n";
    EXPECT_EQ(parse(parens + stars + declarator + blocks), V{});
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(global("dn_p"));
    EXPECT_EQ(fx::shape(global("dn_s")->declarator_list), std::string(n, 'P'));
    // However deeply parenthesised, dn_d is still an array of 2 chars.
    EXPECT_EQ(SizeofSymbol(global("dn_d")), 2u);
    EXPECT_TRUE(function("dn_f"));
}

TEST_F(Parser, StackSizeAndGrowthFromTheEnvironment) {
    // Twenty nested parentheses, deeper than the 12-entry stacks set below.
    const std::string src = "int sz_a = ((((((((((((((((((((1))))))))))))))))))));\n";
    // No growth allowed: a nesting deeper than the stacks stops the parse.
    setenv("YYSTACKSIZE", "12", 1);
    setenv("YYSTACKINC", "0", 1);
    parse(src);
    // The overflow is searched for in the raw output.
    EXPECT_NE(out.find("Parser stack overflow"), std::string::npos) << out;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(errors(), 1u);
    // Growing by a few entries at a time reaches the same depth.
    setenv("YYSTACKINC", "3", 1);
    // errors() counts from errors0, so the baseline is moved past the overflow error of the
    // previous parse.
    errors0 = get_error_count();
    EXPECT_EQ(parse(src), V{});
    EXPECT_EQ(result, 0);
    // A negative increment doubles.
    setenv("YYSTACKINC", "-1", 1);
    // Thirty parentheses this time. Doubling from 12 is enough to reach that depth.
    EXPECT_EQ(parse("int sz_b = ((((((((((((((((((((((((((((((2))))))))))))))))))))))))))))));\n"), V{});
    EXPECT_EQ(result, 0);
}

}  // namespace
