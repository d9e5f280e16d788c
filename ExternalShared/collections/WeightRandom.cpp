/*
 * Expands each choice into as many list entries as its weight, so that an even draw over the
 * entries is a weighted draw over the choices. Next redraws until the caller's rule accepts an
 * entry, then remembers it as last for the following call.
 */
#include "ExternalShared/collections/WeightRandom.h"

#include "Engine/core/Random.h"
#include "ExternalShared/collections/Errors.h"

WeightRandom::WeightRandom(const Vexo::Array<int>& weights) {
    for (int i = 0; i < weights.Length(); ++i)
        AddChoice(i, weights[i]);
}

WeightRandom::WeightRandom(const std::vector<int>& weights) {
    for (std::size_t i = 0; i < weights.size(); ++i)
        AddChoice(static_cast<int>(i), weights[i]);
}

void WeightRandom::AddChoice(int choice, int weight) {
    // A weight of 0 or below adds nothing: weights 2, 0, 1 give the entries 0, 0, 2.
    for (int n = 0; n < weight; ++n)
        values.push_back(choice);
}

int WeightRandom::Next(const Skip& skip) {
    const int count = static_cast<int>(values.size());
    if (count == 0) throw Vexo::ArgumentError("There is no choice with a positive weight.", "weights");
    if (count > 1) {
        if (!skip) throw Vexo::ArgumentNullError("skip");
        // The choices are stored in runs, so each distinct one is tested once.
        bool anyAccepted = false;
        for (int i = 0; i < count && !anyAccepted; ++i) {
            if (i > 0 && values[i] == values[i - 1]) continue;
            anyAccepted = !skip(values[i], last);
        }
        if (!anyAccepted) throw Vexo::ArgumentError("The skip rule rejects every choice.", "skip");
        // Can end only because the scan found an accepted choice, so skip must answer alike for
        // the same arguments.
        do {
            index = Engine::Random::Range(0, count);
        } while (skip(values[index], last));
    }
    last = values[index];
    return last;
}
