#include "object/objlayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "codegen/genlayer.h"
#include "driver/cerror.h"
#include "driver/ptrmap.h"
#include "frontend/init.h"
#include "frontend/size.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"
#include "instruction-set/instset.h"
#include "instruction-set/regmap.h"

int DumpStringTable = 0;

// Internal inconsistencies stop the compiler with the condition, module and line.
namespace {

// The bytes of one block of a section (raw data, relocations or line
// numbers) as the file will hold them.  Full chunks move to the spill file,
// one unnamed temporary file for the whole module, so that a large module's
// object is never held whole in memory; the tail stays here.  Without a
// spill file (none could be made, or a write to it failed) the tail simply
// keeps growing.
struct spool_t {
    struct chunk_t {
        off_t at;
        size_t size;
    };
    std::vector<chunk_t> chunks;
    std::vector<uint8_t> tail;
    size_t size = 0;  // bytes in the chunks and the tail
};

// One section being built.  Raw data is kept as bytes in both kinds: code
// words are stored low byte first, as the file holds them, so the byte count
// is also the byte address of the next word.
struct obj_section_t {
    std::string cName;
    uint32_t cCtr = 0;  // next address: words in code and ROM data, bytes elsewhere
    scnhdr cScnHdr{};
    spool_t cRelocs;  // reloc entries
    spool_t cLines;   // coff_lineno entries
    spool_t cRawData;
    uint16_t cLastLine = 0;  // of the last line-number entry, 0 before the first
    int cGprBank = -1;       // the bank its code selects by number, or -1
    // RAM data: the bank run (regmap.h) the next object may join, from its
    // first offset; cRunsKnown is false once an object the linker does not
    // count as one (no symbol it reads as a boundary) lies in the section.
    uint32_t cRunStart = 0;
    unsigned cRun = 0;
    bool cRunsKnown = true;
};

// A function's first line-number entry, which its auxiliary entry points to
// once the layout is known.
struct first_line_t {
    uint32_t function;  // symbol index
    unsigned section;
    size_t entry;
};

// A scope maps compiler records to the index of their symbol-table entry.
struct obj_scope_t {
    ptr_map_t<uint32_t> varFuncLabel, typedefs, sueDefs;
};

bool cInitialised = false;
// Variables placed ahead of their description (objReserveVariable): the
// section and address each was given.
struct reserved_t {
    unsigned section;
    uint32_t address;
};
std::unordered_map<const symbol_t*, reserved_t> cReserved;
bool cWritten = false;
bool cLineClampWarned = false;  // a line above 65535 was reported
coff_t* cOutput = nullptr;
std::string cObjFileName;
inst_set_t cInstSet = _ZK16;
proc_type_t cProcType = ZK121;

std::vector<obj_section_t> cSectionList;  // section number = index + 1
std::unordered_map<std::string, unsigned> cSectionIndex;
unsigned cCurrentSection[SCN_ROMDATA + 1];  // by kind

std::vector<syment> cCoffSymbolList;
std::vector<std::string> cSourceFiles;
std::vector<uint32_t> cSourceFileIndexes;
std::vector<obj_scope_t> cObjSymbolTableList;  // file scope first

// What a search of the scopes for a variable, function or label last
// answered, so that each instruction's operands need not search every scope
// out to the file's.  A key's answer goes when the key is inserted into any
// scope or its scope closes: every other answer stays what a search would give.
struct resolved_t {
    bool found;
    uint32_t index;
};
ptr_map_t<resolved_t> cResolved;

// A relocation to a symbol not yet defined names a pending reference in its
// symbol index (PENDING_REFERENCE | number); the number's symbol index is
// known by the time the file is written, and put in as it is.
constexpr uint32_t PENDING_REFERENCE = 0x80000000u;
std::vector<symbol_t*> cReferenceList;  // by reference number
std::vector<uint32_t> cReferenceIndex;  // by reference number; PENDING_REFERENCE until defined
ptr_map_t<uint32_t> cReferenceHash;     // undefined symbol -> its reference number

std::vector<first_line_t> cFirstLines;
std::vector<std::pair<std::string, unsigned>> cFrames;  // function, its own stack bytes
bool cActiveFuncHasLine = false;

FILE* cSpill = nullptr;
bool cSpillTried = false;  // a spill file was asked for (made or not)
bool cSpillFull = false;   // a write to it failed: no more chunks go there
off_t cSpillEnd = 0;
constexpr size_t SPOOL_CHUNK = 16384;

std::vector<uint32_t> cAuxBobfList;  // open ".bf"/".bb" auxiliary entries
bool cActiveFunc = false;
uint32_t cActiveFuncIndex = 0;
symbol_t* cActiveFuncSym = nullptr;
unsigned cNumActiveBlocks = 0;

[[noreturn]] void dieMemoryGone() {
    std::printf("Out of Memory.\n");
    std::fflush(stdout);
    std::exit(1);
}

// ---------------------------------------------------------------- spooling

// Moves the tail to the spill file; on any failure it stays where it is.
void spoolFlush(spool_t& sp) {
    if (sp.tail.empty()) return;
    if (!cSpillTried) {
        cSpillTried = true;
        cSpill = std::tmpfile();
    }
    if (!cSpill || cSpillFull) return;
    const int fd = fileno(cSpill);
    size_t done = 0;
    while (done < sp.tail.size()) {
        ssize_t n = pwrite(fd, sp.tail.data() + done, sp.tail.size() - done, cSpillEnd + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The disk is full: what is in the file stays there, the rest in memory.
            cSpillFull = true;
            return;
        }
        done += static_cast<size_t>(n);
    }
    sp.chunks.push_back({cSpillEnd, sp.tail.size()});
    cSpillEnd += static_cast<off_t>(sp.tail.size());
    sp.tail.clear();
}

void spoolAppend(spool_t& sp, const void* data, size_t n) {
    const auto* b = static_cast<const uint8_t*>(data);
    sp.tail.insert(sp.tail.end(), b, b + n);
    sp.size += n;
    if (sp.tail.size() >= SPOOL_CHUNK) spoolFlush(sp);
}

void spoolByte(spool_t& sp, uint8_t b) {
    sp.tail.push_back(b);
    sp.size++;
    if (sp.tail.size() >= SPOOL_CHUNK) spoolFlush(sp);
}

// A section that is no longer current holds no tail memory.
void spoolRelease(spool_t& sp) {
    spoolFlush(sp);
    if (sp.tail.empty()) std::vector<uint8_t>().swap(sp.tail);
}

// Hands the spool's bytes, in order and in pieces, to `put`; false when the
// spill file cannot be read back.
template <typename Put>
bool spoolRead(const spool_t& sp, Put put) {
    std::vector<uint8_t> buffer;
    for (const spool_t::chunk_t& c : sp.chunks) {
        buffer.resize(c.size);
        size_t done = 0;
        while (done < c.size) {
            TAV_ASSERT(cSpill != nullptr);
            ssize_t n = pread(fileno(cSpill), buffer.data() + done, c.size - done, c.at + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        if (!put(buffer.data(), c.size)) return false;
    }
    return sp.tail.empty() || put(sp.tail.data(), sp.tail.size());
}

// ---------------------------------------------------------------- names

uint32_t addCoffString(const char* str) {
    uint32_t offset = coff_addString(cOutput, str);
    if (offset == 0) dieMemoryGone();
    if (DumpStringTable) std::printf("AddCoffString:\toffset:%d\t%s\n", static_cast<int>(offset), str);
    return offset;
}

void setCoffSymbolName(syment* e, const char* name) {
    if (coff_symbolNameFits(name))
        coff_setSymbolNameInPlace(e, name);
    else
        coff_setSymbolNameOffset(e, addCoffString(name));
}

void setCoffSectionName(scnhdr* h, const char* name) {
    if (coff_sectionNameFits(name))
        coff_setSectionNameInPlace(h, name);
    else
        coff_setSectionNameOffset(h, addCoffString(name));
}

// The object file's name without its directory.
std::string splitFile(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string getDefaultSectionName(section_type_t t) {
    static const char* const prefix[] = {nullptr, ".code_", ".idata_", ".udata_", ".romdata_"};
    TAV_ASSERT(t >= SCN_CODE && t <= SCN_ROMDATA);
    return prefix[t] + splitFile(cObjFileName);
}

// ---------------------------------------------------------------- symbols

uint32_t nextSymbolIndex() { return static_cast<uint32_t>(cCoffSymbolList.size()); }

uint32_t addSymbol(const char* name, uint32_t value, int16_t scnum, uint16_t type, uint8_t sclass) {
    syment e{};
    setCoffSymbolName(&e, name);
    e.n_value = value;
    e.n_scnum = scnum;
    e.n_type = type;
    e.n_sclass = sclass;
    cCoffSymbolList.push_back(e);
    return nextSymbolIndex() - 1;
}

// A zeroed auxiliary entry after symbol `main`, which must be the last one.
uint32_t addAux(uint32_t main) {
    TAV_ASSERT(main + 1u + cCoffSymbolList[main].n_numaux == nextSymbolIndex());
    cCoffSymbolList[main].n_numaux++;
    cCoffSymbolList.push_back(syment{});
    return nextSymbolIndex() - 1;
}

uint16_t convertBasicType(const symbol_t* sym) {
    if (sym->SUE_def) {
        switch (sym->SUE_def->type) {
        case SUE_ENUM_TYPE: return T_ENUM;
        case SUE_UNION_TYPE: return T_UNION;
        case SUE_STRUCT_TYPE: return T_STRUCT;
        }
    }
    switch (sym->basetype) {
    case CHAR_TYPE: return T_CHAR;
    case UNSIGNED_CHAR_TYPE: return T_UCHAR;
    case INT_TYPE: return T_INT;
    case SHORT_TYPE: return T_SHORT;
    case UNSIGNED_TYPE: return T_UINT;
    case UNSIGNED_SHORT_TYPE: return T_USHORT;
    case LONG_TYPE: return T_LONG;
    case UNSIGNED_LONG_TYPE: return T_ULONG;
    case FLOAT_TYPE: return T_FLOAT;
    case DOUBLE_TYPE: return T_DOUBLE;
    // The basic type has four bits: long double's own code (16) would
    // read as a pointer to nothing.  It is the same 32-bit format.
    case LONG_DOUBLE_TYPE: return T_DOUBLE;
    default: return T_NULL;
    }
}

uint16_t convertType(const symbol_t* sym) {
    uint16_t t = convertBasicType(sym);
    unsigned level = 0;
    for (auto* d = static_cast<const declarator_t*>(sym->declarator_list ? list_first(sym->declarator_list) : nullptr);
         d && level < N_DERIVED_LEVELS; d = static_cast<const declarator_t*>(list_next(d)), ++level) {
        unsigned derived;
        switch (d->type) {
        case POINTER_DECLARATOR: derived = DT_PTR; break;
        case ARRAY_DECLARATOR: derived = DT_ARY; break;
        case FUNCTION_DECLARATOR: derived = DT_FCN; break;
        default: return t;
        }
        t = static_cast<uint16_t>(t | derived << (N_BTSHFT + N_TSHIFT * level));
    }
    return t;
}

uint8_t convertStorageClass(const symbol_t* sym) {
    if (sym->basetype == LABEL_TYPE) return C_LABEL;
    switch (sym->storage_class) {
    case AUTO_CLASS: return C_AUTO;
    case TYPEDEF_CLASS: return C_TPDEF;
    case REGISTER_CLASS: return C_REG;
    case EXTERN_CLASS: return C_EXT;
    case STATIC_CLASS: return C_STAT;
    default: return C_NULL;
    }
}

bool hasArrayLevel(uint16_t type) {
    for (unsigned l = 0; l < N_DERIVED_LEVELS; ++l)
        if (((type >> (N_BTSHFT + N_TSHIFT * l)) & 3u) == DT_ARY) return true;
    return false;
}

// The array or structure auxiliary entry that the symbol's entry needs.
void addAuxArrOrVar(const symbol_t* sym, uint32_t entry) {
    const uint16_t type = cCoffSymbolList[entry].n_type;
    if (hasArrayLevel(type)) {
        uint32_t a = addAux(entry);
        cCoffSymbolList[a].x_arr.x_size = static_cast<uint16_t>(SizeofSymbol(sym));
        unsigned k = 0;
        for (auto* d = static_cast<const declarator_t*>(list_first(sym->declarator_list)); d && k < 4;
             d = static_cast<const declarator_t*>(list_next(d)))
            if (d->type == ARRAY_DECLARATOR) cCoffSymbolList[a].x_arr.x_dimen[k++] = static_cast<uint16_t>(d->ecount);
        return;
    }
    const unsigned basic = type & 0xFu;
    if ((basic == T_STRUCT || basic == T_UNION || basic == T_ENUM) && sym->SUE_def) {
        uint32_t a = addAux(entry);
        cCoffSymbolList[a].x_var.x_size = static_cast<uint16_t>(sym->SUE_def->size);
    }
}

// ---------------------------------------------------------------- scopes

void objsymBeginScope() { cObjSymbolTableList.emplace_back(); }
void objsymEndScope() {
    TAV_ASSERT(cObjSymbolTableList.size() > 1);
    if (cObjSymbolTableList.size() == 2) {
        // Back at the file scope the answers start again, so that they take
        // no more memory than one function's share.
        cResolved.release();
    } else {
        cObjSymbolTableList.back().varFuncLabel.forEach([](const void* key, uint32_t) { cResolved.erase(key); });
    }
    cObjSymbolTableList.pop_back();
}

using scope_map = ptr_map_t<uint32_t> obj_scope_t::*;

bool lookupIn(scope_map table, const void* key, uint32_t* index) {
    for (auto s = cObjSymbolTableList.rbegin(); s != cObjSymbolTableList.rend(); ++s) {
        if (const uint32_t* found = ((*s).*table).find(key)) {
            if (index) *index = *found;
            return true;
        }
    }
    return false;
}

bool objsymLookupVarFuncLabel(const symbol_t* sym, uint32_t* index) {
    resolved_t r;
    if (const resolved_t* known = cResolved.find(sym)) {
        r = *known;
    } else {
        r = resolved_t{false, 0};
        r.found = lookupIn(&obj_scope_t::varFuncLabel, sym, &r.index);
        cResolved[sym] = r;
    }
    if (r.found && index) *index = r.index;
    return r.found;
}
bool objsymLookupTypedef(const symbol_t* def) { return lookupIn(&obj_scope_t::typedefs, def, nullptr); }
bool objsymLookupSueDef(const SUEdef_t* def) { return lookupIn(&obj_scope_t::sueDefs, def, nullptr); }

void objsymInsertVar(const symbol_t* sym, uint32_t index) {
    cObjSymbolTableList.back().varFuncLabel[sym] = index;
    cResolved.erase(sym);
}
// Labels belong to the scope their function opened, just inside the file scope.
void objsymInsertLabel(const symbol_t* sym, uint32_t index) {
    TAV_ASSERT(cObjSymbolTableList.size() > 1);
    cObjSymbolTableList[1].varFuncLabel[sym] = index;
    cResolved.erase(sym);
}
void objsymInsertTypedef(const symbol_t* def, uint32_t index) { cObjSymbolTableList.back().typedefs[def] = index; }
void objsymInsertSueDef(const SUEdef_t* def, uint32_t index) { cObjSymbolTableList.back().sueDefs[def] = index; }

// ---------------------------------------------------------------- references

// The pending reference of an undefined symbol, made at its first use.
uint32_t referenceNumber(symbol_t* sym) {
    if (const uint32_t* known = cReferenceHash.find(sym)) return *known;
    const auto number = static_cast<uint32_t>(cReferenceList.size());
    if (number >= PENDING_REFERENCE) dieMemoryGone();
    cReferenceList.push_back(sym);
    cReferenceIndex.push_back(PENDING_REFERENCE);
    cReferenceHash[sym] = number;
    return number;
}

// The symbol is now defined at `index`: its pending relocations learn it.
void patchReferenceReloc(symbol_t* sym, uint32_t index) {
    const uint32_t* number = cReferenceHash.find(sym);
    if (!number) return;
    cReferenceIndex[*number] = index;
    cReferenceHash.erase(sym);
}

// Every symbol still referenced becomes an undefined external entry, in the
// order of first use.  The list also holds symbols defined since, and a
// defined label may have been freed and its address taken by a symbol made
// later: only the number the symbol's pending reference has counts.
void populateExternalReferences() {
    for (size_t number = 0; number < cReferenceList.size(); ++number) {
        symbol_t* sym = cReferenceList[number];
        const uint32_t* pending = cReferenceHash.find(sym);
        if (!pending || *pending != number) continue;
        if (sym->storage_class != EXTERN_CLASS) post_error(151, sym->name);
        uint32_t index = addSymbol(sym->name, 0, N_UNDEF, convertType(sym), convertStorageClass(sym));
        patchReferenceReloc(sym, index);
    }
}

void generateReloc(unsigned scn, uint32_t coffSymIndex, int32_t relocType, int32_t offset, symbol_t* sym, bool isRef) {
    obj_section_t& s = cSectionList[scn];
    reloc r{};
    r.r_vaddr = static_cast<uint32_t>(s.cRawData.size);
    r.r_symndx = isRef ? PENDING_REFERENCE | referenceNumber(sym) : coffSymIndex;
    r.r_offset = static_cast<int16_t>(offset);
    r.r_type = static_cast<uint16_t>(relocType);
    spoolAppend(s.cRelocs, &r, sizeof r);
}

// The symbol's index, or 0 with the relocation to be registered as a
// forward reference.
uint32_t relocTarget(const symbol_t* sym, bool* isRef) {
    uint32_t index = 0;
    *isRef = !objsymLookupVarFuncLabel(sym, &index);
    return *isRef ? 0 : index;
}

// ---------------------------------------------------------------- sections

unsigned addSection(const std::string& name, section_type_t t, bool isShared, bool isOverlay, bool isAbs,
                    uint32_t absAddr) {
    obj_section_t s;
    s.cName = name;
    setCoffSectionName(&s.cScnHdr, name.c_str());
    setScnFlags(&s.cScnHdr, t, isAbs, isShared, isOverlay, false);
    s.cScnHdr.s_paddr = isAbs ? absAddr : 0;
    s.cCtr = s.cScnHdr.s_paddr;
    cSectionList.push_back(std::move(s));
    unsigned index = static_cast<unsigned>(cSectionList.size() - 1);
    cSectionIndex.emplace(name, index);
    return index;
}

// Makes `next` the current section of kind `t`; the one left keeps no
// memory for contents until it is current again.
void leaveSection(section_type_t t, unsigned next) {
    const unsigned left = cCurrentSection[t];
    cCurrentSection[t] = next;
    if (left == next || left >= cSectionList.size()) return;
    obj_section_t& s = cSectionList[left];
    spoolRelease(s.cRawData);
    spoolRelease(s.cRelocs);
    spoolRelease(s.cLines);
}

int16_t sectionNumber(unsigned index) { return static_cast<int16_t>(index + 1); }

void appendWord(obj_section_t& s, unsigned short w) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)};
    spoolAppend(s.cRawData, bytes, 2);
    s.cCtr++;
}

// ".bf"/".bb" and their ends share the layout; only the name and class differ.
void openBlockEntry(const char* name, uint8_t sclass) {
    unsigned code = cCurrentSection[SCN_CODE];
    uint32_t e = addSymbol(name, cSectionList[code].cCtr, sectionNumber(code), T_NULL, sclass);
    cAuxBobfList.push_back(addAux(e));
}

void closeBlockEntry(const char* name, uint8_t sclass) {
    unsigned code = cCurrentSection[SCN_CODE];
    const obj_section_t& s = cSectionList[code];
    uint32_t e = addSymbol(name, s.cCtr, sectionNumber(code), T_NULL, sclass);
    uint32_t a = addAux(e);
    cCoffSymbolList[a].x_eobf.x_lnno = s.cLastLine;
    TAV_ASSERT(!cAuxBobfList.empty());
    cCoffSymbolList[cAuxBobfList.back()].x_bobf.x_endndx = nextSymbolIndex();
    cAuxBobfList.pop_back();
}

// ---------------------------------------------------------------- data

void appendZeros(obj_section_t& s, size_t n) {
    for (; n > 0; --n) spoolByte(s.cRawData, 0);
}

// The initialiser's items until n bytes are produced.
void placeInitializer(unsigned scn, const symbol_t* var, list_t* init, size_t n) {
    size_t produced = 0;
    for (auto* item = static_cast<initvalue_t*>(list_first(init)); item && produced < n;
         item = static_cast<initvalue_t*>(list_next(item))) {
        if (item->type == ADDRESS_INITIALIZER) {
            symbol_t* target = item->data.address.symbol;
            TAV_ASSERT(target != nullptr);
            bool isRef;
            uint32_t index = relocTarget(target, &isRef);
            int32_t type = item->data.address.byte == 0 ? RELOCT_LOW : RELOCT_HIGH;
            // A RAM address of one byte is a near pointer's value: the linker
            // checks the object lies in the bank near pointers reach.
            const auto* next = static_cast<const initvalue_t*>(list_next(item));
            const bool wider = next && next->type == ADDRESS_INITIALIZER && next->data.address.byte == 1 &&
                               next->data.address.symbol == target;
            if (type == RELOCT_LOW && !wider && !is_symbol_function(target) &&
                get_symbol_location(target) == RAM_LOCATION)
                type = RELOCT_NEAR;
            generateReloc(scn, index, type, item->data.address.offset, target, isRef);
            spoolByte(cSectionList[scn].cRawData, 0);
            ++produced;
            continue;
        }
        TAV_ASSERT(item->data.literal.length <= INITVALUE_LITERAL_MAX);
        for (unsigned b = 0; b < item->data.literal.length && produced < n; ++b, ++produced)
            spoolByte(cSectionList[scn].cRawData, item->data.literal.data[b]);
    }
    if (produced < n) {
        yyerror("objlayer: insufficient initializer data for '%s'", var->name);
        // The rest reads as zeros, so that the section's bytes stay in step
        // with its counter.
        appendZeros(cSectionList[scn], n - produced);
    }
}

// ---------------------------------------------------------------- encoding

// Encoding a word finds each operand's field by decoding the word built so
// far, which costs more than the rest of an instruction's way into the
// object; a module uses few distinct words, so the last word encoded for
// each slot of a small table is kept and reused.  The key is everything the
// word depends on: the type and which operands are literal, with their values.
struct encoded_t {
    bool used = false;
    uint8_t literals = 0;  // bit i: operand i is literal
    inst_type_t opcode{};
    unsigned short value[INSTRUCTION_OPERANDS] = {};
    unsigned short word = 0;
};
constexpr size_t ENCODED_SLOTS = 1024;
std::vector<encoded_t> cEncoded;

unsigned short encodeWord(const instruction_t* inst) {
    encoded_t key;
    key.used = true;
    key.opcode = inst->data.ins.opcode;
    uint32_t hash = static_cast<uint32_t>(key.opcode) * 0x9E3779B1u;
    for (int i = 0; i < INSTRUCTION_OPERANDS; ++i) {
        const operand_t& op = inst->data.ins.operand[i];
        if (op.type != LITERAL_OPERAND) continue;
        key.literals = static_cast<uint8_t>(key.literals | 1u << i);
        key.value[i] = static_cast<unsigned short>(op.data.literal);
        hash = (hash ^ (key.value[i] + (static_cast<uint32_t>(i) << 16))) * 0x85EBCA6Bu;
    }
    if (cEncoded.empty()) cEncoded.resize(ENCODED_SLOTS);
    encoded_t& slot = cEncoded[(hash ^ hash >> 15) & (ENCODED_SLOTS - 1)];
    bool same = slot.used && slot.opcode == key.opcode && slot.literals == key.literals;
    for (int i = 0; same && i < INSTRUCTION_OPERANDS; ++i) same = slot.value[i] == key.value[i];
    if (same) return slot.word;
    setInstType(&key.word, key.opcode, cInstSet);
    for (int i = 0; i < INSTRUCTION_OPERANDS; ++i) {
        if (!(key.literals & 1u << i)) continue;
        if (i == 0) setOperandOne(&key.word, key.value[i], cInstSet);
        if (i == 1) setOperandTwo(&key.word, key.value[i], cInstSet);
        if (i == 2) setOperandThree(&key.word, key.value[i], cInstSet);
    }
    slot = key;
    return key.word;
}

// ---------------------------------------------------------------- writing

// SOURCE_DATE_EPOCH, when set to a time stamp the file can hold.
bool sourceDateEpoch(uint32_t* stamp) {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || errno != 0 || v > UINT32_MAX) {
        yywarning("SOURCE_DATE_EPOCH '%s' is not a time stamp; the current time is used", text);
        return false;
    }
    *stamp = static_cast<uint32_t>(v);
    return true;
}

// The image borrows the table for the write rather than holding a second
// copy of it; objWrite hands it back before returning.
void makeSymbolTable() {
    cOutput->cSymbol = cCoffSymbolList.empty() ? nullptr : cCoffSymbolList.data();
    cOutput->cFileHdr.f_nsyms = nextSymbolIndex();
}

// The table always holds its length word, also when no string was added.
void makeStringTable() {
    if (cOutput->cString) return;
    cOutput->cString = static_cast<char*>(std::malloc(4));
    if (!cOutput->cString) dieMemoryGone();
    const uint32_t length = 4;
    std::memcpy(cOutput->cString, &length, 4);
}

// False when a section holds more entries than its header can count.
bool makeSections() {
    const unsigned n = static_cast<unsigned>(cSectionList.size());
    cOutput->cSection = static_cast<section_t*>(std::calloc(n, sizeof(section_t)));
    if (!cOutput->cSection) dieMemoryGone();
    cOutput->cFileHdr.f_nscns = static_cast<uint16_t>(n);
    for (unsigned i = 0; i < n; ++i) {
        obj_section_t& s = cSectionList[i];
        section_t* out = &cOutput->cSection[i];
        out->cScnHdr = s.cScnHdr;
        const size_t nreloc = s.cRelocs.size / sizeof(reloc), nlnno = s.cLines.size / sizeof(coff_lineno);
        if (nreloc > 0xFFFF || nlnno > 0xFFFF) {
            yyerror("objlayer: section '%s' has more relocations or line numbers than an object file can hold",
                    s.cName.c_str());
            return false;
        }
        // The contents stay spooled: writeBlock copies them into the file.
        out->cScnHdr.s_nreloc = static_cast<uint16_t>(nreloc);
        out->cScnHdr.s_nlnno = static_cast<uint16_t>(nlnno);
        if (getScnType(&s.cScnHdr) == SCN_UDATA)
            out->cScnHdr.s_size = s.cCtr - s.cScnHdr.s_paddr;
        else
            out->cScnHdr.s_size = static_cast<uint32_t>(s.cRawData.size);
    }
    return true;
}

// Each function's auxiliary entry learns the file offset of its first line.
void linkFirstLines() {
    for (const first_line_t& l : cFirstLines)
        if (coff_hasAux(&cOutput->cSymbol[l.function]) == FCN_AUX)
            cOutput->cSymbol[l.function + 1].x_fcn.x_lnnoptr =
                cOutput->cSection[l.section].cScnHdr.s_lnnoptr + static_cast<uint32_t>(LINESZ * l.entry);
}

// Copies a spooled block into the file; pending references in relocations
// get their symbols' indexes on the way.
bool writeBlock(FILE* f, unsigned index, coff_block_t kind, size_t size, void*) {
    const obj_section_t& s = cSectionList[index];
    const spool_t& sp = kind == COFF_RAW_DATA ? s.cRawData : kind == COFF_RELOCATIONS ? s.cRelocs : s.cLines;
    TAV_ASSERT(sp.size == size);
    std::vector<uint8_t> patched;
    return spoolRead(sp, [&](const uint8_t* data, size_t n) {
        if (kind == COFF_RELOCATIONS) {
            TAV_ASSERT(n % sizeof(reloc) == 0);
            patched.assign(data, data + n);
            for (size_t at = 0; at < n; at += sizeof(reloc)) {
                reloc r;
                std::memcpy(&r, &patched[at], sizeof r);
                if (!(r.r_symndx & PENDING_REFERENCE)) continue;
                r.r_symndx = cReferenceIndex[r.r_symndx & ~PENDING_REFERENCE];
                TAV_ASSERT(!(r.r_symndx & PENDING_REFERENCE));
                std::memcpy(&patched[at], &r, sizeof r);
            }
            data = patched.data();
        }
        return std::fwrite(data, 1, n, f) == n;
    });
}

// Writes the image to a new file beside the target and renames it over the
// target once complete, so that no half-written object is ever left.
// Why the last write failed (an errno value), for the report.
int cWriteError = 0;

// Keeps the first failure's errno; true when `ok`.
bool noteWrite(bool ok) {
    if (!ok && cWriteError == 0) cWriteError = errno ? errno : EIO;
    return ok;
}

bool writeImage() {
    cWriteError = 0;
    struct stat st;
    if (stat(cObjFileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A device or pipe named as the object (/dev/null, a FIFO) is written
        // in place: a new file renamed over it would replace the node itself.
        errno = 0;
        return noteWrite(coff_writeWith(cOutput, writeBlock, nullptr));
    }
    // The file is made beside its final name under a short name of its own,
    // so that a name near the system's limit still fits.
    const size_t slash = cObjFileName.find_last_of('/');
    std::string temp =
        (slash == std::string::npos ? std::string() : cObjFileName.substr(0, slash + 1)) + ".tavcc-XXXXXX";
    errno = 0;
    int fd = mkstemp(temp.data());
    if (!noteWrite(fd >= 0)) return false;
    // mkstemp makes the file private; an object gets the usual permissions.
    mode_t mask = umask(0);
    umask(mask);
    bool ok = noteWrite(fchmod(fd, 0666 & ~mask) == 0);
    ok = noteWrite(close(fd) == 0) && ok;
    errno = 0;
    ok = ok && coff_setFileName(cOutput, temp.c_str()) && noteWrite(coff_writeWith(cOutput, writeBlock, nullptr));
    ok = ok && noteWrite(rename(temp.c_str(), cObjFileName.c_str()) == 0);
    if (!ok) unlink(temp.c_str());
    coff_setFileName(cOutput, cObjFileName.c_str());
    return ok;
}

}  // namespace

// ---------------------------------------------------------------- start and end

bool objInit(const char* objfilepath, inst_set_t instSet, proc_type_t procType) {
    // Any length: a path the system cannot take is refused, with its reason,
    // when the file is written.
    if (objfilepath == nullptr) return false;
    if (cInitialised) objFree();
    cOutput = coff_create();
    if (!cOutput) return false;
    if (!coff_setFileName(cOutput, objfilepath)) dieMemoryGone();
    cObjFileName = objfilepath;
    cInstSet = instSet;
    cProcType = procType;
    cOutput->cOptHdr.proc_type = getDvsProcType(procType);
    cInitialised = true;
    cWritten = false;
    cLineClampWarned = false;
    objsymBeginScope();
    for (section_type_t t : {SCN_CODE, SCN_IDATA, SCN_UDATA, SCN_ROMDATA})
        cCurrentSection[t] = addSection(getDefaultSectionName(t), t, false, false, false, 0);
    return true;
}

void objFree() {
    if (cOutput) coff_free(cOutput);
    cOutput = nullptr;
    cObjFileName.clear();
    cSectionList.clear();
    cSectionIndex.clear();
    cCoffSymbolList.clear();
    cSourceFiles.clear();
    cSourceFileIndexes.clear();
    cObjSymbolTableList.clear();
    cResolved.release();
    cReferenceList.clear();
    cReferenceIndex.clear();
    cReferenceHash.release();
    cFirstLines.clear();
    cFrames.clear();
    cReserved.clear();
    cActiveFuncHasLine = false;
    if (cSpill) std::fclose(cSpill);
    cSpill = nullptr;
    cSpillTried = false;
    cSpillFull = false;
    cSpillEnd = 0;
    cAuxBobfList.clear();
    cActiveFunc = false;
    cActiveFuncIndex = 0;
    cActiveFuncSym = nullptr;
    cNumActiveBlocks = 0;
    // The words depend on the instruction set, which the next module may change.
    std::vector<encoded_t>().swap(cEncoded);
    cInitialised = false;
    cWritten = false;
}

bool objSourceFileBegin(const char* filename, int includedAtLine) {
    if (!cInitialised || filename == nullptr) return false;
    // A file name holds at most OBJ_FILE_NAME_MAX characters.  A longer path
    // keeps its end, where the file's own name is, behind "...": refusing
    // it would leave the file's lines, and so its code, without a file.
    std::string name(filename);
    if (name.size() > OBJ_FILE_NAME_MAX) name = "..." + name.substr(name.size() - (OBJ_FILE_NAME_MAX - 3));
    uint32_t e = addSymbol(".file", 0, N_DEBUG, T_NULL, C_FILE);
    uint32_t a = addAux(e);
    cCoffSymbolList[a].x_file.x_offset = addCoffString(name.c_str());
    cCoffSymbolList[a].x_file.x_incline = static_cast<uint32_t>(includedAtLine);
    cSourceFiles.push_back(name);
    cSourceFileIndexes.push_back(e);
    return true;
}

bool objSourceFileEnd() {
    if (!cInitialised || cSourceFiles.empty()) return false;
    cSourceFiles.pop_back();
    cSourceFileIndexes.pop_back();
    addSymbol(".eof", 0, N_DEBUG, T_NULL, C_EOF);
    return true;
}

void objListing(int enabled, int line) {
    if (!cInitialised) return;
    addSymbol(enabled ? ".list" : ".nolist", static_cast<uint32_t>(line), N_DEBUG, T_NULL, C_LIST);
}

unsigned objCurrentSection(section_type_t t) {
    TAV_ASSERT(t >= SCN_CODE && t <= SCN_ROMDATA);
    return cCurrentSection[t];
}

void objReturnToSection(section_type_t t, unsigned section) {
    TAV_ASSERT(t >= SCN_CODE && t <= SCN_ROMDATA);
    if (!cInitialised) return;
    TAV_ASSERT(section < cSectionList.size() && getScnType(&cSectionList[section].cScnHdr) == t);
    leaveSection(t, section);
}

bool objSection(const char* scnName, section_type_t t, int isShared, int isOverlay, int isAbs, unsigned absAddr,
                unsigned* errorCode) {
    unsigned ignored;
    if (!errorCode) errorCode = &ignored;
    *errorCode = 0;
    if (!cInitialised) return false;
    if (cActiveFunc) {
        *errorCode = 1082;
        return false;
    }
    TAV_ASSERT(t >= SCN_CODE && t <= SCN_ROMDATA);
    const std::string name = scnName && *scnName ? std::string(scnName) : getDefaultSectionName(t);
    auto it = cSectionIndex.find(name);
    if (it == cSectionIndex.end()) {
        leaveSection(t, addSection(name, t, isShared != 0, isOverlay != 0, isAbs != 0, absAddr));
        return true;
    }
    const scnhdr* h = &cSectionList[it->second].cScnHdr;
    if (getScnType(h) != t)
        *errorCode = 1085;
    else if (isScnShared(h) != (isShared != 0))
        *errorCode = 1084;
    else if (isScnOverlay(h) != (isOverlay != 0))
        *errorCode = 1083;
    else if (isAbs)
        *errorCode = 1081;
    if (*errorCode) return false;
    leaveSection(t, it->second);
    return true;
}

bool objSectionGprBank(section_type_t t, unsigned bank, unsigned* errorCode) {
    unsigned ignored;
    if (!errorCode) errorCode = &ignored;
    *errorCode = 0;
    if (!cInitialised || (t != SCN_IDATA && t != SCN_UDATA) || bank > 0xFF) return false;
    obj_section_t& s = cSectionList[cCurrentSection[t]];
    if (s.cGprBank >= 0 && s.cGprBank != static_cast<int>(bank)) {
        *errorCode = 1151;
        return false;
    }
    s.cGprBank = static_cast<int>(bank);
    return true;
}

void objFunctionFrame(const symbol_t* fsym, unsigned bytes) {
    if (cInitialised && fsym) cFrames.emplace_back(fsym->name, bytes);
}

namespace {

// One debugging entry a function with a stack frame, after every other.
void addFrameSymbols() {
    for (const auto& [name, bytes] : cFrames) addSymbol(name.c_str(), bytes, N_DEBUG, 0, C_FRAME);
}

// A section symbol with an auxiliary entry for each section whose bank the
// code relies on.  They come after every other entry, so that no index
// that relocations and line numbers name moves.
void addSectionBankSymbols() {
    for (size_t i = 0; i < cSectionList.size(); ++i) {
        const obj_section_t& s = cSectionList[i];
        if (s.cGprBank < 0) continue;
        const uint32_t e = addSymbol(s.cName.c_str(), s.cScnHdr.s_paddr, static_cast<int16_t>(i + 1), 0, C_SECTION);
        syment& a = cCoffSymbolList[addAux(e)];
        a.x_scn.x_scnlen = s.cCtr - s.cScnHdr.s_paddr;
        a.x_scn.x_nreloc = static_cast<uint16_t>(s.cRelocs.size / sizeof(reloc));
        a.x_scn.x_nlinno = static_cast<uint16_t>(s.cLines.size / sizeof(coff_lineno));
        a.x_scn.x_bankkind = SCN_BANK_GPR;
        a.x_scn.x_bank = static_cast<uint8_t>(s.cGprBank);
    }
}

}  // namespace

// ---------------------------------------------------------------- functions

bool objFunctionBegin(symbol_t* sym) {
    if (!cInitialised || cActiveFunc || sym == nullptr) return false;
    cActiveFunc = true;
    cActiveFuncIndex = nextSymbolIndex();
    cActiveFuncSym = sym;
    cNumActiveBlocks = 0;
    cActiveFuncHasLine = false;
    if (objsymLookupVarFuncLabel(sym, nullptr)) post_error(153, sym->name);
    patchReferenceReloc(sym, cActiveFuncIndex);
    objsymInsertVar(sym, cActiveFuncIndex);
    objsymBeginScope();

    const unsigned code = cCurrentSection[SCN_CODE];
    const uint32_t ctr = cSectionList[code].cCtr;
    uint32_t f = addSymbol(sym->name, ctr, sectionNumber(code), convertType(sym), convertStorageClass(sym));
    addAux(f);  // aux_fcn: the writer links it to the first line number
    openBlockEntry(".bf", C_FCN);

    const declarator_t* d = get_first_declarator(sym->declarator_list);
    if (d && d->type == FUNCTION_DECLARATOR && d->arguments) {
        for (symbol_t* arg = symDeclaratorFirstArgument(d); arg; arg = symDeclaratorNextArgument(arg)) {
            uint32_t e = addSymbol(arg->name, static_cast<uint32_t>(arg->offset), N_ABS, convertType(arg), C_ARG);
            addAuxArrOrVar(arg, e);
        }
    }
    return true;
}

bool objFunctionEnd() {
    if (!cInitialised || !cActiveFunc) return false;
    // A local placed ahead whose declaration the code lost (unreachable
    // code removed) is described all the same: the linker cuts the section
    // into bank runs at its variables' symbols, and must see this one.
    if (!cReserved.empty()) {
        std::vector<std::pair<uint32_t, symbol_t*>> left;
        for (const auto& [sym, at] : cReserved) left.emplace_back(at.address, const_cast<symbol_t*>(sym));
        std::sort(left.begin(), left.end());
        for (const auto& [address, sym] : left) objVariable(sym, nullptr);
    }
    // Blocks left open end with their function.
    while (cNumActiveBlocks > 0) objBlockEnd();
    cActiveFunc = false;
    cActiveFuncSym = nullptr;
    cReserved.clear();
    closeBlockEntry(".ef", C_FCN);
    objsymEndScope();
    return true;
}

bool objBlockBegin() {
    if (!cInitialised || !cActiveFunc) return false;
    openBlockEntry(".bb", C_BLOCK);
    cNumActiveBlocks++;
    objsymBeginScope();
    return true;
}

bool objBlockEnd() {
    if (!cInitialised || !cActiveFunc || cNumActiveBlocks == 0) return false;
    closeBlockEntry(".eb", C_BLOCK);
    cNumActiveBlocks--;
    objsymEndScope();
    return true;
}

bool objLabel(symbol_t* sym) {
    if (!cInitialised || !cActiveFunc || sym == nullptr) return false;
    if (objsymLookupVarFuncLabel(sym, nullptr)) post_error(150, sym->name);
    const unsigned code = cCurrentSection[SCN_CODE];
    const uint32_t index = nextSymbolIndex();
    objsymInsertLabel(sym, index);
    addSymbol(sym->name, cSectionList[code].cCtr, sectionNumber(code), convertType(sym), convertStorageClass(sym));
    patchReferenceReloc(sym, index);
    return true;
}

// A line entry holds 16 bits: a later line is recorded as the largest one
// (said once per object) rather than wrapped round to an early line.
static uint16_t recordedLine(unsigned line) {
    if (line <= 0xFFFF) return static_cast<uint16_t>(line);
    if (!cLineClampWarned) {
        cLineClampWarned = true;
        post_error(2023);
    }
    return 0xFFFF;
}

bool objInstruction(const instruction_t* inst) {
    if (!cInitialised || !cActiveFunc || inst == nullptr || inst->type != INSTRUCTION) return false;
    const unsigned code = cCurrentSection[SCN_CODE];

    if (inst->lineno != 0) {
        if (cSourceFileIndexes.empty()) return false;
        coff_lineno l{};
        l.l_srcndx = cSourceFileIndexes.back();
        l.l_lnno = recordedLine(inst->lineno);
        l.l_paddr = cSectionList[code].cCtr;
        l.l_flags = 1;
        l.l_fcnndx = cActiveFuncIndex;
        obj_section_t& s = cSectionList[code];
        if (!cActiveFuncHasLine) {
            cActiveFuncHasLine = true;
            cFirstLines.push_back({cActiveFuncIndex, code, s.cLines.size / sizeof l});
        }
        spoolAppend(s.cLines, &l, sizeof l);
        s.cLastLine = l.l_lnno;
        for (uint32_t a : cAuxBobfList)
            if (cCoffSymbolList[a].x_bobf.x_lnno == 0) cCoffSymbolList[a].x_bobf.x_lnno = l.l_lnno;
    }

    struct target_t {
        symbol_t* sym;
        int32_t offset;
        uint32_t index;
        bool isRef;
    } target[INSTRUCTION_OPERANDS]{};
    for (int i = 0; i < INSTRUCTION_OPERANDS; ++i) {
        const operand_t& op = inst->data.ins.operand[i];
        if (op.type != VARIABLE_OPERAND) continue;
        target[i].sym = op.data.variable.symbol;
        target[i].offset = op.data.variable.offset;
        if (!target[i].sym) {  // this function, counted from this instruction
            target[i].sym = cActiveFuncSym;
            target[i].offset += static_cast<int32_t>(inst->offset);
        }
        target[i].index = relocTarget(target[i].sym, &target[i].isRef);
    }

    const inst_type_t opcode = inst->data.ins.opcode;
    obj_section_t& s = cSectionList[code];
    if (opcode == BANKSEL || opcode == PAGESEL) {
        // A NOP placeholder that the linker replaces by the selection of the
        // symbol named by operand 0.
        if (cInstSet != _ZK16) return true;
        const operand_t& op = inst->data.ins.operand[0];
        TAV_ASSERT(op.type == VARIABLE_OPERAND);
        generateReloc(code, target[0].index, opcode == BANKSEL ? RELOCT_BANKSEL : op.data.variable.reloc,
                      target[0].offset, target[0].sym, target[0].isRef);
        appendWord(s, 0x0000);
        return true;
    }

    for (int i = 0; i < INSTRUCTION_OPERANDS; ++i) {
        const operand_t& op = inst->data.ins.operand[i];
        if (op.type == VARIABLE_OPERAND)
            generateReloc(code, target[i].index, op.data.variable.reloc, target[i].offset, target[i].sym,
                          target[i].isRef);
    }
    appendWord(s, encodeWord(inst));
    return true;
}

bool objReferencePending(const symbol_t* sym) { return cReferenceHash.contains(sym); }

// ---------------------------------------------------------------- variables and types

// The name of a section's bank run, which the variables of the run share;
// kept for the compilation, as the symbols that point to it.
const char* bankRunName(const std::string& section, unsigned run) {
    static std::set<std::string>& names = *new std::set<std::string>;
    return names.insert(section + "#" + std::to_string(run)).first->c_str();
}

// Takes n bytes of a RAM data section at its counter for `sym`, and tells
// the symbol which bank run of the section it lies in.  Returns the address.
uint32_t placeRamObject(unsigned scn, symbol_t* sym, size_t n) {
    obj_section_t& s = cSectionList[scn];
    const uint32_t start = s.cCtr - s.cScnHdr.s_paddr;
    const uint32_t end = start + static_cast<uint32_t>(n);
    const uint8_t sclass = convertStorageClass(sym);
    if (sclass != C_EXT && sclass != C_STAT && sclass != C_REG) s.cRunsKnown = false;
    if (zk16StartsBankRun(s.cRunStart, start, end)) {
        s.cRunStart = start;
        ++s.cRun;
    }
    // An absolute section lies where its pragma says, which may begin in
    // the unbanked addresses and end in a bank: its variables have their
    // bank from the pragma instead.
    if (s.cRunsKnown && !isScnAbs(&s.cScnHdr)) {
        sym->knowSection = 1;
        sym->scnName = const_cast<char*>(bankRunName(s.cName, s.cRun));
    }
    const uint32_t at = s.cCtr;
    s.cCtr += static_cast<uint32_t>(n);
    return at;
}

void objReserveVariable(symbol_t* sym) {
    if (!cInitialised || sym == nullptr) return;
    if (sym->reference_flag || sym->emitted_flag || sym->storage_class == TYPEDEF_CLASS ||
        sym->storage_class == AUTO_CLASS || is_symbol_function(sym) || get_symbol_location(sym) == ROM_LOCATION ||
        sym->initvalue_list || cReserved.count(sym))
        return;
    const unsigned scn = cCurrentSection[SCN_UDATA];
    cReserved[sym] = reserved_t{scn, placeRamObject(scn, sym, SizeofSymbol(sym))};
}

bool objVariable(symbol_t* sym, list_t* init) {
    if (!cInitialised || sym == nullptr) return false;
    // Storage elsewhere, or none: nothing to place.
    if (sym->reference_flag || sym->storage_class == TYPEDEF_CLASS || is_symbol_function(sym)) return true;
    if (sym->emitted_flag) return true;

    if (sym->SUE_def) objSUEdef(sym->SUE_def);
    if (sym->typedef_def) objTypedef(sym->typedef_def);

    const bool placed = sym->storage_class != AUTO_CLASS;
    const auto reserved = placed ? cReserved.find(sym) : cReserved.end();
    const bool was_reserved = reserved != cReserved.end() && init == nullptr;
    unsigned scn = 0;
    if (was_reserved)
        scn = reserved->second.section;
    else if (placed)
        scn = cCurrentSection[get_symbol_location(sym) == ROM_LOCATION ? SCN_ROMDATA
                              : init == nullptr                        ? SCN_UDATA
                                                                       : SCN_IDATA];

    if (objsymLookupVarFuncLabel(sym, nullptr)) {
        const declarator_t* d = get_first_declarator(sym->declarator_list);
        if (d && !d->isIncompleteArrayType) post_error(152, sym->name);
        return true;  // described already: never placed twice
    }

    const uint32_t index = nextSymbolIndex();
    patchReferenceReloc(sym, index);
    objsymInsertVar(sym, index);
    const int16_t scnum = placed ? sectionNumber(scn) : int16_t{N_ABS};
    const uint32_t value = was_reserved ? reserved->second.address
                           : placed     ? cSectionList[scn].cCtr
                                        : static_cast<uint32_t>(sym->offset);
    addSymbol(sym->name, value, scnum, convertType(sym), convertStorageClass(sym));
    addAuxArrOrVar(sym, index);
    sym->emitted_flag = 1;
    if (!placed || was_reserved) return true;

    const size_t n = SizeofSymbol(sym);
    const section_type_t kind = getScnType(&cSectionList[scn].cScnHdr);
    if (kind == SCN_ROMDATA && init == nullptr)
        appendZeros(cSectionList[scn], n);
    else if (kind != SCN_UDATA)
        placeInitializer(scn, sym, init, n);

    obj_section_t& s = cSectionList[scn];
    if (kind == SCN_ROMDATA) {
        if (n % 2 != 0) spoolByte(s.cRawData, 0);
        s.cCtr += static_cast<uint32_t>((n + 1) / 2);
    } else {
        placeRamObject(scn, sym, n);
    }
    return true;
}

bool objSUEdef(SUEdef_t* def) {
    if (!cInitialised || def == nullptr) return false;
    if (objsymLookupSueDef(def)) return true;
    const uint32_t tag = nextSymbolIndex();
    objsymInsertSueDef(def, tag);  // first, so that a member pointing back finds it

    uint16_t type = T_STRUCT;
    uint8_t sclass = C_STRTAG, member_class = C_MOS;
    if (def->type == SUE_ENUM_TYPE) {
        type = T_ENUM;
        sclass = C_ENTAG;
    } else if (def->type == SUE_UNION_TYPE) {
        type = T_UNION;
        sclass = C_UNTAG;
        member_class = C_MOU;
    }
    addSymbol(def->name, 0, N_DEBUG, type, sclass);
    const uint32_t tagAux = addAux(tag);
    cCoffSymbolList[tagAux].x_tag.x_size = static_cast<uint16_t>(def->size);

    if (def->symbols) {
        for (auto* m = static_cast<symbol_t*>(list_first(def->symbols)); m; m = static_cast<symbol_t*>(list_next(m))) {
            if (def->type == SUE_ENUM_TYPE) {
                addSymbol(m->name, static_cast<uint32_t>(m->value), N_ABS, T_MOE, C_MOE);
                continue;
            }
            // objSueMember: a nested definition lies between its parent's members.
            if (m->SUE_def) objSUEdef(m->SUE_def);
            if (m->typedef_def) objTypedef(m->typedef_def);
            uint32_t e = addSymbol(m->name, static_cast<uint32_t>(m->offset), N_ABS, convertType(m), member_class);
            addAuxArrOrVar(m, e);
        }
    }
    uint32_t eos = addSymbol(".eos", 0, N_DEBUG, T_NULL, C_EOS);
    uint32_t eosAux = addAux(eos);
    cCoffSymbolList[eosAux].x_eos.x_tagndx = tag;
    cCoffSymbolList[eosAux].x_eos.x_size = static_cast<uint16_t>(def->size);
    cCoffSymbolList[tagAux].x_tag.x_endndx = nextSymbolIndex();
    return true;
}

bool objTypedef(symbol_t* def) {
    if (!cInitialised || def == nullptr) return false;
    if (objsymLookupTypedef(def)) return true;
    const uint32_t e = nextSymbolIndex();
    objsymInsertTypedef(def, e);
    addSymbol(def->name, 0, N_DEBUG, convertType(def), C_TPDEF);
    addAuxArrOrVar(def, e);
    return true;
}

// ---------------------------------------------------------------- the file

bool objWrite() {
    if (!cInitialised || cWritten) return false;
    cWritten = true;
    populateExternalReferences();
    addSectionBankSymbols();
    addFrameSymbols();
    makeSymbolTable();
    struct give_back_t {
        ~give_back_t() { cOutput->cSymbol = nullptr; }
    } give_back;
    makeStringTable();
    if (!makeSections()) return false;
    coff_preWrite(cOutput);
    linkFirstLines();
    uint32_t stamp;
    if (sourceDateEpoch(&stamp)) cOutput->cFileHdr.f_timdat = stamp;
    if (!writeImage()) {
        // The whole run's output failed, not any line of the source.
        driver_error(("Error: unable to write object file '" + cObjFileName + "': " + std::strerror(cWriteError) + "\n")
                         .c_str());
        return false;
    }
    return true;
}

void objReset() {
    objFree();
    DumpStringTable = 0;
}
