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
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "rulegen";
    buf[n] = '\0';
    return (fs::path(buf).parent_path().parent_path() / "rulegen").string();
}

class Rulegen : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rulegen_test_" + std::to_string(getpid()));
        fs::create_directories(dir);
        write("ops.h", "#define LIST(X) X(I_NOP) X(I_MOV8) X(I_VARIABLE) X(I_CONSTANT8)\n");
        write("emit.h",
              "// Emitters.\n"
              "void genStore(const genargs_t* a);\n"
              "void genJump(symbol_t* target, int offset,\n"
              "             const char* comment);\n");
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const char* name, const std::string& text) { std::ofstream(dir / name) << text; }

    // Runs the generator on `grammar`; returns its exit status and fills `err`.
    int run(const std::string& grammar, std::string* err) {
        write("g.rules", grammar);
        const std::string cmd = rulegen_path() + " " + (dir / "g.rules").string() + " " + (dir / "ops.h").string() +
                                " " + (dir / "out.inc").string() + " " + (dir / "emit.h").string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[512];
        err->clear();
        while (fgets(buf, sizeof buf, p)) *err += buf;
        int status = pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

const char* const header =
    "# test grammar\n"
    "%nonterminals stmt wreg\n";
const char* const good_rules =
    "1 stmt: I_NOP 0 -\n"
    "2 stmt: wreg 0 -\n"
    "3 wreg: I_CONSTANT8 1 -\n"
    "4 stmt: I_MOV8(I_VARIABLE,wreg) cost_fn(2) d-2 genStore genJump(p->destination,0,\"a b\")\n";

TEST_F(Rulegen, AcceptsAWellFormedGrammar) {
    std::string err;
    ASSERT_EQ(run(std::string(header) + good_rules, &err), 0) << err;
    std::ifstream in(dir / "out.inc");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("static const short _decode_stmt[] = {0, 1, 2, 4};"), std::string::npos);
    EXPECT_NE(out.find("\"stmt: I_MOV8(I_VARIABLE,wreg)\""), std::string::npos);
    EXPECT_NE(out.find("case 4: genStore(a); genJump(p->destination,0,\"a b\"); break;"), std::string::npos);
    EXPECT_NE(out.find("int cost_fn(const genmatch_t* m, int a, int b);"), std::string::npos);
}

TEST_F(Rulegen, RefusesEachFaultWithItsLine) {
    struct Case {
        const char* rule;  // added after the good rules, on line 7
        const char* message;
    } cases[] = {
        {"5 stmt I_NOP 0 -", "g.rules:7: malformed rule: expected 'nonterminal:' after the number"},
        {"x5 stmt: I_NOP 0 -", "g.rules:7: malformed rule: bad rule number 'x5'"},
        {"5 stmt: I_MOV8(I_VARIABLE,wreg 0 -", "g.rules:7: malformed pattern 'I_MOV8(I_VARIABLE,wreg'"},
        {"5 stmt: I_NOP 0 t9", "g.rules:7: malformed storage directive 't9'"},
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
