#pragma once

#include "Engine/core/Rect.h"
#include "ExternalShared/media/atlas/IAtlasPicture.h"

namespace Engine {
class Material;
}

namespace Vexo {

class AtlasNode;

// A user of the runtime atlas. The atlas holds its elements by Ref, so an element is an
// engine object (a component); one destroyed is skipped and dropped at the next repack.
class IRuntimeAtlasElement {
public:
    virtual ~IRuntimeAtlasElement() = default;

    // The picture lies at uvRect of the atlas texture (a missing picture: none, the full rect).
    virtual void OnImageLoaded(const AtlasPicture& requestedObj, Engine::Material* requestedMat,
                               Engine::Rect uvRect, bool alreadyLoaded) = 0;
    // The atlas was repacked; node is the picture's new place.
    virtual void OnRuntimeAtlasSizeChanged(const AtlasNode& node) = 0;
    // Forget the picture and ask again at the next rebuild (raised by the element itself).
    virtual void OnRuntimeAtlasReset() = 0;
    // Does the element still use this picture?
    virtual bool IsTextureValid(const AtlasPicture& textureObj, Engine::Material* mat) = 0;
    // The picture was dropped from the atlas.
    virtual void InValidate() = 0;
};

} // namespace Vexo
