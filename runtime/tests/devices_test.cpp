// The device headers (runtime/include/zkNNN.h) are a hand list: each must
// exist for every ZK16 model and give the memory that the simulator's model
// table gives (the linker places by the same figures).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "proctbl.h"
#include "tools/tavsim/simcore.h"

namespace fs = std::filesystem;

namespace {

// Lines "#define ZK_NAME NUMBER" (decimal, or hexadecimal with 0x); read by
// hand, as <regex> draws false warnings from the compiler under the
// sanitizers.
std::map<std::string, unsigned long> defines(const fs::path& p) {
    std::map<std::string, unsigned long> out;
    std::ifstream in(p);
    const std::string lead = "#define ZK_";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(lead, 0) != 0) continue;
        const size_t space = line.find(' ', lead.size());
        if (space == std::string::npos) continue;
        const std::string name = line.substr(8, space - 8), value = line.substr(space + 1);
        bool named = true;
        for (char c : name) named = named && (std::isupper(static_cast<unsigned char>(c)) || c == '_');
        const bool hex = value.rfind("0x", 0) == 0;
        const std::string digits = hex ? value.substr(2) : value;
        bool number = !digits.empty();
        for (char c : digits)
            number = number &&
                     (hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)));
        if (named && number) out[name] = std::stoul(value, nullptr, 0);
    }
    return out;
}

// zkNNN.h: a model header's name.
bool modelHeaderName(const std::string& f) {
    return f.size() == 7 && f.compare(0, 2, "zk") == 0 && f.compare(5, 2, ".h") == 0 &&
           std::isdigit(static_cast<unsigned char>(f[2])) && std::isdigit(static_cast<unsigned char>(f[3])) &&
           std::isdigit(static_cast<unsigned char>(f[4]));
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
        if (modelHeaderName(f)) {
            ++headers;
            proc_type_t p;
            EXPECT_TRUE(convertDvsProcName(f.substr(0, f.size() - 2).c_str(), &p)) << f;
        }
    }
    EXPECT_EQ(headers, models);
}

}  // namespace
