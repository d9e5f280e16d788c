/*
 * Times a whole interface frame twice over the same screen, once with every image and label marked
 * dirty before each step and once with nothing changed, so the gap between the two results is the
 * cost of rebuilding. Both runs get their screen from Build, which makes the host before any
 * object and takes one step before handing the screen over. The lists hold plain pointers used to
 * mark the graphics, so the host must stay alive as long as they are used.
 */
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Drawing.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/Interface.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/Surface.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A 1366 x 768 screen of 200 graphics: 150 panels of 80 x 40 and 50 short labels on them, as a
// busy menu has.
struct Screen {
    std::unique_ptr<Engine::Host> host;
    std::vector<Engine::Image*> images;
    std::vector<Engine::Label*> labels;
};

Screen Build() {
    Engine::Log::SetStandardOutput(false);
    Screen s;
    s.host = std::make_unique<Engine::Host>();
    s.host->Draw().SetScreenSize(1366, 768);
    Engine::SceneObject* root = Engine::SceneObject::Create("Surface", Engine::TransformKind::Rect);
    root->AddComponent<Engine::Surface>();
    for (int i = 0; i < 150; ++i) {
        Engine::SceneObject* object =
            Engine::SceneObject::Create("Panel", root->GetTransform(), Engine::TransformKind::Rect);
        Engine::RectangleTransform* rect = object->GetRectangleTransform();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({80, 40});
        // Fifteen columns 90 apart and ten rows 75 apart keep the panels from touching. The last,
        // i = 149, lands at (1270, 685) and ends at (1350, 725), still inside the screen.
        rect->SetAnchoredPosition(
            {static_cast<float>((i % 15) * 90 + 10), static_cast<float>((i / 15) * 75 + 10)});
        Engine::Image* image = object->AddComponent<Engine::Image>();
        image->SetColor({0.2f + 0.004f * static_cast<float>(i), 0.4f, 0.6f, 0.9f});
        s.images.push_back(image);
        if (i % 3 == 0) {
            Engine::SceneObject* text =
                Engine::SceneObject::Create("Text", object->GetTransform(), Engine::TransformKind::Rect);
            // Anchors on opposite corners with no extra size stretch the text over its whole
            // panel.
            text->GetRectangleTransform()->SetAnchors({0, 0}, {1, 1});
            text->GetRectangleTransform()->SetSizeDelta({0, 0});
            Engine::Label* label = text->AddComponent<Engine::Label>();
            label->SetText("Item " + std::to_string(i));
            label->SetFontSize(16);
            label->SetAlignment(Engine::TextAlign::MiddleCenter);
            s.labels.push_back(label);
        }
    }
    // The first step happens here, so neither benchmark times a screen that has never been
    // stepped.
    s.host->Step(1.0f / 60.0f);
    return s;
}

// Every graphic rebuilt, then one frame drawn.
void BM_RebuildAndDraw200Graphics(benchmark::State& state) {
    Screen s = Build();
    for (auto _ : state) {
        // Marked again in each iteration; marked once, later iterations would measure the
        // unchanged screen.
        for (Engine::Image* image : s.images)
            image->SetVerticesDirty();
        for (Engine::Label* label : s.labels)
            label->SetVerticesDirty();
        s.host->Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_RebuildAndDraw200Graphics)->Unit(benchmark::kMillisecond);

// The same screen with nothing changed: the steady frame.
void BM_Draw200Graphics(benchmark::State& state) {
    Screen s = Build();
    for (auto _ : state)
        s.host->Step(1.0f / 60.0f);
}
BENCHMARK(BM_Draw200Graphics)->Unit(benchmark::kMillisecond);

} // namespace
