/*
 * Gives a panel its reference size and an even scale, using the formula shared with
 * OptimizedCanvasScaler.
 */
#include "ExternalShared/ui/WorldSpaceCanvasScaler.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Drawing.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"

namespace Vexo::UI {

void WorldSpaceCanvasScaler::HandleScaleWithScreenSize() {
    const Engine::Drawing& drawing = GetHost().Draw();
    // With the default 800 by 600 and match 0, a 1600-pixel-wide screen gives a scale of 2,
    // whatever its height.
    const float scale = OptimizedCanvasScaler::ScaleFor(
        {static_cast<float>(drawing.ScreenWidth()), static_cast<float>(drawing.ScreenHeight())},
        m_ReferenceResolution, m_MatchWidthOrHeight);
    // An object without a rectangle still gets the scale.
    if (Engine::RectangleTransform* rect = Owner().GetRectangleTransform()) rect->SetSizeDelta(m_ReferenceResolution);
    GetTransform().SetLocalScale({scale, scale, scale});
}

} // namespace Vexo::UI
