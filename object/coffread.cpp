// Reading an object file back into an image, trusting nothing in it.
#include "object/coffread.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Carries the first failure out of the checks below.
struct reader_t {
    // The whole file in memory; every offset taken from it is tested against `size` through
    // _inside before any byte is copied.
    const uint8_t* data;
    uint64_t size;
    coff_t* c;
    std::string* error;
    // Filled by _index_symbols and read by _check_index, so the index pass must run before any
    // check of a symbol index.
    std::vector<bool> isMain;  // which symbol-table entries are symbols, not auxiliary entries
};

// The format attribute lets the compiler check each call's arguments against its format string.
bool _fail(reader_t* r, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Formats the message into a 512-byte buffer, cutting longer ones short, stores it when an error
// string was given, and returns false so a check can end with `return _fail(...)`. The read chain
// stops at the first false, so the stored text names the first failure.
bool _fail(reader_t* r, const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (r->error != nullptr) *r->error = buf;
    return false;
}

// Widens a 64-bit count to the type %llu expects, whatever type uint64_t is on the platform.
unsigned long long _ull(uint64_t v) { return static_cast<unsigned long long>(v); }

// True when [offset, offset + length) lies inside the file.
bool _inside(const reader_t* r, uint64_t offset, uint64_t length) {
    // Subtracting instead of adding keeps the test free of overflow: with size 100, offset 90 and
    // length 20, 20 <= 10 fails, and an offset past the end fails before the subtraction could
    // wrap.
    return offset <= r->size && length <= r->size - offset;
}

// Allocates a zeroed array of `count` records; a failure is reported as such.
template <typename T>
bool _alloc(reader_t* r, T** out, uint64_t count, const char* what) {
    *out = nullptr;
    // An empty area leaves the pointer null, which the image's users treat as no records.
    if (count == 0) return true;
    *out = static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T)));
    // calloc zeroes every record; each caller has already checked the count against the file size,
    // so the request stays within it.
    if (*out == nullptr) return _fail(r, "out of memory reading %s", what);
    return true;
}

// Copies the file header, the optional header and the section headers, in file order, checking
// each against the file size first; the later steps all rely on these counts and pointers.
bool _read_headers(reader_t* r) {
    coff_t* c = r->c;
    if (r->size < FILHSZ)
        return _fail(r, "file header truncated: the file has %llu bytes, the header needs %u", _ull(r->size), FILHSZ);
    std::memcpy(&c->cFileHdr, r->data, FILHSZ);
    const filehdr* fh = &c->cFileHdr;
    if (fh->f_magic != COFF_MAGIC)
        return _fail(r, "bad magic number 0x%04x at offset 0 (expected 0x%04x)", fh->f_magic, COFF_MAGIC);
    // Limiting the size to 0 or OPTHSZ keeps the copy below within cOptHdr; with 0 the optional
    // header stays zeroed from coff_create.
    if (fh->f_opthdr != 0 && fh->f_opthdr != OPTHSZ)
        return _fail(r, "optional header size %u at offset 16 is neither 0 nor %u", fh->f_opthdr, OPTHSZ);
    if (!_inside(r, FILHSZ, fh->f_opthdr))
        return _fail(r, "optional header truncated: it ends at offset %u, the file has %llu bytes",
                     FILHSZ + fh->f_opthdr, _ull(r->size));
    std::memcpy(&c->cOptHdr, r->data + FILHSZ, fh->f_opthdr);

    uint64_t at = FILHSZ + fh->f_opthdr;
    // Computed in 64 bits so the header count times SCNHSZ cannot wrap.
    uint64_t need = uint64_t{SCNHSZ} * fh->f_nscns;
    if (!_inside(r, at, need))
        return _fail(r,
                     "section headers truncated: %u headers at offset %llu end at offset %llu, "
                     "the file has %llu bytes",
                     fh->f_nscns, _ull(at), _ull(at + need), _ull(r->size));
    if (!_alloc(r, &c->cSection, fh->f_nscns, "section headers")) return false;
    // Headers are copied one at a time because each sits inside a section_t next to that section's
    // data pointers.
    for (unsigned i = 0; i < fh->f_nscns; ++i)
        std::memcpy(&c->cSection[i].cScnHdr, r->data + at + uint64_t{SCNHSZ} * i, SCNHSZ);
    return true;
}

// Checks one area of `count` records of `esize` bytes at `ptr` and copies it.
template <typename T>
bool _read_area(reader_t* r, T** out, uint32_t ptr, uint64_t count, const char* where, const char* what) {
    uint64_t bytes = count * sizeof(T);
    if (count == 0) return true;
    if (ptr == 0) return _fail(r, "%s: %llu %s but no file offset for them", where, _ull(count), what);
    if (!_inside(r, ptr, bytes))
        return _fail(r,
                     "%s: %llu %s at offset %u (%llu bytes) run past the end of the file "
                     "(%llu bytes)",
                     where, _ull(count), what, ptr, _ull(bytes), _ull(r->size));
    if (!_alloc(r, out, count, what)) return false;
    std::memcpy(*out, r->data + ptr, static_cast<size_t>(bytes));
    return true;
}

bool _read_sections(reader_t* r) {
    coff_t* c = r->c;
    for (unsigned i = 0; i < c->cFileHdr.f_nscns; ++i) {
        section_t* s = &c->cSection[i];
        const scnhdr* h = &s->cScnHdr;
        char where[32];
        std::snprintf(where, sizeof where, "section %u", i + 1);
        // Uninitialised data reserves memory but has no bytes in the file.
        if (getScnType(h) != SCN_UDATA &&
            !_read_area(r, &s->cRawData, h->s_scnptr, h->s_size, where, "bytes of raw data"))
            return false;
        if (!_read_area(r, &s->cReloc, h->s_relptr, h->s_nreloc, where, "relocation entries")) return false;
        if (!_read_area(r, &s->cLine, h->s_lnnoptr, h->s_nlnno, where, "line-number entries")) return false;
    }
    const filehdr* fh = &c->cFileHdr;
    // Auxiliary entries are read as plain records here; _index_symbols later tells them apart from
    // symbols.
    return _read_area(r, &c->cSymbol, fh->f_symptr, fh->f_nsyms, "symbol table", "entries");
}

// Where the string table must start: right after the symbol table, or, with
// no symbols, after the last area of the file.
uint64_t _string_table_start(const reader_t* r) {
    // Example: f_symptr 1000 with 3 entries puts the string table at 1000 + 3 * SYMESZ. Without
    // symbols the end of the furthest area counts, starting from the end of the section headers.
    const coff_t* c = r->c;
    const filehdr* fh = &c->cFileHdr;
    if (fh->f_nsyms != 0) return uint64_t{fh->f_symptr} + uint64_t{SYMESZ} * fh->f_nsyms;
    uint64_t end = FILHSZ + fh->f_opthdr + uint64_t{SCNHSZ} * fh->f_nscns;
    auto extend = [&end](uint64_t ptr, uint64_t bytes) {
        // Empty areas are ignored, so their pointers, which may hold anything, cannot move the
        // end.
        if (bytes != 0 && ptr + bytes > end) end = ptr + bytes;
    };
    for (unsigned i = 0; i < fh->f_nscns; ++i) {
        const scnhdr* h = &c->cSection[i].cScnHdr;
        if (getScnType(h) != SCN_UDATA) extend(h->s_scnptr, h->s_size);
        extend(h->s_relptr, uint64_t{RELSZ} * h->s_nreloc);
        extend(h->s_lnnoptr, uint64_t{LINESZ} * h->s_nlnno);
    }
    return end;
}

bool _read_string_table(reader_t* r) {
    coff_t* c = r->c;
    uint64_t at = _string_table_start(r);
    // A file that ends exactly here has no string table; cString stays null and its length reads
    // as 0.
    if (at == r->size) return true;  // no string table at all
    if (!_inside(r, at, 4))
        return _fail(r, "string table truncated: %llu bytes at offset %llu, its length word needs 4",
                     _ull(at < r->size ? r->size - at : 0), _ull(at));
    uint32_t length;
    std::memcpy(&length, r->data + at, 4);
    // The length word counts its own 4 bytes, so a table holding only the word has length 4.
    if (length < 4) return _fail(r, "string table length %u at offset %llu is less than 4", length, _ull(at));
    if (!_inside(r, at, length))
        return _fail(r,
                     "string table length %u at offset %llu runs past the end of the file "
                     "(%llu bytes)",
                     length, _ull(at), _ull(r->size));
    // The table must end the file; trailing bytes are refused rather than ignored.
    if (at + length != r->size)
        return _fail(r, "unexpected data after the string table: %llu bytes at offset %llu",
                     _ull(r->size - at - length), _ull(at + length));
    // A NUL in the last byte means every string that starts in the table ends inside it; a table
    // of length 4 holds no strings to check.
    if (length > 4 && r->data[at + length - 1] != '\0')
        return _fail(r, "string table: its last string, ending at offset %llu, has no NUL", _ull(at + length));
    // The length word is copied too, so coff_stringTableLength reads it from the first 4 bytes of
    // cString.
    if (!_alloc(r, &c->cString, length, "the string table")) return false;
    std::memcpy(c->cString, r->data + at, length);
    return true;
}

bool _check_string(reader_t* r, uint32_t offset, const char* where, const char* what) {
    // coff_getString gives null for an offset into the length word, one past the end, or with no
    // NUL after it, so all three are caught here.
    if (coff_getString(r->c, offset) != nullptr) return true;
    return _fail(r, "%s: %s offset %u is outside the string table (length %u)", where, what, offset,
                 coff_stringTableLength(r->c));
}

// pastEndOk accepts n itself, for end indexes that point one past the last entry; any other index
// must name a symbol, not an auxiliary entry, which needs isMain already filled.
bool _check_index(reader_t* r, uint32_t index, bool pastEndOk, const char* where, const char* what) {
    uint32_t n = r->c->cFileHdr.f_nsyms;
    if (pastEndOk && index == n) return true;
    if (index >= n) return _fail(r, "%s: %s %u is outside the symbol table (%u entries)", where, what, index, n);
    if (!r->isMain[index]) return _fail(r, "%s: %s %u is an auxiliary entry, not a symbol", where, what, index);
    return true;
}

// True when `ptr` is the file offset of some line-number entry.
bool _is_line_entry(const coff_t* c, uint32_t ptr) {
    for (unsigned i = 0; i < c->cFileHdr.f_nscns; ++i) {
        const scnhdr* h = &c->cSection[i].cScnHdr;
        // Example: three entries starting at 200 accept 200, 200 + LINESZ and 200 + 2 * LINESZ; an
        // offset inside an entry fails the modulus.
        if (h->s_nlnno != 0 && ptr >= h->s_lnnoptr && ptr < uint64_t{h->s_lnnoptr} + uint64_t{LINESZ} * h->s_nlnno &&
            (ptr - h->s_lnnoptr) % LINESZ == 0)
            return true;
    }
    return false;
}

// Only the first auxiliary entry, `a`, is checked, with the rule chosen by coff_hasAux; each
// kind's field must name a symbol, a string or a line-number entry.
bool _check_aux(reader_t* r, uint32_t i, const syment* s, const syment* a) {
    char where[64];
    std::snprintf(where, sizeof where, "symbol %u, auxiliary entry %u", i, i + 1);
    switch (coff_hasAux(s)) {
    case FILE_AUX: return _check_string(r, a->x_file.x_offset, where, "file name");
    case TAG_AUX: return _check_index(r, a->x_tag.x_endndx, true, where, "end index");
    case EOS_AUX: return _check_index(r, a->x_eos.x_tagndx, false, where, "tag index");
    case FCN_AUX:
        // A pointer of 0 means the function has no line numbers and needs no check.
        if (a->x_fcn.x_lnnoptr != 0 && !_is_line_entry(r->c, a->x_fcn.x_lnnoptr))
            return _fail(r, "%s: line-number pointer %u is not the offset of a line-number entry", where,
                         a->x_fcn.x_lnnoptr);
        return _check_index(r, a->x_fcn.x_tagndx, true, where, "tag index") &&
               _check_index(r, a->x_fcn.x_endndx, true, where, "end index");
    case ARR_AUX: return _check_index(r, a->x_arr.x_tagndx, true, where, "tag index");
    case BOBF_AUX: return _check_index(r, a->x_bobf.x_endndx, true, where, "end index");
    case VAR_AUX: return _check_index(r, a->x_var.x_tagndx, true, where, "tag index");
    case SCN_AUX:
    case EOBF_AUX:
    case NO_AUX: return true;
    }
    return true;
}

// Marks the symbols among the entries; their auxiliary entries must fit.
bool _index_symbols(reader_t* r) {
    const coff_t* c = r->c;
    uint32_t n = c->cFileHdr.f_nsyms;
    r->isMain.assign(n, false);
    // Stepping by 1 + n_numaux lands only on symbols; the test below runs before the step, so a
    // count too large stops the loop before it reads outside the table.
    for (uint32_t i = 0; i < n; i += 1u + c->cSymbol[i].n_numaux) {
        r->isMain[i] = true;
        // n - 1 - i cannot wrap because i < n. Example: 5 entries, symbol 3 with 2 auxiliary
        // entries: 2 > 1, refused.
        if (c->cSymbol[i].n_numaux > n - 1 - i)
            return _fail(r,
                         "symbol %u: %u auxiliary entries run past the end of the symbol "
                         "table (%u entries)",
                         i, c->cSymbol[i].n_numaux, n);
    }
    return true;
}

bool _check_symbols(reader_t* r) {
    coff_t* c = r->c;
    uint32_t n = c->cFileHdr.f_nsyms;
    // Same stride as _index_symbols, which has shown that every symbol's auxiliary entries fit.
    for (uint32_t i = 0; i < n; i += 1u + c->cSymbol[i].n_numaux) {
        const syment* s = &c->cSymbol[i];
        char where[32];
        std::snprintf(where, sizeof where, "symbol %u", i);
        if (s->_n_n._n_zeroes == 0 && !_check_string(r, s->_n_n._n_offset, where, "name")) return false;
        // Negative special numbers down to N_DEBUG and 0 are allowed; positive numbers are 1-based
        // section numbers.
        if (s->n_scnum < N_DEBUG || s->n_scnum > c->cFileHdr.f_nscns)
            return _fail(r, "%s: section number %d is neither special nor one of the %u sections", where, s->n_scnum,
                         c->cFileHdr.f_nscns);
        // i + 1 is inside the table because n_numaux is at least 1 here and was checked to fit.
        if (s->n_numaux != 0 && !_check_aux(r, i, s, &c->cSymbol[i + 1])) return false;
    }
    return true;
}

// Uses isMain through _check_index, so it runs after _index_symbols.
bool _check_sections(reader_t* r) {
    coff_t* c = r->c;
    for (unsigned i = 0; i < c->cFileHdr.f_nscns; ++i) {
        const section_t* s = &c->cSection[i];
        const scnhdr* h = &s->cScnHdr;
        char where[64];
        std::snprintf(where, sizeof where, "section %u", i + 1);
        if (h->_s_s._s_zeroes == 0 && !_check_string(r, h->_s_s._s_offset, where, "name")) return false;
        for (unsigned k = 0; k < h->s_nreloc; ++k) {
            const reloc* e = &s->cReloc[k];
            std::snprintf(where, sizeof where, "section %u, relocation %u", i + 1, k);
            // r_vaddr is checked as an offset within the section's size.
            if (e->r_vaddr >= h->s_size)
                return _fail(r, "%s: address %u is outside the section (%u bytes)", where, e->r_vaddr, h->s_size);
            if (!_check_index(r, e->r_symndx, false, where, "symbol index")) return false;
        }
        for (unsigned k = 0; k < h->s_nlnno; ++k) {
            const coff_lineno* e = &s->cLine[k];
            std::snprintf(where, sizeof where, "section %u, line-number entry %u", i + 1, k);
            if (!_check_index(r, e->l_srcndx, false, where, "file index") ||
                !_check_index(r, e->l_fcnndx, false, where, "function index"))
                return false;
        }
    }
    return true;
}

}  // namespace

// Each step in the chain needs the ones before it: sections need the headers, the string table's
// place needs all areas, and the checks need the string table and the symbol index.
coff_t* coff_readBuffer(const uint8_t* data, size_t size, const char* name, std::string* error) {
    reader_t r{data, size, nullptr, error, {}};
    // Refused before any image is made; coff_read stops reading just past this limit, so such
    // files land here.
    if (size > COFF_READ_MAX_SIZE) {
        _fail(&r, "the file has more than %llu bytes", _ull(COFF_READ_MAX_SIZE));
        return nullptr;
    }
    r.c = coff_create();
    if (r.c == nullptr) {
        _fail(&r, "out of memory");
        return nullptr;
    }
    bool ok = coff_setFileName(r.c, name) && _read_headers(&r) && _read_sections(&r) && _read_string_table(&r) &&
              _index_symbols(&r) && _check_sections(&r) && _check_symbols(&r);
    if (!ok) {
        // A false with no file name means the name copy failed, which leaves no message of its
        // own.
        if (r.c->cFileName == nullptr) _fail(&r, "out of memory");
        // coff_free releases whatever arrays were filled before the failure.
        coff_free(r.c);
        return nullptr;
    }
    return r.c;
}

coff_t* coff_read(const char* path, std::string* error) {
    // Opened without waiting for a writer: a pipe that no program writes to
    // then reads as empty (and is refused as truncated) instead of blocking.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error != nullptr) *error = std::string("cannot open: ") + std::strerror(errno);
        return nullptr;
    }
    // Blocking mode is restored once the open has returned, so the reads below wait for data as
    // usual.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        if (error != nullptr) *error = std::string("cannot read: ") + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    // Read in pieces up to one byte past the limit, so that neither a huge file
    // nor an endless device is taken in whole.
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        // A read cut short by a signal is retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (error != nullptr) *error = std::string("cannot read: ") + std::strerror(errno);
            close(fd);
            return nullptr;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Example: with the 64 MiB limit, reading stops at the first chunk that takes the buffer
        // past it, and coff_readBuffer refuses the result by size.
        if (bytes.size() > COFF_READ_MAX_SIZE) break;
    }
    close(fd);
    // An empty file gives size 0 and fails the header-size check.
    return coff_readBuffer(bytes.data(), bytes.size(), path, error);
}
