/*
 * Keeps a run as frames of input and converts them to text and back. CaptureFrame polls the input
 * after a step and appends a frame, QueueFrame feeds a kept frame into the input again, and Write
 * and Read translate between the vectors and lines of text. The touches of the frames share one
 * vector, into which each frame holds a start and a count, so touches must be appended in frame
 * order. Failures travel up as a reason, to which Read adds the line number and LoadRecording the
 * path.
 */
#include "app/Recording.h"

#include "Engine/core/NumberParse.h"
#include "Engine/platform/SafeFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace Quabb {

namespace {

constexpr std::string_view kHeader = "quabb-recording 1";
constexpr int kKeyCount = static_cast<int>(Engine::Key::Count);
static_assert(kKeyCount <= 32, "the keys of a frame are one 32-bit mask");
// Far outside any screen, but keeps every coordinate an ordinary number.
constexpr float kMaxCoordinate = 1.0e6f;
constexpr int kMaxFinger = 63;

// Indexed by the numeric value of Engine::TouchPhase in both directions, so the order must follow
// that enum. A changed order would give old recordings other phases.
constexpr char kPhaseLetters[] = {'P', 'M', 'H', 'R', 'C'};

void AppendFloat(std::string& out, float value) {
    // The longest output, such as -1.23456789e-38, has 15 characters, so the text is not cut and
    // the returned length stays within the buffer.
    char buffer[32];
    // Nine significant digits bring every float back exactly.
    const int length = std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    out.append(buffer, static_cast<std::size_t>(length));
}

bool ReadFloat(std::string_view text, float limit, float& out) {
    float value = 0.0f;
    // The finite test has to stand beside the limit: a NaN compares false with it and would
    // otherwise pass.
    if (!Engine::TryParseFloat(text, value) || !std::isfinite(value) || std::fabs(value) > limit)
        return false;
    out = value;
    return true;
}

template <class N> bool ReadNumber(std::string_view text, N least, N most, N& out) {
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "12x" and an empty word fail. For an unsigned N,
    // "-1" fails as well.
    if (ec != std::errc() || end != text.data() + text.size() || value < least || value > most) return false;
    out = value;
    return true;
}

// Splits at single spaces; empty words (two spaces in a row) are kept so they fail to read.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // Running on while start equals the size gives a line that ends in a space one more, empty
    // word, which ReadFrame then refuses. An empty line gives one empty word.
    while (start <= line.size()) {
        const std::size_t space = line.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? line.size() : space;
        words.push_back(line.substr(start, end - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return words;
}

bool ReadTouch(std::string_view word, RecordedTouch& touch) {
    // t<finger>:<phase letter>:<x>:<y>
    if (word.size() < 2 || word[0] != 't') return false;
    std::string_view rest = word.substr(1);
    std::string_view parts[4];
    for (int i = 0; i < 4; ++i) {
        const std::size_t colon = rest.find(':');
        // A colon must follow each of the first three parts and none may follow the fourth.
        // "t3:P:10:20" splits into 3, P, 10 and 20; a missing or an extra colon fails here.
        if ((colon == std::string_view::npos) != (i == 3)) return false;
        parts[i] = rest.substr(0, colon);
        if (colon != std::string_view::npos) rest = rest.substr(colon + 1);
    }
    if (!ReadNumber(parts[0], 0, kMaxFinger, touch.fingerId) || parts[1].size() != 1) return false;
    bool found = false;
    for (std::size_t p = 0; p < std::size(kPhaseLetters); ++p) {
        if (parts[1][0] == kPhaseLetters[p]) {
            touch.phase = static_cast<Engine::TouchPhase>(p);
            found = true;
        }
    }
    return found && ReadFloat(parts[2], kMaxCoordinate, touch.position.x) &&
           ReadFloat(parts[3], kMaxCoordinate, touch.position.y);
}

// One "f" line into a frame (and its touches into `touches`); the reason when it is not one.
const char* ReadFrame(std::string_view line, RecordedFrame& frame, std::vector<RecordedTouch>& touches) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() < 4 || words[0] != "f")
        return "a frame line is \"f DELTA X Y [d] [kN]... [tN:P:X:Y]...\"";
    if (!ReadFloat(words[1], 1.0f, frame.delta) || frame.delta < 0.0f)
        return "the step is not a time of 0 to 1 s";
    if (!ReadFloat(words[2], kMaxCoordinate, frame.pointer.x) ||
        !ReadFloat(words[3], kMaxCoordinate, frame.pointer.y))
        return "the pointer position is not two numbers";
    // Taken before this line adds a touch, so the frame's touches lie in one unbroken run from
    // here.
    frame.firstTouch = static_cast<uint32_t>(touches.size());
    for (std::size_t i = 4; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "d") {
            frame.pointerDown = true;
        } else if (!word.empty() && word[0] == 'k') {
            int key = 0;
            if (!ReadNumber(word.substr(1), 0, kKeyCount - 1, key))
                return "a key is not one of the input's keys";
            // A key named twice sets the same bit again and changes nothing.
            frame.keys |= 1u << key;
        } else if (!word.empty() && word[0] == 't') {
            // Counted before the touch is read: the sixteenth is accepted and the seventeenth ends
            // the read.
            if (++frame.touchCount > Recording::kMaxTouchesPerFrame) return "too many touches in one frame";
            RecordedTouch touch;
            if (!ReadTouch(word, touch)) return "a touch is not \"tFINGER:PHASE:X:Y\"";
            touches.push_back(touch);
        } else {
            return "unknown word in a frame line";
        }
    }
    return nullptr;
}

} // namespace

std::span<const RecordedTouch> Recording::TouchesOf(const RecordedFrame& frame) const {
    // Subtracting avoids the sum of two 32-bit values, which could wrap round and pass the test. A
    // frame whose range does not fit the vector, such as one from another recording, gets no
    // touches.
    if (frame.firstTouch > touches.size() || frame.touchCount > touches.size() - frame.firstTouch) return {};
    return {touches.data() + frame.firstTouch, frame.touchCount};
}

void Recording::CaptureFrame(float delta, Engine::Vector2 pointerBefore) {
    RecordedFrame frame;
    frame.delta = delta;
    frame.pointer = pointerBefore;
    frame.pointerDown = Engine::Input::PointerWentDown();
    for (int key = 0; key < kKeyCount; ++key) {
        if (Engine::Input::KeyWentDown(static_cast<Engine::Key>(key))) frame.keys |= 1u << key;
    }
    frame.firstTouch = static_cast<uint32_t>(touches.size());
    for (int i = 0; i < Engine::Input::TouchCount() && frame.touchCount < kMaxTouchesPerFrame; ++i) {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        // Skipped before the count goes up, so resting fingers do not use up the frame's sixteen
        // places.
        if (touch.phase == Engine::TouchPhase::Holding) continue;
        touches.push_back({touch.fingerId, touch.phase, touch.position});
        ++frame.touchCount;
    }
    frames.push_back(frame);
}

void Recording::QueueFrame(std::size_t index) const {
    // Playing on past the last frame queues nothing and leaves the pointer where it was.
    if (index >= frames.size()) return;
    const RecordedFrame& frame = frames[index];
    Engine::Input::SetPointerPosition(frame.pointer);
    if (frame.pointerDown) Engine::Input::QueuePointerDown();
    for (int key = 0; key < kKeyCount; ++key) {
        if ((frame.keys & (1u << key)) != 0) Engine::Input::QueueKeyDown(static_cast<Engine::Key>(key));
    }
    for (const RecordedTouch& touch : TouchesOf(frame)) {
        Engine::Input::QueueTouch(touch.fingerId, touch.phase, touch.position);
    }
}

std::string Recording::Write() const {
    std::string out(kHeader);
    out += "\nseed " + std::to_string(seed) + "\n";
    // An endless run is tested first, so a recording with both fields set is written as endless
    // and reads back with map -1.
    out += endless    ? std::string("start endless\n")
           : map >= 0 ? "start map " + std::to_string(map) + "\n"
                      : "start menu\n";
    for (const RecordedFrame& frame : frames) {
        out += "f ";
        AppendFloat(out, frame.delta);
        out += ' ';
        AppendFloat(out, frame.pointer.x);
        out += ' ';
        AppendFloat(out, frame.pointer.y);
        if (frame.pointerDown) out += " d";
        for (int key = 0; key < kKeyCount; ++key) {
            if ((frame.keys & (1u << key)) != 0) out += " k" + std::to_string(key);
        }
        for (const RecordedTouch& touch : TouchesOf(frame)) {
            out += " t" + std::to_string(touch.fingerId) + ':' +
                   kPhaseLetters[static_cast<int>(touch.phase)] + ':';
            AppendFloat(out, touch.position.x);
            out += ':';
            AppendFloat(out, touch.position.y);
        }
        out += '\n';
    }
    return out;
}

bool Recording::Read(std::string_view text, Recording& out, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "a recording is at most 64 MiB";
        return false;
    }
    Recording read;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        // Write ends every line with a line end, so a last line without one may have lost
        // characters. A coordinate 123 cut to 12 would still read as a number, and only this test
        // notices.
        if (newline == std::string_view::npos) {
            ++lineNumber;
            return fail("the last line has no line end (a cut-off file?)");
        }
        const std::string_view line = text.substr(start, newline - start);
        start = newline + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            // The line is compared whole. A carriage return before the line end stays part of it,
            // so a file converted to such line ends fails at once.
            if (line != kHeader)
                return fail("not a recording of this game (\"" + std::string(kHeader) + "\" expected)");
        } else if (lineNumber == 2) {
            // The prefix is tested first because substr(5) throws on a line shorter than five
            // characters.
            if (line.substr(0, 5) != "seed " || !ReadNumber(line.substr(5), 0u, UINT32_MAX, read.seed))
                return fail("\"seed N\" expected");
        } else if (lineNumber == 3) {
            if (line == "start endless") {
                read.endless = true;
            } else if (line.substr(0, 10) == "start map ") {
                if (!ReadNumber(line.substr(10), 0, 1'000'000, read.map))
                    return fail("the map is not a number");
            } else if (line != "start menu") {
                return fail("\"start menu\", \"start map N\" or \"start endless\" expected");
            }
        } else {
            if (read.frames.size() >= kMaxFrames) return fail("more frames than a recording keeps");
            RecordedFrame frame;
            // A line that fails halfway may already have added touches, but they are in the local
            // recording, which is dropped.
            if (const char* why = ReadFrame(line, frame, read.touches)) return fail(why);
            read.frames.push_back(frame);
        }
    }
    // Reached with too few complete lines, an empty text included. Three good lines without a
    // frame make a valid, empty recording.
    if (lineNumber < 3) {
        error = "the recording ends before its start line";
        return false;
    }
    out = std::move(read);
    return true;
}

bool LoadRecording(const std::string& path, Recording& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string text;
    char buffer[1 << 16];
    // The last, short block makes read fail but still leaves its bytes in the buffer, so gcount
    // decides whether to go on. A file of 100,000 bytes comes as 65,536 and then 34,464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so an oversized file is given up at most one block past the
        // limit instead of being loaded whole.
        if (text.size() > Recording::kMaxBytes) {
            error = path + ": a recording is at most 64 MiB";
            return false;
        }
    }
    if (!Recording::Read(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool SaveRecording(const std::string& path, const Recording& recording, std::string& error) {
    if (Engine::SafeFile::Replace(path, recording.Write())) return true;
    error = "cannot write " + path;
    return false;
}

} // namespace Quabb
