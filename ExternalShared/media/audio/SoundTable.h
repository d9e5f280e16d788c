#pragma once

#include "ExternalShared/media/audio/AudioItem.h"

#include <string>
#include <string_view>
#include <vector>

// The shipped sound table as text: one item per line of "key=value" words, '#' starts a
// comment. Keys: name, type (SoundEffect, Music), volume, pitch, randomPitch, randomVolume,
// pan, priority, loop, is3d, dontDestroy, mode (RandomAntiRepeat, Random, Sequential, Reverse),
// minDistance and maxDistance (both override the distances), clips (';'-separated resource
// paths; more than one makes a collection). Every item has a name of its own and at least one
// clip; volume and randomVolume are 0..1, pitch above 0 with randomPitch 0 or more and below it,
// pan -1..1, distances 0 or more with the minimum not above the maximum. A line with a fault is
// left out and its fault, with the line number, goes to `errors`.
std::vector<AudioItem> ParseSoundTable(std::string_view text, std::vector<std::string>* errors);
