#pragma once

#include "Engine/reflect/TypeInfo.h"
#include "ExternalShared/runtime/behaviours/Attributes.h"

#include <any>
#include <utility>
#include <vector>

// The binary record format's markers. They are read at edit time only, by whoever writes the
// record pairs; at run time nothing carries or reads them.

// A type that has a record pair.
struct BSContract : StrippableAttribute {};

// A member written under field number `Tag`.
class BSMember : public StrippableAttribute {
public:
    explicit BSMember(int tag) : Tag(tag) {}
    BSMember(int tag, std::any defaultValue) : Tag(tag) { DefaultValue(std::move(defaultValue)); }

    int Tag = 0;
    bool SkipNullOrDefault = false;

    const std::any& DefaultValue() const { return defaultValue_; }
    // Every assignment marks the default as given, an empty one too.
    void DefaultValue(std::any value) {
        defaultValue_ = std::move(value);
        hasDefaultValue_ = true;
    }
    bool HasDefaultValue() const { return hasDefaultValue_; }

private:
    std::any defaultValue_;
    bool hasDefaultValue_ = false;
};

// The subtype `Type` is carried inside its base type's record under field `Tag`.
struct BSInclude : StrippableAttribute {
    BSInclude(int tag, const Engine::Reflect::TypeInfo* type) : Tag(tag), Type(type) {}
    int Tag = 0;
    const Engine::Reflect::TypeInfo* Type = nullptr;
};

struct BSInherit : StrippableAttribute {};

struct BSAlwaysCreateInstance : StrippableAttribute {
    BSAlwaysCreateInstance() = default;
    explicit BSAlwaysCreateInstance(bool inherit) : Inherit(inherit) {}
    bool Inherit = false;
};

// Field numbers that were used once and must not be used again.
struct BSObsolete : StrippableAttribute {
    explicit BSObsolete(std::vector<int> ids) : IDs(std::move(ids)) {}
    std::vector<int> IDs;
};

struct BSSerializeDefaults : StrippableAttribute {};
