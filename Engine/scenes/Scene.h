#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

// A value naming one loaded scene. It turns invalid once the scene is unloaded (or the host
// that loaded it is gone); an invalid scene answers "" / -1 / false / no roots.
class Scene {
public:
    Scene() = default;

    bool IsValid() const;
    bool IsLoaded() const;
    const std::string& Name() const;
    // The index in the build table; -1 for the kept-across-loads scene.
    int BuildIndex() const;
    std::size_t RootCount() const;
    // Clears `out`, then fills it with the root objects in order.
    void CollectRoots(std::vector<SceneObject*>& out) const;

    uint32_t Handle() const { return handle_; }

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    friend class SceneLoader;
    explicit Scene(uint32_t handle) : handle_(handle) {}
    uint32_t handle_ = 0;
};

} // namespace Engine
