#pragma once

#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/media/atlas/IAtlasPicture.h"

#include <functional>

namespace Vexo::UI {

// Where runtime images get the atlas picture for a bundle reference: the bundle's own
// (`BundleAtlasPicture`) unless a maker is set (the interface demo and tests draw theirs).
class PictureSource {
public:
    using Maker = std::function<AtlasPicture(const VexoBundleObject&)>;
    static AtlasPicture For(const VexoBundleObject& object);
    static void SetMaker(Maker maker);
};

} // namespace Vexo::UI
