#pragma once

namespace Quabb {

// The game scene's templates: "Other/Player", "Other/MainCam" and one "Terrain/<Name>" per
// terrain id (a start piece, one middle piece and an end piece, each one unit wide with its
// ground on the platform layer). On every fresh host before the first scene.
void RegisterGameTemplates();

} // namespace Quabb
