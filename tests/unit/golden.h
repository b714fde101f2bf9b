#pragma once
// Golden listings of the unit tests: tests/unit/golden/DIR/NAME.lst (or
// another extension, such as .dump for object dumps) holds what a test must
// produce; with TAVCC_UPDATE_GOLDEN set the file is
// rewritten instead (scripts/refresh-golden.sh), to be read before commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline void expect_golden_listing(const std::string& dir, const std::string& name, const std::string& text,
                                  const std::string& extension = ".lst") {
    const std::string path = std::string(TAVCC_TEST_DATA) + "/unit/golden/" + dir + "/" + name + extension;
    if (std::getenv("TAVCC_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path << " is missing; run bash scripts/refresh-golden.sh";
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(want.str(), text) << "output differs from " << path;
}
