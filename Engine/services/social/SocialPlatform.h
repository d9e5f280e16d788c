#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// The platform's game-services account as the game sees it: a local user that signs in and
// then has an id, a display name and an underage flag, and score and progress reports.
// Answers come on the main thread.
class ISocialPlatform {
public:
    virtual ~ISocialPlatform() = default;
    virtual void Authenticate(std::function<void(bool success)> onDone) = 0;
    virtual bool Authenticated() const = 0;
    virtual std::string UserId() const = 0;
    virtual std::string UserName() const = 0;
    virtual bool Underage() const = 0;
    virtual void ReportScore(std::int64_t score, std::string_view board,
                             std::function<void(bool)> onDone) = 0;
    virtual void ReportProgress(std::string_view achievement, double progress,
                                std::function<void(bool)> onDone) = 0;
};

// Which social implementation the running game uses. Until one is activated by name (and
// without a game), the default one refuses every sign-in. Both the choice and the registered
// names end with the game.
class Social {
public:
    static ISocialPlatform& Active();
    // Activates the implementation registered under `name`; false when there is none.
    static bool Activate(std::string_view name);
    // The registered implementation must outlive its use; nullptr takes the name away.
    // Without a game there is nothing to register with.
    static void Register(std::string_view name, ISocialPlatform* platform);
};

} // namespace Engine
