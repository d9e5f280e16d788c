#pragma once

// How the backdrop is made: the blurred picture is the screen size shifted right by
// `downsample` bits, blurred `iterations` times with taps `blurSize` texels apart (and one
// more each further iteration).
struct PostEffectSetting {
    int downsample = 1;
    float blurSize = 3.0f;
    int iterations = 1;
    bool UseBlur = false;
};
