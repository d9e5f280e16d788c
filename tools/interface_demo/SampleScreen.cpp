/*
 * Builds a demo screen out of nested rectangles and paints its two pictures in code. Build first
 * installs the picture maker and the event system, then fetches the canvas and creates objects,
 * mostly through helpers that place a child by its lower left corner. The ranking is wired up in
 * sequence: a template row, a pool built from it, a fill callback, then the elements. The pointers
 * gathered in the returned SampleScreen let Animate move the timer and the marker later.
 */
#include "SampleScreen.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Texture.h"
#include "Engine/ui/ClipRect.h"
#include "Engine/ui/Image.h"
#include "ExternalShared/media/atlas/AtlasNodeAsyncLoader.h"
#include "ExternalShared/media/atlas/IAtlasPicture.h"
#include "ExternalShared/ui/CanvasService.h"
#include "ExternalShared/ui/image/PictureSource.h"
#include "ExternalShared/ui/input/SharedEventSystem.h"
#include "ExternalShared/ui/input/UIRaycastReceiver.h"
#include "ExternalShared/ui/scroll/ScrollRectElementBasePool.h"
#include "ExternalShared/ui/widgets/ButtonAnimator.h"

#include <cmath>
#include <memory>
#include <string>

namespace InterfaceDemo {

namespace {

using Engine::Color;
using Engine::RectangleTransform;
using Engine::SceneObject;

// A picture drawn by a function of (u, v) in 0..1.
class DrawnPicture : public Vexo::IAtlasPicture {
public:
    using Paint = Engine::Color32 (*)(float u, float v);
    DrawnPicture(std::string key, int size, Paint paint) : key_(std::move(key)), size_(size), paint_(paint) {}
    const std::string& Key() const override { return key_; }
    bool TextureRect(Engine::Rect& out) const override {
        out = {0.0f, 0.0f, static_cast<float>(size_), static_cast<float>(size_)};
        return true;
    }
    // The texture is painted on the first request and kept, so later requests to the same object
    // reuse it. The loader is notified before this method returns, even on that first load.
    void LoadTextureAsync(std::shared_ptr<Vexo::AtlasNodeAsyncLoader> loader) const override {
        if (!texture_) {
            texture_ = Engine::Texture::Create(size_, size_, key_);
            // Colours are sampled at pixel centres: with size 128, pixel 0 gives u = 0.5 / 128,
            // about 0.004, and pixel 127 about 0.996, so both edges are treated alike.
            for (int y = 0; y < size_; ++y)
                for (int x = 0; x < size_; ++x)
                    texture_->SetPixel32(x, y, paint_((x + 0.5f) / size_, (y + 0.5f) / size_));
            texture_->Apply();
        }
        loader->OnVexoAsyncRequestFinished(texture_.Get());
    }

private:
    std::string key_;
    int size_;
    Paint paint_;
    // Empty until the first load; mutable because LoadTextureAsync is const.
    mutable Engine::Ref<Engine::Texture> texture_;
};

// Clamping comes before the narrowing, so a value above 1 or below 0 can't wrap round in eight
// bits. 0.5 gives 127.5, which lround takes to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The runner: a round green body with an eye, on a sunny disc.
Engine::Color32 Runner(float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    // Ending at 0.48 instead of 0.5 leaves a transparent margin, about 2.5 pixels at size 128.
    if (r > 0.48f) return {0, 0, 0, 0};
    const float ex = u - 0.62f, ey = v - 0.62f;
    // Squared distances save the root: 0.006 is a radius of about 0.077 and 0.016 one of about
    // 0.126. The smaller circle must be tested first, since it lies inside the larger one.
    if (ex * ex + ey * ey < 0.006f) return {30, 30, 40, 255};
    if (ex * ex + ey * ey < 0.016f) return {250, 250, 250, 255};
    // Falls from 1 at the centre to 0.76 at the rim, where r is 0.48.
    const float shade = 1.0f - 0.5f * r;
    return {Byte(0.25f * shade), Byte(0.8f * shade), Byte(0.35f * shade), 255};
}

// The timer: an amber disc with a lighter rim.
Engine::Color32 Dial(float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r > 0.48f) return {0, 0, 0, 0};
    if (r > 0.40f) return {255, 226, 140, 255};
    return {245, 170, 40, 255};
}

// With both anchors and the pivot at lower left corners, x and y are the offset from the parent's
// corner to the child's. As the anchors share one point, the size delta is the size itself,
// whatever the parent measures.
RectangleTransform* Box(Engine::Transform& parent, float x, float y, float w, float h, const std::string& name) {
    SceneObject* object = SceneObject::Create(name, parent, Engine::TransformKind::Rect);
    RectangleTransform* rect = object->GetRectangleTransform();
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    rect->SetSizeDelta({w, h});
    rect->SetAnchoredPosition({x, y});
    return rect;
}

Engine::Image* Fill(Engine::Transform& parent, float x, float y, float w, float h, Color color, const std::string& name) {
    Engine::Image* image = Box(parent, x, y, w, h, name)->Owner().AddComponent<Engine::Image>();
    image->SetColor(color);
    return image;
}

Engine::Label* Text(Engine::Transform& parent, float x, float y, float w, float h, const std::string& text, int size,
                    Engine::TextAlign align, Color color = Color::White()) {
    Engine::Label* label = Box(parent, x, y, w, h, "Text")->Owner().AddComponent<Engine::Label>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(align);
    label->SetColor(color);
    // A label often lies over a button or a row, and it must not take the pointer from what is
    // beneath it.
    label->SetRaycastTarget(false);
    return label;
}

// One row of the ranking.
class RankRow : public Vexo::UI::ScrollRectElement {
public:
    Engine::Ref<Engine::Label> label;
    Engine::Ref<Engine::Image> back;

protected:
    // A copied row points at its own label and background.
    void RemapReferences(const Engine::CloneMap& map) override {
        Vexo::UI::ScrollRectElement::RemapReferences(map);
        // Without these two lines, filling a copied row would write to the template's label and
        // background.
        label = map.Remap(label.Get());
        back = map.Remap(back.Get());
    }
};

class RankPool : public Vexo::UI::ScrollRectElementBasePool<RankRow> {};

} // namespace

SampleScreen SampleScreen::Build() {
    // Installed ahead of the textureObj calls below, which name these two GUIDs; another GUID
    // yields a null picture. Each call makes a new picture object with its own texture.
    Vexo::UI::PictureSource::SetMaker([](const Vexo::VexoBundleObject& object) -> Vexo::AtlasPicture {
        if (object.GUID() == "demo-runner")
            return std::make_shared<DrawnPicture>(object.Key(), 128, &Runner);
        if (object.GUID() == "demo-dial") return std::make_shared<DrawnPicture>(object.Key(), 96, &Dial);
        return nullptr;
    });
    Vexo::UI::SharedEventSystem::Initilize();
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000);
    SampleScreen s;
    Engine::Transform& root = canvas->GetTransform();
    Fill(root, 0, 0, 1366, 768, Color{0.12f, 0.16f, 0.28f, 1.0f}, "Backdrop");

    // The panel, scaled in from its centre.
    RectangleTransform* panelRect = Box(root, 103, 84, 700, 600, "Panel");
    // Kept inactive while components and children are added; it is switched on at the end of
    // Build, just before show().
    panelRect->Owner().SetActive(false);
    s.panel = panelRect->Owner().AddComponent<Vexo::UI::HerpElement>();
    s.panel->setDirection(Vexo::UI::HerpElement::Direction::Scale);
    s.panel->Duration = 0.35f;
    // Box placed the panel by its corner. Moving the pivot to the middle changes what the position
    // refers to, so it is set again as the centre: 103 + 700 / 2 = 453 and 84 + 600 / 2 = 384.
    panelRect->SetPivot({0.5f, 0.5f});
    panelRect->SetAnchoredPosition({103 + 350, 84 + 300});
    // Children are still measured from the panel's lower left corner, so the centre pivot doesn't
    // shift them. The header, 80 high at y = 520, ends exactly at the top edge, 600.
    Engine::Transform& panel = panelRect->GetTransform();
    Fill(panel, 0, 0, 700, 600, Color{0.95f, 0.93f, 0.86f, 1.0f}, "PanelBack");
    Fill(panel, 0, 520, 700, 80, Color{0.2f, 0.45f, 0.75f, 1.0f}, "Header");
    s.title = Text(panel, 24, 520, 652, 80, "Quabb <color=#ffd040>runs</color> on", 40, Engine::TextAlign::MiddleLeft);
    s.title->SetRichText(true);

    s.picture = Box(panel, 40, 250, 240, 240, "Runner")->Owner().AddComponent<Vexo::UI::RuntimeImage>();
    s.picture->textureObj(Vexo::VexoBundleObject("demo-runner"));
    Text(panel, 300, 380, 380, 100, "Pick the form the next platform needs while you fly.", 24,
         Engine::TextAlign::UpperLeft, Color{0.2f, 0.2f, 0.25f, 1.0f})
        ->SetWrap(true);

    s.timer = Box(panel, 320, 250, 110, 110, "Timer")->Owner().AddComponent<Vexo::UI::RuntimeImage>();
    s.timer->textureObj(Vexo::VexoBundleObject("demo-dial"));
    // The filled type is what lets Animate show only a part of the dial through fillAmount.
    s.timer->type(Vexo::UI::RuntimeImageMesh::Filled);
    s.timer->fillMethod(Vexo::UI::RuntimeImageMesh::Radial360);
    s.timer->fillOrigin(2);

    // The progress bar with its marker.
    Engine::Image* bar = Fill(panel, 40, 190, 620, 16, Color{0.75f, 0.72f, 0.65f, 1.0f}, "Bar");
    // A child of the bar, so it moves in the bar's coordinates. It is 32 high on a bar of 16 and
    // lowered by 8, which makes it stick out by 8 above and below; the pivot set next makes x
    // refer to its middle.
    RectangleTransform* marker = Box(bar->GetTransform(), 0, -8, 24, 32, "Marker");
    marker->SetPivot({0.5f, 0.0f});
    marker->Owner().AddComponent<Engine::Image>()->SetColor(Color{0.9f, 0.3f, 0.2f, 1.0f});
    s.progress = marker->Owner().AddComponent<Vexo::UI::ProgressBar>();

    // The Play button.
    Engine::Image* button = Fill(panel, 230, 40, 240, 90, Color{0.22f, 0.68f, 0.32f, 1.0f}, "Play");
    button->Owner().AddComponent<Vexo::UI::UIRaycastReceiver>();
    s.play = button->Owner().AddComponent<Engine::PushButton>();
    s.play->SetTargetVisual(button);
    button->Owner().AddComponent<Vexo::UI::ButtonAnimator>();
    s.playLabel = Text(button->GetTransform(), 0, 0, 240, 90, "Play", 40, Engine::TextAlign::MiddleCenter);

    // The ranking: 1000 rows of 60 in a list 600 high. Scrolled by part of a row it shows
    // eleven at once.
    constexpr int kListHeight = 600, kRowHeight = 60;
    // Ten rows fit exactly. Scrolled by 30, the list shows half a row at the top, nine whole ones
    // and half a row at the bottom, hence the extra view.
    constexpr int kRowViews = kListHeight / kRowHeight + 1;
    RectangleTransform* listRect = Box(root, 843, 84, 420, kListHeight, "Ranking");
    Fill(listRect->GetTransform(), 0, 0, 420, kListHeight, Color{0.08f, 0.1f, 0.18f, 1.0f}, "ListBack")
        ->Owner()
        .AddComponent<Vexo::UI::UIRaycastReceiver>();
    // Rows scrolled past the ends are cut at the list's edges.
    listRect->Owner().AddComponent<Engine::ClipRect>();
    s.ranking = listRect->Owner().AddComponent<Vexo::UI::OptimizedVerticalScrollRect>();
    s.ranking->SetHorizontal(false);
    SceneObject* content = SceneObject::Create("Content", listRect->GetTransform(), Engine::TransformKind::Rect);
    RectangleTransform* contentRect = content->GetRectangleTransform();
    // Anchored along the list's top edge, the content takes the full width with a width delta of 0
    // and extends downwards from its top pivot. Its height is 0 for now, before any element is
    // added.
    contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetSizeDelta({0.0f, 0.0f});
    contentRect->SetAnchoredPosition({0.0f, 0.0f});
    s.ranking->SetContent(contentRect);
    SceneObject* poolObject = SceneObject::Create("Rows", content->GetTransform(), Engine::TransformKind::Rect);
    // Anchors at opposite corners with a zero size delta make the pool cover the content and
    // follow its size.
    poolObject->GetRectangleTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    poolObject->GetRectangleTransform()->SetPivot({0.5f, 1.0f});
    poolObject->GetRectangleTransform()->SetSizeDelta({0.0f, 0.0f});
    poolObject->GetRectangleTransform()->SetAnchoredPosition({0.0f, 0.0f});
    SceneObject* rowObject = SceneObject::Create("Row", poolObject->GetTransform(), Engine::TransformKind::Rect);
    RectangleTransform* rowRect = rowObject->GetRectangleTransform();
    // The row also takes its parent's full width and hangs from the top; only the height of 60 is
    // its own.
    rowRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rowRect->SetPivot({0.5f, 1.0f});
    rowRect->SetSizeDelta({0.0f, static_cast<float>(kRowHeight)});
    rowRect->SetAnchoredPosition({0.0f, 0.0f});
    RankRow* row = rowObject->AddComponent<RankRow>();
    // Leaves 6 free at each side (6 + 408 + 6 = 420) and 4 above and below (4 + 52 + 4 = 60), so
    // neighbouring rows are 8 apart.
    row->back = Fill(rowObject->GetTransform(), 6, 4, 408, 52, Color{0.2f, 0.26f, 0.42f, 1.0f}, "RowBack");
    row->label = Text(rowObject->GetTransform(), 20, 4, 380, 52, "", 26, Engine::TextAlign::MiddleLeft);
    RankPool* pool = poolObject->AddComponent<RankPool>();
    // The template is complete, with its label and background, before Build is asked for the row
    // views.
    pool->Prefab = row;
    pool->Build(kRowViews);
    // Views are reused for other elements, so each call sets both the text and the colour; a value
    // left alone would linger from the row shown before.
    pool->Fill = [](Vexo::UI::ScrollRectItem& item, RankRow& view) {
        // Elements must hold an int, as any_cast throws for another type. They are counted from 0:
        // element 0 becomes rank 1 with 100000 - 37 = 99963 m and, being odd, the lighter colour.
        const int rank = std::any_cast<int>(item.item) + 1;
        if (Engine::Label* label = view.label.Get())
            label->SetText(std::to_string(rank) + ".  Runner " + std::to_string(rank) + "   " +
                           std::to_string(100000 - rank * 37) + " m");
        if (Engine::Image* back = view.back.Get())
            back->SetColor(rank % 2 == 0 ? Color{0.2f, 0.26f, 0.42f, 1.0f} : Color{0.25f, 0.32f, 0.5f, 1.0f});
    };
    s.ranking->Setup();
    s.ranking->pools.push_back(pool);
    // An element is just its index; the text is made when a view is filled, so 1000 elements need
    // no 1000 labels. The pool is registered before the first one is added, and Finish follows the
    // last.
    for (int i = 0; i < 1000; ++i) s.ranking->AddElement(i, 0);
    s.ranking->Finish();

    panelRect->Owner().SetActive(true);
    s.panel->show();
    s.Animate(0.4f);
    return s;
}

// The two run in opposite directions: at t = 0.4 the timer is 0.6 full and the marker stands at
// 0.4. A null pointer is skipped, so a SampleScreen that was never built can be animated without
// effect. The range of t isn't checked here.
void SampleScreen::Animate(float t) {
    if (timer) timer->fillAmount(1.0f - t);
    if (progress) progress->Percentage(t);
}

} // namespace InterfaceDemo
