#pragma once

#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/media/atlas/IAtlasPicture.h"

#include <functional>

namespace Vexo::UI {

// A content-bundle picture as the runtime atlas sees it: keyed by GUID and file id, sized by
// its manifest sprite entry, loaded from the bundle.
class BundlePicture : public IAtlasPicture {
public:
    explicit BundlePicture(VexoBundleObject object) : object_(std::move(object)) {}

    const std::string& Key() const override { return object_.Key(); }
    bool TextureRect(Engine::Rect& out) const override;
    void LoadTextureAsync(std::shared_ptr<AtlasNodeAsyncLoader> loader) const override;

    const VexoBundleObject& Object() const { return object_; }

    // How a reference becomes an atlas picture; replaceable (tests give pictures of their own).
    using Maker = std::function<AtlasPicture(const VexoBundleObject&)>;
    static AtlasPicture For(const VexoBundleObject& object);
    static void SetMaker(Maker maker);

private:
    VexoBundleObject object_;
};

} // namespace Vexo::UI
