/*
 * Answers an operation by calling the shared service directly, so `done` has already run when
 * `Send` returns. The service's reply is moved into the transport's own form, which lets the
 * caller treat it like an answer from the network.
 */
#pragma once

#include "Engine/services/backend/BackendService.h"
#include "Engine/services/backend/Transport.h"

#include <memory>

namespace Engine::Backend {

// The back end inside the game's process: the default when no service address is set.
class EmbeddedTransport : public ITransport {
public:
    EmbeddedTransport(std::shared_ptr<BackendService> service, std::string apiKey, std::string apiSecret)
        : service_(std::move(service)), apiKey_(std::move(apiKey)), apiSecret_(std::move(apiSecret)) {}

    void Send(std::string_view operation, JsonValue args, std::function<void(TransportReply)> done) override {
        ServiceReply reply = service_->Handle(operation, args, apiKey_, apiSecret_);
        TransportReply out;
        // Set for every reply, refusals included: an in-process call has no connection to lose, so
        // an error shows only in `status`.
        out.reached = true;
        out.status = reply.status;
        out.body = std::move(reply.body);
        done(std::move(out));
    }
    std::string Url(std::string_view operation) const override {
        return "embedded:/v1/" + std::string(operation);
    }

private:
    std::shared_ptr<BackendService> service_;
    std::string apiKey_;
    std::string apiSecret_;
};

} // namespace Engine::Backend
