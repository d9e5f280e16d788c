// JsonData as a dynamic value of the wrapper interface.
#include "ExternalShared/serialization/json/JsonData.h"

#include <stdexcept>

namespace WJson {

namespace {

// A null wrapper is the null value; any other wrapper must be a JsonData.
JsonData Unwrap(const JsonWrapperRef& value) {
    // Null maps to a None value here and Wrap maps None back to nullptr, so a JSON null survives a
    // round trip through the wrapper interface.
    if (value == nullptr) return JsonData();
    // The copy still shares its array or member table with the caller's wrapper, so later changes
    // inside that container also show in the value stored here.
    if (const auto* data = dynamic_cast<const JsonData*>(value.get())) return *data;
    throw std::invalid_argument("Unable to wrap the given object with JsonData");
}

// Borrows instead of copying, so the pointer lasts only as long as the wrapper does. A null
// wrapper gives the static None value, which leaves nullptr to mean a wrapper of another class.
const JsonData* AsData(const JsonWrapperRef& value) {
    static const JsonData null;
    if (value == nullptr) return &null;
    return dynamic_cast<const JsonData*>(value.get());
}

JsonWrapperRef Wrap(const JsonData& value) {
    if (value.GetJsonType() == JsonType::None) return nullptr;
    return std::make_shared<JsonData>(value);
}

} // namespace

JsonWrapperRef JsonData::ElementAt(int index) const { return Wrap(At(index)); }

void JsonData::SetElement(int index, JsonWrapperRef value) { Set(index, Unwrap(value)); }

int JsonData::AddElement(JsonWrapperRef value) { return Add(Unwrap(value)); }

bool JsonData::ContainsElement(const JsonWrapperRef& value) const { return IndexOfElement(value) >= 0; }

// Returns the first match, or -1. A foreign wrapper also gives -1 rather than the exception Unwrap
// throws, because a search can simply fail to find it. None elements are matched by kind before
// Equals is consulted.
int JsonData::IndexOfElement(const JsonWrapperRef& value) const {
    const JsonData* wanted = AsData(value);
    if (wanted == nullptr) return -1;
    const std::vector<JsonData>& elements = Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].GetJsonType() == JsonType::None ? wanted->GetJsonType() == JsonType::None
                                                        : elements[i].Equals(*wanted)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void JsonData::InsertElement(int index, JsonWrapperRef value) {
    std::vector<JsonData>& array = EnsureArray();
    // An index equal to the size is allowed and appends: with three elements, 0 to 3 pass and 4
    // throws.
    if (index < 0 || index > static_cast<int>(array.size())) throw std::out_of_range("index");
    array.insert(array.begin() + index, Unwrap(value));
    // The insertion goes straight into the vector, so the cached text has to be dropped here.
    Changed();
}

void JsonData::RemoveElement(const JsonWrapperRef& value) {
    // A None value becomes an empty array first, so the search finds nothing and the call removes
    // nothing.
    EnsureArray();
    const int index = IndexOfElement(value);
    if (index >= 0) RemoveAt(index);
}

void JsonData::RemoveElementAt(int index) {
    // RemoveAt works by position on objects as well, so this call is what limits the method to
    // arrays; RemoveMemberAt does the same with EnsureObject.
    EnsureArray();
    RemoveAt(index);
}

JsonWrapperRef JsonData::MemberNamed(std::string_view name) const { return Wrap(At(name)); }

void JsonData::SetMember(std::string_view name, JsonWrapperRef value) { Set(name, Unwrap(value)); }

void JsonData::AddMember(std::string_view name, JsonWrapperRef value) { Add(name, Unwrap(value)); }

// The kind test comes first, so a value that is not an object answers false without reaching
// Contains.
bool JsonData::ContainsMember(std::string_view name) const { return type_ == JsonType::Object && Contains(name); }

void JsonData::RemoveMember(std::string_view name) { Remove(name); }

std::vector<std::string> JsonData::MemberKeys() const { return Keys(); }

std::vector<JsonWrapperRef> JsonData::MemberValues() const {
    std::vector<JsonWrapperRef> values;
    for (const auto& pair : Members())
        values.push_back(Wrap(pair.second));
    return values;
}

JsonWrapperRef JsonData::MemberAt(int index) const {
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it
    // too.
    return Wrap(ObjectOrThrow().pairs.at(static_cast<std::size_t>(index)).second);
}

void JsonData::SetMemberAt(int index, JsonWrapperRef value) {
    // The right side is evaluated first, so an unusable wrapper throws before a None value is
    // turned into an object. Only the value is replaced, so names and positions in the lookup
    // index stay valid.
    EnsureObject().pairs.at(static_cast<std::size_t>(index)).second = Unwrap(value);
    Changed();
}

void JsonData::InsertMember(int index, std::string_view name, JsonWrapperRef value) {
    Insert(index, name, Unwrap(value));
}

void JsonData::RemoveMemberAt(int index) {
    EnsureObject();
    RemoveAt(index);
}

// Visits members in insertion order, passing nullptr for a None member. The visitor must not add
// or remove members of this object, since that would invalidate the loop's iterators.
void JsonData::ForEachMember(const MemberVisitor& visit) const {
    for (const auto& [name, value] : Members())
        visit(name, Wrap(value));
}

} // namespace WJson
