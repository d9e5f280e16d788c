#pragma once

#include "Engine/platform/AndroidBridge.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

#include <string>

// Takes the fast texture plugin's two answers, sent to its object by name.
class FastTexture2DAndroidCallbackReceiver : public VexoBehaviour, public Engine::IMessageTarget {
public:
    static constexpr const char* LoadMethodName = "OnTextureLoadFinished";
    static constexpr const char* AttachCallbackMethodName = "OnTextureAttachFinished";

    // The file is read: hand the answer back to the plugin, which makes the texture.
    void OnTextureLoadFinished(const std::string& result);
    // "number;handle;width;height": the record takes them and its caller is told. Handle 0
    // means the picture could not be read; any other form is logged and dropped.
    void OnTextureAttachFinished(const std::string& result);
    bool OnMessage(std::string_view method, const std::string& text) override;
};
