#pragma once

#include "Engine/services/backend/BackendClient.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The framework's login calls: the game-services network "gamecenter" or a kept session. The
// first player signed in becomes the current one; every player signed in is kept in a list.
class CotcLoginHelper {
public:
    static constexpr const char* GameCenterNetwork = "gamecenter";

    using Success = std::function<void(const Engine::Backend::Gamer&)>;
    using Failure = Engine::Backend::ErrorCallback;

    // Logs in with the network id and secret; a non-empty `displayName` is set as the player's
    // profile field "displayName" (not awaited). A cloud that is not set up fails at once with
    // NotSetUp.
    static void LoginGameCenter(const Engine::Backend::Cloud& cloud, const std::string& id, Success onSuccess,
                                Failure onError, const std::string& secret, const std::string& displayName = {});
    static void Backend_ResumeSession(const Engine::Backend::Cloud& cloud, const std::string& id,
                                      const std::string& secret, Success onSuccess, Failure onError);

    // Null until somebody signed in.
    static const Engine::Backend::Gamer* CurrentGamer();
    static const std::vector<Engine::Backend::Gamer>& Gamers();
    // Makes `gamer` the current player (and keeps it in the list when it is new).
    static void SwitchActiveGamer(const Engine::Backend::Gamer& gamer);
};
