#include "codegen/mathzk.h"

#include <string_view>
#include <unordered_map>

#include "codegen/genlayer.h"
#include "frontend/ilayer.h"

namespace {

// The library's registers: one-byte far RAM variables that the linker
// places.  Multi-byte values are held most significant byte first by name.
const char* const kRegisters[] = {
    "ACCB7",  "ACCB6",  "ACCB5",   "ACCB4",  "ACCB3",  "ACCB2",  "ACCB1",  "ACCB0",  "ACC",    "EXP",
    "AEXP",   "SIGN",   "FPFLAGS", "AARGB7", "AARGB6", "AARGB5", "AARGB4", "AARGB3", "AARGB2", "AARGB1",
    "AARGB0", "AARG",   "BARGB3",  "BARGB2", "BARGB1", "BARGB0", "BARG",   "BEXP",   "TEMPB3", "TEMPB2",
    "TEMPB1", "TEMPB0", "TEMP",    "REMB3",  "REMB2",  "REMB1",  "REMB0",  "CEXP",   "CARGB0", "CARGB1",
    "CARGB2", "CARGB3", "DEXP",    "DARGB0", "DARGB1", "DARGB2", "DARGB3", "EEXP",   "EARGB0", "EARGB1",
    "EARGB2", "EARGB3", "ZARGB0",  "ZARGB1", "ZARGB2", "ZARGB3", "RANDB0", "RANDB1", "RANDB2", "RANDB3",
};

const char* const kRoutines[] = {
    // integer multiply and divide
    "FXM0808U",
    "FXM0808S",
    "FXD0808U",
    "FXD0808S",
    "FXM1616U",
    "FXM1616S",
    "FXD1616U",
    "FXD1616S",
    "FXM3232U",
    "FXM3232S",
    "FXD3232U",
    "FXD3232S",
    // floating add, subtract, divide, multiply
    "FPA32",
    "FPS32",
    "FPD32",
    "FPM32",
    // floating relations: !=, >=, >, <=, <, ==
    "TANEB32",
    "TAGEB32",
    "TAGTB32",
    "TALEB32",
    "TALTB32",
    "TAEQB32",
    // integer to float, unsigned and signed
    "FLO0832U",
    "FLO0832S",
    "FLO1632U",
    "FLO1632S",
    "FLO3232U",
    "FLO3232S",
    // float to integer
    "INT3208",
    "INT3216",
    "INT3232",
};

}  // namespace

// Only the names a function references reach the object file.
void initialize_math_libraries() {
    for (const char* name : kRegisters)
        if (!intLookupGlobal(name)) new_extern_var(name, UNSIGNED_CHAR_TYPE, NO_SQUAL, FAR_RANGE, RAM_LOCATION);
    for (const char* name : kRoutines)
        if (!intLookupGlobal(name)) new_extern_function(name);
}

int mathRegisterCount() { return static_cast<int>(sizeof kRegisters / sizeof kRegisters[0]); }
const char* mathRegisterName(int i) { return kRegisters[i]; }

namespace {
// Name -> register index, or -1 for a routine.
const std::unordered_map<std::string_view, int>& _library_names() {
    static const std::unordered_map<std::string_view, int> names = [] {
        std::unordered_map<std::string_view, int> m;
        for (int i = 0; i < mathRegisterCount(); ++i) m.emplace(kRegisters[i], i);
        for (const char* routine : kRoutines) m.emplace(routine, -1);
        return m;
    }();
    return names;
}
}  // namespace

int mathRegisterIndex(const char* name) {
    auto it = _library_names().find(name);
    return it == _library_names().end() ? -1 : it->second;
}

bool mathIsRoutine(const char* name) {
    auto it = _library_names().find(name);
    return it != _library_names().end() && it->second < 0;
}
