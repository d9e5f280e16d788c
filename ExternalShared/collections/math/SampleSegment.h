#pragma once

namespace Vexo::Helpers {

// Where t (clamped to 0..1) falls among `count` evenly spaced samples at k / (count - 1):
// the lower sample of its segment and the fraction towards the next. t = 1 gives the last
// segment with fraction 1, so the last sample comes out exactly.
struct SampleSegment {
    int index;
    float fraction;
};

// Fewer than two samples: IndexOutOfRangeError.
SampleSegment FindSampleSegment(int count, float t);

} // namespace Vexo::Helpers
