#pragma once

#include "ExternalShared/runtime/routines/Event.h"
#include "ExternalShared/services/social/FacebookFriend.h"

#include <string>
#include <vector>

// The social network's proxy, switched off: it never initialises or signs in, and its calls do
// nothing. The stored name, e-mail text and friends stay as they are set.
class FacebookProxy {
public:
    static bool IsInitialized() { return false; }
    static bool IsLoggedIn() { return false; }
    static int OnFacebookLoginCount() { return 0; }
    static bool& IsLoggingIn();
    static std::string& CurrentName();
    static std::string& CurrentEmail();
    static std::vector<FacebookFriend>& Friends();
    static const std::vector<std::string>& Scope();

    static Vexo::Event<>& OnFacebookInitComplete();
    static Vexo::Event<>& OnFacebookLogout();
    static Vexo::Event<>& OnFacebookNameReceived();
    static Vexo::Event<const std::string&>& OnFacebookEmailReceived();

    static void Init() {}
    static void Login() {}
    static void OnAfterLogin() {}
    static void Logout() {}
    static void GetCurrentUserName() {}
    static void GetCurrentUserGender() {}
    static void GetCurrentEmail() {}
    static void GetFriends() {}
    static void OnHideTarvo() {}

    // Empties the name, the e-mail text and the friends.
    static void OnInitStaticVariables();
};
