// The grammar's table generator on small grammar files: what it accepts and
// each fault it refuses, with the grammar line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The generator is built next to the test programs' directory.
std::string rulegen_path() {
    char buf[PATH_MAX];
    // readlink does not add a terminating NUL, so one byte of the buffer is held back for the one
    // written below; if the call fails, the bare name is left for the shell that popen starts to
    // find on PATH.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "rulegen";
    buf[n] = '\0';
    // The first parent_path gives the test program's own directory and the second the directory
    // above it; for a program at a/b/tests, the generator is looked for at a/rulegen.
    return (fs::path(buf).parent_path().parent_path() / "rulegen").string();
}

class Rulegen : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // Naming the directory by process id keeps two test runs from sharing files, and within
        // one run each test gets it freshly, since TearDown removes it after every test.
        dir = fs::temp_directory_path() / ("rulegen_test_" + std::to_string(getpid()));
        fs::create_directories(dir);
        // The opcode list and the emitter declarations are what the generator checks names
        // against, so I_FOO and genNoSuch below are unknown only because they are absent here;
        // genJump's declaration spans two lines on purpose.
        write("ops.h", "#define LIST(X) X(I_NOP) X(I_MOV8) X(I_VARIABLE) X(I_CONSTANT8) X(I_ADD8S) X(I_ADD8U)\n");
        write("emit.h",
              "// Emitters.\n"
              "void genStore(const genargs_t* a);\n"
              "void genJump(symbol_t* target, int offset,\n"
              "             const char* comment);\n");
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const char* name, const std::string& text) { std::ofstream(dir / name) << text; }

    // Runs the generator on `grammar`; returns its exit status and fills `err`.
    // With `list`, the generator only lists the rules (into `err` as well).
    int run(const std::string& grammar, std::string* err, bool list = false) {
        // The grammar is always written to g.rules, so every diagnostic is prefixed with the full
        // path of this file, which is why the expected messages are joined onto dir.
        write("g.rules", grammar);
        // The arguments are the grammar, the opcode header, the output file (left out in list
        // mode), then the emitter header; 2>&1 merges stderr into the pipe so diagnostics land in
        // err.
        const std::string cmd = rulegen_path() + (list ? " --list " : " ") + (dir / "g.rules").string() + " " +
                                (dir / "ops.h").string() + " " + (list ? "" : (dir / "out.inc").string() + " ") +
                                (dir / "emit.h").string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[512];
        err->clear();
        while (fgets(buf, sizeof buf, p)) *err += buf;
        // pclose returns a wait status, not an exit code; a generator killed by a signal, or a
        // failed popen, yields -1, which no test expects, so it cannot pass for 0 or 1.
        int status = pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

const char* const header =
    "# test grammar\n"
    "%nonterminals stmt wreg\n";
// Each rule is a number, "nonterminal:", a pattern, a cost, a storage directive ("-" for none),
// then any emitters; rule 4 uses a cost function, a directive and two emitters, one with a quoted
// argument holding a space.
const char* const good_rules =
    "1 stmt: I_NOP 0 -\n"
    "2 stmt: wreg 0 -\n"
    "3 wreg: I_CONSTANT8 1 -\n"
    "4 stmt: I_MOV8(I_VARIABLE,wreg) cost_fn(2) at_var genStore genJump(p->destination,0,\"a b\")\n";

TEST_F(Rulegen, AcceptsAWellFormedGrammar) {
    std::string err;
    ASSERT_EQ(run(std::string(header) + good_rules, &err), 0) << err;
    std::ifstream in(dir / "out.inc");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The decode table starts with 0 and then lists the numbers of the rules whose left side is
    // stmt: 1, 2 and 4.
    EXPECT_NE(out.find("static const short _decode_stmt[] = {0, 1, 2, 4};"), std::string::npos);
    EXPECT_NE(out.find("\"stmt: I_MOV8(I_VARIABLE,wreg)\""), std::string::npos);
    EXPECT_NE(out.find("case 4: genStore(a); genJump(p->destination,0,\"a b\"); break;"), std::string::npos);
    EXPECT_NE(out.find("int cost_fn(const genmatch_t* m, int a, int b);"), std::string::npos);
    // Storage directives reach the selector by name.
    EXPECT_NE(out.find("    GEN_AT_VAR = -2,\n"), std::string::npos);
    // _param is indexed by rule number: entries 0 to 3 are 0 and entry 4 holds rule 4's at_var
    // directive.
    EXPECT_NE(out.find("static const short _param[_MAX_RULE + 1] = {\n    0, 0, 0, 0, GEN_AT_VAR,"), std::string::npos);
    // No good rule uses AARGB2, yet its name case must be present.
    EXPECT_NE(out.find("case GEN_IN_AARGB2: return \"AARGB2\";"), std::string::npos);
}

TEST_F(Rulegen, ExpandsASignedUnsignedTwinIntoTwoRules) {
    const std::string twins = std::string(header) + good_rules +
                              "5/6 wreg: I_ADD8S/U(wreg,I_CONSTANT8) 1 -\n"
                              "8/9 wreg: I_ADD8U/S(I_ADD8U/S(wreg,I_CONSTANT8),I_CONSTANT8) 2 AARGB2 genStore\n";
    std::string listed;
    // List mode writes no out.inc, so the generator is run a second time below to get the tables.
    ASSERT_EQ(run(twins, &listed, true), 0) << listed;
    EXPECT_EQ(listed,
              "1\tstmt: I_NOP\n2\tstmt: wreg\n3\twreg: I_CONSTANT8\n4\tstmt: I_MOV8(I_VARIABLE,wreg)\n"
              "5\twreg: I_ADD8S(wreg,I_CONSTANT8)\n6\twreg: I_ADD8U(wreg,I_CONSTANT8)\n"
              "8\twreg: I_ADD8U(I_ADD8U(wreg,I_CONSTANT8),I_CONSTANT8)\n"
              "9\twreg: I_ADD8S(I_ADD8S(wreg,I_CONSTANT8),I_CONSTANT8)\n");
    std::string err;
    ASSERT_EQ(run(twins, &err), 0) << err;
    std::ifstream in(dir / "out.inc");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both rules of a twin carry everything else of the line.
    EXPECT_NE(out.find("case 8: genStore(a); break;\n    case 9: genStore(a); break;"), std::string::npos);
    // Entries 5 and 6 are 0 because their line uses "-", entry 7 is 0 for the unused number, and
    // both twins 8 and 9 carry AARGB2.
    EXPECT_NE(out.find("_param[_MAX_RULE + 1] = {\n    0, 0, 0, 0, GEN_AT_VAR, 0, 0, 0, GEN_IN_AARGB2, GEN_IN_AARGB2,"),
              std::string::npos);
}

TEST_F(Rulegen, RefusesEachFaultWithItsLine) {
    struct Case {
        const char* rule;  // added after the good rules, on line 7
        const char* message;
    } cases[] = {
        {"5 stmt I_NOP 0 -", "g.rules:7: malformed rule: expected 'nonterminal:' after the number"},
        {"x5 stmt: I_NOP 0 -", "g.rules:7: malformed rule: bad rule number 'x5'"},
        {"5 stmt: I_MOV8(I_VARIABLE,wreg 0 -", "g.rules:7: malformed pattern 'I_MOV8(I_VARIABLE,wreg'"},
        {"5 stmt: I_NOP 0 t9",
         "g.rules:7: unknown storage directive 't9' (known: -, t1 to t4, into_var, at_var, "
         "own_var, left_here, right_here, left_slot, param, reg_alloc, reg_free, BARGB2, "
         "BARGB3, AARGB2, AARGB3, AARGB7, AARGB1)"},
        {"5 stmt: I_NOP 0 d-2",
         "g.rules:7: unknown storage directive 'd-2' (known: -, t1 to t4, into_var, at_var, "
         "own_var, left_here, right_here, left_slot, param, reg_alloc, reg_free, BARGB2, "
         "BARGB3, AARGB2, AARGB3, AARGB7, AARGB1)"},
        // Rule numbers are places: they rise line by line.
        {"7 wreg: I_VARIABLE 1 -\n5 wreg: I_ADD8S(wreg,wreg) 1 -",
         "g.rules:8: rule numbers must rise: 5 follows 7 (line 7)"},
        // Rules that can never be chosen.
        {"6 stmt: I_NOP 0 -", "g.rules:7: rule 6 repeats rule 1 (line 3) exactly"},
        {"6 stmt: I_NOP 1 -",
         "g.rules:7: rule 6 can never be chosen: rules 1 (line 3) and 6 are both 'stmt: I_NOP' "
         "at fixed costs 0 and 1 (the cheaper, or on a tie the earlier, always wins)"},
        {"6 stmt: I_NOP 0 - genStore",
         "g.rules:7: rule 6 can never be chosen: rules 1 (line 3) and 6 are both "
         "'stmt: I_NOP' at fixed costs 0 and 0 (the cheaper, or on a tie the earlier, "
         "always wins)"},
        {"6 wreg: I_CONSTANT8 0 -",
         "g.rules:7: rule 3 can never be chosen: rules 3 (line 5) and 6 are both "
         "'wreg: I_CONSTANT8' at fixed costs 1 and 0 (the cheaper, or on a tie the "
         "earlier, always wins)"},
        {"6 stmt: I_MOV8(I_VARIABLE,wreg) cost_fn(2) -",
         "g.rules:7: rule 6 can never be chosen: rule 4 (line 6) "
         "is also 'stmt: I_MOV8(I_VARIABLE,wreg)' with the same cost "
         "cost_fn(2,0)"},
        {"5/6 stmt: I_ADD8S/U(wreg,wreg) 1 -\n7/8 stmt: I_ADD8U/S(wreg,wreg) 1 -",
         "g.rules:8: rule 7 repeats rule 6 (line 7) exactly"},
        // Twins.
        {"5/6 wreg: I_CONSTANT8 1 -", "g.rules:7: a twin's pattern needs an opcode written NAMEx/y, as I_ADD8S/U"},
        {"5 wreg: I_ADD8S/U(wreg,wreg) 1 -", "g.rules:7: a twin's pattern needs two rule numbers, as 65/66"},
        {"6/5 wreg: I_ADD8S/U(wreg,wreg) 1 -", "g.rules:7: malformed rule: bad rule number '6/5'"},
        {"5/6 wreg: I_ADD8S/X(wreg,wreg) 1 -",
         "g.rules:7: malformed twin 'I_ADD8S/X': write the opcode with S/U or U/S, as I_ADD8S/U"},
        {"5 stmt: I_FOO 0 -", "g.rules:7: unknown opcode 'I_FOO'"},
        {"5 stmt: I_MOV8(I_VARIABLE,wregx) 0 -", "g.rules:7: unknown nonterminal 'wregx'"},
        {"5 loc8: I_NOP 0 -", "g.rules:7: unknown nonterminal 'loc8'"},
        {"5 stmt: I_NOP 0 - genNoSuch", "g.rules:7: unknown emitter 'genNoSuch'"},
        {"3 stmt: I_NOP 0 -", "g.rules:7: duplicate rule number 3 (first on line 5)"},
        {"5 stmt: I_MOV8(wreg) 0 -", "g.rules:7: opcode I_MOV8 has 1 kids here but 2 on line 6"},
        {"5 wreg: stmt cost_fn -", "g.rules:7: a chain rule needs a constant cost"},
    };
    for (const Case& c : cases) {
        std::string err;
        // Each fault must stop the generator with status 1 and print exactly one line, so a second
        // message or a wrong line number fails the case.
        EXPECT_EQ(run(std::string(header) + good_rules + c.rule + "\n", &err), 1) << c.rule;
        EXPECT_EQ(err, (dir / c.message).string() + "\n") << c.rule;
    }
}

TEST_F(Rulegen, RefusesANonterminalThatNoRuleProduces) {
    std::string err;
    EXPECT_EQ(run(std::string(header) + "%nonterminals orphan\n" + good_rules, &err), 1);
    EXPECT_EQ(err, (dir / "g.rules:3: no rule produces nonterminal 'orphan'").string() + "\n");
    EXPECT_FALSE(fs::exists(dir / "out.inc"));

    // Rules that only ever need the nonterminal itself do not produce it.
    EXPECT_EQ(run(std::string(header) + "%nonterminals loop\n" + good_rules +
                      "5 loop: I_MOV8(I_VARIABLE,loop) 0 -\n6 stmt: loop 0 -\n",
                  &err),
              1);
    EXPECT_EQ(err, (dir / "g.rules:3: no rule produces nonterminal 'loop'").string() + "\n");
}

}  // namespace
