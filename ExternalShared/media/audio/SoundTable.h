#pragma once

#include "ExternalShared/media/audio/AudioItem.h"

#include <string>
#include <string_view>
#include <vector>

// The shipped sound table as text: one item per line of "key=value" words, '#' starts a
// comment. Keys: name, type (SoundEffect, Music), volume, pitch, randomPitch, randomVolume,
// pan, priority, loop, is3d, dontDestroy, mode (RandomAntiRepeat, Random, Sequential, Reverse),
// minDistance and maxDistance (both override the distances), clips (';'-separated resource
// paths; more than one makes a collection). A line with a fault is left out and its fault,
// with the line number, goes to `errors`.
std::vector<AudioItem> ParseSoundTable(std::string_view text, std::vector<std::string>* errors);
