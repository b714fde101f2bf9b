// libFuzzer target for the compiler: one input is one C source file, compiled
// through the real driver (tavcc_main) exactly as the command line runs it:
// preprocessor, parser and the code generator and object writer behind them.
//
// The source is written to a private scratch directory, which is emptied
// after every input, so no run leaves a file.  After each run the driver's
// tavcc_reset puts every module back into its starting state; to prove that
// it does, every input is compiled twice and both runs must print, report and
// write exactly the same (a counter or table surviving a run shows up as a
// different label, message or object).
//
// The input's size picks the memory model and the locals' storage, so the
// fuzzer also reaches the far-pointer and stack-frame paths without spending
// input bytes on options.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/main.h"
#include "fuzz/fuzz_support.h"

namespace {

fuzz::scratch_dir* scratch = nullptr;
std::string start_dir;

std::string read_file(const std::string& path) {
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        fclose(f);
    }
    return text;
}

struct outcome_t {
    int status;
    std::string console, error_file, object;
    bool operator==(const outcome_t&) const = default;
};

outcome_t compile_once(const uint8_t* data, size_t size) {
    const std::string source = scratch->path("fuzz.c"), object = scratch->path("fuzz.o"),
                      errors = scratch->path("fuzz.err"), console = scratch->path("console");
    if (!fuzz::write_file(source, data, size)) abort();

    static const char* const models[] = {"/Ms", "/Mm", "/Mc", "/Ml"};
    std::vector<std::string> args = {
        "tavcc", "/W3", models[size % 4], (size / 4) % 2 ? "/Ol-" : "/Ol+", "/FO=" + object, "/FE=" + errors, source};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The console goes to a file, where the second run's can be compared.
    fflush(stdout);
    const int saved = dup(1);
    const int fd = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved < 0 || fd < 0 || dup2(fd, 1) < 0) abort();
    close(fd);
    outcome_t o;
    o.status = tavcc_main(static_cast<int>(args.size()), argv.data());
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    tavcc_reset();
    // The driver works from the source's directory; the next run starts where
    // this one did.
    if (chdir(start_dir.c_str()) != 0) abort();

    o.console = read_file(console);
    o.error_file = read_file(errors);
    o.object = read_file(object);
    scratch->clear();
    return o;
}

// The texts of the compiler's internal failures (fatal): a hostile source
// may be refused with any number of errors, but never make the compiler fail
// inside.
// Internal failures known and open, each a text that its console shows: read
// from the file named by TAVCC_FUZZ_OPEN_FAULTS (one a line, '#' comments),
// so that a run goes on past them while they wait for their fix.
std::vector<std::string> open_faults;

void read_open_faults() {
    const char* name = getenv("TAVCC_FUZZ_OPEN_FAULTS");
    if (!name || !*name) return;
    FILE* f = fopen(name, "r");
    if (!f) {
        fprintf(stderr, "fuzz_frontend: cannot read %s\n", name);
        abort();
    }
    char line[512];
    while (fgets(line, sizeof line, f)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // "TEXT<TAB>REASON": the text alone is matched.
        text = text.substr(0, text.find('\t'));
        if (!text.empty() && text[0] != '#') open_faults.push_back(text);
    }
    fclose(f);
}

bool internal_failure(const std::string& console) {
    for (const std::string& known : open_faults)
        if (console.find(known) != std::string::npos) return false;
    static const char* const texts[] = {"Assertion failed", "Bad terminal", "Bad rule number",
                                        "Null kids",        "Null tree",    "-internal-"};
    for (size_t at = 0; at < console.size();) {
        size_t nl = console.find('\n', at);
        if (nl == std::string::npos) nl = console.size();
        const std::string line = console.substr(at, nl - at);
        at = nl + 1;
        for (const char* t : texts)
            if (line.find(t) != std::string::npos) return true;
    }
    return false;
}

void report_difference(const char* what, const std::string& first, const std::string& second) {
    fprintf(stderr, "fuzz_frontend: the second run's %s differs from the first's: state survived a run\n", what);
    fprintf(stderr, "--- first\n%s\n--- second\n%s\n", first.c_str(), second.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A fixed time stamp, so that two runs write the same object.
    setenv("SOURCE_DATE_EPOCH", "0", 1);
    scratch = new fuzz::scratch_dir("tavcc-fuzz-frontend");
    read_open_faults();
    char* cwd = getcwd(nullptr, 0);
    if (!cwd) abort();
    start_dir = cwd;
    free(cwd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!scratch) LLVMFuzzerInitialize(nullptr, nullptr);
    const outcome_t first = compile_once(data, size);
    if (internal_failure(first.console)) {
        fprintf(stderr, "fuzz_frontend: internal failure\n%s", first.console.c_str());
        abort();
    }
    const outcome_t second = compile_once(data, size);
    if (first == second) return 0;
    if (first.status != second.status)
        report_difference("exit status", std::to_string(first.status), std::to_string(second.status));
    if (first.console != second.console) report_difference("console", first.console, second.console);
    if (first.error_file != second.error_file) report_difference("error file", first.error_file, second.error_file);
    if (first.object != second.object) report_difference("object file", "(binary)", "(binary)");
    abort();
}
