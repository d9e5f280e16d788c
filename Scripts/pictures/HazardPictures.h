#pragma once

namespace Engine {
class Sprite;
}

namespace Quabb {

// The generated pictures of the hazards, made once per host on first use: anti-aliased shapes
// with a light top and a dark outline, in the style of the platform pieces.
class HazardPictures {
public:
    // A turret head, one unit square, centred, its barrel pointing down.
    static Engine::Sprite* TurretHead();
    // A laser bolt along x (the bullet turns it upright), centred.
    static Engine::Sprite* Bolt();
    // A bright spark burst, centred.
    static Engine::Sprite* Spark();
    // A ventilator's rotor seen edge on, one unit wide, centred.
    static Engine::Sprite* Rotor();
    // The ventilator's housing, standing on its origin.
    static Engine::Sprite* FanHousing();
    // One wall stone, half a unit square, centred.
    static Engine::Sprite* Stone();
    // A mine, standing on its origin.
    static Engine::Sprite* Mine();
};

} // namespace Quabb
