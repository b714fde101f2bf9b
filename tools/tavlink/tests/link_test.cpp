// The linker, driven with objects made through the object writer's own
// interface; each test reads back the image and the map that it wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "instset.h"
#include "object/coffutil.h"
#include "tools/tavlink/link.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- objects

struct Sec {
    std::string name;
    section_type_t kind = SCN_UNKNOWN;
    uint32_t size = 0;  // bytes
    std::vector<uint8_t> raw;
    bool abs = false, shared = false, overlay = false;
    uint32_t addr = 0;
    std::vector<reloc> relocs;
};

struct Sym {
    std::string name;
    uint32_t value;
    int16_t scnum;
    uint8_t sclass;
    int gprBank = -1;  // a section symbol's recorded bank: one aux_scn entry
    uint16_t type = 0;
};

// An object under construction; write() lays it out and writes it with the
// object writer.
struct Obj {
    std::vector<Sec> secs;
    std::vector<Sym> syms;
    uint32_t proc = getDvsProcType(ZK121);

    int code(const std::string& name, std::vector<uint16_t> words, uint32_t absAddr = ~0u) {
        Sec s;
        s.name = name;
        s.kind = SCN_CODE;
        s.size = uint32_t(2 * words.size());
        for (uint16_t w : words) {
            s.raw.push_back(w & 0xFF);
            s.raw.push_back(w >> 8);
        }
        if (absAddr != ~0u) s.abs = true, s.addr = absAddr;
        secs.push_back(s);
        return int(secs.size());
    }
    int data(const std::string& name, section_type_t kind, std::vector<uint8_t> bytes, uint32_t size = 0,
             uint32_t absAddr = ~0u) {
        Sec s;
        s.name = name;
        s.kind = kind;
        s.size = kind == SCN_UDATA ? size : uint32_t(bytes.size());
        s.raw = bytes;
        if (absAddr != ~0u) s.abs = true, s.addr = absAddr;
        secs.push_back(s);
        return int(secs.size());
    }
    int sym(const std::string& name, uint32_t value, int16_t scnum, uint8_t sclass = C_EXT) {
        syms.push_back(Sym{name, value, scnum, sclass});
        return int(syms.size()) - 1;
    }
    int ext(const std::string& name) { return sym(name, 0, N_UNDEF); }
    // A function symbol, and the entry that records its own stack bytes.
    int fn(const std::string& name, uint32_t value, int16_t scnum) {
        syms.push_back(Sym{name, value, scnum, C_EXT, -1, uint16_t(T_INT | DT_FCN << 4)});
        return int(syms.size()) - 1;
    }
    void frame(const std::string& name, uint32_t bytes) { sym(name, bytes, N_DEBUG, C_FRAME); }
    // The section symbol that records the bank a "gpr N" section's code selects.
    void bank(int sec, unsigned b) { syms.push_back(Sym{secs[sec - 1].name, 0, int16_t(sec), C_SECTION, int(b)}); }
    void rel(int sec, uint32_t vaddr, int symndx, int16_t offset, uint16_t type) {
        secs[sec - 1].relocs.push_back(reloc{vaddr, uint32_t(symndx), offset, type});
    }

    void write(const fs::path& path) const {
        coff_t* c = coff_create();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(coff_setFileName(c, path.c_str()));
        c->cOptHdr.proc_type = proc;
        c->cFileHdr.f_nscns = uint16_t(secs.size());
        c->cSection = static_cast<section_t*>(std::calloc(secs.size() + 1, sizeof(section_t)));
        for (size_t i = 0; i < secs.size(); ++i) {
            const Sec& s = secs[i];
            section_t* out = &c->cSection[i];
            ASSERT_TRUE(coff_setSectionName(c, &out->cScnHdr, s.name.c_str()));
            setScnFlags(&out->cScnHdr, s.kind, s.abs, s.shared, s.overlay, false);
            out->cScnHdr.s_paddr = s.addr;
            out->cScnHdr.s_size = s.size;
            if (s.kind != SCN_UDATA && !s.raw.empty()) {
                out->cRawData = static_cast<uint8_t*>(std::malloc(s.raw.size()));
                std::memcpy(out->cRawData, s.raw.data(), s.raw.size());
            }
            if (!s.relocs.empty()) {
                out->cScnHdr.s_nreloc = uint16_t(s.relocs.size());
                out->cReloc = static_cast<reloc*>(std::malloc(s.relocs.size() * sizeof(reloc)));
                std::memcpy(out->cReloc, s.relocs.data(), s.relocs.size() * sizeof(reloc));
            }
        }
        size_t entries = 0;
        for (const Sym& y : syms) entries += y.gprBank >= 0 ? 2 : 1;
        c->cFileHdr.f_nsyms = uint32_t(entries);
        c->cSymbol = static_cast<syment*>(std::calloc(entries + 1, sizeof(syment)));
        for (size_t i = 0, k = 0; i < syms.size(); ++i, ++k) {
            syment* e = &c->cSymbol[k];
            ASSERT_TRUE(coff_setSymbolName(c, e, syms[i].name.c_str()));
            e->n_value = syms[i].value;
            e->n_scnum = syms[i].scnum;
            e->n_sclass = syms[i].sclass;
            e->n_type = syms[i].type;
            if (syms[i].gprBank < 0) continue;
            e->n_numaux = 1;
            aux_scn& a = c->cSymbol[++k].x_scn;
            a.x_scnlen = secs[syms[i].scnum - 1].size;
            a.x_bankkind = SCN_BANK_GPR;
            a.x_bank = uint8_t(syms[i].gprBank);
        }
        coff_preWrite(c);
        ASSERT_TRUE(coff_write(c));
        coff_free(c);
    }
};

// main: MOVLW k; RETURN.
Obj mainReturning(uint8_t k) {
    Obj o;
    int code = o.code(".code_m", {uint16_t(0xB000 | k), 0x0002});
    o.sym("main", 0, int16_t(code));
    return o;
}

// ---------------------------------------------------------------- outputs

// Program words read back from an Intel HEX file; every record's checksum
// and form are checked on the way.
std::map<uint32_t, uint16_t> readHex(const fs::path& path, int* extendedRecords = nullptr) {
    std::map<uint32_t, uint16_t> words;
    std::ifstream in(path);
    std::string line;
    uint32_t upper = 0;
    bool ended = false;
    if (extendedRecords) *extendedRecords = 0;
    while (std::getline(in, line)) {
        EXPECT_FALSE(ended) << "data after the end record";
        EXPECT_EQ(line[0], ':');
        EXPECT_EQ(line.size() % 2, 1u) << line;
        std::vector<unsigned> b;
        for (size_t i = 1; i + 1 < line.size(); i += 2) b.push_back(std::stoul(line.substr(i, 2), nullptr, 16));
        unsigned sum = 0;
        for (unsigned x : b) sum += x;
        EXPECT_EQ(sum & 0xFF, 0u) << "checksum of " << line;
        EXPECT_EQ(b[0] + 5, b.size()) << line;
        uint32_t addr = (b[1] << 8) | b[2];
        switch (b[3]) {
        case 0:
            EXPECT_EQ(b[0] % 2, 0u);
            for (unsigned i = 0; i + 1 < b[0]; i += 2) {
                uint32_t byteAddr = (upper << 16) + addr + i;
                words[byteAddr / 2] = uint16_t(b[4 + i] | (b[5 + i] << 8));
            }
            break;
        case 1: ended = true; break;
        case 4:
            upper = (b[4] << 8) | b[5];
            if (extendedRecords) ++*extendedRecords;
            break;
        default: ADD_FAILURE() << "record type " << b[3];
        }
    }
    EXPECT_TRUE(ended) << "no end record";
    return words;
}

struct MapFile {
    struct Entry {
        std::string kind;  // section kind, or program/data
        uint32_t address, size;
    };
    std::map<std::string, Entry> sections, symbols;
    std::map<std::string, uint32_t> standins;
    std::map<std::string, uint32_t> frames;  // a function's own stack bytes
    std::string stackDepth;                  // as written, or empty
    std::string summary;                     // the "memory" lines, as written
    struct Placed {
        std::string space;
        uint32_t address, size;
        std::string what, name, section;  // what: vector, section or symbol
    };
    std::vector<Placed> listing;  // the "image" lines, in order
};

MapFile readMap(const fs::path& path) {
    MapFile m;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        std::string key, name, kind, a, s;
        ss >> key >> name;
        if (key == "standin" || key == "frame") {
            ss >> a;
            (key == "frame" ? m.frames : m.standins)[name] = std::stoul(a, nullptr, 16);
            continue;
        }
        if (key == "stackdepth") {
            m.stackDepth = name;
            continue;
        }
        if (key == "memory") {
            m.summary += line + "\n";
            continue;
        }
        if (key == "image") {
            MapFile::Placed p;
            p.space = name;
            ss >> a >> s >> p.what >> p.name >> p.section;
            p.address = uint32_t(std::stoul(a, nullptr, 16));
            p.size = uint32_t(std::stoul(s));
            m.listing.push_back(p);
            continue;
        }
        ss >> kind >> a >> s;
        MapFile::Entry e{kind, uint32_t(std::stoul(a, nullptr, 16)), uint32_t(std::stoul(s, nullptr, 16))};
        if (key == "section")
            m.sections.emplace(name, e);
        else if (key == "symbol")
            m.symbols.emplace(name, e);
        else
            ADD_FAILURE() << "unknown map line: " << line;
    }
    return m;
}

// ---------------------------------------------------------------- a runner

// Executes the instructions that start-up code and the small test programs
// use, so that a test can see what the generated start-up leaves in RAM.
struct Machine {
    std::map<uint32_t, uint16_t> rom;
    std::vector<uint8_t> ram = std::vector<uint8_t>(16 * 256, 0xA5);  // not zero on purpose
    uint8_t bsr = 0, latchLo = 0, latchHi = 0;
    std::vector<uint32_t> stack;
    int status = -1;

    uint32_t addr(uint8_t f) const {
        if (f == 0x00) return addr(ram[0x01]);  // INDF0 through FSR0
        return f < 0x20 ? f : (bsr >> 4) * 256u + f;
    }
    uint8_t& reg(uint8_t f) { return ram[addr(f)]; }

    bool run(long limit = 100000) {
        uint32_t pc = 0;
        for (long n = 0; n < limit; ++n) {
            auto it = rom.find(pc);
            if (it == rom.end()) return false;
            uint16_t w = it->second;
            ++pc;
            if (!isOpcodeValid(w, _ZK16)) return false;
            uint8_t f = w & 0xFF;
            uint8_t& W = ram[0x0A];
            switch (getInstType(w, _ZK16)) {
            case MOVLB: bsr = uint8_t((bsr & 0xF0) | (w & 0x0F)); break;
            case MOVLR: bsr = uint8_t((bsr & 0x0F) | (w & 0xF0)); break;
            case MOVLW: W = f; break;
            case MOVWF: reg(f) = W; break;
            case MOVFP: ram[(w >> 8) & 0x1F] = reg(f); break;
            case CLRF: reg(f) = 0; break;
            case BSF: reg(f) |= uint8_t(1 << ((w >> 8) & 7)); break;
            case INCF: reg(f)++; break;
            case DECFSZ:
                if (--reg(f) == 0) ++pc;
                break;
            case GOTO: pc = (pc & 0xE000) | (w & 0x1FFF); break;
            case CALL:
                stack.push_back(pc);
                pc = (pc & 0xE000) | (w & 0x1FFF);
                break;
            case LCALL:
                stack.push_back(pc);
                pc = ram[0x03] * 256u + f;
                break;
            case RETURN:
                if (stack.empty()) return false;
                pc = stack.back();
                stack.pop_back();
                break;
            case TABLRD: {
                reg(f) = (w & 0x200) ? latchHi : latchLo;
                uint32_t tp = ram[0x0D] | (ram[0x0E] << 8);
                uint16_t word = rom.count(tp) ? rom[tp] : 0xFFFF;
                latchLo = word & 0xFF;
                latchHi = word >> 8;
                if (w & 0x100) {
                    ++tp;
                    ram[0x0D] = tp & 0xFF;
                    ram[0x0E] = (tp >> 8) & 0xFF;
                }
                break;
            }
            case TLRD: reg(f) = (w & 0x200) ? latchHi : latchLo; break;
            case STOP: status = W; return true;
            default: return false;
            }
        }
        return false;
    }
};

// ---------------------------------------------------------------- fixture

class Link : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tavlink_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!getenv("KEEP")) fs::remove_all(dir);
    }

    fs::path hex() const { return dir / "prog.hex"; }
    fs::path map() const { return dir / "prog.map"; }

    // Writes the objects and links them; the error text is kept.
    bool link(const std::vector<Obj>& objs, proc_type_t proc = ZK121, std::map<std::string, unsigned> banks = {}) {
        lnk_options_t o;
        o.proc = proc;
        o.banks = std::move(banks);
        o.output = hex().string();
        for (size_t i = 0; i < objs.size(); ++i) {
            fs::path p = dir / ("o" + std::to_string(i) + ".o");
            objs[i].write(p);
            o.inputs.push_back(p.string());
        }
        error.clear();
        return lnk_link(o, &error);
    }
    std::string error;

    // Runs tavlink in the test's directory; its exit status (-1: killed by a
    // signal).  What it says is in said().
    int tavlink(const std::string& args, const std::string& before = "") {
        std::string cmd = "cd '" + dir.string() + "' && " + before + "'" + TAVLINK_EXE + "' " + args + " >'" +
                          (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::string said() const { return contents(dir / "err.txt"); }
    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // The names in the test's directory, but the runs' own out.txt and err.txt.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            if (n != "out.txt" && n != "err.txt") out.push_back(n);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

// ---------------------------------------------------------------- start-up

// The start-up routine clears uninitialised data, copies initialised data,
// and ends with main's byte as status; no code refers to the software
// stack, so there is none.
TEST_F(Link, StartUpPreparesMemoryAndReturnsMainsByte) {
    for (proc_type_t proc : {ZK121, ZK101, ZK212}) {
        SCOPED_TRACE(getDvsProcName(proc));
        Obj o;
        o.proc = getDvsProcType(proc);
        // main: BANKSEL x; MOVFP x+2, WREG; RETURN   (returns x[2])
        int code = o.code(".code_a", {0x0000, 0x6A00, 0x0002});
        int idata = o.data(".idata_a", SCN_IDATA, {0x11, 0x22, 0x33, 0x44, 0x55});
        int udata = o.data(".udata_a", SCN_UDATA, {}, 7);
        o.sym("main", 0, int16_t(code));
        int x = o.sym("x", 0, int16_t(idata));
        o.sym("y", 0, int16_t(udata));
        o.rel(code, 0, x, 0, 6);
        o.rel(code, 2, x, 2, 10);
        ASSERT_TRUE(link({o}, proc)) << error;
        MapFile m = readMap(map());
        Machine vm;
        vm.rom = readHex(hex());
        ASSERT_TRUE(vm.run());
        EXPECT_EQ(vm.status, 0x33);
        uint32_t xa = m.symbols.at("x").address, ya = m.symbols.at("y").address;
        std::vector<uint8_t> xs(vm.ram.begin() + xa, vm.ram.begin() + xa + 5);
        EXPECT_EQ(xs, (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0x55}));
        EXPECT_EQ(m.symbols.at("y").size, 7u);
        for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(vm.ram[ya + i], 0) << "y[" << i << "]";
        EXPECT_EQ(m.symbols.count("_stack"), 0u);
        EXPECT_EQ(m.sections.count(".stack"), 0u);
        EXPECT_TRUE(vm.stack.empty());
        // Reset vector jumps to the start-up routine; the interrupt vectors return.
        EXPECT_EQ(vm.rom.at(0), 0xC000 | m.sections.at(".startup").address);
        for (uint32_t v : lnk_interruptVectors) EXPECT_EQ(vm.rom.at(v), 0x0005) << v;
    }
}

// main that refers to the software stack the way function prologues do
// (BANKSEL _stack; MOVFP _stack,WREG: returns the stack pointer), with its
// own frame; recursive: it also calls itself, so the depth is unknown.
Obj mainUsingTheStack(uint32_t frame, bool recursive) {
    Obj o;
    int code = o.code(".code_m", recursive ? std::vector<uint16_t>{0x0000, 0x6A00, 0xE000, 0x0002}
                                           : std::vector<uint16_t>{0x0000, 0x6A00, 0x0002});
    int m = o.fn("main", 0, int16_t(code));
    int stack = o.ext("_stack");
    o.rel(code, 0, stack, 0, 6);
    o.rel(code, 2, stack, 0, 10);
    if (recursive) o.rel(code, 4, m, 0, 1);
    if (frame) o.frame("main", frame);
    return o;
}

// Where the stack goes: nowhere when nothing refers to it (so data may fill
// bank 0 to the last byte); a known depth gets exactly its bytes and the
// pointer, in the first run after the data that holds them; an unknown depth
// takes the largest free run of bank 0 while that holds 32 bytes, else the
// largest of any bank.  Near pointers (8-bit) reach the stack's bank.
TEST_F(Link, StackPlacement) {
    enum Use { kNone, kBankOnly, kKnown, kRecursive };
    struct Case {
        const char* what;
        Use use;
        uint32_t fill;      // bytes of data in bank 0 (which has 0xE0)
        uint32_t nearData;  // bytes of an object in bank 0 whose near address code takes
        uint32_t address;   // of the stack
        uint32_t size;      // 0: no stack
        const char* refusal;
    } const cases[] = {
        {"unused, bank 0 full", kNone, 0xE0, 0, 0, 0, nullptr},
        {"unused, bank 0 full, near pointers", kNone, 0xE0 - 4, 4, 0, 0, nullptr},
        {"only its bank selected, bank 0 full", kBankOnly, 0xE0 - 4, 4, 0, 0, nullptr},
        {"known depth after the data", kKnown, 7, 0, 0x27, 11, nullptr},
        {"known depth in the last bytes of bank 0", kKnown, 0xE0 - 11, 0, 0xF5, 11, nullptr},
        {"known depth, bank 0 full", kKnown, 0xE0, 0, 0x120, 11, nullptr},
        {"known depth, near pointers, no room", kKnown, 0xE0 - 14, 4, 0, 0,
         "the software stack needs 11 bytes (10 for frames: main, and its pointer), but bank 0, which near "
         "pointers reach, has no free run that long; free bytes per bank: 0:10 1:224"},
        {"unknown depth, largest run", kRecursive, 7, 0, 0x27, 0xE0 - 7, nullptr},
        {"unknown depth, bank 0 nearly full", kRecursive, 0xE0 - 20, 0, 0x120, 0xE0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Obj o = c.use == kNone ? mainReturning(0x5A) : mainUsingTheStack(10, c.use == kRecursive);
        if (c.use == kBankOnly) {  // BANKSEL _stack; MOVLW high(_stack); RETURN: near pointers' bank only
            o = Obj();
            int code = o.code(".code_m", {0x0000, 0xB000, 0x0002});
            o.fn("main", 0, int16_t(code));
            const int stack = o.ext("_stack");
            o.rel(code, 0, stack, 0, 6);
            o.rel(code, 2, stack, 0, 3);
        }
        o.sym("d", 0, int16_t(o.data(".udata_d", SCN_UDATA, {}, c.fill)));
        if (c.nearData) {
            int n = o.sym("n", 0, int16_t(o.data(".udata_n", SCN_UDATA, {}, c.nearData)));
            int code = o.code(".code_n", {0xB000, 0x0002});  // MOVLW n; RETURN
            o.rel(code, 0, n, 0, 11);
        }
        if (c.refusal) {
            EXPECT_FALSE(link({o}));
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            continue;
        }
        if (!link({o})) {
            ADD_FAILURE() << error;
            continue;
        }
        MapFile m = readMap(map());
        EXPECT_EQ(m.symbols.at("d").address / 256, 0u);
        if (c.size == 0) {
            EXPECT_EQ(m.symbols.count("_stack"), 0u);
            EXPECT_EQ(m.sections.count(".stack"), 0u);
        } else {
            const auto& st = m.symbols.at("_stack");
            EXPECT_EQ(st.address, c.address);
            EXPECT_EQ(st.size, c.size);
        }
        if (c.use == kRecursive) continue;  // it never returns
        Machine vm;
        vm.rom = readHex(hex());
        ASSERT_TRUE(vm.run());
        EXPECT_EQ(vm.status, c.size ? int((c.address + 1) & 0xFF) : c.use == kBankOnly ? 0 : 0x5A);
    }
}

// The stack shares bank 0 with the data while 32 bytes are free there (near
// pointers reach one bank); otherwise it takes the largest free run.
TEST_F(Link, StackStaysInBankZeroWhileItFits) {
    struct Case {
        uint32_t data;  // bytes of data in bank 0 (which has 0xE0)
        uint32_t bank;  // of the stack
        uint32_t size;
    } const cases[] = {{7, 0, 0xE0 - 7}, {0xE0 - 32, 0, 32}, {0xE0 - 31, 1, 0xE0}, {0xE0, 1, 0xE0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        Obj o = mainUsingTheStack(0, true);
        int udata = o.data(".udata_d", SCN_UDATA, {}, c.data);
        o.sym("d", 0, int16_t(udata));
        ASSERT_TRUE(link({o})) << error;
        MapFile m = readMap(map());
        EXPECT_EQ(m.symbols.at("d").address / 256, 0u);
        const auto& st = m.symbols.at("_stack");
        EXPECT_EQ(st.address / 256, c.bank);
        EXPECT_EQ(st.size, c.size);
    }
}

// A section larger than a bank is split between its objects, each copied
// whole into one bank.
TEST_F(Link, LargeInitialisedSectionIsSplitBetweenBanks) {
    Obj o = mainReturning(0);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 400; ++i) bytes.push_back(uint8_t(i * 7 + 1));
    int idata = o.data(".idata_big", SCN_IDATA, bytes);
    const uint32_t starts[] = {0, 150, 300};  // three arrays of 150, 150, 100 bytes
    for (uint32_t s : starts) o.sym("arr" + std::to_string(s), s, int16_t(idata), C_STAT);
    ASSERT_TRUE(link({o})) << error;
    MapFile m = readMap(map());
    Machine vm;
    vm.rom = readHex(hex());
    ASSERT_TRUE(vm.run());
    for (uint32_t s : starts) {
        const auto& e = m.symbols.at("arr" + std::to_string(s));
        EXPECT_EQ(e.address / 256, (e.address + e.size - 1) / 256) << "arr" << s << " straddles";
        EXPECT_GE(e.address % 256, 0x20u);
        for (uint32_t i = 0; i < e.size; ++i)
            ASSERT_EQ(vm.ram[e.address + i], bytes[s + i]) << "arr" << s << "[" << i << "]";
    }
}

// The rule that cuts a section larger than a bank into runs, each whole in
// one bank: a run takes objects in offset order while they fit 224 bytes.
TEST(BankRuns, GreedyByObjects) {
    struct Case {
        std::vector<uint32_t> offsets;
        uint32_t units;
        std::vector<lnk_run_t> runs;
    } const cases[] = {
        {{}, 224, {{0, 224}}},                         // fits: one run
        {{0, 100}, 224, {{0, 224}}},                   // exactly a bank
        {{0, 100, 200}, 300, {{0, 200}, {200, 100}}},  // the third object overflows
        {{0, 224}, 225, {{0, 224}, {224, 1}}},         // one byte over
        {{0, 10}, 300, {{0, 10}, {10, 290}}},          // an object larger than a bank: a run of its own
        {{0, 1, 2}, 500, {{0, 2}, {2, 498}}},
        {{0, 120, 230, 330, 440}, 460, {{0, 120}, {120, 210}, {330, 130}}},
        {{50}, 300, {{0, 50}, {50, 250}}},  // bytes before the first symbol join the first run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.offsets));
        const std::vector<lnk_run_t> runs = lnk_bankRuns(c.offsets, c.units);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].offset, c.runs[i].offset) << i;
            EXPECT_EQ(runs[i].length, c.runs[i].length) << i;
        }
    }
}

// A section larger than a bank is placed run by run, so the objects of one
// run share a bank even where a bank has room for some of them only (bank 0
// keeps 150 bytes here); a register variable's symbol is one object's start
// too.
TEST_F(Link, LargeSectionKeepsEachRunInOneBank) {
    Obj o = mainReturning(0);
    int filler = o.data(".udata_fill", SCN_UDATA, {}, 74);
    o.sym("fill", 0, int16_t(filler));
    int big = o.data(".udata_big", SCN_UDATA, {}, 330);
    o.sym("a", 0, int16_t(big), C_STAT);
    o.sym("b", 100, int16_t(big), C_STAT);
    o.sym("r", 200, int16_t(big), C_REG);
    o.sym("c", 230, int16_t(big), C_STAT);
    ASSERT_TRUE(link({o})) << error;
    MapFile m = readMap(map());
    auto bank = [&](const char* n) { return m.symbols.at(n).address / 256; };
    EXPECT_EQ(bank("a"), bank("b"));
    // r (30 bytes, just before c) and c: the second run, in one bank.
    const uint32_t r = m.symbols.at("c").address - 30;
    EXPECT_EQ(r / 256, bank("c"));
    EXPECT_GE(r % 256, 0x20u);
    for (const char* n : {"a", "b", "c"}) {
        const auto& e = m.symbols.at(n);
        EXPECT_EQ(e.address / 256, (e.address + e.size - 1) / 256) << n << " straddles";
        EXPECT_GE(e.address % 256, 0x20u) << n;
    }
    EXPECT_EQ(m.symbols.at("b").size, 100u);  // up to r
}

// Code reaches the stack pointer the way function prologues do: select
// _stack's bank, read its first byte.
TEST_F(Link, CodeReadsTheStackPointer) {
    Obj o;
    int code = o.code(".code_s", {0x0000, 0x6A00, 0x0002});  // BANKSEL; MOVFP _stack,WREG; RETURN
    o.sym("main", 0, int16_t(code));
    int stack = o.ext("_stack");
    o.rel(code, 0, stack, 0, 6);
    o.rel(code, 2, stack, 0, 10);
    ASSERT_TRUE(link({o})) << error;
    MapFile m = readMap(map());
    Machine vm;
    vm.rom = readHex(hex());
    ASSERT_TRUE(vm.run());
    EXPECT_EQ(vm.status, int((m.symbols.at("_stack").address + 1) & 0xFF));
}

// ---------------------------------------------------------------- relocations

struct RelocCase {
    const char* what;
    uint16_t type;
    uint16_t word;
    const char* sym;
    int16_t offset;
    uint16_t expect;
};

// Symbols at fixed places: f at program 0x0100, v at data 0x1A5, WREG.
Obj relocObject(const RelocCase& c) {
    Obj o = mainReturning(0);
    int fsec = o.code("fixed", {0x0002, 0x0002, 0x0002}, 0x0100);
    int vsec = o.data("vars", SCN_UDATA, {}, 4, 0x1A5);
    o.sym("f", 0x0100, int16_t(fsec));
    o.sym("v", 0x1A5, int16_t(vsec));
    int sfr = o.ext("WREG");
    int code = o.code("patch", {c.word});
    std::string s = c.sym;
    int target = s == "f" ? 1 : s == "v" ? 2 : sfr;
    o.rel(code, 0, target, c.offset, c.type);
    return o;
}

uint16_t patchedWord(const MapFile& m, const std::map<uint32_t, uint16_t>& rom) {
    return rom.at(m.sections.at("patch").address);
}

TEST_F(Link, EveryRelocationTypeFillsItsField) {
    const RelocCase cases[] = {
        {"CALL", 1, 0xE000, "f", 0, 0xE100},
        {"LCALL low byte", 1, 0xB700, "f", 0x23, 0xB723},
        {"GOTO with offset", 2, 0xC000, "f", 2, 0xC102},
        {"HIGH of data is its bank", 3, 0xB000, "v", 0, 0xB001},
        {"HIGH of program", 3, 0xB000, "f", 0, 0xB001},
        {"LOW literal", 4, 0xB000, "v", 1, 0xB0A6},
        {"LOW file field", 4, 0x0100, "v", 0, 0x01A5},
        {"NEAR literal", 11, 0xB000, "v", 2, 0xB0A7},
        {"P of WREG in MOVFP", 5, 0x6000 | 0x18, "WREG", 0, 0x6A18},
        {"P of WREG in MOVPF", 5, 0x4000 | 0x25, "WREG", 0, 0x4A25},
        {"BANKSEL of banked data", 6, 0x0000, "v", 0, 0xBA10},
        {"BANKSEL of an unbanked register", 6, 0x0000, "WREG", 0, 0x0000},
        {"page of a program address", 7, 0xB000, "f", 0, 0xB001},
        {"file field keeps d", 10, 0x0F00, "v", 2, 0x0FA7},
        {"MOVLR bank", 12, 0xBA00, "v", 0, 0xBA10},
        {"MOVLB bank", 13, 0xB800, "v", 0, 0xB801},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(link({relocObject(c)})) << error;
        EXPECT_EQ(patchedWord(readMap(map()), readHex(hex())), c.expect);
    }
}

TEST_F(Link, RelocationThatDoesNotFitIsAnErrorNamingSymbolAndPlace) {
    const struct {
        RelocCase c;
        const char* message;
    } cases[] = {
        {{"P of a banked variable", 5, 0x6000, "v", 0, 0}, "not one of the registers 0x00..0x1F"},
        {{"file field of a program symbol", 10, 0x0100, "f", 0, 0}, "in program memory"},
        {{"CALL of a data symbol", 1, 0xE000, "v", 0, 0}, "in data memory"},
        {{"file field past the memory", 10, 0x0100, "v", 0x300, 0}, "outside the data memory"},
        {{"file field past the bank", 10, 0x0100, "v", 0x5B, 0}, "not in the bank of the symbol"},
        {{"HIGH on a register instruction", 3, 0x0100, "v", 0, 0}, "does not apply to MOVWF"},
        {{"BANKSEL on a real instruction", 6, 0xB005, "v", 0, 0}, "not the NOP placeholder"},
        {{"negative address", 4, 0xB000, "f", -0x200, 0}, "outside 0..0xFFFF"},
        {{"NEAR of a program symbol", 11, 0xB000, "f", 0, 0}, "not in data memory"},
        {{"NEAR on a register instruction", 11, 0x0100, "v", 0, 0}, "does not apply to MOVWF"},
        {{"unknown type", 9, 0xB000, "f", 0, 0}, "unknown relocation type 9"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.c.what);
        EXPECT_FALSE(link({relocObject(t.c)}));
        EXPECT_NE(error.find(t.message), std::string::npos) << error;
        EXPECT_NE(error.find("'" + std::string(t.c.sym) + "'"), std::string::npos) << error;
        EXPECT_NE(error.find("section patch, offset 0x0"), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(hex()));
        EXPECT_FALSE(fs::exists(map()));
    }
}

// CALL and GOTO reach only their own 8K-word page.
TEST_F(Link, CallAcrossAPageIsRefused) {
    Obj o = mainReturning(0);
    int far = o.code("far", {0x0002}, 0x2100);
    int callee = o.sym("farfn", 0x2100, int16_t(far));
    int code = o.code("near", {0xE000}, 0x0200);
    o.rel(code, 0, callee, 0, 1);
    EXPECT_FALSE(link({o}));
    EXPECT_NE(error.find("outside the 8K-word page of the CALL at 0x0200"), std::string::npos) << error;
    EXPECT_NE(error.find("'farfn'"), std::string::npos) << error;
}

TEST_F(Link, DataRelocationsFillAddressBytes) {
    Obj o = mainReturning(0);
    int fsec = o.code("fixed", {0x0002}, 0x0123);
    int vsec = o.data("vars", SCN_UDATA, {}, 2, 0x2C0);
    int f = o.sym("f", 0x0123, int16_t(fsec));
    int v = o.sym("v", 0x2C0, int16_t(vsec));
    // A far pointer to v+1 in RAM, and a pointer to f in ROM.
    int idata = o.data("ptrs", SCN_IDATA, {0, 0, 0xEE});
    int rom = o.data("romptr", SCN_ROMDATA, {0, 0, 0x77, 0});
    o.sym("p", 0, int16_t(idata));
    o.sym("rp", 0, int16_t(rom));
    o.rel(idata, 0, v, 1, 4);
    o.rel(idata, 1, v, 1, 3);
    o.rel(rom, 0, f, 0, 4);
    o.rel(rom, 1, f, 0, 3);
    ASSERT_TRUE(link({o})) << error;
    MapFile m = readMap(map());
    Machine vm;
    vm.rom = readHex(hex());
    ASSERT_TRUE(vm.run());
    uint32_t p = m.symbols.at("p").address;
    EXPECT_EQ(vm.ram[p], 0xC1);
    EXPECT_EQ(vm.ram[p + 1], 0x02);
    EXPECT_EQ(vm.ram[p + 2], 0xEE);
    uint32_t rp = m.symbols.at("rp").address;
    EXPECT_EQ(m.symbols.at("rp").kind, "program");
    EXPECT_EQ(vm.rom.at(rp), 0x0123);
    EXPECT_EQ(vm.rom.at(rp + 1), 0x0077);
}

// A near pointer holds an 8-bit address and reaches the stack's bank: the
// stack goes to the bank of the objects whose near addresses code or data
// takes (NEAR relocations), and an object in another bank is refused.
TEST_F(Link, NearAddressesShareTheStacksBank) {
    struct Case {
        const char* what;
        uint32_t fill;                 // bytes of bank 0 taken before the objects
        std::vector<uint32_t> inData;  // objects whose near address initialised data holds
        std::vector<uint32_t> inCode;  // ... that code loads
        bool frames;                   // code reads the stack pointer
        int stackBank;                 // -1: refused
        const char* refusal;
    } const cases[] = {
        // Without near addresses, bank 0 is too full for the stack.
        {"none", 0xE0 - 20, {}, {}, true, 1, nullptr},
        // With them, the stack follows the objects, into a small run only
        // while no function has automatic variables.
        {"code, bank 0", 0xE0 - 20, {}, {0}, false, 0, nullptr},
        {"data, bank 0", 0xE0 - 20, {0}, {}, false, 0, nullptr},
        {"code, bank 2", 0, {}, {0x220}, true, 2, nullptr},
        {"data and code, bank 2", 0, {0x230}, {0x220}, false, 2, nullptr},
        // A tie goes to the lower bank.
        {"two banks",
         0,
         {0x230},
         {0x120},
         false,
         -1,
         "NEAR relocation of 'obj0'+1: it lies in bank 2, but near pointers reach bank 1"},
        {"frames in a small run",
         0xE0 - 20,
         {},
         {0},
         true,
         -1,
         "only 16 bytes of bank 0, which near pointers reach, are left for the software stack; "
         "functions with automatic variables need at least 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Obj o = mainReturning(0);
        if (c.fill) o.sym("fill", 0, int16_t(o.data(".udata_fill", SCN_UDATA, {}, c.fill)));
        std::vector<int> targets;
        std::vector<uint32_t> all = c.inData;
        all.insert(all.end(), c.inCode.begin(), c.inCode.end());
        for (uint32_t a : all) {
            const std::string n = "obj" + std::to_string(targets.size());
            const int sec = a ? o.data("at_" + n, SCN_UDATA, {}, 4, a) : o.data(".udata_" + n, SCN_UDATA, {}, 4);
            targets.push_back(o.sym(n, a, int16_t(sec)));
        }
        size_t t = 0;
        for (size_t i = 0; i < c.inData.size(); ++i, ++t) {
            const int ptr = o.data(".idata_p" + std::to_string(i), SCN_IDATA, {0});
            o.rel(ptr, 0, targets[t], 1, 11);
        }
        for (size_t i = 0; i < c.inCode.size(); ++i, ++t) {
            const int code = o.code(".code_p" + std::to_string(i), {0xB000, 0x0002});
            o.rel(code, 0, targets[t], 1, 11);
        }
        if (c.frames) {  // BANKSEL; MOVFP _stack,WREG; RETURN
            const int code = o.code(".code_frame", {0x0000, 0x6A00, 0x0002});
            const int stack = o.ext("_stack");
            o.rel(code, 0, stack, 0, 6);
            o.rel(code, 2, stack, 0, 10);
        }
        if (c.stackBank < 0) {
            EXPECT_FALSE(link({o}));
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_FALSE(fs::exists(hex()));
            continue;
        }
        ASSERT_TRUE(link({o})) << error;
        MapFile m = readMap(map());
        if (c.frames)
            EXPECT_EQ(m.symbols.at("_stack").address / 256, uint32_t(c.stackBank));
        else
            EXPECT_EQ(m.symbols.count("_stack"), 0u) << "nothing uses the stack";
        Machine vm;
        vm.rom = readHex(hex());
        ASSERT_TRUE(vm.run());
        EXPECT_EQ(vm.bsr >> 4, c.stackBank) << "start-up selects the near pointers' bank";
        t = 0;
        for (size_t i = 0; i < c.inData.size(); ++i, ++t) {
            const uint32_t p = m.symbols.at("obj" + std::to_string(t)).address;
            EXPECT_EQ(vm.ram[m.sections.at(".idata_p" + std::to_string(i)).address], (p + 1) & 0xFF);
        }
    }
}

// ---------------------------------------------------------------- resolution

TEST_F(Link, SymbolsResolveAcrossObjects) {
    Obj a;
    int code = a.code(".code_a", {0xE000, 0x0002});  // main: CALL helper; RETURN
    a.sym("main", 0, int16_t(code));
    a.rel(code, 0, a.ext("helper"), 0, 1);
    Obj b;
    int bcode = b.code(".code_b", {0x0002, 0xB000 | 0x5A, 0x0002});  // helper at word 1
    b.sym("helper", 1, int16_t(bcode));
    ASSERT_TRUE(link({a, b})) << error;
    MapFile m = readMap(map());
    Machine vm;
    vm.rom = readHex(hex());
    EXPECT_EQ(m.symbols.at("helper").address, m.sections.at(".code_b").address + 1);
    ASSERT_TRUE(vm.run());
    EXPECT_EQ(vm.status, 0x5A);
}

// Math routines that no object defines become one-word stand-ins; their
// registers form one block in bank 0 with the runs the emitters rely on.
TEST_F(Link, MathRoutinesAndRegistersAreDefined) {
    Obj o = mainReturning(0);
    int code = o.code("calls", {0xB700, 0xB700, 0x0100});
    o.rel(code, 0, o.ext("FXM1616U"), 0, 1);
    o.rel(code, 2, o.ext("FPA32"), 0, 1);
    o.rel(code, 4, o.ext("AARGB0"), 0, 10);
    ASSERT_TRUE(link({o})) << error;
    MapFile m = readMap(map());
    auto rom = readHex(hex());
    ASSERT_EQ(m.standins.size(), 2u);
    for (const char* r : {"FXM1616U", "FPA32"}) {
        uint32_t a = m.standins.at(r);
        EXPECT_EQ(rom.at(a), 0x0002) << r << " is a RETURN";
        EXPECT_EQ(m.symbols.at(r).address, a);
    }
    const std::vector<std::vector<const char*>> runs = {
        {"AARGB7", "AARGB6", "AARGB5", "AARGB4", "AARGB3", "AARGB2", "AARGB1", "AARGB0", "AEXP"},
        {"BARGB3", "BARGB2", "BARGB1", "BARGB0", "BEXP"},
        {"REMB3", "REMB2", "REMB1", "REMB0"},
        {"TEMPB3", "TEMPB2", "TEMPB1", "TEMPB0"},
        {"ACCB7", "ACCB6", "ACCB5", "ACCB4", "ACCB3", "ACCB2", "ACCB1", "ACCB0"}};
    for (const auto& run : runs)
        for (size_t i = 0; i < run.size(); ++i) {
            const auto& e = m.symbols.at(run[i]);
            EXPECT_EQ(e.kind, "data");
            EXPECT_LT(e.address, 0x100u) << run[i] << " in bank 0";
            EXPECT_GE(e.address, 0x20u) << run[i];
            EXPECT_EQ(e.address, m.symbols.at(run[0]).address + i) << run[i];
        }
    EXPECT_EQ(m.symbols.at("WREG").address, 0x0Au);
    EXPECT_EQ(m.symbols.at("PRODL").address, 0x18u);
    EXPECT_EQ(rom.at(m.sections.at("calls").address + 2), 0x0100 | m.symbols.at("AARGB0").address);
}

// Overlay sections of one name share memory; a shared one lies in the
// unbanked area.
TEST_F(Link, OverlayAndSharedSections) {
    Obj a = mainReturning(0);
    int ov = a.data("tmp", SCN_UDATA, {}, 4);
    a.secs[ov - 1].overlay = true;
    a.sym("ta", 0, int16_t(ov), C_STAT);
    int sh = a.data("fast", SCN_UDATA, {}, 3);
    a.secs[sh - 1].shared = true;
    a.sym("fast", 0, int16_t(sh));
    Obj b;
    int ovb = b.data("tmp", SCN_UDATA, {}, 6);
    b.secs[ovb - 1].overlay = true;
    b.sym("tb", 0, int16_t(ovb), C_STAT);
    ASSERT_TRUE(link({a, b})) << error;
    MapFile m = readMap(map());
    EXPECT_EQ(m.symbols.at("ta").address, m.symbols.at("tb").address);
    uint32_t f = m.symbols.at("fast").address;
    EXPECT_GE(f, 0x1Au);
    EXPECT_LE(f + 3, 0x20u);
}

// A section pragma's "gpr N" is known to the linker only from -b NAME=N: the
// section then goes to that bank, before any other data can fill it.
TEST_F(Link, SectionsGivenABankArePlacedInIt) {
    Obj a = mainReturning(0);
    int filler = a.data("big", SCN_UDATA, {}, 0xD0);
    a.sym("big", 0, int16_t(filler));
    int sec = a.data("mysec", SCN_UDATA, {}, 4);
    a.sym("v", 0, int16_t(sec));
    Obj b;
    int more = b.data("mysec", SCN_IDATA, {1, 2}, 2);
    b.sym("w", 0, int16_t(more));

    ASSERT_TRUE(link({a, b})) << error;
    EXPECT_LT(readMap(map()).symbols.at("v").address, 0x100u) << "without -b, first fit in bank 0";

    for (unsigned bank : {1u, 3u}) {
        ASSERT_TRUE(link({a, b}, ZK121, {{"mysec", bank}})) << error;
        MapFile m = readMap(map());
        for (const char* name : {"v", "w"}) {
            uint32_t at = m.symbols.at(name).address;
            EXPECT_GE(at, bank * 0x100 + 0x20) << name;
            EXPECT_LT(at + 2, (bank + 1) * 0x100u) << name;
        }
        EXPECT_LT(m.symbols.at("big").address, 0x100u);
    }

    const std::pair<std::map<std::string, unsigned>, const char*> bad[] = {
        {{{"mysec", 4}}, "-b mysec=4: ZK121 has no GPR bank 4"},
        {{{"nosuch", 1}}, "-b nosuch=1: no data section is named nosuch"},
    };
    for (const auto& [banks, want] : bad) {
        EXPECT_FALSE(link({a, b}, ZK121, banks));
        EXPECT_NE(error.find(want), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(hex()));
    }
    // A section too large for what is left of its bank.
    Obj c = mainReturning(0);
    int huge = c.data("mysec", SCN_UDATA, {}, 0xE1);
    c.sym("h", 0, int16_t(huge));
    EXPECT_FALSE(link({c}, ZK121, {{"mysec", 2}}));
    EXPECT_NE(error.find("does not fit in what is left of GPR bank 2"), std::string::npos) << error;
}

// The object records the bank a "gpr N" section's code selects (a section
// symbol's auxiliary entry): the section goes there without -b, before any
// other data can fill the bank; -b still overrides; a bank the model lacks,
// or no room left in it, fails the link with the free space per bank.
TEST_F(Link, SectionsPlacedInTheBankTheirObjectsRecord) {
    Obj a = mainReturning(0);
    int filler = a.data("big", SCN_UDATA, {}, 0xD0);
    a.sym("big", 0, int16_t(filler));
    int sec = a.data("mysec", SCN_UDATA, {}, 4);
    a.sym("v", 0, int16_t(sec));
    a.bank(sec, 2);
    int other = a.data("other", SCN_IDATA, {7});
    a.sym("o", 0, int16_t(other));
    a.bank(other, 3);

    ASSERT_TRUE(link({a})) << error;
    MapFile m = readMap(map());
    struct Want {
        const char* name;
        unsigned bank;
    };
    for (const Want& w : {Want{"v", 2}, Want{"o", 3}, Want{"big", 0}}) {
        const uint32_t at = m.symbols.at(w.name).address;
        EXPECT_EQ(at / 0x100, w.bank) << w.name;
        EXPECT_GE(at % 0x100, 0x20u) << w.name;
    }
    ASSERT_TRUE(link({a}, ZK121, {{"mysec", 1}})) << error;
    EXPECT_EQ(readMap(map()).symbols.at("v").address / 0x100, 1u) << "-b overrides the object";

    // A bank the model lacks.
    a.proc = getDvsProcType(ZK111);
    EXPECT_FALSE(link({a}, ZK111));
    EXPECT_NE(error.find("section mysec: its code selects GPR bank 2 (\"gpr 2\"), which ZK111 does not have"),
              std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(hex()));

    // No room left in the bank: the message says where room is.
    Obj b = mainReturning(0);
    int full = b.data("full", SCN_UDATA, {}, 0xD0);
    b.sym("f", 0, int16_t(full));
    b.bank(full, 1);
    int more = b.data("more", SCN_UDATA, {}, 0x40);
    b.sym("g", 0, int16_t(more));
    b.bank(more, 1);
    EXPECT_FALSE(link({b}));
    EXPECT_NE(error.find("section more (64 bytes) does not fit in what is left of GPR bank 1"), std::string::npos)
        << error;
    EXPECT_NE(error.find("free bytes per bank: 0:224 1:16 2:224 3:224"), std::string::npos) << error;

    // Overlay sections of one name share one block in their bank.
    Obj c = mainReturning(0);
    int ova = c.data("ovl", SCN_UDATA, {}, 3);
    c.secs[ova - 1].overlay = true;
    c.sym("oa", 0, int16_t(ova), C_STAT);
    c.bank(ova, 3);
    Obj d;
    int ovb = d.data("ovl", SCN_UDATA, {}, 5);
    d.secs[ovb - 1].overlay = true;
    d.sym("ob", 0, int16_t(ovb), C_STAT);
    d.bank(ovb, 3);
    ASSERT_TRUE(link({c, d})) << error;
    m = readMap(map());
    EXPECT_EQ(m.symbols.at("oa").address, m.symbols.at("ob").address);
    EXPECT_EQ(m.symbols.at("oa").address / 0x100, 3u);
}

// The software stack's worst case: the frames the objects record, added up
// along the CALL (and GOTO) relocations from main, and on top the deepest
// path from an interrupt vector.  -s N gives the stack N bytes for frames;
// a known depth it cannot hold fails the link, naming the path.  Recursion
// or a call through a pointer (a CALL to a label inside a function) leaves
// the depth unknown, which the map says.
TEST_F(Link, StackDepthAddsTheFramesAlongTheCalls) {
    enum Shape { kChain, kRecursion, kIndirect };
    auto program = [](Shape shape) {
        Obj o;
        // main: CALL a; RETURN.  a: CALL b; RETURN.  b: (CALL ...;) NOP; RETURN.  isr: RETURN.
        int code = o.code(".code_m", {0xE000, 0x0002, 0xE000, 0x0002, 0x0000, 0x0000, 0x0002, 0x0002});
        o.fn("main", 0, int16_t(code));
        int a = o.fn("a", 2, int16_t(code)), b = o.fn("b", 4, int16_t(code));
        int isr = o.fn("isr", 7, int16_t(code));
        int inside = o.sym("stub", 5, int16_t(code), C_LABEL);
        o.rel(code, 0, a, 0, 1);
        o.rel(code, 4, b, 0, 1);
        if (shape != kChain) o.secs[code - 1].raw[9] = 0xE0;  // b's first word: CALL
        if (shape == kRecursion) o.rel(code, 8, a, 0, 1);
        if (shape == kIndirect) o.rel(code, 8, inside, 0, 1);
        int vec = o.code("vec", {0xC000}, 0x0008);  // GOTO isr at the interrupt vector
        o.fn("isrvec", 0x0008, int16_t(vec));
        o.rel(vec, 0, isr, 0, 2);
        o.frame("main", 4);
        o.frame("a", 10);
        o.frame("b", 6);
        o.frame("isr", 7);
        return o;
    };
    ASSERT_TRUE(link({program(kChain)})) << error;
    MapFile mf = readMap(map());
    EXPECT_EQ(mf.frames, (std::map<std::string, uint32_t>{{"main", 4}, {"a", 10}, {"b", 6}, {"isr", 7}}));
    EXPECT_EQ(mf.stackDepth, "0x1B");
    EXPECT_NE(mf.summary.find("; worst case 27 bytes\n"), std::string::npos) << mf.summary;
    std::string text = contents(map());
    EXPECT_NE(text.find("main -> a -> b, then an interrupt: isrvec -> isr"), std::string::npos) << text;

    lnk_options_t o;
    o.output = hex().string();
    o.inputs = {(dir / "o0.o").string()};
    o.stackSize = 27;
    ASSERT_TRUE(lnk_link(o, &error)) << error;
    EXPECT_EQ(readMap(map()).symbols.at("_stack").size, 28u) << "the pointer and 27 bytes";
    o.stackSize = 26;
    error.clear();
    EXPECT_FALSE(lnk_link(o, &error));
    EXPECT_NE(error.find("-s 26 is too small: the software stack needs 27 bytes for frames (main -> a -> b, then "
                         "an interrupt: isrvec -> isr)"),
              std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(hex()));

    const std::pair<Shape, const char*> unknown[] = {
        {kRecursion, "(recursion: a -> b -> a)"},
        {kIndirect, "('b' calls through a function pointer)"},
    };
    for (const auto& [shape, why] : unknown) {
        ASSERT_TRUE(link({program(shape)})) << error;
        EXPECT_EQ(readMap(map()).stackDepth, "unknown");
        EXPECT_NE(readMap(map()).summary.find(std::string("; worst case unknown ") + why + "\n"), std::string::npos);
        text = contents(map());
        EXPECT_NE(text.find(std::string("# the software stack's depth is unknown ") + why), std::string::npos) << text;
    }
}

// ---------------------------------------------------------------- memory summary

// Two objects whose sizes are known: A has main (CALL helper; RETURN: 2
// words, a 5-byte frame), 10 bytes of uninitialised and 3 of initialised
// data in bank 0, 2 shared bytes and 5 words of absolute code at the start
// of page 1; B has helper (3 words, a 3-byte frame) and 20 bytes its
// objects record for bank 2.
std::vector<Obj> summaryProgram() {
    Obj a;
    int code = a.code(".code_m", {0xE000, 0x0002});
    a.fn("main", 0, int16_t(code));
    a.rel(code, 0, a.ext("helper"), 0, 1);
    a.frame("main", 5);
    a.sym("ua", 0, int16_t(a.data(".udata_a", SCN_UDATA, {}, 10)));
    a.sym("ia", 0, int16_t(a.data(".idata_a", SCN_IDATA, {1, 2, 3})));
    int com = a.data("com", SCN_UDATA, {}, 2);
    a.secs[com - 1].shared = true;
    a.sym("c", 0, int16_t(com));
    a.sym("far", 0x2000, int16_t(a.code("farcode", {0, 0, 0, 0, 0x0002}, 0x2000)));
    Obj b;
    int hcode = b.code(".code_h", {0x0000, 0x0000, 0x0002});
    b.fn("helper", 0, int16_t(hcode));
    b.frame("helper", 3);
    int bsec = b.data("bsec", SCN_UDATA, {}, 20);
    b.sym("bv", 0, int16_t(bsec));
    b.bank(bsec, 2);
    return {a, b};
}

// The summary's numbers for that link, counted by hand: the words are the
// reset vector, four interrupt vectors, start-up, the initial-data table (3
// bytes: 2 words) and 2 + 3 + 5 words of code; bank 0 holds 10 + 3 bytes of
// data and the 16-byte stack (-s 15), bank 2 holds 20; the worst case is
// main's 5 bytes and helper's 3.
std::string summaryWanted(uint32_t startupWords) {
    const uint32_t used = 1 + 4 + startupWords + 2 + 2 + 3 + 5;
    std::ostringstream w;
    w << "memory program: " << used << " of 16384 words used, " << 16384 - used << " free\n"
      << "memory program page 0 (0x0000..0x1FFF): " << used - 5 << " of 8192 words used, " << 8192 - (used - 5)
      << " free\n"
      << "memory program page 1 (0x2000..0x3FFF): 5 of 8192 words used, 8187 free\n"
      << "memory data bank 0: 29 of 224 bytes used, 195 free (the software stack takes 16)\n"
      << "memory data bank 1: 0 of 224 bytes used, 224 free\n"
      << "memory data bank 2: 20 of 224 bytes used, 204 free\n"
      << "memory data bank 3: 0 of 224 bytes used, 224 free\n"
      << "memory data unbanked: 2 of 6 bytes used, 4 free\n"
      << "memory data: 51 of 902 bytes used, 851 free\n"
      << "memory stack: 16 bytes at 0x02D in bank 0, its pointer and 15 for frames; worst case 8 bytes\n";
    return w.str();
}

// The map's summary and the usage lnk_link returns hold the hand-counted
// numbers; the listing of the image is in address order, gives each
// symbol its section and size, leaves the special-function registers out,
// and its vectors and sections add up to the words and bytes used.
TEST_F(Link, MemorySummaryCountsWhatTheLinkPlaced) {
    std::vector<Obj> objs = summaryProgram();
    lnk_options_t o;
    o.output = hex().string();
    o.stackSize = 15;
    for (size_t i = 0; i < objs.size(); ++i) {
        fs::path p = dir / ("o" + std::to_string(i) + ".o");
        objs[i].write(p);
        o.inputs.push_back(p.string());
    }
    lnk_usage_t u;
    ASSERT_TRUE(lnk_link(o, &error, &u)) << error;
    MapFile m = readMap(map());
    const std::string want = summaryWanted(m.sections.at(".startup").size);
    EXPECT_EQ(m.summary, want);
    EXPECT_EQ(lnk_usageText(u), want);
    EXPECT_EQ(u.program.used, uint32_t(readHex(hex()).size())) << "every word the image holds";

    std::map<std::string, MapFile::Placed> bySymbol;
    uint32_t words = 0, bytes = 0;
    for (size_t i = 0; i < m.listing.size(); ++i) {
        const auto& e = m.listing[i];
        if (i > 0) {
            const auto& p = m.listing[i - 1];
            EXPECT_TRUE(p.space == e.space ? p.address <= e.address : p.space == "program")
                << "out of order: " << p.name << ", " << e.name;
        }
        if (e.what == "symbol") bySymbol[e.name] = e;
        bool counts = e.what == "vector" || e.what == "section" || (e.what == "symbol" && e.section == "-");
        if (counts) (e.space == "program" ? words : bytes) += e.size;
    }
    EXPECT_EQ(words, u.program.used);
    EXPECT_EQ(bytes, 51u);
    struct Want {
        const char* name;
        const char* space;
        uint32_t size;
        const char* section;
    } const wants[] = {
        {"main", "program", 2, ".code_m"}, {"helper", "program", 3, ".code_h"}, {"far", "program", 5, "farcode"},
        {"ua", "data", 10, ".udata_a"},    {"ia", "data", 3, ".idata_a"},       {"c", "data", 2, "com"},
        {"bv", "data", 20, "bsec"},        {"_stack", "data", 16, ".stack"},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(bySymbol.count(w.name));
        const auto& e = bySymbol.at(w.name);
        EXPECT_EQ(e.space, w.space);
        EXPECT_EQ(e.size, w.size);
        EXPECT_EQ(e.section, w.section);
        EXPECT_EQ(e.address, m.symbols.at(w.name).address);
    }
    EXPECT_EQ(bySymbol.at("far").address, 0x2000u);
    EXPECT_EQ(bySymbol.at("bv").address / 256, 2u);
    const std::string reg = getRegister_ZK16(0)->name;
    EXPECT_TRUE(m.symbols.count(reg)) << "the symbol lines keep the registers";
    EXPECT_FALSE(bySymbol.count(reg)) << "the listing leaves them out";
}

// The summary follows the part's model: one line per page when there are
// several, one per GPR bank; a section split between banks is listed run
// by run, each in one bank.
TEST_F(Link, MemorySummaryFollowsThePart) {
    struct Case {
        proc_type_t proc;
        size_t pages, banks;  // page lines, bank lines
    } const cases[] = {{ZK101, 0, 1}, {ZK121, 2, 4}, {ZK212, 8, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(getDvsProcName(c.proc));
        Obj o = mainReturning(0);
        o.proc = getDvsProcType(c.proc);
        std::vector<uint8_t> big(300, 7);
        int idata = o.data(".idata_big", SCN_IDATA, big);
        o.sym("first", 0, int16_t(idata), C_STAT);
        o.sym("second", 150, int16_t(idata), C_STAT);
        const bool fits = c.banks > 1;
        ASSERT_EQ(link({o}, c.proc), fits) << error;
        if (!fits) continue;
        MapFile m = readMap(map());
        size_t pages = 0, banks = 0;
        std::istringstream lines(m.summary);
        for (std::string line; std::getline(lines, line);) {
            pages += line.rfind("memory program page ", 0) == 0;
            banks += line.rfind("memory data bank ", 0) == 0;
        }
        EXPECT_EQ(pages, c.pages) << m.summary;
        EXPECT_EQ(banks, c.banks) << m.summary;
        // Bank 0 takes the first run (150 bytes), bank 1 the second; no
        // code uses a software stack, so none is reserved.
        const std::string total =
            "memory data: " + std::to_string(300) + " of " + std::to_string(c.banks * 224 + 6) + " bytes used";
        EXPECT_NE(m.summary.find(total), std::string::npos) << m.summary;
        uint32_t runs = 0, bytes = 0;
        for (const auto& e : m.listing) {
            if (e.what != "section" || e.name != ".idata_big") continue;
            ++runs;
            bytes += e.size;
            EXPECT_EQ(e.address / 256, (e.address + e.size - 1) / 256) << "a run in one bank";
        }
        EXPECT_EQ(runs, 2u);
        EXPECT_EQ(bytes, 300u);
    }
    // One bank cannot hold 300 bytes.
    Obj o = mainReturning(0);
    o.proc = getDvsProcType(ZK101);
    o.sym("v", 0, int16_t(o.data(".udata_v", SCN_UDATA, {}, 20)));
    ASSERT_TRUE(link({o}, ZK101)) << error;
    const std::string s = readMap(map()).summary;
    EXPECT_EQ(s.find("memory program page"), std::string::npos) << s;
    EXPECT_NE(s.find("memory program: "), std::string::npos) << s;
    EXPECT_NE(s.find("memory data bank 0: 20 of 224 bytes used, 204 free\n"), std::string::npos) << s;
    EXPECT_NE(s.find("memory stack: none"), std::string::npos) << s;
}

// --summary prints on standard output what the map holds; without it, or
// when the link fails, nothing is printed there.
TEST_F(Link, SummaryOption) {
    std::vector<Obj> objs = summaryProgram();
    objs[0].write(dir / "a.o");
    objs[1].write(dir / "b.o");
    ASSERT_EQ(tavlink("--summary -s 15 -o prog.hex a.o b.o"), 0) << said();
    MapFile m = readMap(map());
    EXPECT_EQ(contents(dir / "out.txt"), summaryWanted(m.sections.at(".startup").size));
    EXPECT_EQ(contents(dir / "out.txt"), m.summary);
    ASSERT_EQ(tavlink("-s 15 -o prog.hex a.o b.o"), 0) << said();
    EXPECT_EQ(contents(dir / "out.txt"), "");
    EXPECT_EQ(tavlink("--summary -o prog.hex a.o"), 1);
    EXPECT_NE(said().find("undefined symbol 'helper'"), std::string::npos) << said();
    EXPECT_EQ(contents(dir / "out.txt"), "");
}

// ---------------------------------------------------------------- bad input

TEST_F(Link, BadInputLeavesNoImage) {
    struct Case {
        const char* what;
        std::vector<Obj> objs;
        const char* message;
    };
    Obj dupA = mainReturning(1), dupB;
    dupB.sym("main", 0, int16_t(dupB.code(".code_b", {0x0002})));
    Obj noMain;
    noMain.sym("start", 0, int16_t(noMain.code(".c", {0x0002})));
    Obj undefined = mainReturning(0);
    undefined.rel(1, 0, undefined.ext("nowhere"), 0, 4);
    Obj hugeCode = mainReturning(0);
    hugeCode.code("huge", std::vector<uint16_t>(0x5000, 0));
    Obj hugeData = mainReturning(0);
    hugeData.data("huge", SCN_UDATA, {}, 300);  // one object larger than a bank
    Obj overlap = mainReturning(0);
    overlap.data("one", SCN_UDATA, {}, 16, 0x130);
    overlap.data("two", SCN_UDATA, {}, 16, 0x13F);
    Obj outside = mainReturning(0);
    outside.data("high", SCN_UDATA, {}, 1, 0x520);  // bank 5 of a 4-bank model
    Obj wrongProc = mainReturning(0);
    wrongProc.proc = getDvsProcType(ZK101);
    Obj sfr = mainReturning(0);
    sfr.sym("WREG", 0, 1);
    Obj dataMain;
    dataMain.sym("main", 0, int16_t(dataMain.data("d", SCN_UDATA, {}, 1)));
    const Case cases[] = {
        {"a symbol defined twice", {dupA, dupB}, "'main' is defined twice"},
        {"no main", {noMain}, "no definition of 'main'"},
        {"an undefined symbol", {undefined}, "undefined symbol 'nowhere'"},
        {"code larger than program memory", {hugeCode}, "does not fit in the program memory"},
        {"an object larger than a bank",
         {hugeData},
         "does not fit in any bank; free bytes per bank: 0:224 1:224 2:224 3:224"},
        {"overlapping absolute sections", {overlap}, "overlaps"},
        {"data outside the model", {outside}, "does not fit in one bank of the data memory"},
        {"an object for another processor", {wrongProc}, "compiled for ZK101, not for ZK121"},
        {"a special-function register defined", {sfr}, "'WREG' is defined by the linker"},
        {"main in data memory", {dataMain}, "'main' is not a function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(hex()) << "stale";
        std::ofstream(map()) << "stale";
        EXPECT_FALSE(link(c.objs));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(hex()));
        EXPECT_FALSE(fs::exists(map()));
    }
}

TEST_F(Link, DamagedObjectsAreRefused) {
    fs::path good = dir / "good.o";
    mainReturning(0).write(good);
    std::vector<char> bytes(fs::file_size(good));
    std::ifstream(good, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    const struct {
        const char* what;
        size_t keep;    // bytes kept
        size_t flipAt;  // byte xor-ed with 0xFF (npos: none)
        const char* message;
    } cases[] = {
        {"truncated header", 10, std::string::npos, "file header truncated"},
        {"truncated symbol table", bytes.size() - 5, std::string::npos, ""},
        {"bad magic", bytes.size(), 0, "bad magic number"},
        {"empty", 0, std::string::npos, "truncated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path bad = dir / "bad.o";
        std::vector<char> b(bytes.begin(), bytes.begin() + std::ptrdiff_t(c.keep));
        if (c.flipAt != std::string::npos) b[c.flipAt] ^= char(0xFF);
        std::ofstream(bad, std::ios::binary).write(b.data(), std::streamsize(b.size()));
        std::ofstream(hex()) << "stale";
        lnk_options_t o;
        o.output = hex().string();
        o.inputs = {bad.string()};
        EXPECT_FALSE(lnk_link(o, &error));
        EXPECT_EQ(error.rfind(bad.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(hex()));
    }
}

// ---------------------------------------------------------------- formats

// Words above byte address 0xFFFF need extended-address records.
TEST_F(Link, HexUsesExtendedAddressesAboveByte64K) {
    Obj o = mainReturning(0);
    o.proc = getDvsProcType(ZK212);
    o.code("high", {0x1234, 0xABCD}, 0x7FFF);  // byte addresses 0xFFFE and 0x10000
    ASSERT_TRUE(link({o}, ZK212)) << error;
    int ext = 0;
    auto rom = readHex(hex(), &ext);
    EXPECT_EQ(rom.at(0x7FFF), 0x1234);
    EXPECT_EQ(rom.at(0x8000), 0xABCD);
    EXPECT_EQ(ext, 1);
    std::ifstream in(hex());
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find(":020000040001F9\n"), std::string::npos) << all;
    EXPECT_EQ(all.substr(all.size() - 12), ":00000001FF\n");
}

TEST(LinkPaths, MapBesideTheImage) {
    const std::pair<const char*, const char*> cases[] = {
        {"prog.hex", "prog.map"}, {"out/prog.hex", "out/prog.map"},
        {"prog", "prog.map"},     {"dir.d/prog", "dir.d/prog.map"},
        {".hex", ".hex.map"},     {"a.b.hex", "a.b.map"},
    };
    for (const auto& [image, map] : cases) EXPECT_EQ(lnk_defaultMapPath(image), map) << image;
}

// ---------------------------------------------------------------- the simulator

// The simulator built beside the linker, or one named by TAVSIM_EXE.
std::string simulator() {
#ifdef TAVSIM_EXE
    return TAVSIM_EXE;
#else
    const char* e = std::getenv("TAVSIM_EXE");
    return e ? e : "";
#endif
}

// Images run on the real simulator: start-up, data and a math stand-in.
TEST_F(Link, ImagesRunUnderTheSimulator) {
    std::string sim = simulator();
    if (sim.empty()) GTEST_SKIP() << "no simulator built";
    // main: x[2] of an initialised array.
    Obj data;
    {
        int code = data.code(".code_a", {0x0000, 0x6A00, 0x0002});
        int idata = data.data(".idata_a", SCN_IDATA, {0x11, 0x22, 0x33});
        data.sym("main", 0, int16_t(code));
        int x = data.sym("x", 0, int16_t(idata));
        data.rel(code, 0, x, 0, 6);
        data.rel(code, 2, x, 2, 10);
    }
    // main: 7 x 6 through the FXM0808U stand-in; the product's low byte.
    Obj math;
    {
        int code = math.code(".code_m",
                             {0x0000, 0xB007, 0x0100, 0xB006, 0x0100, 0xB000, 0x0103, 0xB700, 0x0000, 0x6A00, 0x0002});
        math.sym("main", 0, int16_t(code));
        int a0 = math.ext("AARGB0"), b0 = math.ext("BARGB0"), a1 = math.ext("AARGB1");
        int fx = math.ext("FXM0808U");
        math.rel(code, 0, a0, 0, 6);
        math.rel(code, 4, a0, 0, 10);
        math.rel(code, 8, b0, 0, 10);
        math.rel(code, 10, fx, 0, 3);
        math.rel(code, 14, fx, 0, 1);
        math.rel(code, 16, a1, 0, 6);
        math.rel(code, 18, a1, 0, 10);
    }
    const std::pair<const Obj*, int> cases[] = {{&data, 0x33}, {&math, 42}};
    for (const auto& [obj, want] : cases) {
        ASSERT_TRUE(link({*obj})) << error;
        std::string cmd = sim + " -q -c 100000 " + hex().string() + " 2>" + (dir / "err").string();
        int st = std::system(cmd.c_str());
        std::ifstream in(dir / "err");
        std::string said((std::istreambuf_iterator<char>(in)), {});
        ASSERT_TRUE(WIFEXITED(st)) << said;
        EXPECT_EQ(WEXITSTATUS(st), want) << said;
        EXPECT_NE(said.find("STOP"), std::string::npos) << said;
    }
}

// ---------------------------------------------------------------- files

// A name that holds anything but a regular file is never replaced nor
// removed: the link is refused before any file is touched (tavlink once
// removed whatever the image's or the map's name held, /dev/null included).
TEST_F(Link, OutputsThatAreNotRegularFilesAreRefusedAndKept) {
    fs::path obj = dir / "m.o";
    mainReturning(0).write(obj);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "empty");
    std::ofstream(dir / "target") << "kept";
    fs::create_symlink("target", dir / "link");
    fs::create_symlink("nowhere", dir / "dangling");
    struct Case {
        const char* name;
        fs::file_type type;
        const char* kind;
    };
    std::vector<Case> cases = {
        {"fifo", fs::file_type::fifo, "a pipe"},
        {"empty", fs::file_type::directory, "a directory"},
        {"link", fs::file_type::symlink, "a symbolic link"},
        {"dangling", fs::file_type::symlink, "a symbolic link"},
    };
    // A device node of its own (the null device's numbers) when the test may
    // make one: what `-o /dev/null` would hit, without touching /dev.
    if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({"null", fs::file_type::character, "a device"});
    for (const Case& c : cases) {
        for (bool asMap : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (asMap ? " as the map" : " as the image"));
            lnk_options_t o;
            o.output = (dir / (asMap ? "prog.hex" : c.name)).string();
            if (asMap) o.map = (dir / c.name).string();
            o.inputs = {obj.string()};
            std::ofstream(dir / "prog.hex") << "earlier";
            EXPECT_FALSE(lnk_link(o, &error));
            EXPECT_EQ(error, (dir / c.name).string() + ": is " + c.kind + ": tavlink writes the " +
                                 (asMap ? "map" : "image") + " only as a regular file, and replaces nothing else\n");
            EXPECT_EQ(fs::symlink_status(dir / c.name).type(), c.type);
            // A refused command line touches nothing, not even an earlier image.
            EXPECT_EQ(contents(dir / "prog.hex"), "earlier");
        }
    }
    EXPECT_EQ(contents(dir / "target"), "kept");
    EXPECT_EQ(fs::read_symlink(dir / "dangling"), "nowhere");
    fs::remove(dir / "prog.hex");
    std::vector<std::string> want = {"dangling", "empty", "fifo", "link", "m.o", "target"};
    if (fs::exists(dir / "null")) want.insert(want.begin() + 5, "null");
    EXPECT_EQ(names(), want);
    // The real /dev/null, only where removing it would fail anyway.
    if (::geteuid() != 0) {
        EXPECT_EQ(tavlink("-o /dev/null m.o"), 1);
        EXPECT_NE(said().find("tavlink: error: /dev/null: is a device"), std::string::npos) << said();
        EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    }
}

// An input is compared with the outputs by identity: under another spelling
// or as a hard link, it is refused and kept, not deleted.
TEST_F(Link, AnInputIsNeverReplacedUnderAnotherName) {
    fs::path obj = dir / "m.o";
    mainReturning(0).write(obj);
    const std::string bytes = contents(obj);
    fs::create_hard_link(obj, dir / "hard.hex");
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"-o ./m.o m.o", "tavlink: error: m.o: is also the image ./m.o, which the link would replace"},
        {"-o x.hex -m ./m.o m.o", "tavlink: error: m.o: is also the map ./m.o, which the link would replace"},
        {"-o hard.hex m.o", "tavlink: error: m.o: is also the image hard.hex, which the link would replace"},
        {"-o m.o m.o", "tavlink: error: m.o: is also the image m.o, which the link would replace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(tavlink(c.args), 1);
        EXPECT_EQ(said(), std::string(c.message) + "\n");
        EXPECT_EQ(contents(obj), bytes);
        EXPECT_EQ(names(), (std::vector<std::string>{"hard.hex", "m.o"}));
    }
    // Through the directory's other name.
    const std::string up = "../" + dir.filename().string() + "/m.o";
    EXPECT_EQ(tavlink("-o " + up + " m.o"), 1);
    EXPECT_EQ(said(), "tavlink: error: m.o: is also the image " + up + ", which the link would replace\n");
    EXPECT_EQ(contents(obj), bytes);
}

// The image and the map, named differently but one file, are refused as
// such (they once failed with "cannot write").
TEST_F(Link, TheImageAndTheMapAreNeverOneFile) {
    mainReturning(0).write(dir / "m.o");
    EXPECT_EQ(tavlink("-o x.hex -m ./x.hex m.o"), 1);
    EXPECT_EQ(said(), "tavlink: error: x.hex and ./x.hex: the image and the map are the same file\n");
    EXPECT_EQ(tavlink("-o x.hex -m x.hex m.o"), 1);
    EXPECT_EQ(said(), "tavlink: error: x.hex: is named as both the image and the map\n");
    std::ofstream(dir / "x.hex") << "earlier";
    fs::create_hard_link(dir / "x.hex", dir / "other.map");
    EXPECT_EQ(tavlink("-o x.hex -m other.map m.o"), 1);
    EXPECT_EQ(said(), "tavlink: error: x.hex and other.map: the image and the map are the same file\n");
    EXPECT_EQ(contents(dir / "x.hex"), "earlier");
    EXPECT_EQ(names(), (std::vector<std::string>{"m.o", "other.map", "x.hex"}));
}

// The files written before the rename are new ones, created exclusively
// under unpredictable names: a link planted at the old fixed names (NAME.tmp)
// is not followed, and no temporary file outlives the run.
TEST_F(Link, TemporaryFilesAreNeverFilesThatExisted) {
    mainReturning(0).write(dir / "m.o");
    std::ofstream(dir / "victim1") << "precious";
    std::ofstream(dir / "victim2") << "precious";
    fs::create_symlink("victim1", dir / "prog.hex.tmp");
    fs::create_symlink("victim2", dir / "prog.map.tmp");
    ASSERT_EQ(tavlink("-o prog.hex m.o"), 0) << said();
    EXPECT_EQ(contents(dir / "victim1"), "precious");
    EXPECT_EQ(contents(dir / "victim2"), "precious");
    EXPECT_EQ(fs::symlink_status(dir / "prog.hex").type(), fs::file_type::regular);
    EXPECT_EQ(fs::symlink_status(dir / "prog.map").type(), fs::file_type::regular);
    EXPECT_EQ(readHex(dir / "prog.hex").count(0), 1u);
    EXPECT_EQ(names(), (std::vector<std::string>{"m.o", "prog.hex", "prog.hex.tmp", "prog.map", "prog.map.tmp",
                                                 "victim1", "victim2"}));
    // The outputs get the usual permissions, not a temporary file's private ones.
    const auto perms = fs::status(dir / "prog.hex").permissions();
    EXPECT_NE(perms & fs::perms::others_read, fs::perms::none);
}

// A write that fails (here a file-size limit) is reported, and leaves
// neither the outputs nor a temporary file; an earlier image goes too.
TEST_F(Link, AFailedWriteLeavesNothing) {
    Obj o = mainReturning(0);
    o.code("big", std::vector<uint16_t>(4000, 0));  // an image of some 20 KB
    o.write(dir / "m.o");
    std::ofstream(dir / "prog.hex") << "earlier";
    EXPECT_EQ(tavlink("-o prog.hex m.o", "ulimit -f 8 && "), 1) << said();
    EXPECT_EQ(said(), "tavlink: error: prog.hex: cannot write: File too large\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"m.o"}));
    // Help that cannot be written is no success either.
    const int st = std::system(
        ("'" + std::string(TAVLINK_EXE) + "' -h >/dev/full 2>'" + (dir / "help.txt").string() + "'").c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
    EXPECT_EQ(contents(dir / "help.txt"), "tavlink: error: cannot write the usage: No space left on device\n");
}

// Many sections and many symbols: each symbol's size is the distance to the
// next symbol of its own section (the linker once scanned every symbol for
// every section; it now indexes them once).
TEST_F(Link, ManySectionsAndSymbols) {
    Obj o = mainReturning(0);
    const int kSections = 1500, kPerSection = 7;
    for (int i = 0; i < kSections; ++i) {
        const int sec = o.code("c" + std::to_string(i), std::vector<uint16_t>(3 + i % 5, 0));
        for (int k = kPerSection - 1; k >= 0; --k)  // out of order, some sharing an offset
            o.sym("f" + std::to_string(i) + "_" + std::to_string(k), uint32_t(k / 3), int16_t(sec), C_STAT);
    }
    ASSERT_TRUE(link({o})) << error;
    MapFile m = readMap(map());
    for (int i = 0; i < kSections; ++i) {
        const auto& sec = m.sections.at("c" + std::to_string(i));
        const uint32_t words = 3 + i % 5;
        EXPECT_EQ(sec.size, words);
        for (int k = 0; k < kPerSection; ++k) {
            const auto& sym = m.symbols.at("f" + std::to_string(i) + "_" + std::to_string(k));
            const uint32_t off = uint32_t(k / 3);
            EXPECT_EQ(sym.address, sec.address + off) << i << " " << k;
            EXPECT_EQ(sym.size, off < 2 ? 1u : words - 2) << i << " " << k;
        }
    }
}

// First fit around absolute sections and page boundaries, against a plain
// reference that tries every address.
TEST_F(Link, ProgramSectionsTakeTheFirstFreeRunThatFits) {
    Obj o;
    o.proc = getDvsProcType(ZK212);
    // Absolute sections leave holes of every size up to 12 words, and one
    // just below a page boundary.
    uint32_t at = 0x100;
    std::vector<std::pair<uint32_t, uint32_t>> taken = {{0, 1}, {8, 1}, {0x10, 1}, {0x18, 1}, {0x20, 1}};
    for (uint32_t hole = 1; hole <= 12; ++hole) {
        o.code("abs" + std::to_string(hole), {0x0000}, at);
        taken.push_back({at, 1});
        at += 1 + hole;
    }
    o.code("abs_page", std::vector<uint16_t>(0x1FF0 - at, 0), at);
    taken.push_back({at, 0x1FF0 - at});
    int mainSec = o.code(".code_m", {0xB000, 0x0002});
    o.sym("main", 0, int16_t(mainSec));
    std::vector<uint32_t> lengths;
    for (uint32_t i = 0; i < 60; ++i) lengths.push_back(1 + (i * 7) % 13);
    lengths.push_back(0x20);  // does not fit below 0x2000
    for (size_t i = 0; i < lengths.size(); ++i) o.code("r" + std::to_string(i), std::vector<uint16_t>(lengths[i], 0));
    ASSERT_TRUE(link({o}, ZK212)) << error;
    MapFile m = readMap(map());
    // The reference: the linker's own blocks first, as the map shows them,
    // then .code_m, then the sections in order.
    auto isFree = [&](uint32_t a, uint32_t len) {
        if (a / LNK_PAGE_WORDS != (a + len - 1) / LNK_PAGE_WORDS) return false;
        for (const auto& [s, l] : taken)
            if (a < s + l && s < a + len) return false;
        return true;
    };
    auto place = [&](uint32_t len) {
        for (uint32_t a = LNK_FIRST_CODE;; ++a)
            if (isFree(a, len)) {
                taken.push_back({a, len});
                return a;
            }
    };
    const auto& startup = m.sections.at(".startup");
    EXPECT_EQ(place(startup.size), startup.address);
    EXPECT_EQ(place(2), m.sections.at(".code_m").address);
    for (size_t i = 0; i < lengths.size(); ++i)
        EXPECT_EQ(place(lengths[i]), m.sections.at("r" + std::to_string(i)).address) << i;
    EXPECT_GE(m.sections.at("r59").address, 0x2000u) << "the holes below the page boundary were filled";
}

// An absolute section whose end lies beyond 32 bits is reported with its
// true range, not a wrapped one (once "0xFFFFFFFF..0x0001").
TEST_F(Link, SectionRangesDoNotWrap) {
    Obj o = mainReturning(0);
    o.code("top", {0, 0, 0});
    o.secs.back().abs = true;  // (code's own argument cannot say 0xFFFFFFFF)
    o.secs.back().addr = 0xFFFFFFFF;
    EXPECT_FALSE(link({o}));
    EXPECT_NE(error.find("section top at 0xFFFFFFFF..0x100000001 does not fit in the program memory"),
              std::string::npos)
        << error;
    Obj d = mainReturning(0);
    d.data("dtop", SCN_UDATA, {}, 2);
    d.secs.back().abs = true;
    d.secs.back().addr = 0xFFFFFFFF;
    EXPECT_FALSE(link({d}));
    EXPECT_NE(error.find("section dtop at 0xFFFFFFFF..0x100000000 does not fit in one bank"), std::string::npos)
        << error;
}

// ---------------------------------------------------------------- command line

TEST_F(Link, CommandLine) {
    fs::path obj = dir / "m.o";
    mainReturning(7).write(obj);
    auto run = [&](const std::string& args) {
        std::string cmd =
            std::string(TAVLINK_EXE) + " " + args + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
        int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    };
    auto err = [&] {
        std::ifstream in(dir / "err");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    EXPECT_EQ(run("-p zk121 -o " + hex().string() + " " + obj.string()), 0) << err();
    EXPECT_TRUE(fs::exists(hex()));
    EXPECT_TRUE(fs::exists(map()));
    fs::path other = dir / "other.map";
    EXPECT_EQ(run("-pZK101 -o " + hex().string() + " -m " + other.string() + " " + obj.string()), 1);
    EXPECT_NE(err().find("tavlink: error: " + obj.string() + ": compiled for ZK121"), std::string::npos) << err();
    EXPECT_FALSE(fs::exists(hex()));
    EXPECT_EQ(run("-p zk999 -o x.hex " + obj.string()), 2);
    EXPECT_NE(err().find("unknown processor 'zk999'"), std::string::npos) << err();
    EXPECT_EQ(run("-x " + obj.string()), 2);
    for (const char* b : {"-b mysec", "-b =2", "-b mysec=", "-b mysec=16", "-b mysec=x"}) {
        EXPECT_EQ(run(std::string(b) + " -o " + hex().string() + " " + obj.string()), 2) << b;
        EXPECT_NE(err().find("bad section bank"), std::string::npos) << b << ": " << err();
    }
    for (const char* s : {"-s 224", "-s -1", "-s x", "-s 0x"}) {
        EXPECT_EQ(run(std::string(s) + " -o " + hex().string() + " " + obj.string()), 2) << s;
        EXPECT_NE(err().find("bad stack size"), std::string::npos) << s << ": " << err();
    }
    EXPECT_EQ(run("-s 0x20 -o " + hex().string() + " " + obj.string()), 0) << err();
    EXPECT_EQ(run("-b .udata=1 -o " + hex().string() + " " + obj.string()), 1);
    EXPECT_NE(err().find("no data section is named .udata"), std::string::npos) << err();
    EXPECT_EQ(run("-o " + hex().string()), 2);
    EXPECT_NE(err().find("no object files"), std::string::npos) << err();
}

// An absolute path that begins like an option (/p, /o, /m, /b) is a file
// when it names one or holds a further '/': /proj/a.o is no "-p roj/a.o".
TEST_F(Link, AbsolutePathsAreFilesNotOptions) {
    mainReturning(7).write(dir / "m.o");
    // /proc/self/cwd is the linker's own directory: an absolute path in /p.
    EXPECT_EQ(tavlink("-o prog.hex /proc/self/cwd/m.o"), 0) << said();
    EXPECT_TRUE(fs::exists(hex()));
    EXPECT_EQ(tavlink("/P=zk121 -o prog.hex /proc/self/cwd/m.o"), 0) << said();
    EXPECT_EQ(tavlink("/P=zk101 -o prog.hex /proc/self/cwd/m.o"), 1) << said();
    EXPECT_NE(said().find("/proc/self/cwd/m.o: compiled for ZK121, not for ZK101"), std::string::npos) << said();
    EXPECT_EQ(tavlink("/pzk999 -o prog.hex m.o"), 2);
    EXPECT_NE(said().find("unknown processor 'zk999'"), std::string::npos) << said();
}

// A bank number is decimal (or hexadecimal with 0x): -b s=010 is bank 10.
TEST_F(Link, BankNumbersAreNeverOctal) {
    Obj o = mainReturning(0);
    o.proc = getDvsProcType(ZK212);
    o.sym("v", 0, int16_t(o.data("mysec", SCN_UDATA, {}, 4)));
    o.write(dir / "m.o");
    for (const auto& [bank, want] : {std::pair{"010", 10u}, {"0x0b", 11u}, {"9", 9u}}) {
        SCOPED_TRACE(bank);
        ASSERT_EQ(tavlink(std::string("-p zk212 -b mysec=") + bank + " -o prog.hex m.o"), 0) << said();
        EXPECT_EQ(readMap(map()).sections.at("mysec").address / 256, want);
    }
    for (const char* bad : {"08x", "0x", "1 ", "+1", "-1", "16"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(tavlink(std::string("-p zk212 '-b' 'mysec=") + bad + "' -o prog.hex m.o"), 2);
        EXPECT_NE(said().find("bad section bank"), std::string::npos) << said();
    }
}

}  // namespace
