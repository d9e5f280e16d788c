#pragma once

#include "Engine/objects/Ref.h"
#include "ExternalShared/media/fasttexture/FastTexture2D.h"

namespace Engine {
class SceneObject;
}

// The fast texture loader on Android: requests go to the plugin's Java class, and its answers
// come back as messages to the receiver object, made on first use and kept across scene loads.
class FastTexture2DAndroidClient : public Vexo::IFastTexture2DFactory {
public:
    static constexpr const char* CallbackObjectName = "FastTexture2DManager";

    // Start-up entry: installs a new client unless a platform is there.
    static void RegisterInterface();

    void CreateFastTexture2D(const std::string& path, int uuid) override;
    // Pictures given as encoded bytes need no plugin: they are decoded here and answered at
    // the end of the frame, as a file's would be.
    void CreateFastTexture2D(const std::vector<std::uint8_t>& bytes, int uuid) override;
    void CleanupFastTexture(Vexo::FastTexture2D& entry) override;

    void CreateInstance();
    Engine::Ref<Engine::SceneObject> CallbackObject;
};
