#pragma once

#include "Engine/objects/Object.h"

#include <string>

namespace Engine {

class Drawing;

// A drawing resource (texture, material, mesh, sprite) owned by the drawing state of the host
// that made it. Handles to it are `Ref<T>`; `Destroy` releases it at the end of the frame and
// `DestroyNow` at once; a host that ends takes all of its resources with it.
class Asset : public Object {
public:
    ~Asset() override = default;
    void SetName(std::string name) { name_ = std::move(name); }

protected:
    Asset() = default;
    explicit Asset(std::string name) : Object(std::move(name)) {}
    Asset(const Asset&) = default;

    // The drawing state of the current host; throws when no host runs.
    static Drawing& CurrentDrawing();
};

} // namespace Engine
