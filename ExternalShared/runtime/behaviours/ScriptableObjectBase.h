#pragma once

#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Settings assets of the resources by type, or new empty ones when the resources have none.
// T declares its simple class name as `static constexpr std::string_view TypeName`.
class ScriptableObjectHelper {
public:
    // An empty `name` means T's class name. The asset in the resources, else a new empty T
    // (kept by the helper, not added to the resources).
    template <class T>
    static T* CreateOrLoadInstance(std::string_view name) {
        const std::string key = KeyOf<T>(name);
        if (Engine::Resources::HasSettings<T>(key)) return &Engine::Resources::LoadSettings<T>(key);
        auto created = std::make_shared<T>();
        T* result = created.get();
        Created().push_back(std::move(created));
        return result;
    }
    template <class T>
    static bool TarvoObjectExists(std::string_view name) {
        return Engine::Resources::HasSettings<T>(KeyOf<T>(name));
    }

private:
    template <class T>
    static std::string KeyOf(std::string_view name) {
        static_assert(requires { T::TypeName; }, "a settings class declares static constexpr std::string_view TypeName");
        return std::string(name.empty() ? std::string_view(T::TypeName) : name);
    }
    // The assets made here live as long as the game.
    static std::vector<std::shared_ptr<void>>& Created() {
        return FrameworkStatics::StateOf<ScriptableObjectHelper, std::vector<std::shared_ptr<void>>>();
    }
};

// The base of settings assets: the asset of T is loaded (or made empty) once, on first access.
template <class T>
class ScriptableObjectBase {
public:
    static T& Instance() {
        Loaded& loaded = State();
        if (!loaded.hasInstance) {
            loaded.hasInstance = true;
            loaded.instance = ScriptableObjectHelper::CreateOrLoadInstance<T>("");
        }
        return *loaded.instance;
    }
    // Replaces the stored asset; the first access still loads when none happened yet.
    static void SetInstance(T* value) { State().instance = value; }
    static bool TarvoObjectExists() { return ScriptableObjectHelper::TarvoObjectExists<T>(""); }
    static void Preload() {
        if (!State().hasInstance) Instance();
    }

private:
    // Loaded once per game.
    struct Loaded {
        bool hasInstance = false;
        T* instance = nullptr;
    };
    static Loaded& State() { return FrameworkStatics::StateOf<ScriptableObjectBase, Loaded>(); }
};
