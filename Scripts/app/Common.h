#pragma once

#include "Engine/objects/SceneObject.h"
#include "ExternalShared/collections/BufferedList.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

#include <string>
#include <string_view>

namespace Quabb {

// Shared scratch lists, so no list is made per event. A result stays valid only until the next
// use of the same buffer; a listener that keeps a list it was passed copies it.
class Common {
public:
    static BufferedList<PlatformTypes>& PlatformsBuffer();
    static BufferedList<PlayerForms>& FormsBuffer();
    // Refills FormsBuffer with `from` and returns it. `from` may be FormsBuffer itself.
    static BufferedList<PlayerForms>& Copy(const BufferedList<PlayerForms>& from);
    static void AssertInitialized(bool /*initialized*/, const void* /*object*/) {}

    // A new, unparented copy of the panel template "GUI/" + T's class name (or + `name`) and
    // its T. A missing template, or one without a T, is a programming mistake and throws.
    template <class T> static T* RequestGUI() { return RequestGUI<T>(T::TypeName); }
    template <class T> static T* RequestGUI(std::string_view name) {
        Engine::SceneObject* object = InstantiateGUI(name);
        T* component = object->GetComponent<T>();
        if (component == nullptr) ThrowMissing(name);
        return component;
    }

private:
    static Engine::SceneObject* InstantiateGUI(std::string_view name);
    [[noreturn]] static void ThrowMissing(std::string_view name);
};

// The physics layer of platform surfaces.
struct Layers {
    static constexpr int PLATFORM_LAYER = 9;
    static constexpr int PLATFORM_LAYERMASK = 1 << PLATFORM_LAYER;
};

} // namespace Quabb
