#pragma once

#include "Engine/core/Color.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/serialization/loaders/ByteLoader.h"
#include "Scripts/data/PauseButtonType.h"
#include "Scripts/effects/GradientColor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quabb {

// Which run condition a pause button depends on.
enum class DependencyType : std::int32_t {
    None = 0,
    FirstDeath = 1,
    EndlessMode = 2,
    PauseState = 4,
    AfterVideo = 8,
};

struct PauseDependency {
    bool IsTrue = false;
    DependencyType Dependency = DependencyType::None;
};

// One possible button of the pause panel; shown when all its dependencies hold.
struct PauseButtonDefinition {
    std::shared_ptr<Vexo::VexoBundleObject> Image;
    std::optional<std::string> LanguageKey;
    PauseButtonType Type = PauseButtonType::Exit;
    std::optional<std::vector<std::shared_ptr<PauseDependency>>> Dependencies;
};

struct ButtonTheme {
    // An editor label; not stored.
    std::string Name;
    std::shared_ptr<GradientColor> BackgroundGradient;
    std::shared_ptr<GradientColor> SilhouetteGradient;
    Engine::Color TextShadowColor{0.0f, 0.0f, 0.0f, 0.0f};

    // "New Theme" with two new gradients.
    static std::shared_ptr<ButtonTheme> CreateNew();
};

struct AccessoryItem {
    std::shared_ptr<Vexo::VexoBundleObject> Texture;
    int ID = 0;
    int ShopOrder = 0;
    bool NeedHair = false;

    // An empty bundle reference.
    static std::shared_ptr<AccessoryItem> CreateNew();
};

struct RankingColor {
    Engine::Color RankColor{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Color BackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Color ShadowColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// The game's look-and-feel tables: a preloaded binary data asset (Generated/ColorDatabase_bs),
// written at build time by the content tool from Assets/Content/ColorDatabase.txt.
class ColorDatabase : public ByteLoader<ColorDatabase> {
public:
    static constexpr std::string_view TypeName = "ColorDatabase";
    static constexpr int INDEX_THEME_BLUE = 0;
    static constexpr int INDEX_THEME_YELLOW = 1;
    static constexpr int INDEX_THEME_RED = 2;
    static constexpr int INDEX_THEME_GREEN = 3;

    // Colour fields start at zero, so a stored black reads back as black.
    Engine::Color ShadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::optional<std::vector<std::shared_ptr<GradientColor>>> SkinGradients;
    std::optional<std::vector<std::shared_ptr<ButtonTheme>>> ButtonThemes;
    std::optional<std::vector<std::shared_ptr<Vexo::VexoBundleObject>>> BackgroundTextures;
    std::optional<std::vector<std::shared_ptr<PauseButtonDefinition>>> PauseButtons;
    std::shared_ptr<RankingColor> PlayerColor;
    std::shared_ptr<RankingColor> EnemyColor;
    std::optional<std::vector<std::shared_ptr<AccessoryItem>>> Accessories;

    ColorDatabase() = default;

    // By index of the loaded database; none for an index its list does not have.
    static std::shared_ptr<ButtonTheme> GetTheme(int index);
    static std::shared_ptr<Vexo::VexoBundleObject> GetBackgroundTexture(int index);
    static std::shared_ptr<Vexo::VexoBundleObject> GetAccessoriesTexture(int index);
    // Whether accessory `index` keeps the hair visible; none outside the list.
    static std::optional<bool> AccessoryNeedsHair(int index);
};

struct PauseDependencyExtension {
    static void ToBSArray(const PauseDependency& value);
    static std::shared_ptr<PauseDependency> FromBSArray(std::shared_ptr<PauseDependency> value, ByteSerializer::Data data);
};
struct PauseButtonDefinitionExtension {
    static void ToBSArray(const PauseButtonDefinition& value);
    static std::shared_ptr<PauseButtonDefinition> FromBSArray(std::shared_ptr<PauseButtonDefinition> value,
                                                              ByteSerializer::Data data);
};
struct ButtonThemeExtension {
    static void ToBSArray(const ButtonTheme& value);
    static std::shared_ptr<ButtonTheme> FromBSArray(std::shared_ptr<ButtonTheme> value, ByteSerializer::Data data);
};
struct AccessoryItemExtension {
    static void ToBSArray(const AccessoryItem& value);
    static std::shared_ptr<AccessoryItem> FromBSArray(std::shared_ptr<AccessoryItem> value, ByteSerializer::Data data);
};
struct RankingColorExtension {
    static void ToBSArray(const RankingColor& value);
    static std::shared_ptr<RankingColor> FromBSArray(std::shared_ptr<RankingColor> value, ByteSerializer::Data data);
};
struct ColorDatabaseExtension {
    static void ToBSArray(const ColorDatabase& value);
    static std::shared_ptr<ColorDatabase> FromBSArray(std::shared_ptr<ColorDatabase> value, ByteSerializer::Data data);
};

} // namespace Quabb
