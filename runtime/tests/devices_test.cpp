// The device headers (runtime/include/zkNNN.h) are a hand list: each must
// exist for every ZK16 model and give the memory that the simulator's model
// table gives (the linker places by the same figures).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "proctbl.h"
#include "tools/tavsim/simcore.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, unsigned long> defines(const fs::path& p) {
    std::map<std::string, unsigned long> out;
    std::ifstream in(p);
    std::string line;
    const std::regex def("^#define (ZK_[A-Z_]+) (0x[0-9A-Fa-f]+|[0-9]+)$");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, def)) out[m[1]] = std::stoul(m[2], nullptr, 0);
    return out;
}

TEST(DeviceHeaders, MatchTheModelTable) {
    int models = 0;
    for (int v = 0; v < 256; ++v) {
        const proc_type_t proc = static_cast<proc_type_t>(v);
        if (v < ZK101 || v > ZK112) continue;
        ++models;
        std::string name = getDvsProcName(proc);
        const sim_model_t* model = simFindModel(name.c_str());
        ASSERT_NE(model, nullptr) << name;
        for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        const fs::path header = fs::path(RUNTIME_INCLUDE) / (name + ".h");
        ASSERT_TRUE(fs::exists(header)) << header;
        const auto d = defines(header);
        EXPECT_EQ(d.size(), 3u) << header;
        EXPECT_EQ(d.at("ZK_PROGRAM_WORDS"), model->progWords) << name;
        EXPECT_EQ(d.at("ZK_GPR_BANKS"), model->gprBanks) << name;
        EXPECT_EQ(d.at("ZK_HAS_MULTIPLIER"), model->multiplier ? 1u : 0u) << name;
    }
    EXPECT_EQ(models, 11);
    // No header for a model that does not exist.
    int headers = 0;
    for (const auto& e : fs::directory_iterator(RUNTIME_INCLUDE)) {
        const std::string f = e.path().filename().string();
        if (std::regex_match(f, std::regex("zk[0-9]{3}\\.h"))) {
            ++headers;
            proc_type_t p;
            EXPECT_TRUE(convertDvsProcName(f.substr(0, f.size() - 2).c_str(), &p)) << f;
        }
    }
    EXPECT_EQ(headers, models);
}

}  // namespace
