#pragma once

#include "Engine/services/backend/Transport.h"

namespace Engine::Backend {

// The back end as a service reached over HTTP: each operation is a POST of its arguments as
// JSON to <address>/v1/<operation>, with the application credentials in headers (secrets stay
// out of URLs). Runs on the engine's web requests.
class HttpTransport : public ITransport {
public:
    static constexpr double kTimeoutSeconds = 15.0;

    HttpTransport(std::string address, std::string apiKey, std::string apiSecret);
    void Send(std::string_view operation, JsonValue args, std::function<void(TransportReply)> done) override;
    std::string Url(std::string_view operation) const override;

private:
    std::string address_;
    std::string apiKey_;
    std::string apiSecret_;
};

} // namespace Engine::Backend
