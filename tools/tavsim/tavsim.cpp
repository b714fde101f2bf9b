// tavsim: runs a ZK16 program image.  The program's LOG output goes to
// standard output; everything tavsim says itself (the end of the run, the
// counts, symbol values, the trace) goes to standard error.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "simcore.h"
#include "simload.h"

namespace {

// Printed after each usage error, on standard error, and alone on standard output for -h or
// --help.
const char kUsage[] =
    "usage: tavsim [options] prog.hex\n"
    "  -p MODEL   processor model (default ZK121)\n"
    "  -c N       end the run after N cycles (default: no limit)\n"
    "  -i N       raise an interrupt request every N cycles (vector 0x0008)\n"
    "  -t         trace every instruction on standard error\n"
    "  -s NAME    print the value of the symbol NAME at the end (repeatable)\n"
    "  -m FILE    the map (default: prog.map beside the image, when present)\n"
    "  -r         at PAUSE, report the machine state and resume\n"
    "  -q         do not print the counts at the end\n"
    "  -w WHAT    report every write to a data byte: a data symbol's first byte,\n"
    "             or a data address (bank * 0x100 + address)\n"
    "  --profile  print the calls and cycles of each function at the end\n";

// Filled in by _parse; model stays null until the end of parsing, where the default model is
// taken, and an empty map means the map beside the image, if it exists.
struct _options_t {
    const sim_model_t* model = nullptr;
    unsigned long long cycleLimit = 0;
    unsigned long long interruptPeriod = 0;  // 0: no interrupt requests
    bool trace = false;
    bool resumeAtPause = false;
    bool quiet = false;
    bool profile = false;
    std::string watch;  // a data symbol of the map, or a data address
    std::vector<std::string> symbols;
    std::string map;
    std::string image;
};

// fmt takes the single argument arg; returning SIM_STATUS_USAGE lets each caller write `return
// _usage(...)`.
int _usage(const char* fmt, const char* arg) {
    std::fprintf(stderr, "tavsim: ");
    std::fprintf(stderr, fmt, arg);
    std::fprintf(stderr, "\n%s", kUsage);
    return SIM_STATUS_USAGE;
}

// Parses the command line; returns -1 to go on, or the exit status.
int _parse(int argc, char** argv, _options_t* o) {
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        // A word without a leading '-', or a lone "-", names the image; a second such word is
        // refused.
        if (arg[0] != '-' || arg[1] == '\0') {
            if (!o->image.empty()) return _usage("more than one image: '%s'", arg);
            o->image = arg;
            continue;
        }
        // "--profile" and "--help" are checked first; any other word starting with "--" has '-' as
        // its letter, which matches no option and reaches the unknown-option refusal.
        char opt = arg[1];
        if (std::strcmp(arg, "--profile") == 0) {
            o->profile = true;
            continue;
        }
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // A word after a value-taking letter is always taken as the value, even if it starts with
        // '-': "-s -q" watches for a symbol named "-q".
        if (std::strchr("pcsmiw", opt) != nullptr) {
            // The value may follow the letter directly or as the next word.
            const char* value = arg[2] ? arg + 2 : (i + 1 < argc ? argv[++i] : nullptr);
            if (value == nullptr) return _usage("option '%s' needs a value", arg);
            switch (opt) {
            case 'p':
                o->model = simFindModel(value);
                if (o->model == nullptr) return _usage("unknown processor model '%s'", value);
                break;
            case 'c': {
                errno = 0;
                char* end = nullptr;
                o->cycleLimit = std::strtoull(value, &end, 10);
                // strtoull accepts a leading minus and negates the result, so "-1" would become
                // the largest value; the explicit check refuses it. 0 is accepted and means the
                // same as the default.
                if (errno != 0 || end == value || *end != '\0' || value[0] == '-')
                    return _usage("bad cycle limit '%s'", value);
                break;
            }
            case 'i': {
                errno = 0;
                char* end = nullptr;
                o->interruptPeriod = std::strtoull(value, &end, 10);
                // A period of 0 is refused because 0 is what means no interrupt requests.
                if (errno != 0 || end == value || *end != '\0' || value[0] == '-' || o->interruptPeriod == 0)
                    return _usage("bad interrupt period '%s'", value);
                break;
            }
            case 's': o->symbols.push_back(value); break;
            case 'w': o->watch = value; break;
            // Only 'm' is left among the value-taking letters.
            default: o->map = value; break;
            }
            continue;
        }
        // Letters without values must stand alone: "-tq" is refused, not read as -t -q.
        if (arg[2] != '\0') return _usage("unknown option '%s'", arg);
        switch (opt) {
        case 't': o->trace = true; break;
        case 'r': o->resumeAtPause = true; break;
        case 'q': o->quiet = true; break;
        default: return _usage("unknown option '%s'", arg);
        }
    }
    if (o->image.empty()) return _usage("%s", "no image named");
    if (o->model == nullptr) o->model = simDefaultModel();
    return -1;
}

// The map beside the image: prog.hex gives prog.map.
std::string _defaultMap(const std::string& image) {
    // replace_extension changes only the last extension: "dir/a.b.hex" gives "dir/a.b.map", and
    // "prog" gives "prog.map".
    std::filesystem::path p(image);
    p.replace_extension(".map");
    return p.string();
}

bool _readFile(const std::string& path, size_t limit, std::string* text) {
    std::string error;
    if (!simReadFile(path, limit, text, &error)) {
        std::fprintf(stderr, "tavsim: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Writes out the program's output so far (before tavsim's own lines), and
// keeps the cause of a failure for _finish.
void _flushLog(sim_machine_t* m) {
    // Only the first failure is kept; EIO stands in when fflush left errno unset.
    if (std::fflush(stdout) != 0 && m->logError == 0) m->logError = errno != 0 ? errno : EIO;
}

// The exit status once everything is written: SIM_STATUS_OUTPUT when the
// program's output (standard output) or tavsim's own (standard error: the
// report, the symbols, the trace) could not be written in full, whatever
// the run's end, so that lost output never passes for a success.
int _finish(int status, const sim_machine_t* m) {
    // errno is cleared so that, when no write error was recorded earlier, the cause comes from
    // this flush.
    errno = 0;
    bool outOk = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    int cause = m != nullptr && m->logError != 0 ? m->logError : errno;
    // Closing standard output surfaces write errors that only show at close; the cause then
    // becomes fclose's errno.
    if (outOk && std::fclose(stdout) != 0) {
        outOk = false;
        cause = errno;
    }
    if (!outOk)
        std::fprintf(stderr, "tavsim: error: cannot write standard output: %s\n",
                     cause != 0 ? std::strerror(cause) : "write error");
    // A failure on standard error gets no message, since there is nowhere to write it, but it
    // still changes the exit status.
    const bool errOk = std::fflush(stderr) == 0 && std::ferror(stderr) == 0;
    return outOk && errOk ? status : SIM_STATUS_OUTPUT;
}

void _printSymbol(const sim_machine_t* m, const sim_symbol_t& s) {
    if (s.program) {
        std::fprintf(stderr, "tavsim: %s = program 0x%04x", s.name.c_str(), s.address);
        // Shows at most 16 words; " ..." marks the rest.
        for (unsigned i = 0; i < s.size && i < 16; i++)
            std::fprintf(stderr, "%s0x%04x", i == 0 ? ": " : " ", m->prog[s.address + i]);
        std::fprintf(stderr, "%s\n", s.size > 16 ? " ..." : "");
        return;
    }
    if (s.size >= 1 && s.size <= 8) {
        // Little-endian, as the compiler lays out its integers.
        unsigned long long v = 0;
        // Bytes are read from the highest address down, so the first byte ends up least
        // significant.
        for (unsigned i = s.size; i-- > 0;) v = v << 8 | m->data[simDataIndex(s.address + i)];
        std::fprintf(stderr, "tavsim: %s = 0x%0*llx (%llu", s.name.c_str(), (int)(2 * s.size), v, v);
        unsigned long long sign = 1ULL << (8 * s.size - 1);
        // Subtracts 2 * sign in steps so that an 8-byte value does not overflow long long; for
        // size 1 and v = 0xFF: (0xFF - 0x80) - 0x7F - 1 = -1.
        if (v & sign) std::fprintf(stderr, ", %lld", (long long)(v - sign) - (long long)(sign - 1) - 1);
        std::fprintf(stderr, ")\n");
        return;
    }
    if (s.size == 0) {
        std::fprintf(stderr, "tavsim: %s = data 0x%04x (size 0)\n", s.name.c_str(), s.address);
        return;
    }
    std::fprintf(stderr, "tavsim: %s =", s.name.c_str());
    // Larger objects are dumped as hex bytes, at most 64 of them.
    for (unsigned i = 0; i < s.size && i < 64; i++) std::fprintf(stderr, " %02x", m->data[simDataIndex(s.address + i)]);
    std::fprintf(stderr, "%s\n", s.size > 64 ? " ..." : "");
}

// The profile by function: each program symbol of the map owns the words
// from its address to the next symbol's, and its calls are the entries at
// its address.  Code before the first symbol, or with no map, is "(other)".
void _printProfile(const sim_machine_t* m, const sim_map_t& map) {
    std::vector<const sim_symbol_t*> functions;
    // Addresses of 0x10000 and above are dropped because they lie outside the profile arrays.
    for (const sim_symbol_t& s : map.symbols)
        if (s.program && s.address < 0x10000) functions.push_back(&s);
    std::sort(functions.begin(), functions.end(),
              [](const sim_symbol_t* a, const sim_symbol_t* b) { return a->address < b->address; });
    struct row_t {
        std::string name;
        unsigned long long calls = 0, cycles = 0;
    };
    // One row per function plus a final "(other)" row for words before the first function.
    std::vector<row_t> rows(functions.size() + 1);
    rows.back().name = "(other)";
    size_t next = 0;  // the first function above the address
    for (unsigned a = 0; a < 0x10000; ++a) {
        while (next < functions.size() && functions[next]->address <= a) ++next;
        row_t& r = next == 0 ? rows.back() : rows[next - 1];
        if (next > 0 && r.name.empty()) r.name = functions[next - 1]->name;
        r.cycles += m->profileCycles[a];
        // Calls are counted only at a function's own address, so a jump into the middle of it adds
        // cycles but no call.
        if (next > 0 && functions[next - 1]->address == a) r.calls += m->profileEntries[a];
    }
    // stable_sort keeps rows with equal cycles in address order, with "(other)" after them.
    std::stable_sort(rows.begin(), rows.end(), [](const row_t& a, const row_t& b) { return a.cycles > b.cycles; });
    std::fprintf(stderr, "tavsim: profile: %10s %12s  %s\n", "calls", "cycles", "function");
    for (const row_t& r : rows)
        if (r.cycles || r.calls)
            std::fprintf(stderr, "tavsim: profile: %10llu %12llu  %s\n", r.calls, r.cycles, r.name.c_str());
}

// The machine is handed back through machine so that _finish can see its logError even when _main
// returns early.
int _main(int argc, char** argv, std::unique_ptr<sim_machine_t>* machine) {
    _options_t o;
    int status = _parse(argc, argv, &o);
    // A status of 0 or above is help or a usage error; the run does not start.
    if (status >= 0) return status;

    auto& m = *machine;
    m = simNewMachine(o.model);
    std::string text, error;
    if (!_readFile(o.image, SIM_MAX_IMAGE_BYTES, &text)) return SIM_STATUS_LOAD;
    if (!simLoadHex(m.get(), text, o.image, &error)) {
        std::fprintf(stderr, "tavsim: %s\n", error.c_str());
        return SIM_STATUS_LOAD;
    }

    unsigned imageWords = 0;
    for (bool given : m->programmed) imageWords += given;

    std::string mapPath = o.map.empty() ? _defaultMap(o.image) : o.map;
    std::error_code ec;
    // A map named with -m must be readable. The default map is read only when it exists; ec keeps
    // exists from throwing, and an error counts as no map.
    bool haveMap = !o.map.empty() || std::filesystem::exists(mapPath, ec);
    sim_map_t map;
    if (haveMap) {
        if (!_readFile(mapPath, SIM_MAX_MAP_BYTES, &text)) return SIM_STATUS_LOAD;
        if (!simReadMap(text, mapPath, &map, &error) || !simApplyMap(m.get(), map, mapPath, &error)) {
            std::fprintf(stderr, "tavsim: %s\n", error.c_str());
            return SIM_STATUS_LOAD;
        }
    }
    // Each -s name is checked before the run, so a missing or ambiguous symbol fails at once.
    // Without a map, byName is empty and every name is refused.
    for (const std::string& name : o.symbols) {
        if (map.byName.count(name) == 0) {
            std::fprintf(stderr, "tavsim: no symbol %s in %s\n", name.c_str(),
                         haveMap ? mapPath.c_str() : "the map (there is none)");
            return SIM_STATUS_USAGE;
        }
        if (map.ambiguous.count(name)) {
            std::fprintf(stderr, "tavsim: symbol %s is listed more than once in %s\n", name.c_str(), mapPath.c_str());
            return SIM_STATUS_USAGE;
        }
    }

    if (!o.watch.empty()) {
        unsigned address = 0;
        auto named = map.byName.find(o.watch);
        // A data symbol listed once is used first. Any other word is parsed as an address with
        // strtoul base 0, where a leading 0 means octal, unlike the map's rule.
        if (named != map.byName.end() && !map.ambiguous.count(o.watch) && !map.symbols[named->second].program) {
            address = map.symbols[named->second].address;
        } else {
            errno = 0;
            char* end = nullptr;
            unsigned long a = std::strtoul(o.watch.c_str(), &end, 0);
            if (errno != 0 || end == o.watch.c_str() || *end != '\0' || o.watch[0] == '-' ||
                a >= m->model->gprBanks * 0x100ul) {
                std::fprintf(stderr, "tavsim: -w %s: neither a data symbol of %s nor a data address of the %s\n",
                             o.watch.c_str(), haveMap ? mapPath.c_str() : "the map (there is none)",
                             simModelName(m->model));
                return SIM_STATUS_USAGE;
            }
            address = (unsigned)a;
        }
        m->watchIndex = (int)simDataIndex(address);
        m->watchName = o.watch;
        m->watchOut = stderr;
    }

    m->cycleLimit = o.cycleLimit;
    m->interruptPeriod = o.interruptPeriod;
    // The first interrupt request comes one full period after the start.
    m->nextInterrupt = o.interruptPeriod;
    m->logOut = stdout;
    m->trace = o.trace ? stderr : nullptr;
    if (o.profile) {
        m->profileCycles.assign(0x10000, 0);
        m->profileEntries.assign(0x10000, 0);
    }
    // With -r, each PAUSE is reported and simRun is called again to resume. Without -r, the first
    // PAUSE ends the run.
    for (;;) {
        simRun(m.get());
        if (m->end != SIM_PAUSED || !o.resumeAtPause) break;
        // The program's output is flushed before tavsim's line so that it comes first when both
        // streams share a terminal.
        _flushLog(m.get());
        std::fprintf(stderr, "tavsim: PAUSE at 0x%04x: %s\n", m->endPc, simStateLine(m.get()).c_str());
    }
    _flushLog(m.get());

    switch (m->end) {
    case SIM_STOPPED: std::fprintf(stderr, "tavsim: STOP at 0x%04x: status %d\n", m->endPc, m->status); break;
    // Reached only without -r, because with -r the loop leaves only on an end other than a pause.
    case SIM_PAUSED:
        std::fprintf(stderr, "tavsim: PAUSE at 0x%04x: %s\n", m->endPc, simStateLine(m.get()).c_str());
        break;
    default:
        std::fprintf(stderr, "tavsim: fault: %s\n", m->message.c_str());
        std::fprintf(stderr, "tavsim: state: %s\n", simStateLine(m.get()).c_str());
        break;
    }
    if (m->divisionsByZero)
        std::fprintf(stderr, "tavsim: warning: %llu division%s by zero, the first by the stand-in at 0x%04x\n",
                     m->divisionsByZero, m->divisionsByZero == 1 ? "" : "s", m->firstDivisionByZero);
    if (!o.quiet)
        std::fprintf(stderr, "tavsim: %llu instructions, %llu cycles (image: %u words)\n", m->instructions, m->cycles,
                     imageWords);
    if (!o.quiet && o.interruptPeriod) std::fprintf(stderr, "tavsim: %llu interrupts taken\n", m->interrupts);
    // byName[name] inserts nothing here, since every name was checked at startup.
    for (const std::string& name : o.symbols) _printSymbol(m.get(), map.symbols[map.byName[name]]);
    if (o.profile) _printProfile(m.get(), map);
    // The machine's status becomes the exit status, unless _finish replaces it with
    // SIM_STATUS_OUTPUT.
    return m->status;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit on standard output makes a write fail (reported)
    // instead of killing the simulator.
    std::signal(SIGXFSZ, SIG_IGN);
    std::unique_ptr<sim_machine_t> m;
    int status = _main(argc, argv, &m);
    // m is null when parsing ended the run; _finish then takes the cause of a failure from errno.
    return _finish(status, m.get());
}
