/*
 * Builds the interface panels in code and registers their builders under template names. A builder
 * takes a root object, sizes it, adds the panel's behaviour class, then creates the child nodes
 * and writes references to them into that behaviour's fields. The panel class works through those
 * fields, so a node it needs has to be assigned here. Places read as anchor, offset, size and an
 * optional pivot, which is the centre when left out. Creation order is child order, so backs come
 * before what lies on them, and parts that appear later, such as stars and button templates, are
 * built inactive.
 */
#include "Scripts/screens/ScreenTemplates.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Engine/ui/LineLayout.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/media/BundleGuid.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/media/post/RequestBlur.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "ExternalShared/ui/image/RuntimeImageMesh.h"
#include "ExternalShared/ui/input/UIRaycastReceiver.h"
#include "ExternalShared/ui/scroll/ContentSizeFitterMax.h"
#include "ExternalShared/ui/widgets/ProgressBar.h"
#include "Scripts/screens/ConfirmationGUI.h"
#include "Scripts/screens/QuabbButton.h"
#include "Scripts/screens/ScreenParts.h"
#include "Scripts/screens/UIGradient.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/DarknessGUI.h"
#include "Scripts/screens/ingame/IngameGUI.h"
#include "Scripts/screens/ingame/PauseButton.h"
#include "Scripts/screens/ingame/PauseGUI.h"
#include "Scripts/screens/ingame/ProgressbarGUI.h"
#include "Scripts/screens/ingame/RequestDarkness.h"
#include "Scripts/screens/ingame/ResultGUI.h"
#include "Scripts/screens/ingame/ScoreGUI.h"

#include <string>

namespace Quabb::UI {

namespace {

// The full-screen black layer whose alpha the darkness fades.
void BuildDarkness(Engine::SceneObject& root) {
    Engine::RectangleTransform* rect = root.GetRectangleTransform();
    // Anchors on opposite corners with a zero size delta make the layer exactly as large as its
    // parent at any resolution.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    auto* image = root.AddComponent<Vexo::UI::RuntimeImage>();
    image->textureObj(Vexo::VexoBundleObject(Vexo::BundleGuid::FromSourcePath("Pictures/UI/Plain.png")));
    image->type(Vexo::UI::RuntimeImageMesh::Sliced);
    // This colour carries alpha 1, so SetAlpha has to follow it: in the other order the layer
    // would begin opaque and hide the game.
    image->SetColor(Engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    image->SetAlpha(0.0f);
    root.AddComponent<DarknessGUI>();
}

using Parts::Place;
using Direction = Vexo::UI::HerpElement::Direction;

using Parts::Stretch;

// A full-screen dim behind a panel, off until the panel fades it in.
Vexo::UI::RuntimeImage* Dim(Engine::SceneObject& root) {
    // The empty place is temporary, as the anchors, size and position set below replace it. With
    // alpha 0, activating the object is not enough to show it; the alpha has to be raised too, as
    // BuildConfirmation does.
    Vexo::UI::RuntimeImage* dim = Parts::Tinted(root.GetTransform(), "Dim", Engine::Color{0.0f, 0.0f, 0.0f, 0.0f}, {});
    Engine::RectangleTransform* rect = dim->Owner().GetRectangleTransform();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    dim->Owner().SetActive(false);
    return dim;
}

// Four round form buttons in a tray along the bottom edge.
void BuildActionbar(Engine::SceneObject& root) {
    Stretch(root);
    auto* panel = root.AddComponent<ActionbarGUI>();
    // Created before the bar, so the dim lies beneath the buttons in the child order.
    panel->BackgroundDim = Dim(root);
    // Anchor and pivot are both at the bottom centre, so the offset of 12 is the gap under the
    // bar, whatever its height.
    Engine::RectangleTransform* bar = Parts::Node(root.GetTransform(), "Bar", Place{{0.5f, 0.0f}, {0.0f, 12.0f}, {760.0f, 176.0f}, {0.5f, 0.0f}});
    Vexo::UI::RuntimeImage* tray =
        Parts::Picture(bar->GetTransform(), "Tray", "Pictures/UI/PanelDark.png", Place{{0.5f, 0.5f}, {}, {760.0f, 176.0f}}, true);
    // The buttons are children of the bar and not of the tray, so they can show while the tray is
    // hidden.
    tray->Owner().SetActive(false);
    panel->Tray = &tray->Owner();
    for (int slot = 0; slot < ActionbarGUI::kSlots; ++slot) {
        // Slots 0 to 3 land at -270, -90, 90 and 270. Tiles 150 wide at a step of 180 leave gaps
        // of 30, and the outer tiles end at 345, which is 35 inside the tray's half width of 380.
        // Another slot count needs a new start and step to stay centred.
        const float x = -270.0f + 180.0f * static_cast<float>(slot);
        // A light tile, so the selection colours show as they are.
        Engine::PushButton* pushButton = Parts::Button(bar->GetTransform(), "Button" + std::to_string(slot + 1),
                                                       "Pictures/UI/PanelInset.png", Place{{0.5f, 0.5f}, {x, 0.0f}, {150.0f, 150.0f}}, true);
        Engine::SceneObject& object = pushButton->Owner();
        auto* button = object.AddComponent<ActionbarGUIButtonBase>();
        // Index counts from 0 while the object names count from 1, so slot 0 is Button1.
        button->Index = slot;
        button->Button = pushButton;
        // The button's picture sits on the same object as the button, so the background is fetched
        // from there instead of being created.
        button->ButtonBackground = object.GetComponent<Vexo::UI::RuntimeImage>();
        // The node is 170 wide around a tile of 150. The star, 18 in from the node's top right
        // corner, is centred 67 from the tile's middle and reaches 91, so it sticks out 16 past
        // the tile's edge at 75. The panel gets the whole node, which starts switched off.
        Engine::RectangleTransform* sparkle = Parts::Node(object.GetTransform(), "Sparkle", Place{{0.5f, 0.5f}, {}, {170.0f, 170.0f}});
        Parts::Picture(sparkle->GetTransform(), "Glow", "Pictures/UI/StarFull.png", Place{{1.0f, 1.0f}, {-18.0f, -18.0f}, {48.0f, 48.0f}});
        sparkle->Owner().SetActive(false);
        button->ParticleImage = &sparkle->Owner();
        button->FormImage = Parts::Picture(object.GetTransform(), "Form", "Pictures/Forms/Humanoid.png", Place{{0.5f, 0.5f}, {0.0f, 2.0f}, {124.0f, 124.0f}});
        panel->ButtonBases.emplace_back(button);
        // A tile stays hidden until it is activated for its slot, so showing the panel alone gives
        // an empty bar.
        object.SetActive(false);
    }
    // The motion is attached to the bar instead of the root, so the full-screen dim does not slide
    // along with it.
    panel->Herpderp.emplace_back(Parts::Herp(*bar, static_cast<int>(Direction::Up), 0.35f));
    // The finished panel is switched off, so whoever shows it has to activate the root. The
    // ingame, score, progress, pause and result builders end the same way; darkness and
    // confirmation leave the root's state as it came.
    root.SetActive(false);
}

// Shared by the gap timer's fills and the best distance, so a change here recolours both.
constexpr Engine::Color kGold{1.0f, 0.83f, 0.23f, 1.0f};
// The low alpha lets the board show through the score's leading zeros, which makes the significant
// digits stand out.
constexpr Engine::Color kPale{0.23f, 0.16f, 0.10f, 0.28f};

// A bar that fills from one end along `method`.
Vexo::UI::RuntimeImage*
FillBar(Engine::Transform& parent, const std::string& name, Engine::Color color, const Place& place,
        int origin, Vexo::UI::RuntimeImageMesh::FillMethod method = Vexo::UI::RuntimeImageMesh::Horizontal) {
    Vexo::UI::RuntimeImage* bar = Parts::Tinted(parent, name, color, place);
    // The amount of 0 starts the bar empty, and the panel that keeps the returned image raises it.
    // Origin 0 is the bottom end for a vertical bar, which is how the gap timer uses it.
    bar->type(Vexo::UI::RuntimeImageMesh::Filled);
    bar->fillMethod(method);
    bar->fillSliced(true);
    bar->fillOrigin(origin);
    bar->fillAmount(0.0f);
    return bar;
}

// The pause button in the top left corner and the gap timer: two gauges standing on both
// sides of the action bar's tray, in its dark frame, that fill from the bottom.
void BuildIngame(Engine::SceneObject& root) {
    Stretch(root);
    auto* panel = root.AddComponent<IngameGUI>();
    // The centre is 78 from both edges and half the size is 56, which leaves a margin of 22 to the
    // corner's sides.
    Engine::PushButton* pause = Parts::Button(root.GetTransform(), "PauseButton", "Pictures/UI/RoundButtonOrange.png",
                                              Place{{0.0f, 1.0f}, {78.0f, -78.0f}, {112.0f, 112.0f}});
    Parts::Picture(pause->GetTransform(), "Icon", "Pictures/Icons/Pause.png", Place{{0.5f, 0.5f}, {0.0f, 4.0f}, {60.0f, 60.0f}});
    panel->PauseButton = pause;
    // The pause button scales while the timer added below fades, so the list holds two elements
    // and a change of the panel's visibility has to run both.
    panel->Herpderp.emplace_back(Parts::Herp(*pause->Owner().GetRectangleTransform(), static_cast<int>(Direction::Scale), 0.3f));
    // The tray is 760 wide and 176 high, 12 above the bottom edge.
    Engine::RectangleTransform* timer =
        Parts::Node(root.GetTransform(), "Timer", Place{{0.5f, 0.0f}, {0.0f, 100.0f}, {900.0f, 176.0f}});
    // The tray ends 380 from the middle. A frame 44 wide centred at 414 spans 392 to 436, so it
    // stands 12 clear of the tray and within the node's half width of 450. The node's centre at
    // 100 is level with the tray's: 12 + 176 / 2.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -414.0f : 414.0f;
        Parts::Picture(timer->GetTransform(), side == 0 ? "LeftBack" : "RightBack",
                       "Pictures/UI/PanelDark.png", Place{{0.5f, 0.5f}, {x, 0.0f}, {44.0f, 164.0f}}, true);
        // A fill of 22 by 140 leaves 11 at the sides and 12 at the ends of its frame. Both fills
        // go into one list, the left one first.
        panel->ActionbarTimerImages.emplace_back(FillBar(
            timer->GetTransform(), side == 0 ? "LeftFill" : "RightFill", kGold,
            Place{{0.5f, 0.5f}, {x, 0.0f}, {22.0f, 140.0f}}, 0, Vexo::UI::RuntimeImageMesh::Vertical));
    }
    panel->Herpderp.emplace_back(Parts::Herp(*timer, static_cast<int>(Direction::Fade), 0.3f));
    root.SetActive(false);
}

// The score board at the top: level and best, the digit field, the possible score and stars.
void BuildScore(Engine::SceneObject& root) {
    Stretch(root);
    auto* panel = root.AddComponent<ScoreGUI>();
    Engine::RectangleTransform* board = Parts::Node(root.GetTransform(), "Board", Place{{0.5f, 1.0f}, {0.0f, -12.0f}, {600.0f, 128.0f}, {0.5f, 1.0f}});
    Engine::Transform& b = board->GetTransform();
    Parts::Picture(b, "Back", "Pictures/UI/Panel.png", Place{{0.5f, 0.5f}, {}, {600.0f, 128.0f}}, true);
    panel->LevelText = Parts::Text(b, "LevelText", "Level 1", 28, Engine::TextAlign::MiddleLeft, Parts::kTextDark,
                                   Place{{0.0f, 1.0f}, {36.0f, -36.0f}, {180.0f, 36.0f}, {0.0f, 0.5f}}, false);
    panel->BestText = Parts::Text(b, "BestText", "Best:0", 22, Engine::TextAlign::MiddleLeft, Engine::Color{0.55f, 0.38f, 0.2f, 1.0f},
                                  Place{{0.0f, 0.0f}, {36.0f, 36.0f}, {180.0f, 30.0f}, {0.0f, 0.5f}}, false);
    // With its pivot on the left, the field spans -36 to 114 around the board's middle. MaxText
    // has its pivot on the right at -40, so it ends 4 before the first digit and grows to the
    // left.
    Engine::RectangleTransform* field = Parts::Node(b, "Digits", Place{{0.5f, 0.5f}, {-36.0f, 8.0f}, {150.0f, 60.0f}, {0.0f, 0.5f}});
    panel->MaxText = Parts::Text(b, "MaxText", "0/", 22, Engine::TextAlign::MiddleRight, Engine::Color{0.55f, 0.38f, 0.2f, 1.0f},
                                 Place{{0.5f, 0.5f}, {-40.0f, 4.0f}, {130.0f, 40.0f}, {1.0f, 0.5f}}, false);
    // Both digit labels have boxes without width, so pivot and alignment alone place them: the
    // zeros start at the field's left edge and the digits finish at its right edge. The two meet
    // cleanly when the whole number is as wide as the field's 150, so a new font size or digit
    // count means a new field width.
    panel->InactiveText = Parts::Text(field->GetTransform(), "InactiveText", "0", 46, Engine::TextAlign::MiddleLeft, kPale,
                                      Place{{0.0f, 0.5f}, {}, {0.0f, 60.0f}, {0.0f, 0.5f}}, false);
    // The significant digits end where the field ends, right after the dimmed zeros.
    panel->ActiveText = Parts::Text(field->GetTransform(), "ActiveText", "", 46, Engine::TextAlign::MiddleRight, Parts::kTextDark,
                                    Place{{1.0f, 0.5f}, {}, {0.0f, 60.0f}, {1.0f, 0.5f}}, false);
    panel->CurrentScoreText = Parts::Text(b, "CurrentScoreText", "", 24, Engine::TextAlign::MiddleCenter,
                                          Engine::Color{0.9f, 0.55f, 0.1f, 1.0f},
                                          Place{{0.5f, 0.0f}, {40.0f, 32.0f}, {160.0f, 28.0f}}, false);
    for (int i = 0; i < 3; ++i) {
        // The centres are -150, -98 and -46 from the board's right edge. With a size of 54 and a
        // step of 52 neighbours overlap by 2, and the last star ends 19 inside the board. The list
        // keeps them left to right.
        panel->Stars.emplace_back(Parts::Picture(
            b, "Star" + std::to_string(i + 1), "Pictures/UI/StarEmpty.png",
            Place{{1.0f, 0.5f}, {-150.0f + 52.0f * static_cast<float>(i), 4.0f}, {54.0f, 54.0f}}));
    }
    panel->Herpderp.emplace_back(Parts::Herp(*board, static_cast<int>(Direction::Scale), 0.3f));
    root.SetActive(false);
}

// The map's progress in the top right corner; an endless run's distances at the top middle.
void BuildProgressbar(Engine::SceneObject& root) {
    Stretch(root);
    auto* panel = root.AddComponent<ProgressbarGUI>();
    // The animated node holds the bar group, which a run switches on or off by its mode.
    Engine::RectangleTransform* holder = Parts::Node(root.GetTransform(), "Progress", Place{{1.0f, 1.0f}, {-36.0f, -44.0f}, {300.0f, 64.0f}, {1.0f, 1.0f}});
    Engine::RectangleTransform* group = Parts::Fill(holder->GetTransform(), "Bar");
    Engine::Transform& g = group->GetTransform();
    panel->ProgressbarGO = &group->Owner();
    Parts::Picture(g, "Track", "Pictures/UI/PanelInset.png", Place{{0.5f, 0.5f}, {}, {300.0f, 34.0f}}, true);
    // The fill is 280 long inside a track of 300, which leaves 10 at either end.
    panel->ProgressBar = FillBar(g, "Fill", Engine::Color{0.30f, 0.85f, 0.39f, 1.0f}, Place{{0.5f, 0.5f}, {}, {280.0f, 18.0f}}, 0);
    Parts::Picture(g, "Finish", "Pictures/Hazards/FinishFlag.png", Place{{1.0f, 0.5f}, {6.0f, 18.0f}, {34.0f, 68.0f}});
    // The lane is as long as the fill, so a marker at some share of the lane stands at the fill's
    // end: at 0.25 both are 70 from the left. Measured on the track, the marker would be off by up
    // to 10.
    Engine::RectangleTransform* lane = Parts::Node(g, "Lane", Place{{0.5f, 0.5f}, {}, {280.0f, 64.0f}});
    Engine::RectangleTransform* marker = Parts::Node(lane->GetTransform(), "Marker", Place{{0.0f, 0.5f}, {}, {52.0f, 52.0f}});
    Parts::Picture(marker->GetTransform(), "Face", "Pictures/Forms/Humanoid.png", Place{{0.5f, 0.5f}, {}, {52.0f, 52.0f}});
    // The marker's anchor is the lane's left end, so its centre stands at the start of the fill
    // before any progress is set.
    panel->ProgressBarPoint = marker->Owner().AddComponent<Vexo::UI::ProgressBar>();
    panel->Herpderp.emplace_back(Parts::Herp(*holder, static_cast<int>(Direction::Scale), 0.3f));

    // The distances hang from the root beside the bar's holder, so switching the bar group off
    // leaves them alone. The upper text takes 2 to 62 below the top and the lower one 73 to 107.
    // Both start empty, so nothing shows until a distance is written.
    Engine::RectangleTransform* distances = Parts::Node(root.GetTransform(), "Distances", Place{{0.5f, 1.0f}, {0.0f, -16.0f}, {520.0f, 110.0f}, {0.5f, 1.0f}});
    panel->TravelledDistance = Parts::Text(distances->GetTransform(), "TravelledDistance", "", 48, Engine::TextAlign::MiddleCenter,
                                           Parts::kTextLight, Place{{0.5f, 1.0f}, {0.0f, -32.0f}, {520.0f, 60.0f}});
    panel->BestDistanceText = Parts::Text(distances->GetTransform(), "BestDistanceText", "", 26, Engine::TextAlign::MiddleCenter,
                                          kGold, Place{{0.5f, 0.0f}, {0.0f, 20.0f}, {520.0f, 34.0f}});
    panel->Herpderp.emplace_back(Parts::Herp(*distances, static_cast<int>(Direction::Fade), 0.3f));
    root.SetActive(false);
}

// The pause panel: a row of big buttons on a light board over the blurred, darkened game.
void BuildPause(Engine::SceneObject& root) {
    Stretch(root);
    auto* panel = root.AddComponent<PauseGUI>();
    // Both requests sit on the panel's root, so their active state follows the panel's.
    root.AddComponent<RequestBlur>();
    root.AddComponent<RequestDarkness>();
    // The board carries the background, the close button and the row, so a single scale motion
    // moves them together. Its 1366 is wider than the background's 950.
    Engine::RectangleTransform* board = Parts::Node(root.GetTransform(), "Board", Place{{0.5f, 0.5f}, {0.0f, 10.0f}, {1366.0f, 400.0f}});
    panel->Herp = Parts::Herp(*board, static_cast<int>(Direction::Scale), 0.3f);
    Vexo::UI::RuntimeImage* back = Parts::Picture(board->GetTransform(), "Background", "Pictures/UI/Panel.png",
                                                  Place{{0.5f, 0.5f}, {}, {950.0f, 340.0f}}, true);
    // The panel receives the rectangle so that it can resize the background. The close button is a
    // child anchored to the top right corner and keeps its place there at any width.
    panel->BackgroundRT = back->Owner().GetRectangleTransform();
    // The centre lies 18 inside the corner and half the size is 42, so the button sticks out 24
    // over both edges.
    Engine::PushButton* close = Parts::Button(back->GetTransform(), "Close", "Pictures/UI/RoundButtonRed.png",
                                              Place{{1.0f, 1.0f}, {-18.0f, -18.0f}, {84.0f, 84.0f}});
    Parts::Text(close->GetTransform(), "Cross", "\u2715", 40, Engine::TextAlign::MiddleCenter,
                Parts::kTextLight, Place{{0.5f, 0.5f}, {0.0f, 4.0f}, {84.0f, 84.0f}}, false);
    panel->CloseButton = close;
    // The row's own size does not limit the buttons, which are 270 by 250; it marks the middle of
    // the board for them and carries the pool.
    Engine::RectangleTransform* row = Parts::Node(board->GetTransform(), "Buttons", Place{{0.5f, 0.5f}, {}, {10.0f, 10.0f}});
    auto* pool = row->Owner().AddComponent<PauseButtonPool>();
    panel->Pool = pool;
    Engine::PushButton* push = Parts::Button(row->GetTransform(), "PauseButton", "Pictures/UI/ButtonBlue.png",
                                             Place{{0.5f, 0.5f}, {}, {270.0f, 250.0f}}, true);
    // One complete button is wired here as the pool's template, so a new part of a button has to
    // be added and assigned in this place.
    auto* button = push->Owner().AddComponent<PauseButton>();
    button->Button = push;
    button->Image = Parts::Picture(push->GetTransform(), "Icon", "Pictures/Icons/Play.png", Place{{0.5f, 0.5f}, {0.0f, 38.0f}, {112.0f, 112.0f}});
    button->ButtonText = Parts::Text(push->GetTransform(), "Label", "", 36, Engine::TextAlign::MiddleCenter, Parts::kTextLight,
                                     Place{{0.5f, 0.0f}, {0.0f, 58.0f}, {250.0f, 50.0f}});
    // The template lives in the row among the real buttons, so left active it would show up as an
    // extra one.
    push->Owner().SetActive(false);
    pool->DefaultPrefab = &push->Owner();
    root.SetActive(false);
}

// Makes one star at an offset from the parent's middle and gives its ResultStar a scaling motion
// timed by ResultStar::MAX. Empty and full stars alike come back inactive, so a star has to be
// activated before it can be seen.
ResultStar* Star(Engine::Transform& parent, const std::string& name, const char* picture, float x, float y, float size) {
    Vexo::UI::RuntimeImage* image = Parts::Picture(parent, name, picture, Place{{0.5f, 0.5f}, {x, y}, {size, size}});
    auto* star = image->Owner().AddComponent<ResultStar>();
    star->Herp = Parts::Herp(*image->Owner().GetRectangleTransform(), static_cast<int>(Direction::Scale), ResultStar::MAX);
    image->Owner().SetActive(false);
    return star;
}

// The result board: three stars, the counted score, the new-best marker and Continue.
void BuildResult(Engine::SceneObject& root) {
    Stretch(root);
    auto* panel = root.AddComponent<ResultGUI>();
    Engine::RectangleTransform* board = Parts::Node(root.GetTransform(), "Board", Place{{0.5f, 0.5f}, {0.0f, -10.0f}, {640.0f, 560.0f}});
    panel->Herp = Parts::Herp(*board, static_cast<int>(Direction::Scale), 0.3f);
    Engine::Transform& b = board->GetTransform();
    Parts::Picture(b, "Back", "Pictures/UI/Panel.png", Place{{0.5f, 0.5f}, {}, {640.0f, 520.0f}}, true);
    // The middle star is larger and higher than its neighbours. The side stars begin 100 from the
    // middle and the middle one ends at 84, which leaves a gap of 16. The three arrays are read
    // with the same index, so their order must agree.
    const float xs[] = {-170.0f, 0.0f, 170.0f};
    const float ys[] = {150.0f, 178.0f, 150.0f};
    const float sizes[] = {140.0f, 168.0f, 140.0f};
    // Pointers to the panel's fields let one loop fill six separately named members. The full star
    // of a pair is made right after the empty one, at the same spot and size, so it covers it once
    // shown.
    Engine::Ref<ResultStar>* empty[] = {&panel->Star1, &panel->Star2, &panel->Star3};
    Engine::Ref<ResultStar>* full[] = {&panel->Star1Fill, &panel->Star2Fill, &panel->Star3Fill};
    for (int i = 0; i < 3; ++i) {
        *empty[i] = Star(b, "Star" + std::to_string(i + 1), "Pictures/UI/StarEmpty.png", xs[i], ys[i], sizes[i]);
        *full[i] = Star(b, "Star" + std::to_string(i + 1) + "Fill", "Pictures/UI/StarFull.png", xs[i], ys[i], sizes[i]);
    }
    // No layout places these rows, so moving one means checking the next: the score spans 44 to
    // -56, the best line -60 to -104, and the button -122 to -230, which is 30 above the back's
    // lower edge at -260.
    panel->ScoreText = Parts::Text(b, "ScoreText", "", 84, Engine::TextAlign::MiddleCenter, Parts::kTextDark,
                                   Place{{0.5f, 0.5f}, {0.0f, -6.0f}, {560.0f, 100.0f}}, false);
    Engine::Label* best = Parts::Text(b, "BestText", "", 30, Engine::TextAlign::MiddleCenter,
                                      Engine::Color{0.95f, 0.6f, 0.07f, 1.0f},
                                      Place{{0.5f, 0.5f}, {0.0f, -82.0f}, {560.0f, 44.0f}}, false);
    // The marker starts hidden, and the panel is given its object instead of the label, since
    // showing it is a matter of activation.
    best->Owner().SetActive(false);
    panel->BestText = &best->Owner();
    Engine::PushButton* next = Parts::Button(b, "ContinueButton", "Pictures/UI/ButtonGreen.png",
                                             Place{{0.5f, 0.5f}, {0.0f, -176.0f}, {320.0f, 108.0f}}, true);
    // The word is looked up while the builder runs, so the language has to be loaded by then.
    Parts::Text(next->GetTransform(), "Label", LanguageManager::Get("continue"), 40, Engine::TextAlign::MiddleCenter,
                Parts::kTextLight, Place{{0.5f, 0.5f}, {0.0f, 4.0f}, {300.0f, 90.0f}});
    panel->ContinuePush = next;
    // Continue has a motion of its own besides the board's, so the panel can bring it in at
    // another moment. Mind the names: ContinuePush is the button that is pressed, ContinueButton
    // is its motion.
    panel->ContinueButton = Parts::Herp(*next->Owner().GetRectangleTransform(), static_cast<int>(Direction::Scale), 0.3f);
    root.SetActive(false);
}

// A themed button: a soft shadow, the darker rim (silhouette) and the face, both coloured by
// the theme's gradients over a light picture, and the label with its shadow.
void BuildThemedButton(Engine::SceneObject& root, Engine::Vector2 size) {
    Engine::RectangleTransform* rect = root.GetRectangleTransform();
    // The parts below are derived from this size. It must exceed 24 by 16, or the label's box
    // would have no room left.
    rect->SetSizeDelta(size);
    auto* button = root.AddComponent<QuabbButton>();
    Engine::Transform& t = root.GetTransform();
    // For a size of 300 by 116 the face is 292 by 104 and spans -48 to 56, the rim -62 to 54 and
    // the shadow -68 to 48. Along the bottom 14 of the rim and 6 of the shadow stay visible, which
    // gives the button its depth.
    Vexo::UI::RuntimeImage* shadow = Parts::Picture(t, "Shadow", "Pictures/UI/PanelInset.png",
                                                    Place{{0.5f, 0.5f}, {0.0f, -10.0f}, size}, true);
    shadow->SetColor(Engine::Color{0.0f, 0.0f, 0.0f, 0.28f});
    button->ShadowNode = &shadow->Owner();
    Vexo::UI::RuntimeImage* rim = Parts::Picture(t, "Silhouette", "Pictures/UI/PanelInset.png",
                                                 Place{{0.5f, 0.5f}, {0.0f, -4.0f}, size}, true);
    // UIGradient multiplies the picture's colours and is white at both ends by default, so the rim
    // and the face keep the picture's look until the theme's colours are set.
    rim->Owner().AddComponent<UIGradient>();
    button->SilhouetteNode = &rim->Owner();
    Engine::PushButton* face =
        Parts::Button(t, "Background", "Pictures/UI/PanelInset.png",
                      Place{{0.5f, 0.5f}, {0.0f, 4.0f}, {size.x - 8.0f, size.y - 12.0f}}, true);
    face->Owner().AddComponent<UIGradient>();
    button->BackgroundNode = &face->Owner();
    button->Button = face;
    // The label hangs from the face and moves with it, while the shadow and the rim are siblings
    // that stay where they are.
    button->ButtonText =
        Parts::Text(face->GetTransform(), "Label", "", 40, Engine::TextAlign::MiddleCenter, Parts::kTextLight,
                    Place{{0.5f, 0.5f}, {0.0f, 2.0f}, {size.x - 24.0f, size.y - 16.0f}});
}

// The question over everything: its own dark backdrop, which also takes the taps meant for
// what lies under it, and a light window that wraps the text and the button row.
void BuildConfirmation(Engine::SceneObject& root) {
    Stretch(root);
    auto* dialog = root.AddComponent<ConfirmationGUI>();
    // Dim returns a transparent, inactive image. This backdrop waits for no fade, so its alpha is
    // set to 0.6 and its object activated right here.
    Vexo::UI::RuntimeImage* darkness = Dim(root);
    darkness->SetColor(Engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
    darkness->SetRaycastTarget(true);
    darkness->Owner().AddComponent<Vexo::UI::UIRaycastReceiver>();
    darkness->Owner().SetActive(true);
    dialog->DarknessObject = &darkness->Owner();

    Engine::RectangleTransform* window =
        Parts::Node(root.GetTransform(), "Window", Place{{0.5f, 0.5f}, {}, {820.0f, 360.0f}});
    Engine::SceneObject& w = window->Owner();
    // The layout speaks for the window's size before its picture does: it comes first.
    auto* group = w.AddComponent<Engine::LineLayout>();
    group->SetAxis(Engine::LineLayout::Axis::Vertical);
    group->SetPadding({60.0f, 60.0f, 54.0f, 58.0f});
    group->SetSpacing(34.0f);
    group->SetAlignment(Engine::LineLayout::Align::Center, Engine::LineLayout::Align::Center);
    dialog->MainGroup = group;
    // The window's 820 by 360 is a starting size: the fitter replaces it with what the text and
    // the button row ask for, up to 1200 by 700.
    auto* fitter = w.AddComponent<Vexo::UI::ContentSizeFitterMax>();
    fitter->SetHorizontalFit(Engine::SizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(Engine::SizeFitter::FitMode::PreferredSize);
    fitter->SetMaxWidth(1200);
    fitter->SetMaxHeight(700);
    dialog->Fitter = fitter;
    auto* back = w.AddComponent<Vexo::UI::RuntimeImage>();
    back->textureObj(Vexo::VexoBundleObject(Vexo::BundleGuid::FromSourcePath("Pictures/UI/Panel.png")));
    back->type(Vexo::UI::RuntimeImageMesh::Sliced);
    // Taps on the window's picture pass through to the darkness behind it, which still stops them.
    back->SetRaycastTarget(false);

    dialog->Text = Parts::Text(window->GetTransform(), "Text", "", 44, Engine::TextAlign::MiddleCenter,
                               Parts::kTextDark, Place{{0.5f, 0.5f}, {}, {720.0f, 130.0f}}, false);
    // Without wrapping, a long question would stay on one line and run past the greatest width the
    // fitter allows.
    dialog->Text.Get()->SetWrap(true);

    Engine::RectangleTransform* row =
        Parts::Node(window->GetTransform(), "Buttons", Place{{0.5f, 0.5f}, {}, {10.0f, 116.0f}});
    // The row fits its width to the buttons but keeps a fixed height of 116, equal to the button
    // template's, so the two heights must change together. Two buttons of 300 with the spacing of
    // 48 take up 648.
    auto* buttons = row->Owner().AddComponent<Engine::LineLayout>();
    buttons->SetAxis(Engine::LineLayout::Axis::Horizontal);
    buttons->SetSpacing(48.0f);
    buttons->SetAlignment(Engine::LineLayout::Align::Center, Engine::LineLayout::Align::Center);
    auto* rowFitter = row->Owner().AddComponent<Engine::SizeFitter>();
    rowFitter->SetHorizontalFit(Engine::SizeFitter::FitMode::PreferredSize);
    dialog->ButtonLayoutGroup = buttons;

    // The template the row's buttons are copied from, never shown itself.
    Engine::RectangleTransform* prefab = Parts::Node(root.GetTransform(), "ButtonTemplate", Place{});
    BuildThemedButton(prefab->Owner(), {300.0f, 116.0f});
    // The template hangs from the root and not from the row, so it stays out of the row's layout.
    prefab->Owner().SetActive(false);
    dialog->DefaultPrefab = &prefab->Owner();
}

} // namespace

// This has to run before the first panel is created by name, and a renamed panel needs its name
// changed here as well. The Rect kind is required, because the builders use the root's rectangle
// transform without testing it for null.
void RegisterScreenTemplates() {
    Engine::Templates::Register(
        "GUI/DarknessGUI", [](Engine::SceneObject& root) { BuildDarkness(root); }, Engine::TransformKind::Rect);
    Engine::Templates::Register(
        "GUI/ActionbarGUI", [](Engine::SceneObject& root) { BuildActionbar(root); }, Engine::TransformKind::Rect);
    Engine::Templates::Register(
        "GUI/PauseGUI", [](Engine::SceneObject& root) { BuildPause(root); }, Engine::TransformKind::Rect);
    Engine::Templates::Register(
        "GUI/ResultGUI", [](Engine::SceneObject& root) { BuildResult(root); }, Engine::TransformKind::Rect);
    Engine::Templates::Register(
        "GUI/IngameGUI", [](Engine::SceneObject& root) { BuildIngame(root); }, Engine::TransformKind::Rect);
    Engine::Templates::Register(
        "GUI/ScoreGUI", [](Engine::SceneObject& root) { BuildScore(root); }, Engine::TransformKind::Rect);
    Engine::Templates::Register(
        "GUI/ConfirmationGUI", [](Engine::SceneObject& root) { BuildConfirmation(root); },
        Engine::TransformKind::Rect);
    Engine::Templates::Register(
        "GUI/ProgressbarGUI", [](Engine::SceneObject& root) { BuildProgressbar(root); }, Engine::TransformKind::Rect);
}

} // namespace Quabb::UI
