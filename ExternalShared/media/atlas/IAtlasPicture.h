#pragma once

#include "Engine/core/Rect.h"

#include <memory>
#include <string>

namespace Vexo {

class AtlasNodeAsyncLoader;

// A picture the runtime atlas can pack: the content bundle's references plug in through this.
// The atlas reads the key (equal pictures, equal keys), the sprite's texture rectangle (the
// stored pixels) and asks for the texture asynchronously.
class IAtlasPicture {
public:
    virtual ~IAtlasPicture() = default;

    virtual const std::string& Key() const = 0;
    // False for an invalid reference or a picture without sprite data.
    virtual bool TextureRect(Engine::Rect& out) const = 0;
    // The loader is told exactly once, with the texture or none, now or on a later frame.
    virtual void LoadTextureAsync(std::shared_ptr<AtlasNodeAsyncLoader> loader) const = 0;
};

using AtlasPicture = std::shared_ptr<const IAtlasPicture>;

} // namespace Vexo
