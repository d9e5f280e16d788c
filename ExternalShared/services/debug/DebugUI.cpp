/*
 * Builds an overlay of test buttons in code and shows or hides it as a whole. Initialize makes the
 * single DebugUI, whose Create sets up the root object with its surface, scaler and raycaster and
 * then has DebugUILayout::Button add each button beneath it. Show and Hide act on the root only,
 * and the buttons follow it. None of this is compiled unless QUABB_DEBUG_TOOLS is on.
 */
#include "ExternalShared/services/debug/DebugUI.h"

#if QUABB_DEBUG_TOOLS

#include "Engine/core/Log.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/scenes/Scenes.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "Engine/ui/Raycaster.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"

#include <memory>

namespace Debugging {

namespace {

struct State {
    std::unique_ptr<DebugUI> instance;
};

State& Held() { return FrameworkStatics::StateOf<DebugUI, State>(); }

} // namespace

// Null until Initialize has run, so callers must check before using Show or Hide.
DebugUI* DebugUI::Instance() { return Held().instance.get(); }

void DebugUI::Initialize() {
    State& state = Held();
    // Create has no guard of its own: run twice, it would build a second root and overwrite
    // MainGO. This check keeps it to one.
    if (state.instance) return;
    state.instance = std::make_unique<DebugUI>();
    state.instance->Create();
}

void DebugUI::Create() {
    Engine::SceneObject* root = Engine::SceneObject::Create("DebugUI", Engine::TransformKind::Rect);
    Engine::Scenes::KeepAcrossLoads(*root);
    MainGO = root;
    Engine::Surface* surface = root->AddComponent<Engine::Surface>();
    surface->SetMode(Engine::SurfaceMode::Overlay);
    surface->SetSortOrder(SortOrder);
    Canvas = surface;
    auto* scaler = root->AddComponent<Vexo::UI::OptimizedCanvasScaler>();
    scaler->setReferenceResolution({1366.0f, 768.0f});
    CanvasScaler = scaler;
    GraphicRaycaster = root->AddComponent<Engine::VisualRaycaster>();
    DebugUILayout::Button(root->GetTransform(), 200.0f, 50.0f, "Test",
                          [] { Engine::Log::Info("HelloWorld"); });
    DebugUILayout::Button(root->GetTransform(), 200.0f, 50.0f, "TestPther",
                          [] { Engine::Log::Info("HelloWorld"); });
}

void DebugUI::Show() {
    // When the reference gives no object, as before Create has run, the call does nothing.
    if (Engine::SceneObject* object = MainGO.Get()) object->SetActive(true);
}

void DebugUI::Hide() {
    if (Engine::SceneObject* object = MainGO.Get()) object->SetActive(false);
}

ButtonInfo DebugUILayout::Button(Engine::Transform& parent, float width, float height,
                                 const std::string& label, std::function<void()> onClick) {
    ButtonInfo info;
    Engine::SceneObject* button = Engine::SceneObject::Create("Button", Engine::TransformKind::Rect);
    info.ButtonObject = button;
    info.Button = button->AddComponent<Engine::PushButton>();
    Engine::Image* image = button->AddComponent<Engine::Image>();
    info.ButtonImage = image;
    Engine::RectangleTransform* rect = button->GetRectangleTransform();
    // Both anchors are the same point, so the button does not stretch with its parent and takes
    // its size from SetSizeDelta below. With the pivot in that corner too, it extends right and
    // down from there.
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect->SetPivot({0.0f, 1.0f});
    info.ButtonRectTransform = rect;

    Engine::SceneObject* textObject =
        Engine::SceneObject::Create("Text", button->GetTransform(), Engine::TransformKind::Rect);
    info.TextObject = textObject;
    Engine::RectangleTransform* textRect = textObject->GetRectangleTransform();
    // These anchors span the button from corner to corner with no offsets, so a 200 by 50 button
    // gets a 200 by 50 label area.
    textRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    textRect->SetOffsetMin({0.0f, 0.0f});
    textRect->SetOffsetMax({0.0f, 0.0f});
    info.TextRectTransform = textRect;
    Engine::Label* text = textObject->AddComponent<Engine::Label>();
    text->SetColor(Engine::Color::Black());
    text->SetBestFit(true);
    text->SetAlignment(Engine::TextAlign::MiddleCenter);
    // The label covers the whole button, so it must not catch the clicks meant for it.
    text->SetRaycastTarget(false);
    info.Text = text;

    button->SetActive(true);
    info.Parent = &parent;
    text->SetText(label);
    rect->SetSizeDelta({width, height});
    Engine::PushButton* push = info.Button.Get();
    push->RemoveAllClickListeners();
    push->AddClickListener(std::move(onClick));
    button->GetTransform().SetParent(&parent, false);
    return info;
}

void DebugUILayout::ReleaseButton(ButtonInfo& info) {
    // Only hides the button: the object, its listener and the references in `info` remain.
    if (Engine::SceneObject* object = info.ButtonObject.Get()) object->SetActive(false);
}

} // namespace Debugging

#endif
