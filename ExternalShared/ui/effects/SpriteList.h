#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/render/Sprite.h"
#include "ExternalShared/collections/BaseEnumList.h"

// A list of sprites that the engine fills when it loads the owning object.
class SpriteList : public BaseEnumList<Engine::Ref<Engine::Sprite>> {};
