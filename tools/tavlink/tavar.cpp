// tavar: makes a library of objects for tavlink, or lists one.
//   tavar LIB.a FILE.o ...   write LIB.a holding the objects, in that order
//   tavar -t LIB.a           list the members, one a line
// Each object is checked with the object reader before it goes in, and the
// member is named by the file's base name.  The library is written to a
// new file beside its name and renamed over it once complete.
// Exit status: 0 done, 1 a file that cannot be read or written, 2 a wrong
// command line.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "object/coffread.h"
#include "tools/tavlink/archive.h"

namespace {

const char kUsage[] =
    "Usage: tavar LIB.a FILE.o ...   make the library LIB.a of the objects\n"
    "       tavar -t LIB.a           list the library's members\n";

int usage(const char* why) {
    std::fprintf(stderr, "tavar: %s\n%s", why, kUsage);
    return 2;
}

int error(const std::string& what) {
    std::fprintf(stderr, "tavar: error: %s\n", what.c_str());
    return 1;
}

bool readFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* why) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *why = std::strerror(errno);
        return false;
    }
    uint8_t buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (bytes->size() + n > COFF_READ_MAX_SIZE) {
            std::fclose(f);
            *why = "too large for an object";
            return false;
        }
        bytes->insert(bytes->end(), buf, buf + n);
    }
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) *why = "cannot read it";
    return !bad;
}

int list(const char* path) {
    std::vector<ar_member_t> members;
    std::string why;
    if (!ar_read(path, &members, &why)) return error(std::string(path) + ": " + why);
    for (const auto& m : members) std::printf("%s\n", m.name.c_str());
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : error("cannot write the list");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "-t") == 0) {
        if (argc != 3) return usage("-t takes one library");
        return list(argv[2]);
    }
    if (argc < 3) return usage("a library and at least one object are needed");
    if (argv[1][0] == '-') return usage((std::string("unknown option ") + argv[1]).c_str());
    const std::string lib = argv[1];
    struct stat st;
    if (lstat(lib.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return error(lib + ": is not a regular file: tavar replaces nothing else");

    std::vector<ar_member_t> members;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        ar_member_t m;
        std::string why;
        if (!readFile(path, &m.data, &why)) return error(path + ": " + why);
        coff_t* c = coff_readBuffer(m.data.data(), m.data.size(), path.c_str(), &why);
        if (c == nullptr) return error(path + ": not an object: " + why);
        coff_free(c);
        const size_t slash = path.find_last_of('/');
        m.name = slash == std::string::npos ? path : path.substr(slash + 1);
        members.push_back(std::move(m));
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ar_format(members, &bytes, &why)) return error(lib + ": " + why);

    std::string tmp = lib + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return error(lib + ": cannot create a file beside it: " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            const int e = errno;
            close(fd);
            unlink(name.data());
            return error(lib + ": cannot write: " + std::strerror(e));
        }
        done += static_cast<size_t>(n);
    }
    if (fchmod(fd, 0644) != 0 || close(fd) != 0 || rename(name.data(), lib.c_str()) != 0) {
        const int e = errno;
        unlink(name.data());
        return error(lib + ": cannot write: " + std::strerror(e));
    }
    return 0;
}
