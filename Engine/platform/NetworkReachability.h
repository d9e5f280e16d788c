#pragma once

#include <optional>

namespace Engine {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

// Whether the device can reach the network. A desktop counts as on the local network; tests
// switch it to see how the program behaves offline (web requests then fail at once).
class NetworkReachability {
public:
    static Reachability Current();
    static bool IsReachable() { return Current() != Reachability::NotReachable; }
    // nullopt goes back to what the device reports.
    static void SetForTests(std::optional<Reachability> value);
    // Process-wide, as reachability is the device's.
    static void ResetForTests() { SetForTests(std::nullopt); }
};

} // namespace Engine
