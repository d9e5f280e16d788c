/*
 * Picks the full or the empty star sprite and puts it on the referenced drawer, trying the image
 * asset first and the picture bundle second.
 */
#include "Scripts/screens/menu/SelectorStar.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/render/SpriteDrawer.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/pictures/Images.h"

namespace Quabb {

void SelectorStar::HasStar(bool has) {
    Engine::SpriteDrawer* drawer = StarSprite.Get();
    if (drawer == nullptr) return;
    Images& images = Images::Instance();
    Engine::Sprite* sprite = has ? images.StarOn.Get() : images.StarOff.Get();
    // The image asset's stars are optional; the bundle's stand in.
    if (sprite == nullptr && BundlePictures::Available())
        sprite = BundlePictures::Sprite(has ? "Pictures/UI/StarFull.png" : "Pictures/UI/StarEmpty.png");
    // Reached even when neither source gave a sprite, so the drawer can be handed null here.
    drawer->SetSprite(sprite);
}

void SelectorStar::RemapReferences(const Engine::CloneMap& map) {
    Engine::Component::RemapReferences(map);
    StarSprite = map.Remap(StarSprite);
}

} // namespace Quabb
