#pragma once

#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/media/atlas/IAtlasPicture.h"

#include <memory>

namespace Vexo {

// A content-bundle picture as the runtime atlas sees it: the reference's key, its sprite's
// texture rectangle, and its texture loaded through the bundle's cached asynchronous loads.
class BundleAtlasPicture : public IAtlasPicture {
public:
    explicit BundleAtlasPicture(VexoBundleObject object) : object_(std::move(object)) {}

    // None for an invalid reference (so the atlas answers it as missing without a lookup).
    static AtlasPicture For(const VexoBundleObject* object);

    const std::string& Key() const override { return object_.Key(); }
    bool TextureRect(Engine::Rect& out) const override;
    void LoadTextureAsync(std::shared_ptr<AtlasNodeAsyncLoader> loader) const override;

    const VexoBundleObject& Object() const { return object_; }

private:
    VexoBundleObject object_;
};

} // namespace Vexo
