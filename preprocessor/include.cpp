// Include files and the include search path.
#include "preprocessor/include.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "driver/cerror.h"
#include "frontend/cparse.h"
#include "preprocessor/macro.h"
#include "preprocessor/pfind.h"
#include "preprocessor/scan.h"

static std::string include_path;

void add_to_include_path(const char* path) {
    if (!path) return;
    std::string entry = path;
    if (entry.empty() || entry.back() != ';') entry += ';';
    // A directory that would make the path too long is refused whole:
    // a cut directory name would only find the wrong files.
    if (include_path.size() + entry.size() > INCLUDE_PATH_MAX) return;
    include_path += entry;
}

const char* get_include_path() { return include_path.c_str(); }
void clear_include_path() { include_path.clear(); }

FILE* open_source_file(const char* name, bool* refused) {
    if (refused) *refused = false;
    // Not blocking, so that a FIFO is refused rather than waited on.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (refused) *refused = errno != ENOENT && errno != ENOTDIR;
        return nullptr;
    }
    struct stat st;
    bool stated = fstat(fd, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        if (refused) *refused = !stated || !S_ISDIR(st.st_mode);
        close(fd);
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    FILE* f = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(fd, "r");
    if (!f) {
        if (refused) *refused = true;
        close(fd);
    }
    return f;
}

static std::string _absolute(const std::string& name) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(name, ec);
    if (ec) return name;
    return p.lexically_normal().string();
}

void include_file(const char* fname, int type) {
    std::string shown;
    FILE* f = nullptr;
    if (type == 1) {
        bool refused;
        f = open_source_file(fname, &refused);
        if (refused) {
            post_error(1011, fname);
            return;
        }
        if (f) shown = _absolute(fname);
    }
    if (!f) {
        std::string search = include_path;
        if (const char* env = getenv("TKC_INCLUDE")) search += env;
        if (type == 0 && search.empty()) {
            post_error(1010, fname);
            return;
        }
        std::string found;
        if (!pathfind(search.c_str(), fname, &found)) {
            post_error(1010, fname);
            return;
        }
        f = open_source_file(found.c_str(), nullptr);
        if (!f) {
            post_error(1011, found.c_str());
            return;
        }
        shown = found;
    }
    // A file that includes itself, directly or not, would otherwise nest
    // until the machine gives out.
    if (include_nesting_depth() >= INCLUDE_NESTING_MAX) {
        fclose(f);
        yyerror("include files nested too deeply (more than %d): '%s'", INCLUDE_NESTING_MAX, fname);
        return;
    }
    yyget_backend()->source_file_begin(_absolute(shown).c_str(), yylineno);
    push_include_input_source(shown.c_str(), f);
}

// At the end of a file: an include file gives way to the file that included
// it (0); the end of the main file ends the input (1).
int yywrap() {
    isource_t* s = top_input_source();
    if (!s) return 1;
    if (s->tag != INCLUDE_SOURCE) {
        post_error(102);
        return 1;
    }
    pop_input_source();
    yyget_backend()->source_file_end();
    return 0;
}
