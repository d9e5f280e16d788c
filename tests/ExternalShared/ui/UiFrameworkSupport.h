#pragma once

// Shared by the interface framework's tests: a fresh runtime with a screen, a provided canvas,
// boxes under it, and scripted touches.

#include "ExternalShared/runtime/RuntimeTestSupport.h"

#include "Engine/input/Input.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Drawing.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/Interface.h"
#include "Engine/ui/TouchScript.h"
#include "ExternalShared/ui/OverlayCanvas.h"

#include <string>

namespace UiFrameworkTests {

class UiFrameworkTest : public RuntimeTests::FreshRuntimeTest {
protected:
    void SetUp() override {
        RuntimeTests::FreshRuntimeTest::SetUp();
        host->Draw().SetScreenSize(1366, 768);
    }

    // A child of `parent` covering [x, x + w) x [y, y + h) of a full-size parent (anchored
    // and pivoted at the bottom-left).
    Engine::RectangleTransform* Box(Engine::Transform& parent, float x, float y, float w, float h,
                                    const std::string& name = "Box") {
        Engine::SceneObject* object = Engine::SceneObject::Create(name, parent, Engine::TransformKind::Rect);
        Engine::RectangleTransform* rect = object->GetRectangleTransform();
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetPivot({0.0f, 0.0f});
        rect->SetSizeDelta({w, h});
        rect->SetAnchoredPosition({x, y});
        return rect;
    }
    Engine::Image* ImageBox(Engine::Transform& parent, float x, float y, float w, float h,
                            Engine::Color color = Engine::Color::White(), const std::string& name = "Image") {
        Engine::Image* image = Box(parent, x, y, w, h, name)->Owner().AddComponent<Engine::Image>();
        image->SetColor(color);
        return image;
    }
    void Frame(float seconds = 1.0f / 60.0f) { host->Step(seconds); }
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) host->Step(seconds);
    }

    Engine::TouchScript touches;
};

} // namespace UiFrameworkTests
