#pragma once

#include "ExternalShared/media/fasttexture/FastTexture2D.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace Vexo {

// The static front of the fast texture loader: it numbers each request, keeps its record by
// number, hands it to the platform and completes the record when the platform has answered.
// Every request is answered exactly once: loaded, or not loaded when the platform could not
// read the picture. Main thread only.
class FastTexture2DManager {
public:
    // Numbers run 0 .. 2147483646, then start at 0 again.
    static constexpr int CounterLimit = 2147483647;

    static std::map<int, std::shared_ptr<FastTexture2D>>& Instances();
    static int TextureCounter();
    static const std::shared_ptr<IFastTexture2DFactory>& Factory();
    static void SetFactory(std::shared_ptr<IFastTexture2DFactory> factory);

    static std::shared_ptr<FastTexture2D> CreateFastTexture2D(const std::string& path,
                                                              IFastTexture2DCallback* caller);
    static std::shared_ptr<FastTexture2D> CreateFastTexture2D(std::vector<std::uint8_t> bytes,
                                                              IFastTexture2DCallback* caller);
    // The picture decoded now; none (logged) when the bytes are no PNG or JPEG. The decoded
    // size wins over the one asked for.
    static Engine::Texture* CreateFastTexture2DSync(std::span<const std::uint8_t> bytes, int width,
                                                    int height);

    // The platform made a native texture for the request: wrap it and tell the caller.
    static void GLTextureCreateFinishedCallback(int uuid);
    // The request's picture decoded into `texture`: the record takes it and its size, and the
    // caller is told.
    static void CompleteWithTexture(int uuid, Engine::Texture* texture);
    // The platform could not read the request's picture: tell the caller with no texture.
    static void LoadFailedCallback(int uuid);
    static void CleanupFastTexture(FastTexture2D& entry);

    // "number;handle;width;height", four decimal integers; none when the text is anything else.
    struct AttachAnswer {
        int uuid = 0;
        std::uintptr_t handle = 0;
        int width = 0;
        int height = 0;
    };
    static std::optional<AttachAnswer> ParseAttachAnswer(std::string_view text);

#ifdef DEVELOPMENT_BUILD
    static void SetCounterForTests(int next);
#endif

private:
    static std::shared_ptr<FastTexture2D> GetEntry();
    static void Finish(FastTexture2D& entry);
};

} // namespace Vexo
