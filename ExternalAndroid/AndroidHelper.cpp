/*
 * Turns each Extension_ and NativeDialog_ method into a static Java call, named by class and
 * method, with the texts in a fixed order. They all go through Call, which asks Bridge for the
 * current host's bridge and drops the call when there is no host. Bridge runs
 * DesktopJava::EnsureInstalled before it hands the bridge out, so nothing here uses the bridge
 * ahead of that step.
 */
#include "ExternalAndroid/AndroidHelper.h"

#include "Engine/loop/Host.h"
#include "Engine/platform/AndroidBridge.h"
#include "ExternalAndroid/desktop/DesktopJava.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <optional>
#include <vector>

namespace Vexo::Helpers {

namespace {

// An unset value means the activity was not looked up yet; an empty text counts as an answer and
// is not asked for again.
struct Cache {
    std::optional<std::string> activity;
};

Cache& Cached() { return FrameworkStatics::StateOf<AndroidHelper, Cache>(); }

// Null without a current host, so callers must check the result before they use it.
Engine::AndroidBridge* Bridge() {
    Engine::Host* host = Engine::Host::CurrentOrNull();
    if (host == nullptr) return nullptr;
    DesktopJava::EnsureInstalled(*host);
    return &Engine::AndroidBridge::Of(*host);
}

void Call(const std::string& javaClass, const char* method, std::vector<std::string> arguments) {
    if (Engine::AndroidBridge* bridge = Bridge()) bridge->CallStatic(javaClass, method, std::move(arguments));
}

} // namespace

const std::string& AndroidHelper::TarvoPlayer() {
    // Built on the first call and kept to the end of the run, so callers may hold on to the
    // reference.
    static const std::string name = DesktopJava::PlayerClass;
    return name;
}

const std::string& AndroidHelper::Activity() {
    Cache& cache = Cached();
    if (!cache.activity) {
        Engine::AndroidBridge* bridge = Bridge();
        // The empty text given without a host is not put in the cache, so a later call with a host
        // running still looks the activity up.
        if (bridge == nullptr) {
            static const std::string none;
            return none;
        }
        cache.activity = bridge->StaticField(TarvoPlayer(), DesktopJava::ActivityField);
    }
    // The reference points into the cached state and is good only as long as that state is kept.
    return *cache.activity;
}

const std::string& AndroidHelper::FastTexture2D() {
    static const std::string name = DesktopJava::FastTextureClass;
    return name;
}

const std::string& AndroidHelper::NativeDialog() {
    static const std::string name = DesktopJava::NativeDialogClass;
    return name;
}

void AndroidHelper::Extension_SetTextureCallbackNames(const std::string& callbackObjectName,
                                                      const std::string& notificationMethodName,
                                                      const std::string& attachCallbackMethodName) {
    Call(FastTexture2D(), "SetTextureCallbackNames",
         {callbackObjectName, notificationMethodName, attachCallbackMethodName});
}

void AndroidHelper::Extension_AsyncLoadTexture(const std::string& uuid, const std::string& path) {
    Call(FastTexture2D(), "AsyncLoadTexture", {uuid, path});
}

void AndroidHelper::Extension_AttachTexture(const std::string& result) {
    Call(FastTexture2D(), "AttachTexture", {result});
}

void AndroidHelper::Extension_CleanUpTexture(const std::string& uuid) {
    Call(FastTexture2D(), "CleanUpTexture", {uuid});
}

void AndroidHelper::NativeDialog_SetCallbackNames(const std::string& objectName,
                                                  const std::string& methodName) {
    Call(NativeDialog(), "SetCallbackNames", {objectName, methodName});
}

void AndroidHelper::NativeDialog_Show(const std::string& title, const std::string& message,
                                      const std::string& yes, const std::string& no, const std::string& alt) {
    // The bridge gets a plain list without parameter names, so the order of the texts is what
    // tells yes, no and alt apart.
    Call(NativeDialog(), "Show", {title, message, yes, no, alt});
}

} // namespace Vexo::Helpers
