// Macros, include files, conditional groups, #if expressions and pragmas.
#include "pp_support.h"
#include "frontend/ilayer.h"
#include "preprocessor/condcomp.h"

// Set by a test to make the allocation of an input source fail.
static bool fail_source_allocation = false;

// Replaces the global nothrow operator new for the whole test binary. While the flag is set, any
// nothrow request whose size equals sizeof(isource_t) returns null. Every other request goes to
// the throwing operator new, and a thrown exception becomes a null return, as the nothrow form
// requires.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // The operator sees only a byte count, not a type, so the failure is keyed on size. Any other
    // object of the same size fails too while the flag is set.
    if (fail_source_allocation && n == sizeof(isource_t)) return nullptr;
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using Macros = PP;

// Whether text has the shape: "A" an upper-case letter, "a" a lower-case one,
// "9" a digit, anything else itself.
bool shaped(const std::string& text, const std::string& shape) {
    // Texts of a different length never match, so the loop below can index both strings in step.
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < text.size(); i++) {
        // isupper, islower and isdigit expect an unsigned char value, so a negative char is
        // converted first.
        unsigned char c = static_cast<unsigned char>(text[i]);
        // 'A', 'a' and '9' each stand for a class of character; any other shape character must
        // match itself exactly.
        bool ok = shape[i] == 'A'   ? isupper(c)
                  : shape[i] == 'a' ? islower(c)
                  : shape[i] == '9' ? isdigit(c)
                                    : c == shape[i];
        if (!ok) return false;
    }
    return true;
}

// Each row shows one expansion rule of this preprocessor. # and ## are dropped while their
// operands stay. A macro is not expanded inside its own expansion. An object-like name with a
// space before "(" keeps the parenthesis in its text.
TEST_F(Macros, ExpansionTable) {
    struct {
        const char* src;
        const char* texts;
    } cases[] = {
        {"#define A 1\nA", "1"},
        {"#define F (x) x\nF", "( x ) x"},  // a space before "(" makes it object-like
        {"#define F(a,b) b a\nF(1,2)", "2 1"},
        {"#define F(a,b) b a\nF((1,2),3)", "3 ( 1 , 2 )"},
        {"#define F(x) x\nF(\n1\n)", "1"},
        {"#define E() e\nE()", "e"},
        {"#define ONE 1\n#define F(x) x+x\nF(ONE)", "1 + 1"},
        {"#define F(x) G(x)\n#define G(y) y y\nF(1)", "1 1"},
        {"#define A A+1\nA", "A + 1"},  // a macro does not expand inside itself
        {"#define A B\n#define B A\nA B", "A B"},
        {"#define F(x) F(x)\nF(F(1))", "F ( F ( 1 ) )"},
        {"#define S(x) #x\nS(a)", "a"},          // no stringizing
        {"#define P(a,b) a##b\nP(x,y)", "x y"},  // no pasting
        {"#define L __LINE__\n\nL", "__LINE__"},
        {"#define C /* gone */ 1 // gone\nC", "1"},
        {"#define K int\nK", "int"},
        {"#define A 1\n#undef A\nA", "A"},
        {"#undef NEVER\nx", "x"},
        {"#define X\nX y", "y"},
        {"#define F(x) x\nF;y", "y"},  // no "(": the name and the next token go
        {"#if 0\n#define A 1\n#endif\nA", "A"},
    };
    for (const auto& c : cases) EXPECT_EQ(texts(c.src), c.texts) << c.src;
    EXPECT_EQ(lex("#define L __LINE__\n\nL").at(0).code, INTEGER_CONSTANT);
    EXPECT_EQ(lex("#define L __LINE__\n\nL").at(0).k.value.int8, 3);
}

// An argument count mismatch drops the whole invocation. Each empty argument is reported, but the
// expansion still goes ahead with empty text. An unclosed invocation is reported with the line it
// began on, 3. That makes six errors: 1045, 1047 twice, 1045, 1069 and 1050.
TEST_F(Macros, InvocationMessages) {
    EXPECT_EQ(texts("#define F(x) [x]\nF(1,2) z"), "z");
    EXPECT_TRUE(shown("1045: argument count mismatch invoking macro 'F'")) << out;
    EXPECT_EQ(texts("#define F(a,b) [a|b]\nF(,)"), "[ | ]");
    EXPECT_TRUE(shown("1047: missing arguemnt 1 in macro F")) << out;
    EXPECT_TRUE(shown("1047: missing arguemnt 2 in macro F")) << out;
    EXPECT_EQ(texts("#define F(x) [x]\nF()"), "");
    EXPECT_TRUE(shown("1045:")) << out;
    EXPECT_EQ(texts("#define F(x) x\nF ; y"), "y");
    EXPECT_TRUE(shown("1069: '(' expected in macro invocation")) << out;
    EXPECT_EQ(texts("a\n#define F(x) x\nF(1,\n2"), "a");
    EXPECT_TRUE(shown("1050: missing ')' in macro invocation on line 3")) << out;
    EXPECT_EQ(errors(), 6u);
}

// An identical redefinition is silent. A different one warns with 2005, and the new text wins. F(a
// b) fails to define, so F(1) passes through unexpanded. The four errors are 1046, 1012, 1057 and
// 1027.
TEST_F(Macros, DefinitionMessagesAndRedefinition) {
    EXPECT_EQ(texts("#define A 1\n#define A 1\nA"), "1");
    EXPECT_EQ(warnings(), 0u);
    EXPECT_EQ(texts("#define A 1\n#define A 2\nA"), "2");
    EXPECT_TRUE(shown("2005: redefinition of macro 'A' is not identical")) << out;
    EXPECT_EQ(warnings(), 1u);
    EXPECT_EQ(texts("#define 1 x\ny"), "y");
    EXPECT_TRUE(shown("1046: identifier expected in macro definition")) << out;
    EXPECT_EQ(texts("#define F(a b) a\nF(1)"), "F ( 1 )");
    EXPECT_TRUE(shown("1012: ')' expected in macro definition")) << out;
    EXPECT_EQ(texts("#undef 1\n#undef A B\nz"), "z");
    EXPECT_TRUE(shown("1057: identifier expected following '#undef'")) << out;
    EXPECT_TRUE(shown("1027: extraneous input following '#undef'")) << out;
    EXPECT_EQ(errors(), 4u);
}

// Only the first 64 characters of a macro name count. The two 67-character names differ only after
// that point, so the use finds the definition. A 900-character body is stored whole.
TEST_F(Macros, NamesAreCutAndTextsKeptWhole) {
    std::string name(64, 'n');
    EXPECT_EQ(texts("#define " + name + "AAA 1\n" + name + "BBB"), "1");
    std::string body;
    for (int i = 0; i < 300; i++) body += " ab";  // 900 characters of text
    // The scanner is started by hand rather than through lex, so the macro table can be inspected
    // before stop() tears the scanner down.
    start("#define L" + body + "\n");
    testing::internal::CaptureStdout();
    // Draining every token makes the scanner process the #define line.
    while (yylex() > 0) {}
    const macrodef_t* m = mtbLookup(macrotable, "L");
    ASSERT_NE(m, nullptr);
    // The stored text equals body, which includes the leading blank that separates the name from
    // its text.
    EXPECT_EQ(std::string(m->sub_text), body);
    stop();
    // Ends the capture opened above so that captures stay balanced.
    testing::internal::GetCapturedStdout();
}

TEST_F(Macros, LongExpansionsAreNotCut) {
    // A body of 40 terms (about 700 characters), used four times by another
    // macro: every token of every copy must come through.
    std::string terms;
    // Builds "((a) * 0) + ((a) * 1) + …" up to 39. The expected tokens below are the same terms
    // with a replaced by x and one space between tokens.
    for (int i = 0; i < 40; i++) terms += (i ? " + ((a) * " : "((a) * ") + std::to_string(i) + ")";
    std::string want1;
    for (int i = 0; i < 40; i++) want1 += (i ? " + ( ( x ) * " : "( ( ( x ) * ") + std::to_string(i) + " )";
    want1 += " )";
    // Four copies joined by " + ", followed by the ";" after F(x).
    const std::string want = want1 + " + " + want1 + " + " + want1 + " + " + want1 + " ;";
    EXPECT_EQ(texts("#define L(a) (" + terms + ")\n#define F(a) L(a) + L(a) + L(a) + L(a)\nF(x);"), want);
    // A command-line macro's text is kept whole as well.
    define("C", ("(" + terms + ")").c_str());
    // In C's text the a is not a parameter, so it stays a where the x of L would be. Both are one
    // character, so comparing lengths still proves that nothing was cut.
    EXPECT_EQ(texts("#define F(a) C + C + C + C\nF(x);").size(), want.size());
    EXPECT_EQ(errors(), 0u);
}

// A command-line define without text gives an empty macro. A second, different command-line
// definition of Y warns with 2005 and the first one stays. With memory_model 2 the test expects
// __COMPACT__ to be 1 and __SMALL__ to be undefined.
TEST_F(Macros, CommandLineAndPredefinedMacros) {
    define("X", nullptr);
    define("Y", "5");
    define("Y", "6");
    memory_model = 2;
    // X expands to nothing, so eight names give seven tokens.
    auto toks = lex("X Y __STDC__ __ZK121 __COMPACT__ __SMALL__ __DATE__ __TIME__");
    ASSERT_EQ(toks.size(), 7u);
    EXPECT_EQ(toks[0].text, "5");  // X is empty; the first Y stays
    EXPECT_TRUE(shown("2005: redefinition of macro 'Y' is not identical")) << out;
    EXPECT_EQ(toks[1].text, "1");
    EXPECT_EQ(toks[2].text, "1");
    EXPECT_EQ(toks[3].text, "1");
    EXPECT_EQ(toks[4].value, "__SMALL__");
    EXPECT_TRUE(shaped(toks[5].value, "Aaa 99 9999")) << toks[5].value;
    EXPECT_TRUE(shaped(toks[6].value, "99:99:99")) << toks[6].value;
    // Starting on an empty text only sets up the table, so it can be checked for the predefined
    // macros. __LINE__ is not among them.
    start("");
    const macrodef_t* v = mtbLookup(macrotable, "__VERSION__");
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->sub_text, "v2.30.04(2.40 Beta 1)");
    EXPECT_EQ(mtbLookup(macrotable, "__LINE__"), nullptr);
    stop();
    // Restored so that later tests start from the default model.
    memory_model = 0;
}

// A second insert of the same name returns null. Lookup needs the whole name, so "alph" misses.
// Names are cut to 64 characters on insert and on lookup, so any 65-character query sharing the
// first 64 q's finds q.
TEST_F(Macros, TableOperations) {
    macrotable_t* t = mtbCreate();
    ASSERT_NE(t, nullptr);
    macrodef_t* a = mtbInsert(t, "alpha");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(mtbInsert(t, "alpha"), nullptr);
    EXPECT_EQ(mtbLookup(t, "alpha"), a);
    EXPECT_EQ(mtbLookup(t, "alph"), nullptr);
    std::string longname(80, 'q');
    macrodef_t* q = mtbInsert(t, longname.c_str());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(strlen(q->name), 64u);
    EXPECT_EQ(mtbLookup(t, (std::string(64, 'q') + "z").c_str()), q);
    // q is given a parameter list with one duplicated string before it is deleted, so mtbDelete
    // has owned entries to release.
    q->param_list = list_create(sizeof(char*));
    *static_cast<char**>(list_append(q->param_list)) = strdup("p");
    mtbDelete(t, longname.c_str());
    EXPECT_EQ(mtbLookup(t, longname.c_str()), nullptr);
    EXPECT_TRUE(is_macro(t, "alpha"));
    mtbFree(t);
    // 'a' (97) is shifted left four bits, which is ×16, and 'b' (98) is added: 1650. A
    // two-character string is too short for high bits to fold back.
    EXPECT_EQ(hash_string_pjw("ab"), 97u * 16 + 98);
}

// The message is fatal and counts no error, yet the run must not end as a success.
TEST_F(Macros, NoRoomForAnInputSourceEndsTheRunWithStatusOne) {
    // The threadsafe style runs the death-test child from the start of the binary instead of
    // forking in the middle of the test.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(ends_with_status_one([&] {
                    // Sends the console output to stderr, which is where the death-test matcher
                    // looks for the message.
                    dup2(2, 1);  // the console output, where the matcher sees it
                    start("#define A 1\nA\n");
                    // The flag is raised only after start, so setting up the scanner is not
                    // affected. An input-source allocation made inside yylex then fails.
                    fail_source_allocation = true;
                    yylex();
                }),
                testing::ExitedWithCode(kEndsWithOne), "Fatal .*: 999: -internal- Unable to allocate input source");
}

using Includes = PP;

TEST_F(Includes, QuotedFormSearchesTheCurrentDirectoryFirst) {
    write("a.h", "in_a __FILE__ __LINE__\n");
    write("inc/a.h", "wrong\n");
    add_to_include_path("inc");
    auto toks = lex("x\n#include \"a.h\"\ny __LINE__ __FILE__");
    ASSERT_EQ(toks.size(), 7u);
    EXPECT_EQ(toks[1].value, "in_a");
    // The header's __FILE__ is the directory joined with its name, unlike the main file, which
    // keeps the name it was opened under.
    EXPECT_EQ(toks[2].value, (dir / "a.h").string());
    EXPECT_EQ(toks[3].k.value.int8, 1);
    EXPECT_EQ(toks[4].value, "y");
    EXPECT_EQ(toks[4].line, 3);
    EXPECT_EQ(toks[5].k.value.int8, 3);
    EXPECT_EQ(toks[6].value, "t.c");
}

// A name made by expansion is the expansion's text: __FILE__ names the file
// itself, and a macro a quoted name.
TEST_F(Includes, AnExpandedNameIsTheExpansionsText) {
    write("b.h", "in_b\n");
    // The first pass defines ONCE and includes t.c itself. In the inner copy ONCE is set, so it
    // gives "again" and then its own z. The outer copy then gives z.
    EXPECT_EQ(texts("#ifndef ONCE\n#define ONCE\n#include __FILE__\n#else\nagain\n#endif\nz"), "again z z");
    EXPECT_EQ(texts("#define B \"b.h\"\n#include B\nz"), "in_b z");
    EXPECT_EQ(errors(), 0u) << out;
}

// A name longer than 255 characters is an error in either form, never
// cut to another name (which might exist).
TEST_F(Includes, ANameTooLongIsRefused) {
    // A file named by exactly 255 h's exists. A 256-character request must be refused, not cut
    // down to that file.
    const std::string cut(255, 'h');
    write(cut, "wrong\n");
    for (const char* open_close : {"<>", "\"\""}) {
        // "." is added each time so that the angle form could reach the current directory. errors0
        // is reset so that each form must give exactly one error.
        add_to_include_path(".");
        errors0 = get_error_count();
        EXPECT_EQ(texts(std::string("#include ") + open_close[0] + cut + "x" + open_close[1] + "\nz"), "z");
        EXPECT_TRUE(shown("Error   t.c(   1): 1123: include file name longer than 255 characters")) << out;
        EXPECT_EQ(errors(), 1u);
    }
}

TEST_F(Includes, SearchOrderIsSlashIThenTheEnvironment) {
    write("i1/a.h", "one\n");
    write("i2/a.h", "two\n");
    write("i2/b.h", "two_b\n");
    write("e/b.h", "env_b\n");
    write("e/c.h", "env_c");  // no newline at the end
    add_to_include_path("i1");
    add_to_include_path("i2/");
    setenv("TKC_INCLUDE", "e;i1", 1);
    EXPECT_EQ(texts("#include <a.h>\n#include <b.h>\n#include \"c.h\"\n#include < c . h >\nend"),
              "one two_b env_c env_c end");
    EXPECT_EQ(errors(), 0u);
    // Only the -I entries are kept, each followed by ";", with the trailing slash kept as given.
    EXPECT_STREQ(get_include_path(), "i1;i2/;");
}

// Five errors: 1010 twice, 1093, 1092 and 1103. Extra input after a valid include is reported, but
// the file is still read.
TEST_F(Includes, Failures) {
    EXPECT_EQ(texts("#include <a.h>\nz"), "z");
    EXPECT_TRUE(shown("1010: unable to locate include file 'a.h'")) << out;
    EXPECT_EQ(texts("#include \"nothere.h\"\nz"), "z");
    EXPECT_TRUE(shown("1010: unable to locate include file 'nothere.h'")) << out;
    EXPECT_EQ(texts("#include <a.h\nz"), "z");
    EXPECT_TRUE(shown("1093: syntax error, expecting '>'")) << out;
    EXPECT_EQ(texts("#include x y\nz"), "z");
    EXPECT_TRUE(shown("1092: syntax error")) << out;
    write("h.h", "in_h\n");
    EXPECT_EQ(texts("#include \"h.h\" junk\nz"), "in_h z");
    EXPECT_TRUE(shown("1103: unexpected input after #include")) << out;
    EXPECT_EQ(errors(), 5u);
}

TEST_F(Includes, ASelfIncludingFileStopsWithAMessage) {
    write("self.h", "#include \"self.h\"\nx\n");
    auto toks = lex("#include \"self.h\"\nend");
    EXPECT_EQ(toks.size(), 201u);
    EXPECT_EQ(toks.back().value, "end");
    EXPECT_EQ(toks.back().line, 2);
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(shown("include files nested too deeply")) << out;
}

// A macro defined in a header outlives it, and an #if opened in a header can be closed in the
// including file without error.
TEST_F(Includes, MacrosAndGroupsOutliveTheFile) {
    write("d.h", "#define FROM_H 7\n#if 1\n");
    EXPECT_EQ(texts("#include \"d.h\"\nFROM_H\n#endif\n"), "7");
    EXPECT_EQ(errors(), 0u);
}

using Conditionals = PP;

TEST_F(Conditionals, EveryPath) {
    struct {
        const char* src;
        const char* texts;
    } cases[] = {
        {"#if 0\na\n#if 1\nb\n#endif\nc\n#endif\nd", "d"},
        {"#if 1\na\n#elif 1\nb\n#else\nc\n#endif", "a"},
        {"#if 0\na\n#elif 1\nb\n#else\nc\n#endif", "b"},
        {"#if 0\na\n#elif 0\nb\n#else\nc\n#endif", "c"},
        {"#if 0\na\n#elif 0\nb\n#elif 2\nc\n#elif 1\nd\n#endif", "c"},
        {"#define X\n#ifdef X\na\n#else\nb\n#endif", "a"},
        {"#ifndef X\na\n#else\nb\n#endif", "a"},
        {"#ifdef X\na\n#endif\nb", "b"},
        {"#if 0\n#ifdef Q\n#else\nin\n#endif\n#else\nout\n#endif", "out"},
        {"#if 0\n#elif 1\n#if 0\n#else\nx\n#endif\n#endif", "x"},
        {"#if 0\n#include <missing.h>\n#error no\n#pragma bad\n#line x\n#undef 1\n#endif\nok", "ok"},
        {"#if 0\n'unterminated \"too\n#endif\nok", "ok"},
        {"#define N 2\n#if 0\n#elif N == 2\nyes\n#endif", "yes"},  // #elif expands its macros
        {"#if 0\n#if 1\n#elif 1\nx\n#else\ny\n#endif\n#endif\nz", "z"},
        {"#if 1\n#else\n#if 1\nx\n#endif\n#endif\nz", "z"},
    };
    for (const auto& c : cases) EXPECT_EQ(texts(c.src), c.texts) << c.src;
    EXPECT_EQ(errors(), 0u);
}

TEST_F(Conditionals, Messages) {
    // The second #else changes nothing: its lines are kept like those before it.
    EXPECT_EQ(texts("#ifdef X\na\n#else\nb\n#else\nc\n#endif"), "b c");
    EXPECT_TRUE(shown("1052: multiple '#else' clauses for '#if' not allowed")) << out;
    EXPECT_EQ(texts("a\n#endif\nb"), "a b");
    EXPECT_TRUE(shown("1025: '#endif' without '#if'")) << out;
    EXPECT_EQ(texts("a\n#else\nb\n#endif\nc"), "a c");
    EXPECT_TRUE(shown("1024: '#else' without '#if'")) << out;
    EXPECT_EQ(texts("a\n#elif 1\nb\n#endif\nc"), "a c");
    EXPECT_TRUE(shown("1023: '#elif' without '#if'")) << out;
    EXPECT_EQ(texts("#if 1\na\n#else\nb\n#elif 1\nc\n#endif"), "a");
    EXPECT_TRUE(shown("1022: '#elif' in '#else' clause not allowed")) << out;
    EXPECT_EQ(texts("#ifdef\n#endif\n#ifndef 3\n#endif\nz"), "z");
    EXPECT_TRUE(shown("1057: identifier expected following '#ifdef'")) << out;
    EXPECT_TRUE(shown("1057: identifier expected following '#ifndef'")) << out;
    EXPECT_EQ(texts("#ifndef A B\n#else junk\n#endif junk\nz"), "z");
    EXPECT_TRUE(shown("1027: extraneous input following '#ifndef'")) << out;
    EXPECT_TRUE(shown("1027: extraneous input following '#else'")) << out;
    EXPECT_TRUE(shown("1027: extraneous input following '#endif'")) << out;
    // Inside a skipped group no line but the nesting is looked at.
    errors0 = get_error_count();
    warnings0 = get_warning_count();
    EXPECT_EQ(texts("#if 0\n#warning skipped\n#foo\n#if 1\n#bar\n#endif\n#endif\n#foo bar\nz"), "z");
    EXPECT_FALSE(shown("skipped")) << out;
    EXPECT_FALSE(shown("'bar'")) << out;
    EXPECT_TRUE(shown("Error   t.c(   8): 1104: unknown preprocessor directive 'foo'")) << out;
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(warnings(), 0u);
    // Outside one, #warning is a warning with its text.
    EXPECT_EQ(texts("a\n#warning check  this\nz"), "a z");
    // Runs of blanks in the #warning text collapse to one, and a blank is left before the newline:
    // "check  this" is shown as "check this ".
    EXPECT_TRUE(shown("Warning t.c(   2): 2020: check this \n")) << out;
    EXPECT_EQ(warnings(), 1u);
    EXPECT_EQ(texts("#error bad  thing\nz"), "z");
    EXPECT_TRUE(shown("1015: bad thing \n")) << out;
}

// Each call returns 1 when the lines that follow are skipped and 0 when they are kept. The inner
// group inside a false group stays skipped through its #else and #endif. The first #elif(true)
// then opens the outer group, and a second one is skipped because a branch was already taken.
TEST_F(Conditionals, StackFlags) {
    init_if_stack();
    EXPECT_EQ(add_conditional(false), 1);
    EXPECT_EQ(add_conditional(true), 1);  // inside a skipped group
    EXPECT_EQ(else_conditional(), 1);
    EXPECT_EQ(endif_conditional(), 1);
    EXPECT_EQ(elseif_conditional(true), 0);
    EXPECT_EQ(elseif_conditional(true), 1);  // a branch was taken already
    EXPECT_EQ(else_conditional(), 1);
    EXPECT_EQ(endif_conditional(), 0);
    EXPECT_EQ(if_stack_depth(), 0);
    uninit_if_stack();
}

using IfExpressions = PP;

// Each expression is placed in an #if with D as 4 and N as 5 defined. Undefined names count as 0,
// an empty expression is false, and "2 3" is true without an error.
TEST_F(IfExpressions, Evaluation) {
    struct {
        const char* expr;
        bool value;
    } cases[] = {
        {"1", true},
        {"0", false},
        {"1 + 2 * 3 == 7", true},
        {"(1 + 2) * 3 == 9", true},
        {"1 || 0 && 0", true},
        {"(1 || 0) && 0", false},
        {"-1 < 0", true},
        {"~0 == -1", true},
        {"!0 && !!5", true},
        {"10 % 3 == 1 && 10 / 3 == 3", true},
        {"1 << 4 == 16 && 256 >> 8 == 1", true},
        {"(6 & 3 ^ 1 | 8) == 11", true},
        {"3 >= 3 && 3 <= 3 && 2 != 3 && 3 > 2", true},
        {"255 + 1 > 255", false},  // computed in 8 bits, as constant folding does
        {"255u + 1u == 0", true},
        {"1000 + 1 > 1000", true},
        {"'A' == 65", true},
        {"1.5 > 1", true},
        {"defined(X) && X > 2", false},
        {"defined X", false},
        {"defined D && D == 4", true},
        {"defined(D)", true},
        {"UNDEFINED_NAME", false},
        {"!UNDEFINED_NAME", true},
        {"N * 2 == 10", true},
        {"", false},
        {"2 3", true},
        {"+1", true},
        {"0x10 == 16", true},
    };
    for (const auto& c : cases) {
        // yes stands for true and no for false, so each case checks one branch choice.
        std::string src = std::string("#define D 4\n#define N 5\n#if ") + c.expr + "\nyes\n#else\nno\n#endif";
        EXPECT_EQ(texts(src), c.value ? "yes" : "no") << c.expr;
    }
    EXPECT_EQ(errors(), 0u);
}

// A missing ")" is reported but the expression is still evaluated, so "yes" is kept. defined(
// without a name and 1/0 make the group false. A function-like macro used without "(" gives 1069,
// and the group is skipped.
TEST_F(IfExpressions, Messages) {
    EXPECT_EQ(texts("#if (1\nyes\n#endif"), "yes");
    EXPECT_TRUE(shown("1014: ')' expected")) << out;
    EXPECT_EQ(texts("#if defined(\nyes\n#endif\nz"), "z");
    EXPECT_TRUE(shown("1029: identifier expected")) << out;
    EXPECT_EQ(texts("#if defined(A\nyes\n#endif\nz"), "z");
    EXPECT_TRUE(shown("1014: ')' expected")) << out;
    EXPECT_EQ(texts("#if 1/0\n#endif\nz"), "z");
    EXPECT_TRUE(shown("1016: divide by zero in constant expression")) << out;
    // A function-like macro without arguments does not swallow the next line.
    EXPECT_EQ(texts("#define F(x) x\n#if F\nyes\n#endif\nz"), "z");
    EXPECT_TRUE(shown("1069:")) << out;
    EXPECT_EQ(texts("#define F(x) x\n#if F(1\nyes\n#endif\nz"), "z");
    EXPECT_TRUE(shown("1050:")) << out;
}

using Pragmas = PP;

TEST_F(Pragmas, FormsAndMessages) {
    struct {
        const char* line;
        const char* message;  // expected piece of console output, or "" for none
    } cases[] = {
        {"list", ""},
        {"LIST", ""},
        {"nolist", ""},
        {"nolist x", "1075: error in pragma directive"},
        {"interrupt isr", ""},
        {"interrupt", "function name expected"},
        {"interrupt 3", "function name expected"},
        {"nocontext", ""},
        {"nosaveregs", ""},
        {"code", ""},
        {"code OVERLAY", ""},
        {"code overlay shared c1", ""},
        {"udata overlay overlay x", "1076: redundant section modifier 'overlay' in pragma"},
        {"udata shared shared x", "1076: redundant section modifier 'shared' in pragma"},
        {"code c sfr 1", "1061: pragma error: bank type specified for ROM section"},
        {"romdata r gpr 1", "1061: pragma error: bank type specified for ROM section"},
        {"udata u =", "1075: error in pragma directive"},
        {"udata u = 5 6", "1075: error in pragma directive"},
        {"udata u gpr", "1075: error in pragma directive"},
        {"udata overlay", "1075: error in pragma directive"},
        {"udata u ;", "1075: error in pragma directive"},
        {"udata x gpr 99", "1121: bank 99 out of range (0 to 15)"},
        {"idata x sfr 16", "1121: bank 16 out of range (0 to 15)"},
        {"varlocate gpr 16 a", "1121: bank 16 out of range (0 to 15)"},
        {"udata x gpr 15", ""},
        {"varlocate sfr 1 a, b", "variables must be in scope for #pragma varlocate"},
        {"varlocate other 1 a", ""},
        {"varlocate", "1075: error in pragma directive"},
        {"varlocate 1 a", "1075: error in pragma directive"},
        {"varlocate sfr x", "1075: error in pragma directive"},
        {"varlocate gpr 1 a,", "1075: error in pragma directive"},
        {"", "2007: unknown pragma '' encountered"},
        {"Foo bar", "2007: unknown pragma 'Foo' encountered"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(texts(std::string("#pragma ") + c.line + "\nz"), "z") << c.line;
        if (*c.message) {
            EXPECT_TRUE(shown(c.message)) << c.line << "\n" << out;
        } else {
            EXPECT_EQ(out, "") << c.line;
        }
    }
}

// The bank a section pragma leaves for the data that follows: -1 for none;
// an absolute address gives its bank and, by its low byte, the bank type.
TEST_F(Pragmas, SectionBanks) {
    const int kUntouched = -9;
    struct {
        const char* line;
        int udata_bank, idata_bank;
        bank_t udata_type, idata_type;
    } cases[] = {
        {"udata x = 0x120", 1, kUntouched, GPR_BANK, UNKNOWN_BANK},
        {"udata x = 0x31F", 3, kUntouched, SFR_BANK, UNKNOWN_BANK},
        {"idata x = 0x220", kUntouched, 2, UNKNOWN_BANK, GPR_BANK},
        {"code x = 0x500", kUntouched, 5, UNKNOWN_BANK, SFR_BANK},
        {"udata shared x sfr 7", 7, kUntouched, SFR_BANK, UNKNOWN_BANK},
        {"idata x gpr 6", kUntouched, 6, UNKNOWN_BANK, GPR_BANK},
        {"udata x", -1, kUntouched, UNKNOWN_BANK, UNKNOWN_BANK},
        {"udata", -1, kUntouched, UNKNOWN_BANK, UNKNOWN_BANK},
        {"romdata", kUntouched, -1, UNKNOWN_BANK, UNKNOWN_BANK},
    };
    for (const auto& c : cases) {
        intSetCurrentUDataBank(kUntouched);
        intSetCurrentIDataBank(kUntouched);
        intSetCurrentUDataBankType(UNKNOWN_BANK);
        intSetCurrentIDataBankType(UNKNOWN_BANK);
        EXPECT_EQ(texts(std::string("#pragma ") + c.line + "\nz"), "z") << c.line;
        EXPECT_EQ(out, "") << c.line;
        EXPECT_EQ(intGetCurrentUDataBank(), c.udata_bank) << c.line;
        EXPECT_EQ(intGetCurrentIDataBank(), c.idata_bank) << c.line;
        EXPECT_EQ(intGetCurrentUDataBankType(), c.udata_type) << c.line;
        EXPECT_EQ(intGetCurrentIDataBankType(), c.idata_type) << c.line;
    }
}

// varlocate fixes the bank of a symbol in scope; a section pragma inside a
// function is reported and still carried out.
TEST_F(Pragmas, VarlocateAndSectionsInsideAFunction) {
    // A near RAM char, declared through intVariable below so that pp_var is in scope for
    // varlocate.
    type_t t{};
    t.basetype = CHAR_TYPE;
    t.location = RAM_LOCATION;
    t.range = NEAR_RANGE;
    symbol_t* a = intVariable("pp_var", &t, 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(texts("#pragma varlocate gpr 3 pp_var\nz"), "z");
    EXPECT_EQ(out, "");
    EXPECT_TRUE(a->knowBank);
    EXPECT_EQ(a->bankNum, 3u);
    EXPECT_EQ(a->bank_type, GPR_BANK);
    // A second varlocate replaces both the bank and the bank type.
    EXPECT_EQ(texts("#pragma varlocate sfr 0 pp_var\nz"), "z");
    EXPECT_EQ(a->bankNum, 0u);
    EXPECT_EQ(a->bank_type, SFR_BANK);

    intBeginFunction(a, 1);  // any symbol will do as the current function
    intSetCurrentUDataBank(5);
    EXPECT_EQ(texts("#pragma udata\nz"), "z");
    EXPECT_TRUE(shown("1107: section #pragmas not allowed inside functions")) << out;
    EXPECT_EQ(intGetCurrentUDataBank(), -1);
}

}  // namespace

namespace {

using Nesting = PP;

// 5000 nested parentheses and 5000 unary minuses are each refused with one error, and the group is
// taken as false. 150 levels still evaluate normally.
TEST_F(Nesting, DeepIfExpressionsAreRefusedNotOverflowed) {
    std::string open(5000, '('), close(5000, ')');
    EXPECT_EQ(texts("#if " + open + "1" + close + "\nyes\n#endif\nz"), "z");
    EXPECT_TRUE(shown("#if expression nested too deeply")) << out.substr(0, 200);
    std::string minus;
    for (int i = 0; i < 5000; i++) minus += "- ";
    EXPECT_EQ(texts("#if " + minus + "1\nyes\n#endif\nz"), "z");
    EXPECT_EQ(errors(), 2u);
    std::string ok = "#if " + std::string(150, '(') + "1" + std::string(150, ')') + "\nyes\n#endif";
    EXPECT_EQ(texts(ok), "yes");
}

// 5000 nested calls are refused beyond the limit of 200 levels. Every refused level is counted as
// an error, while 100 levels expand fully into nested brackets.
TEST_F(Nesting, DeepMacroInvocationsAreRefusedNotOverflowed) {
    std::string args;
    for (int i = 0; i < 5000; i++) args += "F(";
    args += "1";
    args += std::string(5000, ')');
    // Every refused level is an error, so the error limit ends the run.
    EXPECT_THROW(lex("#define F(x) x\n" + args + "\n"), compile_abort_tag);
    // lex was left by the exception before it could end its capture, so the test ends the capture
    // here.
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(shown("macro invocations nested too deeply (more than 200): 'F'")) << out.substr(0, 300);
    std::string ok, want;
    // Builds 100 nested F( calls and the expected "[ " … " ]" nesting around the 1.
    for (int i = 0; i < 100; i++) {
        ok += "F(";
        want += "[ ";
    }
    want += "1";
    for (int i = 0; i < 100; i++) want += " ]";
    EXPECT_EQ(texts("#define F(x) [x]\n" + ok + "1" + std::string(100, ')')), want);
}

}  // namespace
