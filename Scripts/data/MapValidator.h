#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Quabb {

struct MapData;
class PlatformData;

// Checks of a story map. The structure checks guard every map the game loads (a downloaded map
// is outside input); the play checks are the content rules every shipped map must meet. Each
// check appends one readable line per problem and returns whether there was none.
class MapValidator {
public:
    // The shortest time in the air that leaves the player room to pick the next form.
    static constexpr float MinAirTime = 0.5f;
    // The longest jump that still fits the view ahead of the character.
    static constexpr float MaxSpan = 8.0f;
    // The largest step up or down between two platforms.
    static constexpr float MaxRise = 3.0f;
    // The tutorial's slow-down lets half a second of game time pass after take-off; the gaps of
    // the first map leave this much more room before the landing.
    static constexpr float TutorialSlowdownTime = 0.5f;
    static constexpr float TutorialMargin = 1.0f;
    // The most platforms a map may have: far beyond any playable map, well below what would
    // make building one stall the game.
    static constexpr int MaxPlatforms = 10000;

    // The map text before it is read, in one pass that stops at the first problem: at most
    // MaxPlatforms platforms, and no platform whose position or coordinate is null (which the
    // reader would take as 0). Text that is not JSON is left to the reader to refuse.
    static bool CheckText(std::string_view text, std::vector<std::string>& problems);

    // At most MaxPlatforms platforms, platform ids inside the terrain table, a start platform first and a
    // finish platform last (and nowhere else), no wall second-to-last or twice in a row, at least one phase
    // with strictly ascending last indices inside the list, star thresholds 0..100 in order, finite
    // positions.
    static bool CheckStructure(const MapData& map, std::vector<std::string>& problems);

    // Structure, then the play rules for map `map.MapID` of `mapCount` maps: every gap (walls
    // are jumped over) is longer than zero, takes at least MinAirTime at the map's highest speed
    // and at most MaxSpan, steps stay within MaxRise, a wall stands inside its gap, every kind
    // accepts a living form, every phase offers the action bar two to four forms; on map 0 every gap is long
    // enough for the tutorial's slow-down and the map offers the tutorial a platform whose first form is Fish
    // with a later one whose first form is Humanoid.
    static bool CheckPlay(const MapData& map, int mapCount, const PlatformData& matrix,
                          std::vector<std::string>& problems);

    // Eleven entries, bit 0 clear everywhere, and every kind but None accepting a living form.
    static bool CheckMatrix(const PlatformData& matrix, std::vector<std::string>& problems);
};

} // namespace Quabb
