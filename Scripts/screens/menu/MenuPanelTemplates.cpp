/*
 * Builds the options panel, the endless panel and the tab header as object trees in code, and
 * registers each builder under a template name. Small helpers make the recurring pieces, such as
 * windows, buttons, choices and slider rows; page builders combine them and store the parts in the
 * fields of the panel components. Order matters throughout: Window must run before the pages
 * because they are placed in its ChildNode, and parts made later are placed after their earlier
 * siblings. Positions are offsets from an anchor, with y growing upwards.
 */
#include "Scripts/screens/menu/MenuPanelTemplates.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/ui/ClipRect.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "Engine/ui/ScrollBar.h"
#include "Engine/ui/TextureImage.h"
#include "Engine/ui/ValueSlider.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/media/post/RequestBlur.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "ExternalShared/ui/input/UIRaycastReceiver.h"
#include "ExternalShared/ui/scroll/OptimizedVerticalScrollRect.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/effects/GradientColor.h"
#include "Scripts/screens/BasePanelGUI.h"
#include "Scripts/screens/QuabbButton.h"
#include "Scripts/screens/ScreenParts.h"
#include "Scripts/screens/UIExtension.h"
#include "Scripts/screens/UIGradient.h"
#include "Scripts/screens/endless/EndlessModeFragmentGUI.h"
#include "Scripts/screens/endless/EndlessModeGUI.h"
#include "Scripts/screens/endless/EndlessModeRankElementGUI.h"
#include "Scripts/screens/endless/EndlessModeRankingGUI.h"
#include "Scripts/screens/ingame/RequestDarkness.h"
#include "Scripts/screens/options/ImageSelectors.h"
#include "Scripts/screens/options/OptionsFragments.h"
#include "Scripts/screens/options/OptionsGUI.h"
#include "Scripts/screens/options/OptionsSlider.h"
#include "Scripts/screens/options/ScrollableHeaderGUI.h"

#include <string>

namespace Quabb::UI {

namespace {

using Parts::Place;
using Direction = Vexo::UI::HerpElement::Direction;

// Gold marks the selected choice; brown is for secondary text such as the ID line and the player
// level.
constexpr Engine::Color kGold{1.0f, 0.83f, 0.23f, 1.0f};
constexpr Engine::Color kBrown{0.42f, 0.29f, 0.17f, 1.0f};

// Anchors at opposite corners with no extra size make the root fill its parent, whatever size that
// has.
void Stretch(Engine::SceneObject& root) {
    Engine::RectangleTransform* rect = root.GetRectangleTransform();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
}

// The label drawn under a text as its shadow.
Engine::Label* ShadowOf(Engine::Label& text) {
    // Relies on the shadow being the text's first child. A text without children gives null.
    Engine::Transform& t = text.GetTransform();
    return t.ChildCount() > 0 ? t.GetChild(0)->Owner().GetComponent<Engine::Label>() : nullptr;
}

// A nine-sliced picture in a colour (plain colour rectangles are not drawn over the bundle's
// atlas, so every surface here is a picture).
Vexo::UI::RuntimeImage* Card(Engine::Transform& parent, const std::string& name, std::string_view picture,
                             Engine::Color color, const Place& place) {
    Vexo::UI::RuntimeImage* image = Parts::Picture(parent, name, picture, place, true);
    image->SetColor(color);
    return image;
}

// A themed button: a dark shadow, a silhouette a little lower and the face with its text.
QuabbButton* ThemedButton(Engine::Transform& parent, const std::string& name, const std::string& text,
                          const Place& place, int fontSize, int theme) {
    // The children are made from back to front: shadow, silhouette, face and lock. The shadow sits
    // 10 lower and the silhouette 5 lower, which gives the button its raised edge.
    Engine::RectangleTransform* rect = Parts::Node(parent, name, place);
    Engine::Transform& t = rect->GetTransform();
    auto* button = rect->Owner().AddComponent<QuabbButton>();
    const Engine::Vector2 size = place.size;
    Vexo::UI::RuntimeImage* shadow =
        Parts::Picture(t, "Shadow", "Pictures/UI/Panel.png", Place{{0.5f, 0.5f}, {0.0f, -10.0f}, size}, true);
    // Black at 30%. The shadow gets no UIGradient, unlike the silhouette and the face.
    shadow->SetColor(Engine::Color{0.0f, 0.0f, 0.0f, 0.3f});
    button->ShadowNode = &shadow->Owner();
    Vexo::UI::RuntimeImage* silhouette = Parts::Picture(t, "Silhouette", "Pictures/UI/Panel.png",
                                                        Place{{0.5f, 0.5f}, {0.0f, -5.0f}, size}, true);
    silhouette->Owner().AddComponent<UIGradient>();
    button->SilhouetteNode = &silhouette->Owner();
    Engine::PushButton* push =
        Parts::Button(t, "Background", "Pictures/UI/Panel.png", Place{{0.5f, 0.5f}, {}, size}, true);
    push->Owner().AddComponent<UIGradient>();
    button->BackgroundNode = &push->Owner();
    button->Button = push;
    button->ButtonText =
        Parts::Text(push->GetTransform(), "Text", text, fontSize, Engine::TextAlign::MiddleCenter,
                    Parts::kTextLight, Place{{0.5f, 0.5f}, {0.0f, 2.0f}, size});
    // Sits on the upper right corner and starts hidden.
    Vexo::UI::RuntimeImage* lock = Parts::Picture(t, "Lock", "Pictures/Icons/Lock.png",
                                                  Place{{1.0f, 1.0f}, {-8.0f, -8.0f}, {40.0f, 40.0f}});
    lock->Owner().SetActive(false);
    button->LockObject = &lock->Owner();
    // Comes after the node, button, text and lock fields are filled, and before the theme is
    // applied.
    button->Initialize();
    // If no theme is found for the index, the button is still returned, just without a theme.
    if (const std::shared_ptr<ButtonTheme> look = ColorDatabase::GetTheme(theme)) button->SetTheme(*look);
    return button;
}

// The framed window with its title and close button; `content` receives the pages.
BasePanelGUI* Window(Engine::SceneObject& root, Engine::Vector2 size, const std::string& title) {
    // Builds the frame in a fixed order: back, title band, title, close button, content node. The
    // returned panel holds the references that the page builders and the panels use, above all
    // ChildNode.
    Engine::RectangleTransform* window =
        Parts::Node(root.GetTransform(), "Window", Place{{0.5f, 0.5f}, {0.0f, -8.0f}, size});
    Engine::Transform& w = window->GetTransform();
    auto* panel = window->Owner().AddComponent<BasePanelGUI>();
    Parts::Picture(w, "Back", "Pictures/UI/Panel.png", Place{{0.5f, 0.5f}, {}, size}, true);
    // Anchored to the window's top edge and wider than the title text, so the band straddles the
    // frame.
    Parts::Picture(w, "TitleBand", "Pictures/UI/PanelDark.png",
                   Place{{0.5f, 1.0f}, {0.0f, 4.0f}, {420.0f, 84.0f}}, true);
    panel->TitleText = Parts::Text(w, "Title", title, 40, Engine::TextAlign::MiddleCenter, Parts::kTextLight,
                                   Place{{0.5f, 1.0f}, {0.0f, 6.0f}, {400.0f, 70.0f}}, false);
    Engine::PushButton* close = Parts::Button(w, "Close", "Pictures/UI/RoundButtonRed.png",
                                              Place{{1.0f, 1.0f}, {-14.0f, -14.0f}, {84.0f, 84.0f}});
    Parts::Text(close->GetTransform(), "Cross", "X", 40, Engine::TextAlign::MiddleCenter, Parts::kTextLight,
                Place{{0.5f, 0.5f}, {0.0f, 3.0f}, {84.0f, 84.0f}});
    // The raw pointer is fine to capture here because the button is a child of the window that
    // carries the panel, so the two live in the same tree.
    close->AddClickListener([panel] { panel->OnClick(); });
    panel->CloseButton = close;
    // Leaves 40 free at each side and 170 in height for the title: a window of 1040 by 660 gets
    // content of 960 by 490. Both panels adjust this node afterwards.
    panel->ChildNode =
        Parts::Node(w, "Content", Place{{0.5f, 0.5f}, {0.0f, -40.0f}, {size.x - 80.0f, size.y - 170.0f}});
    panel->Herp = Parts::Herp(*window, static_cast<int>(Direction::Scale), 0.3f);
    return panel;
}

// The frame where the character stands: its live picture over a still one.
Engine::TextureImage* FigureFrame(Engine::Transform& parent, const Place& place) {
    // Returns the image for the live picture, while the frame, sky and still figure stay as its
    // backdrop.
    Engine::RectangleTransform* frame = Parts::Node(parent, "Figure", place);
    Engine::Transform& f = frame->GetTransform();
    Parts::Picture(f, "Back", "Pictures/UI/PanelInset.png", Place{{0.5f, 0.5f}, {}, place.size}, true);
    Parts::Picture(f, "Sky", "Pictures/Backgrounds/Sky.png",
                   Place{{0.5f, 0.5f}, {}, {place.size.x - 24.0f, place.size.y - 24.0f}}, true);
    // The width is used for both sides to keep the figure square: a frame of 260 by 330 gives a
    // picture of 200 by 200.
    Parts::Picture(f, "Still", "Pictures/Forms/Humanoid.png",
                   Place{{0.5f, 0.5f}, {0.0f, -10.0f}, {place.size.x - 60.0f, place.size.x - 60.0f}});
    Engine::RectangleTransform* live =
        Parts::Node(f, "Live", Place{{0.5f, 0.5f}, {}, {place.size.x - 24.0f, place.size.y - 24.0f}});
    auto* image = live->Owner().AddComponent<Engine::TextureImage>();
    // The picture covers most of the frame and must not take touches.
    image->SetRaycastTarget(false);
    // Hidden at first, so the still figure shows until the live image is switched on.
    live->Owner().SetActive(false);
    return image;
}

// A tappable choice: shadow, selection frame and the picture.
template <class T>
T* Choice(Engine::Transform& parent, const std::string& name, std::string_view picture, const Place& place) {
    // T can be any component with Shadow, Selection, Background and Button fields. The picture is
    // itself the button.
    Engine::RectangleTransform* rect = Parts::Node(parent, name, place);
    Engine::Transform& t = rect->GetTransform();
    auto* choice = rect->Owner().AddComponent<T>();
    const Engine::Vector2 size = place.size;
    Vexo::UI::RuntimeImage* shadow =
        Card(t, "Shadow", "Pictures/UI/PanelInset.png", Engine::Color{0.0f, 0.0f, 0.0f, 0.25f},
             Place{{0.5f, 0.5f}, {0.0f, -6.0f}, size});
    choice->Shadow = &shadow->Owner();
    // The frame is 20 larger than the picture both ways and lies behind it, so a gold rim of 10
    // shows on each side when it is switched on.
    Vexo::UI::RuntimeImage* selection = Card(t, "Selection", "Pictures/UI/Panel.png", kGold,
                                             Place{{0.5f, 0.5f}, {}, {size.x + 20.0f, size.y + 20.0f}});
    selection->Owner().SetActive(false);
    choice->Selection = &selection->Owner();
    // Only the inset panel is nine-sliced; other pictures, such as backgrounds, are drawn whole.
    Engine::PushButton* push = Parts::Button(t, "Background", picture, Place{{0.5f, 0.5f}, {}, size},
                                             picture == "Pictures/UI/PanelInset.png");
    choice->Background = &push->Owner();
    choice->Button = push;
    return choice;
}

// Centres a row of slots on zero. Four slots with a step of 225 land at -337.5, -112.5, 112.5 and
// 337.5, and a single slot lands at 0.
float SlotX(int i, int count, float step) {
    return (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * step;
}

// One settings row, 860 wide. From the left: the badge centred at 45, the name from 100 to 280,
// the track from 290 to 720 and the value centred at 800. Widening one part means moving the next.
OptionsSlider* Slider(Engine::Transform& parent, const std::string& name, std::string_view icon, float y) {
    Engine::RectangleTransform* row =
        Parts::Node(parent, name, Place{{0.5f, 0.5f}, {0.0f, y}, {860.0f, 90.0f}});
    Engine::Transform& r = row->GetTransform();
    auto* options = row->Owner().AddComponent<OptionsSlider>();
    Vexo::UI::RuntimeImage* badge = Parts::Picture(r, "Badge", "Pictures/UI/RoundButtonBlue.png",
                                                   Place{{0.0f, 0.5f}, {45.0f, 0.0f}, {80.0f, 80.0f}});
    Parts::Picture(badge->GetTransform(), "Icon", icon, Place{{0.5f, 0.5f}, {0.0f, 3.0f}, {50.0f, 50.0f}});
    options->Name = Parts::Text(r, "Name", "", 34, Engine::TextAlign::MiddleLeft, Parts::kTextDark,
                                Place{{0.0f, 0.5f}, {100.0f, 0.0f}, {180.0f, 60.0f}, {0.0f, 0.5f}}, false);
    Vexo::UI::RuntimeImage* track =
        Parts::Picture(r, "Track", "Pictures/UI/PanelInset.png",
                       Place{{0.0f, 0.5f}, {290.0f, 0.0f}, {430.0f, 34.0f}, {0.0f, 0.5f}}, true);
    // The track itself takes the touches, so a drag can start anywhere along it and not just on
    // the handle.
    track->SetRaycastTarget(true);
    track->eventAlphaThreshold(0.0f);
    track->Owner().AddComponent<Vexo::UI::UIRaycastReceiver>();
    auto* slider = track->Owner().AddComponent<Engine::ValueSlider>();
    Engine::RectangleTransform* fill =
        Card(track->GetTransform(), "Fill", "Pictures/UI/ButtonGreen.png", Parts::kTextLight, {})
            ->Owner()
            .GetRectangleTransform();
    // The fill takes the middle 60% of the track's height, about 20 of 34. The left pivot keeps
    // its start fixed at the track's left end.
    fill->SetAnchors({0.0f, 0.2f}, {1.0f, 0.8f});
    fill->SetPivot({0.0f, 0.5f});
    fill->SetSizeDelta({0.0f, 0.0f});
    fill->SetAnchoredPosition({0.0f, 0.0f});
    Vexo::UI::RuntimeImage* handle =
        Parts::Picture(track->GetTransform(), "Handle", "Pictures/UI/RoundButtonOrange.png",
                       Place{{0.0f, 0.5f}, {}, {58.0f, 58.0f}});
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle->Owner().GetRectangleTransform());
    // Starts full, in step with the value text of 1, without telling listeners of a change.
    slider->SetValueWithoutNotify(1.0f);
    options->Slider = slider;
    options->Value = Parts::Text(r, "Value", "1", 32, Engine::TextAlign::MiddleCenter, Parts::kTextDark,
                                 Place{{1.0f, 0.5f}, {-60.0f, 0.0f}, {110.0f, 60.0f}}, false);
    return options;
}

// An empty page that fills the window's content node. It starts hidden, so a freshly built panel
// shows no page until one is switched on.
Engine::RectangleTransform* Page(BasePanelGUI& window, const std::string& name) {
    Engine::RectangleTransform* page = Parts::Fill(window.ChildNode.Get()->GetTransform(), name);
    page->Owner().SetActive(false);
    return page;
}

// Adds the sound and music rows and the ID line. Like the other page builders it appends its page
// to options.Fragments, so the order of the calls in BuildOptions is the order of the list.
void BuildSettingsPage(BasePanelGUI& window, OptionsGUI& options) {
    Engine::RectangleTransform* rect = Page(window, "SettingsPage");
    auto* page = rect->Owner().AddComponent<SettingsFragmentGUI>();
    page->TitleLangageKey = "settings";
    Engine::Transform& p = rect->GetTransform();
    page->SoundSlider = Slider(p, "Sound", "Pictures/Icons/Sound.png", 70.0f);
    // The node fields hold the transforms of the slider rows just made, so each slider has to be
    // assigned first.
    page->SoundNode = &page->SoundSlider.Get()->GetTransform();
    page->MusicSlider = Slider(p, "Music", "Pictures/Icons/Music.png", -50.0f);
    page->MusicNode = &page->MusicSlider.Get()->GetTransform();
    page->IDText = Parts::Text(p, "IDText", "", 24, Engine::TextAlign::MiddleCenter, kBrown,
                               Place{{0.5f, 0.0f}, {0.0f, 24.0f}, {800.0f, 36.0f}}, false);
    options.Fragments.emplace_back(&rect->Owner());
}

// Collects the usable skin colours. Empty entries are dropped, so callers can dereference each
// one; a missing database or list gives an empty result and a row without swatches.
std::vector<std::shared_ptr<GradientColor>> SkinGradients() {
    std::vector<std::shared_ptr<GradientColor>> out;
    if (const std::shared_ptr<ColorDatabase> db = ColorDatabase::Instance(); db && db->SkinGradients)
        for (const std::shared_ptr<GradientColor>& g : *db->SkinGradients)
            if (g) out.push_back(g);
    return out;
}

// A row with one swatch per skin gradient. The step of 125 leaves gaps of 25 between swatches of
// 100, so four of them take 475 of the 520 available.
SkinImageSelector* SkinRow(Engine::Transform& parent, const std::string& name, float y) {
    Engine::RectangleTransform* row =
        Parts::Node(parent, name, Place{{0.5f, 0.5f}, {170.0f, y}, {520.0f, 130.0f}});
    auto* selector = row->Owner().AddComponent<SkinImageSelector>();
    const std::vector<std::shared_ptr<GradientColor>> skins = SkinGradients();
    const int count = static_cast<int>(skins.size());
    for (int i = 0; i < count; ++i) {
        auto* swatch =
            Choice<SkinImage>(row->GetTransform(), "Skin" + std::to_string(i), "Pictures/UI/PanelInset.png",
                              Place{{0.5f, 0.5f}, {SlotX(i, count, 125.0f), 0.0f}, {100.0f, 100.0f}});
        // The swatch's picture is a plain panel; the gradient added here gives it the skin's
        // colour.
        auto* gradient = swatch->Background.Get()->AddComponent<UIGradient>();
        UIExtension::ApplyGradient(*skins[static_cast<std::size_t>(i)], *gradient);
        selector->Controls.emplace_back(swatch);
    }
    return selector;
}

// The figure stands on the left, from -420 to -160, and the two rows on the right, from -90 to
// 430. Body and hair offer the same gradients, since both rows come from SkinRow.
void BuildSkinPage(BasePanelGUI& window, OptionsGUI& options) {
    Engine::RectangleTransform* rect = Page(window, "SkinPage");
    auto* page = rect->Owner().AddComponent<SkinFragmentGUI>();
    page->TitleLangageKey = "skin";
    Engine::Transform& p = rect->GetTransform();
    page->QuabbUIRawImage = FigureFrame(p, Place{{0.5f, 0.5f}, {-290.0f, 0.0f}, {260.0f, 330.0f}});
    page->BodySelector = SkinRow(p, "BodySelector", 80.0f);
    page->HairSelector = SkinRow(p, "HairSelector", -80.0f);
    options.Fragments.emplace_back(&rect->Owner());
}

// Uses the same frame position as the skin page, so the figure stays in place when the player
// changes between the two tabs.
void BuildAccessoriesPage(BasePanelGUI& window, OptionsGUI& options) {
    Engine::RectangleTransform* rect = Page(window, "AccessoriesPage");
    auto* page = rect->Owner().AddComponent<AccessoriesFragmentGUI>();
    page->TitleLangageKey = "accessories";
    Engine::Transform& p = rect->GetTransform();
    page->QuabbUIRawImage = FigureFrame(p, Place{{0.5f, 0.5f}, {-290.0f, 0.0f}, {260.0f, 330.0f}});
    Engine::RectangleTransform* row =
        Parts::Node(p, "AccessoriesSelector", Place{{0.5f, 0.5f}, {170.0f, 0.0f}, {520.0f, 300.0f}});
    auto* selector = row->Owner().AddComponent<SelectableImageSelector>();
    // One slot per accessory, in shop order, rows of four.
    std::vector<std::shared_ptr<AccessoryItem>> items;
    if (const std::shared_ptr<ColorDatabase> db = ColorDatabase::Instance(); db && db->Accessories)
        for (const std::shared_ptr<AccessoryItem>& item : *db->Accessories)
            if (item) items.push_back(item);
    const int count = static_cast<int>(items.size());
    for (int slot = 0; slot < count; ++slot) {
        // A full row has four columns, and a second row starts under the first column. With 6
        // accessories, slots 4 and 5 sit at x -195 and -65, under slots 0 and 1.
        const float x = SlotX(slot % 4, std::min(4, count), 130.0f);
        // Up to four accessories form one row at the middle height; with more, the rows go to 70
        // and -70, which leaves 30 between pictures of 110.
        const float y = count > 4 ? (slot < 4 ? 70.0f : -70.0f) : 0.0f;
        auto* choice = Choice<AccessoriesSelectorImage>(
            row->GetTransform(), "Accessory" + std::to_string(slot), "Pictures/UI/PanelInset.png",
            Place{{0.5f, 0.5f}, {x, y}, {110.0f, 110.0f}});
        Vexo::UI::RuntimeImage* picture =
            Parts::Picture(choice->Background.Get()->GetTransform(), "Accessory",
                           "Pictures/UI/PanelInset.png", Place{{0.5f, 0.5f}, {}, {84.0f, 84.0f}});
        // The database list need not be in shop order, so each slot looks for the item whose
        // ShopOrder equals its number, counting from 0. A slot without a match, or whose item has
        // no texture, keeps the panel picture.
        for (const std::shared_ptr<AccessoryItem>& item : items)
            if (item->ShopOrder == slot && item->Texture) picture->textureObj(*item->Texture);
        choice->Accessory = &picture->Owner();
        selector->Controls.emplace_back(choice);
    }
    page->AccessoriesSelector = selector;
    options.Fragments.emplace_back(&rect->Owner());
}

// A large preview above a row of thumbnails. The preview ends at y -80 and the row begins at -105,
// so they stay apart.
void BuildBackgroundPage(BasePanelGUI& window, OptionsGUI& options) {
    Engine::RectangleTransform* rect = Page(window, "BackgroundPage");
    auto* page = rect->Owner().AddComponent<BackgroundFragmentGUI>();
    page->TitleLangageKey = "background";
    Engine::Transform& p = rect->GetTransform();
    Engine::RectangleTransform* previewNode =
        Parts::Node(p, "SelectedBackgroundNode", Place{{0.5f, 0.5f}, {0.0f, 60.0f}, {560.0f, 280.0f}});
    page->SelectedBackgroundNode = &previewNode->GetTransform();
    Parts::Picture(previewNode->GetTransform(), "Frame", "Pictures/UI/PanelInset.png",
                   Place{{0.5f, 0.5f}, {}, {580.0f, 300.0f}}, true);
    // The preview of 540 by 260 has a selection frame of 560 by 280, which still fits inside the
    // outer frame of 580 by 300.
    auto* preview =
        Choice<SelectableImage>(previewNode->GetTransform(), "SelectedBackground",
                                "Pictures/Backgrounds/Sky.png", Place{{0.5f, 0.5f}, {}, {540.0f, 260.0f}});
    // Choice adds a shadow to everything it makes; the framed preview goes without one.
    preview->Shadow.Get()->SetActive(false);
    page->SelectedBackground = preview;
    Engine::RectangleTransform* row =
        Parts::Node(p, "BackgroundSelector", Place{{0.5f, 0.5f}, {0.0f, -160.0f}, {860.0f, 110.0f}});
    auto* selector = row->Owner().AddComponent<SelectableImageSelector>();
    std::vector<std::shared_ptr<Vexo::VexoBundleObject>> textures;
    if (const std::shared_ptr<ColorDatabase> db = ColorDatabase::Instance(); db && db->BackgroundTextures)
        for (const std::shared_ptr<Vexo::VexoBundleObject>& texture : *db->BackgroundTextures)
            if (texture) textures.push_back(texture);
    const int count = static_cast<int>(textures.size());
    for (int i = 0; i < count; ++i) {
        // Made with the sky as its first picture, which SetBackgroundImage then replaces with the
        // texture's own. Thumbnails are 170 wide at a step of 200, so four of them span 770 of the
        // row's 860.
        auto* thumb = Choice<SelectableImage>(
            row->GetTransform(), "Background" + std::to_string(i), "Pictures/Backgrounds/Sky.png",
            Place{{0.5f, 0.5f}, {SlotX(i, count, 200.0f), 0.0f}, {170.0f, 90.0f}});
        thumb->SetBackgroundImage(*textures[static_cast<std::size_t>(i)]);
        selector->Controls.emplace_back(thumb);
    }
    page->BackgroundSelector = selector;
    options.Fragments.emplace_back(&rect->Owner());
}

// Adds the header and its tabs to an existing node, so the options panel and the separate header
// template share one layout. Four tabs of 210 at a step of 225 take 885 of the 940 width.
ScrollableHeaderGUI* FillHeader(Engine::RectangleTransform* rect, int tabs) {
    auto* header = rect->Owner().AddComponent<ScrollableHeaderGUI>();
    // The captions are in the order in which BuildOptions adds its pages. A new page needs its key
    // at the same position, and the i % 4 below has to grow with the list.
    const char* keys[] = {"settings", "skin", "accessories", "background"};
    for (int i = 0; i < tabs; ++i)
        header->Controls.emplace_back(
            ThemedButton(rect->GetTransform(), "Tab" + std::to_string(i), LanguageManager::Get(keys[i % 4]),
                         Place{{0.5f, 0.5f}, {SlotX(i, tabs, 225.0f), 0.0f}, {210.0f, 66.0f}}, 28,
                         ColorDatabase::INDEX_THEME_BLUE));
    return header;
}

ScrollableHeaderGUI* Header(Engine::Transform& parent, const Place& place, int tabs) {
    return FillHeader(Parts::Node(parent, "ScrollableHeader", place), tabs);
}

// Puts the options panel together: window, tabs and then the four pages, which need the window's
// content node to exist.
void BuildOptions(Engine::SceneObject& root) {
    Stretch(root);
    root.AddComponent<RequestBlur>();
    root.AddComponent<RequestDarkness>();
    auto* options = root.AddComponent<OptionsGUI>();
    BasePanelGUI* window = Window(root, {1040.0f, 660.0f}, LanguageManager::Get("options"));
    options->BasePanel = window;
    // The header is a child of the window, not of the content, so it stays when pages are switched
    // and does not move with the shift below.
    options->ScrollableHeader =
        Header(window->GetTransform(), Place{{0.5f, 1.0f}, {0.0f, -100.0f}, {940.0f, 80.0f}}, 4);
    BuildSettingsPage(*window, *options);
    BuildSkinPage(*window, *options);
    BuildAccessoriesPage(*window, *options);
    BuildBackgroundPage(*window, *options);
    // Makes room for the tabs. The header reaches down to y 190 in the window; content 490 high
    // centred at -70 begins at 175. At the first position of -40 it would begin at 205 and run
    // under the tabs.
    window->ChildNode.Get()->SetAnchoredPosition({0.0f, -70.0f});
}

// An empty text for a ranking row. These labels need their shadow child, because Ranking looks it
// up with ShadowOf and keeps it for the row.
Engine::Label* RowText(Engine::Transform& parent, const std::string& name, int size, Engine::TextAlign align,
                       const Place& place) {
    return Parts::Text(parent, name, "", size, align, Parts::kTextLight, place);
}

// Builds the ranking list: a clipped scroll area, a content node that holds the row pool, a scroll
// bar and a loading text. The row is put together once as a template and then handed to the pool.
EndlessModeRankingGUI* Ranking(Engine::Transform& parent, const Place& place) {
    Engine::RectangleTransform* rect = Parts::Node(parent, "Ranking", place);
    Engine::Transform& r = rect->GetTransform();
    auto* ranking = rect->Owner().AddComponent<EndlessModeRankingGUI>();
    Parts::Picture(r, "Back", "Pictures/UI/PanelDark.png", Place{{0.5f, 0.5f}, {}, place.size}, true);
    // A place of 640 by 540 gives a list of 580 by 510. Moved 12 to the left, it ends at x 278,
    // clear of the bar that starts at 294.
    const Engine::Vector2 listSize{place.size.x - 60.0f, place.size.y - 30.0f};
    Engine::RectangleTransform* own = Parts::Node(r, "List", Place{{0.5f, 0.5f}, {-12.0f, 0.0f}, listSize});
    // The list catches drags over its whole area.
    auto* hit = own->Owner().AddComponent<Vexo::UI::RuntimeImage>();
    // Fully transparent, so the node has a surface for touches without covering the panel behind
    // it.
    hit->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    own->Owner().AddComponent<Vexo::UI::UIRaycastReceiver>();
    own->Owner().AddComponent<Engine::ClipRect>();
    auto* list = own->Owner().AddComponent<Vexo::UI::OptimizedVerticalScrollRect>();
    list->SetHorizontal(false);
    list->Clipping = false;
    Engine::SceneObject* contentObject =
        Engine::SceneObject::Create("Content", own->GetTransform(), Engine::TransformKind::Rect);
    Engine::RectangleTransform* content = contentObject->GetRectangleTransform();
    // Pinned to the top edge at full width with its pivot on top, so the content grows downwards
    // when its height is set.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    list->SetContent(content);
    Engine::RectangleTransform* poolRect = Parts::Fill(content->GetTransform(), "Pool");
    poolRect->SetPivot({0.5f, 1.0f});
    auto* pool = poolRect->Owner().AddComponent<EndlessModeRankElementPool>();
    // The row template: 70 high, drawn 62 high with the gap under it.
    Engine::SceneObject* rowObject =
        Engine::SceneObject::Create("Row", poolRect->GetTransform(), Engine::TransformKind::Rect);
    Engine::RectangleTransform* rowRect = rowObject->GetRectangleTransform();
    // The row spans the content's width and hangs from its top edge; only its height of 70 is
    // fixed.
    rowRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rowRect->SetPivot({0.5f, 1.0f});
    rowRect->SetSizeDelta({0.0f, 70.0f});
    auto* row = rowObject->AddComponent<EndlessModeRankElementGUI>();
    Engine::Transform& w = rowRect->GetTransform();
    const float width = listSize.x;
    // The border runs from 3 to 69 below the row's top and the background from 7 to 65. The
    // background is also 8 narrower, so a rim of 4 shows all round.
    Vexo::UI::RuntimeImage* border =
        Card(w, "WhiteBorder", "Pictures/UI/PanelInset.png", Parts::kTextLight,
             Place{{0.5f, 1.0f}, {0.0f, -3.0f}, {width - 4.0f, 66.0f}, {0.5f, 1.0f}});
    row->WhiteBorder = &border->Owner();
    row->Background = Card(w, "Background", "Pictures/UI/PanelInset.png", Parts::kTextLight,
                           Place{{0.5f, 1.0f}, {0.0f, -7.0f}, {width - 12.0f, 58.0f}, {0.5f, 1.0f}});
    // The circle and the rank text share the same place, which keeps the number centred on its
    // badge.
    row->RankCircle = Card(w, "RankCircle", "Pictures/UI/PanelInset.png", Parts::kTextLight,
                           Place{{0.0f, 1.0f}, {40.0f, -36.0f}, {56.0f, 50.0f}});
    row->RankText = RowText(w, "RankText", 28, Engine::TextAlign::MiddleCenter,
                            Place{{0.0f, 1.0f}, {40.0f, -36.0f}, {56.0f, 50.0f}});
    row->PlayerNameText =
        RowText(w, "PlayerNameText", 28, Engine::TextAlign::MiddleLeft,
                Place{{0.0f, 1.0f}, {84.0f, -36.0f}, {width - 250.0f, 50.0f}, {0.0f, 0.5f}});
    // Other players choose their names: shown as they are, never as markup.
    row->PlayerNameText.Get()->SetRichText(false);
    row->DistanceText = RowText(w, "DistanceText", 28, Engine::TextAlign::MiddleRight,
                                Place{{1.0f, 1.0f}, {-24.0f, -36.0f}, {150.0f, 50.0f}, {1.0f, 0.5f}});
    row->RankShadow = ShadowOf(*row->RankText.Get());
    row->PlayerNameShadow = ShadowOf(*row->PlayerNameText.Get());
    // The shadow repeats the player's name, so it has to be kept from reading markup as well.
    row->PlayerNameShadow.Get()->SetRichText(false);
    row->DistanceShadow = ShadowOf(*row->DistanceText.Get());
    row->rectTransform = rowRect;
    // The row must be completely wired by now: the pool builds its 12 rows from this template, and
    // a field set later would be absent from them.
    pool->Prefab = row;
    pool->Build(12);
    ranking->ScrollRect = list;
    ranking->Pool = pool;
    // The bar along the right edge.
    Vexo::UI::RuntimeImage* track =
        Card(r, "Scrollbar", "Pictures/UI/PanelInset.png", Engine::Color{1.0f, 1.0f, 1.0f, 0.15f},
             Place{{1.0f, 0.5f}, {-20.0f, 0.0f}, {12.0f, listSize.y}});
    auto* bar = track->Owner().AddComponent<Engine::ScrollBar>();
    Vexo::UI::RuntimeImage* handle = Card(track->GetTransform(), "Handle", "Pictures/UI/PanelInset.png",
                                          Engine::Color{1.0f, 1.0f, 1.0f, 0.7f}, {});
    bar->SetHandleRect(handle->Owner().GetRectangleTransform());
    // Ties the bar to the scroll area, which therefore has to be set up before it.
    bar->SetView(list);
    ranking->Scrollbar = bar;
    Engine::Label* fetching =
        Parts::Text(r, "FetchingNode", LanguageManager::Get("loading"), 32, Engine::TextAlign::MiddleCenter,
                    Parts::kTextLight, Place{{0.5f, 0.5f}, {}, {400.0f, 60.0f}});
    // Hidden at first; the ranking gets the node so that it can be shown while entries load.
    fetching->Owner().SetActive(false);
    ranking->FetchingNode = &fetching->Owner();
    return ranking;
}

// Puts the endless panel together: the figure, player texts and play button in a left column, the
// ranking on the right. The ranking's left edge is at -130 and the texts end at -185, so the
// columns do not touch.
void BuildEndless(Engine::SceneObject& root) {
    Stretch(root);
    root.AddComponent<RequestBlur>();
    root.AddComponent<RequestDarkness>();
    auto* panel = root.AddComponent<EndlessModeGUI>();
    BasePanelGUI* window = Window(root, {1120.0f, 680.0f}, LanguageManager::Get("endless_mode"));
    panel->BasePanel = window;
    Engine::RectangleTransform* content = window->ChildNode.Get();
    // Replaces the size Window worked out, 1040 by 510, with a taller one, since the ranking alone
    // is 540 high.
    content->SetSizeDelta({1040.0f, 560.0f});
    content->SetAnchoredPosition({0.0f, -30.0f});
    Engine::RectangleTransform* fragmentRect = Parts::Fill(content->GetTransform(), "EndlessFragment");
    Engine::Transform& f = fragmentRect->GetTransform();
    auto* fragment = fragmentRect->Owner().AddComponent<EndlessModeFragmentGUI>();
    fragment->QuabbUIRawImage = FigureFrame(f, Place{{0.0f, 1.0f}, {170.0f, -150.0f}, {250.0f, 290.0f}});
    // The player's name, level and best, in that order.
    Engine::RectangleTransform* texts =
        Parts::Node(f, "PlayerPanelText", Place{{0.0f, 1.0f}, {170.0f, -360.0f}, {330.0f, 120.0f}});
    Engine::Transform& t = texts->GetTransform();
    // No field here keeps these three labels, so their names and their order under PlayerPanelText
    // are what identifies them. Keep both when adding a line.
    Parts::Text(t, "PlayerName", "", 32, Engine::TextAlign::MiddleCenter, Parts::kTextDark,
                Place{{0.5f, 1.0f}, {0.0f, -22.0f}, {330.0f, 44.0f}}, false);
    Parts::Text(t, "PlayerLevel", "", 22, Engine::TextAlign::MiddleCenter, kBrown,
                Place{{0.5f, 0.5f}, {0.0f, 0.0f}, {330.0f, 30.0f}}, false);
    Parts::Text(t, "BestText", "", 28, Engine::TextAlign::MiddleCenter,
                Engine::Color{0.95f, 0.6f, 0.07f, 1.0f}, Place{{0.5f, 0.0f}, {0.0f, 20.0f}, {330.0f, 40.0f}},
                false);
    fragment->RankingGUI = Ranking(f, Place{{1.0f, 0.5f}, {-330.0f, 0.0f}, {640.0f, 540.0f}});
    // Reads the field assigned just above, so the two lines cannot change places.
    fragment->EndlessModeRankingGUINode = &fragment->RankingGUI.Get()->Owner();
    panel->EndlessFragmentGUI = fragment;
    // Drawn inside the fragment but stored on the outer panel, unlike the other parts of this
    // column.
    panel->PlayButton = ThemedButton(f, "PlayButton", LanguageManager::Get("play"),
                                     Place{{0.0f, 0.0f}, {170.0f, 50.0f}, {280.0f, 90.0f}}, 40,
                                     ColorDatabase::INDEX_THEME_GREEN);
}

} // namespace

// Makes the three templates available by name, so it has to run before one of them is requested.
// The captions are read from LanguageManager when a builder runs, not at registration.
void RegisterMenuPanelTemplates() {
    Engine::Templates::Register(
        "GUI/OptionsGUI", [](Engine::SceneObject& root) { BuildOptions(root); }, Engine::TransformKind::Rect);
    Engine::Templates::Register(
        "GUI/EndlessModeGUI", [](Engine::SceneObject& root) { BuildEndless(root); },
        Engine::TransformKind::Rect);
    Engine::Templates::Register(
        "GUI/ScrollableHeaderGUI",
        [](Engine::SceneObject& root) {
            // The same 940 by 80 that BuildOptions gives its own header, so the tabs fit alike in
            // both.
            root.GetRectangleTransform()->SetSizeDelta({940.0f, 80.0f});
            FillHeader(root.GetRectangleTransform(), 4);
        },
        Engine::TransformKind::Rect);
}

} // namespace Quabb::UI
