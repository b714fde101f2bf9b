#pragma once
// The relocatable object file: its byte layout, the in-memory image that the
// object layer fills, the layout pass and the writer.
//
// Every record below is packed and laid out exactly as it appears in the file,
// and every multi-byte field is little-endian, so an image is written and read
// block by block without conversion.  The host must be little-endian.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

static_assert(std::endian::native == std::endian::little,
              "object records are stored in the host's byte order, which must be little-endian");

#pragma pack(push, 1)

// File header, 20 bytes.
typedef struct filehdr_tag {
    uint16_t f_magic;   // COFF_MAGIC
    uint16_t f_nscns;   // number of sections
    uint32_t f_timdat;  // time of writing, seconds since 1970-01-01 00:00 UTC
    uint32_t f_symptr;  // file offset of the symbol table, 0 when it is empty
    uint32_t f_nsyms;   // symbol-table entries, auxiliary entries included
    uint16_t f_opthdr;  // size of the optional header
    uint16_t f_flags;   // F_... bits; the compiler writes none
} filehdr;

// Optional header, 16 bytes.
typedef struct opthdr_tag {
    uint16_t magic;
    uint16_t vstamp;
    uint32_t proc_type;  // the processor model's 16-bit code, zero-extended
    uint32_t rom_width_bits;
    uint32_t ram_width_bits;
} opthdr;

// Section header, 40 bytes.
typedef struct scnhdr_tag {
    union {
        char _s_name[8];  // up to 8 characters in place, NUL-padded
        struct {
            uint32_t _s_zeroes;  // 0: the name is in the string table
            uint32_t _s_offset;  // at this offset
        } _s_s;
    };
    uint32_t s_paddr;    // start address: 0, or the address of an absolute section
    uint32_t s_vaddr;    // 0
    uint32_t s_size;     // bytes: 2 x words for code, reserved bytes for uninitialised data
    uint32_t s_scnptr;   // file offset of the raw data, 0 when there is none
    uint32_t s_relptr;   // file offset of the first relocation entry, 0 when none
    uint32_t s_lnnoptr;  // file offset of the first line-number entry, 0 when none
    uint16_t s_nreloc;
    uint16_t s_nlnno;
    uint32_t s_flags;  // STYP_... bits, see setScnFlags
} scnhdr;

// Relocation entry, 12 bytes.
typedef struct reloc_tag {
    uint32_t r_vaddr;   // byte offset in the section of the place to patch
    uint32_t r_symndx;  // symbol whose address is used
    int16_t r_offset;   // added to the symbol's address
    uint16_t r_type;    // passed through unchanged
} reloc;

// Line-number entry, 16 bytes.
typedef struct coff_lineno_tag {
    uint32_t l_srcndx;  // index of the ".file" entry of the line's source file
    uint16_t l_lnno;    // line number in that file
    uint32_t l_paddr;   // word address of the line's first instruction
    uint16_t l_flags;   // 1
    uint32_t l_fcnndx;  // index of the function symbol that holds the line
} coff_lineno;

// Auxiliary entries, 18 bytes each, following their symbol entry.
typedef struct aux_file_tag {
    uint32_t x_offset;   // string-table offset of the file name
    uint32_t x_incline;  // line of the including file
    uint8_t x_unused[10];
} aux_file;

typedef struct aux_scn_tag {
    uint32_t x_scnlen;
    uint16_t x_nreloc;
    uint16_t x_nlinno;
    // The data bank that the section's code selects by number (a section
    // pragma's "gpr N"): the linker must place the section there.
    uint8_t x_bankkind;  // SCN_BANK_NONE or SCN_BANK_GPR
    uint8_t x_bank;
    uint8_t x_unused[8];
} aux_scn;
enum { SCN_BANK_NONE = 0, SCN_BANK_GPR = 1 };

typedef struct aux_tag_tag {
    uint8_t x_unused1[6];
    uint16_t x_size;  // size of the structure, union or enumeration
    uint8_t x_unused2[4];
    uint32_t x_endndx;  // index of the entry after the matching ".eos"
    uint8_t x_unused3[2];
} aux_tag;

typedef struct aux_eos_tag {
    uint32_t x_tagndx;  // index of the tag
    uint8_t x_unused1[2];
    uint16_t x_size;
    uint8_t x_unused2[10];
} aux_eos;

typedef struct aux_fcn_tag {
    uint32_t x_tagndx;
    uint32_t x_size;
    uint32_t x_lnnoptr;  // file offset of the function's first line-number entry
    uint32_t x_endndx;
    uint8_t x_unused[2];
} aux_fcn;

typedef struct aux_arr_tag {
    uint32_t x_tagndx;
    uint16_t x_lnno;
    uint16_t x_size;      // total size in bytes
    uint16_t x_dimen[4];  // element counts in declarator order, unused ones 0
    uint8_t x_unused[2];
} aux_arr;

typedef struct aux_eobf_tag {
    uint8_t x_unused1[4];
    uint16_t x_lnno;  // source line
    uint8_t x_unused2[12];
} aux_eobf;

typedef struct aux_bobf_tag {
    uint8_t x_unused1[4];
    uint16_t x_lnno;  // source line
    uint8_t x_unused2[6];
    uint32_t x_endndx;  // index of the entry after the matching ".ef"/".eb"
    uint8_t x_unused3[2];
} aux_bobf;

typedef struct aux_var_tag {
    uint32_t x_tagndx;
    uint8_t x_unused1[2];
    uint16_t x_size;  // size of the structure, union or enumeration
    uint8_t x_unused2[10];
} aux_var;

// Symbol-table entry, 18 bytes.  The symbol table is one array of these,
// auxiliary entries included: an auxiliary entry is read and written through
// the member of its kind.
typedef struct syment_tag {
    union {
        struct {
            union {
                char _n_name[8];  // up to 7 characters in place, NUL-terminated
                struct {
                    uint32_t _n_zeroes;  // 0: the name is in the string table
                    uint32_t _n_offset;  // at this offset
                } _n_n;
            };
            uint32_t n_value;
            int16_t n_scnum;   // section number, or N_UNDEF, N_ABS, N_DEBUG
            uint16_t n_type;   // basic type in bits 0-3, derived types two bits each above
            uint8_t n_sclass;  // C_... storage class
            uint8_t n_numaux;  // auxiliary entries that follow
        };
        aux_file x_file;
        aux_scn x_scn;
        aux_tag x_tag;
        aux_eos x_eos;
        aux_fcn x_fcn;
        aux_arr x_arr;
        aux_eobf x_eobf;
        aux_bobf x_bobf;
        aux_var x_var;
        uint8_t x_raw[18];
    };
} syment;

#pragma pack(pop)

static_assert(sizeof(filehdr) == 20 && sizeof(opthdr) == 16 && sizeof(scnhdr) == 40);
static_assert(sizeof(reloc) == 12 && sizeof(coff_lineno) == 16 && sizeof(syment) == 18);
static_assert(sizeof(aux_file) == 18 && sizeof(aux_scn) == 18 && sizeof(aux_tag) == 18 && sizeof(aux_eos) == 18 &&
              sizeof(aux_fcn) == 18 && sizeof(aux_arr) == 18 && sizeof(aux_eobf) == 18 && sizeof(aux_bobf) == 18 &&
              sizeof(aux_var) == 18);
static_assert(offsetof(scnhdr, s_flags) == 36 && offsetof(syment, n_numaux) == 17 &&
              offsetof(coff_lineno, l_fcnndx) == 12 && offsetof(aux_bobf, x_endndx) == 12 &&
              offsetof(aux_tag, x_endndx) == 12 && offsetof(aux_arr, x_dimen) == 8);

enum : uint16_t { COFF_MAGIC = 0x1234 };

enum : unsigned {
    FILHSZ = sizeof(filehdr),
    OPTHSZ = sizeof(opthdr),
    SCNHSZ = sizeof(scnhdr),
    RELSZ = sizeof(reloc),
    LINESZ = sizeof(coff_lineno),
    SYMESZ = sizeof(syment),
};

// f_flags bits.
enum : uint16_t {
    F_RELFLG = 0x0001,  // relocation information stripped
    F_EXEC = 0x0002,    // executable
    F_LNNO = 0x0004,    // line numbers stripped
    F_LSYMS = 0x0080,   // local symbols stripped
};

// s_flags bits.
enum : uint32_t {
    STYP_TEXT = 0x00000020,      // code
    STYP_DATA = 0x00000040,      // initialised data
    STYP_BSS = 0x00000080,       // uninitialised data
    STYP_DATA_ROM = 0x00000100,  // ROM data
    STYP_ABS = 0x00001000,       // located at s_paddr
    STYP_SHARED = 0x00002000,
    STYP_OVERLAY = 0x00004000,
    STYP_ACCESS = 0x00008000,
};

// Special section numbers of symbols.
enum : int16_t { N_UNDEF = 0, N_ABS = -1, N_DEBUG = -2 };

// Storage classes.
enum : uint8_t {
    C_NULL = 0,
    C_AUTO = 1,
    C_EXT = 2,
    C_STAT = 3,
    C_REG = 4,
    C_LABEL = 6,
    C_MOS = 8,
    C_ARG = 9,
    C_STRTAG = 10,
    C_MOU = 11,
    C_UNTAG = 12,
    C_TPDEF = 13,
    C_ENTAG = 15,
    C_MOE = 16,
    C_BLOCK = 100,
    C_FCN = 101,
    C_EOS = 102,
    C_FILE = 103,
    C_EOF = 107,
    C_LIST = 108,
    C_SECTION = 109,
    // A function's own bytes of the software stack (n_value): its frame and
    // the most it pushes for one call; the linker adds them up along calls.
    C_FRAME = 110,
};

// Basic types (bits 0-3 of n_type) and derived types (two bits per level above them).
enum : uint16_t {
    T_NULL = 0,
    T_CHAR = 2,
    T_SHORT = 3,
    T_INT = 4,
    T_LONG = 5,
    T_FLOAT = 6,
    T_DOUBLE = 7,
    T_STRUCT = 8,
    T_UNION = 9,
    T_ENUM = 10,
    T_MOE = 11,
    T_UCHAR = 12,
    T_USHORT = 13,
    T_UINT = 14,
    T_ULONG = 15,
    T_LNGDBL = 16,
};
enum : uint16_t { DT_NON = 0, DT_PTR = 1, DT_FCN = 2, DT_ARY = 3 };
enum : unsigned { N_BTSHFT = 4, N_TSHIFT = 2, N_DERIVED_LEVELS = 6 };

typedef enum section_type_tag : unsigned char {
    SCN_UNKNOWN = 0,
    SCN_CODE = 1,
    SCN_IDATA = 2,
    SCN_UDATA = 3,
    SCN_ROMDATA = 4,
} section_type_t;

// The kind of auxiliary entry a symbol carries (coff_hasAux).
typedef enum aux_kind_tag {
    NO_AUX = 0,
    FILE_AUX,
    SCN_AUX,
    TAG_AUX,
    EOS_AUX,
    FCN_AUX,
    ARR_AUX,
    EOBF_AUX,
    BOBF_AUX,
    VAR_AUX,
} aux_kind_t;

// One section of the image.  The arrays are owned by it.
typedef struct section_tag {
    scnhdr cScnHdr;
    reloc* cReloc;       // s_nreloc entries
    coff_lineno* cLine;  // s_nlnno entries
    uint8_t* cRawData;   // s_size bytes, none for uninitialised data; code words low byte first
} section_t;

// The object image.  Every pointer in it, and every array that a section
// holds, is owned by the image and comes from malloc/calloc/realloc, so that
// coff_free can release it.
typedef struct coff_tag {
    char* cFileName;  // path of the file to write (a private copy)
    filehdr cFileHdr;
    opthdr cOptHdr;
    section_t* cSection;  // f_nscns sections, numbered from 1
    syment* cSymbol;      // f_nsyms entries, auxiliary entries included
    char* cString;        // the whole string table, its 4-byte length first; null when empty
} coff_t;

// A zero-filled image; prints "Out of memory. \n" and returns null when it
// cannot be allocated.
coff_t* coff_create();
// Replaces the image's file name by a copy of `name`; false when out of memory.
bool coff_setFileName(coff_t* c, const char* name);
void coff_free_section(section_t* s);
void coff_free(coff_t* c);

// Section flags.  setScnFlags clears the whole word first.
void setScnFlags(scnhdr* h, section_type_t t, bool isAbs, bool isShared, bool isOverlay, bool isAccess);
section_type_t getScnType(const scnhdr* h);
bool isScnAbs(const scnhdr* h);
bool isScnShared(const scnhdr* h);
bool isScnOverlay(const scnhdr* h);
bool isScnAccess(const scnhdr* h);

// File-header flag tests.
bool coff_hasRelocation(const coff_t* c);
bool coff_hasLineNumbers(const coff_t* c);
bool coff_hasLocalSymbols(const coff_t* c);

// Symbol tests, and the kind of auxiliary entry that a symbol carries.
bool coff_isFcn(const syment* n);
bool coff_isAry(const syment* n);
bool coff_isTag(const syment* n);
bool coff_isVar(const syment* n);
bool coff_isScn(const syment* n);
aux_kind_t coff_hasAux(const syment* n);

// Names.  A symbol name of at most 7 characters, and a section name of at most
// 6, is stored in place; a longer one goes to the string table.
bool coff_symbolNameFits(const char* name);
bool coff_sectionNameFits(const char* name);
// Stores a symbol name in place (it must fit); an empty name gets its second
// byte set to 1 so that it is not taken for a string-table reference.
void coff_setSymbolNameInPlace(syment* e, const char* name);
void coff_setSectionNameInPlace(scnhdr* h, const char* name);
void coff_setSymbolNameOffset(syment* e, uint32_t offset);
void coff_setSectionNameOffset(scnhdr* h, uint32_t offset);

// The image's string table.  coff_addString appends a copy of `s` (the table is
// created on first use) and returns its offset; it prints "Out of memory. \n"
// and returns 0 when the table cannot grow.  Strings are never shared.
uint32_t coff_stringTableLength(const coff_t* c);
uint32_t coff_addString(coff_t* c, const char* s);
// Set a name in place or through coff_addString, by the length rules above.
bool coff_setSymbolName(coff_t* c, syment* e, const char* name);
bool coff_setSectionName(coff_t* c, scnhdr* h, const char* name);
// The string at `offset`, or null when the offset is outside the table or the
// string has no terminating NUL inside it.
const char* coff_getString(const coff_t* c, uint32_t offset);
// Names read back; an unresolvable string-table reference reads as
// "<bad string offset N>".
std::string coff_getSymbolName(const coff_t* c, const syment* e);
std::string coff_getSectionName(const coff_t* c, const scnhdr* h);

// Layout: fills in every file offset and the file header (time, symbol-table
// pointer, optional-header size, magic) and links function symbols to their
// first line numbers.  Expects f_nscns and f_nsyms to count the arrays.
void coff_preWrite(coff_t* c);
void coff_fixupAuxFcns(coff_t* c);
// Writes the image to cFileName; true on success.  A failed block is reported
// on standard output with the file name.
bool coff_write(coff_t* c);

// The same, for an image whose sections may leave their arrays out (null
// with a non-zero count): `fill` writes such a block, exactly `size` bytes of
// block `kind` of section `index` (from 0), to `f`, and returns false on a
// failure, which is reported as the image's own blocks are.  A large module's
// contents thus go to the file without ever being held whole in memory.
typedef enum coff_block_tag { COFF_RAW_DATA, COFF_RELOCATIONS, COFF_LINE_NUMBERS } coff_block_t;
typedef bool (*coff_block_writer_t)(FILE* f, unsigned index, coff_block_t kind, size_t size, void* ctx);
bool coff_writeWith(coff_t* c, coff_block_writer_t fill, void* ctx);
