/*
 * Taps the mixed sound output and streams it to disk as 16-bit PCM. VexoAwake registers the tap
 * once; OnMixedOutput then drops blocks unless StartRecord has opened a file. StartRecord reserves
 * room for the header and Stop goes back to fill it in, since the data length is known only then.
 * The mutex guards the file pointer and flag they share.
 */
#include "ExternalShared/media/audio/AudioListenerRecorder.h"

#include "Engine/audio/SoundListener.h"
#include "Engine/audio/SoundSystem.h"
#include "Engine/audio/WavFormat.h"
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <system_error>

AudioListenerRecorder::~AudioListenerRecorder() {
    // Freed without callbacks (a host tearing down): the tap must not outlive the component.
    if (tap_ != 0) {
        if (Engine::Host* host = Engine::Host::CurrentOrNull()) host->Sound().RemoveTap(tap_);
    }
    if (fileStream != nullptr) std::fclose(fileStream);
}

void AudioListenerRecorder::VexoAwake() {
    Engine::SoundSystem& sound = GetHost().Sound();
    sound.SetOutputRate(outputRate);
    tap_ = sound.AddTap(
        [this](std::span<const float> samples, int channels) { OnMixedOutput(samples, channels); });
}

void AudioListenerRecorder::OnDestroy() {
    Stop();
    if (Engine::Host* host = Engine::Host::CurrentOrNull()) host->Sound().RemoveTap(tap_);
    // Zeroed so that the destructor does not remove the same tap again.
    tap_ = 0;
}

std::int16_t AudioListenerRecorder::ToPcm16(float sample) {
    // A NaN passes through clamp and its cast to an integer is undefined, so it becomes silence.
    // Otherwise 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives 16383 because the fraction is
    // cut.
    if (std::isnan(sample)) return 0;
    return static_cast<std::int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
}

void AudioListenerRecorder::StartRecord(const std::string& filename) {
    Engine::Log::Info("rec");
    std::FILE* file = std::fopen(filename.c_str(), "wb");
    if (file == nullptr) throw std::system_error(errno, std::generic_category(), "cannot create " + filename);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(std::max(headerSize, 0)), 0);
    if (!zeros.empty() && std::fwrite(zeros.data(), 1, zeros.size(), file) != zeros.size()) {
        const int error = errno;
        std::fclose(file);
        throw std::system_error(error, std::generic_category(), "cannot write " + filename);
    }
    {
        std::lock_guard lock(mutex_);
        fileStream = file;
        recOutput_ = true;
    }
    if (auto* listener = Owner().GetComponent<Engine::SoundListener>()) {
        listener->SetEnabled(false);
        listener->SetEnabled(true);
    }
}

void AudioListenerRecorder::OnMixedOutput(std::span<const float> samples, int channels) {
    std::lock_guard lock(mutex_);
    if (!recOutput_ || fileStream == nullptr) return;
    channels_ = channels;
    block_.resize(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The unsigned form keeps the bits for the split into low byte, then high byte: -32767 is
        // 0x8001 and is stored as 01, 80.
        const auto value = static_cast<std::uint16_t>(ToPcm16(samples[i]));
        block_[2 * i] = static_cast<std::uint8_t>(value);
        block_[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    std::fwrite(block_.data(), 1, block_.size(), fileStream);
}

void AudioListenerRecorder::Stop() {
    std::FILE* file = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!recOutput_) return;
        // Once the flag is cleared and the pointer taken under the lock, no later block can reach
        // the file, so the header is written without blocking the callback.
        recOutput_ = false;
        file = fileStream;
        fileStream = nullptr;
    }
    std::fflush(file);
    const long end = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : 0;
    // The floor of 44 keeps the data size from going below zero: a failed seek gives 44 - 44 = 0
    // bytes, a 1044-byte file gives 1000.
    const auto length = static_cast<std::uint32_t>(std::max(end, 44L));
    // The rate the output really ran at, which may not be the one asked for.
    const int rate = GetHost().Sound().OutputRate();
    const auto header = Engine::WavPcm16Header(channels_, rate, length - 44);
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), file);
    std::fclose(file);
    Engine::Log::Info("rec stop");
}
