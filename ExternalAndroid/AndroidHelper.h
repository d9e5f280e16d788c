#pragma once

#include <string>

namespace Vexo::Helpers {

// The framework's calls into the game's Android extension: static methods of its two Java
// classes, each with its texts in order. The classes and the current activity are looked up
// on first use and kept. Without a running host nothing is called.
class AndroidHelper {
public:
    static const std::string& TarvoPlayer();
    // The player class's current activity; empty when the platform has none.
    static const std::string& Activity();
    static const std::string& FastTexture2D();
    static const std::string& NativeDialog();

    static void Extension_SetTextureCallbackNames(const std::string& callbackObjectName,
                                                  const std::string& notificationMethodName,
                                                  const std::string& attachCallbackMethodName);
    static void Extension_AsyncLoadTexture(const std::string& uuid, const std::string& path);
    static void Extension_AttachTexture(const std::string& result);
    static void Extension_CleanUpTexture(const std::string& uuid);

    static void NativeDialog_SetCallbackNames(const std::string& objectName, const std::string& methodName);
    static void NativeDialog_Show(const std::string& title, const std::string& message,
                                  const std::string& yes, const std::string& no, const std::string& alt);
};

} // namespace Vexo::Helpers
