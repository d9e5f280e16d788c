#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/physics/ContactListener2D.h"
#include "Engine/physics/RayHit2D.h"
#include "Scripts/platforms/PositionDrivenPoolable.h"

#include <string_view>
#include <vector>

namespace Quabb {

// A turret's shot: flies from startPos to endPos in travelTime, one step per position event
// of the character. Touching anything, it marks the first surface under it (the character or
// the ground) with a hit effect, goes back to its pool and kills a character whose form is not
// bullet-proof.
class TurretfieldBullet : public PositionDrivenPoolable, public Engine::ContactListener2D {
public:
    static constexpr std::string_view TemplatePath = "Terrain_elements/Turretfield_Bullet";
    // The character's layer (8) and the platforms' (9).
    static constexpr int HitLayerMask = 768;
    static const Engine::Vector3 baseRotation;

    // Room for the hits of one ray (the ground and a character, a few more at most), so a
    // bullet's first hit needs no new list.
    static constexpr std::size_t RayRoom = 8;
    static std::vector<Engine::RayHit2D> RoomForHits() {
        std::vector<Engine::RayHit2D> hits;
        hits.reserve(RayRoom);
        return hits;
    }

    Engine::FreshOnCopy<float> time;
    float travelTime = 0.0f;
    Engine::FreshOnCopy<Engine::Vector3> startPos;
    Engine::FreshOnCopy<Engine::Vector3> endPos;
    Engine::FreshOnCopy<std::vector<Engine::RayHit2D>, &RoomForHits> rayInfo;
    Engine::FreshOnCopy<int> rayCount;

    TurretfieldBullet() = default;
    TurretfieldBullet(const TurretfieldBullet&) = default;

    // A pooled bullet at startPos on its way to endPos; none when the template is missing.
    static TurretfieldBullet* Fire(const Engine::Vector3& startPos, const Engine::Vector3& endPos,
                                   float travelTime);
    // Starts it moving with the character's steps.
    void AfterSpawn() { ListenToPositions(); }

    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;
    void TriggerEntered(Engine::Shape2D& own, Engine::Shape2D& other) override;
};

} // namespace Quabb
