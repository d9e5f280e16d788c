#pragma once

#include "Scripts/platforms/PlatformTypes.h"

namespace Engine {
class SceneObject;
}

namespace Quabb {

// The hazards of the game scene's templates: the pooled turret bullet and its hit effect, the
// objects the platform kinds carry, the breakable wall and the character's collider.
class HazardTemplates {
public:
    // The character's collider sits on this layer; the platforms' ground is on layer 9.
    static constexpr int CharacterLayer = 8;
    // How high over the field a turret hangs.
    static constexpr float TurretHeight = 2.0f;
    // Rows of stones in a wall, from the pit up to above a jump's arc.
    static constexpr int WallRows = 12;

    // "Terrain_elements/Turretfield_Bullet" and "Effects/TurretBulletHitEffect".
    static void Register();
    // The kind's hazards on the pieces of a platform template already built under `root`:
    // turrets over a turret field, mines on a mine field, fans in a ventilator.
    static void AddToPieces(Engine::SceneObject& root, PlatformTypes kind);
    // A wall of stones two units long that stands in a gap, on a platform of kind Wall.
    static void BuildWall(Engine::SceneObject& root);
    // The trigger by which hazards touch the character, on a body that follows its moves.
    static void AddCharacterCollider(Engine::SceneObject& root);
};

} // namespace Quabb
