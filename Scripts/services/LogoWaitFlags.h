#pragma once

namespace Quabb {

// What the logo scene waits for before it leaves: the back-end start sets both, the end of the
// login clears the first and the end of the map download the second.
struct LogoWaitFlags {
    static bool isWaitingForLogin;
    static bool isWaitingForMapDownload;

private:
    // Back to the start values as each game ends, so the next one starts clean.
    static void RestoreStartValues();
    static const bool restoresWithEachHost;
};

} // namespace Quabb
