#pragma once

#include "ExternalShared/serialization/ByteSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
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

// One to four random edits of a record (after its selector byte, which stays).
inline Bytes Mutate(const Bytes& seed, std::mt19937& random) {
    Bytes bytes = seed;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = bytes.size() <= 1 ? 1 : 1 + random() % (bytes.size() - 1);
        switch (random() % 6) {
        case 0: // flip bits of one byte
            if (at < bytes.size()) bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            break;
        case 1: // a random byte
            if (at < bytes.size()) bytes[at] = static_cast<std::uint8_t>(random());
            break;
        case 2: // cut the tail
            if (at < bytes.size()) bytes.resize(at);
            break;
        case 3: // insert a byte
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size())),
                         static_cast<std::uint8_t>(random()));
            break;
        case 4: // a varint-looking run of high bytes
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size())), 4, 0xFF);
            break;
        default: // repeat a slice (duplicate fields, nested blocks)
            if (at < bytes.size()) {
                const std::size_t length = 1 + random() % (bytes.size() - at);
                const Bytes slice(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
                bytes.insert(bytes.end(), slice.begin(), slice.end());
            }
            break;
        }
    }
    return bytes;
}

// Every test starts from a fresh format: registry, buffer and cursors.
class BinaryFormatTest : public ::testing::Test {
protected:
    void SetUp() override { ByteSerializer::ResetForTests(); }
    void TearDown() override { ByteSerializer::ResetForTests(); }
};

} // namespace BinaryTest
