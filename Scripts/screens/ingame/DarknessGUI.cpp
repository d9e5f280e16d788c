/*
 * Supplies dark layers that fade in behind a panel and are reused through a pool. ShowAsParent
 * requests a layer, makes it a sibling of the panel and fades it up; Hide fades it down, and the
 * callback at the end of that fade deactivates the layer and pools it. Both fades share one token,
 * so starting either cancels the other.
 */
#include "Scripts/screens/ingame/DarknessGUI.h"

#include "Engine/core/Math.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/app/Common.h"
#include "Scripts/screens/PanelPool.h"
#include "Scripts/screens/ingame/RequestDarkness.h"

namespace Quabb::UI {

using CallbackManagement::CallbackManager;

namespace {
std::vector<Engine::Ref<DarknessGUI>>& Pool() {
    return FrameworkStatics::StateOf<DarknessGUI, std::vector<Engine::Ref<DarknessGUI>>>();
}
} // namespace

int DarknessGUI::PoolSize() { return static_cast<int>(Pool().size()); }

void DarknessGUI::Initialize() {
    // Request and both fades call this, so the image is looked up once, by whichever comes first.
    if (isInitialized) return;
    isInitialized = true;
    image_ = Owner().GetComponent<Vexo::UI::RuntimeImage>();
}

DarknessGUI* DarknessGUI::Request() {
    if (DarknessGUI* pooled = TakeFromPool(Pool())) return pooled;
    DarknessGUI* layer = Common::RequestGUI<DarknessGUI>();
    layer->Initialize();
    return layer;
}

DarknessGUI* DarknessGUI::ShowAsParent(Engine::Component& control) {
    DarknessGUI* layer = Request();
    Reparent(layer->GetTransform(), control.GetTransform());
    layer->FadeUp();
    return layer;
}

void DarknessGUI::Reparent(Engine::Transform& darkness, Engine::Transform& parent) {
    darkness.SetParent(parent.Parent(), false);
    const int index = parent.SiblingIndex();
    darkness.SetSiblingIndex(index <= 0 ? 0 : index - 1);
}

void DarknessGUI::Reparent(RequestDarkness& prev, RequestDarkness& next) {
    next.Darkness(prev.Darkness());
    // Emptying prev leaves next as the layer's single holder. If prev had none, next ends up with
    // null and nothing is moved.
    prev.Darkness(nullptr);
    if (DarknessGUI* layer = next.Darkness()) Reparent(layer->GetTransform(), next.GetTransform());
}

void DarknessGUI::Hide(DarknessGUI* darkness) {
    if (darkness != nullptr) darkness->FadeDown();
}

void DarknessGUI::FadeUp() {
    Initialize();
    FadeBackgroundToken.Cancel();
    FadeBackgroundToken =
        CallbackManager::PeriodicCallbackPersistent(this, MID_FADE_BACKGROUND, FADE_DURATION, true);
}

void DarknessGUI::FadeDown() {
    Initialize();
    FadeBackgroundToken.Cancel();
    // The end id goes along with the inverse job, since its callback is what returns the layer to
    // the pool.
    FadeBackgroundToken = CallbackManager::PeriodicCallbackInversePersistent(
        this, MID_FADE_BACKGROUND, MID_FADE_DOWN_BACKGROUND_END, FADE_DURATION, true);
}

void DarknessGUI::OnCallback(int methodID, float time) {
    if (callbackDisabled) {
        FadeBackgroundToken.Cancel();
        return;
    }
    // Both fades land here: time 0.5 gives alpha 0.3, and the inverse job runs the same range
    // backwards.
    if (methodID == MID_FADE_BACKGROUND) {
        if (Vexo::UI::RuntimeImage* image = image_.Get())
            image->SetAlpha(Engine::Math::Lerp(FADE_START_ALPHA, FADE_END_ALPHA, time));
        return;
    }
    Owner().SetActive(false);
    Pool().emplace_back(this);
}

void DarknessGUI::OnDisable() { FadeBackgroundToken.Cancel(); }

// Keeps a late end callback from pooling a destroyed layer.
void DarknessGUI::OnDestroy() { callbackDisabled = true; }

} // namespace Quabb::UI
