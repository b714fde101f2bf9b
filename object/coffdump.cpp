// The text form of an object image, for people and for tests that compare
// objects.  Everything is printed in file order with fixed spacing.
#include "object/coffdump.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "instruction-set/instset.h"
#include "instruction-set/proctbl.h"
#include "object/coffread.h"

namespace {

// Which symbol-table entries are main entries (not auxiliary), for the dump in progress.
std::vector<bool> _isMain;

// Wraps s in double quotes and escapes a quote or backslash with a backslash. Any byte outside
// printable ASCII 0x20-0x7E is written as \xNN, so a newline prints as \x0a and each dumped name
// stays on one line.
std::string _quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char ch : s) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += char(ch);
        } else if (ch >= 0x20 && ch < 0x7F) {
            out += char(ch);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", ch);
            out += buf;
        }
    }
    return out + "\"";
}

// Appends the name of each listed bit that is set, in table order. Every set bit that no entry
// covers is gathered into one other=0x... note, so no flag drops out of the dump; with no bits set
// the result is empty.
std::string _flag_names(uint32_t flags, const std::pair<uint32_t, const char*>* names, size_t n) {
    std::string out;
    uint32_t known = 0;
    for (size_t i = 0; i < n; ++i) {
        known |= names[i].first;
        if (flags & names[i].first) out += std::string(" ") + names[i].second;
    }
    if (flags & ~known) {
        char buf[32];
        std::snprintf(buf, sizeof buf, " other=0x%x", flags & ~known);
        out += buf;
    }
    return out;
}

std::string _file_flags(uint16_t f) {
    static const std::pair<uint32_t, const char*> names[] = {{F_RELFLG, "relocs-stripped"},
                                                             {F_EXEC, "executable"},
                                                             {F_LNNO, "lines-stripped"},
                                                             {F_LSYMS, "locals-stripped"}};
    return _flag_names(f, names, 4);
}

std::string _section_flags(uint32_t f) {
    static const std::pair<uint32_t, const char*> names[] = {
        {STYP_TEXT, "code"},    {STYP_DATA, "idata"},    {STYP_BSS, "udata"},       {STYP_DATA_ROM, "romdata"},
        {STYP_ABS, "absolute"}, {STYP_SHARED, "shared"}, {STYP_OVERLAY, "overlay"}, {STYP_ACCESS, "access"}};
    return _flag_names(f, names, 8);
}

// Tries each model value from ZK101 to ZK112 in turn. That span holds exactly the eleven carried
// models, so getDvsProcType never meets an unknown one. A code that no model has gives null, and
// the caller then prints only the number.
const char* _processor_name(uint32_t code) {
    for (int p = ZK101; p <= ZK112; ++p)
        if (getDvsProcType(proc_type_t(p)) == code) return getDvsProcName(proc_type_t(p));
    return nullptr;
}

// Prints the section number and marks the three special values used for undefined, absolute and
// debugging symbols.
std::string _scnum(int16_t n) {
    std::string s = std::to_string(n);
    if (n == N_UNDEF) return s + " (undef)";
    if (n == N_ABS) return s + " (abs)";
    if (n == N_DEBUG) return s + " (debug)";
    return s;
}

// The low four bits pick the basic type, and each derived level is a two-bit field starting at
// N_BTSHFT, N_TSHIFT bits apart. Levels print only up to the highest non-zero one, so a zero level
// below it shows as '-'. An int whose level-1 field is 1 and level-0 field is 0 prints as 'int -
// ptr'.
std::string _type(uint16_t t) {
    static const char* basic[16] = {"null",   "1",     "char", "short", "int",   "long",   "float", "double",
                                    "struct", "union", "enum", "moe",   "uchar", "ushort", "uint",  "ulong"};
    static const char* derived[4] = {"-", "ptr", "fcn", "ary"};
    std::string out = basic[t & 0xF];
    unsigned levels = 0;
    for (unsigned l = 0; l < N_DERIVED_LEVELS; ++l)
        if ((t >> (N_BTSHFT + N_TSHIFT * l)) & 3u) levels = l + 1;
    for (unsigned l = 0; l < levels; ++l) out += std::string(" ") + derived[(t >> (N_BTSHFT + N_TSHIFT * l)) & 3u];
    return out;
}

const char* _sclass(uint8_t c) {
    switch (c) {
    case C_NULL: return "null";
    case C_AUTO: return "auto";
    case C_EXT: return "ext";
    case C_STAT: return "stat";
    case C_REG: return "reg";
    case C_LABEL: return "label";
    case C_MOS: return "mos";
    case C_ARG: return "arg";
    case C_STRTAG: return "strtag";
    case C_MOU: return "mou";
    case C_UNTAG: return "untag";
    case C_TPDEF: return "tpdef";
    case C_ENTAG: return "entag";
    case C_MOE: return "moe";
    case C_BLOCK: return "block";
    case C_FCN: return "fcn";
    case C_EOS: return "eos";
    case C_FILE: return "file";
    case C_EOF: return "eof";
    case C_LIST: return "list";
    case C_SECTION: return "section";
    case C_FRAME: return "frame";
    default: return "?";
    }
}

// Relocation types 1 to 6 get a name after a space; any other type gets no note and is not treated
// as an error.
const char* _reloc_type(uint16_t t) {
    switch (t) {
    case 1: return " (call)";
    case 2: return " (goto)";
    case 3: return " (high)";
    case 4: return " (low)";
    case 5: return " (p)";
    case 6: return " (banksel)";
    default: return "";
    }
}

// The name of symbol `index` in quotes, or a note when it is not a symbol.
std::string _symbol_ref(const coff_t* c, uint32_t index) {
    // An index past the table, or one that lands on an auxiliary entry, is reported as such
    // instead of being read as a name. This depends on coff_dump having filled _isMain first.
    if (index >= _isMain.size()) return "<no such symbol>";
    if (!_isMain[index]) return "<auxiliary entry>";
    return _quote(coff_getSymbolName(c, &c->cSymbol[index]));
}

std::string _section_name(const coff_t* c, const scnhdr* h) {
    std::string out = _quote(coff_getSectionName(c, h));
    // A zero first word means the name is held in the string table, so its offset is shown to
    // match the string-table listing.
    if (h->_s_s._s_zeroes == 0) out += " (string table offset " + std::to_string(h->_s_s._s_offset) + ")";
    return out;
}

void _dump_disassembly(FILE* out, const coff_t* c, const section_t* s) {
    const scnhdr* h = &s->cScnHdr;
    // Code is read as 16-bit words; a trailing odd byte belongs to no word and is reported after
    // the loop.
    uint32_t words = h->s_size / 2;
    // The section's relocations by the word they patch, each word's in file
    // order: one pass over them as the words go by, however many there are.
    std::vector<uint32_t> by_word;
    // Relocations whose word lies past the section's last word are left out here, but they still
    // appear in the section's relocation list.
    for (uint32_t k = 0; k < h->s_nreloc; ++k)
        if (s->cReloc[k].r_vaddr / 2 < words) by_word.push_back(k);
    // A stable sort keeps relocations on the same word in file order.
    std::stable_sort(by_word.begin(), by_word.end(),
                     [s](uint32_t a, uint32_t b) { return s->cReloc[a].r_vaddr / 2 < s->cReloc[b].r_vaddr / 2; });
    size_t next = 0;
    std::fprintf(out, "  disassembly\n");
    for (uint32_t i = 0; i < words;) {
        // Words are little-endian: the byte at the even offset is the low byte.
        unsigned short w1 = uint16_t(s->cRawData[2 * i] | s->cRawData[2 * i + 1] << 8);
        // On the last word w2 is 0, so an instruction there is decoded with a zero second word.
        unsigned short w2 = i + 1 < words ? uint16_t(s->cRawData[2 * i + 2] | s->cRawData[2 * i + 3] << 8) : 0;
        // Addresses count words, not bytes: word i sits at s_paddr + i.
        unsigned long pc = h->s_paddr + i;
        std::string text;
        int used = 1;
        // An invalid word is labelled as not an instruction and the loop moves on one word at a
        // time.
        if (isOpcodeValid(w1, _ZK16)) {
            text = disasm(pc, w1, w2, &used, _ZK16);
            // A used value below 1 would stall the loop, so at least one word is always consumed.
            if (used < 1) used = 1;
        } else {
            text = "(not an instruction)";
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // Those on words inside the previous instruction are passed over.
        while (next < by_word.size() && s->cReloc[by_word[next]].r_vaddr / 2 < i) ++next;
        // Each relocation on word i is appended after the instruction text; for example, type 1
        // against symbol f with offset 0 adds '  ; r_type 1 "f"+0'.
        for (; next < by_word.size() && s->cReloc[by_word[next]].r_vaddr / 2 == i; ++next) {
            const reloc* r = &s->cReloc[by_word[next]];
            text += "  ; r_type " + std::to_string(r->r_type) + " " + _symbol_ref(c, r->r_symndx) +
                    (r->r_offset < 0 ? "" : "+") + std::to_string(r->r_offset);
        }
        std::fprintf(out, "    0x%04lx %04x %s\n", pc, w1, text.c_str());
        // The extra words of a multi-word instruction get their own address and hex lines with no
        // text, stopping at the section end. A relocation on one of these words does not show
        // here, because the skip above passes over it.
        for (int k = 1; k < used && i + k < words; ++k) {
            unsigned short w = uint16_t(s->cRawData[2 * (i + k)] | s->cRawData[2 * (i + k) + 1] << 8);
            std::fprintf(out, "    0x%04lx %04x\n", pc + k, w);
        }
        // A two-word instruction at word 4, for example, moves i on to 6.
        i += uint32_t(used);
    }
    // The odd byte is still shown, so no byte of the section escapes the dump.
    if (h->s_size % 2 != 0) std::fprintf(out, "    odd byte 0x%02x\n", s->cRawData[h->s_size - 1]);
}

void _dump_bytes(FILE* out, const section_t* s) {
    std::fprintf(out, "  raw data\n");
    // Prints sixteen bytes per line, each line headed by its hex offset; the last line holds
    // whatever remains.
    for (uint32_t at = 0; at < s->cScnHdr.s_size; at += 16) {
        std::fprintf(out, "    %04x:", at);
        for (uint32_t k = at; k < at + 16 && k < s->cScnHdr.s_size; ++k) std::fprintf(out, " %02x", s->cRawData[k]);
        std::fprintf(out, "\n");
    }
}

// number is 1-based, matching section numbers as symbols use them.
void _dump_section(FILE* out, const coff_t* c, unsigned number) {
    const section_t* s = &c->cSection[number - 1];
    const scnhdr* h = &s->cScnHdr;
    std::fprintf(out, "section %u %s\n", number, _section_name(c, h).c_str());
    std::fprintf(out, "  s_paddr    0x%08x\n", h->s_paddr);
    std::fprintf(out, "  s_vaddr    0x%08x\n", h->s_vaddr);
    std::fprintf(out, "  s_size     %u\n", h->s_size);
    std::fprintf(out, "  s_scnptr   %u\n", h->s_scnptr);
    std::fprintf(out, "  s_relptr   %u\n", h->s_relptr);
    std::fprintf(out, "  s_lnnoptr  %u\n", h->s_lnnoptr);
    std::fprintf(out, "  s_nreloc   %u\n", h->s_nreloc);
    std::fprintf(out, "  s_nlnno    %u\n", h->s_nlnno);
    std::fprintf(out, "  s_flags    0x%08x%s\n", h->s_flags, _section_flags(h->s_flags).c_str());
    // A count with no loaded array prints nothing instead of reading through null.
    if (h->s_nreloc != 0 && s->cReloc != nullptr) {
        std::fprintf(out, "  relocations\n");
        for (unsigned k = 0; k < h->s_nreloc; ++k) {
            const reloc* r = &s->cReloc[k];
            std::fprintf(out, "    r_vaddr 0x%04x r_symndx %u %s r_offset %d r_type %u%s\n", r->r_vaddr, r->r_symndx,
                         _symbol_ref(c, r->r_symndx).c_str(), r->r_offset, r->r_type, _reloc_type(r->r_type));
        }
    }
    if (h->s_nlnno != 0 && s->cLine != nullptr) {
        std::fprintf(out, "  line numbers\n");
        // l_fcnndx is resolved through the same symbol check as relocations, so a bad index shows
        // as a note.
        for (unsigned k = 0; k < h->s_nlnno; ++k) {
            const coff_lineno* l = &s->cLine[k];
            std::fprintf(out, "    l_lnno %u l_paddr 0x%04x l_srcndx %u l_fcnndx %u %s l_flags %u\n", l->l_lnno,
                         l->l_paddr, l->l_srcndx, l->l_fcnndx, _symbol_ref(c, l->l_fcnndx).c_str(), l->l_flags);
        }
    }
    // Uninitialised data has no bytes in the file, so only its headers, relocations and line
    // numbers are shown. Code is disassembled, and any other section is printed as raw bytes.
    if (getScnType(h) == SCN_UDATA || h->s_size == 0 || s->cRawData == nullptr) return;
    if (getScnType(h) == SCN_CODE)
        _dump_disassembly(out, c, s);
    else
        _dump_bytes(out, s);
}

// Bytes [first, last) that an auxiliary kind gives meaning to; up to two runs.
struct aux_used_t {
    // A run whose first equals its last, such as 0 to 0, covers no byte.
    unsigned first1, last1, first2, last2;
};

// Gives the byte ranges inside one SYMESZ-byte entry that each auxiliary kind decodes. EOS and VAR
// share one layout, and so do FCN and ARR. NO_AUX covers no bytes at all.
aux_used_t _aux_used(aux_kind_t kind) {
    switch (kind) {
    case FILE_AUX: return {0, 8, 0, 0};
    case SCN_AUX: return {0, 10, 0, 0};
    case TAG_AUX: return {6, 8, 12, 16};
    case EOS_AUX:
    case VAR_AUX: return {0, 4, 6, 8};
    case FCN_AUX:
    case ARR_AUX: return {0, 16, 0, 0};
    case EOBF_AUX: return {4, 6, 0, 0};
    case BOBF_AUX: return {4, 6, 12, 16};
    case NO_AUX: break;
    }
    return {0, 0, 0, 0};
}

// Unused bytes should be zero; when they are not, the entry is also shown raw
// so that no difference between two objects hides in them.
bool _unused_are_zero(const syment* a, aux_kind_t kind) {
    aux_used_t u = _aux_used(kind);
    for (unsigned k = 0; k < SYMESZ; ++k) {
        bool used = (k >= u.first1 && k < u.last1) || (k >= u.first2 && k < u.last2);
        if (!used && a->x_raw[k] != 0) return false;
    }
    return true;
}

void _dump_aux(FILE* out, const coff_t* c, uint32_t index, aux_kind_t kind) {
    const syment* a = &c->cSymbol[index];
    // When a decoded kind leaves non-zero bytes outside its fields, the raw bytes are printed
    // first by a call with NO_AUX. That call skips this check, so the recursion goes only one
    // level deep.
    if (kind != NO_AUX && !_unused_are_zero(a, kind)) _dump_aux(out, c, index, NO_AUX);
    std::fprintf(out, "  [%u] aux ", index);
    switch (kind) {
    case FILE_AUX: {
        const char* name = coff_getString(c, a->x_file.x_offset);
        std::fprintf(out, "file x_offset %u %s x_incline %u\n", a->x_file.x_offset,
                     name ? _quote(name).c_str() : "<bad string offset>", a->x_file.x_incline);
        return;
    }
    case SCN_AUX:
        std::fprintf(out, "scn x_scnlen %u x_nreloc %u x_nlinno %u", a->x_scn.x_scnlen, a->x_scn.x_nreloc,
                     a->x_scn.x_nlinno);
        // A GPR bank is shown by its number. The raw bank fields appear only when they differ from
        // none and 0, so ordinary sections add nothing here.
        if (a->x_scn.x_bankkind == SCN_BANK_GPR)
            std::fprintf(out, " gpr bank %u", a->x_scn.x_bank);
        else if (a->x_scn.x_bankkind != SCN_BANK_NONE || a->x_scn.x_bank != 0)
            std::fprintf(out, " x_bankkind %u x_bank %u", a->x_scn.x_bankkind, a->x_scn.x_bank);
        std::fprintf(out, "\n");
        return;
    case TAG_AUX: std::fprintf(out, "tag x_size %u x_endndx %u\n", a->x_tag.x_size, a->x_tag.x_endndx); return;
    case EOS_AUX: std::fprintf(out, "eos x_tagndx %u x_size %u\n", a->x_eos.x_tagndx, a->x_eos.x_size); return;
    case FCN_AUX:
        std::fprintf(out, "fcn x_tagndx %u x_size %u x_lnnoptr %u x_endndx %u\n", a->x_fcn.x_tagndx, a->x_fcn.x_size,
                     a->x_fcn.x_lnnoptr, a->x_fcn.x_endndx);
        return;
    case ARR_AUX:
        std::fprintf(out, "arr x_tagndx %u x_lnno %u x_size %u x_dimen %u %u %u %u\n", a->x_arr.x_tagndx,
                     a->x_arr.x_lnno, a->x_arr.x_size, a->x_arr.x_dimen[0], a->x_arr.x_dimen[1], a->x_arr.x_dimen[2],
                     a->x_arr.x_dimen[3]);
        return;
    case EOBF_AUX: std::fprintf(out, "eobf x_lnno %u\n", a->x_eobf.x_lnno); return;
    case BOBF_AUX: std::fprintf(out, "bobf x_lnno %u x_endndx %u\n", a->x_bobf.x_lnno, a->x_bobf.x_endndx); return;
    case VAR_AUX: std::fprintf(out, "var x_tagndx %u x_size %u\n", a->x_var.x_tagndx, a->x_var.x_size); return;
    case NO_AUX: break;
    }
    // Reached only for NO_AUX: prints the whole entry as SYMESZ hex bytes.
    std::fprintf(out, "raw");
    for (uint8_t b : a->x_raw) std::fprintf(out, " %02x", b);
    std::fprintf(out, "\n");
}

void _dump_symbols(FILE* out, const coff_t* c) {
    std::fprintf(out, "symbol table\n");
    // A missing symbol array counts as an empty table, whatever f_nsyms says.
    uint32_t n = c->cSymbol == nullptr ? 0 : c->cFileHdr.f_nsyms;
    if (n == 0) std::fprintf(out, "  none\n");
    for (uint32_t i = 0; i < n;) {
        const syment* s = &c->cSymbol[i];
        std::fprintf(out, "  [%u] %s n_value 0x%x n_scnum %s n_type 0x%04x (%s) n_sclass %u (%s) n_numaux %u\n", i,
                     _quote(coff_getSymbolName(c, s)).c_str(), s->n_value, _scnum(s->n_scnum).c_str(), s->n_type,
                     _type(s->n_type).c_str(), s->n_sclass, _sclass(s->n_sclass), s->n_numaux);
        aux_kind_t kind = coff_hasAux(s);
        // Only the first auxiliary entry is decoded by the symbol's kind; any further ones print
        // raw, and entries past the end of the table are never read.
        for (uint32_t k = 1; k <= s->n_numaux && i + k < n; ++k) _dump_aux(out, c, i + k, k == 1 ? kind : NO_AUX);
        // Steps over the auxiliary entries in the same way as the walk in coff_dump that filled
        // _isMain.
        i += 1u + s->n_numaux;
    }
}

void _dump_strings(FILE* out, const coff_t* c) {
    std::fprintf(out, "string table\n");
    uint32_t length = coff_stringTableLength(c);
    if (c->cString == nullptr) {
        std::fprintf(out, "  none\n");
        return;
    }
    std::fprintf(out, "  length %u\n", length);
    // The first four bytes of a COFF string table hold its length, so strings start at offset 4.
    // Each string is printed with the offset that names refer to.
    for (uint32_t at = 4; at < length;) {
        const char* s = c->cString + at;
        // The length is bounded by the bytes left, so a final string without a terminator stops at
        // the table end. After it, at passes length and the loop ends.
        size_t n = strnlen(s, length - at);
        std::fprintf(out, "  %u %s\n", at, _quote(std::string(s, n)).c_str());
        at += uint32_t(n) + 1;
    }
}

}  // namespace

void coff_dump(FILE* out, const coff_t* c, const coff_dump_options_t* options) {
    const filehdr* fh = &c->cFileHdr;
    uint32_t nsyms = c->cSymbol == nullptr ? 0 : fh->f_nsyms;
    // _isMain is filled before anything prints, because section relocations and line numbers name
    // symbols through _symbol_ref. A numaux that runs past the table simply ends the walk.
    _isMain.assign(nsyms, false);
    for (uint32_t i = 0; i < nsyms; i += 1u + c->cSymbol[i].n_numaux) _isMain[i] = true;
    std::fprintf(out, "file header\n");
    std::fprintf(out, "  f_magic    0x%04x\n", fh->f_magic);
    std::fprintf(out, "  f_nscns    %u\n", fh->f_nscns);
    // The timestamp is hidden by default, so dumps of the same object built at different times
    // compare equal. A null options pointer also hides it.
    if (options != nullptr && options->showTime)
        std::fprintf(out, "  f_timdat   %u\n", fh->f_timdat);
    else
        std::fprintf(out, "  f_timdat   hidden\n");
    std::fprintf(out, "  f_symptr   %u\n", fh->f_symptr);
    std::fprintf(out, "  f_nsyms    %u\n", fh->f_nsyms);
    std::fprintf(out, "  f_opthdr   %u\n", fh->f_opthdr);
    std::fprintf(out, "  f_flags    0x%04x%s\n", fh->f_flags, _file_flags(fh->f_flags).c_str());

    const opthdr* oh = &c->cOptHdr;
    std::fprintf(out, "optional header\n");
    if (fh->f_opthdr == 0) std::fprintf(out, "  none\n");
    if (fh->f_opthdr != 0) {
        std::fprintf(out, "  magic      0x%04x\n", oh->magic);
        std::fprintf(out, "  vstamp     %u\n", oh->vstamp);
        const char* proc = _processor_name(oh->proc_type);
        // The model name follows the code only when a carried model has that code.
        std::fprintf(out, "  proc_type  0x%04x%s%s\n", oh->proc_type, proc ? " " : "", proc ? proc : "");
        std::fprintf(out, "  rom_width_bits %u\n", oh->rom_width_bits);
        std::fprintf(out, "  ram_width_bits %u\n", oh->ram_width_bits);
    }

    if (c->cSection != nullptr)
        for (unsigned i = 1; i <= fh->f_nscns; ++i) _dump_section(out, c, i);
    _dump_symbols(out, c);
    _dump_strings(out, c);
}

int coff_dump_main(int argc, char** argv, FILE* out, FILE* err) {
    coff_dump_options_t options{};
    const char* file = nullptr;
    // Accepts -t anywhere and exactly one argument that does not start with '-'. Any other option,
    // or a second file name, clears file and leads to the usage message; for 'a.o b.o' the exit
    // status is 2.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-t") == 0) {
            options.showTime = true;
        } else if (argv[i][0] != '-' && file == nullptr) {
            file = argv[i];
        } else {
            file = nullptr;
            break;
        }
    }
    if (file == nullptr) {
        std::fprintf(err, "usage: tavdump [-t] OBJECT-FILE\n");
        return 2;
    }
    std::string error;
    coff_t* c = coff_read(file, &error);
    if (c == nullptr) {
        std::fprintf(err, "tavdump: %s: %s\n", file, error.c_str());
        return 1;
    }
    // errno is cleared here so that only a failure during the dump is reported below. If the
    // stream set no errno, a generic message is printed instead.
    errno = 0;
    coff_dump(out, c, &options);
    coff_free(c);
    // A dump cut short (a full disk, a closed pipe) is a failure, said so.
    bool failed = std::fflush(out) != 0 || std::ferror(out);
    if (!failed) return 0;
    int cause = errno;
    std::fprintf(err, "tavdump: cannot write the dump: %s\n", cause ? std::strerror(cause) : "write error");
    return 1;
}
