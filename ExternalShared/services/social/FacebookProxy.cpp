/*
 * Holds the social proxy's data and events in one shared state and hands out references into it.
 * Callers therefore read and write the stored values directly, and nothing in this code raises the
 * events or changes the login flag.
 */
#include "ExternalShared/services/social/FacebookProxy.h"

#include "ExternalShared/runtime/FrameworkStatics.h"

namespace {

struct ProxyState {
    bool isLoggingIn = false;
    std::string currentName;
    std::string currentEmail;
    std::vector<FacebookFriend> friends;
    Vexo::Event<> initComplete;
    Vexo::Event<> logout;
    Vexo::Event<> nameReceived;
    Vexo::Event<const std::string&> emailReceived;
};

ProxyState& State() { return FrameworkStatics::StateOf<FacebookProxy, ProxyState>(); }

} // namespace

bool& FacebookProxy::IsLoggingIn() { return State().isLoggingIn; }
std::string& FacebookProxy::CurrentName() { return State().currentName; }
std::string& FacebookProxy::CurrentEmail() { return State().currentEmail; }
std::vector<FacebookFriend>& FacebookProxy::Friends() { return State().friends; }

const std::vector<std::string>& FacebookProxy::Scope() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<std::string> scope{"public_profile", "email"};
    return scope;
}

Vexo::Event<>& FacebookProxy::OnFacebookInitComplete() { return State().initComplete; }
Vexo::Event<>& FacebookProxy::OnFacebookLogout() { return State().logout; }
Vexo::Event<>& FacebookProxy::OnFacebookNameReceived() { return State().nameReceived; }
Vexo::Event<const std::string&>& FacebookProxy::OnFacebookEmailReceived() { return State().emailReceived; }

void FacebookProxy::OnInitStaticVariables() {
    // Only the player's data is emptied; the login flag and the event subscriptions stay as they
    // are.
    ProxyState& state = State();
    state.currentName.clear();
    state.currentEmail.clear();
    state.friends.clear();
}
