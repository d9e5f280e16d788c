#pragma once

namespace Engine {
class Host;
}

namespace Vexo {

// The Android extension's start-up methods: the fast texture loader's platform before the
// first scene; after it push notifications, the native dialog's registration and the
// back-button plugin.
void AddAndroidStartupMethods(Engine::Host& host);

} // namespace Vexo
