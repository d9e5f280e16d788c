/*
 * Reads a text table of audio items, one item to a line of key=value words, with '#' starting a
 * comment. ParseSoundTable cuts a line into words, Apply writes each word into a fresh item, and
 * CheckItem tests the rules that need the whole item. Both return a message on a fault and nothing
 * on success. A faulty line is reported with its number and left out, while the lines after it are
 * still read.
 */
#include "ExternalShared/media/audio/SoundTable.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Messages are built by appending: GCC 12 at -O3 warns falsely when a literal is joined to a
// temporary string, and warnings are errors.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts)
        text += part;
    return text;
}

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "1.5x" is refused. The finite check is needed because
    // from_chars accepts "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2.5" stops at the point and is refused rather than cut to 2; a number too large for int
    // comes back as an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

// Applies one key; the fault when the key or value is not understood.
std::optional<std::string> Apply(AudioItem& item, std::string_view key, std::string_view value) {
    // A number in [low, high]; `above` makes low itself a fault.
    auto ranged = [&](float& field, float low, float high, bool above,
                      std::string_view range) -> std::optional<std::string> {
        const std::optional<float> v = ParseFloat(value);
        if (!v) return Join({"'", key, "' needs a number, not '", value, "'"});
        // With `above` set the low end itself is refused: a pitch of 0 is a fault, while a volume
        // of 0 is accepted.
        if (*v < low || *v > high || (above && *v == low))
            return Join({"'", key, "' must be ", range, ", not '", value, "'"});
        field = *v;
        return std::nullopt;
    };
    // Just under the largest float, so in practice only the lower limit counts.
    constexpr float any = 3.4e38f;
    auto flag = [&](bool& field) -> std::optional<std::string> {
        if (auto v = ParseBool(value)) {
            field = *v;
            return std::nullopt;
        }
        return Join({"'", key, "' needs 0 or 1, not '", value, "'"});
    };
    if (key == "name") {
        // A key repeated on one line overwrites the earlier value, except for clips, which adds to
        // the list.
        item.Name = std::string(value);
    } else if (key == "type") {
        if (value == "SoundEffect")
            item.Type = SoundType::SoundEffect;
        else if (value == "Music")
            item.Type = SoundType::Music;
        else
            return Join({"unknown type '", value, "'"});
    } else if (key == "mode") {
        if (value == "RandomAntiRepeat")
            item.Mode = PlayMode::RandomAntiRepeat;
        else if (value == "Random")
            item.Mode = PlayMode::Random;
        else if (value == "Sequential")
            item.Mode = PlayMode::Sequential;
        else if (value == "Reverse")
            item.Mode = PlayMode::Reverse;
        else
            return Join({"unknown mode '", value, "'"});
    } else if (key == "volume") {
        return ranged(item.Volume, 0.0f, 1.0f, false, "0 to 1");
    } else if (key == "pitch") {
        return ranged(item.Pitch, 0.0f, any, true, "above 0");
    } else if (key == "randomPitch") {
        return ranged(item.RandomPitch, 0.0f, any, false, "0 or more");
    } else if (key == "randomVolume") {
        return ranged(item.RandomVolume, 0.0f, 1.0f, false, "0 to 1");
    } else if (key == "pan") {
        return ranged(item.Pan2D, -1.0f, 1.0f, false, "-1 to 1");
    } else if (key == "minDistance") {
        // Either distance key alone turns the override on for both; the one not given keeps its
        // default.
        item.Is3DDistanceOverridden = true;
        return ranged(item.MinVolumeDistance, 0.0f, any, false, "0 or more");
    } else if (key == "maxDistance") {
        item.Is3DDistanceOverridden = true;
        return ranged(item.MaxVolumeDistance, 0.0f, any, false, "0 or more");
    } else if (key == "priority") {
        if (auto v = ParseInt(value))
            item.Priority = *v;
        else
            return Join({"'priority' needs a whole number, not '", value, "'"});
    } else if (key == "loop") {
        return flag(item.Loop);
    } else if (key == "is3d") {
        return flag(item.Is3D);
    } else if (key == "dontDestroy") {
        return flag(item.DontDestroyOnLoad);
    } else if (key == "clips") {
        std::size_t start = 0;
        // Empty pieces are skipped, so "a;;b;" gives the clips a and b. After the last piece start
        // is one past the size, which ends the loop.
        while (start <= value.size()) {
            std::size_t end = value.find(';', start);
            if (end == std::string_view::npos) end = value.size();
            if (end > start)
                item.AudioClips.bundleObjects.push_back({std::string(value.substr(start, end - start)), 0});
            start = end + 1;
        }
        // Counted over the whole list, so clips from an earlier clips key on the same line are
        // included.
        item.IsCollection = item.AudioClips.Length() > 1;
    } else {
        return Join({"unknown key '", key, "'"});
    }
    return std::nullopt;
}

// The faults of a whole item, once every key of its line is applied.
std::optional<std::string> CheckItem(const AudioItem& item) {
    if (item.Name.empty()) return "an item without a name";
    if (item.AudioClips.Length() == 0) return "an item without clips";
    // The spread is taken off the pitch at random; it must never reach a standstill.
    if (item.RandomPitch >= item.Pitch) return "'randomPitch' must be below 'pitch'";
    // Can only be tested here, since the two keys may come in either order. Equal distances are
    // accepted.
    if (item.Is3DDistanceOverridden && item.MinVolumeDistance > item.MaxVolumeDistance)
        return "'minDistance' must not be above 'maxDistance'";
    return std::nullopt;
}

} // namespace

std::vector<AudioItem> ParseSoundTable(std::string_view text, std::vector<std::string>* errors) {
    std::vector<AudioItem> items;
    // Each name's line, since a repeated name would hide the earlier item.
    std::unordered_map<std::string, int> lineOfName;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // The last line may lack a line break. Its end is then the text size, and the step to end
        // + 1 finishes the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before anything is skipped, so blank and comment lines keep the reported numbers
        // in step with the text.
        ++lineNumber;
        // The cut is made wherever the sign stands, so a name or clip cannot contain '#'.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        AudioItem item;
        std::optional<std::string> fault;
        bool any = false;
        std::size_t pos = 0;
        while (pos < line.size() && !fault) {
            // A carriage return counts as a blank, so text with Windows line endings reads the
            // same. Values cannot contain spaces, as there is no quoting.
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r'))
                ++pos;
            if (pos >= line.size()) break;
            std::size_t stop = pos;
            while (stop < line.size() && line[stop] != ' ' && line[stop] != '\t' && line[stop] != '\r')
                ++stop;
            const std::string_view word = line.substr(pos, stop - pos);
            pos = stop;
            const std::size_t equals = word.find('=');
            // The first '=' splits the word, so "name=a=b" gives the name "a=b". "=x" is refused
            // here, while "volume=" passes on to Apply, which refuses the empty number.
            if (equals == std::string_view::npos || equals == 0) {
                fault = Join({"'", word, "' is not key=value"});
                break;
            }
            any = true;
            // A fault ends the loop over the words, so a line reports at most one.
            fault = Apply(item, word.substr(0, equals), word.substr(equals + 1));
        }
        // A blank or comment line has neither a word nor a fault, and must not reach CheckItem,
        // which would report it as an item without a name.
        if (!any && !fault) continue;
        if (!fault) fault = CheckItem(item);
        if (!fault) {
            // Only an item that passed its checks claims its name, so a faulty line does not block
            // a later one. On a repeat the stored line stays that of the first use.
            const auto [earlier, added] = lineOfName.try_emplace(item.Name, lineNumber);
            if (!added)
                fault = Join(
                    {"the name '", item.Name, "' is already used on line ", std::to_string(earlier->second)});
        }
        if (fault) {
            // With no error list given, faulty lines are left out without a report.
            if (errors != nullptr) errors->push_back(Join({"line ", std::to_string(lineNumber), ": ", *fault}));
            continue;
        }
        items.push_back(std::move(item));
    }
    return items;
}
