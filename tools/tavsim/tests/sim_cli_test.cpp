// The tavsim command: options, the map beside the image, what it prints
// and its exit statuses.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "simtest.h"

using namespace simtest;

namespace {

namespace fs = std::filesystem;

// Outcome of one tavsim run: status is the exit code, or -1 when the process did not exit normally
// (for example, it was killed by a signal), which matches no expected status; out holds all of
// standard output and err all of standard error.
struct Result {
    int status;
    std::string out, err;
};

// Each test gets its own scratch directory under the gtest temporary directory, named after the
// test, and tavsim runs with that directory as its working directory, so images, maps and relative
// names in the arguments all resolve there.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("tavsim_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears anything left by an earlier run of the same test before the directory is created
        // again.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode writes the text byte for byte, so images and maps hold exactly the newlines
    // given.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // The args are pasted into the command unquoted, so they split on spaces like a typed command
    // line; standard output comes back through the popen pipe, and standard error goes to
    // stderr.txt because popen gives only one stream.
    Result run(const std::string& args) {
        std::string err = (dir / "stderr.txt").string();
        std::string cmd = "cd '" + dir.string() + "' && '" TAVSIM_EXE "' " + args + " 2>'" + err + "'";
        Result r;
        FILE* p = popen(cmd.c_str(), "r");
        EXPECT_NE(p, nullptr);
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        // pclose waits for the shell and returns its wait status; WIFEXITED is false when it ended
        // by a signal.
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        // The error file is read only after pclose, once the process has finished writing it.
        std::ifstream in(err);
        std::stringstream all;
        all << in.rdbuf();
        r.err = all.str();
        return r;
    }

    // Runs a shell command line in the test's directory; its exit status.
    int shell(const std::string& line) {
        // Unlike run, the caller writes the whole line, so it can redirect to /dev/full or to
        // files, or build a pipeline; the status is decoded the same way as in run.
        int st = std::system(("cd '" + dir.string() + "' && " + line).c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    // Returns the whole contents of a file in the test directory; a file that cannot be opened
    // reads as an empty string.
    std::string read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    fs::path dir;
};

// Every message check is a substring test, so extra report lines never make a check fail.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(Cli, RunsAndReportsWithTheMapBesideTheImage) {
    // MOVLR 1 selects GPR bank 1, so the writes to 0x20, 0x21 and 0x22 land at 0x120, 0x121 and
    // 0x122. WREG is 7 at the STOP, and that becomes the exit status. The GOTO to 12 is the only
    // two-cycle instruction, giving 13 instructions in 14 cycles.
    write("prog.hex",
          hexImage({I(MOVLW, 'o'), I(LOG), I(MOVLW, 'k'), I(LOG), I(MOVLR, 1), I(MOVLW, 0x34), I(MOVWF, 0x20),
                    I(MOVLW, 0x12), I(MOVWF, 0x21), I(SETF, 0x22, 1), I(MOVLW, 7), I(GOTO, 12), I(STOP)}));
    // prog.map beside prog.hex is used without -m. counter covers 0x120..0x121 and reads low byte
    // first as 0x1234. neg is one byte, shown both unsigned and signed. buf starts one byte early
    // at 0x11F, so its dump begins with an untouched 00. end has size 0 and shows only its place.
    // main is a program symbol, shown as its two words.
    write("prog.map",
          "symbol counter data 0x0120 2\nsymbol neg data 0x0122 1\nsymbol main program 0 2\n"
          "symbol buf data 0x011F 10\nsymbol end data 0x0130 0\n");
    // -smain checks that an option's value may follow it with no space.
    Result r = run("-s counter -s neg -smain -s buf -s end prog.hex");
    EXPECT_EQ(r.status, 7) << r.err;
    EXPECT_EQ(r.out, "ok");
    EXPECT_TRUE(has(r.err, "tavsim: STOP at 0x000c: status 7\n")) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: 13 instructions, 14 cycles (image: 13 words)\n")) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: counter = 0x1234 (4660)\n")) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: neg = 0xff (255, -1)\n")) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: buf = 00 34 12 ff 00 00 00 00 00 00\n")) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: end = data 0x0130 (size 0)\n")) << r.err;
    char words[64];
    std::snprintf(words, sizeof words, "tavsim: main = program 0x0000: 0x%04x 0x%04x\n", I(MOVLW, 'o'), I(LOG));
    EXPECT_TRUE(has(r.err, words)) << r.err;

    // -q drops the report but keeps the exit status.
    Result quiet = run("-q prog.hex");
    EXPECT_EQ(quiet.status, 7);
    EXPECT_FALSE(has(quiet.err, "instructions")) << quiet.err;
}

TEST_F(Cli, StandinsComeFromTheMap) {
    // 200 x 3 through FXM0808U, the product's low byte as the status.
    write("m.hex", hexImage({I(MOVLW, 200), I(MOVWF, 0x40), I(MOVLW, 3), I(MOVWF, 0x41), I(MOVLW, 0),
                             I(MOVFP, SIM_WREG, SIM_PCLATH), I(LCALL, 0x10), I(MOVFP, 0x43, SIM_WREG), I(STOP), I(NOP),
                             I(NOP), I(NOP), I(NOP), I(NOP), I(NOP), I(NOP), I(RETURN)}));
    // The data symbols name the operands and the result of the FXM0808U routine that the map
    // places at 0x0010, where the LCALL lands with PCLATH 0. So 200 x 3 = 600 is worked out
    // without running the RETURN placed there, and its low byte, 88, reaches WREG through AARGB1.
    std::string map =
        "symbol AARGB0 data 0x40 1\nsymbol BARGB0 data 0x41 1\nsymbol AARGB1 data 0x43 1\n"
        "standin FXM0808U 0x10\n";
    write("m.map", map);
    Result r = run("-t m.hex");
    EXPECT_EQ(r.status, 600 & 0xFF) << r.err;
    // In the -t trace, address 0x0010 is marked with the map's FXM0808U entry.
    EXPECT_TRUE(has(r.err, " 0010 0002  (stand-in FXM0808U)")) << r.err;
    // Under another name the map is not found, and the RETURN alone runs.
    write("other.map", map);
    // Renaming m.map hides it from the lookup beside m.hex; other.map takes effect only through
    // -m.
    fs::rename(dir / "m.map", dir / "x.map");
    Result without = run("m.hex");
    EXPECT_EQ(without.status, 0) << without.err;
    Result named = run("-m other.map m.hex");
    EXPECT_EQ(named.status, 600 & 0xFF) << named.err;
}

// One way a run can end: the image, extra options, the expected exit status and a piece of
// standard error that must appear.
struct EndRow {
    const char* what;
    Program program;
    const char* options;
    int status;
    const char* message;
};

// Combines the scratch-directory fixture with the rows of kEnds as parameters.
class CliEnds : public Cli, public ::testing::WithParamInterface<EndRow> {};

TEST_P(CliEnds, StatusAndMessage) {
    const EndRow& r = GetParam();
    write("p.hex", hexImage(r.program));
    Result res = run(std::string(r.options) + " p.hex");
    EXPECT_EQ(res.status, r.status) << r.what << ": " << res.err;
    EXPECT_TRUE(has(res.err, r.message)) << r.what << ": " << res.err;
}

// The options are checked too. -p takes the model case-insensitively (zk101) and attached
// (-pZK102). ZK203 has the GPR bank 4 that the default model lacks. -r resumes after PAUSE, so the
// run reaches STOP and exits with WREG, 9, instead of the pause status.
const EndRow kEnds[] = {
    {"invalid word",
     {I(NOP), 0x0006},
     "",
     SIM_STATUS_INVALID,
     "tavsim: fault: invalid instruction word 0x0006 at 0x0001\ntavsim: state: PC=0x0001"},
    {"no multiplier", {I(MULLW, 2), I(STOP)}, "-p zk101", SIM_STATUS_INVALID, "ZK101 has no multiplier"},
    {"multiplier", {I(MULLW, 2), I(STOP)}, "-pZK102", 0, "STOP at 0x0001: status 0"},
    {"stack", {I(RETURN)}, "", SIM_STATUS_STACK, "return-stack underflow at 0x0000"},
    {"memory", {I(MOVLR, 4), I(CLRF, 0x20, 1)}, "", SIM_STATUS_MEMORY, "GPR bank 4"},
    {"memory on another model", {I(MOVLR, 4), I(CLRF, 0x20, 1), I(STOP)}, "-p ZK203", 0, "status 0"},
    {"cycle limit", {I(GOTO, 0)}, "-c 50", SIM_STATUS_CYCLES, "cycle limit of 50 reached at 0x0000"},
    {"sleep", {I(SLEEP)}, "", SIM_STATUS_SLEEP, "SLEEP at 0x0000"},
    {"pause", {I(MOVLW, 9), I(PAUSE), I(STOP)}, "", SIM_STATUS_PAUSE, "tavsim: PAUSE at 0x0001: PC=0x0002 WREG=0x09"},
    {"pause resumed", {I(MOVLW, 9), I(PAUSE), I(STOP)}, "-r", 9, "PAUSE at 0x0001: PC=0x0002 WREG=0x09"},
};

INSTANTIATE_TEST_SUITE_P(Ends, CliEnds, ::testing::ValuesIn(kEnds));

TEST_F(Cli, RefusesBadCommandLinesAndInputs) {
    write("p.hex", hexImage({I(STOP)}));
    // The checksum byte of its first record is wrong, and the message gives the one expected.
    write("bad.hex", ":0400000000B0010049\n:00000001FF\n");
    write("badmap.hex", hexImage({I(STOP)}));
    // A symbol line with a name and a kind but no address or size.
    write("badmap.map", "symbol x data\n");
    // A directory named like an image, which must be refused as input.
    fs::create_directories(dir / "d.hex");
    struct Row {
        const char* args;
        int status;
        const char* message;
    } rows[] = {
        {"", SIM_STATUS_USAGE, "tavsim: no image named\nusage: tavsim [options] prog.hex"},
        {"-x p.hex", SIM_STATUS_USAGE, "unknown option '-x'"},
        {"-tq p.hex", SIM_STATUS_USAGE, "unknown option '-tq'"},
        {"-p ZK999 p.hex", SIM_STATUS_USAGE, "unknown processor model 'ZK999'"},
        {"-c 12x p.hex", SIM_STATUS_USAGE, "bad cycle limit '12x'"},
        {"-c -1 p.hex", SIM_STATUS_USAGE, "bad cycle limit '-1'"},
        {"p.hex -c", SIM_STATUS_USAGE, "option '-c' needs a value"},
        {"p.hex p.hex", SIM_STATUS_USAGE, "more than one image"},
        {"-s x p.hex", SIM_STATUS_USAGE, "no symbol x in the map (there is none)"},
        {"bad.hex", SIM_STATUS_LOAD, "tavsim: bad.hex:1: bad checksum 0x49, expected 0x4b"},
        {"none.hex", SIM_STATUS_LOAD, "tavsim: none.hex: cannot read"},
        {"d.hex", SIM_STATUS_LOAD, "d.hex: is a directory"},
        {"badmap.hex", SIM_STATUS_LOAD, "badmap.map:1: malformed symbol line"},
        {"-m none.map p.hex", SIM_STATUS_LOAD, "none.map: cannot read"},
    };
    // Every refusal must leave standard output empty and name its cause on standard error.
    for (const Row& row : rows) {
        Result r = run(row.args);
        EXPECT_EQ(r.status, row.status) << row.args << ": " << r.err;
        EXPECT_TRUE(has(r.err, row.message)) << row.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << row.args;
    }
    // --help is a request, not an error: the usage goes to standard output with status 0, whereas
    // a missing image prints the usage on standard error with the usage status.
    Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(has(help.out, "usage: tavsim [options] prog.hex")) << help.out;
}

// Output that is lost is a failure, whatever the program's status: the
// program's LOG bytes (standard output), the report, the symbols and the
// trace (standard error), and the usage.
TEST_F(Cli, OutputThatCannotBeWrittenIsAFailure) {
    // Logs one byte, 'o', and stops with status 0 at 0x0003.
    write("p.hex", hexImage({I(MOVLW, 'o'), I(LOG), I(MOVLW, 0), I(STOP)}));
    write("p.map", "symbol x data 0x20 1\n");
    const std::string sim = "'" TAVSIM_EXE "'";
    // Baseline: with both streams going to files, the run succeeds.
    EXPECT_EQ(shell(sim + " p.hex >out.txt 2>err.txt"), 0) << read("err.txt");
    EXPECT_EQ(read("out.txt"), "o");

    // Writes to /dev/full fail with ENOSPC. The run itself still reaches STOP and reports it, but
    // the exit status becomes SIM_STATUS_OUTPUT rather than the program's 0.
    EXPECT_EQ(shell(sim + " p.hex >/dev/full 2>err.txt"), SIM_STATUS_OUTPUT);
    std::string err = read("err.txt");
    EXPECT_TRUE(has(err, "tavsim: STOP at 0x0003: status 0\n")) << err;
    EXPECT_TRUE(has(err, "tavsim: error: cannot write standard output: No space left on device\n")) << err;

    // With standard error lost, each kind of error output is tried on its own: the trace, a symbol
    // report and the plain end report; standard output still receives the logged byte.
    for (const char* options : {"-t", "-s x", ""}) {
        SCOPED_TRACE(options);
        EXPECT_EQ(shell(sim + " " + options + " p.hex >out.txt 2>/dev/full"), SIM_STATUS_OUTPUT);
        EXPECT_EQ(read("out.txt"), "o");
    }
    EXPECT_EQ(shell(sim + " --help >/dev/full 2>err.txt"), SIM_STATUS_OUTPUT);
    EXPECT_TRUE(has(read("err.txt"), "cannot write standard output")) << read("err.txt");

    // A reader that goes away: with SIGPIPE ignored, the failed writes are
    // reported (otherwise the signal ends tavsim, not a success either).
    write("loop.hex", hexImage({I(MOVLW, 'x'), I(LOG), I(GOTO, 1)}));
    // The loop logs 'x' without end, while head reads one byte and exits, closing the pipe. trap
    // '' PIPE leaves SIGPIPE ignored in tavsim too, so its next write fails with EPIPE, and -c
    // 600000 bounds the run if writes kept succeeding. The status is saved inside the braces
    // because the pipeline's own status is head's.
    EXPECT_EQ(shell("trap '' PIPE; { " + sim +
                    " -c 600000 loop.hex 2>err.txt; echo $? >status.txt; } | head -c 1 >/dev/null"),
              0);
    EXPECT_EQ(read("status.txt"), std::to_string(SIM_STATUS_OUTPUT) + "\n") << read("err.txt");
    EXPECT_TRUE(has(read("err.txt"), "cannot write standard output: Broken pipe")) << read("err.txt");
}

// Inputs no image or map can be are refused at once, in little memory:
// endless devices, huge files, a pipe that nothing writes to.
TEST_F(Cli, HostileInputsAreRefusedQuickly) {
    write("p.hex", hexImage({I(STOP)}));
    {
        // Fifty blocks of 1 MiB of newlines, far over the 4194304-byte image limit, so tavsim has
        // to stop reading at the limit.
        std::ofstream big(dir / "big.hex", std::ios::binary);
        std::string blanks(1 << 20, '\n');
        for (int i = 0; i < 50; i++) big << blanks;
    }
    // The FIFO never gets a writer; the rows below expect it to read as an empty image and as an
    // empty map.
    ASSERT_EQ(shell("mkfifo fifo.hex"), 0);
    // Bounded so that a reader that takes everything fails fast instead of
    // exhausting the machine (not under AddressSanitizer, whose shadow
    // memory needs more address space than any such bound allows).
#if defined(__SANITIZE_ADDRESS__)
    const std::string bound = "";
#else
    // ulimit -v counts kilobytes, so this allows about a gigabyte of address space.
    const std::string bound = "ulimit -v 1000000; ";
#endif
    // timeout bounds each run to 20 seconds, so a reader that blocks ends the row instead of the
    // suite.
    const std::string sim = bound + "timeout 20 '" TAVSIM_EXE "'";
    struct Row {
        const char *args, *message;
    } rows[] = {
        {"/dev/zero", "tavsim: /dev/zero: more than 4194304 bytes, larger than any image of the largest model"},
        {"-m /dev/zero p.hex", "tavsim: /dev/zero: more than 16777216 bytes, larger than any map of the largest model"},
        {"big.hex", "tavsim: big.hex: more than 4194304 bytes, larger than any image of the largest model"},
        {"fifo.hex", "tavsim: fifo.hex: no end record: the image is truncated"},
        {"-m fifo.hex p.hex", ""},  // an empty map
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        int status = shell(sim + " " + row.args + " >out.txt 2>err.txt");
        // An empty message marks a row that must succeed: the map read from the FIFO is empty, and
        // p.hex runs to STOP with status 0.
        if (*row.message == '\0') {
            EXPECT_EQ(status, 0) << read("err.txt");
            continue;
        }
        EXPECT_EQ(status, SIM_STATUS_LOAD) << read("err.txt");
        EXPECT_TRUE(has(read("err.txt"), row.message)) << read("err.txt");
    }
}

// --profile: each map function's calls (entries at its address) and the
// cycles of its own instructions, worked out by hand: CALL and RETURN take
// two cycles, MOVLW and STOP one.
TEST_F(Cli, ProfileCountsCallsAndCyclesPerFunction) {
    // Trace: main calls f twice and g once, and g calls f, so f is entered 3 times, g once and
    // main never. f costs 3 x (1 + 2) = 9 cycles, g 2 + 2 = 4, and main 2 + 2 + 2 + 1 = 7, which
    // makes 20 cycles in 4 + 6 + 2 = 12 instructions. WREG is 1 from f's MOVLW at the STOP.
    write("p.hex", hexImage({I(CALL, 4), I(CALL, 4), I(CALL, 6), I(STOP),  // main
                             I(MOVLW, 1), I(RETURN),                       // f
                             I(CALL, 4), I(RETURN)}));                     // g
    write("p.map", "symbol main program 0 4\nsymbol f program 4 2\nsymbol g program 6 2\n");
    Result r = run("--profile p.hex");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: 12 instructions, 20 cycles")) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: profile:          3            9  f\n")) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: profile:          0            7  main\n")) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: profile:          1            4  g\n")) << r.err;
    // Every executed address lies inside a map function, so no (other) line is printed.
    EXPECT_FALSE(has(r.err, "(other)")) << r.err;
    EXPECT_FALSE(has(run("p.hex").err, "profile")) << "no profile unless asked";
}

// -w: every write to the byte, by symbol or by address, with the value
// before and after, where and when.
TEST_F(Cli, WatchReportsEachWriteToTheByte) {
    // MOVLW 5 runs in cycle 0, so the first write to 0x20 comes at address 0x0001 in cycle 1 and
    // the second at 0x0004 in cycle 4; the write to 0x21 is not watched. WREG, 7, at the STOP is
    // the status.
    write("p.hex", hexImage({I(MOVLW, 5), I(MOVWF, 0x20), I(MOVWF, 0x21), I(MOVLW, 7), I(MOVWF, 0x20), I(STOP)}));
    write("p.map", "symbol v data 0x20 1\nsymbol main program 0 6\n");
    const std::string both =
        "tavsim: watch WHAT: 0x00 -> 0x05 at 0x0001 in main, cycle 1\n"
        "tavsim: watch WHAT: 0x05 -> 0x07 at 0x0004 in main, cycle 4\n";
    // The symbol, hex and decimal spellings name the same byte, and each report repeats the
    // spelling given.
    for (const char* what : {"v", "0x20", "32"}) {
        Result r = run(std::string("-w ") + what + " p.hex");
        EXPECT_EQ(r.status, 7) << r.err;
        std::string want = both;
        // Replaces every WHAT in both expected lines with the spelling under test.
        for (size_t at; (at = want.find("WHAT")) != std::string::npos;) want.replace(at, 4, what);
        EXPECT_TRUE(has(r.err, want)) << r.err;
    }
    Result other = run("-w 0x22 p.hex");
    EXPECT_FALSE(has(other.err, "watch")) << other.err;
    // Refused as usage errors: a name missing from the map, a program symbol, and an address as
    // large as 0x100000.
    EXPECT_EQ(run("-w nosuch p.hex").status, SIM_STATUS_USAGE);
    EXPECT_EQ(run("-w main p.hex").status, SIM_STATUS_USAGE) << "a program symbol is no data byte";
    EXPECT_EQ(run("-w 0x100000 p.hex").status, SIM_STATUS_USAGE);
}

TEST_F(Cli, TraceShowsEveryInstruction) {
    // WREG 5 goes into 0x30 and DECFSZ counts it down: 5 DECFSZ, the last one skipping in 2
    // cycles, and 4 GOTOs. That gives 2 + 5 + 4 + 1 = 12 instructions and 2 + 6 + 8 + 1 = 17
    // cycles.
    write("p.hex", hexImage({I(MOVLW, 5), I(MOVWF, 0x30), I(DECFSZ, 0x30, 1), I(GOTO, 2), I(STOP)}));
    Result r = run("-t p.hex");
    EXPECT_EQ(r.status, 5) << "WREG still holds the count's start";
    std::istringstream lines(r.err);
    int traced = 0, decfsz = 0;
    for (std::string line; std::getline(lines, line);) {
        // Report lines start with tavsim:, and every other line on standard error is one traced
        // instruction.
        if (line.rfind("tavsim:", 0) == 0) continue;
        traced++;
        decfsz += has(line, " 0002 1730  DECFSZ    0x30,0x1 ");
    }
    EXPECT_EQ(traced, 12) << r.err;
    EXPECT_EQ(decfsz, 5) << r.err;
    EXPECT_TRUE(has(r.err, "         0 0000 b005  MOVLW     0x5 ")) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: 12 instructions, 17 cycles (image: 5 words)")) << r.err;
}

}  // namespace
