/*
 * Feeds touches from VexoInput into the engine's touch module by overriding the count and the
 * getter. With the gizmo switch on, each press is also recorded and marked by a red disc, which is
 * built on first use. The last position and the marker live in state fetched through
 * FrameworkStatics, while the switch is a static member turned off by a registered reset.
 */
#include "ExternalShared/ui/input/SharedInputModule.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/ui/OverlayCanvas.h"
#include "ExternalShared/ui/input/VexoInput.h"

#include <cmath>

namespace Vexo::UI {

SharedInputModule::State& SharedInputModule::state() { return FrameworkStatics::StateOf<SharedInputModule, State>(); }

namespace {
// The switch is a plain member for developers to flip; each game starts with it off.
const bool g_gizmosOffPerGame =
    (FrameworkStatics::AddReset([] { SharedInputModule::drawClickGizmos = false; }), true);
} // namespace

Engine::Vector3 SharedInputModule::lastClickPos() { return state().lastClickPos; }

int SharedInputModule::TouchCount() const { return VexoInput::touchCount(); }

Engine::Touch SharedInputModule::GetTouch(int index) const { return VexoInput::GetTouch(index); }

void SharedInputModule::OnTouchPressed(Engine::PointerData& data) {
    // With the switch off nothing is recorded either, so lastClickPos keeps its earlier value.
    if (!drawClickGizmos) return;
    state().lastClickPos = {data.position.x, data.position.y, 0.0f};
    if (Engine::TextureImage* marker = clickImage()) marker->Owner().GetTransform().SetPosition(state().lastClickPos);
}

void SharedInputModule::DeactivateModule() {
    Engine::TouchInputModule::DeactivateModule();
    // Touches still down at this point must not become clicks when they lift. The lookup passes
    // false so as not to create pointer data, and touches that have none are skipped.
    for (int i = 0; i < VexoInput::touchCount(); ++i) {
        if (Engine::PointerData* data = GetPointerData(VexoInput::GetTouch(i).fingerId, false))
            data->eligibleForClick = false;
    }
}

Engine::TextureImage* SharedInputModule::clickImage() {
    State& s = state();
    // The marker is built again whenever the stored reference yields nothing.
    if (Engine::TextureImage* made = s.m_clickImage.Get()) return made;
    Engine::Surface* canvas = OverlayCanvas::Get(1100, true, false);
    Engine::SceneObject* object = Engine::SceneObject::Create("click", canvas->GetTransform(), Engine::TransformKind::Rect);
    object->GetRectangleTransform()->SetSizeDelta({static_cast<float>(kMarkerSize), static_cast<float>(kMarkerSize)});
    Engine::TextureImage* image = object->AddComponent<Engine::TextureImage>();
    Engine::Texture* texture = Engine::Texture::Create(kMarkerSize, kMarkerSize, "click");
    texture->Fill(Engine::Color32{0, 0, 0, 0});
    const int r = kMarkerSize / 2;
    const Engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // The disc reaches one pixel past the texture on its right and top rows; the texture
    // drops writes outside itself, so those are simply not drawn.
    for (int i = 0; i <= r; ++i) {
        // Half the disc's height at i columns from the centre, by Pythagoras and rounded up. With
        // r = 25, i = 20 gives sqrt(625 - 400) = 15, so columns 5 and 45 are filled from row 10 to
        // row 40; i = 25 gives 0, a single row.
        const int rows = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(r * r - i * i))));
        for (int j = 0; j <= rows; ++j) {
            // One quadrant is computed and mirrored into the other three; pixels on the axes are
            // simply written more than once.
            texture->SetPixel(r + i, r + j, red);
            texture->SetPixel(r - i, r + j, red);
            texture->SetPixel(r + i, r - j, red);
            texture->SetPixel(r - i, r - j, red);
        }
    }
    texture->Apply();
    image->SetTexture(texture);
    s.m_clickImage = image;
    return image;
}

} // namespace Vexo::UI
