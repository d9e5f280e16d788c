/*
 * Checks story maps and the collision matrix by appending problem lines to the caller's list and
 * comparing its length before and after. CheckText streams the raw JSON through a small event
 * scan; CheckStructure works on the parsed map, and CheckPlay runs it first because its own loops
 * rely on valid ids and on ordered, in-range phases. CheckMatrix stands apart: CheckPlay reads the
 * same masks but does not call it. Since the list may already hold entries, a check's result
 * covers only what it added itself.
 */
#include "Scripts/data/MapValidator.h"

#include "ExternalShared/collections/text/IntExtension.h"
#include "Scripts/data/MapData.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/data/PlatformData.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/player/StorySpeed.h"
#include "Scripts/pictures/TerrainTemplates.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Quabb {

namespace {

std::string At(std::size_t index) { return "platform " + std::to_string(index) + ": "; }

// The id must have passed TerrainTemplates::IsValid: CheckStructure looks up kinds only once all
// ids are known, and CheckPlay only after CheckStructure succeeded.
PlatformTypes KindOf(const MapObject& object) { return TerrainTemplates::Get(object.ID).kind; }

float StartX(const MapObject& object) { return object.Position.x; }
float EndX(const MapObject& object) { return object.Position.x + Platform::PlainLength(object.Size); }

std::string TooMany() {
    return "the map has more than " + std::to_string(MapValidator::MaxPlatforms) + " platforms";
}

// Follows the text's nesting just far enough to know the platform list (key a of the top
// object), each platform (an object in it) and its position (the platform's key a).
class MapTextScan : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit MapTextScan(std::vector<std::string>& problems) : problems_(problems) {}

    // Returning false ends the whole parse, so one text yields at most one problem.
    bool null() override {
        const Role role = Current();
        if (role == Role::Platform && key_ == "a") return Refuse("position is null");
        if (role == Role::Position && (key_ == "x" || key_ == "y"))
            return Refuse("coordinate " + key_ + " is null");
        return true;
    }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        const Role parent = Current();
        Role role = Role::Other;
        if (stack_.empty()) {
            role = Role::Top;
        } else if (parent == Role::Platforms) {
            // The count includes the platform just opened, so exactly MaxPlatforms pass and the
            // next one stops the scan before the rest is walked.
            if (++platforms_ > MapValidator::MaxPlatforms) {
                problems_.push_back(TooMany());
                return false;
            }
            role = Role::Platform;
        } else if (parent == Role::Platform && key_ == "a") {
            role = Role::Position;
        }
        return Push(role);
    }
    bool key(string_t& name) override {
        key_ = name;
        return true;
    }
    bool end_object() override { return Pop(); }
    bool start_array(std::size_t) override {
        // An array is the platform list only directly under the top object's key a; any other
        // becomes Other, and containers nested in Other stay Other.
        return Push(Current() == Role::Top && key_ == "a" ? Role::Platforms : Role::Other);
    }
    bool end_array() override { return Pop(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    enum class Role { None, Top, Platforms, Platform, Position, Other };

    Role Current() const { return stack_.empty() ? Role::None : stack_.back(); }
    bool Push(Role role) {
        // The reader refuses deep nesting itself; the scan only must not grow without bound.
        if (stack_.size() >= 1024) return false;
        stack_.push_back(role);
        key_.clear();
        return true;
    }
    bool Pop() {
        if (!stack_.empty()) stack_.pop_back();
        key_.clear();
        return true;
    }
    bool Refuse(const std::string& what) {
        // platforms_ already counts the platform being read, so the first one is reported as
        // platform 0; Refuse is called only inside a platform, which keeps the index from going
        // below zero.
        problems_.push_back(At(static_cast<std::size_t>(platforms_ - 1)) + what);
        return false;
    }

    std::vector<std::string>& problems_;
    std::vector<Role> stack_;
    std::string key_;
    int platforms_ = 0;
};

} // namespace

bool MapValidator::CheckText(std::string_view text, std::vector<std::string>& problems) {
    const std::size_t before = problems.size();
    MapTextScan scan(problems);
    // The scan stops at a NUL as the reader does, which refuses it.
    nlohmann::json::sax_parse(text.substr(0, text.find('\0')), &scan);
    // Malformed text or too deep nesting adds no problem, so either passes here unless a problem
    // was found earlier in the text.
    return problems.size() == before;
}

bool MapValidator::CheckStructure(const MapData& map, std::vector<std::string>& problems) {
    const std::size_t before = problems.size();
    const auto& objects = map.Objects;
    const std::size_t count = objects.size();
    // Returning here keeps front(), back() and count - 2 below valid.
    if (count < 2) {
        problems.push_back("a map needs a start and a finish platform");
        return false;
    }
    if (count > static_cast<std::size_t>(MaxPlatforms)) {
        problems.push_back(TooMany());
        return false;
    }
    // One unknown id turns off all the kind checks below, since they look ids up in the terrain
    // table; phases and thresholds are still checked.
    bool idsValid = true;
    for (std::size_t i = 0; i < count; ++i) {
        const MapObject& object = objects[i];
        if (!TerrainTemplates::IsValid(object.ID)) {
            problems.push_back(At(i) + "unknown platform id " + std::to_string(object.ID));
            idsValid = false;
        }
        if (!std::isfinite(object.Position.x) || !std::isfinite(object.Position.y))
            problems.push_back(At(i) + "position is not a finite number");
    }
    if (idsValid) {
        if (objects.front().ID != TerrainTemplates::StartID)
            problems.push_back("the first platform is not a start platform");
        if (objects.back().ID != TerrainTemplates::FinishID)
            problems.push_back("the last platform is not a finish platform");
        // With two platforms the loop does not run, and with four it covers 1 and 2. The check
        // after it keeps the platform before the last from being a wall.
        for (std::size_t i = 1; i + 1 < count; ++i) {
            if (objects[i].ID == TerrainTemplates::StartID || objects[i].ID == TerrainTemplates::FinishID)
                problems.push_back(At(i) + "a start or finish platform inside the map");
            if (KindOf(objects[i]) == PlatformTypes::Wall && KindOf(objects[i - 1]) == PlatformTypes::Wall)
                problems.push_back(At(i) + "two walls in a row");
        }
        if (KindOf(objects[count - 2]) == PlatformTypes::Wall)
            problems.push_back("the second-to-last platform is a wall");
    }
    if (map.Phases.empty()) problems.push_back("the map has no phases");
    for (std::size_t i = 0; i < map.Phases.size(); ++i) {
        const int last = map.Phases[i];
        if (last < 0 || static_cast<std::size_t>(last) >= count)
            problems.push_back("phase " + std::to_string(i) + " ends outside the platform list");
        // Equal ends count as out of order, so phases {3, 3} fail: each phase after the first must
        // add a platform.
        if (i > 0 && last <= map.Phases[i - 1])
            problems.push_back("phase " + std::to_string(i) + " does not end after the phase before it");
    }
    // Together the three tests bound both values: 50 and 80 pass, equal values in range pass, 80
    // and 50 fail.
    if (map.Start2Score < 0 || map.Start3Score > 100 || map.Start2Score > map.Start3Score)
        problems.push_back("star thresholds must be 0..100 with two stars not above three");
    return problems.size() == before;
}

bool MapValidator::CheckPlay(const MapData& map, int mapCount, const PlatformData& matrix,
                             std::vector<std::string>& problems) {
    const std::size_t before = problems.size();
    if (!CheckStructure(map, problems)) return false;
    const auto& objects = map.Objects;
    // The highest speed of the map: the difficulty balancer at its top.
    const float speed = StorySpeed(mapCount, map.MapID, 100);
    const bool tutorial = map.MapID == 0;
    // At a speed of 6, a gap must span at least 6 * 0.5 = 3 on an ordinary map and 6 * 0.5 + 1 = 4
    // on map 0.
    const float shortest = tutorial ? speed * TutorialSlowdownTime + TutorialMargin : speed * MinAirTime;

    std::size_t from = 0;
    for (std::size_t i = 1; i < objects.size(); ++i) {
        const PlatformTypes kind = KindOf(objects[i]);
        const int mask = matrix.MaskOf(kind);
        bool living = false;
        // Form 0 is the dead form and does not count. Walls are tested as well, since they are
        // skipped only afterwards; a kind without a matrix entry has mask 0 and is reported here.
        for (int form = 1; form < PlayerController::PlayerFormLength; ++form)
            living = living || Vexo::Extensions::IntExtension::HasBit(mask, form);
        if (!living) problems.push_back(At(i) + "its kind accepts no living form");
        // A wall does not end a gap: from stays where it is, so with a wall at 4 the next span
        // runs from platform 3 to platform 5.
        if (kind == PlatformTypes::Wall) continue;

        const float span = StartX(objects[i]) - EndX(objects[from]);
        const std::string gap = "gap " + std::to_string(from) + "->" + std::to_string(i) + ": ";
        // The negated test also catches a span that is not a number, which span <= 0 would let
        // through.
        if (!(span > 0.0f)) {
            problems.push_back(gap + "platforms touch or overlap");
        } else {
            if (span < shortest)
                problems.push_back(gap + "span " + std::to_string(span) + " is shorter than " +
                                   std::to_string(shortest) +
                                   (tutorial ? " (the tutorial's slow-down)" : " at the map's speed"));
            if (span > MaxSpan) problems.push_back(gap + "span " + std::to_string(span) + " is too long");
        }
        if (std::fabs(objects[i].Position.y - objects[from].Position.y) > MaxRise)
            problems.push_back(gap + "the step up or down is too high");
        // A distance of 2 means exactly one wall was skipped; CheckStructure rules out two in a
        // row, so no longer distance occurs. A wall touching either edge of the gap still passes.
        if (i - from == 2) {
            const MapObject& wall = objects[i - 1];
            if (StartX(wall) < EndX(objects[from]) || EndX(wall) > StartX(objects[i]))
                problems.push_back(At(i - 1) + "the wall does not stand inside its gap");
        }
        from = i;
    }

    // The action bar shows two, three or four forms and nothing otherwise, and each phase hands it
    // the forms of its platforms (the last phase without the finish): a phase outside that range
    // leaves a player who taps the bar without a way on.
    std::size_t first = 1;
    for (std::size_t phase = 0; phase < map.Phases.size(); ++phase) {
        const bool lastPhase = phase + 1 == map.Phases.size();
        // With phases {3, 7} and the finish at 7, phase 0 covers platforms 1 to 3 and phase 1
        // covers 4 to 6. The start platform is left out because first begins at 1.
        const std::size_t end = static_cast<std::size_t>(map.Phases[phase]) + (lastPhase ? 0 : 1);
        std::vector<PlayerForms> forms;
        for (std::size_t i = first; i < end && i < objects.size(); ++i) {
            const PlayerForms form = PlayerController::GetFirstSuitablePlayerform(matrix, KindOf(objects[i]));
            if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
        }
        // A last phase without platforms asks for nothing: the bar hides before the finish.
        if (!forms.empty() && (forms.size() < 2 || forms.size() > 4))
            problems.push_back(
                "phase " + std::to_string(phase) +
                " offers the action bar a number of forms it cannot show: " + std::to_string(forms.size()));
        first = end;
    }

    if (tutorial) {
        bool fish = false;
        bool humanoidAfterFish = false;
        // The finish counts too, and other platforms may lie between the two; a Humanoid platform
        // that comes before the first Fish one does not meet the rule.
        for (const MapObject& object : objects) {
            const PlayerForms first = PlayerController::GetFirstSuitablePlayerform(matrix, KindOf(object));
            if (first == PlayerForms::Fish) fish = true;
            if (fish && first == PlayerForms::Humanoid) humanoidAfterFish = true;
        }
        if (!humanoidAfterFish)
            problems.push_back(
                "the first map needs a platform taken as Fish followed by one taken as Humanoid");
    }
    return problems.size() == before;
}

bool MapValidator::CheckMatrix(const PlatformData& matrix, std::vector<std::string>& problems) {
    const std::size_t before = problems.size();
    if (!matrix.CollisionMatrix ||
        matrix.CollisionMatrix->size() != static_cast<std::size_t>(PlatformTypeCount)) {
        problems.push_back("the collision matrix needs one entry per platform kind");
        return false;
    }
    for (int kind = 0; kind < PlatformTypeCount; ++kind) {
        const int mask = (*matrix.CollisionMatrix)[static_cast<std::size_t>(kind)];
        if (mask & 1) problems.push_back("kind " + std::to_string(kind) + " lets the dead form stand");
        // Only bits 1 to PlayerFormCount - 1 count. If the count were 4, 15 & ~1 would leave 14,
        // so a mask of 17 (bits 0 and 4) would accept no living form. Kind 0 is exempt.
        if (kind != 0 && (mask & ~1 & ((1 << PlayerFormCount) - 1)) == 0)
            problems.push_back("kind " + std::to_string(kind) + " accepts no living form");
    }
    return problems.size() == before;
}

} // namespace Quabb
