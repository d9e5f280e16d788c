/*
 * Lets a desktop answer the calls the game makes to Java classes by name. EnsureInstalled
 * registers each static method on the host's bridge as a small function that unpacks the text
 * arguments and passes them to the host's texture or dialog object. A dialog goes from Show, which
 * keeps it and tells the hook, to Press, which clears it and sends the chosen number to the object
 * and method set through SetCallbackNames.
 */
#include "ExternalAndroid/desktop/DesktopJava.h"

#include "Engine/loop/Host.h"
#include "Engine/platform/AndroidBridge.h"
#include "ExternalAndroid/desktop/DesktopFastTexture.h"

#include <string>
#include <vector>

namespace Vexo::Helpers {

namespace {

// An argument the caller left out reads as empty text; the static string keeps the returned
// reference valid in that case.
const std::string& Argument(const std::vector<std::string>& arguments, std::size_t index) {
    static const std::string none;
    return index < arguments.size() ? arguments[index] : none;
}

} // namespace

void DesktopJava::EnsureInstalled(Engine::Host& host) {
    Engine::AndroidBridge& bridge = Engine::AndroidBridge::Of(host);
    // The player class is defined first and serves as the mark that the rest has been installed.
    if (bridge.HasClass(PlayerClass)) return;
    bridge.DefineStaticField(PlayerClass, ActivityField, DesktopActivity);
    // The functions below hold references to the host's objects, so these must live as long as the
    // bridge can call them.
    DesktopFastTexture& textures = DesktopFastTexture::Of(host);
    bridge.DefineStatic(FastTextureClass, "SetTextureCallbackNames", [&textures](const std::vector<std::string>& a) {
        textures.SetCallbackNames(Argument(a, 0), Argument(a, 1), Argument(a, 2));
    });
    bridge.DefineStatic(FastTextureClass, "AsyncLoadTexture", [&textures](const std::vector<std::string>& a) {
        textures.AsyncLoadTexture(Argument(a, 0), Argument(a, 1));
    });
    bridge.DefineStatic(FastTextureClass, "AttachTexture",
                        [&textures](const std::vector<std::string>& a) { textures.AttachTexture(Argument(a, 0)); });
    bridge.DefineStatic(FastTextureClass, "CleanUpTexture",
                        [&textures](const std::vector<std::string>& a) { textures.CleanUpTexture(Argument(a, 0)); });
    DesktopNativeDialog& dialog = DesktopNativeDialog::Of(host);
    bridge.DefineStatic(NativeDialogClass, "SetCallbackNames", [&dialog](const std::vector<std::string>& a) {
        dialog.SetCallbackNames(Argument(a, 0), Argument(a, 1));
    });
    bridge.DefineStatic(NativeDialogClass, "Show", [&dialog](const std::vector<std::string>& a) {
        dialog.Show({Argument(a, 0), Argument(a, 1), Argument(a, 2), Argument(a, 3), Argument(a, 4)});
    });
}

DesktopNativeDialog::DesktopNativeDialog(Engine::Host& host) : host_(host) {}

DesktopNativeDialog& DesktopNativeDialog::Of(Engine::Host& host) {
    return host.Attached<DesktopNativeDialog>();
}
DesktopNativeDialog& DesktopNativeDialog::Current() { return Of(Engine::Host::Current()); }

void DesktopNativeDialog::SetCallbackNames(std::string objectName, std::string methodName) {
    callbackObject_ = std::move(objectName);
    callbackMethod_ = std::move(methodName);
}

void DesktopNativeDialog::Show(Shown dialog) {
    showing_ = std::move(dialog);
    if (hook_) hook_(showing_);
}

void DesktopNativeDialog::Press(int answer) {
    if (!showing_) return;
    // Cleared before the answer is sent, so that a new dialog shown in reply is not wiped; a
    // second press finds nothing and sends nothing.
    showing_.reset();
    if (hook_) hook_(showing_);
    Engine::AndroidBridge::Of(host_).SendToObject(callbackObject_, callbackMethod_, std::to_string(answer));
}

} // namespace Vexo::Helpers
