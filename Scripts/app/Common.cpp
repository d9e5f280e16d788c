#include "Scripts/app/Common.h"

namespace Quabb {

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
    if (&from == &buffer) return buffer;
    buffer.Clear();
    for (int i = 0; i < from.Length; ++i)
        buffer.Add(from.Buffer[i]);
    return buffer;
}

} // namespace Quabb
