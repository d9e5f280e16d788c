/*
 * Turns the text sources for the collision matrix, the story maps and the colours into the game's
 * generated assets. Parsers append to a shared list of problems instead of stopping at the first,
 * so one run reports as many mistakes as it can. Generate parses all sources, draws each map from
 * its recipe with a seeded generator, has MapValidator check it, and writes files once no problem
 * is left. CheckMapFiles puts map files that already exist through the same play check.
 */
#include "tools/content/GameContent.h"

#include "Engine/json/EngineJson.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/reflect/Registry.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/media/BundleGuid.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/app/ComponentSettings.h"
#include "Scripts/data/MapValidator.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/player/StorySpeed.h"
#include "Scripts/pictures/TerrainTemplates.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Quabb::Content {

namespace {

// The position of a name is its enum value, because KindNamed casts the index back. Keep the order
// equal to PlatformTypes; a list that is too short still compiles and ends in empty names.
constexpr std::array<std::string_view, PlatformTypeCount> kKindNames = {
    "None", "Standard",    "Water", "Ventillator",   "Ice",     "Minefield",
    "Web",  "Turretfield", "Wall",  "ElectricField", "GasField"};
// Same rule for PlayerForms. The position also becomes the bit number in the collision masks, so a
// swapped pair would change which forms survive where.
constexpr std::array<std::string_view, PlayerFormCount> kFormNames = {
    "None",   "Humanoid", "Balloon",     "Spiked",  "Fish",        "Skate",
    "Spider", "Mole",     "Bulletproof", "GasMask", "LightningRod"};

// Moves the ends of the view and copies nothing, so the result lives as long as the caller's text.
// Dropping '\r' lets files with Windows line ends parse the same.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The lines of `text` without comments and blank lines, with their line numbers.
std::vector<std::pair<int, std::string_view>> Lines(std::string_view text) {
    std::vector<std::pair<int, std::string_view>> lines;
    int number = 0;
    while (!text.empty()) {
        // Counted before comments and blank lines are dropped, so the numbers in problem messages
        // match the source file.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A '#' starts a comment anywhere in a line, so no value can contain one; colours are
        // therefore written without it.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (!line.empty()) lines.emplace_back(number, line);
    }
    return lines;
}

// Empty parts are dropped, so runs of spaces count as one separator and "a,,b" gives a and b. Tabs
// are trimmed at the ends of a part but do not separate words.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        const std::string_view part = Trim(text.substr(start, end - start));
        if (!part.empty()) parts.push_back(part);
        // When no separator is left, end is text.size(), so start passes the size and the loop
        // stops.
        start = end + 1;
    }
    return parts;
}

// The whole text has to be a number that fits an int: "12" and "-3" pass, while "", "12a", "+3"
// and an overflowing value give nullopt.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A small generator of our own, so every machine draws the same maps.
class Draw {
public:
    // The steps in Next would keep a zero state at zero for good; the xor with a constant keeps
    // seed 0 from starting there.
    explicit Draw(int seed)
        : state_(0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(seed) * 0xBF58476D1CE4E5B9ull)) {}
    // Works in unsigned 64-bit arithmetic, which wraps the same way everywhere. Each call advances
    // the state, so adding, removing or reordering draws changes everything drawn after it.
    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // [low, high]
    int Int(int low, int high) {
        // Needs high >= low, since high == low - 1 would divide by zero. Equal bounds return low
        // but still use up one draw.
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    // [low, high), in steps of 1/16 so the numbers stay exact in JSON.
    float Float(float low, float high) {
        // Float(3, 5) has 32 steps and returns 3.0 to 4.9375. The steps are counted from low, so
        // the result is a multiple of 1/16 when low is one. A range under 1/16 gives low.
        const int steps = std::max(1, static_cast<int>((high - low) * 16.0f));
        return low + static_cast<float>(Int(0, steps - 1)) / 16.0f;
    }

private:
    std::uint64_t state_;
};

float Sixteenths(float value) { return std::ceil(value * 16.0f) / 16.0f; }

std::string Problem(const char* file, int line, const std::string& what) {
    return std::string(file) + ":" + std::to_string(line) + ": " + what;
}

// Binary mode keeps the bytes as they are. An empty file gives an empty string; nullopt means that
// the file could not be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    // The error code stops this call from throwing and is not looked at: without the directory the
    // open below fails, and the stream state reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void Print(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
        std::fprintf(stderr, "game content: %s\n", problem.c_str());
}

} // namespace

// The match is exact, including case. "None" is found like any other name, so a caller that needs
// a real platform has to refuse it itself, as ParseStoryMaps does.
std::optional<PlatformTypes> KindNamed(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) return static_cast<PlatformTypes>(i);
    return std::nullopt;
}

std::optional<PlayerForms> FormNamed(std::string_view name) {
    for (std::size_t i = 0; i < kFormNames.size(); ++i)
        if (kFormNames[i] == name) return static_cast<PlayerForms>(i);
    return std::nullopt;
}

// Builds one bit mask per platform kind, with bit n set when form n is listed. "Water: Fish,
// Balloon" sets bits 4 and 2, so entry 2 becomes 16 + 4 = 20. Returns nullptr when this text added
// a problem.
std::shared_ptr<PlatformData> ParseCollisionMatrix(std::string_view text,
                                                   std::vector<std::string>& problems) {
    // The list may already hold problems from other sources, so success is judged by growth and
    // not by emptiness.
    const std::size_t before = problems.size();
    auto data = std::make_shared<PlatformData>();
    // A kind without a line keeps mask 0, meaning that no form is listed for it.
    data->CollisionMatrix = std::vector<int>(PlatformTypeCount, 0);
    for (const auto& [number, line] : Lines(text)) {
        const std::size_t colon = line.find(':');
        // Without a colon the whole line is tried as a name, which keeps substr in range; the test
        // below then rejects the line either way.
        const std::optional<PlatformTypes> kind =
            KindNamed(Trim(line.substr(0, colon == std::string_view::npos ? line.size() : colon)));
        if (colon == std::string_view::npos || !kind) {
            problems.push_back(Problem("CollisionMatrix.txt", number, "expected \"Kind: Form, Form\""));
            continue;
        }
        int& mask = (*data->CollisionMatrix)[static_cast<std::size_t>(*kind)];
        // A wrong name is reported and skipped while the rest of the line is still read. Because
        // the bits are or-ed in, two lines for one kind add up and a repeated form changes
        // nothing.
        for (std::string_view name : Split(line.substr(colon + 1), ',')) {
            const std::optional<PlayerForms> form = FormNamed(name);
            if (!form || *form == PlayerForms::None) {
                problems.push_back(
                    Problem("CollisionMatrix.txt", number, "not a living form: " + std::string(name)));
                continue;
            }
            mask |= 1 << static_cast<int>(*form);
        }
    }
    return problems.size() == before ? data : nullptr;
}

namespace {

// Swaps each item, from the last down, with a random one at or before it. Written on Draw because
// the order std::shuffle produces may differ between standard libraries, and the maps would differ
// with it.
template <typename T> void Shuffle(std::vector<T>& items, Draw& draw) {
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[static_cast<std::size_t>(draw.Int(0, static_cast<int>(i) - 1))]);
}

// Phases of four to six platforms drawn into `kinds`, each from two to four of the map's kinds
// (the first with the map's new kind, the last one listed) and holding each of them. Walls stand
// between two platforms of their phase, so none is first, last or next to another. Returns the
// last platform index of every phase but the last, counting the start platform as index 0.
std::vector<int> DrawPhases(const MapRecipe& plan, Draw& draw, std::vector<PlatformTypes>& kinds) {
    // Needs a recipe with at least one kind, which ParseStoryMaps ensures when there is no
    // sequence.
    const PlatformTypes newest = plan.kinds.back();
    std::vector<int> ends;
    while (static_cast<int>(kinds.size()) < plan.platforms) {
        const int left = plan.platforms - static_cast<int>(kinds.size());
        int length = std::min(left, draw.Int(4, 6));
        // A remainder of one or two platforms is too small for a phase, so this one takes it in.
        // With 8 left and a draw of 6, 2 would remain, so length becomes 8.
        if (left - length < 3) length = left;

        std::vector<PlatformTypes> choice = plan.kinds;
        Shuffle(choice, draw);
        // Rotating moves the newest kind to the front, where the resize below cannot cut it off.
        // The first phase skips the 60 percent draw; later ones may still get the kind through the
        // shuffle alone.
        if (ends.empty() || draw.Int(0, 99) < 60)
            std::rotate(choice.begin(), std::find(choice.begin(), choice.end(), newest),
                        std::find(choice.begin(), choice.end(), newest) + 1);
        // Limits the kinds to what the phase can show: at length 4, five kinds and a draw of 4
        // give min(4, 5, 3) = 3. The floor of 2 is for very short phases.
        const int wanted =
            std::min({draw.Int(2, 4), static_cast<int>(choice.size()), std::max(length - 1, 2)});
        choice.resize(static_cast<std::size_t>(wanted));

        const bool walled = std::find(choice.begin(), choice.end(), PlatformTypes::Wall) != choice.end();
        std::vector<PlatformTypes> ground;
        for (PlatformTypes kind : choice)
            if (kind != PlatformTypes::Wall) ground.push_back(kind);
        const std::size_t grounds = ground.size();
        // A chosen Wall counts once from the start, just as the other chosen kinds are already in
        // ground, so each choice appears in the phase.
        int walls = walled ? 1 : 0;
        // Runs until the phase is full. With a wall it also goes on until there are two ground
        // platforms, since a wall needs one on either side.
        while (static_cast<int>(ground.size()) + walls < length || (walls > 0 && ground.size() < 2)) {
            // The percentage is drawn only when the newest kind is in this phase. Swapping the two
            // conditions would use up extra draws and change the maps.
            const bool favourNewest =
                std::find(choice.begin(), choice.end(), newest) != choice.end() && draw.Int(0, 99) < 35;
            const PlatformTypes kind =
                favourNewest ? newest : choice[static_cast<std::size_t>(draw.Int(0, wanted - 1))];
            // n ground platforms have n - 1 gaps, so a wall is added only while a gap is free.
            // With 3 platforms and 1 wall, 2 < 3 allows a second wall, which fills the last gap;
            // after that a drawn Wall turns into ground.
            if (kind == PlatformTypes::Wall && walls + 1 < static_cast<int>(ground.size()))
                ++walls;
            else
                ground.push_back(
                    kind == PlatformTypes::Wall
                        ? ground[static_cast<std::size_t>(draw.Int(0, static_cast<int>(grounds) - 1))]
                        : kind);
        }
        Shuffle(ground, draw);

        // Walls go into distinct gaps between the phase's platforms.
        std::vector<int> gaps;
        // Gap g lies before ground[g]. Starting at 1 keeps walls from coming first, and ending
        // below ground.size() keeps them from coming last.
        for (int gap = 1; gap < static_cast<int>(ground.size()); ++gap)
            gaps.push_back(gap);
        Shuffle(gaps, draw);
        // This only ever shrinks the list, because the loop above keeps walls below ground.size().
        // Growing it would add gap 0 and put a wall in front of the phase.
        gaps.resize(static_cast<std::size_t>(walls));
        for (std::size_t i = 0; i < ground.size(); ++i) {
            if (std::find(gaps.begin(), gaps.end(), static_cast<int>(i)) != gaps.end())
                kinds.push_back(PlatformTypes::Wall);
            kinds.push_back(ground[i]);
        }
        // The number of platforms so far equals the index of the phase's last one, as the start
        // platform takes index 0: a first phase of 5 ends at 5. The last phase is left for
        // GenerateMap to close.
        if (static_cast<int>(kinds.size()) < plan.platforms) ends.push_back(static_cast<int>(kinds.size()));
    }
    return ends;
}

// Phases over a fixed run: each closes on a platform once it holds four or more platforms of two
// or more kinds, unless fewer than three would be left for the last one.
std::vector<int> SequencePhases(const std::vector<PlatformTypes>& kinds) {
    std::vector<int> ends;
    std::vector<PlatformTypes> seen;
    int length = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (std::find(seen.begin(), seen.end(), kinds[i]) == seen.end()) seen.push_back(kinds[i]);
        ++length;
        // Ten platforms alternating between Ice and Water close a phase at i = 3, with 6 left, and
        // store 4. At i = 7 only 2 would be left, so the last phase keeps all six. A phase due to
        // close on a wall runs on to a later platform.
        if (length >= 4 && seen.size() >= 2 && kinds[i] != PlatformTypes::Wall && kinds.size() - i - 1 >= 3) {
            ends.push_back(static_cast<int>(i) + 1);
            seen.clear();
            length = 0;
        }
    }
    return ends;
}

} // namespace

// Reads lines such as "map 0 stars 100 200 platforms 12 kinds Ice,Water" or "map 1 stars 100 200
// sequence Ice Water Ice". The kinds form a single word, so a space after a comma makes the word
// count wrong and the line is refused.
std::vector<MapRecipe> ParseStoryMaps(std::string_view text, std::vector<std::string>& problems) {
    std::vector<MapRecipe> plans;
    for (const auto& [number, line] : Lines(text)) {
        const std::vector<std::string_view> words = Split(line, ' ');
        MapRecipe plan;
        bool ok = words.size() >= 6 && words[0] == "map" && words[2] == "stars";
        std::optional<int> id, two, three;
        if (ok) {
            id = Number(words[1]);
            two = Number(words[3]);
            three = Number(words[4]);
            // Ids have to run 0, 1, 2 in file order, so a plan's index is its id. A refused line
            // adds no plan, so the lines after it are reported too, until one has the id still
            // expected.
            ok = id && two && three && *id == static_cast<int>(plans.size());
        }
        if (ok && words[5] == "sequence") {
            for (std::size_t i = 6; i < words.size() && ok; ++i) {
                const std::optional<PlatformTypes> kind = KindNamed(words[i]);
                ok = kind && *kind != PlatformTypes::None;
                if (ok) plan.sequence.push_back(*kind);
            }
            // The word "sequence" with nothing after it would otherwise pass and leave a plan with
            // neither a sequence nor kinds.
            ok = ok && !plan.sequence.empty();
        } else if (ok && words[5] == "platforms" && words.size() == 9 && words[7] == "kinds") {
            const std::optional<int> count = Number(words[6]);
            ok = count && *count >= 1 && *count <= 200;
            if (ok) plan.platforms = *count;
            for (std::string_view name : Split(words[8], ',')) {
                const std::optional<PlatformTypes> kind = KindNamed(name);
                // Once one name is bad, ok stays false and nothing more is added; the whole line
                // is then refused.
                ok = ok && kind && *kind != PlatformTypes::None;
                if (ok) plan.kinds.push_back(*kind);
            }
            // At least one kind must be something other than Wall, since DrawPhases needs ground
            // platforms to put walls between.
            ok = ok && !plan.kinds.empty() &&
                 std::any_of(plan.kinds.begin(), plan.kinds.end(),
                             [](PlatformTypes k) { return k != PlatformTypes::Wall; });
        } else {
            ok = false;
        }
        if (!ok) {
            problems.push_back(Problem("StoryMaps.txt", number,
                                       "expected map " + std::to_string(plans.size()) +
                                           " with stars and a sequence or platforms and kinds"));
            continue;
        }
        plan.id = *id;
        plan.twoStars = *two;
        plan.threeStars = *three;
        plans.push_back(std::move(plan));
    }
    return plans;
}

// The same plan and map count give the same map on each run. mapCount matters because StorySpeed
// depends on it, and the gap lengths follow the speed.
MapData GenerateMap(const MapRecipe& plan, int mapCount) {
    // Seeded by the id alone, so changing the star scores leaves the layout as it was.
    Draw draw(plan.id + 1);
    MapData map;
    map.MapID = plan.id;
    map.MapVersion = 1;
    map.GameVersion = ComponentSettings::AppVersion;
    map.Start2Score = plan.twoStars;
    map.Start3Score = plan.threeStars;

    // Gaps that leave room to pick a form at the map's highest speed, with a little to spare.
    const float speed = StorySpeed(mapCount, plan.id, 100);
    // Map 0 has its own, slower minimum because the validator's tutorial slowdown needs room; the
    // others need the minimum air time.
    const float shortest =
        plan.id == 0 ? speed * MapValidator::TutorialSlowdownTime + MapValidator::TutorialMargin + 0.5f
                     : speed * MapValidator::MinAirTime + 0.25f;
    // Gaps vary by up to 2 units but stay half a unit under the validator's limit, which leaves
    // room for rounding positions up.
    const float longest = std::min(MapValidator::MaxSpan - 0.5f, shortest + 2.0f);
    constexpr float kWallLength = Platform::PlainLength(0);
    // The 2 extra units leave at least 1 free on each side of a wall, since it is centred in its
    // gap.
    const float overWall = std::max(shortest, kWallLength + 2.0f);
    // Later maps have shorter platforms and rougher ground.
    const int shortestSize = std::max(1, 4 - plan.id / 8);
    const int longestSize = std::max(shortestSize + 1, 7 - plan.id / 6);
    const float roughness = 0.75f + static_cast<float>(plan.id) / 24.0f;

    // The action bar shows two to four forms, and each phase hands it the forms of its
    // platforms; every kind takes one form, so each phase holds two to four kinds.
    std::vector<PlatformTypes> kinds = plan.sequence;
    // A recipe with a sequence is used as written. Otherwise DrawPhases fills the empty kinds list
    // through its reference and returns the phase ends along with it.
    std::vector<int> phaseEnds = kinds.empty() ? DrawPhases(plan, draw, kinds) : SequencePhases(kinds);

    auto place = [&map](std::uint8_t id, float x, float y, int size) {
        MapObject object;
        object.ID = id;
        object.Size = static_cast<std::uint8_t>(size);
        object.Position = Engine::Vector2(x, y);
        map.Objects.push_back(object);
    };
    place(TerrainTemplates::StartID, 0.0f, 0.0f, 4);
    // `end` is where the last ground platform stops and the next gap is measured from. The 4 has
    // to match the size of the start platform placed above.
    float end = Platform::PlainLength(4);
    float y = 0.0f;
    // Places one platform after a gap, with a wall centred in that gap when asked, and moves `end`
    // and `y` on for the next call.
    auto next = [&](std::uint8_t id, int size, bool wallBefore) {
        const float span =
            wallBefore ? draw.Float(overWall, MapValidator::MaxSpan - 0.25f) : draw.Float(shortest, longest);
        // Has to come before y changes, so the wall stands at the height of the platform in front
        // of it. With end 10, span 6 and a wall 2 long it would start at 12 and leave 2 free on
        // both sides.
        if (wallBefore)
            place(TerrainTemplates::IdOf(PlatformTypes::Wall), end + (span - kWallLength) / 2.0f, y, 0);
        // Each step moves up or down by at most the roughness, and the clamp keeps a long run of
        // steps in one direction within 4 units of the start.
        y = std::clamp(y + draw.Float(-roughness, roughness), -4.0f, 4.0f);
        const float x = Sixteenths(end + span);
        place(id, x, y, size);
        end = x + Platform::PlainLength(size);
    };
    bool wallPending = false;
    for (PlatformTypes kind : kinds) {
        if (kind == PlatformTypes::Wall) {
            // A wall cannot be placed yet because its position depends on the span drawn for the
            // next platform. Phase ends match object indices as long as each wall is followed by a
            // platform.
            wallPending = true;
            continue;
        }
        next(TerrainTemplates::IdOf(kind), draw.Int(shortestSize, longestSize), wallPending);
        wallPending = false;
    }
    next(TerrainTemplates::FinishID, 3, false);

    // The last phase ends at the finish.
    map.Phases = phaseEnds;
    // The finish was placed last, so its index is the object count minus one. Twelve platforms
    // with a first phase of 5 make 14 objects and the phases 5 and 13.
    map.Phases.push_back(static_cast<int>(map.Objects.size()) - 1);
    return map;
}

// Lists the maps in plan order, with the same app version and the same 1 that GenerateMap stores
// in GameVersion and MapVersion; keep the two places in step.
MapManifest BuildManifest(const std::vector<MapRecipe>& plans) {
    MapManifest manifest;
    for (const MapRecipe& plan : plans)
        manifest.Info.push_back(MapManifestInfo{ComponentSettings::AppVersion, 1, plan.id});
    return manifest;
}

namespace {

std::optional<Engine::Color> HexColor(std::string_view text) {
    // rrggbb or rrggbbaa.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 1, so a six-digit colour is opaque. "ff8000" gives 1, 128 / 255 and 0 for
    // the first three channels.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; 2 * i < text.size(); ++i) {
        unsigned value = 0;
        const char* begin = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        // from_chars accepts a single digit followed by something else, so the end check is what
        // refuses a pair such as "f-".
        if (error != std::errc() || end != begin + 2) return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

// Reads "from>to", for example "ff0000>0000ff". A missing arrow or a bad colour on either side
// gives nullptr, and the caller words the problem.
std::shared_ptr<GradientColor> Gradient(std::string_view text) {
    const std::size_t arrow = text.find('>');
    if (arrow == std::string_view::npos) return nullptr;
    const std::optional<Engine::Color> from = HexColor(text.substr(0, arrow));
    const std::optional<Engine::Color> to = HexColor(text.substr(arrow + 1));
    if (!from || !to) return nullptr;
    auto gradient = std::make_shared<GradientColor>();
    gradient->StartColor = *from;
    gradient->EndColor = *to;
    return gradient;
}

// Takes the path as the source line gives it, while BuildImageContainer puts "Pictures/" in front
// of its own.
std::shared_ptr<Vexo::VexoBundleObject> Picture(std::string_view path) {
    return std::make_shared<Vexo::VexoBundleObject>(Vexo::BundleGuid::FromSourcePath(path));
}

std::optional<PauseButtonType> PauseTypeNamed(std::string_view name) {
    if (name == "Exit") return PauseButtonType::Exit;
    if (name == "Restart") return PauseButtonType::Restart;
    if (name == "Continue") return PauseButtonType::Continue;
    if (name == "Revive") return PauseButtonType::Revive;
    return std::nullopt;
}

// DependencyType::None has no name here, so a source line cannot ask for it; it serves only as the
// filler after an unknown condition.
std::optional<DependencyType> ConditionNamed(std::string_view name) {
    if (name == "FirstDeath") return DependencyType::FirstDeath;
    if (name == "EndlessMode") return DependencyType::EndlessMode;
    if (name == "PauseState") return DependencyType::PauseState;
    if (name == "AfterVideo") return DependencyType::AfterVideo;
    return std::nullopt;
}

// The "name=value" words after the first one or two of a line.
std::vector<std::pair<std::string_view, std::string_view>> Settings(const std::vector<std::string_view>& words,
                                                                    std::size_t from) {
    std::vector<std::pair<std::string_view, std::string_view>> settings;
    for (std::size_t i = from; i < words.size(); ++i) {
        // Splits at the first '=', so any later one stays in the value. A word without '=' becomes
        // a name with an empty value, and the caller decides whether that is acceptable.
        const std::size_t equals = words[i].find('=');
        if (equals == std::string_view::npos) {
            settings.emplace_back(words[i], std::string_view());
        } else {
            settings.emplace_back(words[i].substr(0, equals), words[i].substr(equals + 1));
        }
    }
    return settings;
}

} // namespace

std::shared_ptr<ColorDatabase> ParseColorDatabase(std::string_view text, std::vector<std::string>& problems) {
    constexpr const char* file = "ColorDatabase.txt";
    auto db = std::make_shared<ColorDatabase>();
    // The lists exist from the start, so a source without lines of some kind gives an empty list
    // and not an unset one.
    db->SkinGradients.emplace();
    db->ButtonThemes.emplace();
    db->BackgroundTextures.emplace();
    db->PauseButtons.emplace();
    db->Accessories.emplace();
    const std::size_t before = problems.size();
    for (const auto& [line, content] : Lines(text)) {
        const std::vector<std::string_view> words = Split(content, ' ');
        // Lines drops blank lines, so there is at least one word and front() is valid.
        const std::string_view kind = words.front();
        auto bad = [&, line = line](const std::string& what) { problems.push_back(Problem(file, line, what)); };
        // A bad colour leaves `out` as it was and records a problem, which in the end discards the
        // whole database.
        auto color = [&](std::string_view value, Engine::Color& out) {
            const std::optional<Engine::Color> parsed = HexColor(value);
            if (parsed) out = *parsed;
            else bad("not a colour: " + std::string(value));
        };
        if (kind == "shadow" && words.size() == 2) {
            color(words[1], db->ShadowColor);
        } else if (kind == "skin" && words.size() == 2) {
            // Order matters to whoever uses an index: skins, themes, backgrounds, pause buttons
            // and accessories are stored in the order of their lines.
            if (auto gradient = Gradient(words[1])) db->SkinGradients->push_back(gradient);
            else bad("not a gradient: " + std::string(words[1]));
        } else if (kind == "theme" && words.size() >= 2) {
            auto theme = std::make_shared<ButtonTheme>();
            theme->Name = std::string(words[1]);
            for (const auto& [key, value] : Settings(words, 2)) {
                if (key == "background") theme->BackgroundGradient = Gradient(value);
                else if (key == "silhouette") theme->SilhouetteGradient = Gradient(value);
                else if (key == "textshadow") color(value, theme->TextShadowColor);
                else bad("unknown theme setting: " + std::string(key));
            }
            // Also catches a gradient that was given but could not be read, as Gradient returns
            // nullptr for it. The theme is added regardless, since the recorded problem keeps the
            // database from being returned.
            if (!theme->BackgroundGradient || !theme->SilhouetteGradient) bad("a theme needs both gradients");
            db->ButtonThemes->push_back(theme);
        } else if (kind == "background" && words.size() == 2) {
            db->BackgroundTextures->push_back(Picture(words[1]));
        } else if (kind == "ranking" && words.size() >= 2 && (words[1] == "player" || words[1] == "enemy")) {
            // Starts from fresh default colours, so a second line for the same side replaces the
            // first completely and does not merge with it.
            auto colors = std::make_shared<RankingColor>();
            for (const auto& [key, value] : Settings(words, 2)) {
                if (key == "rank") color(value, colors->RankColor);
                else if (key == "background") color(value, colors->BackgroundColor);
                else if (key == "shadow") color(value, colors->ShadowColor);
                else bad("unknown ranking setting: " + std::string(key));
            }
            (words[1] == "player" ? db->PlayerColor : db->EnemyColor) = colors;
        } else if (kind == "pause" && words.size() >= 2) {
            auto button = std::make_shared<PauseButtonDefinition>();
            const std::optional<PauseButtonType> type = PauseTypeNamed(words[1]);
            if (!type) bad("unknown pause button: " + std::string(words[1]));
            // The fallback type only lets the rest of the line be checked; the problem just
            // recorded keeps it out of the result.
            button->Type = type.value_or(PauseButtonType::Exit);
            button->Dependencies.emplace();
            for (const auto& [key, value] : Settings(words, 2)) {
                if (key == "icon") {
                    button->Image = Picture(value);
                } else if (key == "key") {
                    button->LanguageKey = std::string(value);
                } else if (key == "when") {
                    // "when=!FirstDeath" stores FirstDeath with IsTrue false, and
                    // "when=FirstDeath" stores it with true. Each "when" adds another dependency
                    // to the button.
                    const bool negated = !value.empty() && value.front() == '!';
                    const std::optional<DependencyType> condition = ConditionNamed(value.substr(negated ? 1 : 0));
                    if (!condition) bad("unknown condition: " + std::string(value));
                    auto dependency = std::make_shared<PauseDependency>();
                    dependency->IsTrue = !negated;
                    dependency->Dependency = condition.value_or(DependencyType::None);
                    button->Dependencies->push_back(dependency);
                } else {
                    bad("unknown pause setting: " + std::string(key));
                }
            }
            if (!button->Image || !button->LanguageKey) bad("a pause button needs an icon and a key");
            db->PauseButtons->push_back(button);
        } else if (kind == "accessory") {
            auto item = AccessoryItem::CreateNew();
            for (const auto& [key, value] : Settings(words, 1)) {
                // Tried for each setting but used by id and order alone. "id=abc" matches none of
                // the branches and ends in the last one, which reports it.
                const std::optional<int> number = Number(value);
                if (key == "id" && number) item->ID = *number;
                else if (key == "order" && number) item->ShopOrder = *number;
                else if (key == "hair" && (value == "yes" || value == "no")) item->NeedHair = value == "yes";
                else if (key == "texture") item->Texture = Picture(value);
                else bad("bad accessory setting: " + std::string(key));
            }
            db->Accessories->push_back(item);
        } else {
            bad("not a colour database line: " + std::string(content));
        }
    }
    // This concerns the file as a whole, so the message has no line number. The other kinds of
    // line may be left out entirely.
    if (!db->PlayerColor || !db->EnemyColor) problems.push_back(std::string(file) + ": both ranking colours are needed");
    return problems.size() == before ? db : nullptr;
}

// This list is fixed in code and has no text source, so moving or renaming one of these pictures
// means changing its path here.
std::shared_ptr<ImageContainer> BuildImageContainer() {
    const auto picture = [](const std::string& path) {
        return std::make_shared<Vexo::VexoBundleObject>(Vexo::BundleGuid::FromSourcePath("Pictures/" + path));
    };
    auto container = std::make_shared<ImageContainer>();
    container->FormHumanoid = picture("Forms/Humanoid.png");
    container->FormBalloon = picture("Forms/Balloon.png");
    container->FormSpiked = picture("Forms/Spiked.png");
    container->FormFish = picture("Forms/Fish.png");
    container->FormSkate = picture("Forms/Skate.png");
    container->FormSpider = picture("Forms/Spider.png");
    container->FormMole = picture("Forms/Mole.png");
    container->FormBulletproof = picture("Forms/Bulletproof.png");
    container->FormGas = picture("Forms/GasMask.png");
    container->FormLightningRod = picture("Forms/LightningRod.png");
    container->StarOn = picture("UI/StarFull.png");
    container->StarOff = picture("UI/StarEmpty.png");
    return container;
}

void RegisterTypes() {
    // Makes repeated calls harmless, since both entry points call this. The scripts module is
    // registered last, so finding it means that an earlier call got through the other two.
    if (Engine::Reflect::Registry::FindModule(kScriptsModuleName) != nullptr) return;
    Engine::Reflect::RegisterEngineModule();
    Vexo::RegisterFrameworkModule();
    RegisterScriptsModule();
}

// Returns 0 on success and 1 on any failure, with the reasons on stderr.
int Generate(const std::string& assets, const std::string& outRoot) {
    RegisterTypes();
    const std::filesystem::path content = std::filesystem::path(assets) / "Content";
    const std::optional<std::string> matrixText = ReadFile(content / "CollisionMatrix.txt");
    const std::optional<std::string> mapsText = ReadFile(content / "StoryMaps.txt");
    const std::optional<std::string> colorsText = ReadFile(content / "ColorDatabase.txt");
    if (!matrixText || !mapsText || !colorsText) {
        Print({"cannot read the sources in " + content.string()});
        return 1;
    }
    std::vector<std::string> problems;
    const std::shared_ptr<PlatformData> matrix = ParseCollisionMatrix(*matrixText, problems);
    const std::vector<MapRecipe> plans = ParseStoryMaps(*mapsText, problems);
    const std::shared_ptr<ColorDatabase> colors = ParseColorDatabase(*colorsText, problems);
    // Runs only on a matrix that parsed, and adds to the same list, so its findings are printed
    // along with those of the other two sources.
    if (matrix) MapValidator::CheckMatrix(*matrix, problems);
    // Testing the pointers as well guarantees that the dereferences below have something to point
    // at.
    if (!problems.empty() || !matrix || !colors) {
        Print(problems);
        return 1;
    }
    std::vector<MapData> maps;
    for (const MapRecipe& plan : plans) {
        maps.push_back(GenerateMap(plan, static_cast<int>(plans.size())));
        // A separate list lets each finding get its map's number in front, as in "map 3: ...".
        std::vector<std::string> mapProblems;
        if (!MapValidator::CheckPlay(maps.back(), static_cast<int>(plans.size()), *matrix, mapProblems)) {
            for (const std::string& problem : mapProblems)
                problems.push_back("map " + std::to_string(plan.id) + ": " + problem);
        }
    }
    // All maps have been checked by now, so one bad map keeps every file from being written.
    if (!problems.empty()) {
        Print(problems);
        return 1;
    }

    const std::filesystem::path root(outRoot);
    const std::vector<std::uint8_t> matrixBytes = ByteSerializer::SerializeReturn(*matrix);
    bool written =
        WriteFile(root / "Generated" / "PlatformData_bs.bytes",
                  std::string_view(reinterpret_cast<const char*>(matrixBytes.data()), matrixBytes.size()));
    const std::vector<std::uint8_t> imageBytes = ByteSerializer::SerializeReturn(*BuildImageContainer());
    // WriteFile stands left of &&, so it runs even after an earlier write failed, and `written` on
    // the right keeps that failure. Swapped, the first failure would skip all later files.
    written = WriteFile(root / "Generated" / "ImageContainer_bs.bytes",
                        std::string_view(reinterpret_cast<const char*>(imageBytes.data()), imageBytes.size())) &&
              written;
    const std::vector<std::uint8_t> colorBytes = ByteSerializer::SerializeReturn(*colors);
    written = WriteFile(root / "Generated" / "ColorDatabase_bs.bytes",
                        std::string_view(reinterpret_cast<const char*>(colorBytes.data()), colorBytes.size())) &&
              written;
    DefaultMapManifest manifest;
    manifest.Manifest = BuildManifest(plans);
    written = WriteFile(root / "Generated" / "DefaultMapManifest_bs.txt",
                        Engine::EngineJson::ToJson(manifest, true)) &&
              written;
    for (const MapData& map : maps)
        written = WriteFile(root / "Maps" / ("MapData_" + std::to_string(map.MapID) + ".txt"),
                            Engine::EngineJson::ToJson(map, true)) &&
                  written;
    // One message covers any failed write; files that were written before or after it stay on
    // disk.
    if (!written) {
        Print({"cannot write under " + root.string()});
        return 1;
    }
    return 0;
}

// The caller passes mapCount because a single map file does not tell how many maps the story has.
// Returns 0 when every file passes and 1 otherwise.
int CheckMapFiles(const std::string& assets, const std::vector<std::string>& files, int mapCount) {
    RegisterTypes();
    std::vector<std::string> problems;
    const std::optional<std::string> matrixText =
        ReadFile(std::filesystem::path(assets) / "Content" / "CollisionMatrix.txt");
    const std::shared_ptr<PlatformData> matrix =
        matrixText ? ParseCollisionMatrix(*matrixText, problems) : nullptr;
    if (!matrix) {
        // Also added when the source was read but did not parse; the exact problems then come
        // before it in the output.
        problems.push_back("cannot read the collision matrix source");
        Print(problems);
        return 1;
    }
    for (const std::string& file : files) {
        const std::optional<std::string> text = ReadFile(file);
        std::vector<std::string> mapProblems;
        if (!text) {
            mapProblems.push_back("cannot be read");
        } else {
            // A fresh object for each file, so fields missing from one file cannot keep values
            // from the one before.
            MapData map;
            try {
                Engine::EngineJson::FromJsonInto(*text, map);
                // The return value is not needed here, because the findings arrive in mapProblems.
                MapValidator::CheckPlay(map, mapCount, *matrix, mapProblems);
            } catch (const std::exception& error) {
                // Catching here turns a malformed file into one more problem and lets the
                // remaining files be checked.
                mapProblems.push_back(std::string("does not parse: ") + error.what());
            }
        }
        for (const std::string& problem : mapProblems)
            problems.push_back(file + ": " + problem);
    }
    Print(problems);
    return problems.empty() ? 0 : 1;
}

} // namespace Quabb::Content
