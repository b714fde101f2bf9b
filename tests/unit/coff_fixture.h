/*
 * Builds, in memory, an object image holding a section, relocation, line entry, symbol and
 * auxiliary entry of each kind the reader and dump tests check. make_rich_image allocates zeroed
 * section and symbol arrays, and the helpers fill single entries in them: set_section and
 * set_relocs by a section number counted from 1, sym by a symbol-table index. Each symbol that
 * declares one auxiliary entry takes the slot that follows it, and sym returns that slot for
 * filling. The tests release these images with coff_free.
 */
#pragma once
// An object image with every kind of section, symbol and auxiliary entry,
// shared by the reader and dump tests.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "object/coffutil.h"

namespace coff_fixture {

template <typename T>
inline T* alloc_array(size_t n) {
    // Zero-filled, so every field a helper leaves unset reads as zero.
    return static_cast<T*>(std::calloc(n, sizeof(T)));
}

// Section number counts from 1 and is stored at index number - 1; cSection must already hold at
// least that many entries.
inline void set_section(coff_t* c, unsigned number, const char* name, section_type_t t, bool isAbs, bool isShared,
                        bool isOverlay, bool isAccess, uint32_t size, std::initializer_list<uint8_t> bytes = {}) {
    section_t* s = &c->cSection[number - 1];
    coff_setSectionName(c, &s->cScnHdr, name);
    setScnFlags(&s->cScnHdr, t, isAbs, isShared, isOverlay, isAccess);
    s->cScnHdr.s_size = size;
    // With no bytes, cRawData stays as calloc left it, as for the uninitialised-data section 3.
    if (bytes.size() != 0) {
        s->cRawData = alloc_array<uint8_t>(bytes.size());
        std::memcpy(s->cRawData, bytes.begin(), bytes.size());
    }
}

inline void set_relocs(coff_t* c, unsigned number, std::initializer_list<reloc> r) {
    section_t* s = &c->cSection[number - 1];
    // The count is narrowed to 16 bits, as the header field holds it.
    s->cScnHdr.s_nreloc = uint16_t(r.size());
    s->cReloc = alloc_array<reloc>(r.size());
    std::memcpy(s->cReloc, r.begin(), r.size() * sizeof(reloc));
}

inline syment* sym(coff_t* c, unsigned i, const char* name, uint32_t value, int16_t scnum, uint16_t type,
                   uint8_t sclass, uint8_t numaux = 0) {
    // The entry at index i is filled, and the pointer to i + 1 is returned for its auxiliary
    // entry; callers skip that index, so ".file" at 0 puts its auxiliary at 1 and "main" at 2.
    syment* e = &c->cSymbol[i];
    coff_setSymbolName(c, e, name);
    e->n_value = value;
    e->n_scnum = scnum;
    e->n_type = type;
    e->n_sclass = sclass;
    e->n_numaux = numaux;
    return &c->cSymbol[i + 1];
}

// 28 covers the symbols and their auxiliary slots together; ".list" at index 27 is the last.
enum : unsigned { RICH_NSYMS = 28, RICH_NSCNS = 5 };

// Sections: 1 code (long name, 4 words, 2 relocations, 2 lines), 2 initialised
// data (in place), 3 uninitialised data (shared, 10 bytes), 4 absolute ROM data
// at 0x1000 with overlay, 5 an empty section of unknown kind with access.
inline coff_t* make_rich_image(const char* file) {
    coff_t* c = coff_create();
    coff_setFileName(c, file);
    c->cOptHdr.proc_type = 0xA121;
    c->cFileHdr.f_nscns = RICH_NSCNS;
    c->cSection = alloc_array<section_t>(RICH_NSCNS);
    // MOVLW 5; MOVWF arr; CALL ext_func; RETURN
    set_section(c, 1, ".code_prog.o", SCN_CODE, false, false, false, false, 8,
                {0x05, 0xB0, 0x00, 0x01, 0x00, 0xE0, 0x02, 0x00});
    set_section(c, 2, "idata", SCN_IDATA, false, false, false, false, 3, {1, 2, 0});
    set_section(c, 3, ".udata_prog.o", SCN_UDATA, false, true, false, false, 10);
    set_section(c, 4, "rom", SCN_ROMDATA, true, false, true, false, 4, {'h', 'i', 0, 0});
    // Index 3 is section 4, the absolute ROM data; its physical address is 0x1000.
    c->cSection[3].cScnHdr.s_paddr = 0x1000;
    set_section(c, 5, "odd", SCN_UNKNOWN, false, false, false, true, 0);
    // The fields of each relocation are r_vaddr, r_symndx, r_offset, r_type, as the dump lists
    // them: {2, 7, 0, 10} patches address 2 with symbol 7, "arr".
    set_relocs(c, 1, {{2, 7, 0, 10}, {4, 25, 0, 1}});
    set_relocs(c, 2, {{2, 17, 1, 4}});
    set_relocs(c, 4, {{0, 2, -1, 3}});
    section_t* code = &c->cSection[0];
    // Both line entries name function symbol 2, "main".
    code->cScnHdr.s_nlnno = 2;
    code->cLine = alloc_array<coff_lineno>(2);
    code->cLine[0] = coff_lineno{0, 4, 0, 1, 2};
    code->cLine[1] = coff_lineno{0, 5, 2, 1, 2};

    // Derived-type codes sit above the base type, shifted by N_BTSHFT; T_INT | fcn shows in the
    // dump as 0x0024 (int fcn).
    const uint16_t fcn = DT_FCN << N_BTSHFT, ary = DT_ARY << N_BTSHFT;
    c->cFileHdr.f_nsyms = RICH_NSYMS;
    c->cSymbol = alloc_array<syment>(RICH_NSYMS);
    syment* a;
    a = sym(c, 0, ".file", 0, N_DEBUG, 0, C_FILE, 1);
    a->x_file.x_offset = coff_addString(c, "prog.c");
    a->x_file.x_incline = 0;
    sym(c, 2, "main", 0, 1, T_INT | fcn, C_EXT, 1);  // aux_fcn filled by the layout pass
    a = sym(c, 4, ".bf", 0, 1, 0, C_FCN, 1);
    a->x_bobf.x_lnno = 3;
    // End indices point to entries of this same table; 12 is the "point" tag.
    a->x_bobf.x_endndx = 12;
    sym(c, 6, "argument_long", 0, N_ABS, T_INT, C_ARG);
    a = sym(c, 7, "arr", 0, 2, T_CHAR | ary, C_STAT, 1);
    a->x_arr.x_size = 6;
    a->x_arr.x_dimen[0] = 2;
    a->x_arr.x_dimen[1] = 3;
    // A label with an empty name, at address 1 of section 1.
    sym(c, 9, "", 1, 1, 0, C_LABEL);
    a = sym(c, 10, ".ef", 4, 1, 0, C_FCN, 1);
    a->x_eobf.x_lnno = 9;
    a = sym(c, 12, "point", 0, N_DEBUG, T_STRUCT, C_STRTAG, 1);
    a->x_tag.x_size = 4;
    // 17 is the first entry after the structure: its member at 14, ".eos" at 15 and that auxiliary
    // at 16.
    a->x_tag.x_endndx = 17;
    sym(c, 14, "x", 0, N_ABS, T_INT, C_MOS);
    a = sym(c, 15, ".eos", 4, N_DEBUG, 0, C_EOS, 1);
    // The end-of-structure entry points back to its tag at index 12.
    a->x_eos.x_tagndx = 12;
    a->x_eos.x_size = 4;
    a = sym(c, 17, "pt", 0, 2, T_STRUCT, C_EXT, 1);
    a->x_var.x_size = 4;
    a = sym(c, 19, ".text", 0, 1, 0, C_SECTION, 1);
    // These match section 1: 8 bytes, 2 relocations and 2 line entries.
    a->x_scn.x_scnlen = 8;
    a->x_scn.x_nreloc = 2;
    a->x_scn.x_nlinno = 2;
    a = sym(c, 21, ".bb", 2, 1, 0, C_BLOCK, 1);
    a->x_bobf.x_lnno = 5;
    a->x_bobf.x_endndx = 25;
    a = sym(c, 23, ".eb", 3, 1, 0, C_BLOCK, 1);
    a->x_eobf.x_lnno = 6;
    // Undefined here; it is the target of the CALL relocation on section 1.
    sym(c, 25, "ext_func", 0, N_UNDEF, T_INT | fcn, C_EXT);
    sym(c, 26, ".eof", 0, N_DEBUG, 0, C_EOF);
    sym(c, 27, ".list", 10, N_DEBUG, 0, C_LIST);
    return c;
}

}  // namespace coff_fixture
