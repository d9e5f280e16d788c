#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Host;

// A scene object's component that takes messages sent to its object by name (the answers of
// the Android side). Answers whether it knew the method.
class IMessageTarget {
public:
    virtual ~IMessageTarget() = default;
    virtual bool OnMessage(std::string_view method, const std::string& text) = 0;
};

// One static call of a Java class, as the bridge saw it.
struct JavaCall {
    std::string className;
    std::string method;
    std::vector<std::string> arguments;
    bool operator==(const JavaCall&) const = default;
};

// The Android side of the program on a desktop: named Java classes whose static methods are
// our own desktop implementations, and messages from that side to named scene objects.
// Every call is recorded for tests. Messages may be sent from any thread; they reach their
// object at the end of a frame, on the main thread.
class AndroidBridge {
public:
    using StaticMethod = std::function<void(const std::vector<std::string>& arguments)>;

    explicit AndroidBridge(Host& host) : host_(host) {}
    AndroidBridge(const AndroidBridge&) = delete;
    AndroidBridge& operator=(const AndroidBridge&) = delete;

    static AndroidBridge& Of(Host& host);
    static AndroidBridge& Current();

    // Desktop implementations; defining a method also defines its class.
    void DefineClass(const std::string& className);
    void DefineStatic(const std::string& className, const std::string& method, StaticMethod body);
    void DefineStaticField(const std::string& className, const std::string& field, std::string value);
    bool HasClass(const std::string& className) const;
    // The field's value (an object's name on this side); empty for an unknown field.
    std::string StaticField(const std::string& className, const std::string& field) const;

    // Recorded always; runs the implementation and answers true when there is one, else logs
    // the missing one once and answers false.
    bool CallStatic(const std::string& className, const std::string& method,
                    std::vector<std::string> arguments);
    const std::vector<JavaCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    // Queues `text` for the method of the object named `objectName`; thread-safe. At the end
    // of the frame it reaches the first message target of the first active object of that
    // name that knows the method; a message nobody takes is logged and dropped.
    void SendToObject(std::string objectName, std::string method, std::string text);

private:
    void Deliver(const std::string& objectName, const std::string& method, const std::string& text);

    Host& host_;
    std::map<std::string, std::map<std::string, StaticMethod>> classes_;
    std::map<std::string, std::map<std::string, std::string>> fields_;
    std::vector<JavaCall> calls_;
    std::vector<std::string> reportedMissing_;
};

} // namespace Engine
