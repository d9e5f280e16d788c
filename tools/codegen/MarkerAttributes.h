/*
 * Declares the markers as plain classes whose placement rules are compile-time constants and whose
 * settings are ordinary fields. Each marker derives from the Marker template, which places it
 * under one of three bases (strippable, general or inspector drawer) and fixes its target mask,
 * repeatability and editor-only state. A tool can read those rules from the class alone, while the
 * fields need an instance.
 */
#pragma once

#include "Engine/reflect/TypeInfo.h"
#include "ExternalShared/runtime/AssemblyTypeResolver.h"
#include "ExternalShared/runtime/behaviours/Attributes.h"

#include <any>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Marker attributes read by the editor-time tools from the game's classes and members. They
// carry data only; nothing at run time reads them. Each declares where it may be placed and
// whether it may be placed more than once.
namespace AttributeTargets {
// Each kind has its own bit, so targets combine with | and are tested with &: Class | Enum is 1 +
// 4 = 5, and 5 & Field is 0.
constexpr unsigned Class = 1u << 0;
constexpr unsigned Struct = 1u << 1;
constexpr unsigned Enum = 1u << 2;
constexpr unsigned Interface = 1u << 3;
constexpr unsigned Field = 1u << 4;
constexpr unsigned Property = 1u << 5;
constexpr unsigned Method = 1u << 6;
// Sets the low sixteen bits, more than the seven named above, so a test against any of them
// succeeds.
constexpr unsigned All = 0xFFFFu;
} // namespace AttributeTargets

// The root of the markers that are not the framework's strippable ones.
class MarkerAttribute {};

// The base of attributes that change how the inspector draws a field.
class InspectorDrawerAttribute : public MarkerAttribute {};

// A marker class with its placement rules; markers on the strippable base exist only in editor
// builds.
template <class Base, unsigned TargetMask, bool Multiple = false, bool EditorBuildsOnly = false>
class Marker : public Base {
public:
    // Static constants belong to the class, so the rules can be checked in constant expressions
    // without creating a marker.
    static constexpr unsigned Targets = TargetMask;
    static constexpr bool AllowMultiple = Multiple;
    // Either route is enough. ButtonAttribute leaves the flag at false but is editor-only through
    // its strippable base; ConstantAttribute has the general base and is editor-only through the
    // flag; CSClassAttribute has neither and gives false. Because the base alone decides, passing
    // false for a strippable marker does not keep it in other builds.
    static constexpr bool EditorOnly = EditorBuildsOnly || std::is_base_of_v<StrippableAttribute, Base>;
};

using TypeRef = const Engine::Reflect::TypeInfo*;

// Carries no data: its presence on a method is the whole message. The other empty markers here
// work the same way.
class ButtonAttribute : public Marker<StrippableAttribute, AttributeTargets::Method, false> {
public:
};
class CodeGeneratorAttribute : public Marker<StrippableAttribute, AttributeTargets::Method, false> {
public:
};
namespace Compiler {
// Inside this class the name EditorOnly means the class itself and hides the constant inherited
// from Marker.
class EditorOnly : public Marker<StrippableAttribute, AttributeTargets::Class, false> {
public:
};
} // namespace Compiler
// Repeatable, so one class can carry several of these, each with its own DataType.
class ConstSettingsEditorAttribute : public Marker<StrippableAttribute, AttributeTargets::Class, true> {
public:
    TypeRef DataType = nullptr;
    // Keeps the pointer it is given and does not own the type description, which has to outlive
    // the marker.
    explicit ConstSettingsEditorAttribute(TypeRef dataType) : DataType(dataType) {}
};
class CreatePoolAttribute : public Marker<StrippableAttribute, AttributeTargets::Class, false> {
public:
    std::string Name;
};
class DeepCloneAttribute : public Marker<StrippableAttribute, AttributeTargets::Class, false> {
public:
};
// The mask is 1 + 2 + 8 = 11, which leaves enums out.
class DefineAttribute
    : public Marker<StrippableAttribute,
                    AttributeTargets::Class | AttributeTargets::Struct | AttributeTargets::Interface, false> {
public:
    std::string Define;
    explicit DefineAttribute(std::string define) : Define(std::move(define)) {}
};

// Where a hierarchy look-up searches, from the object that carries the field.
enum class HierarchySerachTypeEnum : std::int32_t {
    // The values are written out so that reordering the lines does not change the number behind a
    // name.
    AllInChildren = 0,
    FirstInChildren = 1,
    FirstOnObject = 2,
    AllOnObject = 3,
    FirstInParents = 4,
    AllInParents = 5,
};
enum class HierarchyFilterTypeEnum : std::int32_t { None = 0, FieldName = 1, Pattern = 2 };
enum class HierarchyPatternMachTypeEnum : std::int32_t { All = 0, Any = 1 };

class HierarchyResolveAttribute
    : public Marker<StrippableAttribute, AttributeTargets::Field | AttributeTargets::Property, false> {
public:
    // An instance with nothing set searches all children and filters by field name, so the pattern
    // fields matter only once they are filled in.
    HierarchySerachTypeEnum SearchType = HierarchySerachTypeEnum::AllInChildren;
    HierarchyFilterTypeEnum FilterType = HierarchyFilterTypeEnum::FieldName;
    std::string ReferenceObjectName;
    std::string Pattern;
    std::vector<std::string> Patterns;
    HierarchyPatternMachTypeEnum PatternMatchType = HierarchyPatternMachTypeEnum::All;
    int Order = 0;

    // The one pattern when it is set, else the list.
    std::vector<std::string> GetPattern() const {
        // A set Pattern hides the list completely: "A" beside the list "B", "C" gives just "A".
        // With neither set the result is empty, so callers have to cope with no patterns at all.
        if (Pattern.empty()) return Patterns;
        return {Pattern};
    }
};

// The general base is not strippable, so the last template argument is what makes this marker
// editor-only.
class ConstantAttribute
    : public Marker<MarkerAttribute, AttributeTargets::Class | AttributeTargets::Enum, false, true> {
public:
    std::string ClassName;
    std::string EnumValuesPrefix;
    std::string MethodName;
    bool GenerateIndexArray = false;
    bool IsIndexArrayEditorOnly = false;
    bool GenerateNamesArray = false;
    bool IsNamesArrayEditorOnly = false;
};
class EventClass : public Marker<MarkerAttribute, AttributeTargets::Class, false, true> {
public:
    bool GenerateOnDestroyMethod = false;
};
// Unlike EventClass this one may be repeated, so a class can name several interfaces, one per
// marker, each with its own choice of property and static form.
class EventInterface : public Marker<MarkerAttribute, AttributeTargets::Class, true, true> {
public:
    // Stays null until it is set; no constructor demands it, so a reader has to check.
    TypeRef InterfaceType = nullptr;
    bool GenerateAsProperty = false;
    bool Static = false;
};
class EventListener : public Marker<MarkerAttribute, AttributeTargets::All, false, true> {
public:
};
// The mask is 1 + 64 + 32 = 97, and the marker is repeatable, so one place can declare several
// notifiers.
class EventNotifier
    : public Marker<MarkerAttribute,
                    AttributeTargets::Class | AttributeTargets::Method | AttributeTargets::Property, true,
                    true> {
public:
    std::string Name;
    std::vector<TypeRef> Parameters;
};
// From here to JsonLoaderAttribute the last template argument is left out, so these markers are
// not editor-only.
class CSClassAttribute : public Marker<MarkerAttribute, AttributeTargets::All, false> {
public:
    AssemblyGroupType DestinationAssembly = AssemblyGroupType::Unspecified;
};
class CSSerializeAttribute
    : public Marker<MarkerAttribute, AttributeTargets::Field | AttributeTargets::Property, false> {
public:
};
class CSIgnoreAttribute
    : public Marker<MarkerAttribute, AttributeTargets::Field | AttributeTargets::Property, false> {
public:
};
class ScriptableObjectAttribute : public Marker<MarkerAttribute, AttributeTargets::Class, false> {
public:
    std::string Name;
    bool BuildTargetDependent = false;
};
class JsonLoaderAttribute : public Marker<MarkerAttribute, AttributeTargets::Class, false> {
public:
    // A setting of the single placement, separate from the EditorOnly constant of the class, which
    // is false here.
    bool IsEditorOnly = false;
};

class ReadOnlyAttribute : public Marker<InspectorDrawerAttribute, AttributeTargets::Field, false> {
public:
};
class TagSelectorAttribute : public Marker<InspectorDrawerAttribute, AttributeTargets::Field, false> {
public:
};
enum class MessageType : std::int32_t { None = 0, Info = 1, Warning = 2, Error = 3 };
// The only repeatable drawer marker, so a field can show several boxes. There is no default
// constructor: text and kind must both be given.
class HelpBoxAttribute : public Marker<InspectorDrawerAttribute, AttributeTargets::Field, true> {
public:
    std::string message;
    MessageType messageType = MessageType::None;
    HelpBoxAttribute(std::string text, MessageType type) : message(std::move(text)), messageType(type) {}
};
class ID4Attribute : public Marker<InspectorDrawerAttribute, AttributeTargets::All, false> {
public:
    TypeRef BaseType = nullptr;
};
class SoundAttribute : public Marker<InspectorDrawerAttribute, AttributeTargets::All, false> {
public:
};
class EnumFlagAttribute : public Marker<InspectorDrawerAttribute, AttributeTargets::All, false> {
public:
    std::string enumName;
    // Leaves the name empty, which a reader can tell apart from a name that was given.
    EnumFlagAttribute() = default;
    explicit EnumFlagAttribute(std::string name) : enumName(std::move(name)) {}
};
class EnumListAttribute : public Marker<InspectorDrawerAttribute, AttributeTargets::All, false> {
public:
    // The type can be given only here; afterwards Enum() reads it but nothing replaces it, unlike
    // the public fields of the other markers.
    explicit EnumListAttribute(TypeRef enumType) : enumType_(enumType) {}
    TypeRef Enum() const { return enumType_; }

private:
    TypeRef enumType_;
};
class ShowIfAttribute : public Marker<InspectorDrawerAttribute, AttributeTargets::All, false> {
public:
    std::string Name;
    // An any gives its content back only as the exact type stored: a value set from 1 has to be
    // read as int, not as long. An unset Value is empty, which has_value() shows, and nothing here
    // chooses between it and Values.
    std::any Value;
    std::vector<std::any> Values;
};
class ToggleAttribute : public Marker<InspectorDrawerAttribute, AttributeTargets::All, false> {
public:
    std::string OnLabel;
    std::string OffLabel;
};
