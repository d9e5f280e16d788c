/*
 * Links terrain ids, template paths and platform kinds through one fixed table, and creates
 * terrain objects from it. Create goes from an id to an object, IdOf from a kind back to an id.
 */
#include "Scripts/pictures/TerrainTemplates.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "Scripts/platforms/Platform.h"

#include <array>
#include <stdexcept>
#include <string>

namespace Quabb {

namespace {

// An entry's position is its id, so inserting or reordering rows changes the ids after that point.
constexpr std::array<TerrainTemplates::Entry, 12> kEntries = {{
    {"Terrain/Start", PlatformTypes::Standard},
    {"Terrain/Finish", PlatformTypes::Standard},
    {"Terrain/Standard", PlatformTypes::Standard},
    {"Terrain/Water", PlatformTypes::Water},
    {"Terrain/Ventillator", PlatformTypes::Ventillator},
    {"Terrain/Ice", PlatformTypes::Ice},
    {"Terrain/Minefield", PlatformTypes::Minefield},
    {"Terrain/Web", PlatformTypes::Web},
    {"Terrain/Turretfield", PlatformTypes::Turretfield},
    {"Terrain/Wall", PlatformTypes::Wall},
    {"Terrain/ElectricField", PlatformTypes::ElectricField},
    {"Terrain/GasField", PlatformTypes::GasField},
}};

} // namespace

int TerrainTemplates::Count() { return static_cast<int>(kEntries.size()); }

const TerrainTemplates::Entry& TerrainTemplates::Get(int id) {
    if (!IsValid(id)) throw std::out_of_range("terrain template id " + std::to_string(id));
    return kEntries[static_cast<std::size_t>(id)];
}

std::uint8_t TerrainTemplates::IdOf(PlatformTypes kind) {
    // Starts past the finish entry because start and finish are Standard too; otherwise that kind
    // would find the start piece.
    for (int id = FinishID + 1; id < Count(); ++id)
        if (kEntries[static_cast<std::size_t>(id)].kind == kind) return static_cast<std::uint8_t>(id);
    throw std::out_of_range("no terrain template for the kind");
}

// A registered template is copied; without one, a bare object carrying only the platform's id and
// kind takes its place. A bad id throws in Get before anything is created.
Engine::SceneObject* TerrainTemplates::Create(int id) {
    const Entry& entry = Get(id);
    if (const Engine::SceneObject* source = Engine::Templates::Find(entry.path))
        return Engine::Instantiate(*source);
    // Named by the part after the slash: "Terrain/Ice" becomes "Ice".
    Engine::SceneObject* object =
        Engine::SceneObject::Create(std::string(entry.path.substr(entry.path.find('/') + 1)));
    Platform* platform = object->AddComponent<Platform>();
    platform->ID = id;
    platform->PlatformType = entry.kind;
    return object;
}

} // namespace Quabb
