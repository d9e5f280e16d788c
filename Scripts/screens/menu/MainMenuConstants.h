#pragma once

namespace Quabb {

// The main menu's map path: camera drag and spring, button spacing, camera size, hop time.
struct MainMenuConstants {
    static constexpr float CAMERA_MOVE_SPEED = 10.0f;
    static constexpr float CAMERA_DRAG_RATE = 0.98f;
    static constexpr float CAMERA_ELASITICITY = 0.06f;
    static constexpr float X_DISTANCE = 1.5f;
    static constexpr float ORTO_SIZE_DEFAULT = 2.4f;
    static constexpr float PLAYER_MOVE_DURATION = 0.5f;
};

} // namespace Quabb
