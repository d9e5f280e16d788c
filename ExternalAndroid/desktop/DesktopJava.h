#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Host;
}

namespace Vexo::Helpers {

// The Java classes of the game's Android extension, as a desktop answers them.
class DesktopJava {
public:
    static constexpr const char* PlayerClass = "com.tarvo.player.TarvoPlayer";
    static constexpr const char* ActivityField = "currentActivity";
    static constexpr const char* DesktopActivity = "DesktopActivity";
    static constexpr const char* FastTextureClass = "com.dornwal.android.FastTexture2D";
    static constexpr const char* NativeDialogClass = "com.dornwal.android.NativeDialog";

    // Defines the classes on the host's bridge once; later calls do nothing.
    static void EnsureInstalled(Engine::Host& host);
};

// The desktop's side of the native dialog: it keeps the dialog on show (for a window to draw
// as an interface dialog) and sends the pressed button back as the device would, decimal text
// to the object and method it was told.
class DesktopNativeDialog {
public:
    struct Shown {
        std::string title;
        std::string message;
        std::string button1;
        std::string button2;
        std::string button3;
    };

    explicit DesktopNativeDialog(Engine::Host& host);
    static DesktopNativeDialog& Of(Engine::Host& host);
    static DesktopNativeDialog& Current();

    const std::optional<Shown>& Showing() const { return showing_; }
    const std::string& CallbackObject() const { return callbackObject_; }
    const std::string& CallbackMethod() const { return callbackMethod_; }
    // Hears each dialog shown and each one answered (none).
    void SetHook(std::function<void(const std::optional<Shown>&)> hook) { hook_ = std::move(hook); }

    // 0 to 2 for the buttons, 3 for a cancel (the back key on the dialog).
    void Press(int answer);

private:
    friend class DesktopJava;
    void SetCallbackNames(std::string objectName, std::string methodName);
    void Show(Shown dialog);

    Engine::Host& host_;
    std::string callbackObject_;
    std::string callbackMethod_;
    std::optional<Shown> showing_;
    std::function<void(const std::optional<Shown>&)> hook_;
};

} // namespace Vexo::Helpers
