// The processor table: models, names, families and object-file codes.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "proctbl.h"

namespace {

struct Model {
    proc_type_t proc;
    int value;
    const char *name;
    unsigned short code;  // linkers depend on these: never change one
};

const Model kModels[] = {
    {ZK101, 116, "ZK101", 0xA101}, {ZK102, 117, "ZK102", 0xA102}, {ZK111, 118, "ZK111", 0xA111},
    {ZK121, 119, "ZK121", 0xA121}, {ZK201, 120, "ZK201", 0xA201}, {ZK202, 121, "ZK202", 0xA202},
    {ZK203, 122, "ZK203", 0xA203}, {ZK211, 123, "ZK211", 0xA211}, {ZK212, 124, "ZK212", 0xA212},
    {ZK103, 125, "ZK103", 0xA103}, {ZK112, 126, "ZK112", 0xA112},
};

TEST(ProcTable, ElevenZk16ModelsWithFixedDistinctCodes)
{
    std::set<unsigned short> codes;
    for (const Model &m : kModels) {
        EXPECT_EQ((int)m.proc, m.value);
        EXPECT_EQ(getInstSet(m.proc), _ZK16) << m.name;
        EXPECT_STREQ(getDvsProcName(m.proc), m.name);
        EXPECT_EQ(getDvsProcType(m.proc), m.code) << m.name;
        EXPECT_NE(m.code, 0);
        codes.insert(m.code);
    }
    EXPECT_EQ(codes.size(), 11u);
}

TEST(ProcTable, NameLookupIgnoresCase)
{
    for (const Model &m : kModels) {
        std::string lower = m.name;
        for (char &c : lower)
            c = (char)std::tolower((unsigned char)c);
        std::string mixed = lower;
        mixed[1] = 'K';
        for (const std::string &name : {std::string(m.name), lower, mixed}) {
            proc_type_t found = (proc_type_t)0;
            EXPECT_EQ(convertDvsProcName(name.c_str(), &found), 1) << name;
            EXPECT_EQ(found, m.proc) << name;
        }
    }
    proc_type_t found = (proc_type_t)0;
    EXPECT_EQ(convertDvsProcName("zk121", &found), 1);
    EXPECT_EQ(found, 119);

    found = ZK101;
    for (const char *name : {"ZK999", "", "ZK12", "ZK1211", " ZK121", "ZK121 ", "K121"}) {
        EXPECT_EQ(convertDvsProcName(name, &found), 0) << "'" << name << "'";
        EXPECT_EQ(found, ZK101) << "left alone on failure";
    }
    EXPECT_EQ(convertDvsProcName(nullptr, &found), 0);
}

TEST(ProcTable, FirstCharacterSharedByEveryName)
{
    EXPECT_EQ(isDvsProcNameStart('Z'), 1);
    EXPECT_EQ(isDvsProcNameStart('z'), 1);
    for (int c : {(int)'K', (int)'k', (int)'1', (int)'=', (int)' ', 0, 'Z' + 256})
        EXPECT_EQ(isDvsProcNameStart(c), 0) << c;
}

TEST(ProcTableDeathTest, UnknownModelsStop)
{
    const char *where = "file proctbl\\.cpp, line [0-9]+";
    for (int p : {0, 1, 115, 127, 133, 255}) {
        proc_type_t proc = (proc_type_t)p;
        EXPECT_DEATH(getInstSet(proc), where) << p;
        EXPECT_DEATH(getDvsProcName(proc), where) << p;
        EXPECT_DEATH(getDvsProcType(proc), where) << p;
    }
}

}  // namespace
