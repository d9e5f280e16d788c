#pragma once

#include "Engine/routines/PendingOperation.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Shipped assets by resource path ("Generated/ColorDatabase_bs", "GUI/PauseGUI"): byte and text
// assets, found without their extension under the resource root, and settings assets by type
// name. Templates (scene-object trees) are registered with Templates, not here.
class Resources {
public:
    // Entries added for tests first, then the files <root>/<path> + ".bytes", ".txt", ".json", ""
    // in that order, then the same under the generated root. None for a missing file, an unreadable
    // one, and a path that is empty, absolute, holds a NUL character or climbs out of the root with "..".
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
    // The same asset as text, decoded to UTF-8 by its byte-order mark (UTF-8 without one;
    // ill-formed sequences become U+FFFD).
    static std::optional<std::string> LoadText(std::string_view path);
    // Nothing is cached, so there is nothing to let go of.
    static void Unload(std::string_view path);

    // The resource root: <application data>/Resources unless set.
    static std::string Root();
    static void SetRoot(std::string_view path);
    // The folder of files shipped as they are (forwards to Paths).
    static std::string StreamingAssetsPath();
    // Where the build's content generators write: the environment's QUABB_GENERATED_RESOURCES,
    // else the build tree's folder; empty when neither is known. Searched after the root.
    static std::string GeneratedRoot();
    static void SetGeneratedRoot(std::string_view path);

    // An in-memory asset at exactly this path, found before any file.
    static void AddForTests(std::string_view path, std::vector<std::uint8_t> bytes);
    static void AddTextForTests(std::string_view path, std::string_view text);

    // The settings asset of type T under `name`, created default-constructed when missing and
    // kept from then on, so every caller shares one object. The same name with another type is
    // another asset.
    template <class T>
    static T& LoadSettings(std::string_view name);
    // Makes `value` the settings asset of type T under `name`. An asset already handed out is
    // assigned in place, so references to it stay valid.
    template <class T>
    static T& RegisterSettings(std::string_view name, T value);
    template <class T>
    static bool HasSettings(std::string_view name);

    // Releases every loaded resource that nothing references. Nothing is held, so it only counts
    // the call; the returned operation is already done.
    static PendingOperation ReleaseUnused();
    static int ReleaseUnusedCount();
    // Process-wide, as the roots name the installation (set before any host).
    static void ResetForTests();

private:
    template <class T>
    struct TypeTag {
        static inline const char tag = 0;
    };
    static std::shared_ptr<void>* FindSettings(std::string_view name, const void* type);
    static std::shared_ptr<void>& AddSettings(std::string_view name, const void* type, std::shared_ptr<void> value);
};

template <class T>
T& Resources::LoadSettings(std::string_view name) {
    if (std::shared_ptr<void>* found = FindSettings(name, &TypeTag<T>::tag)) return *static_cast<T*>(found->get());
    return *static_cast<T*>(AddSettings(name, &TypeTag<T>::tag, std::make_shared<T>()).get());
}

template <class T>
T& Resources::RegisterSettings(std::string_view name, T value) {
    if (std::shared_ptr<void>* found = FindSettings(name, &TypeTag<T>::tag)) {
        T& existing = *static_cast<T*>(found->get());
        existing = std::move(value);
        return existing;
    }
    return *static_cast<T*>(AddSettings(name, &TypeTag<T>::tag, std::make_shared<T>(std::move(value))).get());
}

template <class T>
bool Resources::HasSettings(std::string_view name) {
    return FindSettings(name, &TypeTag<T>::tag) != nullptr;
}

} // namespace Engine
