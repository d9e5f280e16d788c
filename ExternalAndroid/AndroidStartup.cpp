/*
 * Hands the host four functions, each with the start-up wave it belongs to. The wave, not the
 * order of the lines, puts the fast texture registration ahead of the other three, although it is
 * added last.
 */
#include "ExternalAndroid/AndroidStartup.h"

#include "Engine/loop/Host.h"
#include "ExternalAndroid/devices/PushManager.h"
#include "ExternalAndroid/dialogs/NativeDialogAndroidClient.h"
#include "ExternalAndroid/fasttexture/FastTexture2DAndroidClient.h"
#include "ExternalAndroid/input/AndroidInputProxy.h"

namespace Vexo {

void AddAndroidStartupMethods(Engine::Host& host) {
    host.AddStartup(Engine::StartupWave::AfterFirstScene, &PushManager::Init);
    host.AddStartup(Engine::StartupWave::AfterFirstScene, &NativeDialogAndroidClient::RegisterInterface);
    host.AddStartup(Engine::StartupWave::AfterFirstScene, &AndroidInputProxy::InitializePlugin);
    // Before the first scene: its pictures may already ask for fast textures.
    host.AddStartup(Engine::StartupWave::BeforeFirstScene, &FastTexture2DAndroidClient::RegisterInterface);
}

} // namespace Vexo
