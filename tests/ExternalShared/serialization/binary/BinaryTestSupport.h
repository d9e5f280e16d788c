#pragma once

#include "ExternalShared/serialization/ByteSerializer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace BinaryTest {

using Bytes = std::vector<std::uint8_t>;

// "0D 00 80" -> bytes.
inline Bytes Hex(const std::string& text) {
    Bytes bytes;
    std::istringstream in(text);
    std::string part;
    while (in >> part) bytes.push_back(static_cast<std::uint8_t>(std::stoul(part, nullptr, 16)));
    return bytes;
}

inline std::string ToHex(const Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// The bytes written by `write` after a reset of the write position.
template <class Fn>
Bytes Written(Fn&& write) {
    ByteSerializer::InitializeWrite();
    write();
    return ByteSerializer::ToArray();
}

// Test names from the `name` texts of a table of cases.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name;
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    }
};

// Every test starts from a fresh format: registry, buffer and cursors.
class BinaryFormatTest : public ::testing::Test {
protected:
    void SetUp() override { ByteSerializer::ResetForTests(); }
    void TearDown() override { ByteSerializer::ResetForTests(); }
};

} // namespace BinaryTest
