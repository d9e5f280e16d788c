/*
 * Sends clipboard reads and writes to the plugged-in backend, or to a process-wide string when
 * there is none.
 */
#include "Engine/platform/Clipboard.h"

namespace Engine {

namespace {
struct ClipboardState {
    std::string text;
    IClipboardBackend* backend = nullptr;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}
} // namespace

std::string Clipboard::Get() {
    ClipboardState& state = State();
    return state.backend != nullptr ? state.backend->GetText() : state.text;
}

void Clipboard::Set(std::string_view text) {
    ClipboardState& state = State();
    // Text given to a backend is not copied to state.text, so unplugging it brings back the older
    // in-memory text.
    if (state.backend != nullptr) {
        state.backend->SetText(text);
        return;
    }
    state.text.assign(text);
}

void Clipboard::SetBackend(IClipboardBackend* backend) { State().backend = backend; }

void Clipboard::ResetForTests() { State() = ClipboardState{}; }

} // namespace Engine
