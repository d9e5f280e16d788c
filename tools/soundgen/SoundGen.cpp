// Makes the game's sounds at build time from a short text description: effects from layered
// tones, loops that join without a click, and two music loops from a small seeded sequencer.
//
//     soundgen <description> <output folder> <stamp file>
//
// Description lines (words are key=value; '#' starts a comment):
//     sound <path> len=<s> [loop=1] [peak=<0..1>]   starts an effect
//       tone wave=<sine|square|saw|tri|noise> f=<hz>[:<hz>] amp= env=<attack>,<decay>
//            [at=<s>] [vib=<hz>,<semitones>] [trem=<hz>,<depth>] [lp=<hz>] [hp=<hz>]
//     music <path> style=<swing|calm> bpm= bars= root=<midi note> seed= [peak=]
// Sounds are written at 44100 Hz (effects mono, music stereo): as 16-bit PCM WAV, or as Ogg
// Vorbis when the path ends in ".ogg".

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace {

// Every conversion from seconds to samples uses this rate, and both file writers declare it, so
// synthesis and headers cannot drift apart.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Words = std::map<std::string, std::string>;

// One layer of an effect. Times are in seconds, f0 to f1 is a pitch sweep in hertz, and vibDepth
// is in semitones. A zero vibRate, tremRate, lp or hp switches that stage off.
struct Tone {
    std::string wave = "sine";
    double f0 = 440, f1 = 440, amp = 0.5, attack = 0.005, decay = 0.2, at = 0;
    double vibRate = 0, vibDepth = 0, tremRate = 0, tremDepth = 0, lp = 0, hp = 0;
};

// The tones are summed into one buffer and scaled to peak afterwards, so their amplitudes matter
// only relative to each other.
struct Effect {
    std::string path;
    double length = 0.5;
    bool loop = false;
    double peak = 0.8;
    std::vector<Tone> tones;
};

// The fallback covers a missing key only. A value that does not start with a number makes
// std::stod throw, and main adds the line number to the message.
double Number(const Words& words, const std::string& key, double fallback) {
    auto found = words.find(key);
    return found == words.end() ? fallback : std::stod(found->second);
}

// A value without the separator fills both halves, so "f=440" is a steady pitch rather than a
// sweep to the fallback. The fallbacks a and b apply only when the key is absent.
std::pair<double, double> Pair(const Words& words, const std::string& key, double a, double b, char sep) {
    auto found = words.find(key);
    if (found == words.end()) return {a, b};
    const std::string& v = found->second;
    const std::size_t cut = v.find(sep);
    if (cut == std::string::npos) return {std::stod(v), std::stod(v)};
    return {std::stod(v.substr(0, cut)), std::stod(v.substr(cut + 1))};
}

// A small deterministic generator, so every build makes the same sounds.
struct Lcg {
    std::uint32_t state;
    explicit Lcg(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
    std::uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        // The low bits of a generator with a power-of-two modulus repeat quickly, so the lowest
        // eight are dropped. That leaves 24 bits, which Unit divides by 2^24 to get a value from 0
        // up to but not including 1.
        return state >> 8;
    }
    double Unit() { return static_cast<double>(Next() & 0xffffff) / 16777216.0; }
    double Signed() { return Unit() * 2.0 - 1.0; }
};

// The phase counts cycles, not radians, and only its fraction matters, so callers may let it grow.
// A name that matches no shape gives noise, and only that case advances the generator.
double Wave(const std::string& wave, double phase, Lcg& noise) {
    const double p = phase - std::floor(phase);
    if (wave == "sine") return std::sin(2 * kPi * p);
    if (wave == "square") return p < 0.5 ? 0.8 : -0.8;
    if (wave == "saw") return 2 * p - 1;
    // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back; p = 0.75 gives 0.
    if (wave == "tri") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    return noise.Signed();
}

// The state is the previous output, so each signal needs its own instance, fed in sample order.
// Callers get a high-pass by subtracting the low-passed signal from the input.
struct OnePole {
    double state = 0;
    double Low(double x, double cutoff) {
        // The share of the remaining distance covered per sample: a 900 Hz cutoff gives about
        // 0.12. A cutoff of 0 would give 0 and freeze the output, so callers with an optional
        // filter test for that first.
        const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
        state += a * (x - state);
        return state;
    }
};

// Adds one tone on top of what out already holds. The buffer's size sets where the tone must end,
// and a start beyond it adds nothing.
void RenderTone(const Tone& tone, const Effect& effect, std::vector<double>& out) {
    // The seed comes from the tone's own settings, so the same description gives the same noise,
    // while layers that differ in pitch or level usually get different noise.
    Lcg noise(static_cast<std::uint32_t>(tone.f0 * 7 + tone.amp * 1000));
    OnePole low, high;
    const std::size_t start = static_cast<std::size_t>(tone.at * kRate);
    double phase = 0;
    double f0 = tone.f0, vib = tone.vibRate, trem = tone.tremRate;
    if (effect.loop) { // whole cycles over the loop, so it joins without a step
        // For a 2 second loop, 100.3 Hz makes 200.6 cycles, which round to 201 and give 100.5 Hz.
        // The lower bound of one cycle keeps a very low pitch from rounding to 0 Hz.
        f0 = std::max(1.0, std::round(f0 * effect.length)) / effect.length;
        // Unlike the pitch, a modulation slower than half a cycle per loop rounds to zero and is
        // switched off.
        vib = std::round(vib * effect.length) / effect.length;
        trem = std::round(trem * effect.length) / effect.length;
    }
    for (std::size_t i = start; i < out.size(); ++i) {
        // Time runs from the tone's own start, so a delayed tone still gets its full attack and
        // begins its sweep at f0.
        const double t = static_cast<double>(i - start) / kRate;
        double env = 1;
        // Loops keep a level envelope: attack and decay have no effect on them.
        if (!effect.loop) {
            // A straight rise to 1, then an exponential fall to about 37% after each decay time.
            // An attack of 0 never reaches the division, and the lower bound does the same service
            // for a decay of 0.
            env =
                t < tone.attack ? t / tone.attack : std::exp(-(t - tone.attack) / std::max(tone.decay, 1e-4));
            // Stops once the tail is inaudible, about 9.2 decay times after the attack. The time
            // test is needed because the envelope is also 0 on the first sample of a rise.
            if (env < 1e-4 && t > tone.attack) break;
        }
        double f = f0;
        if (!effect.loop && tone.f1 != tone.f0) {
            // The sweep spans what is left of the effect after the tone's start. It moves by equal
            // ratios, as pitch is heard: 880 to 220 Hz passes 440 Hz halfway. Loops skip it and
            // hold f0.
            const double k = std::min(1.0, t / std::max(effect.length - tone.at, 1e-3));
            f = tone.f0 * std::pow(tone.f1 / tone.f0, k);
        }
        // The depth swings both ways: one semitone multiplies the pitch by at most 1.06 and at
        // least 0.94.
        if (vib > 0) f *= std::pow(2.0, tone.vibDepth / 12.0 * std::sin(2 * kPi * vib * t));
        // The phase is accumulated, not computed as f * t, because f can change from sample to
        // sample and the product would then jump.
        phase += f / kRate;
        double x = Wave(tone.wave, phase, noise);
        if (tone.lp > 0) x = low.Low(x, tone.lp);
        if (tone.hp > 0) x = x - high.Low(x, tone.hp);
        double gain = tone.amp * env;
        // The gain moves between 1 and 1 - tremDepth, so a depth of 0.4 dips to 0.6 and never
        // boosts.
        if (trem > 0) gain *= 1 - tone.tremDepth * 0.5 * (1 + std::sin(2 * kPi * trem * t));
        out[i] += x * gain;
    }
}

// Scales up as well as down, so the loudest sample lands on peak. Stereo music passes through as
// one buffer, which keeps the balance between its channels.
void Normalise(std::vector<double>& samples, double peak) {
    double top = 0;
    for (double s : samples)
        top = std::max(top, std::abs(s));
    // A silent buffer has no level to scale from, and dividing by it would fill the samples with
    // NaN.
    if (top <= 0) return;
    for (double& s : samples)
        s *= peak / top;
}

// Short fades at both ends of an effect; a loop instead blends its tail into its head.
void Finish(std::vector<double>& samples, bool loop) {
    const std::size_t n = samples.size();
    // At most 882 samples, or 20 ms, and never more than a quarter of a very short sound.
    const std::size_t edge = std::min<std::size_t>(n / 4, kRate / 50);
    if (loop) {
        // Up to 0.1 seconds. The limit of a quarter keeps the head and the tail from overlapping.
        const std::size_t blend = std::min<std::size_t>(n / 4, kRate / 10);
        std::vector<double> head(samples.begin(), samples.begin() + static_cast<long>(blend));
        for (std::size_t i = 0; i < blend; ++i) {
            const double w = static_cast<double>(i) / blend;
            // At i = 0 the result is exactly the sample that followed the new last one before the
            // cut, so the wrap continues the waveform. The weight then shifts to the original
            // head.
            samples[i] = samples[n - blend + i] * (1 - w) + head[i] * w;
        }
        // The blended tail is now part of the head and must go, so a loop comes out shorter than
        // its len: 2 seconds become 1.9.
        samples.resize(n - blend);
        return;
    }
    // The fade-in is a quarter as long as the fade-out, about 5 ms, to keep attacks crisp. For
    // tiny buffers edge / 4 is 0 and the loop body, with its division, never runs.
    for (std::size_t i = 0; i < edge / 4; ++i)
        samples[i] *= static_cast<double>(i) / (edge / 4);
    for (std::size_t i = 0; i < edge; ++i)
        samples[n - 1 - i] *= static_cast<double>(i) / edge;
}

void WriteWav(const std::filesystem::path& file, const std::vector<double>& samples, int channels) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // WAV fields are little-endian; writing the lowest byte first gives that on any host.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // The sizes come before the samples in the file, so they are worked out up front: two bytes
    // per sample, with all channels counted in samples.size().
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 36 for the rest of the 44-byte header.
    put(36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(kRate, 4);
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo.
    put(static_cast<std::uint32_t>(kRate * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2);
    put(16, 2);
    out.write("data", 4);
    put(data, 4);
    for (double s : samples) {
        // Without the clamp, a sample beyond full scale would wrap to the opposite sign and
        // crackle.
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        put(static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff, 2);
    }
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Encodes through libvorbis in a fixed order: set-up, three header packets, audio in chunks, an
// end mark, then a last flush. Samples arrive interleaved, as in WriteWav.
void WriteOgg(const std::filesystem::path& file, const std::vector<double>& samples, int channels) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, kRate, 0.5f) != 0)
        throw std::runtime_error("vorbis set-up failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A constant serial number is enough for a single stream and keeps the output repeatable.
    ogg_stream_init(&stream, 1);
    ogg_page page;
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    auto writePage = [&] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    // Flushing forces the headers out even though their page is not full, because Vorbis audio has
    // to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();
    // Takes every block the encoder has ready, turns it into packets and writes the pages that
    // have filled up. It runs after each chunk, since the encoder holds samples back until it has
    // enough for a block.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    writePage();
            }
        }
    };
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    for (std::size_t at = 0; at < frames; at += 1024) {
        const std::size_t n = std::min<std::size_t>(1024, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        // Splits interleaved samples into one array per channel: in stereo, frame 3 of channel 1
        // is samples[7].
        for (std::size_t i = 0; i < n; ++i)
            for (int ch = 0; ch < channels; ++ch)
                buffer[ch][i] = static_cast<float>(
                    samples[(at + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)]);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Writing zero samples marks the end of the stream. The drain after it is needed to fetch the
    // final blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // The last page is rarely full, so pageout would leave it behind.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();
    // The block and the encoder state depend on info, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteSound(const std::filesystem::path& file, const std::vector<double>& samples, int channels) {
    if (file.extension() == ".ogg")
        WriteOgg(file, samples, channels);
    else
        WriteWav(file, samples, channels);
}

// ---- music

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Stereo {
    std::vector<double> left, right;
    explicit Stereo(std::size_t n) : left(n), right(n) {}
    // Tails that run past the end come round to the start, so the loop joins seamlessly.
    void Add(std::size_t at, double value, double pan) {
        // Guards the modulo below against a mix with no frames.
        if (left.empty()) return;
        at %= left.size();
        // Panning only lowers the far side: a pan of 0.3 gives 0.7 on the left and 1 on the right,
        // and 0 leaves both at full level.
        left[at] += value * std::min(1.0, 1 - pan);
        right[at] += value * std::min(1.0, 1 + pan);
    }
};

// One note: a wave through an envelope, with an optional gentle low-pass and vibrato.
void Note(Stereo& mix, double start, double length, double freq, const std::string& wave, double amp,
          double pan, double attack, double release, double lp, double vibrato, Lcg& noise) {
    const auto first = static_cast<std::size_t>(start * kRate);
    // The release comes after length, so a note sounds longer than its nominal time and can
    // overlap the next.
    const auto count = static_cast<std::size_t>((length + release) * kRate);
    OnePole filter;
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = t < attack ? t / attack : 1.0;
        // Multiplying, rather than replacing the envelope, avoids a jump when a note is released
        // before its attack is over.
        if (t > length) env *= std::max(0.0, 1 - (t - length) / release);
        // The vibrato argument is a rate in hertz; the depth is fixed at 0.15 semitone, under 1%
        // of the pitch.
        const double f =
            freq * (vibrato > 0 ? std::pow(2.0, 0.15 / 12 * std::sin(2 * kPi * vibrato * t)) : 1.0);
        phase += f / kRate;
        double x = Wave(wave, phase, noise);
        if (lp > 0) x = filter.Low(x, lp);
        mix.Add(first + i, x * amp * env, pan);
    }
}

void Drum(Stereo& mix, double start, const std::string& kind, double amp, Lcg& noise) {
    const auto first = static_cast<std::size_t>(start * kRate);
    OnePole hp;
    double phase = 0;
    // Any kind other than kick or snare is played as a hat.
    const double length = kind == "kick" ? 0.3 : kind == "snare" ? 0.2 : 0.06;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double x = 0;
        if (kind == "kick") {
            // The pitch drops from 135 Hz towards 45 Hz, passing about 78 Hz after 30 ms, which
            // gives the kick its thump.
            phase += (45 + 90 * std::exp(-t / 0.03)) / kRate;
            x = std::sin(2 * kPi * phase) * std::exp(-t / 0.12);
        } else if (kind == "snare") {
            phase += 190.0 / kRate;
            const double n = noise.Signed();
            x = (0.6 * (n - hp.Low(n, 1500)) + 0.4 * std::sin(2 * kPi * phase)) * std::exp(-t / 0.06);
        } else {
            const double n = noise.Signed();
            x = (n - hp.Low(n, 7000)) * std::exp(-t / 0.015);
        }
        mix.Add(first + i, x * amp, kind == "hat" ? 0.3 : 0.0);
    }
}

std::vector<double> Music(const Words& words) {
    const std::string style = words.count("style") ? words.at("style") : "swing";
    const double bpm = Number(words, "bpm", 120);
    const int bars = static_cast<int>(Number(words, "bars", 8));
    const double root = Number(words, "root", 60);
    Lcg rng(static_cast<std::uint32_t>(Number(words, "seed", 1)));
    // Drums and notes draw from their own generator, so changing the backing does not alter the
    // tune that seed produces.
    Lcg noise(99);
    const double beat = 60.0 / bpm;
    // Four beats to a bar: 8 bars at 120 bpm last 16 seconds.
    const double total = bars * 4 * beat;
    Stereo mix(static_cast<std::size_t>(total * kRate));
    const bool swing = style == "swing";
    // Major-key progressions by bar: degrees above the root.
    const int progression[4][3] = {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}};
    const int calm[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};
    const int pentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16};
    // At 120 bpm the offbeat falls 0.33 seconds after the beat when swung and 0.25 when calm.
    const double swingLate = swing ? beat * 2.0 / 3.0 : beat / 2.0; // the swung "and"
    // An index into pentatonic, kept across bars so the tune carries on from its last note. It
    // must stay within 0 to 7.
    int melodyIndex = 3;
    for (int bar = 0; bar < bars; ++bar) {
        const int(&chord)[3] = swing ? progression[bar % 4] : calm[bar % 4];
        const double barStart = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            const double t = barStart + b * beat;
            if (swing) {
                if (b % 2 == 0)
                    Drum(mix, t, "kick", 0.9, noise);
                else
                    Drum(mix, t, "snare", 0.45, noise);
                Drum(mix, t, "hat", 0.18, noise);
                Drum(mix, t + swingLate, "hat", 0.12, noise);
                // Walking bass: root, fifth, octave, fifth.
                const int walk[4] = {0, 7, 12, 7};
                // The bass sits two octaves below the root. With root 60, the second beat of the
                // second bar is 60 - 24 + 9 + 7 = 52.
                Note(mix, t, beat * 0.55, Midi(root - 24 + chord[0] + walk[b]), "tri", 0.5, 0.0, 0.005, 0.05,
                     900, 0, noise);
                // Chord stabs on the swung offbeat.
                for (int k = 0; k < 3; ++k)
                    Note(mix, t + swingLate, beat * 0.18, Midi(root + chord[k]), "saw", 0.07, -0.35, 0.004,
                         0.06, 2200, 0, noise);
            } else {
                if (b == 0) Drum(mix, t, "kick", 0.35, noise);
                Drum(mix, t + beat / 2, "hat", 0.06, noise);
                Note(mix, t, beat * 0.9, Midi(root - 24 + chord[0] + (b % 2 ? 7 : 0)), "sine", 0.45, 0.0,
                     0.01, 0.1, 0, 0, noise);
            }
        }
        if (!swing) { // soft pad under the whole bar
            // The length plus the 0.25 second release fills the bar exactly, so one pad fades out
            // just as the next begins.
            for (int k = 0; k < 3; ++k)
                Note(mix, barStart, 4 * beat - 0.25, Midi(root - 12 + chord[k]), "tri", 0.08,
                     k == 1 ? 0.4 : -0.4, 0.35, 0.25, 1400, 4.5, noise);
        }
        // The tune: eighth notes on the pentatonic scale, a step or two at a time, some rests.
        const int steps = 8;
        for (int s = 0; s < steps; ++s) {
            // A rest leaves melodyIndex alone, so the tune resumes near the note it left.
            if (rng.Unit() < (swing ? 0.28 : 0.45)) continue;
            // Moves by -2 to 2 places. The remainder becomes an int before the subtraction, which
            // would otherwise wrap below zero.
            melodyIndex = std::clamp(melodyIndex + static_cast<int>(rng.Next() % 5) - 2, 0, 7);
            // Land on a chord tone at the start of the bar.
            if (s == 0) melodyIndex = std::clamp(melodyIndex, 2, 5);
            // Steps pair up within a beat: at 120 bpm, swung step 3 starts 0.5 + 0.33 seconds into
            // the bar.
            double t = barStart + (s / 2) * beat + (s % 2 ? swingLate : 0);
            // Each note fills 85% of the gap to the next step, so swung notes alternate long and
            // short.
            const double len = (s % 2 ? beat - swingLate : swingLate) * 0.85;
            if (bar == bars - 1 && s >= 6) break; // leave the last beat free so the loop breathes
            Note(mix, t, len, Midi(root + 12 + pentatonic[melodyIndex]), swing ? "square" : "sine",
                 swing ? 0.12 : 0.2, 0.3, 0.01, 0.08, swing ? 2600 : 0, 5.0, noise);
        }
    }
    // Left and right alternate, the layout that both writers expect for two channels.
    std::vector<double> out(mix.left.size() * 2);
    for (std::size_t i = 0; i < mix.left.size(); ++i) {
        out[2 * i] = mix.left[i];
        out[2 * i + 1] = mix.right[i];
    }
    return out;
}

// Reads the rest of the line, so the caller must already have taken the line kind and any path.
// The split is at the first '=', and a repeated key keeps its last value.
Words Parse(std::istringstream& line) {
    Words words;
    std::string word;
    while (line >> word) {
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) throw std::runtime_error("not key=value: " + word);
        words[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return words;
}

void WriteEffect(const Effect& effect, const std::filesystem::path& folder) {
    std::vector<double> samples(static_cast<std::size_t>(effect.length * kRate));
    for (const Tone& tone : effect.tones)
        RenderTone(tone, effect, samples);
    Normalise(samples, effect.peak);
    // This follows Normalise because fades and blends never raise the highest level, so peak still
    // holds as a ceiling.
    Finish(samples, effect.loop);
    WriteSound(folder / effect.path, samples, 1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: soundgen <description> <output folder> <stamp file>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const std::filesystem::path folder = argv[2];
        // Effects wait here until the whole description is read, since tone lines keep adding to
        // the latest one. Music is written as soon as its line is met.
        std::vector<Effect> effects;
        std::string raw;
        int lineNumber = 0;
        int count = 0;
        while (std::getline(in, raw)) {
            ++lineNumber;
            if (const std::size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
            std::istringstream line(raw);
            std::string head;
            // Blank and comment-only lines are skipped after being counted, so error messages show
            // the true line number.
            if (!(line >> head)) continue;
            try {
                if (head == "sound") {
                    Effect effect;
                    line >> effect.path;
                    const Words words = Parse(line);
                    effect.length = Number(words, "len", 0.5);
                    effect.loop = Number(words, "loop", 0) != 0;
                    effect.peak = Number(words, "peak", 0.8);
                    effects.push_back(effect);
                } else if (head == "tone") {
                    if (effects.empty()) throw std::runtime_error("a tone before any sound");
                    const Words words = Parse(line);
                    Tone tone;
                    tone.wave = words.count("wave") ? words.at("wave") : "sine";
                    std::tie(tone.f0, tone.f1) = Pair(words, "f", 440, 440, ':');
                    tone.amp = Number(words, "amp", 0.5);
                    std::tie(tone.attack, tone.decay) = Pair(words, "env", 0.005, 0.2, ',');
                    tone.at = Number(words, "at", 0);
                    std::tie(tone.vibRate, tone.vibDepth) = Pair(words, "vib", 0, 0, ',');
                    std::tie(tone.tremRate, tone.tremDepth) = Pair(words, "trem", 0, 0, ',');
                    tone.lp = Number(words, "lp", 0);
                    tone.hp = Number(words, "hp", 0);
                    effects.back().tones.push_back(tone);
                } else if (head == "music") {
                    std::string path;
                    line >> path;
                    const Words words = Parse(line);
                    std::vector<double> music = Music(words);
                    // Music does not go through Finish: its tails already wrap round in
                    // Stereo::Add, and fades would leave a gap at the join.
                    Normalise(music, Number(words, "peak", 0.7));
                    WriteSound(folder / path, music, 2);
                    ++count;
                } else {
                    throw std::runtime_error("unknown line kind '" + head + "'");
                }
            } catch (const std::exception& error) {
                throw std::runtime_error(std::string(argv[1]) + ":" + std::to_string(lineNumber) + ": " +
                                         error.what());
            }
        }
        for (const Effect& effect : effects)
            WriteEffect(effect, folder);
        count += static_cast<int>(effects.size());
        // The stamp is written only after every sound has gone out without an exception, so a
        // failed run does not touch it.
        std::ofstream(argv[3]) << count << " sounds\n";
        std::cout << "soundgen: " << count << " sounds in " << folder.string() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "soundgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
