/*
 * Each mask is 1 shifted left by its layer's number (layer 5 gives 32), but both are separate
 * literals, so a changed number needs its mask changed too.
 */
#pragma once

// The engine's fixed layers and their one-bit masks.
struct LayersDefault {
    static constexpr int DEFAULT_LAYER = 0;
    static constexpr int DEFAULT_LAYERMASK = 1;
    static constexpr int TRANSPARENTFX_LAYER = 1;
    static constexpr int TRANSPARENTFX_LAYERMASK = 2;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int IGNORE_RAYCAST_LAYERMASK = 4;
    static constexpr int WATER_LAYER = 4;
    static constexpr int WATER_LAYERMASK = 16;
    static constexpr int UI_LAYER = 5;
    static constexpr int UI_LAYERMASK = 32;
};
