#pragma once

#include "Engine/core/Vector3.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "Scripts/core/PlatformTypes.h"

namespace Quabb {

// One platform of a map: its kind, template id, number of middle pieces and the walkable ends.
// The plain layout puts a start piece, `Size` middle pieces and an end piece one unit apart,
// so the walkable length is Size + 2 from the object's origin.
class Platform : public BaseBehaviour {
public:
    int ID = 0;
    PlatformTypes PlatformType = PlatformTypes::None;
    Engine::Vector3 StartOfPlatform;
    Engine::Vector3 EndOfPlatform;
    int CollisionMask = 0;

    int Size() const { return _Size; }
    // Stores the size and lays the platform out again.
    void Size(int value);

    virtual void ResizePlatform();

    // The walkable length of a plain platform of `size` middle pieces.
    static constexpr float PlainLength(int size) { return static_cast<float>(size + 2); }

private:
    int _Size = 1;
};

} // namespace Quabb
