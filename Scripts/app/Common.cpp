/*
 * Builds panels from registered templates and hands out one reusable list per element type, each
 * made on its first call.
 */
#include "Scripts/app/Common.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Templates.h"

#include <stdexcept>

namespace Quabb {

Engine::SceneObject* Common::InstantiateGUI(std::string_view name) {
    const std::string path = "GUI/" + std::string(name);
    Engine::SceneObject* source = Engine::Templates::Find(path);
    // The full path goes into the message, so a wrong name shows up as it was looked up.
    if (source == nullptr) throw std::runtime_error("panel template not found: " + path);
    return Engine::Instantiate(*source);
}

void Common::ThrowMissing(std::string_view name) {
    throw std::runtime_error("panel template GUI/" + std::string(name) + " has not the panel's component");
}

BufferedList<PlatformTypes>& Common::PlatformsBuffer() {
    static BufferedList<PlatformTypes> buffer(10);
    return buffer;
}

BufferedList<PlayerForms>& Common::FormsBuffer() {
    static BufferedList<PlayerForms> buffer(10);
    return buffer;
}

BufferedList<PlayerForms>& Common::Copy(const BufferedList<PlayerForms>& from) {
    BufferedList<PlayerForms>& buffer = FormsBuffer();
    // Clearing comes next and would empty the source too if it is this very buffer, so it goes
    // back untouched.
    if (&from == &buffer) return buffer;
    buffer.Clear();
    for (int i = 0; i < from.Length; ++i)
        buffer.Add(from.Buffer[i]);
    return buffer;
}

} // namespace Quabb
