#pragma once

// A PNG file as tests/support/png_read.py decodes it: a reader that shares no
// code with the engine's PNG writer. The test program needs MOBREL_PYTHON and
// MOBREL_PNG_READ defined (tests/CMakeLists.txt).

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramProcess.h"

namespace mobrel_test {

struct DecodedPng {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::vector<uint8_t>> rows; // top row first
};

inline std::vector<uint8_t> bytesOfHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline DecodedPng decodeWithReference(const std::string& path) {
    ProgramProcess reader(MOBREL_PYTHON, {MOBREL_PNG_READ, path});
    DecodedPng png;
    int status = reader.waitExit();
    EXPECT_EQ(status, 0) << reader.err();
    std::istringstream out(reader.out());
    out >> png.width >> png.height >> png.channels;
    for (std::string row; out >> row;)
        png.rows.push_back(bytesOfHex(row));
    return png;
}

} // namespace mobrel_test
