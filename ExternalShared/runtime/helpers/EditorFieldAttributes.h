#pragma once

#include "Engine/reflect/TypeInfo.h"

// Editor metadata for fields; nothing reads them at run time.

// Asks the editor to edit an int field with a layer picker.
struct LayerSelectorAttribute {};

// Names the enumeration whose values key a list field, for the editor.
struct ListEnum {
    constexpr explicit ListEnum(const Engine::Reflect::TypeInfo* keyEnum) : KeyEnum(keyEnum) {}
    const Engine::Reflect::TypeInfo* KeyEnum;
};
