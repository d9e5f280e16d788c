#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Where the clipboard text really lives; a window front end plugs in the system clipboard.
class IClipboardBackend {
public:
    virtual ~IClipboardBackend() = default;
    virtual std::string GetText() = 0;
    virtual void SetText(std::string_view text) = 0;
};

// The system clipboard's text. Without a window it is kept in memory.
class Clipboard {
public:
    static std::string Get();
    static void Set(std::string_view text);
    // nullptr goes back to the in-memory clipboard. The backend must outlive its use.
    static void SetBackend(IClipboardBackend* backend);
    // Process-wide, as the clipboard is the device's.
    static void ResetForTests();
};

} // namespace Engine
