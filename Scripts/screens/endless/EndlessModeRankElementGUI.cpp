/*
 * Fills one row view from a ranking row and resets the pool of such views. Setup picks the player
 * or enemy colours, then writes the border, images, texts and shadows. The list reuses views, so
 * Setup sets each of these parts every time and nothing from the previous row remains.
 */
#include "Scripts/screens/endless/EndlessModeRankElementGUI.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Label.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/screens/endless/EndlessModeRankElement.h"

namespace Quabb::UI {

// A new Ref field needs its line here as well, or it is not passed through the map.
void EndlessModeRankElementGUI::RemapReferences(const Engine::CloneMap& map) {
    Vexo::UI::ScrollRectElement::RemapReferences(map);
    WhiteBorder = map.Remap(WhiteBorder);
    Background = map.Remap(Background);
    RankCircle = map.Remap(RankCircle);
    RankText = map.Remap(RankText);
    PlayerNameText = map.Remap(PlayerNameText);
    DistanceText = map.Remap(DistanceText);
    RankShadow = map.Remap(RankShadow);
    PlayerNameShadow = map.Remap(PlayerNameShadow);
    DistanceShadow = map.Remap(DistanceShadow);
}

namespace {

// Label and shadow are independent, and either may be missing. Only the shadow is recoloured; the
// label keeps the colour it already has.
void Write(Engine::Label* label, Engine::Label* shadow, const std::string& text, Engine::Color shadowColor) {
    if (label != nullptr) label->SetText(text);
    if (shadow != nullptr) {
        shadow->SetText(text);
        shadow->SetColor(shadowColor);
    }
}

} // namespace

void EndlessModeRankElementGUI::Setup(const EndlessModeRankElement& row) {
    const std::shared_ptr<ColorDatabase> db = ColorDatabase::Instance();
    const std::shared_ptr<RankingColor> colors =
        db ? (row.IsPlayer ? db->PlayerColor : db->EnemyColor) : nullptr;
    // With no database or no colour set, a default RankingColor is used, so the texts are still
    // written.
    const RankingColor c = colors ? *colors : RankingColor{};
    // Switched both ways, because a view that last showed the player may now show someone else.
    if (Engine::SceneObject* border = WhiteBorder.Get()) border->SetActive(row.IsPlayer);
    if (Vexo::UI::RuntimeImage* circle = RankCircle.Get()) circle->SetColor(c.RankColor);
    if (Vexo::UI::RuntimeImage* background = Background.Get()) background->SetColor(c.BackgroundColor);
    Write(RankText.Get(), RankShadow.Get(), row.RankString(), c.ShadowColor);
    Write(PlayerNameText.Get(), PlayerNameShadow.Get(), row.Name, c.ShadowColor);
    Write(DistanceText.Get(), DistanceShadow.Get(), row.Distance, c.ShadowColor);
}

void EndlessModeRankElementPool::Reset() {
    // Rebuilt rather than only set back to 0, since the capacity may have changed since the last
    // reset.
    index = LoopingIndex(Capacity());
    index.Set(0);
    for (const Engine::Ref<EndlessModeRankElementGUI>& view : AllElements())
        if (EndlessModeRankElementGUI* element = view.Get()) element->Owner().SetActive(false);
}

} // namespace Quabb::UI
