#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/render/Material.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/Texture.h"
#include "Scripts/events/EventListeners.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quabb {

// The game's pictures and looks that follow the player's choices: it keeps the character's
// skin materials in step with the saved hair, body and accessory choices and the in-game
// background with the saved background, and shows the frozen skin from a death on ice until
// the game is resumed. Indices come from the saved record (and its cloud copy), so an index
// outside its list changes nothing.
class Images : public IHairIndexListener,
               public IBodyIndexListener,
               public IBackgroundTextureIndexListener,
               public IAccessoriesIndexListener,
               public IOnPlayerDiedListener,
               public IOnGamePausedListener {
public:
    static constexpr std::string_view TypeName = "Images";
    static constexpr float CULL_OFF = 2.0f;
    static constexpr float CULL_ON = 1.0f;

    std::vector<Engine::Ref<Engine::Material>> QuabbHairMaterial;
    std::vector<Engine::Ref<Engine::Material>> QuabbBodyMaterial;
    Engine::Ref<Engine::RenderTarget> QuabbUIRenderTexture;
    std::vector<Engine::Ref<Engine::Texture>> QuabbTextures;
    Engine::Ref<Engine::Material> BackgroundRoundSmallMaterial;
    Engine::Ref<Engine::Material> BackgroundRoundBigMaterial;
    Engine::Ref<Engine::Material> IngameBackgroundMaterial;
    std::vector<Engine::Ref<Engine::Texture>> IngameBackgroundTextures;
    std::vector<Engine::Ref<Engine::Sprite>> MainMenuSelectionSprites;
    // Template resource paths by terrain id.
    std::vector<std::string> TerrainAssetsMap;
    Engine::Ref<Engine::Sprite> StarOn;
    Engine::Ref<Engine::Sprite> StarOff;
    Engine::Ref<Engine::Texture> QuabbFrozenTexture;
    bool frozen = false;

    // Whether accessory n of the colour database's accessory list needs hair; none for an
    // index the list does not have. The colour database's answer unless a test sets another.
    std::function<std::optional<bool>(int)> AccessoryNeedsHair;

    // The asset (made empty when the resources have none).
    static Images& Instance();

    // Registers for the cosmetic, death and pause events and applies the saved choices.
    void Initialize();

    void OnHairIndexChanged(int to) override;
    void OnBodyIndexChanged(int to) override;
    void OnBackgroundTextureIndexChanged(int to) override;
    void OnAccessoriesIndexChanged(int to) override;
    void OnPlayerDied(const Engine::Vector3& deathPosition, PlatformTypes platform,
                      PlayerForms form) override;
    void OnGamePaused(bool paused) override;

private:
    // The texture at index, or none outside the list.
    static Engine::Texture* At(const std::vector<Engine::Ref<Engine::Texture>>& list, int index);
    static void PutTexture(const std::vector<Engine::Ref<Engine::Material>>& materials,
                           Engine::Texture* texture);
};

} // namespace Quabb
