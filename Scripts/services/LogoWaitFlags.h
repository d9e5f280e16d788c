#pragma once

namespace Quabb {

// What the logo scene waits for before it leaves: the back-end start sets both, the end of the
// login clears the first and the end of the map download the second.
struct LogoWaitFlags {
    static inline bool isWaitingForLogin = false;
    static inline bool isWaitingForMapDownload = false;
};

} // namespace Quabb
