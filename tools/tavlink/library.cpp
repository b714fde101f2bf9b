// Gathering the objects to link: files, and library members taken one by
// one for the references they resolve (see library.h).
#include "tools/tavlink/library.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <unordered_map>
#include <unordered_set>

#include "object/coffread.h"
#include "tools/tavlink/archive.h"

namespace {

// The member's c is owned here until it is either moved into a unit or freed at the end of
// gathering. taken marks the members pulled into the link.
struct lib_member_t {
    std::string name;  // LIB(MEMBER)
    coff_t* c = nullptr;
    bool taken = false;
};

template <typename F>
void _forSymbols(const coff_t* c, F f) {
    // The index steps over each entry's n_numaux auxiliary entries, so f sees only primary symbol
    // entries.
    for (uint32_t i = 0; i < c->cFileHdr.f_nsyms; i += 1u + c->cSymbol[i].n_numaux) f(c->cSymbol[i]);
}

// This counts any external symbol whose section number is neither N_UNDEF nor N_DEBUG as a
// definition.
bool _defines(const syment& e) { return e.n_sclass == C_EXT && e.n_scnum != N_UNDEF && e.n_scnum != N_DEBUG; }

// Any undefined entry except a C_FILE one counts, whatever its storage class.
bool _references(const syment& e) { return e.n_scnum == N_UNDEF && e.n_sclass != C_FILE; }

bool _isFile(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, and only a regular file counts, so a directory named like a
    // library is passed over.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reads a library's members as objects into *members.
void _readLibrary(const std::string& path, std::vector<lib_member_t>* members, std::vector<std::string>* errors) {
    // A member that is not a readable object adds an error but does not stop the other members
    // from being used.
    std::vector<ar_member_t> raw;
    std::string err;
    if (!ar_read(path.c_str(), &raw, &err)) {
        errors->push_back(path + ": " + err);
        return;
    }
    for (const auto& m : raw) {
        const std::string name = path + "(" + m.name + ")";
        coff_t* c = coff_readBuffer(m.data.data(), m.data.size(), name.c_str(), &err);
        if (c == nullptr) {
            errors->push_back(name + ": " + err);
            continue;
        }
        members->push_back(lib_member_t{name, c, false});
    }
}

}  // namespace

std::string lnk_defaultLibraryDir(const char* model) {
    char exe[PATH_MAX];
    // readlink does not NUL-terminate, so the length n is used explicitly; n <= 0 covers failure.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return std::string();
    std::string dir(exe, static_cast<size_t>(n));
    const size_t slash = dir.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    std::string name(model);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // For example, /opt/t/bin/tavlink with model "Small" gives /opt/t/bin/../lib/tavcc/small.
    return dir.substr(0, slash) + "/../lib/tavcc/" + name;
}

std::string lnk_findLibrary(const lnk_libraries_t& libs, const std::string& name) {
    // The -L directories are searched in order, then the default directory; the first regular file
    // found wins.
    const std::string file = "lib" + name + ".a";
    for (const auto& d : libs.dirs)
        if (_isFile(d + "/" + file)) return d + "/" + file;
    if (!libs.defaultDir.empty() && _isFile(libs.defaultDir + "/" + file)) return libs.defaultDir + "/" + file;
    return std::string();
}

std::vector<lnk_unit_t> lnk_gatherInputs(const std::vector<std::string>& inputs, const lnk_libraries_t& libs,
                                         std::vector<std::string>* errors) {
    std::vector<lnk_unit_t> units;
    std::vector<std::string> libPaths;
    for (const auto& path : inputs) {
        // Any input that starts with the archive magic is used as a library, whatever its name.
        if (ar_isArchiveFile(path.c_str())) {
            libPaths.push_back(path);
            continue;
        }
        std::string err;
        coff_t* c = coff_read(path.c_str(), &err);
        if (c == nullptr)
            errors->push_back(path + ": " + err);
        else
            units.push_back(lnk_unit_t{path, c});
    }
    for (const auto& name : libs.names) {
        std::string path = lnk_findLibrary(libs, name);
        if (path.empty()) {
            std::string where;
            for (const auto& d : libs.dirs) where += " " + d;
            if (!libs.defaultDir.empty()) where += " " + libs.defaultDir;
            errors->push_back("-l" + name + ": no lib" + name + ".a in" +
                              (where.empty() ? std::string(" any directory (none given with -L)") : where));
        } else {
            libPaths.push_back(path);
        }
    }
    for (const auto& name : libs.defaults) {
        std::string path = lnk_findLibrary(libs, name);
        // A default library that is not found is skipped without an error, unlike one named with
        // -l.
        if (!path.empty()) libPaths.push_back(path);
    }
    // The same library named twice (a file and -l, or -l twice) is read once.
    std::vector<lib_member_t> members;
    std::unordered_set<std::string> seenLib;
    for (const auto& path : libPaths) {
        char real[PATH_MAX];
        // Two different paths to one file give the same canonical key; when realpath fails, the
        // path as given is the key.
        const std::string key = realpath(path.c_str(), real) != nullptr ? std::string(real) : path;
        if (seenLib.insert(key).second) _readLibrary(path, &members, errors);
    }

    // Which member defines each name: the first one.
    std::unordered_map<std::string, size_t> definer;
    for (size_t i = 0; i < members.size(); ++i)
        _forSymbols(members[i].c, [&](const syment& e) {
            // emplace keeps the first definer, in library order and then member order.
            if (_defines(e)) definer.emplace(coff_getSymbolName(members[i].c, &e), i);
        });

    std::unordered_set<std::string> defined;
    std::vector<std::string> pending;  // referenced names, to be looked up
    auto add = [&](const coff_t* c) {
        _forSymbols(c, [&](const syment& e) {
            if (_defines(e)) defined.insert(coff_getSymbolName(c, &e));
        });
        _forSymbols(c, [&](const syment& e) {
            if (_references(e)) pending.push_back(coff_getSymbolName(c, &e));
        });
    };
    // Only the named object files seed the search; library members enter only through the
    // references they resolve.
    for (const auto& u : units) add(u.c);
    // Each member is taken at most once, and each name looked up once per
    // reference: linear in the symbols of what is read.
    while (!pending.empty()) {
        // Names are taken from the back, so the search goes depth-first through newly taken
        // members' references.
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (defined.count(name)) continue;
        auto it = definer.find(name);
        // A name that no member defines is dropped here without an error.
        if (it == definer.end() || members[it->second].taken) continue;
        members[it->second].taken = true;
        add(members[it->second].c);
    }
    // Taken members are appended after the files in library and member order, not in the order
    // they were taken. Each untaken member's object is freed.
    for (auto& m : members) {
        if (m.taken)
            units.push_back(lnk_unit_t{m.name, m.c});
        else
            coff_free(m.c);
    }
    return units;
}
