/*
 * Queues work with a frame and a time that must both be reached. With loadFrames 3, work asked on
 * frame 10 runs on frame 13 at the earliest.
 */
#include "Engine/services/ads/SimulatedAdNetwork.h"

#include "Engine/loop/Host.h"

#include <algorithm>
#include <utility>

namespace Engine {

void SimulatedAdNetwork::Later(int frames, double seconds, std::function<void()> work) {
    // The lower bounds keep zero or negative script values from making work due in the frame it
    // was asked in.
    pending_.push_back(
        {host_.FrameCount() + std::max(1, frames), Now() + std::max(0.0, seconds), std::move(work)});
}

void SimulatedAdNetwork::AfterLoad(std::function<void()> work) {
    Later(script.loadFrames, 0.0, std::move(work));
}
void SimulatedAdNetwork::AfterShow(std::function<void()> work) {
    Later(1, script.showSeconds, std::move(work));
}
void SimulatedAdNetwork::NextFrame(std::function<void()> work) { Later(1, 0.0, std::move(work)); }

double SimulatedAdNetwork::Now() const { return host_.UnscaledTime(); }

void SimulatedAdNetwork::Tick() {
    const int frame = host_.FrameCount();
    const double now = Now();
    // Work may ask for more work; that waits for a later tick.
    std::vector<Pending> due;
    // Due items leave the list before any runs, because added work could invalidate the iterators.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frame <= frame && it->time <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& item : due)
        item.work();
}

} // namespace Engine
