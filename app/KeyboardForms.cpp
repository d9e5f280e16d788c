#include "app/KeyboardForms.h"

#include "Engine/input/Input.h"
#include "Scripts/core/EventQueue.h"
#include "Scripts/core/PlayerForms.h"

namespace Quabb {

void KeyboardForms::Update() {
    for (int digit = 0; digit <= 9; ++digit) {
        const auto key = static_cast<Engine::Key>(static_cast<int>(Engine::Key::Digit0) + digit);
        if (!Engine::Input::KeyWentDown(key)) continue;
        const int form = digit == 0 ? 10 : digit;
        EventQueue::NotifyOnActionBarButtonPressed(static_cast<PlayerForms>(form), form - 1);
    }
}

} // namespace Quabb
