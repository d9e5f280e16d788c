/*
 * Implements a dynamic JSON value as a type tag plus one field per kind, with arrays and objects
 * held through shared pointers. Reading demands the exact kind and throws otherwise, while the
 * changing methods can turn an untyped value into the container they need. An object keeps its
 * members in an ordered vector beside a name-to-position index, and the two must agree after each
 * change. Writing walks the tree recursively into a JsonWriter, and a scalar's text is kept for
 * the next call.
 */
#include "ExternalShared/serialization/json/JsonData.h"

#include "Engine/core/NumberFormat.h"
#include "ExternalShared/serialization/json/JsonWriter.h"

#include <stdexcept>

namespace WJson {

namespace {
[[noreturn]] void NotHeld(const char* what) {
    throw std::logic_error(std::string("JsonData instance doesn't hold ") + what);
}
// The explicit conversions word their error the other way round.
[[noreturn]] void CannotCast(const char* what) {
    throw std::logic_error(std::string("Instance of JsonData doesn't hold ") + what);
}
} // namespace

JsonData::JsonData(bool value) : type_(JsonType::Boolean), boolean_(value) {}
JsonData::JsonData(double value) : type_(JsonType::Double), double_(value) {}
JsonData::JsonData(std::int32_t value) : type_(JsonType::Int), int_(value) {}
JsonData::JsonData(std::int64_t value) : type_(JsonType::Long), long_(value) {}
JsonData::JsonData(std::string value) : type_(JsonType::String), string_(std::move(value)) {}

// Rebuilds the whole index from the vector, which takes time linear in the member count. It is
// needed whenever positions shift: removing "a" from a, b, c moves "b" from 1 to 0 and "c" from 2
// to 1.
void JsonData::ObjectData::Reindex() {
    index.clear();
    for (std::size_t i = 0; i < pairs.size(); ++i)
        index.emplace(pairs[i].first, i);
}

// Switches the kind and drops the old content. Asking for the current kind is a no-op, so an array
// or object keeps its elements.
void JsonData::SetJsonType(JsonType type) {
    if (type_ == type) return;
    // Letting go of the pointer, rather than emptying the container, leaves copies that share it
    // untouched.
    array_.reset();
    object_.reset();
    string_.clear();
    int_ = 0;
    long_ = 0;
    double_ = 0;
    boolean_ = false;
    // A container exists before the tag names it; the other methods dereference the pointer on the
    // strength of the tag alone.
    if (type == JsonType::Object) object_ = std::make_shared<ObjectData>();
    if (type == JsonType::Array) array_ = std::make_shared<std::vector<JsonData>>();
    type_ = type;
    Changed();
}

JsonData::operator double() const {
    if (type_ != JsonType::Double) CannotCast("a double");
    return double_;
}
// No widening or narrowing takes place: a value tagged Long throws here even if it would fit, and
// an Int throws in the 64-bit conversion.
JsonData::operator std::int32_t() const {
    if (type_ != JsonType::Int) CannotCast("an int");
    return int_;
}
JsonData::operator std::int64_t() const {
    if (type_ != JsonType::Long) CannotCast("a long");
    return long_;
}
JsonData::operator std::string() const {
    if (type_ != JsonType::String) CannotCast("a string");
    return string_;
}

bool JsonData::GetBoolean() const {
    if (type_ != JsonType::Boolean) NotHeld("a boolean");
    return boolean_;
}
double JsonData::GetDouble() const {
    if (type_ != JsonType::Double) NotHeld("a double");
    return double_;
}
std::int32_t JsonData::GetInt() const {
    if (type_ != JsonType::Int) NotHeld("an int");
    return int_;
}
std::int64_t JsonData::GetLong() const {
    if (type_ != JsonType::Long) NotHeld("a long");
    return long_;
}
// Returns a reference to the stored text, so a later change of this value changes or empties what
// the caller sees.
const std::string& JsonData::GetString() const {
    if (type_ != JsonType::String) NotHeld("a string");
    return string_;
}

void JsonData::SetBoolean(bool value) {
    SetJsonType(JsonType::Boolean);
    boolean_ = value;
    // Needed although SetJsonType also calls it: that method returns early when the kind is
    // already Boolean. The other setters repeat the call for the same reason.
    Changed();
}
void JsonData::SetDouble(double value) {
    SetJsonType(JsonType::Double);
    double_ = value;
    Changed();
}
void JsonData::SetInt(std::int32_t value) {
    SetJsonType(JsonType::Int);
    int_ = value;
    Changed();
}
void JsonData::SetLong(std::int64_t value) {
    SetJsonType(JsonType::Long);
    long_ = value;
    Changed();
}
void JsonData::SetString(std::string value) {
    SetJsonType(JsonType::String);
    string_ = std::move(value);
    Changed();
}

// Only containers have a count; scalars throw just as an untyped value does.
int JsonData::Count() const {
    if (type_ == JsonType::Array) return static_cast<int>(array_->size());
    if (type_ == JsonType::Object) return static_cast<int>(object_->pairs.size());
    throw std::logic_error("The JsonData instance has to be initialized first");
}

// An untyped value becomes an empty object here, but a scalar or array is refused rather than
// overwritten. EnsureArray follows the same rule for lists.
JsonData::ObjectData& JsonData::EnsureObject() {
    if (type_ == JsonType::None) SetJsonType(JsonType::Object);
    if (type_ != JsonType::Object) throw std::logic_error("Instance of JsonData is not a dictionary");
    return *object_;
}

const JsonData::ObjectData& JsonData::ObjectOrThrow() const {
    if (type_ != JsonType::Object) throw std::logic_error("Instance of JsonData is not a dictionary");
    return *object_;
}

std::vector<JsonData>& JsonData::EnsureArray() {
    if (type_ == JsonType::None) SetJsonType(JsonType::Array);
    if (type_ != JsonType::Array) throw std::logic_error("Instance of JsonData is not a list");
    return *array_;
}

const JsonData& JsonData::At(std::string_view name) const {
    const ObjectData& object = ObjectOrThrow();
    const auto it = object.index.find(std::string(name));
    if (it == object.index.end()) {
        throw std::out_of_range("The key '" + std::string(name) +
                                "' is not in the dictionary.");
    }
    return object.pairs[it->second].second;
}

bool JsonData::Contains(std::string_view name) const {
    // The kind is tested first, so asking a scalar or array gives false instead of throwing as At
    // does.
    return type_ == JsonType::Object && object_->index.count(std::string(name)) != 0;
}

void JsonData::Set(std::string_view name, JsonData value) {
    ObjectData& object = EnsureObject();
    const auto it = object.index.find(std::string(name));
    if (it != object.index.end()) {
        object.pairs[it->second].second = std::move(value);
    } else {
        // The index entry must be made before the append, while size() still equals the new
        // member's position: with two members present it records 2. Appending shifts nothing, so
        // no Reindex is needed.
        object.index.emplace(std::string(name), object.pairs.size());
        object.pairs.emplace_back(std::string(name), std::move(value));
    }
    Changed();
}

void JsonData::Add(std::string_view name, JsonData value) {
    // Appending is an insertion at the end, which brings the duplicate check with it; Set replaces
    // instead.
    const int end = static_cast<int>(EnsureObject().pairs.size());
    Insert(end, name, std::move(value));
}

void JsonData::Insert(int index, std::string_view name, JsonData value) {
    ObjectData& object = EnsureObject();
    if (object.index.count(std::string(name)) != 0) {
        throw std::invalid_argument("The key is already present: " +
                                    std::string(name));
    }
    // An index equal to the size is allowed and appends. The check precedes the iterator
    // arithmetic, which is undefined outside the vector.
    if (index < 0 || index > static_cast<int>(object.pairs.size())) throw std::out_of_range("index");
    object.pairs.insert(object.pairs.begin() + index, {std::string(name), std::move(value)});
    object.Reindex();
    Changed();
}

bool JsonData::Remove(std::string_view name) {
    // On an untyped value this creates an empty object and then returns false.
    ObjectData& object = EnsureObject();
    const auto it = object.index.find(std::string(name));
    if (it == object.index.end()) return false;
    object.pairs.erase(object.pairs.begin() + static_cast<std::ptrdiff_t>(it->second));
    object.Reindex();
    Changed();
    return true;
}

std::vector<std::string> JsonData::Keys() const {
    std::vector<std::string> keys;
    for (const auto& pair : ObjectOrThrow().pairs)
        keys.push_back(pair.first);
    return keys;
}

// Gives the live vector, not a copy; adding or removing members while iterating over it
// invalidates the iterators.
const std::vector<std::pair<std::string, JsonData>>& JsonData::Members() const {
    return ObjectOrThrow().pairs;
}

const JsonData& JsonData::At(int index) const {
    // A negative index becomes a huge unsigned number in the cast, so at() rejects it with
    // std::out_of_range along with those past the end.
    if (type_ == JsonType::Object) return object_->pairs.at(static_cast<std::size_t>(index)).second;
    if (type_ != JsonType::Array) throw std::logic_error("Instance of JsonData is not a list");
    return array_->at(static_cast<std::size_t>(index));
}

void JsonData::Set(int index, JsonData value) {
    if (type_ == JsonType::Object) {
        object_->pairs.at(static_cast<std::size_t>(index)).second = std::move(value);
    } else {
        // An untyped value becomes an empty array first, so every index is then out of range. Set
        // replaces existing elements and does not grow the list.
        EnsureArray().at(static_cast<std::size_t>(index)) = std::move(value);
    }
    Changed();
}

int JsonData::Add(JsonData value) {
    std::vector<JsonData>& array = EnsureArray();
    array.push_back(std::move(value));
    Changed();
    return static_cast<int>(array.size()) - 1;
}

void JsonData::RemoveAt(int index) {
    if (type_ == JsonType::Object) {
        auto& pairs = object_->pairs;
        // Checked by hand because erase, unlike at(), does no bounds check of its own.
        if (index < 0 || index >= static_cast<int>(pairs.size())) throw std::out_of_range("index");
        pairs.erase(pairs.begin() + index);
        object_->Reindex();
    } else {
        std::vector<JsonData>& array = EnsureArray();
        if (index < 0 || index >= static_cast<int>(array.size())) throw std::out_of_range("index");
        array.erase(array.begin() + index);
    }
    Changed();
}

const std::vector<JsonData>& JsonData::Elements() const {
    if (type_ != JsonType::Array) throw std::logic_error("Instance of JsonData is not a list");
    return *array_;
}

// Empties the container in place, so copies sharing it become empty too. The kind stays, and a
// scalar keeps its value.
void JsonData::Clear() {
    if (type_ == JsonType::Object) {
        object_->pairs.clear();
        object_->index.clear();
    } else if (type_ == JsonType::Array) {
        array_->clear();
    }
    Changed();
}

void JsonData::WriteTo(JsonWriter& writer) const {
    switch (type_) {
    case JsonType::None:
        writer.WriteNull();
        break;
    case JsonType::String:
        writer.Write(std::string_view(string_));
        break;
    case JsonType::Boolean:
        writer.Write(boolean_);
        break;
    case JsonType::Double:
        writer.Write(double_);
        break;
    case JsonType::Int:
        writer.Write(int_);
        break;
    case JsonType::Long:
        writer.Write(long_);
        break;
    case JsonType::Array:
        writer.WriteArrayStart();
        for (const JsonData& element : *array_)
            element.WriteTo(writer);
        writer.WriteArrayEnd();
        break;
    case JsonType::Object:
        writer.WriteObjectStart();
        for (const auto& [name, value] : object_->pairs) {
            writer.WritePropertyName(name);
            value.WriteTo(writer);
        }
        writer.WriteObjectEnd();
        break;
    }
}

std::string JsonData::ToJson() const {
    // Stored text is returned without looking at the value again, so a method that alters the
    // value has to call Changed() afterwards.
    if (json_) return *json_;
    JsonWriter writer;
    writer.Validate(false);
    WriteTo(writer);
    // Arrays and objects are shared with copies, which may change them without this value
    // knowing: only a scalar's text can be kept.
    if (type_ == JsonType::Array || type_ == JsonType::Object) return writer.ToString();
    json_ = writer.ToString();
    return *json_;
}

void JsonData::ToJson(JsonWriter& writer) const {
    // The writer belongs to the caller, so its validation setting is saved and put back on both
    // the normal and the throwing path.
    const bool validate = writer.Validate();
    writer.Validate(false);
    try {
        WriteTo(writer);
    } catch (...) {
        writer.Validate(validate);
        throw;
    }
    writer.Validate(validate);
}

bool JsonData::Equals(const JsonData& other) const {
    if (other.type_ != type_) return false;
    switch (type_) {
    case JsonType::None:
        return true;
    case JsonType::Object:
        // Containers compare by identity, not content: a copy sharing the same object is equal,
        // while two separately built objects with the same members are not.
        return object_ == other.object_;
    case JsonType::Array:
        return array_ == other.array_;
    case JsonType::String:
        return string_ == other.string_;
    case JsonType::Int:
        // Reached only when the tags match, so Int 1 and Long 1 are unequal.
        return int_ == other.int_;
    case JsonType::Long:
        return long_ == other.long_;
    case JsonType::Double:
        return double_ == other.double_;
    case JsonType::Boolean:
        return boolean_ == other.boolean_;
    }
    return false;
}

// Gives display text rather than JSON: strings come back without quotes or escapes, booleans are
// capitalised, and containers yield a fixed description instead of their contents.
std::string JsonData::ToString() const {
    switch (type_) {
    case JsonType::Array:
        return "JsonData array";
    case JsonType::Object:
        return "JsonData object";
    case JsonType::None:
        return "Uninitialized JsonData";
    case JsonType::String:
        return string_;
    case JsonType::Boolean:
        return boolean_ ? "True" : "False";
    case JsonType::Double:
        return Engine::NumberFormat::ToString(double_);
    case JsonType::Int:
        return Engine::NumberFormat::ToString(int_);
    case JsonType::Long:
        return Engine::NumberFormat::ToString(long_);
    }
    return {};
}

} // namespace WJson
