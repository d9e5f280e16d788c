#pragma once

#include "Engine/objects/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Texture;
}

namespace Vexo {

class FastTexture2D;

// Told once when a fast-texture request has ended: `IsLoaded` with its texture, or not loaded
// and no texture when the picture could not be read.
class IFastTexture2DCallback {
public:
    virtual ~IFastTexture2DCallback() = default;
    virtual void OnFastTexture2DFinished(FastTexture2D& texture) = 0;
};

// The platform side of the loader, in this slot order.
class IFastTexture2DFactory {
public:
    virtual ~IFastTexture2DFactory() = default;
    virtual void CreateFastTexture2D(const std::string& path, int uuid) = 0;
    virtual void CreateFastTexture2D(const std::vector<std::uint8_t>& bytes, int uuid) = 0;
    virtual void CleanupFastTexture(FastTexture2D& entry) = 0;
};

// One request of the fast texture loader.
class FastTexture2D {
public:
    std::string Path;
    int UUID = 0;
    int Width = 0;
    int Height = 0;
    bool IsLoaded = false;
    // Set once the request has been answered, loaded or not; a second answer is ignored.
    bool Answered = false;
    std::uintptr_t GLTextureID = 0;
    Engine::Ref<Engine::Texture> NativeTexture;
    std::vector<std::uint8_t> Bytes;
    // The caller must outlive its request (the asset cache does).
    IFastTexture2DCallback* Caller = nullptr;

    // "path, number, handle".
    std::string ToString() const;
};

} // namespace Vexo
