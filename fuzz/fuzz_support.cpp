/*
 * Gives each fuzz target a private scratch directory and a file writer: the constructor creates a
 * unique directory under TMPDIR or /tmp, clear empties it between inputs, and the destructor
 * removes it with everything inside.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

scratch_dir::scratch_dir(const char* prefix) {
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so tmpl then holds the directory's real name.
    if (!mkdtemp(tmpl.data())) {
        perror("mkdtemp");
        abort();
    }
    dir_ = tmpl;
}

scratch_dir::~scratch_dir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void scratch_dir::clear() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

bool write_file(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data, 1, size, f) == size;
    // fclose is checked too, since buffered bytes can fail to write only when the file is closed.
    return fclose(f) == 0 && ok;
}

}  // namespace fuzz
