#include "Scripts/app/LoadingGUIInternal.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/platform/MemoryPolicy.h"
#include "Engine/scenes/Scenes.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "ExternalShared/runtime/routines/EnumeratorExtension.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/app/LoadingHandlerGenerated.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/ScreenParts.h"

namespace Quabb {

namespace {

// A canvas over the whole screen holding one stretched dimming image, clear at first.
void BuildLoadingGUI(Engine::SceneObject& root) {
    Engine::RectangleTransform* rect = root.GetRectangleTransform();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* canvas = root.AddComponent<Engine::Surface>();
    canvas->SetMode(Engine::SurfaceMode::Overlay);
    canvas->SetSortOrder(LoadingGUIInternal::SortOrder);
    auto* panel = root.AddComponent<LoadingGUIInternal>();
    Vexo::UI::RuntimeImage* dim =
        UI::Parts::Cover(root.GetTransform(), "BackgroundDim", "Pictures/UI/LoadingDim.png");
    dim->SetAlpha(0.0f);
    panel->bgdim = dim;
}

} // namespace

void LoadingGUIInternal::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<LoadingGUIInternal>::RemapReferences(map);
    bgdim = map.Remap(bgdim);
}

void LoadingGUIInternal::RegisterTemplate() {
    Engine::Templates::Register(std::string(TemplatePath), &BuildLoadingGUI, Engine::TransformKind::Rect);
}

void LoadingGUIInternal::SetDimAlpha(float alpha) {
    if (Vexo::UI::RuntimeImage* dim = bgdim.Get()) dim->SetAlpha(alpha);
}

Engine::Routine LoadingGUIInternal::Fade(bool in) {
    // Unscaled time: a change may start while the game is paused at time scale 0 (the pause
    // panel's exit), and the driver resets the scale only after the fade-in. The scene change
    // runs this routine, not the panel, so a panel gone early only stops the drawing.
    Engine::Ref<Vexo::UI::RuntimeImage> dim = bgdim;
    co_await EnumeratorExtension::PeriodicActionUnscaledEnumerator(FadeDuration, [dim, in](float t) {
        if (Vexo::UI::RuntimeImage* image = dim.Get()) image->SetAlpha(in ? t : 1.0f - t);
    });
}

Engine::Routine LoadingGUIInternal::Initialize() {
    SetDimAlpha(0.0f);
    EventQueue::NotifyOnSceneLoadStarted();
    co_await Fade(true);
    PoolManagement::ObjectPool::ClearCache();
}

void LoadingGUIInternal::OnProgressChanged(float, const std::string&) {}

Engine::Routine LoadingGUIInternal::OnFinish() {
    EventQueue::NotifyOnAfterSceneChange(Engine::Scenes::Active().BuildIndex());
    MoveLeftoversToActiveScene();
    co_await Fade(false);
    // The scene left is gone by now: pictures packed or drawn only for it are let go.
    Vexo::RuntimeAtlas::ReleaseUnused();
    Vexo::VexoBundle::ReleaseUnheld();
    // From here on large blocks go back to the system when freed, so what the next scenes
    // load and let go does not stay resident.
    Engine::KeepLargeBlocksReturnable();
    EventQueue::NotifyOnSceneLoadFinished();
}

void LoadingGUIInternal::MoveLeftoversToActiveScene() {
    const Engine::Scene loading = Engine::Scenes::ByBuildIndex(LoadingHandlerGenerated::SCENE_LOADING);
    const Engine::Scene active = Engine::Scenes::Active();
    if (!loading.IsLoaded() || active == loading) return;
    std::vector<Engine::SceneObject*>& roots = LoadingHandler::RootObjectCache();
    loading.CollectRoots(roots);
    const Engine::SceneObject* own = &Owner();
    for (Engine::SceneObject* root : roots) {
        if (root != own) Engine::Scenes::MoveToScene(*root, active);
    }
}

} // namespace Quabb
