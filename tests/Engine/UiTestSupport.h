#pragma once

// Shared by the interface tests: a fresh host with a small screen, an overlay surface over it,
// and helpers that hang rect-transform children with visuals under it.

#include "Engine/RenderTestSupport.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/ui/EventRouter.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/InputModuleBase.h"
#include "Engine/ui/Interface.h"
#include "Engine/ui/Raycaster.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/TouchScript.h"

#include <string>

namespace UiTests {

using Engine::RectangleTransform;
using Engine::SceneObject;
using Engine::Vector2;

class UiTest : public RenderTests::RenderTest {
protected:
    // An overlay surface over a width x height screen with a visual raycaster; reference
    // pixels are screen pixels (scale 1).
    Engine::Surface* MakeSurface(int width = 200, int height = 100, int order = 0,
                                 const std::string& name = "Surface") {
        host->Draw().SetScreenSize(width, height);
        SceneObject* object = SceneObject::Create(name, Engine::TransformKind::Rect);
        Engine::Surface* surface = object->AddComponent<Engine::Surface>();
        surface->SetSortOrder(order);
        object->AddComponent<Engine::VisualRaycaster>();
        host->Ui().Rebuild(); // takes its place on the screen
        return surface;
    }

    // A child rect of `parent` with the pixel rectangle [x, x + w) x [y, y + h) of a full-screen
    // parent (anchors at the parent's bottom-left, pivot at the bottom-left).
    RectangleTransform* Box(Engine::Transform& parent, float x, float y, float w, float h,
                            const std::string& name = "Box") {
        SceneObject* object = SceneObject::Create(name, parent, Engine::TransformKind::Rect);
        RectangleTransform* rect = object->GetRectangleTransform();
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.0f});
        rect->SetSizeDelta({w, h});
        rect->SetAnchoredPosition({x, y});
        return rect;
    }

    Engine::Image* ImageBox(Engine::Transform& parent, float x, float y, float w, float h,
                            Engine::Color color, const std::string& name = "Image") {
        Engine::Image* image = Box(parent, x, y, w, h, name)->Owner().AddComponent<Engine::Image>();
        image->SetColor(color);
        return image;
    }

    // The event router with the standard touch module, as a scene would carry it.
    Engine::EventRouter* MakeRouter() {
        SceneObject* object = SceneObject::Create("Events");
        Engine::EventRouter* router = object->AddComponent<Engine::EventRouter>();
        object->AddComponent<Engine::TouchInputModule>();
        return router;
    }

    Engine::TouchScript touches;
};

} // namespace UiTests
