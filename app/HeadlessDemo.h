#pragma once

#include <string>

namespace Engine {
class Host;
}

namespace Quabb {

// The road a player takes, walked without a window on a booted host: the logo, the main menu,
// the current map started by a finger on its button and played by taps on the action bar, its
// result, and back to the menu. A picture of each screen goes into `folder`, and each one's
// path is printed. 0 when every screen came, 1 otherwise.
int RunHeadlessDemo(Engine::Host& host, const std::string& folder);

// Every story map walked that way on a booted host, one after another from a fresh record,
// without pictures. 0 when each was finished and recorded, 1 otherwise.
int RunWholeStory(Engine::Host& host);

} // namespace Quabb
