/*
 * Answers static Java calls from a table of C++ callbacks and carries messages back to scene
 * objects by name. CallStatic records the call, looks the class and method up in classes_ and runs
 * the body at once on the caller's thread. The way back is deferred: SendToObject only queues a
 * closure on the host, and Deliver then searches the components present at that time. The tables
 * and the call record are used without a lock, so defining and calling belong on one thread.
 */
#include "Engine/platform/AndroidBridge.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Find.h"
#include "Engine/objects/SceneObject.h"

#include <algorithm>
#include <memory>

namespace Engine {

AndroidBridge& AndroidBridge::Of(Host& host) { return host.Attached<AndroidBridge>(); }
AndroidBridge& AndroidBridge::Current() { return Of(Host::Current()); }

void AndroidBridge::DefineClass(const std::string& className) { classes_[className]; }

void AndroidBridge::DefineStatic(const std::string& className, const std::string& method, StaticMethod body) {
    classes_[className][method] = std::move(body);
}

void AndroidBridge::DefineStaticField(const std::string& className, const std::string& field,
                                      std::string value) {
    // HasClass looks only in classes_, so a class that has nothing but fields is entered there
    // too.
    classes_[className];
    fields_[className][field] = std::move(value);
}

bool AndroidBridge::HasClass(const std::string& className) const { return classes_.count(className) != 0; }

std::string AndroidBridge::StaticField(const std::string& className, const std::string& field) const {
    const auto type = fields_.find(className);
    if (type == fields_.end()) return {};
    const auto value = type->second.find(field);
    return value == type->second.end() ? std::string() : value->second;
}

bool AndroidBridge::CallStatic(const std::string& className, const std::string& method,
                               std::vector<std::string> arguments) {
    // Recorded before the lookup, so calls to missing methods are kept as well.
    calls_.push_back({className, method, arguments});
    const auto type = classes_.find(className);
    if (type != classes_.end()) {
        const auto body = type->second.find(method);
        // Invoking an empty std::function throws, so a method defined with one counts as missing.
        if (body != type->second.end() && body->second) {
            body->second(arguments);
            return true;
        }
    }
    const std::string name = className + "." + method;
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) == reportedMissing_.end()) {
        reportedMissing_.push_back(name);
        Log::Warning("Android bridge: this desktop has no " + name);
    }
    return false;
}

void AndroidBridge::SendToObject(std::string objectName, std::string method, std::string text) {
    // The host outlives its posted work, and this object lives as long as the host.
    host_.Post([this, objectName = std::move(objectName), method = std::move(method),
                text = std::move(text)] { Deliver(objectName, method, text); });
}

void AndroidBridge::Deliver(const std::string& objectName, const std::string& method,
                            const std::string& text) {
    const std::vector<IMessageTarget*> targets = FindComponents<IMessageTarget>();
    for (IMessageTarget* target : targets) {
        // IMessageTarget does not know its owner; the cast to Component reaches the object's name,
        // and a target that is no Component is passed over.
        const auto* component = dynamic_cast<Component*>(target);
        if (component == nullptr || component->Owner().Name() != objectName) continue;
        // A refusal keeps the search going, so another component of this object, or another object
        // of the same name, may still take the message.
        if (target->OnMessage(method, text)) return;
    }
    Log::Warning("Android bridge: no object \"" + objectName + "\" takes " + method);
}

} // namespace Engine
