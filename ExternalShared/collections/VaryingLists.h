/*
 * Defines one concrete VaryingList subclass per element type through a macro, which is undefined
 * again at the end so that it does not reach the including files. Each class adds to its base only
 * GetBufferPointer, which hands out the first element's address as void*; the element type is lost
 * there, so the receiver has to know it.
 */
#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/Color32.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"
#include "ExternalShared/collections/VaryingList.h"

#include <cstdint>

// The varying lists with a fixed element type: vertex positions, uvs, indices, colours.
#define VEXO_VARYING_LIST(Name, Element)                                                                     \
    class Name : public VaryingList<Element> {                                                               \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        void* GetBufferPointer() const override { return Vexo::Elements::FirstElement(*this); }              \
    };

// The macro body ends with its own semicolon, so none follows here.
VEXO_VARYING_LIST(VaryingByteList, std::uint8_t)
VEXO_VARYING_LIST(VaryingIntList, int)
VEXO_VARYING_LIST(VaryingUInt16List, std::uint16_t)
VEXO_VARYING_LIST(VaryingVector2List, Engine::Vector2)
VEXO_VARYING_LIST(VaryingVector3List, Engine::Vector3)
VEXO_VARYING_LIST(VaryingVector4List, Engine::Vector4)
VEXO_VARYING_LIST(VaryingColor32List, Engine::Color32)
VEXO_VARYING_LIST(VaryingColorList, Engine::Color)

#undef VEXO_VARYING_LIST
