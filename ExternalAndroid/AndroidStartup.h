#pragma once

namespace Engine {
class Host;
}

namespace Vexo {

// The Android extension's start-up methods, all after the first scene: push notifications,
// the native dialog's registration and the back-button plugin.
void AddAndroidStartupMethods(Engine::Host& host);

} // namespace Vexo
