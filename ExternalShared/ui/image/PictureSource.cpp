/*
 * Hands out the atlas picture for a bundle reference from the maker in framework state, or from
 * BundleAtlasPicture while that maker is empty, as after SetMaker(nullptr).
 */
#include "ExternalShared/ui/image/PictureSource.h"

#include "ExternalShared/media/atlas/BundleAtlasPicture.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Vexo::UI {

namespace {
PictureSource::Maker& CurrentMaker() { return FrameworkStatics::StateOf<PictureSource, PictureSource::Maker>(); }
} // namespace

AtlasPicture PictureSource::For(const VexoBundleObject& object) {
    if (const Maker& maker = CurrentMaker()) return maker(object);
    return BundleAtlasPicture::For(&object);
}

void PictureSource::SetMaker(Maker maker) { CurrentMaker() = std::move(maker); }

} // namespace Vexo::UI
