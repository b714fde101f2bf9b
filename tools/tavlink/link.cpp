// The linker's core; see link.h and tools/README.md.
#include "tools/tavlink/link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "instset.h"
#include "object/coffread.h"
#include "object/coffutil.h"

namespace {

// The math library's registers, in the order of their one block: the runs the
// emitters address as consecutive bytes first, then the rest as declared.
const char* const kMathRegisters[] = {
    "AARGB7", "AARGB6", "AARGB5", "AARGB4",  "AARGB3", "AARGB2", "AARGB1", "AARGB0", "AEXP",   "BARGB3",
    "BARGB2", "BARGB1", "BARGB0", "BEXP",    "REMB3",  "REMB2",  "REMB1",  "REMB0",  "TEMPB3", "TEMPB2",
    "TEMPB1", "TEMPB0", "ACCB7",  "ACCB6",   "ACCB5",  "ACCB4",  "ACCB3",  "ACCB2",  "ACCB1",  "ACCB0",
    "ACC",    "EXP",    "SIGN",   "FPFLAGS", "AARG",   "BARG",   "TEMP",   "CEXP",   "CARGB0", "CARGB1",
    "CARGB2", "CARGB3", "DEXP",   "DARGB0",  "DARGB1", "DARGB2", "DARGB3", "EEXP",   "EARGB0", "EARGB1",
    "EARGB2", "EARGB3", "ZARGB0", "ZARGB1",  "ZARGB2", "ZARGB3", "RANDB0", "RANDB1", "RANDB2", "RANDB3",
};

// The math library's routines; each one an object references and none
// defines becomes a stand-in that the simulator performs natively.
const char* const kMathRoutines[] = {
    "FXM0808U", "FXM0808S", "FXD0808U", "FXD0808S", "FXM1616U", "FXM1616S", "FXD1616U", "FXD1616S",
    "FXM3232U", "FXM3232S", "FXD3232U", "FXD3232S", "FPA32",    "FPS32",    "FPD32",    "FPM32",
    "TANEB32",  "TAGEB32",  "TAGTB32",  "TALEB32",  "TALTB32",  "TAEQB32",  "FLO0832U", "FLO0832S",
    "FLO1632U", "FLO1632S", "FLO3232U", "FLO3232S", "INT3208",  "INT3216",  "INT3232",
};

const char kStack[] = "_stack";
// The least free run of bank 0 that the software stack settles for.
const uint32_t kStackInBankZero = 32;

// Relocation types the compiler writes.
enum : uint16_t {
    R_CALL = 1,
    R_GOTO = 2,
    R_HIGH = 3,
    R_LOW = 4,
    R_P = 5,
    R_BANKSEL = 6,
    R_PAGE = 7,
    R_FILE = 10,
    R_NEAR = 11,
    R_MOVLR = 12,
    R_MOVLB = 13,
};

const char* relocName(uint16_t type) {
    switch (type) {
    case R_CALL: return "CALL";
    case R_GOTO: return "GOTO";
    case R_HIGH: return "HIGH";
    case R_LOW: return "LOW";
    case R_P: return "P";
    case R_BANKSEL: return "BANKSEL";
    case R_PAGE: return "PAGE";
    case R_FILE: return "file-register";
    case R_NEAR: return "NEAR";
    case R_MOVLR: return "MOVLR bank";
    case R_MOVLB: return "MOVLB bank";
    default: return nullptr;
    }
}

enum space_t { SP_PROGRAM, SP_DATA, SP_ABS };

const char* kindName(section_type_t k) {
    switch (k) {
    case SCN_CODE: return "code";
    case SCN_ROMDATA: return "romdata";
    case SCN_IDATA: return "idata";
    case SCN_UDATA: return "udata";
    default: return "unknown";
    }
}

bool inProgram(section_type_t k) { return k == SCN_CODE || k == SCN_ROMDATA; }

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Occupied address ranges of one memory, each with its owner for messages.
// A segment tree over the memory's units (free or taken) answers first-fit
// questions in logarithmic time, however many sections there are.
struct region_t {
    struct span_t {
        uint32_t end;
        std::string owner;
    };
    std::map<uint32_t, span_t> used;  // start -> span; spans never overlap

    // The memory's size in units; addresses from it on are never free.
    void init(uint32_t units) {
        size_ = 1;
        while (size_ < units) size_ *= 2;
        tree_.assign(2 * size_, node_t{});
        for (uint32_t i = 0; i < size_; ++i) tree_[size_ + i] = i < units ? node_t{1, 1, 1} : node_t{};
        for (uint32_t n = size_ - 1; n >= 1; --n) pull(n);
    }

    // The span overlapping [start, start + len), or null.
    const std::pair<const uint32_t, span_t>* overlap(uint32_t start, uint32_t len) const {
        auto it = used.upper_bound(start);
        if (it != used.begin()) {
            auto p = std::prev(it);
            if (p->second.end > start) return &*p;
        }
        if (it != used.end() && it->first < uint64_t{start} + len) return &*it;
        return nullptr;
    }
    void take(uint32_t start, uint32_t len, const std::string& owner) {
        if (len == 0) return;
        used[start] = span_t{start + len, owner};
        for (uint64_t a = start; a < uint64_t{start} + len && a < size_; ++a) {
            uint32_t n = size_ + static_cast<uint32_t>(a);
            if (tree_[n].best == 0) continue;
            tree_[n] = node_t{};
            for (n /= 2; n >= 1; n /= 2) pull(n);
        }
    }
    // Lowest free start in [lo, hi) for len units that does not cross a
    // multiple of `boundary` (0: no boundary; a block longer than it may);
    // false when none.
    bool firstFit(uint32_t lo, uint32_t hi, uint32_t len, uint32_t boundary, uint32_t* out) const {
        if (len == 0) {
            *out = lo;
            return lo <= hi;
        }
        hi = std::min(hi, size_);
        const uint64_t step = boundary != 0 && len <= boundary ? boundary : uint64_t{hi} + 1;
        for (uint64_t w0 = lo; w0 < hi; w0 = (w0 / step + 1) * step) {
            const uint64_t w1 = std::min<uint64_t>(hi, (w0 / step + 1) * step);
            if (w1 - w0 < len) continue;
            uint32_t carry = 0;
            int64_t at = find(1, 0, size_, static_cast<uint32_t>(w0), static_cast<uint32_t>(w1), len, &carry);
            if (at >= 0) {
                *out = static_cast<uint32_t>(at);
                return true;
            }
        }
        return false;
    }

private:
    struct node_t {
        uint32_t pre = 0, suf = 0, best = 0;  // free runs: from the left, to the right, longest
    };
    uint32_t size_ = 0;  // leaves: a power of two
    std::vector<node_t> tree_;

    void pull(uint32_t n) {
        const node_t &l = tree_[2 * n], &r = tree_[2 * n + 1];
        const uint32_t half = nodeLength(n) / 2;
        tree_[n].pre = l.pre == half ? half + r.pre : l.pre;
        tree_[n].suf = r.suf == half ? half + l.suf : r.suf;
        tree_[n].best = std::max({l.best, r.best, l.suf + r.pre});
    }
    uint32_t nodeLength(uint32_t n) const {
        uint32_t depth = 0;
        while ((1u << (depth + 1)) <= n) ++depth;
        return size_ >> depth;
    }
    // The leftmost start of len free units within [w0, w1) in node n (which
    // covers [nl, nr)), or -1; *carry: the free run that ends just before
    // nl, within the window, going in and coming out.
    int64_t find(uint32_t n, uint32_t nl, uint32_t nr, uint32_t w0, uint32_t w1, uint32_t len, uint32_t* carry) const {
        if (nr <= w0 || nl >= w1) return -1;
        const node_t& t = tree_[n];
        if (nl >= w0 && nr <= w1) {
            if (*carry + t.pre >= len) return int64_t{nl} - *carry;
            if (t.best < len) {
                *carry = t.pre == nr - nl ? *carry + (nr - nl) : t.suf;
                return -1;
            }
        }
        const uint32_t mid = nl + (nr - nl) / 2;
        int64_t at = find(2 * n, nl, mid, w0, w1, len, carry);
        return at >= 0 ? at : find(2 * n + 1, mid, nr, w0, w1, len, carry);
    }
};

// A run of a data section (or of the whole of it) at one address.
struct piece_t {
    uint32_t offset;  // in the section, in its units
    uint32_t length;
    uint32_t address;
};

struct insec_t {
    size_t obj;
    unsigned number;  // 1-based section number in its object
    std::string name;
    section_type_t kind;
    bool abs, overlay, unbanked;
    uint32_t paddr;  // s_paddr: symbol values of an absolute section count from it
    uint32_t units;  // words (code, ROM data) or bytes (data)
    std::vector<piece_t> pieces;
    std::vector<uint8_t> bytes;  // working copy of the raw data (ROM data padded to words)
    int gprBank = -1;            // the bank the object says its code selects by number, or -1
};

struct object_t {
    std::string path;
    coff_t* c = nullptr;
    std::vector<int> section;  // section number - 1 -> index in secs, or -1
    // Section number - 1 -> the sorted offsets (in the section's units) of
    // the variables and functions defined in it: the boundaries of its
    // objects, found in one pass over the symbols.
    std::vector<std::vector<uint32_t>> offsets;
};

struct global_t {
    space_t space;
    uint32_t address;
    uint32_t size;
    std::string origin;  // the object that defines it, or "tavlink"
};

struct map_symbol_t {
    std::string name;
    space_t space;
    uint32_t address, size;
    // Its section for the map's listing of the image; "-" for what the
    // linker makes outside any section; empty for the special-function
    // registers, which the listing leaves out.
    std::string section;
};

struct map_section_t {
    std::string name;
    section_type_t kind;
    uint32_t start, size;
    std::vector<piece_t> pieces;  // a section split between banks: its runs
};

// A range of data memory that start-up fills: from program memory (init) or
// with zeros (clear).
struct run_t {
    uint32_t address;  // full data address
    uint32_t length;   // bytes
    // Where the initial bytes come from, read once the relocations are
    // applied: each piece's `address` field holds the section's index here.
    std::vector<piece_t> from;
    uint32_t tableWord = 0;  // where its bytes lie in the init table
};

struct linker_t {
    const lnk_model_t* model = nullptr;
    std::vector<object_t> objs;
    std::vector<insec_t> secs;
    std::unordered_map<std::string, global_t> globals;
    std::vector<std::string> errors;
    region_t rom, ram;
    std::vector<int32_t> image;  // program words, -1 where nothing is written
    std::vector<map_section_t> mapSections;
    std::vector<map_symbol_t> mapSymbols;
    std::vector<std::pair<std::string, uint32_t>> standins;
    std::vector<run_t> clears, inits;
    uint32_t stackAddress = 0, stackSize = 0;  // no stack: size 0, address in near pointers' bank
    bool stackUsed = false;                    // code uses _stack's bytes (usesStack)
    int stackRequest = -1;                     // -s N: bytes for frames, or -1
    std::vector<std::string> stackMap;         // the map's lines about the stack's depth
    lnk_usage_t usage;                         // the stack's depth here; the rest once placed

    ~linker_t() {
        for (auto& o : objs) coff_free(o.c);
    }
    void error(std::string m) { errors.push_back(std::move(m)); }
    uint32_t dataEnd() const { return model->gprBanks * LNK_BANK_SIZE; }
};

// A name as it may appear in a message: bytes outside printable ASCII
// escaped, so that a damaged object cannot write control characters.
std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char ch : s) out += ch >= 0x20 && ch < 0x7F ? std::string(1, char(ch)) : fmt("\\x%02X", ch);
    return out;
}

// Names that the map lists are single words of printable ASCII.
bool mapName(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char ch : s)
        if (ch <= 0x20 || ch >= 0x7F) return false;
    return true;
}

bool isReserved(const std::string& name) {
    if (name == kStack) return true;
    for (int i = 0; i < getRegisterCount_ZK16(); ++i)
        if (name == getRegister_ZK16(i)->name) return true;
    return false;
}

// ---------------------------------------------------------------- reading

// Visits every symbol entry (auxiliary entries skipped).
template <typename F>
void forSymbols(const coff_t* c, F f) {
    for (uint32_t i = 0; i < c->cFileHdr.f_nsyms; i += 1u + c->cSymbol[i].n_numaux) f(i, c->cSymbol[i]);
}

// Indexes the symbols of an object's sections (see object_t::offsets): one
// pass over the symbols, however many sections there are.
void indexSymbols(const linker_t& L, object_t& o) {
    const coff_t* c = o.c;
    o.offsets.assign(o.section.size(), {});
    forSymbols(c, [&](uint32_t, const syment& e) {
        if (e.n_scnum <= 0 || static_cast<size_t>(e.n_scnum) > o.section.size() ||
            (e.n_sclass != C_EXT && e.n_sclass != C_STAT && e.n_sclass != C_REG))
            return;
        const int si = o.section[e.n_scnum - 1];
        if (si < 0) return;
        const insec_t& s = L.secs[si];
        if (e.n_value >= s.paddr && e.n_value - s.paddr < s.units)
            o.offsets[e.n_scnum - 1].push_back(e.n_value - s.paddr);
    });
    for (auto& offs : o.offsets) {
        std::sort(offs.begin(), offs.end());
        offs.erase(std::unique(offs.begin(), offs.end()), offs.end());
    }
}

// The banks that section symbols record (a section pragma's "gpr N": code
// selects the bank by number).
void readSectionBanks(linker_t& L, const object_t& o) {
    const coff_t* c = o.c;
    forSymbols(c, [&](uint32_t i, const syment& e) {
        if (e.n_sclass != C_SECTION || e.n_numaux == 0 || i + 1 >= c->cFileHdr.f_nsyms) return;
        const aux_scn& a = c->cSymbol[i + 1].x_scn;
        if (a.x_bankkind != SCN_BANK_GPR) return;
        if (e.n_scnum <= 0 || static_cast<size_t>(e.n_scnum) > o.section.size()) {
            L.error(fmt("%s: symbol %u gives a GPR bank to section %d, which the object does not have", o.path.c_str(),
                        i, e.n_scnum));
            return;
        }
        const int si = o.section[e.n_scnum - 1];
        if (si < 0) return;  // empty: nothing to place
        insec_t& s = L.secs[si];
        if (inProgram(s.kind)) {
            L.error(
                fmt("%s: section %s holds program memory and cannot have a GPR bank", o.path.c_str(), s.name.c_str()));
            return;
        }
        s.gprBank = a.x_bank;
    });
}

std::string modelName(uint32_t procCode) {
    for (int p = ZK101; p <= ZK112; ++p)
        if (getDvsProcType(static_cast<proc_type_t>(p)) == procCode) return getDvsProcName(static_cast<proc_type_t>(p));
    return fmt("an unknown processor (code 0x%04X)", procCode);
}

// Takes the objects that library.cpp gathered (and owns them from now on).
void readObjects(linker_t& L, const std::vector<lnk_unit_t>& units) {
    const uint32_t want = getDvsProcType(L.model->proc);
    for (const auto& unit : units) {
        const std::string& path = unit.name;
        coff_t* c = unit.c;
        L.objs.push_back(object_t{path, c, {}, {}});
        object_t& o = L.objs.back();
        if (c->cOptHdr.proc_type != want) {
            L.error(fmt("%s: compiled for %s, not for %s (the processor is chosen with -p)", path.c_str(),
                        modelName(c->cOptHdr.proc_type).c_str(), getDvsProcName(L.model->proc)));
            continue;
        }
        forSymbols(c, [&](uint32_t i, const syment& e) {
            if (e.n_sclass != C_EXT && e.n_sclass != C_STAT) return;
            std::string name = coff_getSymbolName(c, &e);
            if (!mapName(name))
                L.error(
                    fmt("%s: symbol %u has the name '%s', not one word of printable "
                        "characters",
                        path.c_str(), i, name.c_str()));
        });
        o.section.assign(c->cFileHdr.f_nscns, -1);
        for (unsigned i = 0; i < c->cFileHdr.f_nscns; ++i) {
            const section_t& s = c->cSection[i];
            const scnhdr& h = s.cScnHdr;
            insec_t in{};
            in.obj = L.objs.size() - 1;
            in.number = i + 1;
            in.name = coff_getSectionName(c, &h);
            in.kind = getScnType(&h);
            in.abs = isScnAbs(&h);
            in.overlay = isScnOverlay(&h);
            in.unbanked = isScnShared(&h) || isScnAccess(&h);
            in.paddr = in.abs ? h.s_paddr : 0;  // relocatable sections count from 0
            std::string where = path + ": section " + in.name;
            if (!mapName(in.name)) {
                L.error(
                    fmt("%s: section %u has the name '%s', not one word of printable "
                        "characters",
                        path.c_str(), i + 1, in.name.c_str()));
                continue;
            }
            if (in.kind == SCN_UNKNOWN) {
                if (h.s_size != 0) L.error(where + ": has no kind (code, data or ROM data)");
                continue;
            }
            if (in.kind == SCN_CODE && h.s_size % 2 != 0) {
                L.error(fmt("%s: code of %u bytes is not a whole number of words", where.c_str(), h.s_size));
                continue;
            }
            in.units = inProgram(in.kind) ? (h.s_size + 1) / 2 : h.s_size;
            if (in.kind != SCN_UDATA) {
                if (h.s_size != 0 && s.cRawData == nullptr) {
                    L.error(where + ": has no contents");
                    continue;
                }
                in.bytes.assign(s.cRawData, s.cRawData + h.s_size);
                if (inProgram(in.kind)) in.bytes.resize(2 * size_t{in.units}, 0);
            } else if (h.s_nreloc != 0) {
                L.error(where + ": uninitialised data cannot have relocations");
                continue;
            }
            if (h.s_size == 0) continue;
            o.section[i] = static_cast<int>(L.secs.size());
            L.secs.push_back(std::move(in));
        }
        indexSymbols(L, o);
        readSectionBanks(L, o);
    }
}

// Offsets (in section units) of the variables and functions defined in a
// section, sorted: the boundaries of its objects.
const std::vector<uint32_t>& symbolOffsets(const linker_t& L, const insec_t& s) {
    return L.objs[s.obj].offsets[s.number - 1];
}

// ---------------------------------------------------------------- placement

std::string ownerOf(const linker_t& L, const insec_t& s) { return L.objs[s.obj].path + ": section " + s.name; }

// The addresses start..start + len - 1, counted without wrapping: a section
// an object places at the top of the 32-bit range ends beyond it.
std::string rangeText(bool program, uint32_t start, uint32_t len) {
    const unsigned long long last = uint64_t{start} + len - (len != 0);
    return program ? fmt("0x%04X..0x%04llX", start, last) : fmt("0x%03X..0x%03llX", start, last);
}

// Absolute sections of one memory claim their addresses.
void placeAbsolute(linker_t& L, bool program) {
    for (auto& s : L.secs) {
        if (!s.abs || inProgram(s.kind) != program) continue;
        std::string who = ownerOf(L, s);
        uint64_t end = uint64_t{s.paddr} + s.units;
        if (program) {
            if (end > L.model->progWords) {
                L.error(fmt("%s at %s does not fit in the program memory of %s (%u words)", who.c_str(),
                            rangeText(true, s.paddr, s.units).c_str(), getDvsProcName(L.model->proc),
                            L.model->progWords));
                continue;
            }
        } else {
            uint32_t low = s.paddr % LNK_BANK_SIZE;
            if (end > L.dataEnd() || low + s.units > LNK_BANK_SIZE) {
                L.error(fmt("%s at %s does not fit in one bank of the data memory of %s (%u banks)", who.c_str(),
                            rangeText(false, s.paddr, s.units).c_str(), getDvsProcName(L.model->proc),
                            L.model->gprBanks));
                continue;
            }
        }
        region_t& r = program ? L.rom : L.ram;
        if (const auto* o = r.overlap(s.paddr, s.units)) {
            L.error(fmt("%s at %s overlaps %s", who.c_str(), rangeText(program, s.paddr, s.units).c_str(),
                        o->second.owner.c_str()));
            continue;
        }
        r.take(s.paddr, s.units, who);
        s.pieces.push_back(piece_t{0, s.units, s.paddr});
    }
}

// Data memory the linker never hands out: the core and peripheral registers
// and PROD in bank 0, and the unbanked addresses as seen again from the
// other banks.
void reserveRegisters(linker_t& L) {
    L.ram.take(0, LNK_UNBANKED_FIRST, "the special-function registers");
    for (unsigned b = 1; b < L.model->gprBanks; ++b)
        L.ram.take(b * LNK_BANK_SIZE, LNK_BANKED_FIRST, "the special-function registers");
}

// Places len bytes in the GPR banks (or the unbanked area), first fit.
bool allocData(linker_t& L, uint32_t len, bool unbanked, const std::string& owner, uint32_t* out) {
    if (unbanked)
        return L.ram.firstFit(LNK_UNBANKED_FIRST, LNK_BANKED_FIRST, len, 0, out) &&
               (L.ram.take(*out, len, owner), true);
    for (unsigned b = 0; b < L.model->gprBanks; ++b) {
        uint32_t base = b * LNK_BANK_SIZE;
        if (L.ram.firstFit(base + LNK_BANKED_FIRST, base + LNK_BANK_SIZE, len, 0, out)) {
            L.ram.take(*out, len, owner);
            return true;
        }
    }
    return false;
}

bool placed(const insec_t& s) { return !s.pieces.empty(); }

// Sections named on the command line (-b NAME=N) are placed first, in that
// bank only, whatever bank their objects record.
void placeBanked(linker_t& L, const std::map<std::string, unsigned>& banks) {
    for (const auto& [name, bank] : banks) {
        if (bank >= L.model->gprBanks) {
            L.error(fmt("-b %s=%u: %s has no GPR bank %u", name.c_str(), bank, getDvsProcName(L.model->proc), bank));
            continue;
        }
        bool found = false;
        for (insec_t& s : L.secs) {
            if (s.abs || inProgram(s.kind) || s.name != name) continue;
            found = true;
            if (s.overlay || s.unbanked) {
                L.error(fmt("-b %s=%u: an overlay or shared section cannot be given a bank", name.c_str(), bank));
                break;
            }
            const uint32_t base = bank * LNK_BANK_SIZE;
            const std::string who = ownerOf(L, s);
            uint32_t addr;
            if (!L.ram.firstFit(base + LNK_BANKED_FIRST, base + LNK_BANK_SIZE, s.units, 0, &addr)) {
                L.error(fmt("%s (%u bytes) does not fit in what is left of GPR bank %u", who.c_str(), s.units, bank));
                continue;
            }
            L.ram.take(addr, s.units, who);
            s.pieces.push_back(piece_t{0, s.units, addr});
        }
        if (!found) L.error(fmt("-b %s=%u: no data section is named %s", name.c_str(), bank, name.c_str()));
    }
}

// The free data bytes in [a, end).
uint32_t freeBytes(const linker_t& L, uint32_t a, uint32_t end) {
    uint32_t free = 0;
    while (a < end) {
        const auto* o = L.ram.overlap(a, end - a);
        free += (o ? std::max(o->first, a) : end) - a;
        if (!o) break;
        a = std::max(a, o->second.end);
    }
    return free;
}

// The free bytes of each GPR bank, for a message that says where room is.
std::string freePerBank(const linker_t& L) {
    std::string out = "free bytes per bank:";
    for (unsigned b = 0; b < L.model->gprBanks; ++b)
        out += fmt(" %u:%u", b, freeBytes(L, b * LNK_BANK_SIZE + LNK_BANKED_FIRST, (b + 1) * LNK_BANK_SIZE));
    return out;
}

// Sections whose objects say which bank their code selects (and that -b did
// not place) go to that bank, or the link fails: anywhere else the code
// would read and write another bank's bytes.  Overlay sections of one name
// share one block there.
void placeRecordedBanks(linker_t& L) {
    std::map<std::pair<int, std::string>, std::vector<size_t>> overlays;
    for (size_t i = 0; i < L.secs.size(); ++i) {
        insec_t& s = L.secs[i];
        if (s.gprBank < 0 || s.abs || inProgram(s.kind) || s.unbanked || placed(s)) continue;
        if (s.overlay) {
            overlays[{s.kind, s.name}].push_back(i);
            continue;
        }
        const std::string who = ownerOf(L, s);
        const unsigned bank = static_cast<unsigned>(s.gprBank);
        if (bank >= L.model->gprBanks) {
            L.error(fmt("%s: its code selects GPR bank %u (\"gpr %u\"), which %s does not have (%u banks)", who.c_str(),
                        bank, bank, getDvsProcName(L.model->proc), L.model->gprBanks));
            continue;
        }
        uint32_t addr;
        if (!L.ram.firstFit(bank * LNK_BANK_SIZE + LNK_BANKED_FIRST, (bank + 1) * LNK_BANK_SIZE, s.units, 0, &addr)) {
            L.error(
                fmt("%s (%u bytes) does not fit in what is left of GPR bank %u, which its code selects "
                    "(\"gpr %u\"); %s",
                    who.c_str(), s.units, bank, bank, freePerBank(L).c_str()));
            continue;
        }
        L.ram.take(addr, s.units, who);
        s.pieces.push_back(piece_t{0, s.units, addr});
    }
    for (auto& [key, members] : overlays) {
        const insec_t& first = L.secs[members[0]];
        uint32_t len = 0;
        bool agree = true;
        for (size_t i : members) {
            len = std::max(len, L.secs[i].units);
            agree = agree && L.secs[i].gprBank == first.gprBank;
        }
        const std::string who = "overlay section " + first.name;
        const unsigned bank = static_cast<unsigned>(first.gprBank);
        uint32_t addr;
        if (!agree)
            L.error(fmt("%s: its objects select different GPR banks", who.c_str()));
        else if (bank >= L.model->gprBanks)
            L.error(fmt("%s: its code selects GPR bank %u, which %s does not have (%u banks)", who.c_str(), bank,
                        getDvsProcName(L.model->proc), L.model->gprBanks));
        else if (!L.ram.firstFit(bank * LNK_BANK_SIZE + LNK_BANKED_FIRST, (bank + 1) * LNK_BANK_SIZE, len, 0, &addr))
            L.error(fmt("%s (%u bytes) does not fit in what is left of GPR bank %u, which its code selects; %s",
                        who.c_str(), len, bank, freePerBank(L).c_str()));
        else {
            L.ram.take(addr, len, who);
            for (size_t i : members) L.secs[i].pieces.push_back(piece_t{0, L.secs[i].units, addr});
        }
    }
}

void placeData(linker_t& L) {
    const uint32_t bankBytes = LNK_BANK_SIZE - LNK_BANKED_FIRST;
    std::map<std::pair<int, std::string>, std::vector<size_t>> overlays;
    for (size_t i = 0; i < L.secs.size(); ++i) {
        insec_t& s = L.secs[i];
        if (s.abs || inProgram(s.kind) || placed(s)) continue;
        if (s.overlay) {
            overlays[{s.kind, s.name}].push_back(i);
            continue;
        }
        std::string who = ownerOf(L, s);
        uint32_t addr;
        if (s.unbanked || s.units <= bankBytes) {
            if (!allocData(L, s.units, s.unbanked, who, &addr)) {
                L.error(fmt("%s (%u bytes) does not fit in the %s data memory left; %s", who.c_str(), s.units,
                            s.unbanked ? "unbanked" : "banked", freePerBank(L).c_str()));
                continue;
            }
            s.pieces.push_back(piece_t{0, s.units, addr});
            continue;
        }
        // Larger than a bank: cut into runs of whole objects, each run whole
        // in one bank, as the compiler that placed them expects.
        for (const lnk_run_t& run : lnk_bankRuns(symbolOffsets(L, s), s.units)) {
            if (!allocData(L, run.length, false, who, &addr)) {
                L.error(fmt("%s: the run of objects at offsets %u..%u (%u bytes) does not fit in any bank; %s",
                            who.c_str(), run.offset, run.offset + run.length - 1, run.length, freePerBank(L).c_str()));
                break;
            }
            s.pieces.push_back(piece_t{run.offset, run.length, addr});
        }
    }
    // Overlay sections of one name share their memory.
    for (auto& [key, members] : overlays) {
        uint32_t len = 0;
        for (size_t i : members) len = std::max(len, L.secs[i].units);
        const insec_t& first = L.secs[members[0]];
        std::string who = "overlay section " + first.name;
        uint32_t addr;
        if (len > bankBytes || !allocData(L, len, first.unbanked, who, &addr)) {
            L.error(fmt("%s (%u bytes) does not fit in the data memory left; %s", who.c_str(), len,
                        freePerBank(L).c_str()));
            continue;
        }
        for (size_t i : members) L.secs[i].pieces.push_back(piece_t{0, L.secs[i].units, addr});
    }
}

// Address of a section-relative offset (in the section's units).
uint32_t sectionAddress(const insec_t& s, uint32_t offset) {
    auto it = std::upper_bound(s.pieces.begin(), s.pieces.end(), offset,
                               [](uint32_t v, const piece_t& p) { return v < p.offset; });
    const piece_t& p = it == s.pieces.begin() ? s.pieces.front() : *std::prev(it);
    return p.address + (offset - p.offset);
}

// ---------------------------------------------------------------- symbols

void collectDefinitions(linker_t& L) {
    for (size_t oi = 0; oi < L.objs.size(); ++oi) {
        object_t& o = L.objs[oi];
        if (o.section.size() != o.c->cFileHdr.f_nscns) continue;  // refused object
        forSymbols(o.c, [&](uint32_t, const syment& e) {
            if (e.n_sclass != C_EXT || e.n_scnum == N_UNDEF || e.n_scnum == N_DEBUG) return;
            std::string name = coff_getSymbolName(o.c, &e);
            if (isReserved(name)) {
                L.error(fmt("%s: '%s' is defined by the linker and may not be defined again", o.path.c_str(),
                            name.c_str()));
                return;
            }
            global_t g{SP_ABS, e.n_value, 0, o.path};
            if (e.n_scnum > 0) {
                int si = o.section[e.n_scnum - 1];
                if (si < 0) {
                    L.error(fmt("%s: '%s' is defined in an empty section", o.path.c_str(), name.c_str()));
                    return;
                }
                const insec_t& s = L.secs[si];
                g.space = inProgram(s.kind) ? SP_PROGRAM : SP_DATA;
            }
            auto [it, fresh] = L.globals.emplace(name, g);
            if (!fresh)
                L.error(fmt("'%s' is defined twice: in %s and in %s", name.c_str(), it->second.origin.c_str(),
                            o.path.c_str()));
        });
    }
}

// Undefined names in order of first reference, each with its first referrer.
std::vector<std::pair<std::string, std::string>> collectReferences(const linker_t& L) {
    std::vector<std::pair<std::string, std::string>> out;
    std::unordered_set<std::string> seen;
    for (const auto& o : L.objs) {
        if (o.section.size() != o.c->cFileHdr.f_nscns) continue;
        forSymbols(o.c, [&](uint32_t, const syment& e) {
            if (e.n_scnum != N_UNDEF || e.n_sclass == C_FILE) return;
            std::string name = coff_getSymbolName(o.c, &e);
            if (!L.globals.count(name) && seen.insert(name).second) out.emplace_back(name, o.path);
        });
    }
    return out;
}

// ---------------------------------------------------------------- encoding

unsigned short enc(inst_type_t t, int a = -1, int b = -1, int c = -1) {
    unsigned short w = 0;
    setInstType(&w, t, _ZK16);
    if (a >= 0) setOperandOne(&w, static_cast<unsigned short>(a), _ZK16);
    if (b >= 0) setOperandTwo(&w, static_cast<unsigned short>(b), _ZK16);
    if (c >= 0) setOperandThree(&w, static_cast<unsigned short>(c), _ZK16);
    return w;
}

enum : int {
    A_INDF0 = ZK16_INDF0,
    A_FSR0 = ZK16_FSR0,
    A_PCLATH = ZK16_PCLATH,
    A_ALUSTA = ZK16_ALUSTA,
    A_CPUSTA = ZK16_CPUSTA,
    A_WREG = ZK16_WREG,
    A_TBLPTRL = ZK16_TBLPTRL,
    A_TBLPTRH = ZK16_TBLPTRH,
    A_PRODL = ZK16_PRODL,
};
const int kGlintd = 4;          // CPUSTA bit: interrupts disabled
const int kAlustaReset = 0xF0;  // both FSRs unchanged by indirect accesses

// The start-up routine at `at`: machine state, cleared and copied data, the
// stack pointer, main, STOP.  Its length depends only on the runs and on
// whether there is a stack.
std::vector<unsigned short> startup(const linker_t& L, uint32_t at, uint32_t table, uint32_t mainAddr) {
    std::vector<unsigned short> w;
    auto here = [&] { return at + static_cast<uint32_t>(w.size()); };
    auto loop = [&](uint32_t top) { w.push_back(enc(GOTO, top & 0x1FFF)); };
    w.push_back(enc(MOVLB, 0));
    w.push_back(enc(MOVLR, 0));
    w.push_back(enc(MOVLW, kAlustaReset));
    w.push_back(enc(MOVWF, A_ALUSTA));
    w.push_back(enc(BSF, A_CPUSTA, kGlintd));
    w.push_back(enc(CLRF, A_PCLATH, 1));
    for (const run_t& r : L.clears) {
        w.push_back(enc(MOVLR, r.address / LNK_BANK_SIZE));
        w.push_back(enc(MOVLW, r.address & 0xFF));
        w.push_back(enc(MOVWF, A_FSR0));
        w.push_back(enc(MOVLW, r.length & 0xFF));
        w.push_back(enc(MOVWF, A_PRODL));
        uint32_t top = here();
        w.push_back(enc(CLRF, A_INDF0, 1));
        w.push_back(enc(INCF, A_FSR0, 1));
        w.push_back(enc(DECFSZ, A_PRODL, 1));
        loop(top);
    }
    for (const run_t& r : L.inits) {
        uint32_t src = table + r.tableWord;
        w.push_back(enc(MOVLW, src & 0xFF));
        w.push_back(enc(MOVWF, A_TBLPTRL));
        w.push_back(enc(MOVLW, (src >> 8) & 0xFF));
        w.push_back(enc(MOVWF, A_TBLPTRH));
        w.push_back(enc(TABLRD, 0, 1, A_WREG));  // latch the first word
        w.push_back(enc(MOVLR, r.address / LNK_BANK_SIZE));
        w.push_back(enc(MOVLW, r.address & 0xFF));
        w.push_back(enc(MOVWF, A_FSR0));
        if (r.length >= 2) {
            w.push_back(enc(MOVLW, (r.length / 2) & 0xFF));
            w.push_back(enc(MOVWF, A_PRODL));
            uint32_t top = here();
            w.push_back(enc(TLRD, 0, A_INDF0));
            w.push_back(enc(INCF, A_FSR0, 1));
            w.push_back(enc(TLRD, 1, A_INDF0));
            w.push_back(enc(INCF, A_FSR0, 1));
            w.push_back(enc(TABLRD, 0, 1, A_WREG));
            w.push_back(enc(DECFSZ, A_PRODL, 1));
            loop(top);
        }
        if (r.length % 2 != 0) w.push_back(enc(TLRD, 0, A_INDF0));
    }
    w.push_back(enc(MOVLR, L.stackAddress / LNK_BANK_SIZE));  // near pointers' bank
    if (L.stackUsed) {
        w.push_back(enc(MOVLW, (L.stackAddress + 1) & 0xFF));
        w.push_back(enc(MOVWF, L.stackAddress & 0xFF));
    }
    w.push_back(enc(MOVLW, (mainAddr >> 8) & 0xFF));
    w.push_back(enc(MOVWF, A_PCLATH));
    w.push_back(enc(LCALL, mainAddr & 0xFF));
    w.push_back(enc(STOP));
    return w;
}

// ---------------------------------------------------------------- relocation

struct target_t {
    std::string name;
    space_t space;
    int64_t address;
};

bool isLiteralType(inst_type_t t) {
    switch (t) {
    case ADDLW:
    case ANDLW:
    case IORLW:
    case LCALL:
    case MOVLW:
    case MULLW:
    case RETLW:
    case SUBLW:
    case XORLW: return true;
    default: return false;
    }
}

// Whether bits 0-7 of the word are the register-file field f.
bool hasFileField(inst_type_t t) {
    if (isLiteralType(t) || t == CALL || t == GOTO || t == MOVLB || t == MOVLR) return false;
    return hasOperandOne(t, _ZK16) != 0;
}

// Resolves the symbol of a relocation; false (with a message) when it cannot.
bool resolve(linker_t& L, const object_t& o, uint32_t index, target_t* t, const std::string& where) {
    const syment& e = o.c->cSymbol[index];
    t->name = coff_getSymbolName(o.c, &e);
    if (e.n_scnum == N_DEBUG) {
        L.error(where + ": relocation against the debugging entry '" + t->name + "'");
        return false;
    }
    if (e.n_scnum == N_ABS) {
        t->space = SP_ABS;
        t->address = e.n_value;
        return true;
    }
    if (e.n_scnum > 0) {
        int si = o.section[e.n_scnum - 1];
        if (si < 0 || !placed(L.secs[si])) {
            L.error(where + ": '" + t->name + "' lies in a section that was not placed");
            return false;
        }
        const insec_t& s = L.secs[si];
        if (e.n_value < s.paddr || e.n_value - s.paddr > s.units) {
            L.error(fmt("%s: '%s' has the value 0x%X, outside its section", where.c_str(), t->name.c_str(), e.n_value));
            return false;
        }
        t->space = inProgram(s.kind) ? SP_PROGRAM : SP_DATA;
        t->address = sectionAddress(s, e.n_value - s.paddr);
        return true;
    }
    auto it = L.globals.find(t->name);
    if (it == L.globals.end()) {  // already reported as undefined
        return false;
    }
    t->space = it->second.space;
    t->address = it->second.address;
    return true;
}

// A near pointer holds an 8-bit address and reaches the software stack's
// bank: the object whose near address a NEAR relocation takes must lie
// there (core registers and the unbanked area are reached from every bank).
std::string nearCheck(const linker_t& L, const target_t& t) {
    if (t.space != SP_DATA) return "the symbol is not in data memory";
    const uint32_t a = static_cast<uint32_t>(t.address);
    if ((a & 0xFF) < LNK_BANKED_FIRST) return "";
    if (a / LNK_BANK_SIZE == L.stackAddress / LNK_BANK_SIZE) return "";
    return fmt(L.stackUsed ? "it lies in bank %u, but near pointers reach the software stack's bank %u"
                           : "it lies in bank %u, but near pointers reach bank %u",
               a / LNK_BANK_SIZE, L.stackAddress / LNK_BANK_SIZE);
}

// Patches one word of program memory; returns an empty string or the reason
// the value does not fit.  `place` is the word's own address.
std::string patchWord(const linker_t& L, uint16_t type, const target_t& t, int64_t v, uint32_t place,
                      unsigned short* word) {
    const bool wantsProgram = type == R_CALL || type == R_GOTO || type == R_PAGE;
    const bool wantsData = type == R_P || type == R_BANKSEL || type == R_FILE || type == R_MOVLR || type == R_MOVLB;
    if (wantsProgram && t.space == SP_DATA) return "the symbol is in data memory";
    if (wantsData && t.space == SP_PROGRAM) return "the symbol is in program memory";
    if (v < 0 || v > 0xFFFF) return fmt("the address %lld is outside 0..0xFFFF", (long long)v);
    const uint32_t a = static_cast<uint32_t>(v);
    if (type == R_BANKSEL) {
        if (*word != 0) return fmt("the word 0x%04X is not the NOP placeholder", *word);
        if (a >= L.dataEnd())
            return fmt("the address 0x%03X is outside the data memory (%u banks)", a, L.model->gprBanks);
        uint32_t low = a & 0xFF, bank = a / LNK_BANK_SIZE;
        if (low >= LNK_BANKED_FIRST)
            *word = enc(MOVLR, bank);
        else if (low >= 0x10 && low < 0x18)
            *word = enc(MOVLB, bank);
        return "";  // core registers and the unbanked area need no bank
    }
    if (!isOpcodeValid(*word, _ZK16)) return fmt("the word 0x%04X is no instruction", *word);
    const inst_type_t it = getInstType(*word, _ZK16);
    auto wrongWord = [&] { return fmt("a %s relocation does not apply to %s", relocName(type), getInstName(it)); };
    switch (type) {
    case R_CALL:
    case R_GOTO:
        if (it == LCALL && type == R_CALL) {
            if (a >= L.model->progWords) return "the address is outside the program memory";
            setOperandOne(word, a & 0xFF, _ZK16);
            return "";
        }
        if (it != CALL && it != GOTO) return wrongWord();
        if (a >= L.model->progWords) return "the address is outside the program memory";
        if (a / LNK_PAGE_WORDS != (place + 1) / LNK_PAGE_WORDS)
            return fmt("0x%04X is outside the 8K-word page of the %s at 0x%04X", a, getInstName(it), place);
        setOperandOne(word, a & 0x1FFF, _ZK16);
        return "";
    case R_HIGH:
    case R_PAGE:
        if (!isLiteralType(it)) return wrongWord();
        setOperandOne(word, (a >> 8) & 0xFF, _ZK16);
        return "";
    case R_LOW:
        if (!isLiteralType(it) && !hasFileField(it)) return wrongWord();
        *word = static_cast<unsigned short>((*word & 0xFF00) | (a & 0xFF));
        return "";
    case R_NEAR: {
        if (!isLiteralType(it)) return wrongWord();
        std::string why = nearCheck(L, t);
        if (!why.empty()) return why;
        *word = static_cast<unsigned short>((*word & 0xFF00) | (a & 0xFF));
        return "";
    }
    case R_P:
        if (it != MOVFP && it != MOVPF) return wrongWord();
        if (a > 0x1F) return fmt("0x%03X is not one of the registers 0x00..0x1F", a);
        *word = static_cast<unsigned short>((*word & ~0x1F00) | (a << 8));
        return "";
    case R_FILE:
        if (!hasFileField(it)) return wrongWord();
        if (a >= L.dataEnd()) return fmt("0x%03X is outside the data memory (%u banks)", a, L.model->gprBanks);
        // The code selected the symbol's bank: a byte beyond it is not
        // reached through that bank.
        if (t.space == SP_DATA && (t.address & 0xFF) >= LNK_BANKED_FIRST &&
            (a / LNK_BANK_SIZE != t.address / LNK_BANK_SIZE || (a & 0xFF) < LNK_BANKED_FIRST))
            return fmt("0x%03X is not in the bank of the symbol (0x%03X)", a, static_cast<unsigned>(t.address));
        *word = static_cast<unsigned short>((*word & 0xFF00) | (a & 0xFF));
        return "";
    case R_MOVLR:
    case R_MOVLB: {
        if (it != (type == R_MOVLR ? MOVLR : MOVLB)) return wrongWord();
        if (a >= L.dataEnd()) return fmt("0x%03X is outside the data memory (%u banks)", a, L.model->gprBanks);
        setOperandOne(word, a / LNK_BANK_SIZE, _ZK16);
        return "";
    }
    default: return fmt("unknown relocation type %u", type);
    }
}

void relocate(linker_t& L) {
    for (auto& s : L.secs) {
        if (!placed(s)) continue;
        const object_t& o = L.objs[s.obj];
        const scnhdr& h = o.c->cSection[s.number - 1].cScnHdr;
        const reloc* rel = o.c->cSection[s.number - 1].cReloc;
        for (unsigned k = 0; k < h.s_nreloc; ++k) {
            const reloc& r = rel[k];
            std::string where = fmt("%s: section %s, offset 0x%X", o.path.c_str(), s.name.c_str(), r.r_vaddr);
            target_t t;
            if (!resolve(L, o, r.r_symndx, &t, where)) continue;
            int64_t v = t.address + r.r_offset;
            std::string symText = r.r_offset == 0 ? "'" + t.name + "'" : fmt("'%s'%+d", t.name.c_str(), r.r_offset);
            const char* rn = relocName(r.r_type);
            std::string what = rn ? std::string(rn) : fmt("type %u", r.r_type);
            std::string why;
            if (s.kind == SCN_CODE) {
                if (r.r_vaddr % 2 != 0) {
                    L.error(where + ": relocation at an odd byte of a code section");
                    continue;
                }
                uint32_t wi = r.r_vaddr / 2;
                unsigned short word = static_cast<unsigned short>(s.bytes[2 * wi] | (s.bytes[2 * wi + 1] << 8));
                uint32_t place = sectionAddress(s, wi);
                where = fmt("%s (word 0x%04X)", where.c_str(), place);
                why = rn ? patchWord(L, r.r_type, t, v, place, &word) : fmt("unknown relocation type %u", r.r_type);
                s.bytes[2 * wi] = word & 0xFF;
                s.bytes[2 * wi + 1] = word >> 8;
            } else if (r.r_type == R_HIGH || r.r_type == R_LOW || r.r_type == R_NEAR) {
                if (v < 0 || v > 0xFFFF) {
                    why = fmt("the address %lld is outside 0..0xFFFF", (long long)v);
                } else if (r.r_type == R_NEAR) {
                    why = nearCheck(L, t);
                }
                if (why.empty()) {
                    s.bytes[r.r_vaddr] = static_cast<uint8_t>(r.r_type == R_HIGH ? v >> 8 : v);
                }
            } else {
                why = "only HIGH, LOW and NEAR relocations apply to data";
            }
            if (!why.empty())
                L.error(fmt("%s: %s relocation of %s: %s", where.c_str(), what.c_str(), symText.c_str(), why.c_str()));
        }
    }
}

// ---------------------------------------------------------------- output

// Writes the image; a failed write shows in f's error flag, which
// temp_file_t::finish checks.
void writeHex(const std::vector<int32_t>& image, FILE* f) {
    auto record = [&](uint32_t addr, uint8_t type, const std::vector<uint8_t>& data) {
        unsigned sum = static_cast<unsigned>(data.size()) + (addr >> 8) + (addr & 0xFF) + type;
        std::fprintf(f, ":%02X%04X%02X", static_cast<unsigned>(data.size()), addr & 0xFFFF, type);
        for (uint8_t b : data) {
            std::fprintf(f, "%02X", b);
            sum += b;
        }
        std::fprintf(f, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    };
    uint32_t upper = 0;
    size_t w = 0;
    while (w < image.size()) {
        if (image[w] < 0) {
            ++w;
            continue;
        }
        uint32_t byteAddr = static_cast<uint32_t>(2 * w);
        if ((byteAddr >> 16) != upper) {
            upper = byteAddr >> 16;
            record(0, 4, {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)});
        }
        std::vector<uint8_t> data;
        // Up to 8 words a record, never across a 64K-byte boundary.
        while (w < image.size() && image[w] >= 0 && data.size() < 16 && (2 * w) >> 16 == upper) {
            data.push_back(static_cast<uint8_t>(image[w] & 0xFF));
            data.push_back(static_cast<uint8_t>(image[w] >> 8));
            ++w;
        }
        record(byteAddr & 0xFFFF, 0, data);
    }
    record(0, 1, {});
}

// What the image holds, in address order, for a person to read: the vectors
// the linker fills, each section (each run of one split between banks) and
// each symbol with its section.  The special-function registers, fixed by
// the part, are left out.
void writeListing(const linker_t& L, FILE* f) {
    struct entry_t {
        bool data;
        uint32_t address, size;
        int order;  // at one address: vectors, then sections, then symbols
        std::string what;
    };
    std::vector<entry_t> entries;
    entries.push_back(entry_t{false, LNK_RESET_VECTOR, 1, 0, "vector reset"});
    for (uint32_t v : lnk_interruptVectors)
        if (v < L.model->progWords && L.rom.overlap(v, 1) == nullptr)
            entries.push_back(entry_t{false, v, 1, 0, "vector interrupt"});
    for (const auto& s : L.mapSections) {
        const bool data = !inProgram(s.kind);
        if (s.pieces.empty()) entries.push_back(entry_t{data, s.start, s.size, 1, "section " + s.name});
        for (const piece_t& p : s.pieces) entries.push_back(entry_t{data, p.address, p.length, 1, "section " + s.name});
    }
    for (const auto& s : L.mapSymbols)
        if (!s.section.empty())
            entries.push_back(
                entry_t{s.space != SP_PROGRAM, s.address, s.size, 2, "symbol " + s.name + " " + s.section});
    std::stable_sort(entries.begin(), entries.end(), [](const entry_t& a, const entry_t& b) {
        return std::tie(a.data, a.address, a.order) < std::tie(b.data, b.address, b.order);
    });
    std::fputs("# the placed image in address order: memory, address, size (decimal words or bytes), what\n", f);
    for (const auto& e : entries)
        std::fprintf(f, "image %-7s 0x%04X %6u %s\n", e.data ? "data" : "program", e.address, e.size, e.what.c_str());
}

void writeMap(const linker_t& L, FILE* f, const std::string& image) {
    std::fprintf(f, "# tavlink map of %s for %s\n", image.c_str(), getDvsProcName(L.model->proc));
    std::fprintf(f, "# program memory %u words, data memory %u GPR banks\n", L.model->progWords, L.model->gprBanks);
    for (const auto& s : L.mapSections)
        std::fprintf(f, "section %s %s 0x%04X 0x%X\n", s.name.c_str(), kindName(s.kind), s.start, s.size);
    for (const auto& s : L.mapSymbols)
        std::fprintf(f, "symbol %s %s 0x%04X 0x%X\n", s.name.c_str(), s.space == SP_PROGRAM ? "program" : "data",
                     s.address, s.size);
    for (const auto& s : L.standins) std::fprintf(f, "standin %s 0x%04X\n", s.first.c_str(), s.second);
    for (const auto& line : L.stackMap) std::fprintf(f, "%s\n", line.c_str());
    std::fputs(lnk_usageText(L.usage).c_str(), f);
    writeListing(L, f);
}

// ---------------------------------------------------------------- the phases

const char kIntsave[] = "_intsave";
const uint32_t kIntsaveSize = 4;

// Defines what objects reference but the linker owns; reports the rest.
void defineLinkerSymbols(linker_t& L) {
    auto refs = collectReferences(L);
    std::unordered_set<std::string> mathRegs(std::begin(kMathRegisters), std::end(kMathRegisters));
    std::unordered_set<std::string> mathRoutines(std::begin(kMathRoutines), std::end(kMathRoutines));
    bool needMath = false;
    for (const auto& [name, who] : refs) {
        if (mathRoutines.count(name)) needMath = true;
        if (mathRegs.count(name)) needMath = true;
    }
    for (const char* r : kMathRegisters)
        if (L.globals.count(r)) needMath = false;  // the objects bring the library
    for (int i = 0; i < getRegisterCount_ZK16(); ++i) {
        const zk16_register_t& s = *getRegister_ZK16(i);
        L.globals[s.name] = global_t{SP_DATA, s.address, s.size, "tavlink"};
        L.mapSymbols.push_back(map_symbol_t{s.name, SP_DATA, s.address, s.size, ""});
    }
    // Interrupt functions save WREG, ALUSTA, BSR and PCLATH here before they
    // may touch BSR: four bytes every bank sees.
    bool needIntsave = false;
    for (const auto& [name, who] : refs)
        if (name == kIntsave) needIntsave = true;
    if (needIntsave && !L.globals.count(kIntsave)) {
        uint32_t at;
        if (!allocData(L, kIntsaveSize, true, "the interrupt save area", &at)) {
            L.error("no unbanked data memory left for the interrupt save area");
        } else {
            L.globals[kIntsave] = global_t{SP_DATA, at, kIntsaveSize, "tavlink"};
            L.mapSymbols.push_back(map_symbol_t{kIntsave, SP_DATA, at, kIntsaveSize, "-"});
        }
    }
    if (needMath) {
        const uint32_t n = std::size(kMathRegisters);
        uint32_t base;
        if (L.ram.firstFit(LNK_BANKED_FIRST, LNK_BANK_SIZE, n, 0, &base)) {
            L.ram.take(base, n, "the math library's registers");
            L.mapSections.push_back(map_section_t{".mathregs", SCN_UDATA, base, n, {}});
            L.clears.push_back(run_t{base, n, {}});
            for (uint32_t i = 0; i < n; ++i) {
                L.globals[kMathRegisters[i]] = global_t{SP_DATA, base + i, 1, "tavlink"};
                L.mapSymbols.push_back(map_symbol_t{kMathRegisters[i], SP_DATA, base + i, 1, ".mathregs"});
            }
        } else {
            L.error("no room in bank 0 for the math library's registers");
        }
    }
    for (const auto& [name, who] : refs) {
        if (L.globals.count(name)) continue;
        if (mathRoutines.count(name)) {
            L.standins.emplace_back(name, 0);
            continue;
        }
        if (name == kStack) continue;
        L.error(fmt("undefined symbol '%s' (first referenced in %s)", name.c_str(), who.c_str()));
    }
}

// The GPR bank that holds most of the objects whose near addresses become
// pointer values (NEAR relocations), or -1 when there are none; *frames:
// whether code reads or writes the stack pointer (functions with automatic
// variables), not only selects its bank.
int nearPointerBank(linker_t& L, bool* frames) {
    std::vector<unsigned> count(L.model->gprBanks, 0);
    bool any = false;
    *frames = false;
    const size_t errorsBefore = L.errors.size();  // relocate reports them
    for (const auto& s : L.secs) {                // code is placed later: its targets are not
        const object_t& o = L.objs[s.obj];
        const scnhdr& h = o.c->cSection[s.number - 1].cScnHdr;
        const reloc* rel = o.c->cSection[s.number - 1].cReloc;
        for (unsigned k = 0; k < h.s_nreloc; ++k) {
            if (rel[k].r_type == R_FILE && rel[k].r_symndx < o.c->cFileHdr.f_nsyms &&
                coff_getSymbolName(o.c, &o.c->cSymbol[rel[k].r_symndx]) == std::string(kStack))
                *frames = true;
            if (rel[k].r_type != R_NEAR) continue;
            target_t t;
            if (!resolve(L, o, rel[k].r_symndx, &t, "")) continue;
            const uint32_t a = static_cast<uint32_t>(t.address);
            if (t.space != SP_DATA || (a & 0xFF) < LNK_BANKED_FIRST) continue;
            if (a / LNK_BANK_SIZE >= count.size()) continue;
            ++count[a / LNK_BANK_SIZE];
            any = true;
        }
    }
    L.errors.resize(errorsBefore);
    if (!any) return -1;
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

// Whether any linked section (library members taken included) refers to
// the software stack other than for its bank, or an object records a frame
// on it; without either no code touches its bytes.  (Code selects _stack's
// bank to store through a near pointer, and takes high(_stack) to widen a
// near pointer, under static locals too: that needs only the bank.)
bool usesStack(const linker_t& L) {
    for (const object_t& o : L.objs) {
        bool frame = false;
        forSymbols(o.c, [&](uint32_t, const syment& e) { frame = frame || (e.n_sclass == C_FRAME && e.n_value > 0); });
        if (frame) return true;
    }
    for (const auto& s : L.secs) {
        const object_t& o = L.objs[s.obj];
        const section_t& cs = o.c->cSection[s.number - 1];
        for (unsigned k = 0; k < cs.cScnHdr.s_nreloc; ++k) {
            const reloc& r = cs.cReloc[k];
            const bool bankOnly =
                r.r_type == R_BANKSEL || r.r_type == R_MOVLR || r.r_type == R_MOVLB || r.r_type == R_HIGH;
            if (!bankOnly && r.r_symndx < o.c->cFileHdr.f_nsyms &&
                coff_getSymbolName(o.c, &o.c->cSymbol[r.r_symndx]) == std::string(kStack))
                return true;
        }
    }
    return false;
}

// The software stack's worst case, as the frame records and calls give it.
struct stack_depth_t {
    bool unknown = true;
    uint32_t depth = 0;
    std::string path, why;
    std::vector<std::string> frames;  // map lines
};

void placeStack(linker_t& L, const stack_depth_t& need) {
    // Near pointers (8-bit addresses) reach the stack's bank.  When objects
    // have their near addresses taken as pointer values, the stack goes to
    // the bank that holds most of them (relocate reports any other).
    // Without a reference to _stack there is no stack, only that bank for
    // start-up to select.  A known depth gets exactly its bytes, in the
    // first run after the data that holds them (bank 0 first).  Otherwise it
    // takes the largest free run of bank 0 when that holds kStackInBankZero
    // bytes, else the largest free run of any bank.  Its first byte is the
    // pointer, the rest the stack, growing upward.
    bool frames = false;
    const int nearBank = nearPointerBank(L, &frames);
    if (!L.stackUsed) {
        // _stack still names the bank for code that selects it; no bytes.
        L.stackAddress = static_cast<uint32_t>(std::max(nearBank, 0)) * LNK_BANK_SIZE + LNK_BANKED_FIRST;
        L.stackSize = 0;
        L.globals[kStack] = global_t{SP_DATA, L.stackAddress, 0, "tavlink"};
        return;
    }
    const bool exact = !need.unknown && L.stackRequest < 0;
    const uint32_t exactLen = need.depth + 1;  // and the pointer
    uint32_t bestStart = 0, bestLen = 0;
    for (unsigned b = nearBank < 0 ? 0 : static_cast<unsigned>(nearBank); b < L.model->gprBanks; ++b) {
        if (nearBank >= 0 && b != static_cast<unsigned>(nearBank)) break;
        if (bestLen >= (exact ? exactLen : kStackInBankZero) && (exact || b == 1)) break;
        uint32_t a = b * LNK_BANK_SIZE + LNK_BANKED_FIRST, end = (b + 1) * LNK_BANK_SIZE;
        while (a < end) {
            const auto* o = L.ram.overlap(a, end - a);
            uint32_t freeEnd = o ? std::max(o->first, a) : end;
            if (exact ? freeEnd - a >= exactLen && bestLen < exactLen : freeEnd - a > bestLen) {
                bestStart = a;
                bestLen = freeEnd - a;
            }
            if (!o) break;
            a = std::max(a, o->second.end);
        }
    }
    if (exact) {
        if (bestLen < exactLen) {
            if (nearBank >= 0)
                L.error(
                    fmt("the software stack needs %u bytes (%u for frames: %s, and its pointer), but bank %d, "
                        "which near pointers reach, has no free run that long; %s",
                        exactLen, need.depth, need.path.c_str(), nearBank, freePerBank(L).c_str()));
            else
                L.error(
                    fmt("the software stack needs %u bytes (%u for frames: %s, and its pointer), but no bank has "
                        "a free run that long; %s",
                        exactLen, need.depth, need.path.c_str(), freePerBank(L).c_str()));
            return;
        }
        bestLen = exactLen;
    }
    if (!exact && nearBank >= 0 && frames && bestLen < kStackInBankZero) {
        // Automatic variables would overrun it, and its 8-bit pointer wraps
        // onto the registers.
        L.error(
            fmt("only %u bytes of bank %d, which near pointers reach, are left for the software "
                "stack; functions with automatic variables need at least %u; %s",
                bestLen, nearBank, kStackInBankZero, freePerBank(L).c_str()));
        return;
    }
    if (L.stackRequest >= 0) {
        const uint32_t want = static_cast<uint32_t>(L.stackRequest) + 1;  // and the pointer
        if (bestLen < want) {
            L.error(
                fmt("-s %d: the largest free run of data memory that the software stack may take holds "
                    "%u bytes, not %u (the pointer and %d for frames); %s",
                    L.stackRequest, bestLen, want, L.stackRequest, freePerBank(L).c_str()));
            return;
        }
        bestLen = want;
    }
    if (!exact && bestLen < 2) {  // a known depth of 0 needs the pointer only
        if (nearBank >= 0)
            L.error(fmt("no data memory left for the software stack in bank %d, which near pointers reach; %s",
                        nearBank, freePerBank(L).c_str()));
        else
            L.error("no data memory left for the software stack; " + freePerBank(L));
        return;
    }
    L.ram.take(bestStart, bestLen, "the software stack");
    L.stackAddress = bestStart;
    L.stackSize = bestLen;
    L.globals[kStack] = global_t{SP_DATA, bestStart, bestLen, "tavlink"};
    L.mapSections.push_back(map_section_t{".stack", SCN_UDATA, bestStart, bestLen, {}});
    L.mapSymbols.push_back(map_symbol_t{kStack, SP_DATA, bestStart, bestLen, ".stack"});
}

// ---------------------------------------------------------------- the software stack's depth

// A function of the program, found by its address.
struct stack_fn_t {
    std::string name;
    uint32_t frame = 0;         // its own bytes of the software stack
    std::vector<size_t> calls;  // functions it calls (or jumps to)
    bool indirect = false;      // it calls through a function pointer
    int state = 0;              // 0 unseen, 1 being walked, 2 done
    bool unknown = false;       // recursion or an indirect call below it
    uint32_t depth = 0;         // worst case from its entry, when known
    size_t deepest = SIZE_MAX;  // the callee on the worst path
};

// The functions (by program address), their frames as the objects record
// them (C_FRAME entries), and the calls between them (CALL and GOTO
// relocations that name a function; a CALL to a label is the jump of a call
// through a pointer).
std::vector<stack_fn_t> stackGraph(linker_t& L, std::map<uint32_t, size_t>* byAddress) {
    std::vector<stack_fn_t> fns;
    auto isFunction = [](const syment& e) {
        return (e.n_sclass == C_EXT || e.n_sclass == C_STAT) && e.n_scnum > 0 && ((e.n_type >> 4) & 3) == 2;
    };
    // Every object's functions are known before any call is followed: a
    // call may go to a function of an object read later.
    // Object -> section number - 1 -> (offset, function) sorted by offset.
    std::vector<std::vector<std::vector<std::pair<uint32_t, size_t>>>> objectStarts(L.objs.size());
    for (size_t oi = 0; oi < L.objs.size(); ++oi) {
        const object_t& o = L.objs[oi];
        std::unordered_map<std::string, size_t> local;  // the object's functions by name
        auto& starts = objectStarts[oi];
        starts.resize(o.section.size());
        forSymbols(o.c, [&](uint32_t, const syment& e) {
            if (!isFunction(e) || static_cast<size_t>(e.n_scnum) > o.section.size()) return;
            const int si = o.section[e.n_scnum - 1];
            if (si < 0 || !placed(L.secs[si]) || !inProgram(L.secs[si].kind)) return;
            const insec_t& s = L.secs[si];
            if (e.n_value < s.paddr || e.n_value - s.paddr >= s.units) return;
            const uint32_t at = sectionAddress(s, e.n_value - s.paddr);
            auto [it, added] = byAddress->try_emplace(at, fns.size());
            if (added) {
                fns.emplace_back();
                fns.back().name = coff_getSymbolName(o.c, &e);
            }
            local[coff_getSymbolName(o.c, &e)] = it->second;
            starts[e.n_scnum - 1].emplace_back(e.n_value - s.paddr, it->second);
        });
        for (auto& v : starts) std::sort(v.begin(), v.end());
        forSymbols(o.c, [&](uint32_t, const syment& e) {
            if (e.n_sclass != C_FRAME) return;
            auto it = local.find(coff_getSymbolName(o.c, &e));
            // A copy: the record is packed, and std::max takes references.
            const uint32_t bytes = e.n_value;
            if (it != local.end()) fns[it->second].frame = std::max(fns[it->second].frame, bytes);
        });
    }
    for (size_t oi = 0; oi < L.objs.size(); ++oi) {
        const object_t& o = L.objs[oi];
        const auto& starts = objectStarts[oi];
        for (size_t n = 0; n < o.section.size(); ++n) {
            const int si = o.section[n];
            if (si < 0 || L.secs[si].kind != SCN_CODE || starts[n].empty()) continue;
            const insec_t& s = L.secs[si];
            const section_t& cs = o.c->cSection[n];
            for (unsigned k = 0; k < cs.cScnHdr.s_nreloc; ++k) {
                const reloc& r = cs.cReloc[k];
                if ((r.r_type != R_CALL && r.r_type != R_GOTO) || r.r_symndx >= o.c->cFileHdr.f_nsyms) continue;
                const uint32_t word = r.r_vaddr / 2 + s.paddr;
                auto after =
                    std::upper_bound(starts[n].begin(), starts[n].end(), std::make_pair(word - s.paddr, SIZE_MAX));
                if (after == starts[n].begin()) continue;  // before the first function
                const size_t caller = std::prev(after)->second;
                target_t t;
                if (!resolve(L, o, r.r_symndx, &t, "") || t.space != SP_PROGRAM) continue;
                auto callee = byAddress->find(static_cast<uint32_t>(t.address));
                if (callee == byAddress->end()) {
                    // A CALL to a label inside a function: the stub that
                    // jumps through a pointer.  (A label at a function's
                    // start names that function.)
                    if (r.r_type == R_CALL && o.c->cSymbol[r.r_symndx].n_sclass == C_LABEL) fns[caller].indirect = true;
                    continue;
                }
                if (r.r_type == R_GOTO && callee->second == caller) continue;
                fns[caller].calls.push_back(callee->second);
            }
        }
    }
    return fns;
}

// The worst-case depth below each function reachable from `root`, walked
// without recursion; *why says what first made a depth unknown.
void stackWalk(std::vector<stack_fn_t>& fns, size_t root, std::string* why) {
    std::vector<std::pair<size_t, size_t>> path;  // function, next call to look at
    if (fns[root].state == 0) {
        fns[root].state = 1;
        path.emplace_back(root, 0);
    }
    while (!path.empty()) {
        auto& [v, next] = path.back();
        stack_fn_t& f = fns[v];
        if (next < f.calls.size()) {
            const size_t w = f.calls[next++];
            if (fns[w].state == 1) {  // a cycle: w calls itself through the path
                if (why->empty()) {
                    std::string cycle;
                    bool in = false;
                    for (const auto& [u, n] : path) {
                        in = in || u == w;
                        if (in) cycle += fns[u].name + " -> ";
                    }
                    *why = "recursion: " + cycle + fns[w].name;
                }
                f.unknown = true;
            } else if (fns[w].state == 0) {
                fns[w].state = 1;
                path.emplace_back(w, 0);
            }
            continue;
        }
        if (f.indirect) {
            f.unknown = true;
            if (why->empty()) *why = "'" + f.name + "' calls through a function pointer";
        }
        for (size_t w : f.calls) {
            f.unknown = f.unknown || fns[w].unknown;
            // The path shown ends at the last function that takes stack bytes.
            if (fns[w].state == 2 && fns[w].depth > 0 && (f.deepest == SIZE_MAX || fns[w].depth > fns[f.deepest].depth))
                f.deepest = w;
        }
        f.depth = f.frame + (f.deepest == SIZE_MAX ? 0 : fns[f.deepest].depth);
        f.state = 2;
        path.pop_back();
    }
}

std::string deepestPath(const std::vector<stack_fn_t>& fns, size_t root) {
    std::string out = fns[root].name;
    for (size_t v = fns[root].deepest, steps = 0; v != SIZE_MAX && steps < fns.size(); v = fns[v].deepest, ++steps)
        out += " -> " + fns[v].name;
    return out;
}

// The worst-case depth of the software stack: main's calls, and on top of
// them the deepest interrupt function (entered from a vector).  The map
// gives each frame and the depth, or says what makes it unknown; a known
// depth that the stack cannot hold fails the link.
stack_depth_t stackDepth(linker_t& L, uint32_t mainAddress) {
    stack_depth_t d;
    const size_t errorsBefore = L.errors.size();  // relocate reports them
    std::map<uint32_t, size_t> byAddress;
    std::vector<stack_fn_t> fns = stackGraph(L, &byAddress);
    L.errors.resize(errorsBefore);
    for (const stack_fn_t& f : fns)
        if (f.frame > 0) d.frames.push_back(fmt("frame %s 0x%X", f.name.c_str(), f.frame));
    auto m = byAddress.find(mainAddress);
    if (m == byAddress.end()) return d;
    std::string why;
    stackWalk(fns, m->second, &why);
    uint32_t depth = fns[m->second].depth;
    bool unknown = fns[m->second].unknown;
    std::string path = deepestPath(fns, m->second);
    size_t deepestInterrupt = SIZE_MAX;
    for (uint32_t v : lnk_interruptVectors) {
        auto it = byAddress.find(v);
        if (it == byAddress.end()) continue;
        stackWalk(fns, it->second, &why);
        unknown = unknown || fns[it->second].unknown;
        if (fns[it->second].depth > 0 &&
            (deepestInterrupt == SIZE_MAX || fns[it->second].depth > fns[deepestInterrupt].depth))
            deepestInterrupt = it->second;
    }
    if (deepestInterrupt != SIZE_MAX) {
        depth += fns[deepestInterrupt].depth;
        path += ", then an interrupt: " + deepestPath(fns, deepestInterrupt);
    }
    d.unknown = unknown;
    d.depth = depth;
    d.path = path;
    d.why = why;
    return d;
}

void checkStackDepth(linker_t& L, const stack_depth_t& d) {
    L.stackMap.insert(L.stackMap.end(), d.frames.begin(), d.frames.end());
    if (d.unknown && d.why.empty()) return;  // no main among the functions
    const bool unknown = d.unknown;
    const uint32_t depth = d.depth;
    const std::string& path = d.path;
    const std::string& why = d.why;
    if (!L.stackUsed) {  // no frame records either, so every frame is 0
        L.stackMap.push_back("stackdepth 0x0");
        L.stackMap.push_back("# no code uses the software stack's bytes, so none is reserved");
        return;
    }
    const uint32_t room = L.stackSize > 0 ? L.stackSize - 1 : 0;
    if (unknown) {
        L.usage.depthState = lnk_usage_t::kDepthUnknown;
        L.usage.depthWhy = why;
        L.stackMap.push_back("stackdepth unknown");
        L.stackMap.push_back("# the software stack's depth is unknown (" + why + "); it has " + std::to_string(room) +
                             " bytes for frames");
        return;
    }
    L.usage.depthState = lnk_usage_t::kDepthKnown;
    L.usage.stackDepth = depth;
    L.stackMap.push_back(fmt("stackdepth 0x%X", depth));
    L.stackMap.push_back(
        fmt("# the software stack's worst case is %u of its %u bytes for frames: %s", depth, room, path.c_str()));
    if (depth <= room) return;
    if (L.stackRequest >= 0)
        L.error(fmt("-s %d is too small: the software stack needs %u bytes for frames (%s)", L.stackRequest, depth,
                    path.c_str()));
    else
        L.error(fmt("the software stack needs %u bytes for frames (%s), but only %u are left for it; %s", depth,
                    path.c_str(), room, freePerBank(L).c_str()));
}

// What the placed program takes of each memory, once the image is complete.
void measureUsage(linker_t& L) {
    lnk_usage_t& u = L.usage;
    const uint32_t words = L.model->progWords;
    u.program = {0, words};
    u.pages.assign((words + LNK_PAGE_WORDS - 1) / LNK_PAGE_WORDS, {});
    for (uint32_t w = 0; w < words; ++w) {
        lnk_usage_t::part_t& p = u.pages[w / LNK_PAGE_WORDS];
        ++p.total;
        if (L.image[w] >= 0) ++p.used, ++u.program.used;
    }
    u.banks.clear();
    for (unsigned b = 0; b < L.model->gprBanks; ++b) {
        const uint32_t lo = b * LNK_BANK_SIZE + LNK_BANKED_FIRST, hi = (b + 1) * LNK_BANK_SIZE;
        u.banks.push_back({hi - lo - freeBytes(L, lo, hi), hi - lo});
    }
    const uint32_t shared = LNK_BANKED_FIRST - LNK_UNBANKED_FIRST;
    u.unbanked = {shared - freeBytes(L, LNK_UNBANKED_FIRST, LNK_BANKED_FIRST), shared};
    u.stackAddress = L.stackAddress;
    u.stackSize = L.stackSize;
}

// Runs of data that start-up must fill, merged where they touch in one bank.
void collectRuns(linker_t& L) {
    for (uint32_t si = 0; si < L.secs.size(); ++si) {
        const insec_t& s = L.secs[si];
        if (inProgram(s.kind)) continue;
        for (const piece_t& p : s.pieces) {
            if (s.kind == SCN_IDATA) {
                L.inits.push_back(run_t{p.address, p.length, {piece_t{p.offset, p.length, si}}});
            } else if ((p.address & 0xFF) >= LNK_UNBANKED_FIRST) {  // never a peripheral
                L.clears.push_back(run_t{p.address, p.length, {}});
            }
        }
    }
    // Overlay members share memory: their initial bytes are copied in the
    // order of the command line (the sort keeps it), so the last one wins;
    // a range already cleared is not cleared again.
    auto merge = [](std::vector<run_t>& runs, bool withBytes) {
        std::stable_sort(runs.begin(), runs.end(),
                         [](const run_t& a, const run_t& b) { return a.address < b.address; });
        std::vector<run_t> out;
        for (auto& r : runs) {
            if (r.length == 0) continue;
            if (!out.empty()) {
                run_t& p = out.back();
                if (!withBytes && r.address >= p.address && r.address + r.length <= p.address + p.length) continue;
                if (p.address + p.length == r.address && p.address / LNK_BANK_SIZE == r.address / LNK_BANK_SIZE &&
                    p.length + r.length <= 0xFF) {
                    p.length += r.length;
                    if (withBytes) p.from.insert(p.from.end(), r.from.begin(), r.from.end());
                    continue;
                }
            }
            out.push_back(std::move(r));
        }
        runs = std::move(out);
    };
    merge(L.clears, false);
    merge(L.inits, true);
}

bool placeProgramBlock(linker_t& L, uint32_t len, const std::string& owner, uint32_t* at) {
    if (len == 0) {
        *at = LNK_FIRST_CODE;
        return true;
    }
    if (!L.rom.firstFit(LNK_FIRST_CODE, L.model->progWords, len, LNK_PAGE_WORDS, at)) {
        L.error(fmt("%s (%u words) does not fit in the program memory of %s (%u words)", owner.c_str(), len,
                    getDvsProcName(L.model->proc), L.model->progWords));
        return false;
    }
    L.rom.take(*at, len, owner);
    return true;
}

void put(linker_t& L, uint32_t at, const std::vector<unsigned short>& words) {
    for (size_t i = 0; i < words.size(); ++i) L.image[at + i] = words[i];
}

void placeProgram(linker_t& L, uint32_t* startupAt, uint32_t* tableAt) {
    L.rom.take(LNK_RESET_VECTOR, 1, "the reset vector");
    placeAbsolute(L, true);
    if (!L.errors.empty()) return;
    // The start-up routine first, so that it lands in page 0 for the reset GOTO.
    std::vector<unsigned short> probe = startup(L, 0, 0, 0);
    if (!placeProgramBlock(L, static_cast<uint32_t>(probe.size()), "the start-up routine", startupAt)) return;
    if (*startupAt >= LNK_PAGE_WORDS) L.error("the start-up routine is not in the first page");
    L.mapSections.push_back(map_section_t{".startup", SCN_CODE, *startupAt, static_cast<uint32_t>(probe.size()), {}});
    uint32_t tableWords = 0;
    for (auto& r : L.inits) {
        r.tableWord = tableWords;
        tableWords += (r.length + 1) / 2;
    }
    if (tableWords != 0) {
        if (!placeProgramBlock(L, tableWords, "the initial-data table", tableAt)) return;
        L.mapSections.push_back(map_section_t{".inittab", SCN_ROMDATA, *tableAt, tableWords, {}});
    }
    if (!L.standins.empty()) {
        uint32_t at;
        uint32_t n = static_cast<uint32_t>(L.standins.size());
        if (!placeProgramBlock(L, n, "the math routine stand-ins", &at)) return;
        L.mapSections.push_back(map_section_t{".standins", SCN_CODE, at, n, {}});
        for (uint32_t i = 0; i < n; ++i) {
            L.standins[i].second = at + i;
            L.globals[L.standins[i].first] = global_t{SP_PROGRAM, at + i, 1, "tavlink"};
            L.mapSymbols.push_back(map_symbol_t{L.standins[i].first, SP_PROGRAM, at + i, 1, ".standins"});
        }
    }
    for (auto& s : L.secs) {
        if (!inProgram(s.kind) || s.abs) continue;
        uint32_t at;
        if (!placeProgramBlock(L, s.units, ownerOf(L, s), &at)) continue;
        s.pieces.push_back(piece_t{0, s.units, at});
    }
}

// Gives every defined global its address, and lists the objects' symbols.
void finishSymbols(linker_t& L) {
    for (const auto& o : L.objs) {
        if (o.section.size() != o.c->cFileHdr.f_nscns) continue;
        // Sizes: up to the next symbol of the same section, or its end.
        forSymbols(o.c, [&](uint32_t, const syment& e) {
            if (e.n_scnum <= 0 || (e.n_sclass != C_EXT && e.n_sclass != C_STAT)) return;
            int si = o.section[e.n_scnum - 1];
            if (si < 0) return;
            const insec_t& s = L.secs[si];
            if (!placed(s) || e.n_value < s.paddr || e.n_value - s.paddr > s.units) return;
            uint32_t off = e.n_value - s.paddr;
            const auto& offs = o.offsets[e.n_scnum - 1];
            auto next = std::upper_bound(offs.begin(), offs.end(), off);
            uint32_t size = (next == offs.end() ? s.units : *next) - off;
            space_t sp = inProgram(s.kind) ? SP_PROGRAM : SP_DATA;
            std::string name = coff_getSymbolName(o.c, &e);
            uint32_t addr = sectionAddress(s, off);
            if (e.n_sclass == C_EXT) {
                auto it = L.globals.find(name);
                if (it != L.globals.end() && it->second.origin == o.path) {
                    it->second.address = addr;
                    it->second.size = size;
                }
            }
            L.mapSymbols.push_back(map_symbol_t{name, sp, addr, size, s.name});
        });
    }
    for (const auto& s : L.secs)
        if (placed(s))
            L.mapSections.push_back(map_section_t{s.name, s.kind, s.pieces[0].address, s.units,
                                                  s.pieces.size() > 1 ? s.pieces : std::vector<piece_t>{}});
}

// ---------------------------------------------------------------- files
//
// The image and the map are each written to a new file that only this run
// can have made (created exclusively, under an unpredictable name, in the
// directory of the file it becomes, so that the rename is atomic), and
// renamed over their names once both are complete.  Only a regular file is
// ever replaced or removed: a name that holds anything else (a device such
// as /dev/null, a directory, a pipe, a symbolic link) is refused and left as
// it is.

// The temporaries being written, for lnk_removeTemporaries: a signal
// handler reads them, so they are plain arrays set before they are used.
enum { kTempSlots = 2 };
char gTempPath[kTempSlots][PATH_MAX];
volatile sig_atomic_t gTempUsed[kTempSlots];

// What a name holds when it is not a regular file, for messages.
const char* fileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// An output file as the command line names it.
struct output_t {
    const char* what;  // "image" or "map"
    std::string path;
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

// Looks at an output's name: nothing there, or a regular file (which the
// link replaces).  Anything else is refused.
bool checkOutput(output_t* o, std::string* why) {
    struct stat st;
    if (lstat(o->path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        *why = o->path + ": cannot write the " + o->what + " there: " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = fmt("%s: is %s: tavlink writes the %s only as a regular file, and replaces nothing else",
                   o->path.c_str(), fileKind(st.st_mode), o->what);
        return false;
    }
    o->exists = true;
    o->dev = st.st_dev;
    o->ino = st.st_ino;
    return true;
}

// Whether two outputs are one file: the same existing file (hard links
// included), or, for names not made yet, the same place.
bool sameOutput(const output_t& a, const output_t& b) {
    if (a.exists || b.exists) return a.exists && b.exists && a.dev == b.dev && a.ino == b.ino;
    // Absolute first: weakly_canonical leaves a relative name whose first
    // part does not exist relative (x.hex), but not ./x.hex.
    auto place = [](const std::string& p, std::error_code& ec) {
        const auto abs = std::filesystem::absolute(p, ec);
        return ec ? abs : std::filesystem::weakly_canonical(abs, ec).lexically_normal();
    };
    std::error_code ea, eb;
    const auto ca = place(a.path, ea), cb = place(b.path, eb);
    return ea || eb ? a.path == b.path : ca == cb;
}

// Removes a file only when its name still leads to the regular file seen.
void removeIfSame(const std::string& path, dev_t dev, ino_t ino) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == dev && st.st_ino == ino)
        unlink(path.c_str());
}

// A new file beside its target, removed unless it is renamed over it.
class temp_file_t {
public:
    explicit temp_file_t(int slot) : slot_(slot) {}
    temp_file_t(const temp_file_t&) = delete;
    temp_file_t& operator=(const temp_file_t&) = delete;
    ~temp_file_t() { discard(); }

    FILE* file() const { return f_; }

    // Creates it in target's directory, named after target with a random
    // suffix; nothing that exists is opened (O_CREAT | O_EXCL).
    bool create(const std::string& target, std::string* err) {
        const size_t slash = target.find_last_of('/');
        const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        if (base.size() > 200) base.resize(200);  // room for the suffix within a name's limit
        path_ = dir + base + ".XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            const int e = errno;
            path_.clear();
            *err = target + ": cannot create a file in " + (dir.empty() ? std::string(".") : dir) + ": " +
                   std::strerror(e);
            return false;
        }
        if (path_.size() < PATH_MAX) {
            std::memcpy(gTempPath[slot_], path_.c_str(), path_.size() + 1);
            gTempUsed[slot_] = 1;
        }
        // mkstemp makes the file private; the outputs get the usual permissions.
        const mode_t mask = umask(0);
        umask(mask);
        f_ = fchmod(fd, 0666 & ~mask) == 0 ? fdopen(fd, "w") : nullptr;
        if (f_ == nullptr) {
            const int e = errno;
            close(fd);
            discard();
            *err = target + ": cannot write: " + std::strerror(e);
            return false;
        }
        return true;
    }

    // Completes the writing: false (with the reason) when any write, the
    // flush or the close failed.
    bool finish(const std::string& target, std::string* err) {
        errno = 0;
        bool ok = std::fflush(f_) == 0 && std::ferror(f_) == 0;
        int e = errno;
        struct stat st;
        if (ok && fstat(fileno(f_), &st) == 0) {
            dev_ = st.st_dev;
            ino_ = st.st_ino;
        }
        if (std::fclose(f_) != 0 && ok) {
            ok = false;
            e = errno;
        }
        f_ = nullptr;
        if (!ok) *err = target + ": cannot write: " + (e != 0 ? std::strerror(e) : "write error");
        return ok;
    }

    // Renames the finished file over target.
    bool commit(const std::string& target, std::string* err) {
        if (std::rename(path_.c_str(), target.c_str()) != 0) {
            *err = target + ": cannot write: " + std::strerror(errno);
            return false;
        }
        path_.clear();
        gTempUsed[slot_] = 0;
        committed_ = true;
        return true;
    }

    // Removes the committed file again (when the other output failed).
    void uncommit(const std::string& target) {
        if (committed_) removeIfSame(target, dev_, ino_);
        committed_ = false;
    }

    void discard() {
        if (f_ != nullptr) std::fclose(f_);
        f_ = nullptr;
        if (!path_.empty()) unlink(path_.c_str());
        path_.clear();
        gTempUsed[slot_] = 0;
    }

private:
    int slot_;
    std::string path_;
    FILE* f_ = nullptr;
    bool committed_ = false;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

}  // namespace

std::string lnk_usageText(const lnk_usage_t& u) {
    auto part = [](const lnk_usage_t::part_t& p, const char* unit) {
        return fmt("%u of %u %s used, %u free", p.used, p.total, unit, p.total - p.used);
    };
    std::string out = "memory program: " + part(u.program, "words") + "\n";
    if (u.pages.size() > 1)
        for (size_t i = 0; i < u.pages.size(); ++i) {
            const uint32_t first = static_cast<uint32_t>(i) * LNK_PAGE_WORDS;
            out += fmt("memory program page %zu (0x%04X..0x%04X): ", i, first, first + u.pages[i].total - 1) +
                   part(u.pages[i], "words") + "\n";
        }
    lnk_usage_t::part_t all = u.unbanked;
    const uint32_t stackBank = u.stackAddress / LNK_BANK_SIZE;
    for (size_t b = 0; b < u.banks.size(); ++b) {
        out += fmt("memory data bank %zu: ", b) + part(u.banks[b], "bytes");
        if (u.stackSize > 0 && b == stackBank) out += fmt(" (the software stack takes %u)", u.stackSize);
        out += "\n";
        all.used += u.banks[b].used;
        all.total += u.banks[b].total;
    }
    out += "memory data unbanked: " + part(u.unbanked, "bytes") + "\n";
    out += "memory data: " + part(all, "bytes") + "\n";
    if (u.stackSize == 0) return out + "memory stack: none\n";
    out += fmt("memory stack: %u bytes at 0x%03X in bank %u, its pointer and %u for frames; ", u.stackSize,
               u.stackAddress, stackBank, u.stackSize - 1);
    switch (u.depthState) {
    case lnk_usage_t::kDepthKnown: out += fmt("worst case %u bytes\n", u.stackDepth); break;
    case lnk_usage_t::kDepthUnknown: out += "worst case unknown (" + u.depthWhy + ")\n"; break;
    case lnk_usage_t::kDepthNone: out += "worst case not computed (main is not known as a function)\n"; break;
    }
    return out;
}

void lnk_removeTemporaries() {
    for (int i = 0; i < kTempSlots; ++i)
        if (gTempUsed[i]) unlink(gTempPath[i]);
}

const uint32_t lnk_interruptVectors[4] = {0x0008, 0x0010, 0x0018, 0x0020};

const lnk_model_t* lnk_model(proc_type_t proc) { return getProcModel(proc); }

std::string lnk_defaultMapPath(const std::string& image) {
    size_t slash = image.find_last_of('/');
    size_t dot = image.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return image + ".map";
    return image.substr(0, dot) + ".map";
}

bool lnk_link(const lnk_options_t& options, std::string* error, lnk_usage_t* usage) {
    const std::string mapPath = options.map.empty() ? lnk_defaultMapPath(options.output) : options.map;
    auto fail = [&](const std::vector<std::string>& msgs) {
        std::string all;
        for (const auto& m : msgs) all += printable(m) + "\n";
        if (error != nullptr) *error = all;
        return false;
    };
    if (options.output.empty()) return fail({"no output file named"});
    if (options.inputs.empty()) return fail({"no object files"});
    // The names are checked before anything is touched: a refused command
    // line leaves every file as it was.
    output_t image{"image", options.output}, map{"map", mapPath};
    std::string why;
    if (!checkOutput(&image, &why) || !checkOutput(&map, &why)) return fail({why});
    if (sameOutput(image, map))
        return fail({image.path == map.path
                         ? image.path + ": is named as both the image and the map"
                         : image.path + " and " + map.path + ": the image and the map are the same file"});
    // An input is compared with the outputs by identity, not by spelling
    // (./m.o is m.o, and so is a hard link to it).
    for (const auto& in : options.inputs) {
        struct stat st;
        if (stat(in.c_str(), &st) != 0) continue;  // reading it reports why
        for (const output_t* o : {&image, &map})
            if (o->exists && st.st_dev == o->dev && st.st_ino == o->ino)
                return fail({in + ": is also the " + o->what + " " + o->path + ", which the link would replace"});
    }
    // A failed link must not leave an earlier run's image for the next tool.
    for (const output_t* o : {&image, &map})
        if (o->exists) removeIfSame(o->path, o->dev, o->ino);

    linker_t L;
    L.model = lnk_model(options.proc);
    if (L.model == nullptr) return fail({"not a processor of the ZK16 family"});
    L.image.assign(L.model->progWords, -1);
    L.rom.init(L.model->progWords);
    L.ram.init(L.dataEnd());
    L.stackRequest = options.stackSize;

    readObjects(L, lnk_gatherInputs(options.inputs, options.libraries, &L.errors));
    if (!L.errors.empty()) return fail(L.errors);
    collectDefinitions(L);
    if (!L.errors.empty()) return fail(L.errors);

    reserveRegisters(L);
    placeAbsolute(L, false);
    if (!L.errors.empty()) return fail(L.errors);
    defineLinkerSymbols(L);
    auto mainIt = L.globals.find("main");
    if (mainIt == L.globals.end())
        L.error("no definition of 'main'");
    else if (mainIt->second.space != SP_PROGRAM)
        L.error("'main' is not a function (defined in " + mainIt->second.origin + ")");
    if (!L.errors.empty()) return fail(L.errors);
    placeBanked(L, options.banks);
    if (!L.errors.empty()) return fail(L.errors);
    placeRecordedBanks(L);
    if (!L.errors.empty()) return fail(L.errors);
    placeData(L);
    if (!L.errors.empty()) return fail(L.errors);
    // The stack's size follows from its depth, which needs the code
    // placed; the code's placement needs only to know whether there is one.
    L.stackUsed = usesStack(L);
    collectRuns(L);
    if (!L.errors.empty()) return fail(L.errors);
    uint32_t startupAt = 0, tableAt = 0;
    placeProgram(L, &startupAt, &tableAt);
    if (!L.errors.empty()) return fail(L.errors);

    finishSymbols(L);
    mainIt = L.globals.find("main");
    const stack_depth_t depth = stackDepth(L, static_cast<uint32_t>(mainIt->second.address));
    placeStack(L, depth);
    if (!L.errors.empty()) return fail(L.errors);
    relocate(L);
    if (!L.errors.empty()) return fail(L.errors);
    checkStackDepth(L, depth);
    if (!L.errors.empty()) return fail(L.errors);

    // Program image: vectors, start-up, table, stand-ins, sections.
    L.image[LNK_RESET_VECTOR] = enc(GOTO, startupAt & 0x1FFF);
    for (uint32_t v : lnk_interruptVectors)
        if (v < L.model->progWords && L.rom.overlap(v, 1) == nullptr) L.image[v] = enc(RETFIE);
    put(L, startupAt, startup(L, startupAt, tableAt, mainIt->second.address));
    for (const auto& r : L.inits) {
        std::vector<uint8_t> bytes;
        for (const piece_t& f : r.from) {
            const auto& src = L.secs[f.address].bytes;
            bytes.insert(bytes.end(), src.begin() + f.offset, src.begin() + f.offset + f.length);
        }
        bytes.push_back(0);  // pads an odd run to a whole word
        for (uint32_t i = 0; i < r.length; i += 2)
            L.image[tableAt + r.tableWord + i / 2] = bytes[i] | (bytes[i + 1] << 8);
    }
    for (const auto& s : L.standins) L.image[s.second] = enc(RETURN);
    for (const auto& s : L.secs) {
        if (!inProgram(s.kind) || !placed(s)) continue;
        for (uint32_t i = 0; i < s.units; ++i)
            L.image[s.pieces[0].address + i] = s.bytes[2 * i] | (s.bytes[2 * i + 1] << 8);
    }

    measureUsage(L);
    std::sort(L.mapSections.begin(), L.mapSections.end(), [](const map_section_t& a, const map_section_t& b) {
        return inProgram(a.kind) != inProgram(b.kind) ? inProgram(a.kind) : a.start < b.start;
    });
    // Both files are complete before either takes its name; the map first,
    // so that an image is never without its map.
    std::string err;
    temp_file_t tmpImage(0), tmpMap(1);
    if (!tmpImage.create(options.output, &err) || !tmpMap.create(mapPath, &err)) return fail({err});
    writeHex(L.image, tmpImage.file());
    writeMap(L, tmpMap.file(), options.output);
    if (!tmpImage.finish(options.output, &err) || !tmpMap.finish(mapPath, &err) || !tmpMap.commit(mapPath, &err))
        return fail({err});
    if (!tmpImage.commit(options.output, &err)) {
        tmpMap.uncommit(mapPath);
        return fail({err});
    }
    if (usage != nullptr) *usage = L.usage;
    return true;
}

std::vector<lnk_run_t> lnk_bankRuns(const std::vector<uint32_t>& offsets, uint32_t units) {
    std::vector<lnk_run_t> runs;
    uint32_t runStart = 0;
    for (size_t k = 0; k < offsets.size(); ++k) {
        const uint32_t start = offsets[k];
        if (start >= units) break;
        const uint32_t end = k + 1 < offsets.size() ? std::min(offsets[k + 1], units) : units;
        if (zk16StartsBankRun(runStart, start, end)) {
            runs.push_back(lnk_run_t{runStart, start - runStart});
            runStart = start;
        }
    }
    if (units > runStart) runs.push_back(lnk_run_t{runStart, units - runStart});
    return runs;
}
