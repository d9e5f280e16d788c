#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/Texture.h"

#include <string>

// A friend of the player on the social network, with the picture it sent.
class FacebookFriend {
public:
    std::string Id;
    std::string Name;
    Engine::Ref<Engine::Texture> Picture;

    // A sprite of the whole picture, pivot at the centre, made on the first request and kept
    // (null while there is no picture).
    Engine::Sprite* PictureSprite();

private:
    Engine::Ref<Engine::Sprite> sprite_;
    const Engine::Texture* spriteOf_ = nullptr;
};
