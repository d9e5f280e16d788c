/*
 * Converts reflected objects to XML text and back, led by their TypeInfo and not by code per type.
 * Writing builds a pugixml tree through WriteValue and WriteRecord, then renders it to a string.
 * Reading checks and decodes the bytes, screens character references, parses, checks the root
 * element and fills a newly made object through ReadValue and ReadRecord. The two recursions
 * mirror each other, so a text form changed on one side has to change on the other. A document
 * that does not fit raises XmlDocumentError; a value or type that cannot be written raises
 * std::invalid_argument.
 */
#include "ExternalShared/serialization/XMLExtension.h"

#include "Engine/core/NumberFormat.h"
#include "Engine/core/NumberParse.h"
#include "Engine/core/Utf.h"
#include "ExternalShared/serialization/DateTimeText.h"
#include "ExternalShared/serialization/Decimal.h"
#include "ExternalShared/serialization/FileHelper.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vexo::Extensions {

using Engine::Reflect::Access;
using Engine::Reflect::Kind;
using Engine::Reflect::MemberInfo;
using Engine::Reflect::TypeInfo;
using Engine::Reflect::TypeOf;

namespace {

// A plain attribute name without a namespace prefix, shared by the writer and IsNil; changing it
// makes nulls in existing files unreadable.
constexpr const char* kNil = "nil";

// This type and the decimal are recognized by the address of their TypeInfo, ahead of the switch
// on the kind, so that each is handled as one piece of text.
const TypeInfo& DateTimeType() { return TypeOf<Vexo::Helpers::DateTime>(); }
const TypeInfo& DecimalType() { return TypeOf<Vexo::Helpers::Decimal>(); }

// Public instance fields and read/write properties, the base type's first.
std::vector<std::pair<const TypeInfo*, const MemberInfo*>> XmlMembers(const TypeInfo& type) {
    std::vector<const TypeInfo*> chain;
    // Inserting at the front reverses the walk from derived to base: for C derived from B derived
    // from A the chain ends up as A, B, C.
    for (const TypeInfo* t = &type; t != nullptr; t = t->base)
        chain.insert(chain.begin(), t);
    std::vector<std::pair<const TypeInfo*, const MemberInfo*>> members;
    for (const TypeInfo* t : chain) {
        for (const MemberInfo& m : t->members) {
            if (m.is_static || m.is_const || m.access != Access::Public) continue;
            // A field needs an address and a property both accessors. A property that can only be
            // read is left out of the document, as there would be no way to restore it.
            if (m.is_field ? !m.address : !(m.get && m.set)) continue;
            members.emplace_back(t, &m);
        }
    }
    return members;
}

// Searches from the derived type towards its bases, so the most derived member of a name wins. The
// filter has to stay the same as in XmlMembers, or elements would be written that reading then
// ignores. `owner` is set only when a member is found.
const MemberInfo* FindXmlMember(const TypeInfo& type, std::string_view name, const TypeInfo*& owner) {
    for (const TypeInfo* t = &type; t != nullptr; t = t->base) {
        for (const MemberInfo& m : t->members) {
            if (m.name != name || m.is_static || m.is_const || m.access != Access::Public) continue;
            if (m.is_field ? !m.address : !(m.get && m.set)) continue;
            owner = t;
            return &m;
        }
    }
    return nullptr;
}

// Characters XML 1.0 can carry.
bool IsXmlChar(char32_t c) {
    // The gaps are the control characters below 0x20 other than tab, line feed and carriage
    // return, the surrogates, and U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void CheckText(std::string_view text) {
    // Checked first so that the loop below decodes real characters. The loop also refuses a zero
    // byte, at which WriteText would otherwise cut the string short.
    if (!Engine::Utf::IsValidUtf8(text))
        throw std::invalid_argument("A string that is not valid UTF-8 cannot be written as XML.");
    for (std::size_t pos = 0; pos < text.size();) {
        if (!IsXmlChar(Engine::Utf::DecodeNext(text, pos)))
            throw std::invalid_argument("A string holding a control character cannot be written as XML.");
    }
}

template <class T> std::string IntegerText(const void* v) {
    return Engine::NumberFormat::ToString(*static_cast<const T*>(v));
}

// ---------------------------------------------------------------- writing

void WriteValue(pugi::xml_node node, const TypeInfo& type, const void* obj, int depth);

void WriteText(pugi::xml_node node, std::string_view text) {
    // The view need not be zero-terminated and pugixml is given a C string here, hence the copy.
    node.text().set(std::string(text).c_str());
}

void WriteRecord(pugi::xml_node node, const TypeInfo& type, const void* obj, int depth) {
    if (type.dynamic != nullptr) {
        const Engine::Reflect::DynamicRef actual = type.dynamic(obj);
        // An object of a derived type behind a declared base is refused: the element records no
        // type name, so reading could not know which type to make.
        if (actual.type != nullptr && actual.type != &type) {
            throw std::invalid_argument("The type " + actual.type->FullName() + " was not expected where " +
                                        type.FullName() + " is declared.");
        }
    }
    // Upcast and the member accessors work on non-const pointers.
    void* self = const_cast<void*>(obj);
    for (const auto& [owner, m] : XmlMembers(type)) {
        // A member's accessors expect a pointer to the part of the object that belongs to the type
        // declaring it, so the pointer is moved to that base first.
        void* base = owner == &type ? self : type.Upcast(self, *owner);
        pugi::xml_node child = node.append_child(m->name.c_str());
        if (m->is_field) {
            WriteValue(child, *m->type, m->address(base), depth + 1);
            continue;
        }
        if (m->type->create == nullptr)
            throw std::invalid_argument("The property " + m->name + " of " + type.FullName() +
                                        " has a type that cannot be made.");
        // A property has no address to write from. Its value is fetched into a temporary object of
        // its type, which lives until the child element has been filled.
        const std::shared_ptr<void> value = m->type->create();
        m->get(base, value.get());
        WriteValue(child, *m->type, value.get(), depth + 1);
    }
}

void WriteValue(pugi::xml_node node, const TypeInfo& type, const void* obj, int depth) {
    // Besides limiting the size of the recursion, this ends a cycle of pointers: each turn through
    // a member raises the depth, so the cycle ends in an exception instead of a stack overflow.
    if (depth > XMLExtension::MaxDepth)
        throw std::invalid_argument("The object is nested deeper than " + std::to_string(XMLExtension::MaxDepth) +
                                    " levels.");
    if (&type == &DateTimeType()) {
        WriteText(node, Vexo::Helpers::DateTimeText::Format(*static_cast<const Vexo::Helpers::DateTime*>(obj)));
        return;
    }
    if (&type == &DecimalType()) {
        WriteText(node, static_cast<const Vexo::Helpers::Decimal*>(obj)->ToString());
        return;
    }
    switch (type.kind) {
    case Kind::Pointer:
    case Kind::Nullable: {
        const void* target = type.holder.get(obj);
        if (target == nullptr) {
            // The element itself is already in the tree; a null leaves it empty and marked, which
            // sets it apart from an empty string or an empty list.
            node.append_attribute(kNil).set_value("true");
            return;
        }
        // The holder adds no element of its own, so the depth stays as it is.
        WriteValue(node, *type.element, target, depth);
        return;
    }
    case Kind::Bool:
        WriteText(node, *static_cast<const bool*>(obj) ? "true" : "false");
        return;
    case Kind::Int8:
        WriteText(node, IntegerText<std::int8_t>(obj));
        return;
    case Kind::UInt8:
        WriteText(node, IntegerText<std::uint8_t>(obj));
        return;
    case Kind::Int16:
        WriteText(node, IntegerText<std::int16_t>(obj));
        return;
    case Kind::UInt16:
        WriteText(node, IntegerText<std::uint16_t>(obj));
        return;
    case Kind::Char16:
        // A character is written as its number, so 'A' becomes 65. That also carries values such
        // as a lone surrogate, which could not stand in XML as text.
        WriteText(node, IntegerText<std::uint16_t>(obj));
        return;
    case Kind::Int32:
        WriteText(node, IntegerText<std::int32_t>(obj));
        return;
    case Kind::UInt32:
        WriteText(node, IntegerText<std::uint32_t>(obj));
        return;
    case Kind::Int64:
        WriteText(node, IntegerText<std::int64_t>(obj));
        return;
    case Kind::UInt64:
        WriteText(node, IntegerText<std::uint64_t>(obj));
        return;
    case Kind::Float:
        WriteText(node, Engine::NumberFormat::ToRoundTrip(*static_cast<const float*>(obj)));
        return;
    case Kind::Double:
        WriteText(node, Engine::NumberFormat::ToRoundTrip(*static_cast<const double*>(obj)));
        return;
    case Kind::String: {
        const std::string& text = *static_cast<const std::string*>(obj);
        CheckText(text);
        WriteText(node, text);
        return;
    }
    case Kind::Enum: {
        const std::int64_t n = type.enum_get(obj);
        // A value without a name, such as a combination of flags, is written as its number.
        // Reading tries the name first and then the number, so both forms come back.
        const std::string* name = type.EnumName(n);
        WriteText(node, name != nullptr ? *name : Engine::NumberFormat::ToString(n));
        return;
    }
    case Kind::List:
    case Kind::HashSet: {
        // Items are named after the declared element type. Reading takes the child elements
        // whatever their name, so this name matters to people and other tools, not to ReadValue.
        const std::string item = XMLExtension::ElementName(*type.element);
        type.container.for_each(obj, [&](const void*, const void* element) {
            WriteValue(node.append_child(item.c_str()), *type.element, element, depth + 1);
        });
        return;
    }
    case Kind::Dictionary:
        type.container.for_each(obj, [&](const void* key, const void* value) {
            // A map from "a" to 1 gives <Item><Key>a</Key><Value>1</Value></Item>. These three
            // names are looked up literally when reading.
            pugi::xml_node entry = node.append_child("Item");
            WriteValue(entry.append_child("Key"), *type.key, key, depth + 1);
            WriteValue(entry.append_child("Value"), *type.element, value, depth + 1);
        });
        return;
    case Kind::Struct:
    case Kind::Class:
        WriteRecord(node, type, obj, depth);
        return;
    default:
        throw std::invalid_argument("The type " + type.FullName() + " cannot be written as XML.");
    }
}

// Passes the output of pugixml, which may arrive in several pieces, on to the string writer. It
// keeps a bare pointer, so the writer has to outlive it.
struct TextSink : pugi::xml_writer {
    explicit TextSink(XMLExtension::Utf8StringWriter& out) : out_(&out) {}
    void write(const void* data, size_t size) override {
        out_->Write(std::string_view(static_cast<const char*>(data), size));
    }
    XMLExtension::Utf8StringWriter* out_;
};

std::string Serialize(const void* obj, const TypeInfo& type) {
    pugi::xml_document doc;
    XMLExtension::Utf8StringWriter writer;
    // An explicit declaration replaces the default one that pugixml would print, which names no
    // encoding. The encoding is taken from the writer, while the bytes are made as UTF-8 in the
    // save call below; the two have to agree.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value(std::string(writer.Encoding()).c_str());
    WriteValue(doc.append_child(XMLExtension::ElementName(type).c_str()), type, obj, 0);
    TextSink sink(writer);
    doc.save(sink, "  ", pugi::format_default, pugi::encoding_utf8);
    // A reader turns a raw carriage return into a line feed; as a character reference it
    // survives. The writer puts none of its own into the text, so every one is a string's.
    const std::string& text = writer.ToString();
    if (text.find('\r') == std::string::npos) return text;
    std::string out;
    // Each replacement grows the text by four characters, as one becomes the five of "&#13;", so
    // the spare room covers four of them before the string has to grow.
    out.reserve(text.size() + 16);
    for (const char c : text) {
        if (c == '\r') {
            out += "&#13;";
        } else {
            out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------- reading

[[noreturn]] void Fail(pugi::xml_node node, const std::string& what) {
    std::string path;
    // Climbs from the element to the root, putting each name in front, which gives a path such as
    // "/Save/Items/Int32". The document node above the root is no element and ends the loop.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        path.insert(0, std::string("/") + n.name());
    throw XmlDocumentError("There is an error in the XML document at " + path + ": " + what);
}

// Every text and CDATA piece of the element, joined.
std::string TextOf(pugi::xml_node node) {
    std::string text;
    // Looks at direct children only. A comment in the middle splits the text into two pieces, so
    // "12<!-- x -->34" reads as "1234"; text inside nested elements is not included.
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// Parses at 64 bits and then checks the range of the target, so a number that is too large is
// refused instead of wrapped: "300" for an 8-bit unsigned field fails, where a bare cast would
// give 44. The destination is written only after both checks.
template <class T> void ReadInteger(pugi::xml_node node, const TypeInfo& type, void* dst) {
    const std::string text = TextOf(node);
    if constexpr (std::is_signed_v<T>) {
        std::int64_t value = 0;
        if (!Engine::TryParseInt64(text, value, Engine::ParseStyle::AllowWhitespace) ||
            value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
            Fail(node, "'" + text + "' is not a valid " + type.FullName() + ".");
        }
        *static_cast<T*>(dst) = static_cast<T>(value);
    } else {
        std::uint64_t value = 0;
        if (!Engine::TryParseUInt64(text, value, Engine::ParseStyle::AllowWhitespace) ||
            value > std::numeric_limits<T>::max()) {
            Fail(node, "'" + text + "' is not a valid " + type.FullName() + ".");
        }
        *static_cast<T*>(dst) = static_cast<T>(value);
    }
}

bool IsNil(pugi::xml_node node) {
    const pugi::xml_attribute nil = node.attribute(kNil);
    // Exactly "true" counts; "1" or "True" leaves the element to be read as an ordinary value.
    return nil && std::string_view(nil.value()) == "true";
}

void ReadValue(pugi::xml_node node, const TypeInfo& type, void* dst, int depth);

// Led by the document and not by the type: elements may come in any order, those matching no
// member are skipped, and a member without an element keeps what it held when the object was made.
// This lets files with added or removed members still load.
void ReadRecord(pugi::xml_node node, const TypeInfo& type, void* obj, int depth) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const TypeInfo* owner = nullptr;
        const MemberInfo* m = FindXmlMember(type, child.name(), owner);
        if (m == nullptr) continue;
        void* base = owner == &type ? obj : type.Upcast(obj, *owner);
        if (m->is_field) {
            ReadValue(child, *m->type, m->address(base), depth + 1);
            continue;
        }
        if (m->type->create == nullptr) Fail(child, "its type " + m->type->FullName() + " cannot be made.");
        // The value is read completely into a temporary before the setter runs, so the setter gets
        // a finished value and is not called when reading fails.
        const std::shared_ptr<void> value = m->type->create();
        ReadValue(child, *m->type, value.get(), depth + 1);
        m->set(base, value.get());
    }
}

void ReadValue(pugi::xml_node node, const TypeInfo& type, void* dst, int depth) {
    // Bounds the recursion by a number, so that a deeply nested document ends in an error and not
    // in an exhausted stack.
    if (depth > XMLExtension::MaxDepth)
        Fail(node, "it is nested deeper than " + std::to_string(XMLExtension::MaxDepth) + " levels.");
    // Holders come first because they alone can take a null. For any other type the check further
    // down refuses a nil element instead of reading it as empty text.
    if (type.kind == Kind::Pointer || type.kind == Kind::Nullable) {
        if (IsNil(node)) {
            type.holder.reset(dst);
            return;
        }
        // The holder makes its object in place and the value is read straight into it. A holder
        // that cannot do so, for want of the function or an object, ends the read here.
        void* target = type.holder.emplace != nullptr ? type.holder.emplace(dst) : nullptr;
        if (target == nullptr) Fail(node, "an instance of " + type.element->FullName() + " cannot be made.");
        ReadValue(node, *type.element, target, depth);
        return;
    }
    if (IsNil(node)) Fail(node, "null cannot be assigned to " + type.FullName() + ".");
    if (&type == &DateTimeType()) {
        const std::string text = TextOf(node);
        if (!Vexo::Helpers::DateTimeText::TryParse(text, *static_cast<Vexo::Helpers::DateTime*>(dst)))
            Fail(node, "'" + text + "' is not a valid date and time.");
        return;
    }
    if (&type == &DecimalType()) {
        const std::string text = TextOf(node);
        if (!Vexo::Helpers::Decimal::TryParse(text, *static_cast<Vexo::Helpers::Decimal*>(dst)))
            Fail(node, "'" + text + "' is not a valid decimal.");
        return;
    }
    switch (type.kind) {
    case Kind::Bool: {
        const std::string text = TextOf(node);
        // The writer produces the words, and the digits 1 and 0 are accepted too. White space
        // around the value is not, unlike with the numbers.
        if (text != "true" && text != "false" && text != "1" && text != "0")
            Fail(node, "'" + text + "' is not a valid Boolean.");
        *static_cast<bool*>(dst) = text == "true" || text == "1";
        return;
    }
    case Kind::Int8:
        return ReadInteger<std::int8_t>(node, type, dst);
    case Kind::UInt8:
        return ReadInteger<std::uint8_t>(node, type, dst);
    case Kind::Int16:
        return ReadInteger<std::int16_t>(node, type, dst);
    case Kind::UInt16:
        return ReadInteger<std::uint16_t>(node, type, dst);
    case Kind::Char16:
        // The unsigned branch of ReadInteger applies, with a limit of 65535, matching the number
        // that the writer puts out for a character.
        return ReadInteger<char16_t>(node, type, dst);
    case Kind::Int32:
        return ReadInteger<std::int32_t>(node, type, dst);
    case Kind::UInt32:
        return ReadInteger<std::uint32_t>(node, type, dst);
    case Kind::Int64:
        return ReadInteger<std::int64_t>(node, type, dst);
    case Kind::UInt64:
        return ReadInteger<std::uint64_t>(node, type, dst);
    case Kind::Float: {
        const std::string text = TextOf(node);
        if (!Engine::TryParseFloat(text, *static_cast<float*>(dst), Engine::ParseStyle::AllowWhitespace))
            Fail(node, "'" + text + "' is not a valid " + type.FullName() + ".");
        return;
    }
    case Kind::Double: {
        const std::string text = TextOf(node);
        if (!Engine::TryParseDouble(text, *static_cast<double*>(dst), Engine::ParseStyle::AllowWhitespace))
            Fail(node, "'" + text + "' is not a valid " + type.FullName() + ".");
        return;
    }
    case Kind::String:
        *static_cast<std::string*>(dst) = TextOf(node);
        return;
    case Kind::Enum: {
        const std::string text = TextOf(node);
        // Names are tried before numbers. A number is stored without checking that the enum has a
        // name for it, which is what lets unnamed values return.
        if (const std::int64_t* number = type.EnumValue(text)) {
            type.enum_set(dst, *number);
            return;
        }
        std::int64_t n = 0;
        if (!Engine::TryParseInt64(text, n)) Fail(node, "'" + text + "' is not a member of " + type.FullName() + ".");
        type.enum_set(dst, n);
        return;
    }
    case Kind::List:
        // A newly made object may already hold default items; without clearing, the saved ones
        // would be added to them.
        type.container.clear(dst);
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) ReadValue(child, *type.element, type.container.append(dst), depth + 1);
        }
        return;
    case Kind::HashSet: {
        type.container.clear(dst);
        if (type.element->create == nullptr) Fail(node, "its items cannot be made.");
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            // The item is finished before it is inserted, because its place in a set depends on
            // its value. A repeated item raises no error here, whereas a repeated dictionary key
            // does.
            const std::shared_ptr<void> item = type.element->create();
            ReadValue(child, *type.element, item.get(), depth + 1);
            type.container.insert(dst, item.get());
        }
        return;
    }
    case Kind::Dictionary: {
        type.container.clear(dst);
        if (type.key->create == nullptr) Fail(node, "its keys cannot be made.");
        // Children with another name than "Item" are passed over.
        for (pugi::xml_node entry : node.children("Item")) {
            const pugi::xml_node key_node = entry.child("Key");
            if (!key_node) Fail(entry, "the entry has no Key.");
            const std::shared_ptr<void> key = type.key->create();
            ReadValue(key_node, *type.key, key.get(), depth + 2);
            // Gives the place for the value once the key is complete; null means that the key was
            // there already. An entry without a Value element leaves that place as it was made.
            void* slot = type.container.insert_key(dst, key.get());
            if (slot == nullptr) Fail(entry, "the key is present twice.");
            if (const pugi::xml_node value = entry.child("Value")) ReadValue(value, *type.element, slot, depth + 2);
        }
        return;
    }
    case Kind::Struct:
    case Kind::Class:
        ReadRecord(node, type, dst, depth);
        return;
    default:
        Fail(node, "the type " + type.FullName() + " cannot be read from XML.");
    }
}

// Lines and columns count from 1, and columns count bytes, not characters. In "ab\ncd" offset 4
// passes the line feed and then "c", giving (2, 2). An offset beyond the end stops at the end, and
// a negative one gives (1, 1).
std::string Position(std::string_view text, std::ptrdiff_t offset) {
    int line = 1;
    int column = 1;
    for (std::ptrdiff_t i = 0; i < offset && static_cast<std::size_t>(i) < text.size(); ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "(" + std::to_string(line) + ", " + std::to_string(column) + ")";
}

[[noreturn]] void FailAt(std::string_view text, std::size_t offset, const std::string& what) {
    throw XmlDocumentError("There is an error in the XML document " +
                           Position(text, static_cast<std::ptrdiff_t>(offset)) + ": " + what);
}

// The offset of the first ill-formed UTF-8 sequence, or npos. Decoding turns one into U+FFFD,
// which is then not the three bytes of a real U+FFFD.
std::size_t FirstIllFormed(std::string_view text) {
    // DecodeNext moves `pos` past what it consumed, so the bytes from `at` to `pos` show where the
    // replacement character came from. For "a" followed by the byte 0xFF the second step yields
    // U+FFFD from that single byte, and 1 is returned.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        if (Engine::Utf::DecodeNext(text, pos) == Engine::Utf::ReplacementCharacter &&
            text.substr(at, pos - at) != "\xEF\xBF\xBD")
            return at;
    }
    return std::string_view::npos;
}

bool IsDigitOf(char c, bool hex) {
    if (c >= '0' && c <= '9') return true;
    return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Refuses a character reference to a character XML cannot carry (&#0; would end the text where
// it stands, a lone surrogate would become ill-formed UTF-8). Comments, CDATA sections and
// processing instructions hold no references.
void CheckCharacterReferences(std::string_view text) {
    static constexpr std::pair<std::string_view, std::string_view> literal[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] == '<') {
            for (const auto& [open, close] : literal) {
                if (text.substr(pos, open.size()) != open) continue;
                const std::size_t end = text.find(close, pos + open.size());
                if (end == std::string_view::npos) return; // the parser refuses it
                // Stops on the last character of the closing mark, so that the loop's own step
                // lands just after it.
                pos = end + close.size() - 1;
                break;
            }
            // The "<" of an ordinary tag is passed as a single character, so references inside
            // attribute values are still examined.
            continue;
        }
        if (text[pos] != '&' || text.substr(pos + 1, 1) != "#") continue;
        std::size_t at = pos + 2;
        const bool hex = at < text.size() && text[at] == 'x';
        if (hex) ++at;
        // For "&#13;" the value goes 0, 1, 13 and is allowed; "&#0;" and "&#xD800;" end at values
        // that IsXmlChar refuses. Holding the value once it is past 0x10FFFF keeps a long row of
        // digits from wrapping round to an allowed character.
        char32_t value = 0;
        const std::size_t digits = at;
        for (; at < text.size() && IsDigitOf(text[at], hex); ++at) {
            const char c = text[at];
            // Setting bit 0x20 folds upper case to lower, so "F" and "f" both give 15.
            const char32_t digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            // Past the last code point the value only has to stay past it.
            value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + digit;
        }
        if (at == digits || at >= text.size() || text[at] != ';') continue; // the parser's to judge
        if (!IsXmlChar(value))
            FailAt(text, pos,
                   "'" + std::string(text.substr(pos, at + 1 - pos)) +
                       "' refers to a character XML cannot carry.");
        pos = at;
    }
}

// Accepts each Unicode name, whichever one the bytes really used, because the text is decoded by
// its byte-order mark before the declaration is seen. Case does not matter, and the by-value
// parameter is the copy that gets lowered.
bool IsUnicodeEncoding(std::string name) {
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view known :
         {"utf-8", "utf-16", "utf-16le", "utf-16be", "utf-32", "utf-32le", "utf-32be"})
        if (name == known) return true;
    return false;
}

std::shared_ptr<void> Deserialize(std::string_view bytes, const TypeInfo& type) {
    std::size_t markLength = 0;
    const Engine::Utf::TextEncoding encoding = Engine::Utf::DetectEncoding(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), markLength);
    if (encoding == Engine::Utf::TextEncoding::Utf8) {
        // Decoding would hide ill-formed bytes behind U+FFFD.
        const std::string_view raw = bytes.substr(markLength);
        // Offsets are taken in the text after the byte-order mark, so the reported column does not
        // count the mark.
        if (const std::size_t bad = FirstIllFormed(raw); bad != std::string_view::npos)
            FailAt(raw, bad, "the text is not well-formed UTF-8.");
    }
    const std::string text = Engine::Utf::DecodeText(bytes);
    // Has to run on the text before parsing, since the parser replaces references with their
    // characters and the original spelling is gone afterwards.
    CheckCharacterReferences(text);
    pugi::xml_document doc;
    // Document type declarations are parsed only to be refused: no entity is ever expanded
    // and nothing outside the text is read. Parsed as a fragment so that text beside the root
    // element is seen (and refused below) instead of dropped.
    const unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single |
                             pugi::parse_fragment | pugi::parse_declaration;
    // The encoding is stated because the text is UTF-8 by now, whatever the file used; the parser
    // is not left to guess it.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        throw XmlDocumentError("There is an error in the XML document " + Position(text, parsed.offset) + ": " +
                               parsed.description());
    }
    pugi::xml_node root;
    // A fragment may hold several top-level nodes or none, so the rule of exactly one root element
    // is enforced by this loop and the check after it.
    for (pugi::xml_node child : doc.children()) {
        switch (child.type()) {
        case pugi::node_declaration: {
            // The text is already decoded by its byte-order mark; a declaration naming another
            // encoding would mean it was read as the wrong characters.
            const pugi::xml_attribute declared = child.attribute("encoding");
            // The parser places a declaration at its name, just after "<?".
            const std::size_t name =
                static_cast<std::size_t>(std::max<std::ptrdiff_t>(child.offset_debug(), 0));
            if (declared && !IsUnicodeEncoding(declared.value()))
                FailAt(text, name >= 2 ? name - 2 : name,
                       "the encoding '" + std::string(declared.value()) +
                           "' is not supported; the text must be UTF-8, UTF-16 or UTF-32.");
            break;
        }
        case pugi::node_doctype:
            throw XmlDocumentError("There is an error in the XML document: a document type declaration is not "
                                   "allowed.");
        case pugi::node_element:
            if (root) throw XmlDocumentError("There is an error in the XML document: more than one root element.");
            root = child;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            // Blank text between top-level nodes is harmless and ignored; anything else is
            // refused.
            if (std::string_view(child.value()).find_first_not_of(" \t\r\n") != std::string_view::npos)
                throw XmlDocumentError("There is an error in the XML document: text outside the root element.");
            break;
        default:
            break;
        }
    }
    if (!root) throw XmlDocumentError("There is an error in the XML document: it has no root element.");
    // The root name is the only statement of type in the document, so this comparison is what
    // stops a file of one type from being read as another.
    const std::string expected = XMLExtension::ElementName(type);
    if (expected != root.name())
        throw XmlDocumentError("There is an error in the XML document: <" + std::string(root.name()) +
                               "> was not expected; the root must be <" + expected + ">.");
    const bool holder = type.kind == Kind::Pointer || type.kind == Kind::Nullable;
    const TypeInfo& made = holder ? *type.element : type;
    // A null root gives an empty pointer. It comes before the check below, so it works even for a
    // type that cannot be made.
    if (IsNil(root)) return nullptr;
    if (made.create == nullptr || made.is_abstract)
        throw std::invalid_argument("Cannot create an instance of " + made.FullName() + ".");
    std::shared_ptr<void> result = made.create();
    // Starts at depth 0 as the writer does, with the holder already taken off.
    ReadValue(root, made, result.get(), 0);
    if (!holder) return result;
    // The caller asked for the holder type itself: hand it out holding the object.
    std::shared_ptr<void> wrapped = type.create();
    // The holder makes an object of its own and the value read is assigned to it; the object in
    // `result` is released on return.
    void* target = type.holder.emplace(wrapped.get());
    made.assign(target, result.get());
    return wrapped;
}

} // namespace

// Turns a type name into a valid element name: "Dictionary<String, Int32>" gives
// "DictionaryOfStringAndInt32", and "Outer+Inner" gives "Outer.Inner". Writing and reading both
// use it for the root, so a change to the mapping makes existing files of the affected types fail
// the root check.
std::string XMLExtension::ElementName(const TypeInfo& type) {
    std::string name = type.Name();
    std::string out;
    out.reserve(name.size() + 8);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') {
            out += "Of";
        } else if (c == ',') {
            out += "And";
            // Takes the space after a comma along with it.
            if (i + 1 < name.size() && name[i + 1] == ' ') ++i;
        } else if (c == '>' || c == ' ') {
            continue;
        } else if (c == '+') {
            out += '.';
        } else {
            out += c;
        }
    }
    return out;
}

std::string XMLExtension::ToXml(const void* obj, const TypeInfo& type) { return Serialize(obj, type); }

void XMLExtension::ToXml(const void* obj, const TypeInfo& type, const std::string& filename) {
    // The text is finished before the file is touched, so an object that cannot be written leaves
    // an existing file alone.
    const std::string text = Serialize(obj, type);
    // Sized once and copied into: GCC 12 at -O3 misreads an insert after a three-byte start.
    std::vector<std::uint8_t> bytes(text.size() + 3);
    // The UTF-8 byte-order mark, which Deserialize detects and skips. The overload that returns a
    // string adds none.
    bytes[0] = 0xEF;
    bytes[1] = 0xBB;
    bytes[2] = 0xBF;
    if (!text.empty()) std::memcpy(bytes.data() + 3, text.data(), text.size());
    Vexo::Helpers::FileHelper::WriteAllBytes(filename, bytes);
}

std::shared_ptr<void> XMLExtension::FromXml(const std::string& filename, const TypeInfo& type) {
    const std::vector<std::uint8_t> bytes = Vexo::Helpers::FileHelper::ReadAllBytes(filename);
    // The bytes go on undecoded, because the encoding is worked out from the mark at their start.
    return Deserialize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), type);
}

std::shared_ptr<void> XMLExtension::FromXmlString(std::string_view xml, const TypeInfo& type) {
    // Takes the same path as a file, so a leading byte-order mark is honoured here as well. The
    // view is needed only during the call, as parsing works on a decoded copy.
    return Deserialize(xml, type);
}

} // namespace Vexo::Extensions
