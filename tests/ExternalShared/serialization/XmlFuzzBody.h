#pragma once

// One run of the malformed-document check, shared by the fuzz target and the corpus replay:
// reading may fail with the extension's errors, never crash; whatever was read writes text
// that reads back and writes the same text again.
#include "XmlFixtures.h"

#include "ExternalShared/serialization/XMLExtension.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace XmlFuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "xml check failed: %s\n", what);
    std::abort();
}

inline void Run(const std::uint8_t* bytes, std::size_t size) {
    XmlTest::EnsureRegistered();
    using Vexo::Extensions::XMLExtension;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::shared_ptr<XmlTest::Tree> tree;
    try {
        tree = XMLExtension::FromXmlString<XmlTest::Tree>(text);
    } catch (const Vexo::Extensions::XmlDocumentError&) {
        return;
    }
    if (tree == nullptr) return;
    std::string once;
    try {
        once = XMLExtension::ToXml(*tree);
    } catch (const std::invalid_argument&) {
        return; // a text read from a character reference that XML cannot carry
    }
    try {
        const auto back = XMLExtension::FromXmlString<XmlTest::Tree>(once);
        if (back == nullptr) Fail("written text reads as nothing");
        if (XMLExtension::ToXml(*back) != once) Fail("a document writes differently after reading back");
    } catch (const std::exception&) {
        Fail("written text does not read back");
    }
}

} // namespace XmlFuzz
