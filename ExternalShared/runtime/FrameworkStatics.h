#pragma once

// The one test-only reset of the framework runtime's process-wide state: the scheduler, the
// singleton registrations, settings assets, globals and list pools. Class templates register
// their per-type state here the first time it is touched.
class FrameworkStatics {
public:
    using ResetFunction = void (*)();

    // Kept for the life of the process; each runs at every ResetForTests.
    static void AddReset(ResetFunction reset);
    static void ResetForTests();

    // One facade's state, made on first use; `Owner::ResetForTests` joins the resets then.
    template <class Owner, class State> static State& StateOf() {
        static State state;
        static const bool registered = (AddReset(&Owner::ResetForTests), true);
        (void)registered;
        return state;
    }
};
