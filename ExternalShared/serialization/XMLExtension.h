#pragma once

#include "Engine/reflect/TypeOf.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Vexo::Extensions {

// An XML text that cannot be read as the requested type: not well-formed, a document type
// declaration, the wrong root element, a value that does not parse, nesting past the limit.
class XmlDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Objects to XML and back through the type registry. A record is an element named after its
// type holding one element per public instance field and read/write property (inherited ones
// first); a list holds one element per item; a dictionary one "Item" with "Key" and "Value"
// per entry; an empty pointer or optional is an element with nil="true". Unknown elements are
// ignored on reading and missing ones keep the new object's defaults.
//
// Reading never expands entities or fetches anything: a document type declaration is refused,
// and nesting is limited to MaxDepth levels. Ill-formed UTF-8, a character reference to a
// character XML cannot carry (&#0;, a lone surrogate) and a declared encoding other than UTF-8,
// UTF-16 or UTF-32 are refused with their position. Writing refuses what XML cannot carry (ill-formed
// UTF-8, control characters) and an object whose run-time type is not the declared one.
class XMLExtension {
public:
    using TypeInfo = Engine::Reflect::TypeInfo;

    static constexpr int MaxDepth = 256;

    // An in-memory text writer that reports UTF-8 as its encoding, so the declaration written
    // into it names utf-8.
    class Utf8StringWriter {
    public:
        static constexpr std::string_view Encoding() { return "utf-8"; }
        void Write(std::string_view text) { text_.append(text); }
        const std::string& ToString() const { return text_; }

    private:
        std::string text_;
    };

    // The XML text of `t`, its declaration naming utf-8, without a byte-order mark.
    template <class T> static std::string ToXml(const T& t) { return ToXml(&t, Engine::Reflect::TypeOf<T>()); }
    // Writes the same text into the file (created or replaced) after the UTF-8 byte-order mark.
    template <class T> static void ToXml(const T& t, const std::string& filename) {
        ToXml(&t, Engine::Reflect::TypeOf<T>(), filename);
    }
    // One T from the file, decoded by its byte-order mark (UTF-8 without one); none for a
    // document whose root is nil. A missing file is a std::runtime_error.
    template <class T> static std::shared_ptr<T> FromXml(const std::string& filename) {
        return std::static_pointer_cast<T>(FromXml(filename, Engine::Reflect::TypeOf<T>()));
    }
    // One T from the UTF-8 bytes of `xml` (a byte-order mark is honoured here too).
    template <class T> static std::shared_ptr<T> FromXmlString(std::string_view xml) {
        return std::static_pointer_cast<T>(FromXmlString(xml, Engine::Reflect::TypeOf<T>()));
    }

    static std::string ToXml(const void* obj, const TypeInfo& type);
    static void ToXml(const void* obj, const TypeInfo& type, const std::string& filename);
    static std::shared_ptr<void> FromXml(const std::string& filename, const TypeInfo& type);
    static std::shared_ptr<void> FromXmlString(std::string_view xml, const TypeInfo& type);

    // The element name of a type: its simple name with "<" as "Of", ", " as "And" and ">"
    // dropped ("List<String>" gives "ListOfString").
    static std::string ElementName(const TypeInfo& type);
};

} // namespace Vexo::Extensions
