#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/input/Input.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quabb {

// A finger's change in one frame; fingers that only stay down are not kept, the input
// regenerates them.
struct RecordedTouch {
    int fingerId = 0;
    Engine::TouchPhase phase = Engine::TouchPhase::Pressed;
    Engine::Vector2 position{};
};

// What one frame of a run was given: its time step and the player's input.
struct RecordedFrame {
    float delta = 0.0f;
    // Where the pointer was when the frame began.
    Engine::Vector2 pointer{};
    bool pointerDown = false;
    // One bit per Engine::Key that went down this frame.
    uint32_t keys = 0;
    // This frame's touches: touches[firstTouch .. firstTouch + touchCount) of the recording.
    uint32_t firstTouch = 0;
    uint32_t touchCount = 0;
};

// A run as it can be played again: the seed of the shared random source, what was started,
// and every frame's step and input. Text, one frame a line, so a run can be read and diffed.
struct Recording {
    static constexpr std::size_t kMaxFrames = 1'000'000; // over four hours at 60 frames a second
    static constexpr std::size_t kMaxTouchesPerFrame = 16;
    static constexpr std::size_t kMaxBytes = 64u << 20;

    uint32_t seed = 0;
    // The story map started after start-up, -1 for none; or an endless run.
    int map = -1;
    bool endless = false;
    std::vector<RecordedFrame> frames;
    std::vector<RecordedTouch> touches;

    std::span<const RecordedTouch> TouchesOf(const RecordedFrame& frame) const;

    // Appends the frame the input has just made (read after the host's step), with the
    // step's time and the pointer position from before it.
    void CaptureFrame(float delta, Engine::Vector2 pointerBefore);
    // Hands frame `index`'s input to the input queue, to be seen by the next step.
    void QueueFrame(std::size_t index) const;

    std::string Write() const;
    // False with the line and the reason in `error`; `out` is only changed on success.
    static bool Read(std::string_view text, Recording& out, std::string& error);
};

// Reads and writes a recording file; false with the reason.
bool LoadRecording(const std::string& path, Recording& out, std::string& error);
bool SaveRecording(const std::string& path, const Recording& recording, std::string& error);

} // namespace Quabb
