#pragma once

#include "Engine/render/NameHash.h"

// Shader property ids the media layer and the game share. Ids are a pure hash of the name,
// so they are computed once, when the program is built.
struct ShaderCommon {
    static constexpr int TINT_COLOR_ID = Engine::PropertyId("_TintColor");
    static constexpr int MAIN_TEX_ID = Engine::PropertyId("_MainTex");
    static constexpr int LEVEL_ID = Engine::PropertyId("_Level");
    static constexpr int PARAMETER_ID = Engine::PropertyId("_Parameter");
    static constexpr int CUTOFF_ID = Engine::PropertyId("_Cutoff");
    static constexpr int CULL_ID = Engine::PropertyId("_Cull");
    static constexpr int OUTLINE_WIDTH_ID = Engine::PropertyId("_Outline");
    static constexpr int OUTLINE_COLOR_ID = Engine::PropertyId("_OutlineColor");
};
