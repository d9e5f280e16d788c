/*
 * Builds analytics hits as query strings and sends, queues or drops them. A Log call first runs
 * ValidURL or ValidPostURL, which rebuilds the account part in the shared state, then appends the
 * fields of its hit type. GET hits end in SendOrQueue, which sends online and stores in the holder
 * offline; Dispatch later empties that queue. Endpoint, account values, connection state and
 * holder all come from the installed interface, so SetInterface must come first, and hits logged
 * before it are dropped.
 */
#include "ExternalShared/services/analytics/GoogleAnalytics.h"

#include "Engine/core/Log.h"
#include "Engine/platform/Clock.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/startup/Global.h"
#include "ExternalShared/services/analytics/AnalyticsHolder.h"

#include <algorithm>
#include <optional>

namespace {

// A tick is 100 ns, so 10,000 of them make one millisecond.
constexpr std::int64_t kTicksPerMs = 10000;

struct State {
    std::shared_ptr<IGoogleAnalytics> analytics;
    std::string baseURL;
    std::string basePostURL;
};

// One state per framework holds the interface and the last bases built; the accessors below return
// references into it.
State& Held() { return FrameworkStatics::StateOf<GoogleAnalytics, State>(); }

// "key=value&" with the value as given.
void AppendPair(std::string& out, std::string_view key, std::string_view value) {
    out.append(key).append("=").append(value).append("&");
}

} // namespace

const std::shared_ptr<IGoogleAnalytics>& GoogleAnalytics::Interface() { return Held().analytics; }
void GoogleAnalytics::SetInterface(std::shared_ptr<IGoogleAnalytics> analytics) {
    Held().analytics = std::move(analytics);
}
const std::string& GoogleAnalytics::BaseURL() { return Held().baseURL; }
const std::string& GoogleAnalytics::BasePostURL() { return Held().basePostURL; }

std::string GoogleAnalytics::UserId() {
    return Global::UserId().empty() ? std::string("Guest") : Global::UserId();
}

std::string GoogleAnalytics::AppVersion() {
    if (!Global::AppVersionString().empty()) return Global::AppVersionString();
    return Interface() ? Interface()->AppVersion() : std::string();
}

// Without an interface this is just "?", a case Dispatch has to recognise.
std::string GoogleAnalytics::AnalyticsURL() { return AnalyticsPostURL() + "?"; }
std::string GoogleAnalytics::AnalyticsPostURL() {
    return Interface() ? Interface()->Endpoint() : std::string();
}

// Compares plain ASCII ranges, so the result does not depend on the locale. An empty id is refused
// too, since all_of alone would accept it.
bool GoogleAnalytics::ValidTrackingID(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// Works byte by byte: a space becomes "+", and reserved, control and non-ASCII bytes become "%"
// with two lowercase hex digits. "a b&c" gives "a+b%26c", and a two-byte UTF-8 letter gives two
// such groups. Escape a value once only, because "%" is itself reserved.
std::string GoogleAnalytics::Escape(std::string_view text) {
    static constexpr std::string_view reserved = "&;:<>=?'/\\!#%+$,{}|^[]@\"`";
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The unsigned form keeps bytes from 0x80 up positive; as a signed char they would fail
        // the range tests and index the hex table below zero.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            out.push_back('+');
        } else if (byte < 0x20 || byte > 0x7E || reserved.find(c) != std::string_view::npos) {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The account part of a hit after `prefix`, with `version` as the app version; none when an
// account value is missing or the tracking id is not one.
std::optional<std::string> GoogleAnalytics::AccountBase(std::string prefix, const std::string& version) {
    const std::shared_ptr<IGoogleAnalytics>& analytics = Interface();
    if (!analytics) return std::nullopt;
    const std::string trackingId = analytics->TrackingID();
    const std::string appName = analytics->AppName();
    // The interface's own version must be present even when the hit carries another one passed in
    // `version`.
    if (!ValidTrackingID(trackingId) || appName.empty() || version.empty() || analytics->AppVersion().empty())
        return std::nullopt;
    AppendPair(prefix, VersionKey, Escape(Version));
    // Checked above to need no escaping.
    AppendPair(prefix, TrackingIDKey, trackingId);
    AppendPair(prefix, AnonymousClientIDKey, Escape(UserId()));
    AppendPair(prefix, AppNameKey, Escape(appName));
    AppendPair(prefix, AppVersionKey, Escape(version));
    // The result ends in "&", so callers append the hit type directly, without a separator.
    return prefix;
}

// More than a test: it rebuilds the base that BaseURL returns, and empties it on failure. Call it
// before reading BaseURL, so that a changed user id or version reaches the next hit.
bool GoogleAnalytics::ValidURL() {
    std::optional<std::string> base = AccountBase(AnalyticsURL(), AppVersion());
    Held().baseURL = base.value_or(std::string());
    return base.has_value();
}

bool GoogleAnalytics::ValidPostURL() {
    // The body carries the interface's own version, as the posted form always has.
    std::optional<std::string> base =
        AccountBase(std::string(), Interface() ? Interface()->AppVersion() : std::string());
    Held().basePostURL = base.value_or(std::string());
    return base.has_value();
}

// Starts without "&" because the account part already ends in one. Empty label and value are left
// out entirely, so "Session" and "Start" give "t=event&ec=Session&ea=Start".
std::string GoogleAnalytics::EventQuery(std::string_view category, std::string_view action,
                                        std::string_view label, std::string_view value) {
    std::string query;
    query.append(HitTypeKey).append("=").append(HITTYPE_EVENT);
    query.append("&").append(EventCategoryKey).append("=").append(Escape(category));
    query.append("&").append(EventActionKey).append("=").append(Escape(action));
    if (!label.empty()) query.append("&").append(EventLabelKey).append("=").append(Escape(label));
    if (!value.empty()) query.append("&").append(EventValueKey).append("=").append(Escape(value));
    return query;
}

void GoogleAnalytics::SendOrQueue(std::string url) {
    // A URL of 2000 bytes or more is dropped, neither sent nor queued.
    if (!URLValidSize(url)) return;
    // Callers must have passed ValidURL, which fails without an interface; that is what makes this
    // dereference valid.
    IGoogleAnalytics& analytics = *Interface();
    if (analytics.IsInternetAvailable()) {
        analytics.Send(url);
    } else {
        analytics.Holder().Add({Engine::Clock::UtcNow(), std::move(url)});
    }
}

void GoogleAnalytics::LogScreen(std::string_view screenName) {
    if (!ValidURL() || screenName.empty()) return;
    std::string url = BaseURL();
    url.append(HitTypeKey).append("=").append(HITTYPE_SCREENVIEW);
    url.append("&").append(ScreenTrackingKey).append("=").append(Escape(screenName));
    SendOrQueue(std::move(url));
}

void GoogleAnalytics::LogEvent(std::string_view category, std::string_view action, std::string_view label,
                               std::string_view value) {
    if (!ValidURL() || category.empty() || action.empty()) return;
    SendOrQueue(BaseURL() + EventQuery(category, action, label, value));
}

void GoogleAnalytics::LogButtonPressed(std::string_view action, std::string_view label,
                                       std::string_view value) {
    LogEvent(EventCategoryButton, action, label, value);
}

void GoogleAnalytics::LogException(std::string_view description, bool fatal) {
    if (!ValidURL()) return;
    std::string url = BaseURL();
    url.append(HitTypeKey).append("=").append(HITTYPE_EXCEPTION);
    if (!description.empty())
        url.append("&").append(ExceptionDescriptionKey).append("=").append(Escape(description));
    // Only a non-fatal exception carries the flag, since the protocol takes a missing one as
    // fatal.
    if (!fatal) url.append("&").append(ExceptionFatalKey).append("=0");
    SendOrQueue(std::move(url));
}

void GoogleAnalytics::LogEventPost(std::string_view category, std::string_view action, std::string_view label,
                                   std::string_view value) {
    if (!ValidPostURL() || category.empty() || action.empty()) return;
    const std::string body = BasePostURL() + EventQuery(category, action, label, value);
    // The limit applies to the body alone; the address is passed separately.
    if (!URLValidSize(body)) return;
    IGoogleAnalytics& analytics = *Interface();
    if (!analytics.IsInternetAvailable()) return;
    analytics.Send(AnalyticsPostURL(), std::vector<std::uint8_t>(body.begin(), body.end()));
}

void GoogleAnalytics::Dispatch() {
    const std::shared_ptr<IGoogleAnalytics>& analytics = Interface();
    if (!analytics || !analytics->IsInternetAvailable()) return;
    std::vector<AnalyticsEntry>& entries = analytics->Holder().Entries;
    if (entries.empty()) return;
    // The queue comes from a file: only hits for the current endpoint leave the device.
    const std::string endpoint = AnalyticsURL();
    const std::int64_t now = Engine::Clock::UtcNow();
    // An overlong stored queue sends only its newest entries: with 620 of them, the first 120 are
    // skipped and then cleared with the rest.
    const std::size_t first =
        entries.size() > AnalyticsHolder::MaxEntries ? entries.size() - AnalyticsHolder::MaxEntries : 0;
    for (std::size_t i = first; i < entries.size(); ++i) {
        const AnalyticsEntry& entry = entries[i];
        // A length of 1 or less means there is no endpoint, only the "?", and then no entry can
        // qualify. The "?" also makes the whole endpoint match, not just the start of a longer
        // path.
        if (endpoint.size() <= 1 || !entry.URL.starts_with(endpoint)) {
            Engine::Log::Warning("Analytics: a queued hit for another address was dropped");
            continue;
        }
        // A clock set back since the hit was made gives no negative age.
        std::int64_t ageMs = 0;
        // The cap is compared before subtracting, so a wildly old time from the file cannot
        // overflow the difference. A hit made 90 seconds ago is 900,000,000 ticks old and gives
        // 90000; a time in the future keeps 0.
        if (entry.RequestTime < now - MaxQueueTimeMs * kTicksPerMs) {
            ageMs = MaxQueueTimeMs;
        } else if (entry.RequestTime < now) {
            ageMs = (now - entry.RequestTime) / kTicksPerMs;
        }
        // The stored URL is complete, so the age goes on as one more parameter at the end. It is
        // added only now because it depends on when the hit is sent.
        analytics->Send(entry.URL + "&" + QueueTimeKey + "=" + std::to_string(ageMs));
    }
    entries.clear();
}
