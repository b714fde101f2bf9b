// The tavsim command: options, the map beside the image, what it prints
// and its exit statuses.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "simtest.h"

using namespace simtest;

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string out, err;
};

class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) /
              ("tavsim_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const std::string &name, const std::string &text)
    {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    Result run(const std::string &args)
    {
        std::string err = (dir / "stderr.txt").string();
        std::string cmd = "cd '" + dir.string() + "' && '" TAVSIM_EXE "' " + args + " 2>'" + err + "'";
        Result r;
        FILE *p = popen(cmd.c_str(), "r");
        EXPECT_NE(p, nullptr);
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            r.out.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        std::ifstream in(err);
        std::stringstream all;
        all << in.rdbuf();
        r.err = all.str();
        return r;
    }

    fs::path dir;
};

bool has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(Cli, RunsAndReportsWithTheMapBesideTheImage)
{
    write("prog.hex", hexImage({I(MOVLW, 'o'), I(LOG), I(MOVLW, 'k'), I(LOG),
                                I(MOVLR, 1), I(MOVLW, 0x34), I(MOVWF, 0x20), I(MOVLW, 0x12), I(MOVWF, 0x21),
                                I(SETF, 0x22, 1), I(MOVLW, 7), I(GOTO, 12), I(STOP)}));
    write("prog.map", "symbol counter data 0x0120 2\nsymbol neg data 0x0122 1\nsymbol main program 0 2\n"
                      "symbol buf data 0x011F 10\nsymbol end data 0x0130 0\n");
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

    Result quiet = run("-q prog.hex");
    EXPECT_EQ(quiet.status, 7);
    EXPECT_FALSE(has(quiet.err, "instructions")) << quiet.err;
}

TEST_F(Cli, StandinsComeFromTheMap)
{
    // 200 x 3 through FXM0808U, the product's low byte as the status.
    write("m.hex", hexImage({I(MOVLW, 200), I(MOVWF, 0x40), I(MOVLW, 3), I(MOVWF, 0x41), I(MOVLW, 0),
                             I(MOVFP, SIM_WREG, SIM_PCLATH), I(LCALL, 0x10), I(MOVFP, 0x43, SIM_WREG), I(STOP),
                             I(NOP), I(NOP), I(NOP), I(NOP), I(NOP), I(NOP), I(NOP), I(RETURN)}));
    std::string map = "symbol AARGB0 data 0x40 1\nsymbol BARGB0 data 0x41 1\nsymbol AARGB1 data 0x43 1\n"
                      "standin FXM0808U 0x10\n";
    write("m.map", map);
    Result r = run("-t m.hex");
    EXPECT_EQ(r.status, 600 & 0xFF) << r.err;
    EXPECT_TRUE(has(r.err, " 0010 0002  (stand-in FXM0808U)")) << r.err;
    // Under another name the map is not found, and the RETURN alone runs.
    write("other.map", map);
    fs::rename(dir / "m.map", dir / "x.map");
    Result without = run("m.hex");
    EXPECT_EQ(without.status, 0) << without.err;
    Result named = run("-m other.map m.hex");
    EXPECT_EQ(named.status, 600 & 0xFF) << named.err;
}

struct EndRow {
    const char *what;
    Program program;
    const char *options;
    int status;
    const char *message;
};

class CliEnds : public Cli, public ::testing::WithParamInterface<EndRow> {};

TEST_P(CliEnds, StatusAndMessage)
{
    const EndRow &r = GetParam();
    write("p.hex", hexImage(r.program));
    Result res = run(std::string(r.options) + " p.hex");
    EXPECT_EQ(res.status, r.status) << r.what << ": " << res.err;
    EXPECT_TRUE(has(res.err, r.message)) << r.what << ": " << res.err;
}

const EndRow kEnds[] = {
    {"invalid word", {I(NOP), 0x0006}, "", SIM_STATUS_INVALID,
     "tavsim: fault: invalid instruction word 0x0006 at 0x0001\ntavsim: state: PC=0x0001"},
    {"no multiplier", {I(MULLW, 2), I(STOP)}, "-p zk101", SIM_STATUS_INVALID, "ZK101 has no multiplier"},
    {"multiplier", {I(MULLW, 2), I(STOP)}, "-pZK102", 0, "STOP at 0x0001: status 0"},
    {"stack", {I(RETURN)}, "", SIM_STATUS_STACK, "return-stack underflow at 0x0000"},
    {"memory", {I(MOVLR, 4), I(CLRF, 0x20, 1)}, "", SIM_STATUS_MEMORY, "GPR bank 4"},
    {"memory on another model", {I(MOVLR, 4), I(CLRF, 0x20, 1), I(STOP)}, "-p ZK203", 0, "status 0"},
    {"cycle limit", {I(GOTO, 0)}, "-c 50", SIM_STATUS_CYCLES, "cycle limit of 50 reached at 0x0000"},
    {"sleep", {I(SLEEP)}, "", SIM_STATUS_SLEEP, "SLEEP at 0x0000"},
    {"pause", {I(MOVLW, 9), I(PAUSE), I(STOP)}, "", SIM_STATUS_PAUSE,
     "tavsim: PAUSE at 0x0001: PC=0x0002 WREG=0x09"},
    {"pause resumed", {I(MOVLW, 9), I(PAUSE), I(STOP)}, "-r", 9, "PAUSE at 0x0001: PC=0x0002 WREG=0x09"},
};

INSTANTIATE_TEST_SUITE_P(Ends, CliEnds, ::testing::ValuesIn(kEnds));

TEST_F(Cli, RefusesBadCommandLinesAndInputs)
{
    write("p.hex", hexImage({I(STOP)}));
    write("bad.hex", ":0400000000B0010049\n:00000001FF\n");
    write("badmap.hex", hexImage({I(STOP)}));
    write("badmap.map", "symbol x data\n");
    fs::create_directories(dir / "d.hex");
    struct Row {
        const char *args;
        int status;
        const char *message;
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
    for (const Row &row : rows) {
        Result r = run(row.args);
        EXPECT_EQ(r.status, row.status) << row.args << ": " << r.err;
        EXPECT_TRUE(has(r.err, row.message)) << row.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << row.args;
    }
    Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(has(help.out, "usage: tavsim [options] prog.hex")) << help.out;
}

TEST_F(Cli, TraceShowsEveryInstruction)
{
    write("p.hex", hexImage({I(MOVLW, 5), I(MOVWF, 0x30), I(DECFSZ, 0x30, 1), I(GOTO, 2), I(STOP)}));
    Result r = run("-t p.hex");
    EXPECT_EQ(r.status, 5) << "WREG still holds the count's start";
    std::istringstream lines(r.err);
    int traced = 0, decfsz = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("tavsim:", 0) == 0)
            continue;
        traced++;
        decfsz += has(line, " 0002 1730  DECFSZ    0x30,0x1 ");
    }
    EXPECT_EQ(traced, 12) << r.err;
    EXPECT_EQ(decfsz, 5) << r.err;
    EXPECT_TRUE(has(r.err, "         0 0000 b005  MOVLW     0x5 ")) << r.err;
    EXPECT_TRUE(has(r.err, "tavsim: 12 instructions, 17 cycles (image: 5 words)")) << r.err;
}

}  // namespace
