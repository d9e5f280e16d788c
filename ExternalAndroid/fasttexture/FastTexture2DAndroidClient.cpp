/*
 * Loads textures for the manager by two routes. A path goes to the Android plugin under its
 * request number as text, and the answers return to a receiver object made on first use. Bytes
 * bypass the plugin: they are decoded in a task posted to the host, which reports success or
 * failure to the manager itself.
 */
#include "ExternalAndroid/fasttexture/FastTexture2DAndroidClient.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Texture.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalAndroid/AndroidHelper.h"
#include "ExternalAndroid/fasttexture/FastTexture2DAndroidCallbackReceiver.h"
#include "ExternalShared/media/fasttexture/FastTexture2DManager.h"

using Vexo::FastTexture2DManager;

void FastTexture2DAndroidClient::RegisterInterface() {
    if (FastTexture2DManager::Factory()) return;
    FastTexture2DManager::SetFactory(std::make_shared<FastTexture2DAndroidClient>());
}

void FastTexture2DAndroidClient::CreateInstance() {
    if (CallbackObject) return;
    Engine::SceneObject* object = Engine::SceneObject::Create(CallbackObjectName);
    Engine::Scenes::KeepAcrossLoads(*object);
    // The plugin has to know the answer address before the first load request, which
    // CreateFastTexture2D sends right after this.
    Vexo::Helpers::AndroidHelper::Extension_SetTextureCallbackNames(
        CallbackObjectName, FastTexture2DAndroidCallbackReceiver::LoadMethodName,
        FastTexture2DAndroidCallbackReceiver::AttachCallbackMethodName);
    object->AddComponent<FastTexture2DAndroidCallbackReceiver>();
    CallbackObject = Engine::Ref<Engine::SceneObject>(object);
}

void FastTexture2DAndroidClient::CreateFastTexture2D(const std::string& path, int uuid) {
    CreateInstance();
    Vexo::Helpers::AndroidHelper::Extension_AsyncLoadTexture(std::to_string(uuid), path);
}

void FastTexture2DAndroidClient::CreateFastTexture2D(const std::vector<std::uint8_t>&, int uuid) {
    // Only the number is captured. The task looks the record up again and reads the bytes from
    // there, since the record may be gone by the time it runs; in that case nobody is called back.
    Engine::Host::Current().Post([uuid] {
        const auto found = FastTexture2DManager::Instances().find(uuid);
        if (found == FastTexture2DManager::Instances().end()) return;
        Vexo::FastTexture2D& entry = *found->second;
        if (Engine::Texture* texture = FastTexture2DManager::CreateFastTexture2DSync(entry.Bytes, 1, 1)) {
            FastTexture2DManager::CompleteWithTexture(uuid, texture);
        } else {
            FastTexture2DManager::LoadFailedCallback(uuid);
        }
    });
}

void FastTexture2DAndroidClient::CleanupFastTexture(Vexo::FastTexture2D& entry) {
    // The same number text as in the load request, which is how the plugin knows the texture.
    Vexo::Helpers::AndroidHelper::Extension_CleanUpTexture(std::to_string(entry.UUID));
}
