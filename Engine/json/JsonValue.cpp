/*
 * Gives a JSON value held in one variant its typed readers, its editing methods and its conversion
 * to and from text. Readers answer a fallback or an empty object when the type does not match,
 * while Set and Push turn the value into the container they need. Parse has JsonTreeReader build a
 * tree that Convert moves into JsonValues, and Dump goes the other way through ToTree. Set and the
 * reader both keep member names unique, which ToTree relies on when it appends without a search.
 */
#include "Engine/json/JsonValue.h"

#include "Engine/json/JsonTreeReader.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

// AsString returns a reference, so its empty answer has to be an object that outlives the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

Json ToTree(const JsonValue& v) {
    if (v.IsBool()) return v.AsBool();
    // Integers are tested before numbers because AsNumber answers for them too: 5 would become a
    // double and be written as 5.0.
    if (v.IsInteger()) return v.AsInteger();
    if (v.IsNumber()) {
        const double number = v.AsNumber();
        // JSON cannot express NaN or infinity, so they are written as null here and do not come
        // back as numbers.
        return std::isfinite(number) ? Json(number) : Json(nullptr);
    }
    if (v.IsString()) return v.AsString();
    if (v.IsArray()) {
        Json out = Json::array();
        for (const JsonValue& item : v.AsArray())
            out.push_back(ToTree(item));
        return out;
    }
    if (v.IsObject()) {
        // Member names are unique in a JsonValue, so each is appended without a search.
        Json out = Json::object();
        auto& members = *out.get_ptr<Json::object_t*>();
        members.reserve(v.AsObject().size());
        for (const auto& [key, value] : v.AsObject())
            members.Json::object_t::Container::emplace_back(key, ToTree(value));
        return out;
    }
    return nullptr;
}

} // namespace

// Builds the value from the reader's tree, whose objects already hold each name once.
struct JsonValueFromTree {
    // Takes the tree as mutable so that long texts are moved out instead of copied; the tree is
    // used up afterwards. Member names are copied, since the tree holds them as const.
    static JsonValue Convert(Json& j) {
        switch (j.type()) {
        case Json::value_t::boolean:
            return JsonValue(j.get<bool>());
        case Json::value_t::number_integer:
            return JsonValue(j.get<std::int64_t>());
        case Json::value_t::number_unsigned: {
            const auto value = j.get<std::uint64_t>();
            // The parser delivers non-negative whole numbers as unsigned. Up to
            // 9223372036854775807 they stay integers; larger ones become doubles and may be
            // rounded, as 18446744073709551615 becomes 18446744073709551616.
            if (value <= static_cast<std::uint64_t>(INT64_MAX))
                return JsonValue(static_cast<std::int64_t>(value));
            return JsonValue(static_cast<double>(value));
        }
        case Json::value_t::number_float:
            return JsonValue(j.get<double>());
        case Json::value_t::string:
            return JsonValue(std::move(*j.get_ptr<std::string*>()));
        case Json::value_t::array: {
            JsonValue::Array items;
            items.reserve(j.size());
            for (Json& item : j)
                items.push_back(Convert(item));
            return JsonValue(std::move(items));
        }
        case Json::value_t::object: {
            JsonValue::Object members;
            members.reserve(j.size());
            for (auto& [key, value] : *j.get_ptr<Json::object_t*>())
                members.emplace_back(key, Convert(value));
            return JsonValue(std::move(members));
        }
        default:
            return JsonValue();
        }
    }
};

bool JsonValue::AsBool(bool fallback) const { return IsBool() ? std::get<bool>(data_) : fallback; }

// A number held as a double gives the fallback even when it is whole, such as a parsed 3.0.
std::int64_t JsonValue::AsInteger(std::int64_t fallback) const {
    return IsInteger() ? std::get<std::int64_t>(data_) : fallback;
}

double JsonValue::AsNumber(double fallback) const {
    // Integers are widened on request; beyond 2^53 the result may be rounded.
    if (IsInteger()) return static_cast<double>(std::get<std::int64_t>(data_));
    if (std::holds_alternative<double>(data_)) return std::get<double>(data_);
    return fallback;
}

const std::string& JsonValue::AsString() const {
    return IsString() ? std::get<std::string>(data_) : EmptyText();
}

std::string JsonValue::StringOr(std::string_view fallback) const {
    return IsString() ? std::get<std::string>(data_) : std::string(fallback);
}

// Any other type answers a shared empty array, so callers can loop over the result without testing
// the type first.
const JsonValue::Array& JsonValue::AsArray() const {
    static const Array empty;
    return IsArray() ? std::get<Array>(data_) : empty;
}

const JsonValue::Object& JsonValue::AsObject() const {
    static const Object empty;
    return IsObject() ? std::get<Object>(data_) : empty;
}

// Scans the members in order, so the cost grows with the object's size. Null means that this is no
// object or lacks the name; a member whose value is JSON null still gives a pointer. The pointer
// leads into the object's storage, so adding or removing members can invalidate it.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& member : std::get<Object>(data_)) {
        if (member.first == key) return &member.second;
    }
    return nullptr;
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
    // Anything other than an object is discarded and replaced by an empty one.
    if (!IsObject()) data_ = Object{};
    Object& object = std::get<Object>(data_);
    for (auto& member : object) {
        if (member.first == key) {
            // A replaced member keeps its place, so the order in the dumped text does not change.
            member.second = std::move(value);
            return member.second;
        }
    }
    object.emplace_back(std::string(key), std::move(value));
    // The reference holds only until the object's storage changes, for instance when a later Set
    // adds a member.
    return object.back().second;
}

bool JsonValue::Remove(std::string_view key) {
    if (!IsObject()) return false;
    Object& object = std::get<Object>(data_);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->first == key) {
            // Erasing closes the gap and keeps the order of the other members.
            object.erase(it);
            return true;
        }
    }
    return false;
}

std::string JsonValue::Text(std::string_view key, std::string_view fallback) const {
    const JsonValue* member = Find(key);
    // A member of the wrong type is treated like a missing one: the number 5 gives the fallback,
    // not the text 5.
    return member != nullptr && member->IsString() ? member->AsString() : std::string(fallback);
}

std::int64_t JsonValue::Integer(std::string_view key, std::int64_t fallback) const {
    const JsonValue* member = Find(key);
    return member != nullptr && member->IsInteger() ? member->AsInteger() : fallback;
}

bool JsonValue::Flag(std::string_view key, bool fallback) const {
    const JsonValue* member = Find(key);
    return member != nullptr && member->IsBool() ? member->AsBool() : fallback;
}

JsonValue& JsonValue::Push(JsonValue value) {
    // As with Set, a value of another type is dropped and becomes an empty array first.
    if (!IsArray()) data_ = Array{};
    Array& array = std::get<Array>(data_);
    array.push_back(std::move(value));
    return array.back();
}

std::string JsonValue::Dump() const { return ToTree(*this).dump(); }

// Refused text gives nullopt instead of an exception. The error text is optional and is written
// only on refusal, so after a success it still holds whatever the caller had there.
std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error,
                                          const JsonLimits& limits) {
    try {
        Json tree = JsonTreeReader::Read(text, limits);
        return JsonValueFromTree::Convert(tree);
    } catch (const JsonTreeReader::ReadError& e) {
        if (error) {
            // The reader's detailed message is reduced to a fixed phrase for each kind of refusal.
            switch (e.kind) {
            case JsonTreeReader::Refusal::TooDeep:
                *error = "nested too deeply";
                break;
            case JsonTreeReader::Refusal::TooManyMembers:
                *error = "too many members";
                break;
            case JsonTreeReader::Refusal::TooManyValues:
                *error = "too many values";
                break;
            default:
                *error = "not well-formed JSON";
            }
        }
        return std::nullopt;
    }
}

} // namespace Engine
