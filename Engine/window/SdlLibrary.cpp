/*
 * Loads SDL2 at run time and fills a table of function pointers, so the program can start on a
 * machine without it. The first call to Get does the work; later calls return the same answer,
 * including nullptr after a failure. Callers must therefore check for nullptr before using the
 * table.
 */
#include "Engine/window/SdlLibrary.h"

#include "Engine/core/Log.h"

#include <dlfcn.h>

namespace Engine {

namespace {

// Casts the symbol to the type of the pointer it fills, so the declared member type must match the
// library's real signature. A missing name leaves nullptr in `out`.
template <class F> bool Find(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    return out != nullptr;
}

} // namespace

const SdlLibrary* SdlLibrary::Get() {
    // A static local is initialised once, even when several threads arrive together.
    static const SdlLibrary* const loaded = []() -> const SdlLibrary* {
        void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            Log::Warning(std::string("no display or sound library: ") + (why != nullptr ? why : "not found"));
            return nullptr;
        }
        // Static, so the address returned below outlives the lambda. The library handle stays open
        // because these pointers lead into it.
        static SdlLibrary calls;
        bool found = true;
        // Find stands before `found` in each line so that it runs even after an earlier miss; the
        // other order would skip the remaining lookups.
        found = Find(handle, "SDL_InitSubSystem", calls.InitSubSystem) && found;
        found = Find(handle, "SDL_QuitSubSystem", calls.QuitSubSystem) && found;
        found = Find(handle, "SDL_WasInit", calls.WasInit) && found;
        found = Find(handle, "SDL_Quit", calls.Quit) && found;
        found = Find(handle, "SDL_GetError", calls.GetError) && found;
        found = Find(handle, "SDL_SetHint", calls.SetHint) && found;
        found = Find(handle, "SDL_CreateWindow", calls.CreateWindow) && found;
        found = Find(handle, "SDL_DestroyWindow", calls.DestroyWindow) && found;
        found = Find(handle, "SDL_CreateRenderer", calls.CreateRenderer) && found;
        found = Find(handle, "SDL_DestroyRenderer", calls.DestroyRenderer) && found;
        found = Find(handle, "SDL_GetRendererOutputSize", calls.GetRendererOutputSize) && found;
        found = Find(handle, "SDL_GetWindowSize", calls.GetWindowSize) && found;
        found = Find(handle, "SDL_GetWindowPixelFormat", calls.GetWindowPixelFormat) && found;
        found = Find(handle, "SDL_PollEvent", calls.PollEvent) && found;
        found = Find(handle, "SDL_PixelFormatEnumToMasks", calls.PixelFormatEnumToMasks) && found;
        found = Find(handle, "SDL_CreateTexture", calls.CreateTexture) && found;
        found = Find(handle, "SDL_DestroyTexture", calls.DestroyTexture) && found;
        found = Find(handle, "SDL_SetTextureBlendMode", calls.SetTextureBlendMode) && found;
        found = Find(handle, "SDL_LockTexture", calls.LockTexture) && found;
        found = Find(handle, "SDL_UnlockTexture", calls.UnlockTexture) && found;
        found = Find(handle, "SDL_RenderCopy", calls.RenderCopy) && found;
        found = Find(handle, "SDL_RenderPresent", calls.RenderPresent) && found;
        found = Find(handle, "SDL_RenderReadPixels", calls.RenderReadPixels) && found;
        found = Find(handle, "SDL_OpenAudioDevice", calls.OpenAudioDevice) && found;
        found = Find(handle, "SDL_PauseAudioDevice", calls.PauseAudioDevice) && found;
        found = Find(handle, "SDL_CloseAudioDevice", calls.CloseAudioDevice) && found;
        // This result is left out of `found`, so the call is optional and ResetHint may be nullptr
        // in a table that loaded.
        Find(handle, "SDL_ResetHint", calls.ResetHint);
        if (!found) {
            Log::Warning("the display and sound library lacks calls this program uses");
            return nullptr;
        }
        return &calls;
    }();
    return loaded;
}

} // namespace Engine
