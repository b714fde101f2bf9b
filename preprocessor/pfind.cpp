// Finding a file along a search path.
#include "preprocessor/pfind.h"

#include <sys/stat.h>

#include <cstring>

static bool _is_file(const std::string& p) {
    struct stat st;
    // Anything that exists and is not a directory counts, a device or FIFO included;
    // open_source_file refuses those later.
    return stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// For path "inc;;lib/" and name "a.h" it tries "inc/a.h" and then "lib/a.h"; a trailing ";" ends
// the loop with p at the NUL.
bool pathfind(const char* path, const char* name, std::string* result) {
    if (!path || !name) return false;
    const char* p = path;
    while (*p) {
        const char* end = strchr(p, ';');
        size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
        if (len > 0) {
            std::string candidate(p, len);
            if (candidate.back() != '/') candidate += '/';
            candidate += name;
            if (_is_file(candidate)) {
                *result = candidate;
                return true;
            }
        }
        if (!end) break;
        p = end + 1;
    }
    return false;
}
