/*
 * Carries a texture load through its two plugin answers. The first is handed straight back to the
 * plugin as the attach request; the second either reports a failure or fills in the waiting record
 * and tells the manager that the texture is ready.
 */
#include "ExternalAndroid/fasttexture/FastTexture2DAndroidCallbackReceiver.h"

#include "Engine/core/Log.h"
#include "ExternalAndroid/AndroidHelper.h"
#include "ExternalShared/media/fasttexture/FastTexture2DManager.h"

#include <charconv>

using Vexo::FastTexture2DManager;

bool FastTexture2DAndroidCallbackReceiver::OnMessage(std::string_view method, const std::string& text) {
    if (method == LoadMethodName) {
        OnTextureLoadFinished(text);
        return true;
    }
    if (method == AttachCallbackMethodName) {
        OnTextureAttachFinished(text);
        return true;
    }
    return false;
}

void FastTexture2DAndroidCallbackReceiver::OnTextureLoadFinished(const std::string& result) {
    Vexo::Helpers::AndroidHelper::Extension_AttachTexture(result);
}

void FastTexture2DAndroidCallbackReceiver::OnTextureAttachFinished(const std::string& result) {
    // "number;0;0;0": the plugin could not read the picture.
    const std::size_t mark = result.find(';');
    int failed = 0;
    // For "12;0;0;0" the mark is 2, the rest matches and request 12 is reported as failed.
    if (mark != std::string::npos && result.compare(mark, std::string::npos, ";0;0;0") == 0) {
        const auto [end, error] = std::from_chars(result.data(), result.data() + mark, failed);
        // The whole text before the mark must be a number: "1x;0;0;0" stops at the x and falls
        // through to the general check, which drops it.
        if (error == std::errc{} && end == result.data() + mark) {
            FastTexture2DManager::LoadFailedCallback(failed);
            return;
        }
    }
    const std::optional<FastTexture2DManager::AttachAnswer> answer =
        FastTexture2DManager::ParseAttachAnswer(result);
    if (!answer || answer->handle == 0) {
        // The text is the plugin's; only its length reaches the log.
        Engine::Log::Warning("Fast texture: an attach answer that is not number;handle;width;height (" +
                             std::to_string(result.size()) + " characters) was dropped");
        return;
    }
    const auto found = FastTexture2DManager::Instances().find(answer->uuid);
    // The record may have been removed while the file was loading, or already have its answer; a
    // late or repeated answer changes nothing.
    if (found == FastTexture2DManager::Instances().end() || found->second->Answered) return;
    Vexo::FastTexture2D& entry = *found->second;
    // Filled in before the callback, which is given only the request number.
    entry.GLTextureID = answer->handle;
    entry.Width = answer->width;
    entry.Height = answer->height;
    FastTexture2DManager::GLTextureCreateFinishedCallback(answer->uuid);
}
