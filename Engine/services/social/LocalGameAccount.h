#pragma once

#include "Engine/services/social/SocialPlatform.h"

#include <string>
#include <vector>

namespace Engine {

// The game-services account of this machine: a configured local player (id and name from the
// deployment settings "gameServices.accountId" and "gameServices.accountName"). Tests set the
// account and whether the next sign-ins succeed. Sign-in answers at the end of the frame.
// Registered with Social as "LocalGamesPlatform".
class LocalGameAccount : public ISocialPlatform {
public:
    static constexpr std::string_view kPlatformName = "LocalGamesPlatform";

    struct Account {
        std::string id;
        std::string name;
        bool underage = false;
        bool signInSucceeds = true;
    };
    struct Report {
        std::string target;
        double value = 0.0;
    };

    // The running game's account (it needs one), registered with Social on first use.
    static LocalGameAccount& Instance();
    // Made by Instance, once per game.
    LocalGameAccount();

    void Configure(Account account);
    const Account& Configured() const { return account_; }
    int SignInRequests() const { return signInRequests_; }
    const std::vector<Report>& Reports() const { return reports_; }

    void Authenticate(std::function<void(bool success)> onDone) override;
    bool Authenticated() const override { return authenticated_; }
    std::string UserId() const override { return authenticated_ ? account_.id : std::string(); }
    std::string UserName() const override { return authenticated_ ? account_.name : std::string(); }
    bool Underage() const override { return account_.underage; }
    void ReportScore(std::int64_t score, std::string_view board, std::function<void(bool)> onDone) override;
    void ReportProgress(std::string_view achievement, double progress,
                        std::function<void(bool)> onDone) override;

private:
    void Answer(std::function<void()> work);

    Account account_;
    bool authenticated_ = false;
    int signInRequests_ = 0;
    std::vector<Report> reports_;
};

} // namespace Engine
