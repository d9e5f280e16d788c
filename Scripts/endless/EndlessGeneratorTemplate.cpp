#include "Scripts/endless/EndlessGeneratorTemplate.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Scripts/endless/EndlessMapGenerator.h"
#include "Scripts/pictures/TerrainTemplates.h"

#include <array>
#include <string>

namespace Quabb {

namespace {

// The kinds in the order a run opens them: the story maps' order, so a player meets each kind
// the way the maps taught it. Walls, which need a form of their own in the air, come last.
constexpr std::array<PlatformTypes, 10> kOpeningOrder = {
    PlatformTypes::Standard,   PlatformTypes::Water,     PlatformTypes::Ice,
    PlatformTypes::Ventillator, PlatformTypes::Web,      PlatformTypes::Minefield,
    PlatformTypes::GasField,   PlatformTypes::Turretfield, PlatformTypes::ElectricField,
    PlatformTypes::Wall,
};

void BuildEndlessGenerator(Engine::SceneObject& root) {
    auto* generator = root.AddComponent<EndlessMapGenerator>();
    generator->StartPlatformTemplate = Engine::Templates::Find(TerrainTemplates::Get(TerrainTemplates::StartID).path);
    for (PlatformTypes kind : kOpeningOrder)
        generator->PlatformTemplates.emplace_back(
            Engine::Templates::Find(TerrainTemplates::Get(TerrainTemplates::IdOf(kind)).path));
    // Two kinds to start with, then one more every 60 units: the last one opens at 540, just
    // before the run reaches its top speed at 600.
    generator->StartPlatformTypeCount = 2;
    generator->NewPlatformTypeAfterX = 60;
    generator->RangeToCheckAhead = 25.0f;
    // Gaps of 2 to 4 units (under a second in the air even at the top speed), steps of one
    // unit up or down, platforms of 2 to 5 middle pieces.
    generator->MinMaxXRange = Engine::Vector2(2.0f, 4.0f);
    generator->MinMaxYRange = Engine::Vector2(-1.0f, 1.0f);
    generator->MinMaxSize = Engine::Vector2(2.0f, 5.0f);
}

} // namespace

void RegisterEndlessGeneratorTemplate() {
    Engine::Templates::Register(std::string(EndlessMapGenerator::TemplatePath), BuildEndlessGenerator);
}

} // namespace Quabb
