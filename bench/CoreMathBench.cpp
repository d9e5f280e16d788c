/*
 * Times single math operations: turning a vector by a quaternion, composing a matrix and mapping a
 * point through it, and damping a vector or a float toward a target. Results feed the next
 * iteration or go through DoNotOptimize, so the compiler has to do the work.
 */
#include "Engine/core/Math.h"
#include "Engine/core/Matrix4x4.h"
#include "Engine/core/Quaternion.h"

#include <benchmark/benchmark.h>

using namespace Engine;

static void BM_QuaternionRotatesVector(benchmark::State& state) {
    Quaternion q = Quaternion::Euler(12, 34, 56);
    Vector3 p(1, 2, 3);
    for (auto _ : state) {
        p = q * p;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_QuaternionRotatesVector);

static void BM_MatrixTrsTimesPoint(benchmark::State& state) {
    Vector3 position(1, 2, 3);
    Quaternion rotation = Quaternion::Euler(12, 34, 56);
    Vector3 scale(2, 2, 2);
    Vector3 p(0.5f, 0.25f, 0.125f);
    for (auto _ : state) {
        // The compiler must assume position may have changed here, so it can't move Compose out of
        // the loop.
        benchmark::DoNotOptimize(position);
        Matrix4x4 m = Matrix4x4::Compose(position, rotation, scale);
        Vector3 r = m.MapPointAffine(p);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MatrixTrsTimesPoint);

static void BM_SmoothDampVector3(benchmark::State& state) {
    Vector3 current = Vector3::Zero();
    Vector3 velocity = Vector3::Zero();
    Vector3 target(100, 50, 25);
    for (auto _ : state) {
        current = Math::SmoothDamp(current, target, velocity, 0.3f, Math::Infinity, 1.0f / 60.0f);
        // Starting again from zero at the target leaves later iterations a distance to cover;
        // velocity is carried over.
        if (current == target) current = Vector3::Zero();
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(BM_SmoothDampVector3);

static void BM_SmoothDampFloat(benchmark::State& state) {
    float current = 0.0f;
    float velocity = 0.0f;
    for (auto _ : state) {
        current = Math::SmoothDamp(current, 100.0f, velocity, 0.3f, Math::Infinity, 1.0f / 60.0f);
        if (current == 100.0f) current = 0.0f;
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(BM_SmoothDampFloat);
