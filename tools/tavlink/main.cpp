// tavlink: links object files (and the library members they need) into a
// program image and its map.
//   tavlink [options] -o prog.hex a.o b.o ... [lib.a ...]
// Exit status: 0 linked, 1 a link error or an output that cannot be written
// (nothing written), 2 a wrong command line.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/tavlink/link.h"

namespace {

const char kUsage[] =
    "Usage: tavlink [options] -o prog.hex file.o ... [lib.a ...]\n"
    "  -o FILE     write the image (Intel HEX) to FILE (default a.hex)\n"
    "  -m FILE     write the map to FILE (default: the image's name with .map)\n"
    "  -p NAME     processor, as tavcc takes it (default zk121)\n"
    "  -b NAME=N   place the data section NAME in GPR bank N, over the bank its\n"
    "              object records for a \"gpr N\" section pragma (repeatable)\n"
    "  -s N        give the software stack N bytes for frames (and its pointer)\n"
    "  -L DIR      search DIR for libraries named with -l (repeatable; before the\n"
    "              default directory)\n"
    "  -l NAME     link the members of libNAME.a that resolve a reference\n"
    "  --standins  leave the math routines to the simulator's stand-ins (the\n"
    "              default math library is not searched)\n"
    "  -n          search no default library (neither libc.a nor libmath.a)\n"
    "  --summary   print the memory summary (as the map holds it) on standard\n"
    "              output: program words, data bytes per bank, the stack\n"
    "  -h, --help  this text\n";

int usage(const char* why) {
    std::fprintf(stderr, "tavlink: %s\n%s", why, kUsage);
    return 2;
}

std::string trim(const char* s) {
    std::string t(s);
    size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

// Since '/' also begins an absolute path, an argument that starts with it is
// a file when it names an existing one or holds a further '/' (/proj/a.o is
// no /p option), as tavcc reads its command line.
bool isPath(const char* a) {
    struct stat st;
    return a[0] == '/' && (std::strchr(a + 1, '/') != nullptr || stat(a, &st) == 0);
}

// A bank number: decimal (or hexadecimal with 0x), never octal.
bool bankNumber(const char* text, unsigned long* value) {
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text;
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(digits[0]))
              : std::isdigit(static_cast<unsigned char>(digits[0]))))
        return false;
    errno = 0;
    char* end = nullptr;
    *value = std::strtoul(digits, &end, hex ? 16 : 10);
    return errno == 0 && *end == '\0';
}

// -L DIR, -LDIR, -l NAME, -lNAME (case matters: -L is not -l).  Sets *i
// past the value; *i == argc then means the value is missing.
bool libraryOption(int argc, char** argv, int* i, lnk_libraries_t* libs) {
    const char* a = argv[*i];
    if ((a[0] != '-' && a[0] != '/') || (a[1] != 'L' && a[1] != 'l')) return false;
    const char* v = a + 2;
    if (*v == '\0') {
        if (++*i >= argc) return true;
        v = argv[*i];
    }
    (a[1] == 'L' ? libs->dirs : libs->names).emplace_back(v);
    return true;
}

// An interrupted link leaves no temporary file behind.
extern "C" void onSignal(int sig) {
    lnk_removeTemporaries();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void catchSignals() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;  // as nohup left it
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
    // A file-size limit makes a write fail (reported, the files removed)
    // instead of killing the linker half-way.
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
    catchSignals();
    lnk_options_t o;
    o.output = "a.hex";
    bool standins = false, noDefaults = false, summary = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0) {
            std::fputs(kUsage, stdout);
            errno = 0;
            if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
            std::fprintf(stderr, "tavlink: error: cannot write the usage: %s\n",
                         errno != 0 ? std::strerror(errno) : "write error");
            return 1;
        }
        if (isPath(a)) {
            o.inputs.emplace_back(a);
            continue;
        }
        if (libraryOption(argc, argv, &i, &o.libraries)) {
            if (i >= argc) return usage((std::string("missing value after ") + a).c_str());
            continue;
        }
        if (std::strcmp(a, "--standins") == 0) {
            standins = true;
            continue;
        }
        if (std::strcmp(a, "--summary") == 0) {
            summary = true;
            continue;
        }
        if ((a[0] == '-' || a[0] == '/') && a[1] == 'n' && a[2] == '\0') {
            noDefaults = true;
            continue;
        }
        if ((a[0] == '-' || a[0] == '/') && a[1] != '\0' && a[2] == '\0' &&
            std::strchr("ompbs", std::tolower(static_cast<unsigned char>(a[1])))) {
            if (i + 1 >= argc) return usage((std::string("missing value after ") + a).c_str());
            char opt = static_cast<char>(std::tolower(static_cast<unsigned char>(a[1])));
            const char* v = argv[++i];
            if (opt == 'b') {
                const char* eq = std::strchr(v, '=');
                unsigned long bank = 0;
                if (!eq || eq == v || !bankNumber(eq + 1, &bank) || bank > 15)
                    return usage((std::string("bad section bank '") + v + "' (NAME=N, N from 0 to 15)").c_str());
                o.banks[std::string(v, eq)] = static_cast<unsigned>(bank);
            } else if (opt == 's') {
                // One bank's GPR bytes hold the pointer and the frames.
                unsigned long bytes = 0;
                if (!bankNumber(v, &bytes) || bytes > 223)
                    return usage((std::string("bad stack size '") + v + "' (N from 0 to 223)").c_str());
                o.stackSize = static_cast<int>(bytes);
            } else if (opt == 'o')
                o.output = v;
            else if (opt == 'm')
                o.map = v;
            else if (!convertDvsProcName(trim(v).c_str(), &o.proc))
                return usage(("unknown processor '" + trim(v) + "'").c_str());
            continue;
        }
        // The processor glued to its option, as tavcc also accepts it:
        // -pzk121, -p=zk121, /P=zk121.
        if ((a[0] == '-' || a[0] == '/') && (a[1] == 'p' || a[1] == 'P')) {
            std::string name = trim(a + 2 + (a[2] == '='));
            if (!convertDvsProcName(name.c_str(), &o.proc)) return usage(("unknown processor '" + name + "'").c_str());
            continue;
        }
        if (a[0] == '-' && a[1] != '\0') return usage((std::string("unknown option ") + a).c_str());
        o.inputs.emplace_back(a);
    }
    if (o.inputs.empty()) return usage("no object files");
    // The run-time library and the math library in ZK16 code, from the
    // directory the build and the install put them in, for the processor
    // linked for; a model without them links without them.
    if (!noDefaults) {
        o.libraries.defaultDir = lnk_defaultLibraryDir(getDvsProcName(o.proc));
        o.libraries.defaults.push_back("c");
        if (!standins) o.libraries.defaults.push_back("math");
    }
    std::string error;
    lnk_usage_t usage;
    if (!lnk_link(o, &error, &usage)) {
        size_t at = 0;
        while (at < error.size()) {
            size_t nl = error.find('\n', at);
            if (nl == std::string::npos) nl = error.size();
            std::fprintf(stderr, "tavlink: error: %s\n", error.substr(at, nl - at).c_str());
            at = nl + 1;
        }
        return 1;
    }
    if (summary) {
        std::fputs(lnk_usageText(usage).c_str(), stdout);
        errno = 0;
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            std::fprintf(stderr, "tavlink: error: cannot write the memory summary: %s\n",
                         errno != 0 ? std::strerror(errno) : "write error");
            return 1;
        }
    }
    return 0;
}
