#pragma once

namespace Quabb {

// The endless generator's template "Other/EndlessGenerator": the start platform, the kinds in
// the order they open and the layout ranges of a run. On every fresh host before the first
// endless run; the terrain templates it names must be registered too.
void RegisterEndlessGeneratorTemplate();

} // namespace Quabb
