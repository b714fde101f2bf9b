// The object image, its layout pass and the writer.
#include "object/coffutil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <vector>

namespace {

// Prints to stdout, not stderr; callers still report failure through their return value.
void _out_of_memory() { std::printf("Out of memory. \n"); }

// memcpy reads 4 bytes at any alignment, in the host's byte order.
uint32_t _get32(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void _put32(void* p, uint32_t v) { std::memcpy(p, &v, 4); }

bool _is_udata(const scnhdr* h) { return getScnType(h) == SCN_UDATA; }

// Extracts the 2-bit derived-type field of `level`: level 0 sits at N_BTSHFT, right above the
// basic type, and each further level N_TSHIFT bits higher.
unsigned _derived(uint16_t type, unsigned level) { return (type >> (N_BTSHFT + N_TSHIFT * level)) & 3u; }

// Compares the in-place name with two candidates; the copy adds the NUL that an 8-character name
// lacks.
bool _name_is(const syment* n, const char* a, const char* b) {
    if (n->_n_n._n_zeroes == 0) return false;  // a string-table name is never this short
    char name[9];
    std::memcpy(name, n->_n_name, 8);
    name[8] = '\0';
    return std::strcmp(name, a) == 0 || std::strcmp(name, b) == 0;
}

// Writes one block; on a short write reports it with `what` and closes the file.
bool _write_block(FILE* f, const char* file, const void* data, size_t size, const char* what) {
    if (size == 0) return true;
    if (data != nullptr && std::fwrite(data, 1, size, f) == size) return true;
    std::printf("File '%s' could not write COFF %s. \n", file, what);
    std::fclose(f);
    return false;
}

// A section's block: from the image's array, or from `fill` when the image
// leaves the array out.
bool _write_section_block(FILE* f, const char* file, const void* data, size_t size, const char* what, unsigned index,
                          coff_block_t kind, coff_block_writer_t fill, void* ctx) {
    // The image's array wins; fill is called only for a missing array with a nonzero size and a
    // supplied callback, and its return decides success.
    if (size == 0 || data != nullptr || fill == nullptr) return _write_block(f, file, data, size, what);
    if (fill(f, index, kind, size, ctx)) return true;
    std::printf("File '%s' could not write COFF %s. \n", file, what);
    std::fclose(f);
    return false;
}

}  // namespace

// Zeroed, so every pointer is null and every count 0 until set.
coff_t* coff_create() {
    coff_t* c = static_cast<coff_t*>(std::calloc(1, sizeof(coff_t)));
    if (c == nullptr) _out_of_memory();
    return c;
}

bool coff_setFileName(coff_t* c, const char* name) {
    // The new name is copied before the old is freed, so a failure keeps the old name.
    char* copy = strdup(name);
    if (copy == nullptr) {
        _out_of_memory();
        return false;
    }
    std::free(c->cFileName);
    c->cFileName = copy;
    return true;
}

void coff_free_section(section_t* s) {
    if (s == nullptr) return;
    std::free(s->cReloc);
    std::free(s->cLine);
    std::free(s->cRawData);
    // Nulling the pointers makes a second call harmless.
    s->cReloc = nullptr;
    s->cLine = nullptr;
    s->cRawData = nullptr;
}

void coff_free(coff_t* c) {
    if (c == nullptr) return;
    // Only f_nscns sections are released, so the count must match the length of cSection.
    if (c->cSection != nullptr)
        for (unsigned i = 0; i < c->cFileHdr.f_nscns; ++i) coff_free_section(&c->cSection[i]);
    std::free(c->cSection);
    std::free(c->cSymbol);
    std::free(c->cString);
    std::free(c->cFileName);
    std::free(c);
}

// ---- section flags ----

void setScnFlags(scnhdr* h, section_type_t t, bool isAbs, bool isShared, bool isOverlay, bool isAccess) {
    // All earlier flags are cleared; the type and the four options are the only bits kept.
    h->s_flags = 0;
    switch (t) {
    case SCN_CODE: h->s_flags |= STYP_TEXT; break;
    case SCN_IDATA: h->s_flags |= STYP_DATA; break;
    case SCN_UDATA: h->s_flags |= STYP_BSS; break;
    case SCN_ROMDATA: h->s_flags |= STYP_DATA_ROM; break;
    case SCN_UNKNOWN: break;
    }
    if (isAbs) h->s_flags |= STYP_ABS;
    if (isShared) h->s_flags |= STYP_SHARED;
    if (isOverlay) h->s_flags |= STYP_OVERLAY;
    if (isAccess) h->s_flags |= STYP_ACCESS;
}

section_type_t getScnType(const scnhdr* h) {
    // The tests run in this order, so a header with both STYP_TEXT and STYP_DATA set reads as
    // code.
    if (h->s_flags & STYP_TEXT) return SCN_CODE;
    if (h->s_flags & STYP_DATA) return SCN_IDATA;
    if (h->s_flags & STYP_BSS) return SCN_UDATA;
    if (h->s_flags & STYP_DATA_ROM) return SCN_ROMDATA;
    return SCN_UNKNOWN;
}

bool isScnAbs(const scnhdr* h) { return (h->s_flags & STYP_ABS) != 0; }
bool isScnShared(const scnhdr* h) { return (h->s_flags & STYP_SHARED) != 0; }
bool isScnOverlay(const scnhdr* h) { return (h->s_flags & STYP_OVERLAY) != 0; }
bool isScnAccess(const scnhdr* h) { return (h->s_flags & STYP_ACCESS) != 0; }

// These file-header flags mark something removed, so each test returns true when its bit is clear.
bool coff_hasRelocation(const coff_t* c) { return (c->cFileHdr.f_flags & F_RELFLG) == 0; }
bool coff_hasLineNumbers(const coff_t* c) { return (c->cFileHdr.f_flags & F_LNNO) == 0; }
bool coff_hasLocalSymbols(const coff_t* c) { return (c->cFileHdr.f_flags & F_LSYMS) == 0; }

// ---- symbol tests ----

bool coff_isFcn(const syment* n) { return _derived(n->n_type, 0) == DT_FCN; }

// Any level counts, unlike coff_isFcn, which looks only at level 0.
bool coff_isAry(const syment* n) {
    for (unsigned level = 0; level < N_DERIVED_LEVELS; ++level)
        if (_derived(n->n_type, level) == DT_ARY) return true;
    return false;
}

bool coff_isTag(const syment* n) { return n->n_sclass == C_STRTAG || n->n_sclass == C_UNTAG || n->n_sclass == C_ENTAG; }

bool coff_isVar(const syment* n) {
    // The low 4 bits hold the basic type.
    unsigned basic = n->n_type & 0xFu;
    return basic == T_STRUCT || basic == T_UNION || basic == T_ENUM;
}

bool coff_isScn(const syment* n) { return n->n_sclass == C_SECTION; }

// The first matching test decides: C_FILE and C_EOS by storage class first, then an array at any
// derived level, taken as ARR_AUX even when level 0 marks a function, then the block names before
// tags and struct-typed variables.
aux_kind_t coff_hasAux(const syment* n) {
    if (n->n_numaux == 0) return NO_AUX;
    if (n->n_sclass == C_FILE) return FILE_AUX;
    if (n->n_sclass == C_EOS) return EOS_AUX;
    if (coff_isAry(n)) return ARR_AUX;
    if (coff_isFcn(n)) return FCN_AUX;
    if (_name_is(n, ".bf", ".bb")) return BOBF_AUX;
    if (_name_is(n, ".ef", ".eb")) return EOBF_AUX;
    if (coff_isTag(n)) return TAG_AUX;
    if (coff_isVar(n)) return VAR_AUX;
    if (coff_isScn(n)) return SCN_AUX;
    return NO_AUX;
}

// ---- names and the string table ----

bool coff_symbolNameFits(const char* name) { return std::strlen(name) <= 7; }
// Symbol names of up to 7 characters and section names of up to 6 are stored in place; longer ones
// go to the string table.
bool coff_sectionNameFits(const char* name) { return std::strlen(name) <= 6; }

void coff_setSymbolNameInPlace(syment* e, const char* name) {
    std::memset(e->_n_name, 0, sizeof e->_n_name);
    // At most 7 bytes are copied, so the 8th stays NUL; a longer name is cut to 7.
    std::memcpy(e->_n_name, name, std::strlen(name) < 8 ? std::strlen(name) : 7);
    // For an empty name the second byte is set to 1, so the leading word is not zero and the entry
    // is not taken as a string-table reference.
    if (name[0] == '\0') e->_n_name[1] = 1;
}

void coff_setSectionNameInPlace(scnhdr* h, const char* name) {
    std::memset(h->_s_name, 0, sizeof h->_s_name);
    // Up to 8 bytes, so an 8-character name has no NUL; _name_at reads it with strnlen bounded by
    // 8.
    std::memcpy(h->_s_name, name, std::strlen(name) < 8 ? std::strlen(name) : 8);
}

void coff_setSymbolNameOffset(syment* e, uint32_t offset) {
    e->_n_n._n_zeroes = 0;
    e->_n_n._n_offset = offset;
}

void coff_setSectionNameOffset(scnhdr* h, uint32_t offset) {
    h->_s_s._s_zeroes = 0;
    h->_s_s._s_offset = offset;
}

// A null table reads as length 0; otherwise the first 4 bytes hold the length, which counts the
// word itself.
uint32_t coff_stringTableLength(const coff_t* c) { return c->cString == nullptr ? 0 : _get32(c->cString); }

// Appends `s` with its NUL at the current end and returns its offset. Example: on an empty image,
// adding "longname" starts at 4, grows the table to 13 bytes and returns 4. A result of 0 marks
// failure, as no string starts below 4.
uint32_t coff_addString(coff_t* c, const char* s) {
    uint32_t length = coff_stringTableLength(c);
    if (length < 4) length = 4;
    size_t n = std::strlen(s) + 1;
    // Keeps the new length within 32 bits.
    if (n > UINT32_MAX - length) {
        _out_of_memory();
        return 0;
    }
    char* grown = static_cast<char*>(std::realloc(c->cString, length + n));
    if (grown == nullptr) {
        _out_of_memory();
        return 0;
    }
    c->cString = grown;
    std::memcpy(grown + length, s, n);
    // The length word is rewritten after every append, including the first, when realloc has left
    // it unset.
    _put32(grown, static_cast<uint32_t>(length + n));
    return length;
}

bool coff_setSymbolName(coff_t* c, syment* e, const char* name) {
    if (coff_symbolNameFits(name)) {
        coff_setSymbolNameInPlace(e, name);
        return true;
    }
    uint32_t offset = coff_addString(c, name);
    // Offset 0 means the append failed; the entry's name is left as it was.
    if (offset == 0) return false;
    coff_setSymbolNameOffset(e, offset);
    return true;
}

bool coff_setSectionName(coff_t* c, scnhdr* h, const char* name) {
    if (coff_sectionNameFits(name)) {
        coff_setSectionNameInPlace(h, name);
        return true;
    }
    uint32_t offset = coff_addString(c, name);
    if (offset == 0) return false;
    coff_setSectionNameOffset(h, offset);
    return true;
}

const char* coff_getString(const coff_t* c, uint32_t offset) {
    uint32_t length = coff_stringTableLength(c);
    // Example: with length 13, offset 4 is accepted only if a NUL falls among bytes 4 to 12;
    // offsets 0 to 3 are the length word.
    if (offset < 4 || offset >= length) return nullptr;
    if (std::memchr(c->cString + offset, '\0', length - offset) == nullptr) return nullptr;
    return c->cString + offset;
}

namespace {

// A nonzero `zeroes` word means the name is stored in place, up to 8 bytes; otherwise `offset`
// indexes the string table, and an offset coff_getString rejects becomes readable text instead of
// a failure.
std::string _name_at(const coff_t* c, const char* place, uint32_t zeroes, uint32_t offset) {
    if (zeroes != 0) return std::string(place, strnlen(place, 8));
    const char* s = coff_getString(c, offset);
    if (s == nullptr) return "<bad string offset " + std::to_string(offset) + ">";
    return s;
}

}  // namespace

std::string coff_getSymbolName(const coff_t* c, const syment* e) {
    return _name_at(c, e->_n_name, e->_n_n._n_zeroes, e->_n_n._n_offset);
}

std::string coff_getSectionName(const coff_t* c, const scnhdr* h) {
    return _name_at(c, h->_s_name, h->_s_s._s_zeroes, h->_s_s._s_offset);
}

// ---- layout ----

void coff_preWrite(coff_t* c) {
    filehdr* fh = &c->cFileHdr;
    unsigned n = fh->f_nscns;
    uint32_t raw = FILHSZ + OPTHSZ + SCNHSZ * n;
    uint32_t rawTotal = 0, relTotal = 0, lineTotal = 0;
    for (unsigned i = 0; i < n; ++i) {
        const scnhdr* h = &c->cSection[i].cScnHdr;
        if (!_is_udata(h)) rawTotal += h->s_size;
        relTotal += RELSZ * h->s_nreloc;
        lineTotal += LINESZ * h->s_nlnno;
    }
    uint32_t rel = raw + rawTotal;
    uint32_t line = rel + relTotal;
    uint32_t sym = line + lineTotal;

    fh->f_timdat = static_cast<uint32_t>(std::time(nullptr));
    // No symbols gives pointer 0, which the reader treats as absent.
    fh->f_symptr = fh->f_nsyms == 0 ? 0 : sym;
    fh->f_opthdr = OPTHSZ;

    for (unsigned i = 0; i < n; ++i) {
        scnhdr* h = &c->cSection[i].cScnHdr;
        bool udata = _is_udata(h);
        // Pointer 0 for BSS or empty sections matches the reader's rule that 0 means absent and
        // the writer's skipping of such blocks.
        h->s_scnptr = (udata || h->s_size == 0) ? 0 : raw;
        if (!udata) raw += h->s_size;
        h->s_relptr = h->s_nreloc == 0 ? 0 : rel;
        rel += RELSZ * h->s_nreloc;
        h->s_lnnoptr = h->s_nlnno == 0 ? 0 : line;
        line += LINESZ * h->s_nlnno;
    }

    // Runs after the line pointers are set, since the function pointers are computed from
    // s_lnnoptr.
    coff_fixupAuxFcns(c);
    fh->f_magic = COFF_MAGIC;
}

// For each function symbol with an auxiliary entry, points x_lnnoptr at the first line-number
// entry whose l_fcnndx is that symbol's index, in the section the symbol names.
void coff_fixupAuxFcns(coff_t* c) {
    uint32_t nsyms = c->cSymbol == nullptr ? 0 : c->cFileHdr.f_nsyms;
    // Per section, the first line entry of each function, found in one pass
    // over its lines when a function of the section first asks.
    std::vector<std::unordered_map<uint32_t, unsigned>> first(c->cFileHdr.f_nscns);
    std::vector<bool> indexed(c->cFileHdr.f_nscns, false);
    for (uint32_t i = 0; i < nsyms; i += 1u + c->cSymbol[i].n_numaux) {
        const syment* s = &c->cSymbol[i];
        // A function whose auxiliary entry would lie past the table, or whose
        // section number names no section, has nothing to link.
        if (coff_hasAux(s) != FCN_AUX || i + 1 >= nsyms) continue;
        if (s->n_scnum < 1 || s->n_scnum > c->cFileHdr.f_nscns) continue;
        const section_t* scn = &c->cSection[s->n_scnum - 1];
        if (scn->cLine == nullptr) continue;
        const unsigned j = static_cast<unsigned>(s->n_scnum - 1);
        if (!indexed[j]) {
            indexed[j] = true;
            // Walking backwards lets the lowest position win. Example: l_fcnndx values 5, 5, 9
            // give 5 at entry 0 and 9 at entry 2.
            for (unsigned k = scn->cScnHdr.s_nlnno; k-- > 0;) first[j][scn->cLine[k].l_fcnndx] = k;
        }
        auto at = first[j].find(i);
        // A function with no line entries keeps its previous pointer.
        if (at != first[j].end()) c->cSymbol[i + 1].x_fcn.x_lnnoptr = scn->cScnHdr.s_lnnoptr + LINESZ * at->second;
    }
}

// ---- writing ----

bool coff_write(coff_t* c) { return coff_writeWith(c, nullptr, nullptr); }

// Writes the blocks back to back with no seeking, so the pointers from coff_preWrite must match
// this order. The optional header is always written as OPTHSZ bytes, whatever f_opthdr says.
bool coff_writeWith(coff_t* c, coff_block_writer_t fill, void* ctx) {
    const char* name = c->cFileName != nullptr ? c->cFileName : "";
    FILE* f = std::fopen(name, "wb");
    if (f == nullptr) return false;
    // Unbuffered, so that a failure is seen by the write of the block that
    // caused it rather than later at close.
    std::setvbuf(f, nullptr, _IONBF, 0);

    const filehdr* fh = &c->cFileHdr;
    unsigned n = fh->f_nscns;
    // Each failed block has already closed f, so returning is all that is left.
    if (!_write_block(f, name, fh, FILHSZ, "file header")) return false;
    if (!_write_block(f, name, &c->cOptHdr, OPTHSZ, "optional file header")) return false;
    for (unsigned i = 0; i < n; ++i)
        if (!_write_block(f, name, &c->cSection[i].cScnHdr, SCNHSZ, "section header")) return false;
    for (unsigned i = 0; i < n; ++i) {
        const section_t* s = &c->cSection[i];
        // Sections with pointer 0, such as BSS, have no bytes in the file and are skipped.
        if (s->cScnHdr.s_scnptr != 0 && s->cScnHdr.s_size != 0 &&
            !_write_section_block(f, name, s->cRawData, s->cScnHdr.s_size, "raw data", i, COFF_RAW_DATA, fill, ctx))
            return false;
    }
    for (unsigned i = 0; i < n; ++i) {
        const section_t* s = &c->cSection[i];
        if (!_write_section_block(f, name, s->cReloc, size_t{RELSZ} * s->cScnHdr.s_nreloc, "relocation entries", i,
                                  COFF_RELOCATIONS, fill, ctx))
            return false;
    }
    for (unsigned i = 0; i < n; ++i) {
        const section_t* s = &c->cSection[i];
        if (!_write_section_block(f, name, s->cLine, size_t{LINESZ} * s->cScnHdr.s_nlnno, "line numbers", i,
                                  COFF_LINE_NUMBERS, fill, ctx))
            return false;
    }
    if (!_write_block(f, name, c->cSymbol, size_t{SYMESZ} * fh->f_nsyms, "symbol table")) return false;
    // The table's length word is also its byte count; a null table writes nothing.
    if (!_write_block(f, name, c->cString, coff_stringTableLength(c), "string table")) return false;
    // Closing can still fail; that result is reported too.
    if (std::fclose(f) != 0) {
        std::printf("File '%s' could not be closed. \n", name);
        return false;
    }
    return true;
}
