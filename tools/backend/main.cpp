// quabb-backend: the game back end as a small local HTTP service.
//
//   quabb-backend [--bind ADDRESS] [--port N] [--database PATH] [--seed MAPS_FOLDER MANIFEST]
//
// Defaults come from the deployment settings (backend.bind, backend.port); the database lives
// under the persistent data path. --seed puts the game's maps in place before serving.

#include "Engine/core/Log.h"
#include "Engine/core/NumberParse.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/platform/Paths.h"
#include "Engine/services/backend/BackendSeed.h"
#include "tools/backend/BackendServer.h"

#include <csignal>
#include <iostream>
#include <string>
#include <string_view>

namespace {
// A signal handler receives no context of its own, so it finds the server through this pointer. It
// is null except around the call to Run.
QuabbBackend::BackendServer* running = nullptr;
void OnSignal(int) {
    if (running != nullptr) running->RequestStop();
}

// Returns the exit code 2, so main can end with it directly; failures after the arguments are
// accepted give 1.
int Usage() {
    std::cerr << "usage: quabb-backend [--bind ADDRESS] [--port N] [--database PATH] [--seed MAPS_FOLDER "
                 "MANIFEST]\n";
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    using Engine::DeploymentSettings;
    // Deployment settings come first and the command line overwrites them. The port stays text
    // until the end, so both sources pass the same range check.
    std::string bind = DeploymentSettings::Get("backend.bind", "127.0.0.1");
    std::string portText = DeploymentSettings::Get("backend.port", "8787");
    std::string database = Engine::Paths::PersistentDataPath() + "/backend-service/backend.sqlite";
    std::string seedMaps, seedManifest;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i on only when there is a value to take. A flag at the very end yields null, its
        // condition fails, and the chain falls through to Usage.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* value = nullptr;
        if (arg == "--bind" && (value = next())) {
            bind = value;
        } else if (arg == "--port" && (value = next())) {
            portText = value;
        } else if (arg == "--database" && (value = next())) {
            database = value;
        } else if (arg == "--seed" && i + 2 < argc) {
            seedMaps = argv[++i];
            seedManifest = argv[++i];
        } else {
            return Usage();
        }
    }
    std::int32_t port = 0;
    // Accepts 1 to 65535; 0, which would let the system choose a port, is refused.
    if (!Engine::TryParseInt32(portText, port) || port <= 0 || port > 65535) return Usage();

    Engine::Backend::ServiceSettings settings;
    settings.databasePath = database;
    settings.apiKey = DeploymentSettings::Get("backend.apiKey");
    settings.apiSecret = DeploymentSettings::Get("backend.apiSecret");
    for (auto& [network, secret] : DeploymentSettings::WithPrefix("backend.network."))
        settings.networkSecrets[network] = secret;
    settings.ReadDeploymentPolicy();
    auto service = std::make_shared<Engine::Backend::BackendService>(settings);
    std::string error;
    if (!service->Open(&error)) {
        std::cerr << "quabb-backend: cannot open the database: " << error << "\n";
        return 1;
    }
    // Runs on the opened service before the server exists, so no request is answered while the
    // maps are being stored. A manifest that was not stored ends the program here.
    if (!seedMaps.empty()) {
        const auto result = Engine::Backend::SeedGameValues(*service, seedMaps, seedManifest);
        std::cout << "quabb-backend: seeded " << result.maps.size() << " maps\n";
        if (!result.manifestStored) return 1;
    }
    QuabbBackend::ServerSettings serverSettings;
    serverSettings.credentials = QuabbBackend::ApplicationCredentials{settings.apiKey, settings.apiSecret};
    QuabbBackend::BackendServer server(service, serverSettings);
    // Set before the handlers are installed, so the first signal they catch already finds the
    // server.
    running = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "quabb-backend: serving on " << bind << ":" << port << std::endl;
    const bool ok = server.Run(bind, port);
    // Cleared while the server still exists; a signal arriving during the teardown at the end of
    // main then does nothing.
    running = nullptr;
    return ok ? 0 : 1;
}
