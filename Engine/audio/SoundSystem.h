#pragma once

#include "Engine/audio/Limiter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SoundClip;
class SoundDevice;
class SoundListener;
class SoundSource;

// The host's sound: the sources to mix, the listener's master volume and pause, the taps that
// see the mixed output, the output rate and the clip cache. Output is always stereo float.
//
// Mixing runs on the main thread (`Pump` once per frame, from the host), so sources need no
// lock. Headless, a pump mixes exactly the frame's share of output time and hands it to the
// taps only. With the device open, a pump tops up a lock-free ring that the device thread
// drains; the device thread touches nothing else and never waits.
class SoundSystem {
public:
    static constexpr int kChannels = 2;
    static constexpr std::size_t kBlockFrames = 512;
    static constexpr int kDefaultRate = 44100;

    using Tap = std::function<void(std::span<const float> samples, int channels)>;

    SoundSystem();
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // The rate sources are mixed at. Asking for another rate while the device is open reopens
    // it, and the rate becomes what the device accepted.
    int OutputRate() const { return outputRate_; }
    void SetOutputRate(int rate);

    // The listener's master volume, kept in 0..1.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // While paused the output is silent and no source moves on.
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    // Taps see every mixed block after the master volume and the limiter, on the mixing thread. A tap may
    // remove itself.
    int AddTap(Tap tap);
    void RemoveTap(int id);

    // Mixes out.size() / 2 stereo frames into `out` (overwritten), through the master limiter,
    // so no sample passes `Limiter::kCeiling`. Allocates nothing.
    void Mix(std::span<float> out);
    // Mixes `seconds` of output (headless), or refills the device's queue when it is open.
    void Pump(double seconds);
    // Frames mixed since the start.
    std::uint64_t FramesMixed() const { return framesMixed_; }

    // Opens the default output device; false (with a log warning) when there is none. The
    // output rate becomes the device's.
    bool OpenDevice();
    void CloseDevice();
    bool DeviceOpen() const { return device_ != nullptr; }
    // Frames the device asked for that the queue did not have.
    std::uint64_t DeviceUnderruns() const;

    // The decoded clip of a resource path ("Sounds/SFX/button.wav"), cached; none (logged
    // once) when missing or unreadable.
    std::shared_ptr<const SoundClip> LoadClip(std::string_view path);

    // Sources and listeners call these themselves.
    void Register(SoundSource& source);
    void Unregister(SoundSource& source);
    void AddListener(SoundListener& listener);
    void RemoveListener(SoundListener& listener);
    std::size_t SourceCount() const { return sources_.size(); }

private:
    void MixSource(SoundSource& source, float* out, std::size_t frames, const float listener[3]);
    void MixBlockToDevice(std::size_t frames);

    int outputRate_ = kDefaultRate;
    float volume_ = 1.0f;
    bool paused_ = false;
    bool mixing_ = false; // taps are being called: removed entries stay in place
    double pumpCarry_ = 0.0;
    std::uint64_t framesMixed_ = 0;

    std::vector<SoundSource*> sources_;
    std::vector<SoundListener*> listeners_;
    struct TapEntry {
        int id;
        Tap tap;
    };
    std::vector<TapEntry> taps_;
    int nextTapId_ = 1;
    std::vector<float> scratch_;
    Limiter limiter_{kDefaultRate};

    std::unique_ptr<SoundDevice> device_;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
};

} // namespace Engine
