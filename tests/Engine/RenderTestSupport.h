#pragma once

// Shared by the drawing tests: a fresh host whose screen is a tiny picture, an orthographic
// camera on which one world unit is one pixel, and sprites of one colour.

#include "Engine/HostTestSupport.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/Texture.h"

#include <string>

namespace RenderTests {

inline std::string Describe(Engine::Color32 c) {
    // Appended piece by piece: joining a literal to a temporary trips a false overlap warning
    // in optimised builds.
    std::string text = "(";
    for (int channel : {c.r, c.g, c.b, c.a}) {
        if (text.size() > 1) text += ", ";
        text += std::to_string(channel);
    }
    text += ")";
    return text;
}

class RenderTest : public HostTests::HostTest {
protected:
    static constexpr Engine::Color32 kBlack{0, 0, 0, 255};

    // The screen becomes width x height pixels and one camera looks at it, with world (0, 0)
    // at the bottom-left corner of the picture and one unit per pixel.
    Engine::Camera* MakeCamera(int width, int height, Engine::Color background = Engine::Color::Black()) {
        host->Draw().SetScreenSize(width, height);
        Engine::SceneObject* object = Engine::SceneObject::Create("Camera");
        object->GetTransform().SetPosition(
            {static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f, -10.0f});
        Engine::Camera* camera = object->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(static_cast<float>(height) / 2.0f);
        camera->SetBackgroundColor(background);
        camera->SetMain(true);
        return camera;
    }

    // A texture of one colour, point-sampled.
    Engine::Texture* Solid(Engine::Color32 color, int width = 1, int height = 1) {
        Engine::Texture* texture = Engine::Texture::Create(width, height);
        texture->Fill(color);
        texture->SetFilter(Engine::Sampling::Nearest);
        return texture;
    }

    // A sprite drawer covering the pixels [x, x + w) by [y, y + h) of the picture.
    Engine::SpriteDrawer* Rectangle(Engine::Texture* texture, float x, float y, float w, float h,
                                    const std::string& name = "Sprite") {
        Engine::Sprite* sprite = Engine::Sprite::Create(
            texture,
            {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
            {0.0f, 0.0f}, 1.0f);
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->GetTransform().SetPosition({x, y, 0.0f});
        object->GetTransform().SetLocalScale(
            {w / static_cast<float>(texture->Width()), h / static_cast<float>(texture->Height()), 1.0f});
        return object->AddComponent<Engine::SpriteDrawer>(sprite);
    }

    Engine::Color32 ScreenPixel(int x, int y) { return host->Draw().ScreenBuffer().GetPixel32(x, y); }
};

} // namespace RenderTests
