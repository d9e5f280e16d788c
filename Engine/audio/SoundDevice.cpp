/*
 * Opens the SDL audio output and feeds it from a ring of float samples. Open starts the audio
 * subsystem, opens the device paused, sizes the ring from the rate SDL granted and only then
 * unpauses it. From there SDL calls Callback, which drains the ring.
 */
#include "Engine/audio/SoundDevice.h"

#include "Engine/core/Log.h"
#include "Engine/window/SdlLibrary.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

namespace Engine {

namespace {
// The library's calls once Open has found it: a device exists only then.
const SdlLibrary& Sdl() { return *SdlLibrary::Get(); }
} // namespace

std::unique_ptr<SoundDevice> SoundDevice::Open(int requestedRate, int channels) {
    if (SdlLibrary::Get() == nullptr) return nullptr;
    if (Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound output: ") + Sdl().GetError());
        return nullptr;
    }
    std::unique_ptr<SoundDevice> device(new SoundDevice());
    SDL_AudioSpec want{};
    want.freq = requestedRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = &SoundDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // Opened paused: the callback cannot run before the ring exists.
    const SDL_AudioDeviceID id =
        Sdl().OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Log::Warning(std::string("No sound output: ") + Sdl().GetError());
        Sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->id_ = id;
    // Only the frequency may differ from the request; SDL converts format and channels itself, so
    // the requested channel count still holds.
    device->rate_ = have.freq;
    // Counts samples, not frames: 48000 Hz stereo gives 96000, so the ring gets 48000 (half a
    // second) and perSecond / 12 is 8000.
    const std::size_t perSecond = static_cast<std::size_t>(have.freq) * static_cast<std::size_t>(channels);
    device->ring_ = std::make_unique<SampleRing>(perSecond / 2);
    // About 80 ms ahead: enough for an uneven frame, short enough to feel immediate.
    device->targetFill_ =
        std::max<std::size_t>(perSecond / 12, static_cast<std::size_t>(have.samples) * 2 * channels);
    Sdl().PauseAudioDevice(id, 0);
    return device;
}

SoundDevice::~SoundDevice() {
    // Closing ends the callback while ring_ is still alive, since members are destroyed after this
    // body.
    Sdl().CloseAudioDevice(id_);
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::Callback(void* self, std::uint8_t* stream, int length) {
    auto& device = *static_cast<SoundDevice*>(self);
    // SDL gives the length in bytes: 8192 bytes are 2048 floats, or 1024 stereo frames.
    const std::size_t count = static_cast<std::size_t>(length) / sizeof(float);
    auto* out = reinterpret_cast<float*>(stream);
    const std::size_t got = device.ring_->Read(std::span<float>(out, count));
    if (got < count) {
        std::memset(out + got, 0, (count - got) * sizeof(float));
        // Adds missing samples, so 100 missing stereo frames add 200.
        device.underruns_.fetch_add(count - got, std::memory_order_relaxed);
    }
}

} // namespace Engine
