#include "Engine/window/Window.h"

#include "Engine/core/Log.h"
#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Texture.h"
#include "Engine/window/SdlLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Engine {

namespace {
// The library's calls once Open has found it: nothing else runs without an open window.
const SdlLibrary& Sdl() { return *SdlLibrary::Get(); }

bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
    case SDLK_RETURN:
        key = Key::Return;
        return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        key = Key::Escape;
        return true;
    case SDLK_SPACE:
        key = Key::Space;
        return true;
    case SDLK_LEFT:
        key = Key::Left;
        return true;
    case SDLK_RIGHT:
        key = Key::Right;
        return true;
    case SDLK_UP:
        key = Key::Up;
        return true;
    case SDLK_DOWN:
        key = Key::Down;
        return true;
    case SDLK_BACKSPACE:
        key = Key::Backspace;
        return true;
    case SDLK_TAB:
        key = Key::Tab;
        return true;
    case SDLK_DELETE:
        key = Key::Delete;
        return true;
    case SDLK_HOME:
        key = Key::Home;
        return true;
    case SDLK_END:
        key = Key::End;
        return true;
    case SDLK_c:
        key = Key::C;
        return true;
    default:
        // The digit row and the keypad digits.
        if (code >= SDLK_0 && code <= SDLK_9) {
            key = static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
            return true;
        }
        if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
            key = static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
            return true;
        }
        if (code == SDLK_KP_0) {
            key = Key::Digit0;
            return true;
        }
        return false;
    }
}
} // namespace

bool Window::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

Window::~Window() { Close(); }

bool Window::Open(Host& host, const std::string& title, int width, int height) {
    if (window_ != nullptr) return true;
    if (SdlLibrary::Get() == nullptr) return false;
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("the window cannot start: ") + Sdl().GetError());
        return false;
    }
    sdlStarted_ = true;
    // Mouse presses are our finger 0; touches must not come back as mouse presses too.
    Sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ = Sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The picture is drawn on the processor, so the window's own framebuffer (shared memory on
    // X11) shows it with one copy: a GL renderer took seven times as long to upload and draw it
    // where GL itself runs in software (a virtual display, a machine without a graphics driver).
    // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still win.
    Sdl().SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (window_ != nullptr) renderer_ = Sdl().CreateRenderer(window_, -1, 0);
    if (window_ != nullptr && renderer_ == nullptr) {
        // A video driver without a framebuffer of its own: the library's own choice.
        Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
        if (Sdl().ResetHint != nullptr) Sdl().ResetHint(SDL_HINT_RENDER_DRIVER);
        renderer_ = Sdl().CreateRenderer(window_, -1, 0);
    }
    if (window_ != nullptr && renderer_ == nullptr)
        renderer_ = Sdl().CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (window_ == nullptr || renderer_ == nullptr) {
        Log::Error(std::string("the window cannot open: ") + Sdl().GetError());
        Close();
        return false;
    }
    int w = width, h = height;
    Sdl().GetRendererOutputSize(renderer_, &w, &h);
    host.Draw().SetScreenSize(w, h);
    return true;
}

void Window::Close() {
    if (texture_ != nullptr) Sdl().DestroyTexture(texture_);
    if (renderer_ != nullptr) Sdl().DestroyRenderer(renderer_);
    if (window_ != nullptr) Sdl().DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdlStarted_) {
        Sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last part of SDL in use lets go of what SDL itself keeps (its bus connection).
        if (Sdl().WasInit(SDL_INIT_EVERYTHING) == 0) Sdl().Quit();
    }
    sdlStarted_ = false;
}

int Window::FingerFor(int64_t deviceFinger) {
    for (int i = 0; i < 10; ++i) {
        if (fingerUsed_[i] && fingers_[i] == deviceFinger) return i + 1;
    }
    for (int i = 0; i < 10; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = deviceFinger;
            return i + 1;
        }
    }
    return -1;
}

bool Window::PumpEvents(Host& host) {
    if (window_ == nullptr) return false;
    Drawing& drawing = host.Draw();
    int windowW = 1, windowH = 1;
    Sdl().GetWindowSize(window_, &windowW, &windowH);
    const float toScreenX =
        static_cast<float>(drawing.ScreenWidth()) / static_cast<float>(windowW > 0 ? windowW : 1);
    const float toScreenY =
        static_cast<float>(drawing.ScreenHeight()) / static_cast<float>(windowH > 0 ? windowH : 1);
    // Window points (top-left origin) to screen pixels (bottom-left origin).
    auto mouse = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * toScreenX, static_cast<float>(windowH - y) * toScreenY};
    };
    auto finger = [&](float x, float y) {
        return Vector2{x * static_cast<float>(drawing.ScreenWidth()),
                       (1.0f - y) * static_cast<float>(drawing.ScreenHeight())};
    };

    bool open = true;
    SDL_Event event;
    while (Sdl().PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = 0, h = 0;
                Sdl().GetRendererOutputSize(renderer_, &w, &h);
                drawing.SetScreenSize(w, h);
            }
            break;
        case SDL_KEYDOWN: {
            Key key;
            if (event.key.repeat == 0 && MapKey(event.key.keysym.sym, key)) Input::QueueKeyDown(key);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            Input::SetPointerPosition(mouse(event.button.x, event.button.y));
            Input::QueuePointerDown();
            Input::QueueTouch(0, TouchPhase::Pressed, mouse(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::SetPointerPosition(mouse(event.motion.x, event.motion.y));
            if (mouseDown_) Input::QueueTouch(0, TouchPhase::Moving, mouse(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            Input::QueueTouch(0, TouchPhase::Released, mouse(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN: {
            const int id = FingerFor(static_cast<int64_t>(event.tfinger.fingerId));
            if (id < 0) break;
            Input::QueueTouch(id, TouchPhase::Pressed, finger(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = FingerFor(static_cast<int64_t>(event.tfinger.fingerId));
            if (id >= 0) Input::QueueTouch(id, TouchPhase::Moving, finger(event.tfinger.x, event.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            const int id = FingerFor(static_cast<int64_t>(event.tfinger.fingerId));
            if (id < 0) break;
            Input::QueueTouch(id, TouchPhase::Released, finger(event.tfinger.x, event.tfinger.y));
            fingerUsed_[id - 1] = false;
            break;
        }
        default:
            break;
        }
    }
    return open;
}

namespace {
// Our RGBA byte order, or the window's 32-bit format with red and blue swapped (how most
// desktops keep their pixels); any other format is left to the renderer to convert.
enum class ByteOrder { Ours, RedBlueSwapped, Other };

ByteOrder OrderOf(Uint32 format) {
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN ||
        Sdl().PixelFormatEnumToMasks(format, &bits, &r, &g, &b, &a) == SDL_FALSE || bits != 32 ||
        g != 0x0000FF00u || (a != 0 && a != 0xFF000000u))
        return ByteOrder::Other;
    if (r == 0x000000FFu && b == 0x00FF0000u) return ByteOrder::Ours;
    if (r == 0x00FF0000u && b == 0x000000FFu) return ByteOrder::RedBlueSwapped;
    return ByteOrder::Other;
}

// One row of `count` pixels from RGBA bytes into the texture's, red and blue swapped: whole
// pixels as words, which the compiler turns into a few vector operations per four pixels.
void SwapRedBlue(const uint8_t* from, uint8_t* to, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t p;
        std::memcpy(&p, from + 4 * i, 4);
        p = (p & 0xFF00FF00u) | ((p & 0x000000FFu) << 16) | ((p >> 16) & 0x000000FFu);
        std::memcpy(to + 4 * i, &p, 4);
    }
}
} // namespace

void Window::Present(const Texture& screen) {
    if (renderer_ == nullptr) return;
    const int width = screen.Width(), height = screen.Height();
    if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height) {
        if (texture_ != nullptr) Sdl().DestroyTexture(texture_);
        const Uint32 native = Sdl().GetWindowPixelFormat(window_);
        const ByteOrder order = OrderOf(native);
        swapRedBlue_ = order == ByteOrder::RedBlueSwapped;
        texture_ = Sdl().CreateTexture(
            renderer_, order == ByteOrder::Other ? static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32) : native,
            SDL_TEXTUREACCESS_STREAMING, width, height);
        textureWidth_ = width;
        textureHeight_ = height;
        if (texture_ == nullptr) {
            Log::Error(std::string("the window cannot show the picture: ") + Sdl().GetError());
            return;
        }
        // The screen buffer is the whole picture: copied as it is, never blended over the last.
        Sdl().SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (Sdl().LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
        Log::Error(std::string("the window cannot show the picture: ") + Sdl().GetError());
        return;
    }
    // Our rows run bottom first; the window's top first.
    const auto* rows = reinterpret_cast<const uint8_t*>(screen.Data());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = rows + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        uint8_t* to =
            static_cast<uint8_t*>(pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
        if (swapRedBlue_)
            SwapRedBlue(from, to, width);
        else
            std::memcpy(to, from, rowBytes);
    }
    Sdl().UnlockTexture(texture_);
    // The picture covers the whole output, so nothing needs clearing first.
    Sdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
    Sdl().RenderPresent(renderer_);
}

} // namespace Engine

namespace Engine {

bool Window::ReadShown(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (renderer_ == nullptr || Sdl().GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    std::vector<uint8_t> topDown(static_cast<std::size_t>(width) * height * 4);
    if (Sdl().RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, topDown.data(), width * 4) != 0)
        return false;
    rgba.resize(topDown.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(topDown.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<std::size_t>(y) * row);
    return true;
}

} // namespace Engine
