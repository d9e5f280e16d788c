#pragma once

#include <SDL.h>

namespace Engine {

// The display and sound library, loaded on the first window or sound device: a run with
// neither (headless) never loads it, nor the many libraries it brings along.
struct SdlLibrary {
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_WasInit) WasInit = nullptr;
    decltype(&::SDL_Quit) Quit = nullptr;
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_SetHint) SetHint = nullptr;
    // Newer libraries only; null where missing.
    decltype(&::SDL_ResetHint) ResetHint = nullptr;
    decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&::SDL_CreateRenderer) CreateRenderer = nullptr;
    decltype(&::SDL_DestroyRenderer) DestroyRenderer = nullptr;
    decltype(&::SDL_GetRendererOutputSize) GetRendererOutputSize = nullptr;
    decltype(&::SDL_GetWindowSize) GetWindowSize = nullptr;
    decltype(&::SDL_GetWindowPixelFormat) GetWindowPixelFormat = nullptr;
    decltype(&::SDL_PollEvent) PollEvent = nullptr;
    decltype(&::SDL_PixelFormatEnumToMasks) PixelFormatEnumToMasks = nullptr;
    decltype(&::SDL_CreateTexture) CreateTexture = nullptr;
    decltype(&::SDL_DestroyTexture) DestroyTexture = nullptr;
    decltype(&::SDL_SetTextureBlendMode) SetTextureBlendMode = nullptr;
    decltype(&::SDL_LockTexture) LockTexture = nullptr;
    decltype(&::SDL_UnlockTexture) UnlockTexture = nullptr;
    decltype(&::SDL_RenderCopy) RenderCopy = nullptr;
    decltype(&::SDL_RenderPresent) RenderPresent = nullptr;
    decltype(&::SDL_RenderReadPixels) RenderReadPixels = nullptr;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;

    // The loaded library's calls, or null where it or one of them is missing (said once).
    static const SdlLibrary* Get();
};

} // namespace Engine
