#pragma once

#include <dlfcn.h>

namespace TestSupport {

// The window layer loads the display's libraries at run time and unloads them when it closes.
// The leak checker then reports what those libraries keep for the process's life (their own
// caches) with stacks into code that is gone, which no suppression can name. Kept loaded,
// their stacks carry their names, and the suppressions in tools/sh/lsan-display.supp apply.
inline void KeepDisplayLibrariesLoaded() {
    static const bool loaded = [] {
        for (const char* name : {"libX11.so.6", "libX11-xcb.so.1", "libXext.so.6", "libXcursor.so.1",
                                 "libXfixes.so.3", "libXi.so.6", "libXrandr.so.2", "libXss.so.1",
                                 "libxkbcommon.so.0", "libGL.so.1", "libEGL.so.1", "libGLX_mesa.so.0",
                                 // The software driver a virtual display renders with, and what it loads.
                                 "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            // A library that is not installed is simply not used by the window layer either.
            dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
        return true;
    }();
    (void)loaded;
}

} // namespace TestSupport
