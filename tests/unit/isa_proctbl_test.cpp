// The processor table (models, names, families, object-file codes, memory)
// and the ZK16 register map.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "proctbl.h"
#include "regmap.h"

namespace {

// One ZK16 model: the enumerator, the number it must have, its name, and the code written into
// object files.
struct Model {
    proc_type_t proc;
    int value;
    const char* name;
    unsigned short code;  // linkers depend on these: never change one
};

// The values run 116..126, but ZK103 and ZK112 come last at 125 and 126, after ZK212 at 124, so
// the numbering does not follow name order.
const Model kModels[] = {
    {ZK101, 116, "ZK101", 0xA101}, {ZK102, 117, "ZK102", 0xA102}, {ZK111, 118, "ZK111", 0xA111},
    {ZK121, 119, "ZK121", 0xA121}, {ZK201, 120, "ZK201", 0xA201}, {ZK202, 121, "ZK202", 0xA202},
    {ZK203, 122, "ZK203", 0xA203}, {ZK211, 123, "ZK211", 0xA211}, {ZK212, 124, "ZK212", 0xA212},
    {ZK103, 125, "ZK103", 0xA103}, {ZK112, 126, "ZK112", 0xA112},
};

TEST(ProcTable, ElevenZk16ModelsWithFixedDistinctCodes) {
    std::set<unsigned short> codes;
    for (const Model& m : kModels) {
        EXPECT_EQ((int)m.proc, m.value);
        EXPECT_EQ(getInstSet(m.proc), _ZK16) << m.name;
        EXPECT_STREQ(getDvsProcName(m.proc), m.name);
        EXPECT_EQ(getDvsProcType(m.proc), m.code) << m.name;
        // Every code must be nonzero.
        EXPECT_NE(m.code, 0);
        codes.insert(m.code);
    }
    // A set drops duplicates, so 11 entries means no two models share a code.
    EXPECT_EQ(codes.size(), 11u);
}

TEST(ProcTable, NameLookupIgnoresCase) {
    for (const Model& m : kModels) {
        std::string lower = m.name;
        for (char& c : lower) c = (char)std::tolower((unsigned char)c);
        std::string mixed = lower;
        // Index 1 is the K, so "zk121" becomes "zK121", with both cases in one name.
        mixed[1] = 'K';
        for (const std::string& name : {std::string(m.name), lower, mixed}) {
            proc_type_t found = (proc_type_t)0;
            EXPECT_EQ(convertDvsProcName(name.c_str(), &found), 1) << name;
            EXPECT_EQ(found, m.proc) << name;
        }
    }
    proc_type_t found = (proc_type_t)0;
    // A worked case: the lowercase name resolves to value 119, ZK121.
    EXPECT_EQ(convertDvsProcName("zk121", &found), 1);
    EXPECT_EQ(found, 119);

    // found starts at a real model so that the loop can show a failed lookup leaves it unchanged;
    // names that are a prefix, have an extra digit or carry a space must fail, so only a
    // whole-string match counts.
    found = ZK101;
    for (const char* name : {"ZK999", "", "ZK12", "ZK1211", " ZK121", "ZK121 ", "K121"}) {
        EXPECT_EQ(convertDvsProcName(name, &found), 0) << "'" << name << "'";
        EXPECT_EQ(found, ZK101) << "left alone on failure";
    }
    // A null name is refused rather than looked up.
    EXPECT_EQ(convertDvsProcName(nullptr, &found), 0);
}

TEST(ProcTable, FirstCharacterSharedByEveryName) {
    EXPECT_EQ(isDvsProcNameStart('Z'), 1);
    EXPECT_EQ(isDvsProcNameStart('z'), 1);
    // 'Z' + 256 has the same low byte as 'Z' and must still be refused, so the argument is not cut
    // down to a char before the check.
    for (int c : {(int)'K', (int)'k', (int)'1', (int)'=', (int)' ', 0, 'Z' + 256})
        EXPECT_EQ(isDvsProcNameStart(c), 0) << c;
}

TEST(ProcTable, EachModelsMemoryAndMultiplier) {
    // The sizes every tool of the tree relies on: the linker places code and
    // data within them and the simulator faults outside them.
    const struct {
        proc_type_t proc;
        unsigned progWords, gprBanks;
        bool multiplier;
    } memory[] = {
        {ZK101, 0x0800, 1, false}, {ZK102, 0x1000, 1, true}, {ZK103, 0x2000, 2, true},   {ZK111, 0x1000, 2, true},
        {ZK112, 0x2000, 2, true},  {ZK121, 0x4000, 4, true}, {ZK201, 0x2000, 4, true},   {ZK202, 0x4000, 4, true},
        {ZK203, 0x4000, 8, true},  {ZK211, 0x8000, 8, true}, {ZK212, 0x10000, 16, true},
    };
    // Each model record must also agree with the separate name and code lookups, not only with the
    // table above.
    for (const auto& m : memory) {
        const proc_model_t* model = getProcModel(m.proc);
        ASSERT_NE(model, nullptr) << (int)m.proc;
        EXPECT_EQ(model->proc, m.proc);
        EXPECT_STREQ(model->name, getDvsProcName(m.proc));
        EXPECT_EQ(model->code, getDvsProcType(m.proc));
        EXPECT_EQ(model->progWords, m.progWords) << model->name;
        EXPECT_EQ(model->gprBanks, m.gprBanks) << model->name;
        EXPECT_EQ(model->multiplier, m.multiplier) << model->name;
    }
    // Numbers outside the model range give nullptr here, where the lookups in ProcTableDeathTest
    // stop the program instead.
    for (int p : {0, 1, 115, 127, 133, 255}) EXPECT_EQ(getProcModel((proc_type_t)p), nullptr) << p;
}

TEST(RegisterMap, CoreRegistersAtTheirAddresses) {
    // The machine's core registers and the pairs named as one, in the order
    // the compiler declares them; those the hardware changes on its own are
    // the flags, the program counter's low byte, the interrupt state and the
    // timer.
    const struct {
        const char* name;
        // A pair has size 2 and the address of its low byte, for example TBLPTR and TBLPTRL both
        // at 0x0D.
        unsigned address, size;
        bool hardwareChanged;
    } expect[] = {
        {"INDF0", 0x00, 1, false}, {"FSR0", 0x01, 1, false},   {"PCL", 0x02, 1, true},      {"PCLATH", 0x03, 1, false},
        {"ALUSTA", 0x04, 1, true}, {"T0STA", 0x05, 1, false},  {"CPUSTA", 0x06, 1, true},   {"INTSTA", 0x07, 1, true},
        {"INDF1", 0x08, 1, false}, {"FSR1", 0x09, 1, false},   {"WREG", 0x0A, 1, false},    {"TMR0L", 0x0B, 1, true},
        {"TMR0H", 0x0C, 1, true},  {"TBLPTR", 0x0D, 2, false}, {"TBLPTRL", 0x0D, 1, false}, {"TBLPTRH", 0x0E, 1, false},
        {"BSR", 0x0F, 1, false},   {"PROD", 0x18, 2, false},   {"PRODL", 0x18, 1, false},   {"PRODH", 0x19, 1, false},
    };
    // The count must match exactly, so a register added to the map must be added here at the same
    // position.
    ASSERT_EQ(getRegisterCount_ZK16(), (int)(sizeof expect / sizeof expect[0]));
    for (int i = 0; i < getRegisterCount_ZK16(); ++i) {
        const zk16_register_t* r = getRegister_ZK16(i);
        // Entries are compared by index, so the map's order is part of what is checked.
        EXPECT_STREQ(r->name, expect[i].name) << i;
        EXPECT_EQ(r->address, expect[i].address) << r->name;
        EXPECT_EQ(r->size, expect[i].size) << r->name;
        EXPECT_EQ(r->hardwareChanged, expect[i].hardwareChanged) << r->name;
    }
    // Unbanked general-purpose RAM follows the product registers; the
    // banked part begins where the p field of MOVFP/MOVPF stops reaching.
    EXPECT_EQ(ZK16_SHARED_GPR_FIRST, ZK16_PRODH + 1u);
    EXPECT_EQ(ZK16_BANKED_GPR_FIRST, 0x20u);
    // The size of one general-purpose RAM bank, against which the gprBanks counts in the model
    // table are given.
    EXPECT_EQ(ZK16_BANK_SIZE, 0x100u);
}

// The same numbers getProcModel answers with nullptr end the program in these three lookups, with
// proctbl.cpp's file and line.
TEST(ProcTableDeathTest, UnknownModelsStop) {
    const char* where = "file proctbl\\.cpp, line [0-9]+";
    for (int p : {0, 1, 115, 127, 133, 255}) {
        proc_type_t proc = (proc_type_t)p;
        EXPECT_DEATH(getInstSet(proc), where) << p;
        EXPECT_DEATH(getDvsProcName(proc), where) << p;
        EXPECT_DEATH(getDvsProcType(proc), where) << p;
    }
    // Index -1 and the count itself lie on either side of the valid range 0..count-1.
    EXPECT_DEATH(getRegister_ZK16(-1), "file regmap\\.cpp, line [0-9]+");
    EXPECT_DEATH(getRegister_ZK16(getRegisterCount_ZK16()), "file regmap\\.cpp, line [0-9]+");
}

}  // namespace
