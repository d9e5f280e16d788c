/*
 * Converts reflected objects to JSON text and back by walking their TypeInfo. ToJson lets Write
 * build a whole ordered tree recursively and then dumps it, while FromJson parses the text into a
 * tree before Read copies it into an existing object. Both directions take a record's fields from
 * Fields and FieldAddress, so they agree on names and order. Dictionary keys pass through KeyText
 * and ReadKey, which must stay each other's inverse. Malformed text is refused before the target
 * is touched, but a value that does not fit is found midway, when earlier fields have already been
 * overwritten.
 */
#include "Engine/json/EngineJson.h"

#include "Engine/core/NumberFormat.h"
#include "Engine/core/NumberParse.h"
#include "Engine/core/Utf.h"
#include "Engine/json/JsonTreeReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Engine::EngineJson {

using Json = nlohmann::ordered_json;
using Reflect::Kind;
using Reflect::MemberInfo;
using Reflect::TypeInfo;

namespace {

// Instance fields in the order they are written: the base type's first.
std::vector<const MemberInfo*> Fields(const TypeInfo& type) {
    std::vector<const TypeInfo*> chain;
    // The chain runs from the derived type up to its root, so it is walked backwards below to put
    // the root's fields first.
    for (const TypeInfo* t = &type; t != nullptr; t = t->base)
        chain.push_back(t);
    std::vector<const MemberInfo*> fields;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const MemberInfo& m : (*it)->members) {
            // A field without an address accessor is left out here because FieldAddress calls the
            // accessor without a check. The pointers collected refer into the TypeInfo's own
            // member lists.
            if (m.is_field && !m.is_static && !m.is_const && m.engine_json && m.address) fields.push_back(&m);
        }
    }
    return fields;
}

// The accessor expects a pointer to the class that declares the field. A base part may lie at
// another address than the whole object, so an inherited field needs the Upcast first; a member
// with no declaring type is treated as the type's own.
void* FieldAddress(const TypeInfo& type, const MemberInfo& m, void* obj) {
    if (m.declaring == &type || m.declaring == nullptr) return m.address(obj);
    return m.address(type.Upcast(obj, *m.declaring));
}

[[noreturn]] void Fail(const std::string& what) { throw JsonError(what); }

// ---------------------------------------------------------------- writing

Json Write(const TypeInfo& type, const void* obj, int depth);

// JSON has no notation for non-finite numbers, so they become texts, which ReadFloating accepts
// again.
template <class F> Json Floating(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if constexpr (std::is_same_v<F, float>) {
        // The double nearest the float's shortest text, so 0.1f is written as 0.1.
        double shortest = 0;
        if (TryParseDouble(NumberFormat::ToRoundTrip(value), shortest)) return shortest;
    }
    // Doubles go out as they are. Widening a float directly would expose its rounding: 0.1f would
    // be written as 0.10000000149011612.
    return static_cast<double>(value);
}

// Makes the text that serves as a member name, since JSON allows nothing else as a key. ReadKey
// has to recognise each form produced here.
std::string KeyText(const TypeInfo& key, const void* k) {
    switch (key.kind) {
    case Kind::String:
        return *static_cast<const std::string*>(k);
    case Kind::Enum: {
        const std::string* name = key.EnumName(key.enum_get(k));
        // A value that no enum member has falls back to its number, which ReadKey picks up in its
        // integer step.
        return name != nullptr ? *name : NumberFormat::ToString(key.enum_get(k));
    }
    default: {
        const Json value = Write(key, k, 0);
        // A text is used bare because dump would put quotes inside the key. Other values use their
        // JSON text, so the number 5 gives the key 5 and a boolean gives true.
        return value.is_string() ? value.get<std::string>() : value.dump();
    }
    }
}

Json WriteRecord(const TypeInfo& type, const void* obj, int depth) {
    Json object = Json::object();
    // The address accessors take a mutable pointer; the object is only read through it here.
    void* self = const_cast<void*>(obj);
    for (const MemberInfo* m : Fields(type))
        object[m->name] = Write(*m->type, FieldAddress(type, *m, self), depth + 1);
    return object;
}

// Builds the tree for one value, choosing by kind how to interpret the untyped pointer. The depth
// is 0 at the root and grows by one for each record field, list or set element and dictionary
// value.
Json Write(const TypeInfo& type, const void* obj, int depth) {
    // This also ends the recursion when records point back to each other, which would otherwise
    // run until the stack is exhausted. Depth 512 still passes and 513 fails.
    if (depth > MaxDepth)
        Fail("nesting deeper than " + std::to_string(MaxDepth) + " levels in " + type.FullName());
    switch (type.kind) {
    case Kind::Bool:
        return *static_cast<const bool*>(obj);
    case Kind::Int8:
        return *static_cast<const std::int8_t*>(obj);
    case Kind::UInt8:
        return *static_cast<const std::uint8_t*>(obj);
    case Kind::Int16:
        return *static_cast<const std::int16_t*>(obj);
    case Kind::UInt16:
        return *static_cast<const std::uint16_t*>(obj);
    case Kind::Int32:
        return *static_cast<const std::int32_t*>(obj);
    case Kind::UInt32:
        return *static_cast<const std::uint32_t*>(obj);
    case Kind::Int64:
        return *static_cast<const std::int64_t*>(obj);
    case Kind::UInt64:
        return *static_cast<const std::uint64_t*>(obj);
    case Kind::Float:
        return Floating(*static_cast<const float*>(obj));
    case Kind::Double:
        return Floating(*static_cast<const double*>(obj));
    case Kind::Char16: {
        std::string text;
        Utf::AppendUtf8(text, *static_cast<const char16_t*>(obj));
        return text;
    }
    case Kind::String:
        return *static_cast<const std::string*>(obj);
    case Kind::Enum:
        // An enum value is written as its number, whereas KeyText prefers the name for an enum
        // key. Read accepts both forms.
        return type.enum_get(obj);
    case Kind::Nullable:
    case Kind::Pointer: {
        const void* target = type.holder.get(obj);
        if (target == nullptr) return nullptr;
        // The depth stays the same because a holder adds no level to the JSON: the target's value
        // stands directly in its place.
        return Write(*type.element, target, depth);
    }
    case Kind::List:
    case Kind::HashSet: {
        Json array = Json::array();
        type.container.for_each(
            obj, [&](const void*, const void* e) { array.push_back(Write(*type.element, e, depth + 1)); });
        return array;
    }
    case Kind::Dictionary: {
        // Distinct keys give distinct texts, so each entry is appended without the search
        // that indexing the ordered object would make.
        Json object = Json::object();
        auto& entries = *object.get_ptr<Json::object_t*>();
        type.container.for_each(obj, [&](const void* k, const void* v) {
            entries.Json::object_t::Container::emplace_back(KeyText(*type.key, k),
                                                            Write(*type.element, v, depth + 1));
        });
        return object;
    }
    case Kind::Class:
        // An object seen through a base type is written with the fields of its actual type. The
        // address from the DynamicRef must be used with that type, as it can differ from obj. No
        // type name is written, and Read fills only the fields of the type it is given.
        if (type.dynamic != nullptr) {
            const Reflect::DynamicRef actual = type.dynamic(obj);
            if (actual.type != nullptr && actual.type != &type)
                return WriteRecord(*actual.type, actual.object, depth);
        }
        return WriteRecord(type, obj, depth);
    default:
        return WriteRecord(type, obj, depth);
    }
}

// ---------------------------------------------------------------- reading

void Read(const TypeInfo& type, const Json& j, void* dst, const std::string& where);

// The path in where leads to the offending value, built up by the callers as in Save.items[2].
[[noreturn]] void Mismatch(const TypeInfo& type, const Json& j, const std::string& where) {
    Fail(where + ": a JSON " + j.type_name() + " does not fit " + type.FullName());
}

// Takes a whole number in whichever of the tree's three number forms it is held and range-checks
// it for I. The destination is written only after the checks, so a refused number leaves it
// unchanged.
template <class I>
void ReadInteger(const TypeInfo& type, const Json& j, void* dst, const std::string& where) {
    I value{};
    // This test must come first, because is_number_integer is also true for unsigned numbers.
    if (j.is_number_unsigned()) {
        const std::uint64_t u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
            Fail(where + ": number out of range");
        value = static_cast<I>(u);
    } else if (j.is_number_integer()) {
        const std::int64_t s = j.get<std::int64_t>();
        // The parser keeps non-negative numbers as unsigned, but ReadKey passes signed ones, so a
        // key such as 12 for an unsigned type arrives here. Negatives are refused before the cast,
        // which would turn them into huge values.
        if constexpr (std::is_unsigned_v<I>) {
            if (s < 0 || static_cast<std::uint64_t>(s) > std::numeric_limits<I>::max())
                Fail(where + ": number out of range");
        } else {
            if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max())
                Fail(where + ": number out of range");
        }
        value = static_cast<I>(s);
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // The upper bound is exclusive: the 64-bit maxima round up to a power of two as doubles,
        // and converting that power would be undefined.
        const double below = static_cast<double>(std::numeric_limits<I>::min());
        // For an 8-bit signed type the range is -128 up to but not including 128. For int64 the
        // maximum already rounds to 2^63 and adding 1 leaves it there, so 2^63 itself is refused.
        const double above = static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
        // Whole values in floating notation are accepted, so 1e2 reads as 100 while 2.5 is
        // refused. The comparisons are negated so that a NaN would fail them too.
        if (!(d == std::floor(d)) || !(d >= below) || !(d < above)) {
            Fail(where + ": " + j.dump() + " is not a whole number in range");
        }
        value = static_cast<I>(d);
    } else {
        Mismatch(type, j, where);
    }
    *static_cast<I*>(dst) = value;
}

template <class F>
void ReadFloating(const TypeInfo& type, const Json& j, void* dst, const std::string& where) {
    if (j.is_number()) {
        *static_cast<F*>(dst) = static_cast<F>(j.get<double>());
        return;
    }
    double d = 0;
    // A text is accepted only if it stands for a non-finite number: "NaN" fits, while "1.5" in
    // quotes is a mismatch.
    if (j.is_string() && TryParseDouble(j.get_ref<const std::string&>(), d) && !std::isfinite(d)) {
        *static_cast<F*>(dst) = static_cast<F>(d);
        return;
    }
    Mismatch(type, j, where);
}

void ReadRecord(const TypeInfo& type, const Json& j, void* obj, const std::string& where) {
    if (!j.is_object()) Mismatch(type, j, where);
    // The loop follows the type's fields and not the object's names, so the order of names in the
    // text has no effect on the result.
    for (const MemberInfo* m : Fields(type)) {
        const auto it = j.find(m->name);
        if (it == j.end()) continue;
        Read(*m->type, *it, FieldAddress(type, *m, obj), where + "." + m->name);
    }
}

Json Parse(std::string_view text);

// The reverse of KeyText: a key that was not written as a plain text is the JSON text of its
// value (whole and floating-point numbers, booleans, records), else the name itself as a text.
void ReadKey(const TypeInfo& key, const std::string& name, void* out, const std::string& where) {
    switch (key.kind) {
    case Kind::String:
        *static_cast<std::string*>(out) = name;
        return;
    case Kind::Char16:
        // A character key is handled before the number steps below, because the key 7 would
        // otherwise become the number 7 and not fit a character.
        return Read(key, Json(name), out, where);
    case Kind::Enum:
        if (const std::int64_t* n = key.EnumValue(name)) {
            key.enum_set(out, *n);
            return;
        }
        // An unknown name goes on to the steps below: a number is taken as the enum's value, and
        // other text ends in Read's error about a missing member.
        break;
    default:
        break;
    }
    std::int64_t n = 0;
    std::uint64_t u = 0;
    // Signed is tried first and covers negatives; the unsigned attempt is for keys above the int64
    // maximum, such as 18446744073709551615.
    if (TryParseInt64(name, n)) return Read(key, Json(n), out, where);
    if (TryParseUInt64(name, u)) return Read(key, Json(u), out, where);
    Json value;
    try {
        // What is left may be a fraction, a boolean or a whole record, each of which KeyText wrote
        // as JSON text.
        value = Parse(name);
    } catch (const JsonError&) {
        value = name; // "NaN", "Infinity" and other texts
    }
    Read(key, value, out, where);
}

// Copies one tree value into existing storage of the given type, recursing for elements and
// fields. Containers are replaced as a whole, while records and the targets of filled holders are
// updated in place.
void Read(const TypeInfo& type, const Json& j, void* dst, const std::string& where) {
    if (j.is_null()) {
        // A missing value: holders become empty, everything else keeps its value.
        if (type.kind == Kind::Nullable || type.kind == Kind::Pointer) type.holder.reset(dst);
        return;
    }
    switch (type.kind) {
    case Kind::Bool:
        if (!j.is_boolean()) Mismatch(type, j, where);
        *static_cast<bool*>(dst) = j.get<bool>();
        return;
    case Kind::Int8:
        return ReadInteger<std::int8_t>(type, j, dst, where);
    case Kind::UInt8:
        return ReadInteger<std::uint8_t>(type, j, dst, where);
    case Kind::Int16:
        return ReadInteger<std::int16_t>(type, j, dst, where);
    case Kind::UInt16:
        return ReadInteger<std::uint16_t>(type, j, dst, where);
    case Kind::Int32:
        return ReadInteger<std::int32_t>(type, j, dst, where);
    case Kind::UInt32:
        return ReadInteger<std::uint32_t>(type, j, dst, where);
    case Kind::Int64:
        return ReadInteger<std::int64_t>(type, j, dst, where);
    case Kind::UInt64:
        return ReadInteger<std::uint64_t>(type, j, dst, where);
    case Kind::Float:
        return ReadFloating<float>(type, j, dst, where);
    case Kind::Double:
        return ReadFloating<double>(type, j, dst, where);
    case Kind::Char16: {
        if (!j.is_string()) Mismatch(type, j, where);
        const std::u16string units = Utf::ToUtf16(j.get_ref<const std::string&>());
        // The count is in UTF-16 units, so a character outside the basic plane, which takes two,
        // is refused as well as an empty text.
        if (units.size() != 1) Fail(where + ": a character needs a text of one character");
        *static_cast<char16_t*>(dst) = units[0];
        return;
    }
    case Kind::String:
        if (!j.is_string()) Mismatch(type, j, where);
        *static_cast<std::string*>(dst) = j.get<std::string>();
        return;
    case Kind::Enum:
        if (j.is_string()) {
            const std::int64_t* n = type.EnumValue(j.get_ref<const std::string&>());
            if (n == nullptr) Fail(where + ": " + j.dump() + " is not a member of " + type.FullName());
            type.enum_set(dst, *n);
            return;
        }
        if (!j.is_number_integer()) Mismatch(type, j, where);
        // is_number_integer covers both signed and unsigned numbers, so the right getter has to be
        // picked. The number is not compared with the enum's members, which lets unnamed values
        // written by Write come back.
        type.enum_set(dst, j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>())
                                                  : j.get<std::int64_t>());
        return;
    case Kind::Nullable:
    case Kind::Pointer: {
        // An object already held is reused, so its fields that the text leaves out keep their
        // values. A new one is made only when the holder is empty.
        void* target = type.holder.get_mut(dst);
        if (target == nullptr && type.holder.emplace != nullptr) target = type.holder.emplace(dst);
        if (target == nullptr) Fail(where + ": cannot make a " + type.element->FullName());
        return Read(*type.element, j, target, where);
    }
    case Kind::List: {
        if (!j.is_array()) Mismatch(type, j, where);
        // The array check comes before the clearing, so a value of the wrong JSON type leaves the
        // old list intact.
        type.container.clear(dst);
        if (type.container.reserve != nullptr) type.container.reserve(dst, j.size());
        std::size_t index = 0;
        for (const Json& e : j)
            Read(*type.element, e, type.container.append(dst), where + "[" + std::to_string(index++) + "]");
        return;
    }
    case Kind::HashSet: {
        if (!j.is_array()) Mismatch(type, j, where);
        // Checked before clearing, and even for an empty array: a set whose element type cannot be
        // created is not readable.
        if (type.element->create == nullptr) Fail(where + ": cannot make a " + type.element->FullName());
        type.container.clear(dst);
        for (const Json& e : j) {
            // An element's place in the set depends on its value, so it is read completely into a
            // separate object before insertion. A fresh object per element keeps fields of the
            // previous one from leaking into the next.
            const std::shared_ptr<void> item = type.element->create();
            Read(*type.element, e, item.get(), where + "[]");
            type.container.insert(dst, item.get());
        }
        return;
    }
    case Kind::Dictionary: {
        if (!j.is_object()) Mismatch(type, j, where);
        if (type.key->create == nullptr) Fail(where + ": cannot make a " + type.key->FullName());
        type.container.clear(dst);
        // One key object serves all entries; ReadKey overwrites it before each insertion.
        const std::shared_ptr<void> key = type.key->create();
        for (const auto& [name, value] : j.items()) {
            ReadKey(*type.key, name, key.get(), where + "[" + name + "]");
            void* slot = type.container.insert_key(dst, key.get());
            // The reader has already merged names that are spelled the same, so this catches
            // different spellings of one key, such as 1 and 1.0 for an integer key.
            if (slot == nullptr) Fail(where + ": key " + name + " appears twice");
            Read(*type.element, value, slot, where + "[" + name + "]");
        }
        return;
    }
    default:
        // Classes and the remaining kinds are read as records, field by field.
        return ReadRecord(type, j, dst, where);
    }
}

// The whole text as one JSON value, depth-limited and in one linear pass.
Json Parse(std::string_view text) { return JsonTreeReader::Read(text); }

} // namespace

std::string ToJson(const void* obj, const TypeInfo& type, bool pretty) {
    // An indent of -1 gives a single line. Non-ASCII characters stay as UTF-8, and bytes that are
    // not valid UTF-8 are replaced by U+FFFD, where the default handler would throw.
    return Write(type, obj, 0).dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

void FromJson(std::string_view text, const TypeInfo& type, void* obj) {
    // The type's name starts the path that error messages show.
    Read(type, Parse(text), obj, type.Name());
}

} // namespace Engine::EngineJson
