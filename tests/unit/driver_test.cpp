// Whole runs of the driver where the end-to-end cases cannot set the scene:
// a deep starting directory, an empty directory in the object file's place.
// Each run happens in a child process, since a run leaves the compiler's
// module state behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/genlayer.h"
#include "driver/main.h"
#include "driver/nodepool.h"
#include "object/coffread.h"
#include "driver/pipeline.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/symtbl.h"
#include "optimiser/optasm.h"

namespace fs = std::filesystem;

namespace {

class DriverRun : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/tavcc-driver-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    static void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Runs "tavcc ARGS" from `from` in a child; its console goes to `console`.
    // Ends the child with tavcc's status, which the death test compares.
    static void run(const fs::path& from, std::vector<std::string> args, const fs::path& console) {
        if (chdir(from.c_str()) != 0) _exit(100);
        if (!freopen(console.c_str(), "w", stdout)) _exit(101);
        std::vector<char*> argv{const_cast<char*>("tavcc")};
        for (std::string& a : args) argv.push_back(a.data());
        int status = tavcc_main(static_cast<int>(argv.size()), argv.data());
        fflush(stdout);
        _exit(status);
    }
};

TEST_F(DriverRun, ALongStartingDirectoryDoesNotStopCompilation) {
    fs::path deep = dir;
    for (int i = 0; i < 6; i++) deep /= std::string(50, static_cast<char>('a' + i));
    ASSERT_GT(deep.string().size(), 300u);
    write(deep / "prog.c", "int x;\n");
    write(deep / "src/bad.c", "#error here\n");

    EXPECT_EXIT(run(deep, {"prog.c"}, dir / "out1"), testing::ExitedWithCode(0), "");
    EXPECT_EQ(read(dir / "out1"), "Errors:    0\nWarnings:  0\n");

    // A source elsewhere: the error file still goes to the starting directory.
    EXPECT_EXIT(run(deep, {"src/bad.c"}, dir / "out2"), testing::ExitedWithCode(1), "");
    EXPECT_EQ(read(dir / "out2"), "Error   src/bad.c(   1): 1015: here \nErrors:    1\nWarnings:  0\n");
    EXPECT_EQ(read(deep / "bad.err"), "Error[1015] src/bad.c 1 : here \n");
    EXPECT_FALSE(fs::exists(deep / "src/bad.err"));
}

TEST_F(DriverRun, AnEmptyDirectoryNamedLikeTheObjectFileStays) {
    write(dir / "prog.c", "#error broken\n");
    fs::create_directory(dir / "prog.o");
    EXPECT_EXIT(run(dir, {"prog.c"}, dir / "out"), testing::ExitedWithCode(1), "");
    EXPECT_TRUE(fs::is_directory(dir / "prog.o"));
    EXPECT_EQ(read(dir / "out"), "Error   prog.c(   1): 1015: broken \nErrors:    1\nWarnings:  0\n");
}

TEST_F(DriverRun, OnlyARegularFileIsReadAsTheSource) {
    // A device would read forever, a FIFO would wait for a writer forever.
    fs::create_symlink("/dev/zero", dir / "zero.c");
    ASSERT_EQ(mkfifo((dir / "fifo.c").c_str(), 0600), 0);
    for (const char* name : {"zero.c", "fifo.c"}) {
        EXPECT_EXIT(run(dir, {name}, dir / "out"), testing::ExitedWithCode(1), "") << name;
        EXPECT_EQ(read(dir / "out"), std::string("Fatal   ") + name + "(   0): 103: unable to open '" + name +
                                         "'\nErrors:    1\nWarnings:  0\n");
    }
}

TEST_F(DriverRun, OutputsNamingADeviceKeepIt) {
    write(dir / "prog.c", "int x;\n");
    // Devices named as the object and the error file (as /dev/null is) are
    // written in place, never replaced by a file nor deleted.
    for (const char* name : {"null1", "null2"})
        if (mknod((dir / name).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            GTEST_SKIP() << "making a device node needs privileges";
    EXPECT_EXIT(run(dir, {"/FO=null1", "/FE=null2", "prog.c"}, dir / "out"), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::is_character_file(dir / "null1"));
    EXPECT_TRUE(fs::is_character_file(dir / "null2"));
}

TEST_F(DriverRun, ARunAfterAResetMatchesAFreshProcess) {
    // The first run leaves every kind of state behind: macros, an open
    // conditional, generated names, a #line name, counted errors, and an
    // abandoned parse at the error limit.
    std::string bad =
        "#define TWICE(x) ((x) + (x))\n#line 40 \"other.c\"\nstruct { int a; } anon;\n"
        "char *s = \"text\";\nint f(int p) { return TWICE(p); }\n#if 1\nint g(void) {\n";
    for (int i = 0; i < 30; i++) bad += "    undefined_" + std::to_string(i) + " = 1;\n";
    write(dir / "bad.c", bad);
    write(dir / "good.c",
          "unsigned int x, y;\nstruct { char c; } t;\nchar *m;\n"
          "int main(void)\n{\n    x = x + y;\n    if (x == 3)\n        y = 1;\n    return 0;\n}\n");
    setenv("SOURCE_DATE_EPOCH", "0", 1);

    EXPECT_EXIT(run(dir, {"/W3", "good.c"}, dir / "fresh.out"), testing::ExitedWithCode(0), "");
    const std::string fresh_object = read(dir / "good.o");
    ASSERT_FALSE(fresh_object.empty());
    fs::remove(dir / "good.o");

    auto twice = [&] {
        if (chdir(dir.c_str()) != 0) _exit(100);
        if (!freopen((dir / "first.out").c_str(), "w", stdout)) _exit(101);
        std::vector<std::string> first = {"tavcc", "/Ml", "/Ol-", "/DEXTRA=1", "/W1", "/NW2000", "bad.c"};
        std::vector<char*> argv;
        for (std::string& a : first) argv.push_back(a.data());
        if (tavcc_main(static_cast<int>(argv.size()), argv.data()) == 0) _exit(102);
        tavcc_reset();
        if (chdir(dir.c_str()) != 0) _exit(103);
        run(dir, {"/W3", "good.c"}, dir / "second.out");
    };
    EXPECT_EXIT(twice(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(read(dir / "second.out"), read(dir / "fresh.out"));
    EXPECT_EQ(read(dir / "good.o"), fresh_object);
}

// A function's symbols go once it is written: forty functions need no more
// pooled symbol records than one, but for their own global names.
TEST_F(DriverRun, AWrittenFunctionsSymbolsAreFreed) {
    if (!nodepool_pooling()) GTEST_SKIP() << "blocks are not pooled under AddressSanitizer";
    auto function = [](int n) {
        std::string f = "void f" + std::to_string(n) + "(void)\n{\n    int a0";
        for (int i = 1; i < 60; i++) f += ", a" + std::to_string(i);
        f += ";\n    a0 = 1;\n    { char b0, b1; b0 = (char)a0; b1 = b0; a1 = b1; }\nout:\n    a2 = a1;\n}\n";
        return f;
    };
    const int many = 40;
    std::string all;
    for (int n = 0; n < many; n++) all += function(n);
    write(dir / "one.c", function(0));
    write(dir / "many.c", all);
    // Symbols live in hash nodes: the element behind a header aligned for any type.
    const size_t node = alignof(std::max_align_t) + sizeof(symbol_t);
    const size_t slack = (many * node + 4095) / 4096 + 1;  // the functions' own names

    auto both = [&] {
        if (chdir(dir.c_str()) != 0) _exit(100);
        if (!freopen((dir / "out").c_str(), "w", stdout)) _exit(101);
        std::vector<std::string> one = {"tavcc", "one.c"}, all_args = {"tavcc", "many.c"};
        std::vector<char*> argv;
        for (std::string& a : one) argv.push_back(a.data());
        if (tavcc_main(static_cast<int>(argv.size()), argv.data()) != 0) _exit(102);
        const size_t after_one = nodepool_slabs(node);
        tavcc_reset();
        argv.clear();
        for (std::string& a : all_args) argv.push_back(a.data());
        if (tavcc_main(static_cast<int>(argv.size()), argv.data()) != 0) _exit(103);
        const size_t after_many = nodepool_slabs(node);
        std::printf("slabs %zu then %zu\n", after_one, after_many);
        std::fflush(stdout);
        _exit(after_many <= after_one + slack ? 0 : 1);
    };
    EXPECT_EXIT(both(), testing::ExitedWithCode(0), "") << read(dir / "out");
}

// "/O" is "enable all optimizations": after the switches that turn each one
// off, it turns every one back on, the assembly optimisers included.
TEST_F(DriverRun, SlashOSwitchesEveryOptimisationOn) {
    write(dir / "prog.c", "int main(void) { return 0; }\n");
    auto flags = [&] {
        if (chdir(dir.c_str()) != 0) _exit(100);
        if (!freopen((dir / "out").c_str(), "w", stdout)) _exit(101);
        std::vector<std::string> args = {"tavcc", "/O-", "/Ob-", "/Oc-", "/Or-", "/Ou-", "/Ol-", "/O", "prog.c"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        if (tavcc_main(static_cast<int>(argv.size()), argv.data()) != 0) _exit(102);
        const int on[] = {do_optimizer_flag,
                          do_branch_optimizations_flag,
                          get_remove_unreachable_code_flag(),
                          get_context_optimization_flag(),
                          get_register_optimization_flag(),
                          intAreLocalsStatic(),
                          genGetRamPointerGPRonlyFlag()};
        for (int i = 0; i < 7; i++)
            if (!on[i]) _exit(10 + i);  // the status names the switch left off
        _exit(0);
    };
    EXPECT_EXIT(flags(), testing::ExitedWithCode(0), "");
}

// A run that fails before it compiles still takes away the object an earlier
// run left under the name this one would write, and nothing else.
TEST_F(DriverRun, ARunThatFailsEarlyRemovesItsStaleObjectOnly) {
    struct {
        std::vector<std::string> args;
        const char* stale;  // the object this run would have written
        int status;
    } cases[] = {
        {{"gone.c"}, "gone.o", 1},                     // the source is missing
        {{"/FE=nodir/x.err", "prog.c"}, "prog.o", 1},  // the error file cannot be made
        {{"/P=zk999", "prog.c"}, "prog.o", 1},         // an unknown processor
        {{"prog.c", "/P=zk999", "/FO=sub/named.o"}, "sub/named.o", 1},
        {{"/P=zk999", "/FO=other.o", "prog"}, "other.o", 1},
    };
    write(dir / "prog.c", "int x;\n");
    for (const auto& c : cases) {
        for (const char* keep : {"keep.o", "prog.o", "sub/named.o", "other.o", "gone.o"}) write(dir / keep, "old");
        EXPECT_EXIT(run(dir, c.args, dir / "out"), testing::ExitedWithCode(c.status), "") << c.stale;
        EXPECT_FALSE(fs::exists(dir / c.stale)) << c.stale << "\n" << read(dir / "out");
        for (const char* keep : {"keep.o", "prog.o", "sub/named.o", "other.o", "gone.o"})
            if (std::string(keep) != c.stale) {
                EXPECT_TRUE(fs::exists(dir / keep)) << keep << " after " << c.stale;
            }
        EXPECT_TRUE(fs::exists(dir / "prog.c"));
    }
    // A directory in the object's place is no object: it stays.
    fs::create_directory(dir / "objdir");
    EXPECT_EXIT(run(dir, {"/P=zk999", "/FO=objdir", "prog.c"}, dir / "out"), testing::ExitedWithCode(1), "");
    EXPECT_TRUE(fs::is_directory(dir / "objdir"));
}

// Reports that cannot be written make a failed run: an error file on a full
// device loses the warnings, a listing to a full standard output is lost.
TEST_F(DriverRun, OutputsThatCannotBeWrittenFailTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    write(dir / "prog.c", "int x;\nint main(void) { return x << 0; }\n");
    EXPECT_EXIT(run(dir, {"/FE=/dev/full", "prog.c"}, dir / "out"), testing::ExitedWithCode(1), "");
    EXPECT_NE(read(dir / "out").find("Error: unable to write error file '/dev/full': No space left on device\n"),
              std::string::npos)
        << read(dir / "out");
    EXPECT_FALSE(fs::exists(dir / "prog.o"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    for (const char* quiet : {"/W1", "/Q"}) {
        EXPECT_EXIT(run(dir, {quiet, "/S2", "prog.c"}, "/dev/full"), testing::ExitedWithCode(1),
                    "tavcc: unable to write standard output: ")
            << quiet;
        EXPECT_FALSE(fs::exists(dir / "prog.o")) << quiet;
    }
}

// Source and include files whose absolute paths are longer than an object's
// file name can be keep their code and lines: the names are shortened.
TEST_F(DriverRun, LongSourcePathsKeepTheirCode) {
    fs::path deep = dir / std::string(150, 'a') / std::string(150, 'b');
    write(deep / "inc.h", "int f(void)\n{\n    return 7;\n}\n");
    write(deep / "prog.c", "#include \"inc.h\"\nint main(void)\n{\n    return f() - 7;\n}\n");
    EXPECT_EXIT(run(deep, {"prog.c"}, dir / "out"), testing::ExitedWithCode(0), "") << read(dir / "out");
    std::string why;
    coff_t* c = coff_read((deep / "prog.o").c_str(), &why);
    ASSERT_NE(c, nullptr) << why;
    // Every line of both functions has its entry, each in its own file.
    std::vector<unsigned> lines;
    for (unsigned i = 0; i < c->cSection[0].cScnHdr.s_nlnno; i++) lines.push_back(c->cSection[0].cLine[i].l_lnno);
    std::vector<std::string> files;
    for (unsigned i = 0; i < c->cFileHdr.f_nsyms; i += 1 + c->cSymbol[i].n_numaux)
        if (c->cSymbol[i].n_sclass == 103) files.push_back(c->cString + c->cSymbol[i + 1].x_file.x_offset);
    coff_free(c);
    EXPECT_NE(std::find(lines.begin(), lines.end(), 3u), lines.end());  // f's return
    EXPECT_NE(std::find(lines.begin(), lines.end(), 4u), lines.end());  // main's return
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].size(), 255u);
    EXPECT_EQ(files[0].substr(0, 3), "...");
    EXPECT_EQ(files[0].substr(files[0].size() - 8), "b/prog.c");
    EXPECT_EQ(files[1].substr(files[1].size() - 7), "b/inc.h");
}

}  // namespace
