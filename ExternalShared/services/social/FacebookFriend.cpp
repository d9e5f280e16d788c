#include "ExternalShared/services/social/FacebookFriend.h"

Engine::Sprite* FacebookFriend::PictureSprite() {
    Engine::Texture* picture = Picture.Get();
    if (picture == nullptr) return nullptr;
    // A picture replaced since the sprite was made gets a sprite of its own.
    if (sprite_.Get() == nullptr || spriteOf_ != picture) {
        const Engine::Rect whole(0.0f, 0.0f, static_cast<float>(picture->Width()),
                                 static_cast<float>(picture->Height()));
        sprite_ = Engine::Sprite::Create(picture, whole, {0.5f, 0.5f});
        spriteOf_ = picture;
    }
    return sprite_.Get();
}
