#pragma once

#include <string_view>

// The empty base of the framework's marker attributes. Markers carry no behaviour at run time.
struct StrippableAttribute {};

// Marks editor-only members; it stores a name and does nothing else.
struct VexoEditor : StrippableAttribute {
    constexpr VexoEditor() = default;
    constexpr explicit VexoEditor(std::string_view editorName) : name(editorName) {}
    std::string_view name;
};

namespace Vexo::Attributes {

// How a VexoSingleton class is found when first asked for. A class declares it as
// `static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{...}`;
// subclasses inherit it. Without one every flag is false.
struct VexoSingletonAttribute {
    bool DontCreateNew = false;
    bool DontDestroyOnLoad = false;
    bool LoadFromPrefab = false;
    // A resource path; empty means the class name.
    std::string_view PrefabName = "";
};

} // namespace Vexo::Attributes
