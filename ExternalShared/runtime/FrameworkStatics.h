#pragma once

#include "Engine/loop/Host.h"

#include <memory>

// The framework runtime's per-game state: the scheduler, the singleton registrations, settings
// assets, globals and list pools. Facades keep their static shape; the state they keep through
// `StateOf` hangs from the running host (one object per facade, freed with it), and every reset
// registered here runs as each host ends, so a new host starts with a clean framework.
class FrameworkStatics {
public:
    using ResetFunction = void (*)();

    // Kept for the life of the process; each runs as every host ends and at ResetForTests.
    static void AddReset(ResetFunction reset);
    // For framework code run without a host; a test with a host needs no call.
    static void ResetForTests() { ClearAll(); }

    // One facade's state: the running host's, made on first use. Without a host a state of the
    // process stands in; every reset (each host's end, `ResetForTests`) makes it new again, so
    // a facade keeping its state here needs no reset of its own.
    template <class Owner, class State> static State& StateOf() {
        static const bool registered = (AddReset(&RenewLoose<Owner, State>), true);
        (void)registered;
        if (Engine::Host* host = Engine::Host::CurrentOrNull())
            return host->Attached<Held<Owner, State>>().state;
        return Loose<Owner, State>();
    }

    // Runs every reset; what every host runs as it ends.
    static void ClearAll();

private:
    template <class Owner, class State> struct Held {
        Held() = default;
        State state;
    };
    template <class Owner, class State> static State& Loose() {
        static State loose;
        return loose;
    }
    // States need not be assignable (some hold references or mutexes): made again in place.
    template <class Owner, class State> static void RenewLoose() {
        State& loose = Loose<Owner, State>();
        std::destroy_at(&loose);
        std::construct_at(&loose);
    }
};
