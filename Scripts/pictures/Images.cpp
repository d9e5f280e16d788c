/*
 * Turns game events into textures and shader values on the character and background materials.
 * Initialize joins the listener lists and then applies the saved hair, body and accessory choices
 * by calling the handlers itself. A death on ice covers the hair and body textures and sets a
 * flag; the next resume clears it and reads the saved choices again.
 */
#include "Scripts/pictures/Images.h"

#include "ExternalShared/media/ShaderCommon.h"
#include "ExternalShared/runtime/behaviours/ScriptableObjectBase.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/data/QuabbDataController.h"

namespace Quabb {

Images& Images::Instance() { return ScriptableObjectBase<Images>::Instance(); }

void Images::Initialize() {
    // Filled only when empty, so a function set before Initialize stays in use.
    if (!AccessoryNeedsHair) AccessoryNeedsHair = &ColorDatabase::AccessoryNeedsHair;
    EventQueue::HairIndexListeners().Add(this);
    EventQueue::BodyIndexListeners().Add(this);
    EventQueue::BackgroundTextureIndexListeners().Add(this);
    EventQueue::AccessoriesIndexListeners().Add(this);
    EventQueue::OnPlayerDiedListeners().Add(this);
    EventQueue::OnGamePausedListeners().Add(this);
    OnHairIndexChanged(QuabbDataController::HairIndex());
    OnBodyIndexChanged(QuabbDataController::BodyIndex());
    OnAccessoriesIndexChanged(QuabbDataController::AccessoriesIndex());
}

Engine::Texture* Images::At(const std::vector<Engine::Ref<Engine::Texture>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

// Empty material slots are skipped; the texture is passed on unchecked, so callers that must not
// clear a material test it first.
void Images::PutTexture(const std::vector<Engine::Ref<Engine::Material>>& materials,
                        Engine::Texture* texture) {
    for (const auto& material : materials)
        if (Engine::Material* target = material.Get())
            target->SetTextureProperty(ShaderCommon::MAIN_TEX_ID, texture);
}

// Hair and body choose from the same texture list and differ only in the materials they write to.
void Images::OnHairIndexChanged(int to) {
    if (Engine::Texture* texture = At(QuabbTextures, to)) PutTexture(QuabbHairMaterial, texture);
}

void Images::OnBodyIndexChanged(int to) {
    if (Engine::Texture* texture = At(QuabbTextures, to)) PutTexture(QuabbBodyMaterial, texture);
}

void Images::OnBackgroundTextureIndexChanged(int to) {
    Engine::Texture* texture = At(IngameBackgroundTextures, to);
    Engine::Material* material = IngameBackgroundMaterial.Get();
    if (texture && material) material->SetTextureProperty(ShaderCommon::MAIN_TEX_ID, texture);
}

void Images::OnAccessoriesIndexChanged(int to) {
    bool needsHair = true;
    // An index of -1 means no accessory and shows the hair without a lookup.
    if (to != -1) {
        const std::optional<bool> known = AccessoryNeedsHair ? AccessoryNeedsHair(to) : std::nullopt;
        if (!known) return; // no such accessory
        needsHair = *known;
    }
    // Hair is switched by the cull value alone, so its texture stays set and both choices can
    // change independently.
    for (const auto& material : QuabbHairMaterial)
        if (Engine::Material* target = material.Get())
            target->SetFloatProperty(ShaderCommon::CULL_ID, needsHair ? CULL_OFF : CULL_ON);
}

void Images::OnPlayerDied(const Engine::Vector3&, PlatformTypes platform, PlayerForms) {
    if (platform != PlatformTypes::Ice) return;
    Engine::Texture* texture = QuabbFrozenTexture.Get();
    PutTexture(QuabbHairMaterial, texture);
    PutTexture(QuabbBodyMaterial, texture);
    frozen = true;
}

void Images::OnGamePaused(bool paused) {
    // Without the flag, each ordinary resume would rewrite the textures.
    if (paused || !frozen) return;
    frozen = false;
    OnHairIndexChanged(QuabbDataController::HairIndex());
    OnBodyIndexChanged(QuabbDataController::BodyIndex());
}

} // namespace Quabb
