#pragma once
// The linker's inputs: object files named on the command line, and the
// members of libraries (archives, see archive.h) that they need.
//
// A library is linked member by member: a member is taken when it defines
// a symbol that the objects taken so far reference and none defines, and
// taking it may leave new references for further members, in any library,
// until no member resolves another.  Where several members define a name,
// the first in command-line order (libraries in order, members in archive
// order) is taken.  Libraries are named as files (recognised by their
// contents, not their names) or with -l NAME, which finds libNAME.a in the
// -L directories in order and then in the default directory.
#include <string>
#include <vector>

#include "object/coffutil.h"

// One object to link: a file, or a library member (named "LIB(MEMBER)").
typedef struct lnk_unit_tag {
    std::string name;
    coff_t* c;  // owned by the caller once returned: release with coff_free
} lnk_unit_t;

typedef struct lnk_libraries_tag {
    std::vector<std::string> dirs;      // -L, in order
    std::vector<std::string> names;     // -l, in order; each must be found
    std::string defaultDir;             // searched after dirs; empty: none
    std::vector<std::string> defaults;  // searched like -l, skipped when absent
} lnk_libraries_t;

// The directory that tavlink searches last for a processor's libraries:
// lib/tavcc/MODEL (the model's name in lower case) beside the directory
// that holds the running tavlink, where the build and `cmake --install`
// put them.  Empty when the executable's place is unknown.
std::string lnk_defaultLibraryDir(const char* model);

// The path of libNAME.a in the search order above, or empty.
std::string lnk_findLibrary(const lnk_libraries_t& libs, const std::string& name);

// Reads the inputs (objects and libraries) and the libraries of `libs`,
// and returns the objects to link: every object file in order, then the
// library members taken.  Every problem is appended to *errors (an
// unreadable file, a malformed archive or member, a library not found).
std::vector<lnk_unit_t> lnk_gatherInputs(const std::vector<std::string>& inputs, const lnk_libraries_t& libs,
                                         std::vector<std::string>* errors);
