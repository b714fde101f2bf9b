#pragma once
// Test helpers: programs assembled with the instruction-set library's
// encoder, machines that run them, and Intel HEX images made from words.
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instset.h"
#include "simcore.h"
#include "simload.h"

namespace simtest {

// One instruction word, encoded as the object layer does it.
inline unsigned short I(inst_type_t type, unsigned op1 = 0, unsigned op2 = 0, unsigned op3 = 0) {
    unsigned short w = 0;
    setInstType_ZK16(&w, type);
    if (hasOperandOne_ZK16(type)) setOperandOne_ZK16(&w, (unsigned short)op1);
    if (hasOperandTwo_ZK16(type)) setOperandTwo_ZK16(&w, (unsigned short)op2);
    if (hasOperandThree_ZK16(type)) setOperandThree_ZK16(&w, (unsigned short)op3);
    return w;
}

using Program = std::vector<unsigned short>;

inline std::unique_ptr<sim_machine_t> machine(const Program& words, const char* model = "ZK121", unsigned origin = 0) {
    const sim_model_t* mod = simFindModel(model);
    EXPECT_NE(mod, nullptr) << model;
    auto m = simNewMachine(mod);
    for (size_t i = 0; i < words.size(); i++) simSetWord(m.get(), origin + (unsigned)i, words[i]);
    m->cycleLimit = 100000;
    return m;
}

// Runs words from address 0 until the run ends.
inline std::unique_ptr<sim_machine_t> run(const Program& words, const char* model = "ZK121") {
    auto m = machine(words, model);
    simRun(m.get());
    return m;
}

// One Intel HEX record with a correct checksum (data in lower case, as
// another tool might write it).
inline std::string hexRecord(unsigned type, unsigned offset, const std::vector<unsigned>& data) {
    char buf[16];
    unsigned sum = (unsigned)data.size() + (offset >> 8) + (offset & 0xFF) + type;
    std::snprintf(buf, sizeof buf, ":%02X%04X%02X", (unsigned)data.size(), offset, type);
    std::string out = buf;
    for (unsigned b : data) {
        std::snprintf(buf, sizeof buf, "%02x", b & 0xFF);
        out += buf;
        sum += b;
    }
    std::snprintf(buf, sizeof buf, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return out + buf;
}

// An Intel HEX image of words at origin, in records of up to 8 words, with
// extended linear address records where the byte address passes 0xFFFF.
inline std::string hexImage(const Program& words, unsigned origin = 0) {
    std::string out;
    unsigned upper = 0;
    for (size_t i = 0; i < words.size(); i += 8) {
        unsigned byteAddress = 2 * (origin + (unsigned)i);
        if (byteAddress >> 16 != upper) {
            upper = byteAddress >> 16;
            out += hexRecord(4, 0, {upper >> 8, upper & 0xFF}) + "\n";
        }
        std::vector<unsigned> data;
        for (size_t j = i; j < words.size() && j < i + 8; j++) {
            data.push_back(words[j] & 0xFF);
            data.push_back(words[j] >> 8);
        }
        out += hexRecord(0, byteAddress & 0xFFFF, data) + "\n";
    }
    return out + hexRecord(1, 0, {}) + "\n";
}

}  // namespace simtest
