#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class AdScreen;
class Host;

// What a test, or a person trying the game on a desktop, decides about one simulated network.
struct AdNetworkScript {
    // Load and caching requests find an advert.
    bool fill = true;
    // Frames a load or caching request takes; at least one, so answers come on a later frame.
    int loadFrames = 1;
    // Unscaled seconds a shown advert stays on screen before its outcome; 0 ends it on the
    // next frame.
    double showSeconds = 2.0;
};

// The shared part of the simulated networks: the script, the screen they show on, and work
// due on a later frame. Every readiness question is answered at once; every load, show and
// close is answered later, from the host's frame (main thread).
class SimulatedAdNetwork {
public:
    SimulatedAdNetwork(std::string name, Host& host, AdScreen& screen)
        : name_(std::move(name)), host_(host), screen_(screen) {}
    virtual ~SimulatedAdNetwork() = default;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    AdNetworkScript script;

    const std::string& Name() const { return name_; }
    // Runs the work that has come due: on a frame after the one it was asked in, once its
    // frames and seconds have passed, in the order it was asked.
    void Tick();
    bool HasPendingWork() const { return !pending_.empty(); }

protected:
    void AfterLoad(std::function<void()> work);
    void AfterShow(std::function<void()> work);
    void NextFrame(std::function<void()> work);
    AdScreen& Screen() { return screen_; }
    double Now() const;

private:
    struct Pending {
        int frame;
        double time;
        std::function<void()> work;
    };
    void Later(int frames, double seconds, std::function<void()> work);

    std::string name_;
    Host& host_;
    AdScreen& screen_;
    std::vector<Pending> pending_;
};

} // namespace Engine
