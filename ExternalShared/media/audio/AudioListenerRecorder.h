#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// Records what the player hears into a 16-bit PCM WAV file: it sits on the listener's object,
// receives every mixed block and appends it; the header is written when the recording stops.
// A tool for capturing sound; nothing in the game starts it.
class AudioListenerRecorder : public BaseBehaviour {
public:
    AudioListenerRecorder() = default;
    AudioListenerRecorder(const AudioListenerRecorder&) = default;
    ~AudioListenerRecorder() override;

    int outputRate = 44100;
    int headerSize = 44;

    // Creates (or truncates) the file and starts recording; throws std::system_error when the
    // file cannot be made, and then no recording starts. Stop a running recording first.
    void StartRecord(const std::string& filename);
    // Writes the header and closes the file; nothing when not recording.
    void Stop();
    bool recOutput() const { return recOutput_; }

    // The mixed-output callback: one block of interleaved samples.
    void OnMixedOutput(std::span<const float> samples, int channels);

    // One float sample as the file stores it.
    static std::int16_t ToPcm16(float sample);

protected:
    void VexoAwake() override;
    void OnDestroy() override;

private:
    Engine::FreshOnCopy<std::mutex> mutex_;
    Engine::FreshOnCopy<bool> recOutput_;
    Engine::FreshOnCopy<std::FILE*> fileStream;
    Engine::FreshOnCopy<int, 2> channels_;
    Engine::FreshOnCopy<int> tap_;
    Engine::FreshOnCopy<std::vector<std::uint8_t>> block_;
};
