#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class Host;
class Texture;

// The desktop front end: an SDL2 window that shows the host's screen buffer and turns the
// player's input into the engine's. The mouse is finger 0 (press, drag, release), real touches
// pass through as further fingers, Escape is the back key, and a resize makes the screen
// buffer the window's size. Closing the window asks the caller to quit.
class Window {
public:
    static constexpr int kDefaultWidth = 1366;
    static constexpr int kDefaultHeight = 768;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when a display server is named in the environment.
    static bool DisplayAvailable();

    // Opens the window and sets the host's screen size to it; false with a log error.
    bool Open(Host& host, const std::string& title, int width = kDefaultWidth, int height = kDefaultHeight);
    bool IsOpen() const { return window_ != nullptr; }
    // Hands the window's events to the engine; false once the window was closed.
    bool PumpEvents(Host& host);
    // Shows the picture (rows bottom first, as the engine keeps them): one pass writes it into
    // a streaming texture of the window's own pixel format, top row first, so neither the
    // upload nor the copy to the window converts or turns it again.
    void Present(const Texture& screen);
    // What the window shows now, as RGBA rows bottom first like the engine's pictures; false
    // when it cannot be read. For checking the window's picture against the screen buffer.
    bool ReadShown(std::vector<uint8_t>& rgba, int& width, int& height);
    void Close();

private:
    int FingerFor(int64_t deviceFinger);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    // The streaming texture holds the window's own byte order, so the renderer copies it as it
    // is; whether that order has red and blue the other way round from ours.
    bool swapRedBlue_ = false;
    bool mouseDown_ = false;
    bool sdlStarted_ = false;
    // Device finger ids by the small numbers the engine hands out (1 and up).
    int64_t fingers_[10] = {};
    bool fingerUsed_[10] = {};
};

} // namespace Engine
